// Script objects let go between garbage passes: what nothing holds any more is freed by the end of the
// frame that dropped it, a large structure dropped at once over several frames within a bound each, and
// garbage in cycles by a pass that its growth makes due before the clock's.
#include "movie_test_support.h"

#include "avm/action_buffer.h"
#include "base/script_memory.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <fixtures/Avm1Assembler.h>
#include <fixtures/SwfWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
typedef fixtures::Avm1Assembler A;
using fixtures::SwfWriter;

const uint8_t k_new_object = 0x40;
const uint8_t k_init_object = 0x43;
const uint8_t k_set_member = 0x4F;
const uint8_t k_set_variable = 0x1D;
const uint8_t k_get_variable = 0x1C;
const uint8_t k_call_method = 0x52;
const uint8_t k_pop = 0x17;
const uint8_t k_increment = 0x50;
const uint8_t k_less = 0x48;

class UnheldObjects : public ::testing::Test
{
protected:
	void SetUp() override
	{
		swf::standard_method_map_init();
		m_saved_budget = swf::action_buffer::get_instruction_budget();
		m_saved_allocation_budget = swf::action_buffer::get_allocation_budget();
		m_saved_limit = swf::script_memory::limit();
	}
	void TearDown() override
	{
		swf::action_buffer::set_instruction_budget(m_saved_budget);
		swf::action_buffer::set_allocation_budget(m_saved_allocation_budget);
		swf::script_memory::set_limit(m_saved_limit);
		m_root = nullptr;
		m_player->clear_heap();
	}

	//! A movie of frames at 12 a second (the clock's garbage pass comes every 24) whose first frame runs
	//! setup and makes frame_code the root's onEnterFrame; later_frames[i] runs in frame i + 2.
	void start(const A& setup, const A& frame_code, int frames, const std::vector<A>& later_frames = {})
	{
		A first = setup;
		first.push({A::str("onEnterFrame")}).defineFunction("", {}, frame_code).op(k_set_variable);
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, uint16_t(frames));
		movie.tag(12, first.block()).showFrame();
		for (int frame = 1; frame < frames; ++frame)
		{
			if (frame - 1 < int(later_frames.size()))
				movie.tag(12, later_frames[frame - 1].block());
			movie.showFrame();
		}
		movie.end();
		m_def = movie_test::load_movie(movie.fws(), m_player.get_ptr());
		m_root = m_def->create_instance();
	}

	void frame() { m_root->advance(1.0f / 12.0f); }
	int heap() const { return m_player->get_heap_size(); }

	//! Runs make count times, counting in register 1.
	static void repeat(A& a, int count, const std::function<void(A&)>& make)
	{
		a.push({A::s32(0)}).storeRegister(1).op(k_pop).label("again");
		make(a);
		a.push({A::reg(1)}).op(k_increment).storeRegister(1).push({A::s32(count)}).op(k_less).branchIfTrue("again");
	}

	int m_saved_budget = 0;
	long long m_saved_allocation_budget = 0;
	long long m_saved_limit = 0;
	swf::smart_ptr<swf::player> m_player = new swf::player();
	swf::smart_ptr<swf::movie_def_impl> m_def;
	swf::smart_ptr<swf::root> m_root;
};

// A script that makes and drops objects as fast as its budget lets it held every one of them until the
// next pass, two seconds later (3.27 GB of arrays): now each frame ends holding none of them.
TEST_F(UnheldObjects, ObjectsMadeAndDroppedAreFreedByTheEndOfEachFrame)
{
	const struct
	{
		const char* what;
		std::function<void(A&)> make;
	} kinds[] = {
		{"arrays", [](A& a) { a.push({A::s32(0), A::str("Array")}).op(k_new_object); }},
		{"objects", [](A& a) { a.push({A::s32(0), A::str("Object")}).op(k_new_object); }},
		{"object literals", [](A& a) { a.push({A::s32(0)}).op(k_init_object); }},
	};
	for (const auto& kind : kinds)
	{
		SCOPED_TRACE(kind.what);
		swf::action_buffer::set_instruction_budget(40000);
		A endless;
		endless.label("top");
		kind.make(endless);
		endless.op(k_pop).jump("top");
		start(A(), endless, 12);
		frame(); // the first frame and the pass that comes with it
		const int live = heap();
		for (int f = 1; f < 12; ++f)
		{
			frame();
			EXPECT_LE(heap(), live + 4) << "frame " << f;
		}
		TearDown();
		m_player = new swf::player();
	}
}

// A kept array of 150,000 objects let go at once: the frames after free it a bound at a time instead of
// all at once (the pass that found 3 GB stalled its frame for 4.4 s), and it is gone long before the
// clock's pass would have come.
TEST_F(UnheldObjects, AStructureLetGoAtOnceIsFreedOverFramesWithinABoundEach)
{
	const int count = 150000;
	// The setup makes them all in its one frame.
	swf::action_buffer::set_instruction_budget(4000000);
	swf::action_buffer::set_allocation_budget(1LL << 40);
	A setup;
	setup.push({A::str("a"), A::s32(0), A::str("Array")}).op(k_new_object).op(k_set_variable);
	repeat(setup, count, [](A& a) {
		a.push({A::s32(0)}).op(k_init_object);
		a.push({A::s32(1), A::str("a")}).op(k_get_variable).push({A::str("push")}).op(k_call_method).op(k_pop);
	});
	A drop;
	drop.push({A::str("a")}).push({A::undef()}).op(k_set_variable);
	start(setup, A(), 12, {drop});
	frame();
	const int kept = heap();
	ASSERT_GT(kept, count) << "the objects are made";

	const int bound = swf::player::k_unheld_released_a_frame;
	const int frames_to_free = (count + bound) / bound + 1; // the array's frame, then a bound a frame
	int before = kept;
	for (int f = 1; f <= frames_to_free; ++f)
	{
		frame();
		EXPECT_LE(before - heap(), bound) << "frame " << f;
		before = heap();
	}
	EXPECT_LE(heap(), kept - count) << "all gone after " << frames_to_free << " frames";
}

// Objects that hold themselves are freed only by a pass. A pass becomes due once script memory has grown by
// a sixteenth of its limit, so a script making such garbage every frame holds no more than that and a
// frame's worth, where it held all it made until the clock's pass.
TEST_F(UnheldObjects, GarbageInCyclesIsCollectedOnceItsGrowthMakesAPassDue)
{
	swf::script_memory::set_limit(swf::script_memory::in_use() + (16 << 20));
	const long long step = swf::script_memory::limit() / 16;
	A cycles;
	repeat(cycles, 300, [](A& a) {
		a.push({A::s32(0)}).op(k_init_object).storeRegister(2).op(k_pop);
		a.push({A::reg(2), A::str("me"), A::reg(2)}).op(k_set_member);
	});
	start(A(), cycles, 22);
	frame();
	const long long after_first_pass = swf::script_memory::in_use();
	long long peak = after_first_pass, largest_frame = 0, previous = after_first_pass;
	int shrank = 0;
	for (int f = 1; f < 22; ++f)
	{
		frame();
		const long long now = swf::script_memory::in_use();
		peak = std::max(peak, now);
		largest_frame = std::max(largest_frame, now - previous);
		shrank += now < previous ? 1 : 0;
		previous = now;
	}
	EXPECT_GE(shrank, 2) << "passes ran before the clock's";
	EXPECT_LE(peak - after_first_pass, step + 2 * largest_frame);
}
} // namespace
