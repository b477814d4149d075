// The work of a display list of tens of thousands of clips or key buttons, counted on the work meter in
// bytes moved or searched: a movie that places them and loops its timeline must place and remove them (and
// list and unlist the buttons as key-press listeners) in work linear in their number.
#include "../player/movie_test_support.h"
#include "base/work_meter.h"
#include "display/display_list.h"
#include "display/sprite_instance.h"
#include "fixtures/SwfWriter.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using fixtures::SwfWriter;
using swf::smart_ptr;

namespace
{
const uint16_t k_empty_sprite = 1;

//! A two-frame movie: the first frame places the first `kept` depths, the second the rest up to `total`,
//! in rising or falling order. Each wrap back to the first frame removes what the second placed.
std::vector<uint8_t> many_clips_movie(int kept, int total, bool falling)
{
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 2);
	SwfWriter empty(6, {}, 12.0, 1);
	empty.showFrame();
	movie.defineSprite(k_empty_sprite, 1, empty);
	auto place_range = [&](int first, int last) {
		for (int i = first; i <= last; ++i)
			movie.placeObject(k_empty_sprite, uint16_t(falling ? first + last - i : i), fixtures::SwfMatrix());
	};
	place_range(1, kept);
	movie.showFrame();
	place_range(kept + 1, total);
	movie.showFrame().end();
	return movie.fws();
}

//! DefineButton2 of one record (character 9, undefined) and one action condition on the Enter key with
//! no actions: a button that listens to key presses.
std::vector<uint8_t> key_button(uint16_t id)
{
	const uint16_t on_enter = 13 << 9;
	const uint8_t records_size = 8;
	return {uint8_t(id & 0xFF), uint8_t(id >> 8), 0, uint8_t(2 + records_size), 0,
	        // the record, then the end of the records
	        0x0F, 9, 0, 1, 0, 0x00, 0x00, 0x00,
	        // the condition: no next condition, the Enter key, no actions
	        0, 0, uint8_t(on_enter & 0xFF), uint8_t(on_enter >> 8), 0};
}

//! A two-frame movie whose second frame places the key button at depths 1 .. total; the wrap back to the
//! first frame removes them all.
std::vector<uint8_t> many_key_buttons_movie(int total)
{
	const uint16_t button = 5;
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 2);
	movie.tag(34, key_button(button));
	movie.showFrame();
	for (int depth = 1; depth <= total; ++depth)
		movie.placeObject(button, uint16_t(depth), fixtures::SwfMatrix());
	movie.showFrame().end();
	return movie.fws();
}

//! Whether the list holds exactly the depths 1 .. count, in order.
bool holds_depths_one_to(const swf::display_list& list, int count)
{
	if (list.size() != count)
		return false;
	for (int i = 0; i < count; ++i)
		if (list.get_character(i)->m_depth != i + 1)
			return false;
	return true;
}

class DisplayListWork : public ::testing::Test
{
protected:
	void SetUp() override { swf::standard_method_map_init(); }
	void TearDown() override
	{
		m_root = nullptr;
		m_player->clear_heap();
	}

	//! Advances one frame and answers the bytes its work charged.
	long long frame_work()
	{
		swf::work_meter::take();
		m_root->advance(1.0f / 12.0f);
		return swf::work_meter::take();
	}
	const swf::display_list& list() const
	{
		return static_cast<swf::sprite_instance*>(m_root->get_root_movie())->get_display_list();
	}

	smart_ptr<swf::player> m_player = new swf::player();
	smart_ptr<swf::movie_def_impl> m_def;
	smart_ptr<swf::root> m_root;
};

// Moving every later entry on each removal (or placement) costs a list of n children n * n / 2 entry moves:
// for 60,000 children that is over 10^10 bytes moved where the bound below allows 3.8 * 10^6.
TEST_F(DisplayListWork, PlacingAndRemovingTensOfThousandsOfClipsIsLinear)
{
	const int total = 60000;
	const long long bytes_per_child = 64;
	struct
	{
		const char* name;
		int kept;
		bool falling;
	} const cases[] = {
		{"the wrap empties the list", 0, false},
		{"the wrap keeps the first frame's half", total / 2, false},
		{"placed in falling depths, each before all others", 0, true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_def = movie_test::load_movie(many_clips_movie(c.kept, total, c.falling), m_player.get_ptr());
		m_root = m_def->create_instance();
		EXPECT_LE(frame_work(), bytes_per_child * total) << "the first frame";
		ASSERT_TRUE(holds_depths_one_to(list(), c.kept));

		const long long placing = frame_work();
		ASSERT_TRUE(holds_depths_one_to(list(), total));
		EXPECT_LE(placing, bytes_per_child * total);

		const long long wrapping = frame_work();
		EXPECT_TRUE(holds_depths_one_to(list(), c.kept)) << "the wrap keeps exactly the first frame's clips";
		EXPECT_LE(wrapping, bytes_per_child * total);

		// A second round does the same work again: nothing is left behind to slow it down.
		EXPECT_LE(frame_work(), bytes_per_child * total);
		EXPECT_TRUE(holds_depths_one_to(list(), total));
		TearDown();
		m_player = new swf::player();
	}
}

// A clip taken off the display list that nothing else holds is let go at the end of the frame, not at the
// next garbage pass two seconds later: a movie that places and removes 20,000 clips every other frame held
// ten rounds of them (over 200,000 objects) before the pass, where its live set is one round.
TEST_F(DisplayListWork, RemovedClipsAreLetGoByTheEndOfTheFrame)
{
	const int total = 20000;
	m_def = movie_test::load_movie(many_clips_movie(0, total, false), m_player.get_ptr());
	m_root = m_def->create_instance();
	frame_work(); // the first frame, and the garbage pass that comes with it
	const int heap_of_empty_movie = m_player->get_heap_size();
	int peak = heap_of_empty_movie;
	swf::weak_ptr<swf::character> first_removed;
	// 20 frames at 12 per second: the next garbage pass is due after 24.
	for (int frame = 0; frame < 20; ++frame)
	{
		frame_work();
		peak = std::max(peak, m_player->get_heap_size());
		if (frame == 0)
			first_removed = list().get_character(0);
	}
	EXPECT_LE(peak, heap_of_empty_movie + total + 16) << "only the clips on the list are held";
	EXPECT_EQ(first_removed.get_ptr(), nullptr);
}
} // namespace

namespace
{
// Each button placed or removed looked its entry up by walking the root's key-press listeners: n * n / 2
// entries read for n buttons, 7.2 * 10^9 bytes for 30,000 where the bound allows 1.9 * 10^6.
TEST_F(DisplayListWork, TensOfThousandsOfKeyButtonsListenInLinearWork)
{
	const int total = 30000;
	const long long bytes_per_button = 64;
	m_def = movie_test::load_movie(many_key_buttons_movie(total), m_player.get_ptr());
	m_root = m_def->create_instance();
	frame_work();
	const swf::listener& keys = m_root->get_keypress_listener();
	ASSERT_EQ(keys.size(), 0);

	for (int round = 0; round < 2; ++round)
	{
		SCOPED_TRACE(round == 0 ? "the first round" : "the second round");
		EXPECT_LE(frame_work(), bytes_per_button * total) << "placing";
		ASSERT_TRUE(holds_depths_one_to(list(), total));
		ASSERT_EQ(keys.size(), total);
		// Listed in the order they were placed: first at new entries from the lowest depth up, then each
		// in the last entry left free, from the highest entry down.
		for (int i = 0; i < total; ++i)
			ASSERT_EQ(keys.m_listeners[round == 0 ? i : total - 1 - i].get_ptr(), list().get_character(i))
				<< "depth " << i + 1;

		EXPECT_LE(frame_work(), bytes_per_button * total) << "the wrap removing them";
		EXPECT_EQ(keys.size(), 0);
		EXPECT_EQ(keys.m_listeners.size(), total) << "the second round reuses the entries";
	}
}
} // namespace
