// The scripts of one frame advance share one action bound: a movie of endless frame scripts costs each
// advance at most the bound, with one log line, and the timeline still moves on.
#include "heap_bytes.h"
#include "movie_test_support.h"

#include "avm/action_buffer.h"
#include "avm/avm1_interpreter.h"
#include "base/alloc_meter.h"
#include "base/rt_string.h"
#include "base/script_memory.h"
#include "display/sprite_instance.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <fixtures/Avm1Assembler.h>
#include <fixtures/SwfWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace
{
using fixtures::Avm1Assembler;
using fixtures::SwfWriter;

const uint8_t k_trace = 0x26;

class FrameActionBound : public ::testing::Test
{
protected:
	void SetUp() override
	{
		swf::standard_method_map_init();
		m_saved_budget = swf::action_buffer::get_instruction_budget();
		m_saved_allocation_budget = swf::action_buffer::get_allocation_budget();
		swf::action_buffer::set_instruction_budget(k_bound);
	}
	void TearDown() override
	{
		swf::action_buffer::set_instruction_budget(m_saved_budget);
		swf::action_buffer::set_allocation_budget(m_saved_allocation_budget);
		m_root = nullptr;
		m_player->clear_heap();
	}

	swf::root* start(const std::vector<uint8_t>& bytes)
	{
		m_def = movie_test::load_movie(bytes, m_player.get_ptr());
		m_root = m_def->create_instance();
		return m_root.get_ptr();
	}

	static int count_lines(const std::string& part)
	{
		const std::vector<std::string>& lines = movie_test::log_capture::lines();
		return int(std::count_if(lines.begin(), lines.end(),
		                         [&](const std::string& line) { return line.find(part) != std::string::npos; }));
	}

	static const int k_bound = 2000;
	int m_saved_budget = 0;
	long long m_saved_allocation_budget = 0;
	swf::smart_ptr<swf::player> m_player = new swf::player();
	swf::smart_ptr<swf::movie_def_impl> m_def;
	swf::smart_ptr<swf::root> m_root;
};

TEST_F(FrameActionBound, EndlessScriptsOfManyTagsCostEachAdvanceOneBound)
{
	const int frames = 10;
	const std::vector<uint8_t> spin = Avm1Assembler().label("spin").jump("spin").block();
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, frames);
	for (int frame = 0; frame < frames; ++frame)
	{
		for (int tag = 0; tag < 100; ++tag)
			movie.tag(12, spin);
		movie.showFrame();
	}
	movie.end();

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	const long long before = swf::avm1_interpreter::executed_actions();
	for (int frame = 0; frame < frames; ++frame)
		r->advance(1.0f / 12.0f);
	const long long spent = swf::avm1_interpreter::executed_actions() - before;

	EXPECT_EQ(spent, (long long)frames * k_bound) << "one bound per advance, not one per script";
	EXPECT_EQ(count_lines("scripts of this frame stopped"), frames);
	EXPECT_EQ(static_cast<swf::sprite_instance*>(r->get_root_movie())->get_current_frame(), frames - 1);
}

// Scripts within the bound all run in every advance: the count is refilled per advance, not per movie.
TEST_F(FrameActionBound, ScriptsWithinTheBoundRunEveryAdvance)
{
	// A loop of 7 actions 80 times, three times a frame: under one bound, over it in two advances.
	Avm1Assembler count;
	count.push({Avm1Assembler::s32(0)}).storeRegister(0).op(0x17);
	count.label("top").push({Avm1Assembler::reg(0)}).op(0x50).storeRegister(0).op(0x17);
	count.push({Avm1Assembler::reg(0), Avm1Assembler::s32(80)}).op(0x0F).branchIfTrue("top");
	count.push({Avm1Assembler::str("done")}).op(k_trace);
	const int frames = 4;
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, frames);
	for (int frame = 0; frame < frames; ++frame)
		movie.tag(12, count.block()).tag(12, count.block()).tag(12, count.block()).showFrame();
	movie.end();

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	for (int frame = 0; frame < frames; ++frame)
		r->advance(1.0f / 12.0f);
	EXPECT_EQ(count_lines("done"), 3 * frames);
	EXPECT_EQ(count_lines("instruction budget"), 0);
}
// A script that doubles a text for ever: the budget is charged by the bytes joined, so one advance ends
// with the text bounded by the budget's bytes (64 a action), not after 2000 joins past any memory.
TEST_F(FrameActionBound, TextDoubledInALoopIsChargedByItsBytes)
{
	Avm1Assembler doubling;
	doubling.push({Avm1Assembler::str("s"), Avm1Assembler::str("12345678")}).op(0x1D);
	doubling.label("top").push({Avm1Assembler::str("s"), Avm1Assembler::str("s")}).op(0x1C);
	doubling.push({Avm1Assembler::str("s")}).op(0x1C).op(0x47).op(0x1D).jump("top");
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.tag(12, doubling.block()).showFrame().end();

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	r->advance(1.0f / 12.0f);
	const char* text = r->get_root_movie()->get_variable("s");
	ASSERT_NE(text, nullptr);
	EXPECT_GE(std::strlen(text), 8u * 64) << "the loop ran";
	EXPECT_LE(std::strlen(text), size_t(k_bound) * 64) << "the bytes joined are within the budget's bytes";
	EXPECT_EQ(count_lines("instruction budget"), 1);
}

// With a budget large enough to reach it, the limit on all text memory stops the growth: the join that
// would pass it gives an empty text with a log line, and the movie plays on.
TEST_F(FrameActionBound, TextGrowthStopsAtTheTextMemoryLimit)
{
	swf::action_buffer::set_instruction_budget(1000000);
	const long long saved_limit = swf::rt_string::text_memory_limit();
	swf::rt_string::set_text_memory_limit(4 << 20);
	Avm1Assembler doubling;
	doubling.push({Avm1Assembler::str("s"), Avm1Assembler::str("12345678")}).op(0x1D);
	doubling.label("top").push({Avm1Assembler::str("s"), Avm1Assembler::str("s")}).op(0x1C);
	doubling.push({Avm1Assembler::str("s")}).op(0x1C).op(0x47).op(0x1D);
	doubling.push({Avm1Assembler::str("s")}).op(0x1C).op(0x14); // length
	doubling.push({Avm1Assembler::s32(0)}).op(0x67).branchIfTrue("top"); // while length > 0
	doubling.push({Avm1Assembler::str("ended")}).op(k_trace);
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 2);
	movie.tag(12, doubling.block()).showFrame().showFrame().end();

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	r->advance(1.0f / 12.0f);
	EXPECT_LE(swf::rt_string::text_memory_in_use(), 4 << 20);
	EXPECT_EQ(count_lines("text memory limit"), 1);
	EXPECT_EQ(count_lines("ended"), 1);
	r->advance(1.0f / 12.0f);
	EXPECT_EQ(static_cast<swf::sprite_instance*>(r->get_root_movie())->get_current_frame(), 1);
	swf::rt_string::set_text_memory_limit(saved_limit);
}


// A script filling a kept array with elements of each kind: the memory the frame takes from the heap grows
// to the room the script memory limit leaves and stays within about twice it, and the script is stopped
// with one line, before its instruction and allocation budgets; the movie plays on. Charging only the members let numbers
// take 2.4 times the room and objects or functions 10 times.
TEST_F(FrameActionBound, ScriptsFillingAKeptArrayStopAtTheScriptMemoryLimit)
{
	typedef Avm1Assembler A;
	const long long room = 16 << 20;
	const struct
	{
		const char* what;
		std::function<void(A&)> push_element;
	} kinds[] = {
		{"numbers", [](A& a) { a.push({A::s32(7)}); }},
		{"objects", [](A& a) { a.push({A::s32(0), A::str("Object")}).op(0x40); }},
		{"arrays", [](A& a) { a.push({A::s32(0), A::str("Array")}).op(0x40); }},
		{"functions", [](A& a) { a.defineFunction("", {"x"}, A().push({A::str("x")}).op(0x1C).op(0x3E)); }},
	};
	const long long saved_limit = swf::script_memory::limit();
	for (const auto& kind : kinds)
	{
		SCOPED_TRACE(kind.what);
		swf::action_buffer::set_instruction_budget(4000000);
		swf::action_buffer::set_allocation_budget(1LL << 40);
		A filling;
		filling.push({A::str("a"), A::s32(0), A::str("Array")}).op(0x40).op(0x1D);
		filling.label("top");
		kind.push_element(filling);
		filling.push({A::s32(1), A::str("a")}).op(0x1C).push({A::str("push")}).op(0x52).op(0x17).jump("top");
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 2);
		movie.tag(12, filling.block()).showFrame().showFrame().end();

		movie_test::log_capture capture;
		swf::root* r = start(movie.fws());
		swf::script_memory::set_limit(swf::script_memory::in_use() + room);
		const long long heap_before = movie_test::heap_bytes_in_use();
		r->advance(1.0f / 12.0f);
		const long long taken = movie_test::heap_bytes_in_use() - heap_before;
		EXPECT_LE(taken, 2 * room);
		EXPECT_GE(taken, room / 2) << "it grew to the limit";
		EXPECT_EQ(count_lines("script memory limit"), 1);
		EXPECT_EQ(count_lines("instruction budget"), 0);
		r->advance(1.0f / 12.0f);
		EXPECT_EQ(static_cast<swf::sprite_instance*>(r->get_root_movie())->get_current_frame(), 1);

		swf::script_memory::set_limit(saved_limit);
		TearDown();
		m_player = new swf::player();
	}
}

// The slot of one member in an object's member table: a table holding n members takes at least n of them.
const long long k_member_slot_bytes =
    (long long)sizeof(swf::hash<swf::rt_stringi, swf::as_value, swf::stringi_hash_functor>::entry);

// A loop making arrays of 65,536 elements (one action each) stops once a frame's allocation budget is spent,
// with one line each frame, and the movie plays on. Each array takes at least 65,536 member slots, so a
// budget of 16 MiB allows a few to start; counting actions alone, 21 were made each frame.
TEST_F(FrameActionBound, ArraysOf65536ElementsMadeInALoopStopAtTheAllocationBudget)
{
	typedef Avm1Assembler A;
	const long long budget = 16 << 20;
	swf::action_buffer::set_allocation_budget(budget);
	swf::action_buffer::set_instruction_budget(100000);
	A making;
	making.label("top").push({A::str("making")}).op(k_trace);
	making.push({A::s32(65536), A::s32(1), A::str("Array")}).op(0x40).op(0x17).jump("top");
	const int frames = 3;
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, frames);
	for (int frame = 0; frame < frames; ++frame)
		movie.tag(12, making.block()).showFrame();
	movie.end();

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	const long long most_arrays = budget / (65536 * k_member_slot_bytes) + 1;
	for (int frame = 0; frame < frames; ++frame)
	{
		SCOPED_TRACE(frame);
		const int made_before = count_lines("making");
		r->advance(1.0f / 12.0f);
		EXPECT_GE(count_lines("making") - made_before, 1);
		EXPECT_LE(count_lines("making") - made_before, most_arrays);
		EXPECT_EQ(count_lines("(allocation budget)"), frame + 1);
		EXPECT_EQ(static_cast<swf::sprite_instance*>(r->get_root_movie())->get_current_frame(), frame);
	}
	EXPECT_EQ(count_lines("instruction budget"), 0);
}

// A script making a clip at a growing depth each turn, without end: the frame's allocation budget pays for the
// clips, the list that holds them and its name index, so the heap the frame takes stays within about the
// budget and the scripts stop with one line. Counting the clips alone let the frame take 2.5 times the budget
// (the default budget's frame made 49,000 clips and took 84 MB).
TEST_F(FrameActionBound, ClipsMadeAtGrowingDepthsStopAtTheAllocationBudget)
{
	typedef Avm1Assembler A;
	const long long budget = 4 << 20;
	const struct
	{
		const char* what;
		std::function<void(A&)> make_clip; // named "c" + register 1, at the depth in register 1
	} ways[] = {
		{"createEmptyMovieClip",
		 [](A& a) {
			 a.push({A::reg(1), A::str("c"), A::reg(1)}).op(0x47).push({A::s32(2), A::str("_root")}).op(0x1C);
			 a.push({A::str("createEmptyMovieClip")}).op(0x52).op(0x17);
		 }},
		{"duplicateMovieClip",
		 [](A& a) { a.push({A::str("source"), A::str("c"), A::reg(1)}).op(0x47).push({A::reg(1)}).op(0x24); }},
		{"createTextField",
		 [](A& a) {
			 a.push({A::s32(20), A::s32(100), A::s32(0), A::s32(0), A::reg(1), A::str("c"), A::reg(1)}).op(0x47);
			 a.push({A::s32(6), A::str("_root")}).op(0x1C).push({A::str("createTextField")}).op(0x52).op(0x17);
		 }},
	};
	for (const auto& way : ways)
	{
		SCOPED_TRACE(way.what);
		swf::action_buffer::set_allocation_budget(budget);
		swf::action_buffer::set_instruction_budget(50000000);
		A making;
		making.push({A::s32(1), A::str("source"), A::s32(2), A::str("_root")}).op(0x1C);
		making.push({A::str("createEmptyMovieClip")}).op(0x52).op(0x17);
		making.push({A::s32(2)}).storeRegister(1).op(0x17);
		making.label("top");
		way.make_clip(making);
		making.push({A::reg(1)}).op(0x50).storeRegister(1).op(0x17).jump("top");
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
		movie.tag(12, making.block()).showFrame().end();

		movie_test::log_capture capture;
		swf::root* r = start(movie.fws());
		const long long heap_before = movie_test::heap_bytes_in_use();
		r->advance(1.0f / 12.0f);
		const long long taken = movie_test::heap_bytes_in_use() - heap_before;
		const int clips = static_cast<swf::sprite_instance*>(r->get_root_movie())->get_display_list().size();
		EXPECT_GE(clips, 1000) << "the loop ran";
		EXPECT_LE(taken, 2 * budget);
		EXPECT_EQ(count_lines("(allocation budget)"), 1);
		EXPECT_EQ(count_lines("instruction budget"), 0);

		TearDown();
		m_player = new swf::player();
	}
}

// An array of 65,536 elements made where script memory has room for a few thousand: each element past the
// limit is refused its table's growth. The frame counts the bytes it really took, not the growths it was
// refused: it stops at the memory limit with that line alone. Charging each refused growth counted over
// 10^11 bytes, and the allocation budget's line said so.
TEST_F(FrameActionBound, GrowthsRefusedAtTheMemoryLimitAreNotCountedAsAllocated)
{
	typedef Avm1Assembler A;
	const long long room = 1 << 20;
	swf::action_buffer::set_allocation_budget(32 << 20);
	A making;
	making.push({A::str("a"), A::s32(65536), A::s32(1), A::str("Array")}).op(0x40).op(0x1D);
	making.push({A::str("made")}).op(k_trace);
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.tag(12, making.block()).showFrame().end();

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	const long long saved_limit = swf::script_memory::limit();
	swf::script_memory::set_limit(swf::script_memory::in_use() + room);
	const long long heap_before = movie_test::heap_bytes_in_use();
	r->advance(1.0f / 12.0f);
	const long long taken = movie_test::heap_bytes_in_use() - heap_before;
	const long long counted = swf::alloc_meter::counted();
	swf::script_memory::set_limit(saved_limit);
	EXPECT_EQ(count_lines("script memory limit"), 1);
	EXPECT_EQ(count_lines("(allocation budget)"), 0);
	EXPECT_LE(taken, 2 * room);
	EXPECT_LE(counted, 4 * room) << "the tables really made, the last one freed with its array included";
}

// A menu script keeping 20,000 small objects or arrays in a list is charged what the heap really gives them
// (within a factor of 2 either way) and runs whole under the default budgets.
TEST_F(FrameActionBound, SmallObjectsAreChargedWhatTheyReallyTake)
{
	typedef Avm1Assembler A;
	const int count = 20000;
	const struct
	{
		const char* what;
		std::function<void(A&)> push_made;
	} kinds[] = {
		{"new Object()", [](A& a) { a.push({A::s32(0), A::str("Object")}).op(0x40); }},
		{"{x: 1, y: 2}", [](A& a) { a.push({A::str("x"), A::s32(1), A::str("y"), A::s32(2), A::s32(2)}).op(0x43); }},
		{"[]", [](A& a) { a.push({A::s32(0), A::str("Array")}).op(0x40); }},
		{"[1, 2]", [](A& a) { a.push({A::s32(2), A::s32(1), A::s32(2)}).op(0x42); }},
	};
	for (const auto& kind : kinds)
	{
		SCOPED_TRACE(kind.what);
		swf::action_buffer::set_instruction_budget(1000000);
		swf::action_buffer::set_allocation_budget(32 << 20);
		A keeping;
		keeping.push({A::str("list"), A::s32(0), A::str("Array")}).op(0x40).op(0x1D);
		keeping.push({A::s32(0)}).storeRegister(1).op(0x17).label("top");
		kind.push_made(keeping);
		keeping.push({A::s32(1), A::str("list")}).op(0x1C).push({A::str("push")}).op(0x52).op(0x17);
		keeping.push({A::reg(1)}).op(0x50).storeRegister(1).push({A::s32(count)}).op(0x48).branchIfTrue("top");
		keeping.push({A::str("kept")}).op(k_trace);
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
		movie.tag(12, keeping.block()).showFrame().end();

		movie_test::log_capture capture;
		swf::root* r = start(movie.fws());
		const long long heap_before = movie_test::heap_bytes_in_use();
		r->advance(1.0f / 12.0f);
		const long long taken = movie_test::heap_bytes_in_use() - heap_before;
		const long long counted = swf::alloc_meter::counted();
		EXPECT_EQ(count_lines("kept"), 1);
		EXPECT_EQ(count_lines("budget"), 0);
		EXPECT_LE(counted, 2 * taken);
		EXPECT_GE(counted, taken / 2);

		TearDown();
		m_player = new swf::player();
	}
}

// Frames that each run the same script: make o once, then o[n] = n; n++ without end.
std::vector<uint8_t> growing_object_movie(int frames)
{
	typedef Avm1Assembler A;
	A growing;
	growing.push({A::str("o")}).op(0x1C).branchIfTrue("grow");
	growing.push({A::str("o"), A::s32(0), A::str("Object")}).op(0x40).op(0x1D);
	growing.push({A::str("n"), A::s32(0)}).op(0x1D);
	growing.label("grow").push({A::str("o")}).op(0x1C).push({A::str("n")}).op(0x1C);
	growing.push({A::str("n")}).op(0x1C).op(0x4F); // o[n] = n
	growing.push({A::str("n"), A::str("n")}).op(0x1C).op(0x50).op(0x1D).jump("grow");
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, frames);
	for (int frame = 0; frame < frames; ++frame)
		movie.tag(12, growing.block()).showFrame();
	movie.end();
	return movie.fws();
}

// A script growing one object towards the script memory limit, with an action bound it never reaches: each
// frame stops at the allocation budget, and the object reaches the limit frames later, not in one frame.
// From empty, the member tables a frame makes hold fewer members than the budget has slot bytes for, so the
// first frame adds at most that many; counting actions alone, the first frame grew it to the limit.
TEST_F(FrameActionBound, AnObjectGrownToTheMemoryLimitGrowsByTheAllocationBudgetEachFrame)
{
	const long long budget = 2 << 20;
	const long long room = 8 << 20;
	swf::action_buffer::set_allocation_budget(budget);
	swf::action_buffer::set_instruction_budget(50000000);
	const int frames = 64;
	const std::vector<uint8_t> movie = growing_object_movie(frames);

	movie_test::log_capture capture;
	swf::root* r = start(movie);
	const long long saved_limit = swf::script_memory::limit();
	swf::script_memory::set_limit(swf::script_memory::in_use() + room);
	auto members = [&] { return std::stoll(r->get_root_movie()->get_variable("n")); };

	r->advance(1.0f / 12.0f);
	EXPECT_LE(members(), budget / k_member_slot_bytes);
	EXPECT_GE(members(), 1);
	int frame = 1;
	while (count_lines("script memory limit") == 0 && frame < frames)
	{
		EXPECT_EQ(count_lines("(allocation budget)"), frame) << "one line a frame";
		r->advance(1.0f / 12.0f);
		++frame;
	}
	swf::script_memory::set_limit(saved_limit);
	EXPECT_EQ(count_lines("script memory limit"), 1) << "the growth went on to the limit";
	EXPECT_GE(frame, 3) << "over several frames";
	EXPECT_EQ(static_cast<swf::sprite_instance*>(r->get_root_movie())->get_current_frame(), frame - 1);
	EXPECT_EQ(count_lines("instruction budget"), 0);
}

// One table stops growing at half a million slots, whatever the memory limit and the budgets leave: the
// doubling past it re-adds every member within one action, which no budget stops halfway. The members stop at
// two thirds of the slots (the table's load rule), with one line a frame, and the movie plays on.
TEST_F(FrameActionBound, AnObjectStopsGrowingAtTheLargestMemberTable)
{
	const long long room = 160 << 20;
	const long long largest_table_slots = 1 << 19;
	// A table grows when an add finds members x 3 above slots x 2: one of 8 slots holds 6.
	const long long members_at_most = largest_table_slots * 2 / 3 + 1;
	swf::action_buffer::set_allocation_budget(1LL << 40);
	swf::action_buffer::set_instruction_budget(50000000);

	movie_test::log_capture capture;
	swf::root* r = start(growing_object_movie(2));
	const long long saved_limit = swf::script_memory::limit();
	swf::script_memory::set_limit(swf::script_memory::in_use() + room);
	// The members are named 0, 1, 2 ... in order: the first name missing is their count.
	auto has_member = [&](long long k) {
		swf::as_value o;
		r->get_root_movie()->get_member("o", &o);
		return o.to_object() != nullptr && o.to_object()->has_own_member(std::to_string(k).c_str());
	};

	r->advance(1.0f / 12.0f);
	EXPECT_TRUE(has_member(members_at_most - 1));
	EXPECT_FALSE(has_member(members_at_most));
	EXPECT_EQ(count_lines("(member table limit)"), 1);
	r->advance(1.0f / 12.0f);
	swf::script_memory::set_limit(saved_limit);
	EXPECT_FALSE(has_member(members_at_most)) << "no member past the limit in the next frame";
	EXPECT_EQ(count_lines("(member table limit)"), 2) << "one line a frame";
	EXPECT_EQ(count_lines("script memory limit"), 0) << "the table limit came first";
	EXPECT_EQ(static_cast<swf::sprite_instance*>(r->get_root_movie())->get_current_frame(), 1);
}

// An error that a loop repeats is logged once a frame, with a count of the rest: a call of a missing
// method wrote a line per call (1,031,494 lines in 20 frames), and so did a join refused at the text
// memory limit (18,384 lines in 100 frames).
TEST_F(FrameActionBound, AnErrorALoopRepeatsIsLoggedOnceAFrameWithItsCount)
{
	typedef Avm1Assembler A;
	const int repeats = 500;
	const int frames = 3;
	const struct
	{
		const char* what;
		std::function<void(A&)> setup;
		std::function<void(A&)> make_error;
		const char* first_line;
		const char* count_line;
	} errors[] = {
		{"a missing method", [](A& a) { a.push({A::str("o"), A::s32(0), A::str("Object")}).op(0x40).op(0x1D); },
		 [](A& a) { a.push({A::s32(0), A::str("o")}).op(0x1C).push({A::str("nothing")}).op(0x52).op(0x17); },
		 "error: can't find method nothing\n", "error: can't find method: 499 more calls this frame\n"},
		// 64 KiB of text, joined again at each turn once the limit leaves no room for more heap text.
		{"a text past the text memory limit",
		 [](A& a) {
			 a.push({A::str("s"), A::str("0123456789abcdef")}).op(0x1D);
			 for (int doubling = 0; doubling < 12; ++doubling)
				 a.push({A::str("s"), A::str("s")}).op(0x1C).push({A::str("s")}).op(0x1C).op(0x47).op(0x1D);
		 },
		 [](A& a) { a.push({A::str("s")}).op(0x1C).push({A::str("x")}).op(0x47).op(0x17); },
		 "error: a joined text of 65537 bytes cannot be had (text memory limit); it is left empty\n",
		 "error: 499 more joined texts left empty this frame (text memory limit)\n"},
	};
	swf::action_buffer::set_instruction_budget(1000000);
	const long long saved_text_limit = swf::rt_string::text_memory_limit();
	for (const auto& error : errors)
	{
		SCOPED_TRACE(error.what);
		A setup;
		error.setup(setup);
		A loop;
		loop.push({A::s32(0)}).storeRegister(1).op(0x17).label("again");
		error.make_error(loop);
		loop.push({A::reg(1)}).op(0x50).storeRegister(1).push({A::s32(repeats)}).op(0x48).branchIfTrue("again");
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, frames + 1);
		movie.tag(12, setup.block()).showFrame();
		for (int frame = 0; frame < frames; ++frame)
			movie.tag(12, loop.block()).showFrame();
		movie.end();

		movie_test::log_capture capture;
		swf::root* r = start(movie.fws());
		r->advance(1.0f / 12.0f); // the setup
		swf::rt_string::set_text_memory_limit(swf::rt_string::text_memory_in_use());
		for (int frame = 0; frame < frames; ++frame)
			r->advance(1.0f / 12.0f);
		swf::rt_string::set_text_memory_limit(saved_text_limit);
		const std::vector<std::string>& lines = movie_test::log_capture::lines();
		EXPECT_EQ(std::count(lines.begin(), lines.end(), error.first_line), frames);
		EXPECT_EQ(std::count(lines.begin(), lines.end(), error.count_line), frames);
		EXPECT_EQ(lines.size(), size_t(2 * frames));

		TearDown();
		m_player = new swf::player();
	}
}
} // namespace
