// Buttons: DefineButton and DefineButton2 read from a movie, their state machine, and the condition
// actions that mouse transitions and key presses run; hostile action offsets and sizes.
#include "avm/event_id.h"
#include "display/button_character_instance.h"
#include "display/sprite_instance.h"
#include "fixtures/Avm1Assembler.h"
#include "fixtures/SwfWriter.h"
#include "movie_test_support.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fixtures::Avm1Assembler;
using fixtures::SwfPlace;
using fixtures::SwfWriter;
using swf::event_id;
using swf::smart_ptr;

namespace
{
std::vector<uint8_t> trace_block(const std::string& text)
{
	return Avm1Assembler().push({Avm1Assembler::str(text)}).op(0x26).block();
}

//! One record (all states, character 9 which the movie does not define), an empty matrix and, for
//! DefineButton2, an empty colour transform; then the list's closing byte.
std::vector<uint8_t> records(bool with_cxform)
{
	std::vector<uint8_t> out = {0x0F, 9, 0, 1, 0, 0x00};
	if (with_cxform)
		out.push_back(0x00);
	out.push_back(0x00);
	return out;
}

//! DefineButton2 id 5 with one condition action; offset < 0 writes the correct offset.
std::vector<uint8_t> define_button_2(uint16_t conditions, const std::string& text, int offset = -1, int size = 0)
{
	std::vector<uint8_t> body = {5, 0, 0};
	const std::vector<uint8_t> recs = records(true);
	const int real_offset = 2 + int(recs.size());
	const int o = offset < 0 ? real_offset : offset;
	body.push_back(uint8_t(o & 0xFF));
	body.push_back(uint8_t(o >> 8));
	body.insert(body.end(), recs.begin(), recs.end());
	body.push_back(uint8_t(size & 0xFF));
	body.push_back(uint8_t(size >> 8));
	body.push_back(uint8_t(conditions & 0xFF));
	body.push_back(uint8_t(conditions >> 8));
	const std::vector<uint8_t> code = trace_block(text);
	body.insert(body.end(), code.begin(), code.end());
	return body;
}

std::vector<uint8_t> define_button(const std::string& text)
{
	std::vector<uint8_t> body = {5, 0};
	const std::vector<uint8_t> recs = records(false);
	body.insert(body.end(), recs.begin(), recs.end());
	const std::vector<uint8_t> code = trace_block(text);
	body.insert(body.end(), code.begin(), code.end());
	return body;
}

class Buttons : public ::testing::Test
{
protected:
	void SetUp() override { swf::standard_method_map_init(); }
	//! A clip and its script environment reference each other: the player's teardown cuts such cycles.
	void TearDown() override
	{
		m_root = nullptr;
		m_player->clear_heap();
	}

	swf::button_character_instance* place(uint16_t tag, const std::vector<uint8_t>& body)
	{
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
		SwfPlace p;
		p.characterId = 5;
		p.depth = 1;
		movie.tag(tag, body).placeObject2(p).showFrame().end();
		m_def = movie_test::load_movie(movie.fws(), m_player.get_ptr());
		m_root = m_def->create_instance();
		m_root->advance(0.1f);
		swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(m_root->get_root_movie());
		return static_cast<swf::button_character_instance*>(clip->get_display_list().get_character_at_depth(1));
	}

	int fired() const
	{
		int n = 0;
		for (const std::string& line : movie_test::log_capture::lines())
			n += line == "fired\n";
		return n;
	}

	smart_ptr<swf::player> m_player = new swf::player();
	smart_ptr<swf::movie_def_impl> m_def;
	smart_ptr<swf::root> m_root;
};

TEST_F(Buttons, AKeyConditionFiresOnReleaseAndOnItsKey)
{
	swf::button_character_instance* button = place(34, define_button_2(0x0008 | (13 << 9), "fired"));
	ASSERT_NE(button, nullptr);
	EXPECT_TRUE(button->has_keypress_event());
	movie_test::log_capture capture;
	struct
	{
		event_id e;
		int fired_after;
	} const steps[] = {{event_id(event_id::ROLL_OVER), 0}, {event_id(event_id::RELEASE), 1},
		{event_id(event_id::KEY_PRESS, 13), 2}, {event_id(event_id::KEY_PRESS, 65), 2}, {event_id(event_id::PRESS), 2}};
	for (const auto& step : steps)
	{
		button->on_event(step.e);
		EXPECT_EQ(fired(), step.fired_after) << "event " << int(step.e.m_id);
	}
}

TEST_F(Buttons, APrintableKeyCodeIsItsOwnKeyAndCodeSevenMatchesNothing)
{
	swf::button_character_instance* button = place(34, define_button_2(65 << 9, "fired"));
	ASSERT_NE(button, nullptr);
	movie_test::log_capture capture;
	button->on_event(event_id(event_id::KEY_PRESS, 65));
	EXPECT_EQ(fired(), 1);

	swf::button_character_instance* seven = place(34, define_button_2(7 << 9, "fired"));
	ASSERT_NE(seven, nullptr);
	for (int key = 1; key < 128; ++key)
		seven->on_event(event_id(event_id::KEY_PRESS, uint8_t(key)));
	EXPECT_EQ(fired(), 1);
}

TEST_F(Buttons, DefineButtonRunsItsActionOnReleaseOnly)
{
	swf::button_character_instance* button = place(7, define_button("fired"));
	ASSERT_NE(button, nullptr);
	movie_test::log_capture capture;
	for (event_id::id_code e : {event_id::PRESS, event_id::ROLL_OVER, event_id::ROLL_OUT, event_id::DRAG_OUT,
		     event_id::DRAG_OVER, event_id::RELEASE_OUTSIDE})
		button->on_event(event_id(e));
	EXPECT_EQ(fired(), 0);
	button->on_event(event_id(event_id::RELEASE));
	EXPECT_EQ(fired(), 1);
}

TEST_F(Buttons, StatesFollowTheMouseEvents)
{
	swf::button_character_instance* button = place(7, define_button("x"));
	ASSERT_NE(button, nullptr);
	struct
	{
		event_id::id_code e;
		int state;
	} const steps[] = {{event_id::ROLL_OVER, 2}, {event_id::PRESS, 1}, {event_id::DRAG_OUT, 2},
		{event_id::DRAG_OVER, 1}, {event_id::RELEASE_OUTSIDE, 0}, {event_id::ROLL_OUT, 0}, {event_id::RELEASE, 2}};
	for (const auto& step : steps)
	{
		button->on_event(event_id(step.e));
		EXPECT_EQ(button->get_button_state(), step.state) << int(step.e);
	}
}

TEST_F(Buttons, HostileActionOffsetsAndSizesAreRefusedWithALogLine)
{
	movie_test::log_capture capture;
	swf::button_character_instance* far = place(34, define_button_2(0x0008, "fired", 4000));
	ASSERT_NE(far, nullptr);
	EXPECT_TRUE(capture.contains("action offset 4000 lies outside the tag"));
	far->on_event(event_id(event_id::RELEASE));
	EXPECT_EQ(fired(), 0);

	swf::button_character_instance* looping = place(34, define_button_2(0x0008, "fired", -1, 2));
	ASSERT_NE(looping, nullptr);
	EXPECT_TRUE(capture.contains("condition action size 2 lies outside the tag"));
	looping->on_event(event_id(event_id::RELEASE));
	EXPECT_EQ(fired(), 1) << "the action read before the bad size stays";
}
} // namespace
