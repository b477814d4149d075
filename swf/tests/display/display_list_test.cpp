// Display list: depth order and searches, the name index, leaving events, timeline moves and replaces,
// the advance copy and mask drawing.
#include "display/display_list.h"

#include "../avm/log_capture.h"

#include "avm/event_id.h"
#include "base/smart_ptr.h"
#include "display/character.h"
#include "display/render_handler.h"
#include "player/player.h"
#include "player/standard_method_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using swf::character;
using swf::display_list;
using swf::smart_ptr;

namespace
{
// Shared by the probes and the mask recorder, so events, drawing and mask calls form one sequence.
// Adding a child already logs its first frame, so tests clear this again before the step they
// check.
std::vector<std::string> g_log;

//! A child that records its events, drawing and advances; it may own a list of its own.
class probe : public character
{
public:
	probe(swf::player* owner, const char* name, int id = 1) : character(owner, nullptr, id) { set_name(name); }

	bool on_event(const swf::event_id& id) override
	{
		// Other events pass unrecorded, so the expected sequences list just the two sent to a
		// leaving child.
		if (id.m_id == swf::event_id::KILLFOCUS)
			g_log.push_back(std::string(m_name.c_str()) + ":killfocus");
		else if (id.m_id == swf::event_id::UNLOAD)
		{
			// Logged before the hook runs, so whatever the hook causes comes after this line: a
			// handler that places "late" gives "a:unload", then "late:frame0".
			g_log.push_back(std::string(m_name.c_str()) + ":unload");
			if (m_on_unload)
				m_on_unload();
		}
		return false;
	}
	// Emptying the probe's own list sends the children their leaving events; this is what puts a
	// kid's events into the log when its parent is removed.
	void clear_display_objects() override { m_children.clear(); }
	void display() override
	{
		g_log.push_back(std::string("display:") + m_name.c_str());
		if (m_on_display)
			m_on_display();
	}
	void advance(float) override
	{
		g_log.push_back(std::string("advance:") + m_name.c_str());
		if (m_on_advance)
			m_on_advance();
	}
	void execute_frame_tags(int frame, bool) override { g_log.push_back(std::string(m_name.c_str()) + ":frame" + std::to_string(frame)); }

	display_list m_children;
	// The hooks run in the middle of the list's own work, which lets a test change the list while
	// it removes, draws or advances. An unset hook is skipped, since calling an empty
	// std::function throws.
	std::function<void()> m_on_unload;
	std::function<void()> m_on_display;
	std::function<void()> m_on_advance;
};

//! Records the mask calls into the same sequence as the drawing.
class mask_recorder : public swf::render_handler
{
public:
	void begin_submit_mask() override { g_log.push_back("begin_submit_mask"); }
	void end_submit_mask() override { g_log.push_back("end_submit_mask"); }
	void disable_mask() override { g_log.push_back("disable_mask"); }
	void begin_display_callback() override {}
	void end_display_callback() override {}
};

// Each test gets a fresh player and an empty list; g_log is global and would carry over, so SetUp
// clears it.
class DisplayList : public ::testing::Test
{
protected:
	void SetUp() override
	{
		swf::standard_method_map_init();
		g_log.clear();
	}

	// Places a probe without replacing, so a child already at that depth stays beside it. The
	// pointer returned is raw: a test that needs the probe after its removal should hold it in a
	// smart_ptr.
	probe* add(const char* name, int depth, int id = 1)
	{
		probe* p = new probe(m_player.get_ptr(), name, id);
		m_list.add_display_object(p, depth, false, nullptr, nullptr, nullptr, 0.0f, 0);
		return p;
	}

	// Writes the children as "name@depth" in list order, so one string comparison checks the
	// members, their order and their stored depths. An empty list gives "".
	std::string order() const
	{
		std::string out;
		for (int i = 0; i < m_list.size(); ++i)
			out += std::string(out.empty() ? "" : " ") + m_list.get_character(i)->m_name.c_str() + "@"
				+ std::to_string(m_list.get_character(i)->m_depth);
		return out;
	}

	// Declared before the list, so it is destroyed after it: the children in the list still have
	// their player while they go.
	smart_ptr<swf::player> m_player = new swf::player();
	display_list m_list;
};

TEST_F(DisplayList, KeepsDepthOrderAndAnswersSearches)
{
	add("c", 5);
	add("a", 1);
	add("b", 3);
	probe* twin = add("b2", 3);
	EXPECT_EQ(order(), "a@1 b2@3 b@3 c@5") << "a new child comes before others at its depth";
	EXPECT_EQ(m_list.get_character_at_depth(3), twin);

	// The list holds depths 1, 3, 3, 5 at indices 0 to 3. The insertion index is the first whose
	// depth is not below the one asked: 3 gives 1, 4 gives 3, and 9 gives 4, the size. The exact
	// index is the same where that depth is present, otherwise -1.
	struct
	{
		int depth;
		int insertion;
		int exact;
	} const cases[] = {{0, 0, -1}, {1, 0, 0}, {2, 1, -1}, {3, 1, 1}, {4, 3, -1}, {5, 3, 3}, {9, 4, -1}};
	for (const auto& c : cases)
	{
		EXPECT_EQ(m_list.find_display_index(c.depth), c.insertion) << c.depth;
		EXPECT_EQ(m_list.get_display_index(c.depth), c.exact) << c.depth;
	}
	// The answer is one above the top child but never below 16384: children up to depth 5 still
	// give 16384, while one at 16390 gives 16391.
	EXPECT_EQ(m_list.get_highest_depth(), 16384);
	add("script", 16390);
	EXPECT_EQ(m_list.get_highest_depth(), 16391);
	EXPECT_EQ(display_list().get_highest_depth(), 16384);
	EXPECT_EQ(display_list().find_display_index(7), 0);
}

TEST_F(DisplayList, ADepthOutsideSixteenBitsIsRefused)
{
	add("top", 65535);
	// With a child at 65535 the highest depth answers 65536, the first value that no longer fits
	// sixteen bits; -1 tests the other end.
	for (int depth : {m_list.get_highest_depth(), -1})
	{
		// Held here because the list refuses the probe and so takes no hold of it.
		smart_ptr<probe> outside = new probe(m_player.get_ptr(), "outside");
		m_list.add_display_object(outside.get_ptr(), depth, true, nullptr, nullptr, nullptr, 0.0f, 0);
	}
	EXPECT_EQ(order(), "top@65535");
}

TEST_F(DisplayList, ADepthChangeOutsideSixteenBitsIsRefused)
{
	probe* a = add("a", 1);
	add("b", 2);
	// A refused change must leave the child listed at its old depth, not take it out first and
	// then fail to put it back.
	for (int depth : {65536, -1})
		m_list.change_character_depth(a, depth);
	EXPECT_EQ(order(), "a@1 b@2");
}

TEST_F(DisplayList, AddingShowsTheFirstFrameAndReplacesOnlyWhenAsked)
{
	add("old", 2);
	probe* fresh = new probe(m_player.get_ptr(), "new");
	m_list.add_display_object(fresh, 2, true, nullptr, nullptr, nullptr, 0.5f, 4);
	// The first entry comes from adding "old". In the replacement, the old child gets its leaving
	// events before the new one runs its first frame.
	EXPECT_EQ((std::vector<std::string>{"old:frame0", "old:killfocus", "old:unload", "new:frame0"}), g_log);
	EXPECT_EQ(order(), "new@2");
	EXPECT_EQ(fresh->m_ratio, 0.5f);
	EXPECT_EQ(fresh->m_clip_depth, 4);
	// Compares addresses: a child placed without a matrix points at the shared identity instead of
	// holding a copy.
	EXPECT_EQ(fresh->m_matrix, &swf::matrix::identity);
}

TEST_F(DisplayList, NameIndexKeepsTheFirstAndNeverAnswersALeftOrRenamedChild)
{
	probe* first = add("Ball", 1);
	probe* second = add("ball", 2);
	EXPECT_EQ(m_list.get_character_by_name_i("BALL"), first);
	EXPECT_EQ(m_list.get_character_by_name("ball"), second) << "the case-sensitive search scans";

	m_list.remove_display_object(first);
	// The index held the key for the first child alone. Once that child has left, the lookup finds
	// nothing, though "ball" is still listed and the scan finds it.
	EXPECT_EQ(m_list.get_character_by_name_i("ball"), nullptr);
	EXPECT_EQ(m_list.get_character_by_name("ball"), second);

	probe* renamed = add("before", 3);
	// The rename happens after the child was indexed, so the index still has an entry under
	// "before"; a lookup must not answer with a child whose name has changed.
	renamed->set_name("after");
	EXPECT_EQ(m_list.get_character_by_name_i("before"), nullptr) << "the old key no longer names it";
	// Keeps the renamed child alive past its removal, so its old entry cannot go empty merely
	// because the child was destroyed. The next add has to take the name over from a living child.
	smart_ptr<probe> kept(renamed);
	m_list.remove_display_object(renamed);
	probe* other = add("before", 4);
	EXPECT_EQ(m_list.get_character_by_name_i("before"), other) << "no stale key blocks the name";
}

TEST_F(DisplayList, RemovalSendsChildrenTheirEventsFirst)
{
	probe* parent = add("parent", 1);
	parent->m_children.add_display_object(new probe(m_player.get_ptr(), "kid"), 1, false, nullptr, nullptr, nullptr, 0, 0);
	g_log.clear();
	// An id of -1 matches whatever child is at the depth.
	m_list.remove_display_object(1, -1);
	EXPECT_EQ((std::vector<std::string>{"kid:killfocus", "kid:unload", "parent:killfocus", "parent:unload"}), g_log);
	EXPECT_EQ(m_list.size(), 0);
}

TEST_F(DisplayList, RemovalByIdAndItsMiss)
{
	add("a", 2, 7);
	// The newer child goes in front, so the list is b, a. Removing id 7 must pass over b to reach
	// a, which shows that the id counts and not just the first child at the depth.
	add("b", 2, 8);
	swf_test::log_capture log;
	m_list.remove_display_object(2, 9);
	EXPECT_EQ(m_list.size(), 2) << "no child with that id: nothing leaves";
	m_list.remove_display_object(2, 7);
	EXPECT_EQ(order(), "b@2");
	m_list.remove_display_object(40, -1);
	m_list.remove_display_object(40, 8);
	EXPECT_EQ(order(), "b@2");
	EXPECT_EQ(log.get(), (std::vector<std::string>{"remove_display_object: no character at depth 2 with id 9\n"}))
		<< "an empty depth is ignored silently";
}

TEST_F(DisplayList, AnUnloadHandlerThatRemovesItsOwnClipAgainLeavesOnce)
{
	probe* a = add("a", 1);
	add("b", 2);
	// The handler runs while the first removal of the same clip is under way; the inner call must
	// neither send the events again nor take "b" instead.
	a->m_on_unload = [this, a] { m_list.remove_display_object(a); };
	g_log.clear();
	m_list.remove_display_object(1, -1);
	EXPECT_EQ((std::vector<std::string>{"a:killfocus", "a:unload"}), g_log);
	EXPECT_EQ(order(), "b@2");
}

TEST_F(DisplayList, AnUnloadHandlerThatRemovesASiblingDoesNotMisplaceTheRemoval)
{
	probe* a = add("a", 1);
	add("b", 2);
	add("c", 3);
	a->m_on_unload = [this] { m_list.remove_display_object(2, -1); };
	m_list.remove_display_object(1, -1);
	EXPECT_EQ(order(), "c@3");

	probe* occupant = add("occupant", 5);
	// The list is c@3, occupant@5, so the occupant is at index 1. Its handler removes c, which
	// shifts everything behind it down by one; an index taken before the handler ran would then be
	// wrong for placing "n".
	occupant->m_on_unload = [this] { m_list.remove_display_object(3, -1); };
	m_list.add_display_object(new probe(m_player.get_ptr(), "n"), 5, true, nullptr, nullptr, nullptr, 0, 0);
	EXPECT_EQ(order(), "n@5");
}

TEST_F(DisplayList, ClearLeavesFrontToBackAndClearUnaffectedKeepsListedDepths)
{
	add("a", 1);
	add("b", 2);
	add("c", 3);
	swf::array<int> keep;
	keep.push_back(2);
	m_list.clear_unaffected(keep);
	EXPECT_EQ(order(), "b@2");
	add("d", 4);
	g_log.clear();
	m_list.clear();
	// Children leave from the lowest depth up, here 2 and then 4.
	EXPECT_EQ((std::vector<std::string>{"b:killfocus", "b:unload", "d:killfocus", "d:unload"}), g_log);
}

// A leaving child's handler that places a clip at any depth, in front of it too, or empties the list again
// while the child is still leaving, does not cut the emptying short: every child leaves with its events and
// the list ends empty.
TEST_F(DisplayList, ClearEmptiesTheListWhateverTheLeavingChildrensHandlersDo)
{
	// A placed clip leaves according to its depth: "late" at 20000 is behind b and c and goes
	// last, while "x" at 0 or 1 is in front of b and goes next. In the last case the inner clear
	// takes b and c, and the outer one must not send any child its events twice.
	const struct
	{
		const char* what;
		bool siblings;
		std::function<void()> on_unload_of_a;
		std::vector<std::string> events;
	} cases[] = {
		{"a clip placed at a script depth", true, [this] { add("late", 20000); },
		 {"a:killfocus", "a:unload", "late:frame0", "b:killfocus", "b:unload", "c:killfocus", "c:unload",
		  "late:killfocus", "late:unload"}},
		{"a clip placed by the only child", false, [this] { add("late", 20000); },
		 {"a:killfocus", "a:unload", "late:frame0", "late:killfocus", "late:unload"}},
		{"a clip placed in front of the leaving child", true, [this] { add("x", 0); },
		 {"a:killfocus", "a:unload", "x:frame0", "x:killfocus", "x:unload", "b:killfocus", "b:unload",
		  "c:killfocus", "c:unload"}},
		{"a clip placed at the leaving child's depth", true, [this] { add("x", 1); },
		 {"a:killfocus", "a:unload", "x:frame0", "x:killfocus", "x:unload", "b:killfocus", "b:unload",
		  "c:killfocus", "c:unload"}},
		{"the list emptied again", true, [this] { m_list.clear(); },
		 {"a:killfocus", "a:unload", "b:killfocus", "b:unload", "c:killfocus", "c:unload"}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Each round starts from an empty list because the check on order() at the end of the
		// previous one requires it.
		probe* a = add("a", 1);
		if (c.siblings)
		{
			add("b", 2);
			add("c", 3);
		}
		a->m_on_unload = c.on_unload_of_a;
		g_log.clear();
		m_list.clear();
		EXPECT_EQ(order(), "");
		EXPECT_EQ(c.events, g_log);
	}
}

// Only a handler that never stops placing clips ends the emptying early: the list stops at a bound, says so,
// and keeps what is left.
TEST_F(DisplayList, ClearStopsWhenUnloadHandlersNeverStopPlacingClips)
{
	swf_test::log_capture log;
	// The lambda captures itself by reference, so each clip it places gets the same handler. As
	// one clip leaves depth 1 another arrives there in front of "b", so the list stays at two and
	// "b" is never reached.
	std::function<void()> place_again = [this, &place_again] { add("again", 1)->m_on_unload = place_again; };
	add("a", 1)->m_on_unload = place_again;
	add("b", 2);
	m_list.clear();
	EXPECT_EQ(order(), "again@1 b@2");
	ASSERT_EQ(log.get().size(), 1u);
	EXPECT_NE(log.get()[0].find("kept placing clips; 2 left"), std::string::npos) << log.get()[0];
}

TEST_F(DisplayList, DepthChangesAndSwaps)
{
	probe* a = add("a", 1);
	probe* b = add("b", 2);
	add("c", 3);
	m_list.change_character_depth(a, 10);
	EXPECT_EQ(order(), "b@2 c@3 a@10");
	// swap_characters exchanges the places in the list and leaves the depths alone, so the caller
	// swaps those first. From b@2 c@3 a@10 this gives a@2 c@3 b@10; without it the list would no
	// longer be in depth order.
	std::swap(a->m_depth, b->m_depth);
	m_list.swap_characters(a, b);
	EXPECT_EQ(order(), "a@2 c@3 b@10");
}

TEST_F(DisplayList, TimelineMoves)
{
	probe* a = add("a", 1);
	add("b", 5);
	// Static because the child keeps the pointer it is given, as the address check below shows,
	// and the fixture's list outlives the locals of the test body.
	static const swf::matrix moved = [] {
		swf::matrix m;
		m.m_[0][2] = 100.0f;
		return m;
	}();
	// Cleared first, so that finding it true afterwards proves the move set it.
	a->m_world_matrix_changed = false;
	m_list.move_display_object(1, nullptr, &moved, nullptr, 0.25f, 0);
	EXPECT_EQ(a->m_matrix, &moved);
	EXPECT_TRUE(a->m_world_matrix_changed);
	EXPECT_EQ(a->m_cxform, &swf::cxform::identity) << "a part not given stays";
	EXPECT_EQ(a->m_ratio, 0.25f);

	// A depth above every child is skipped silently; a free one between children, or any depth of an empty
	// list, is reported.
	swf_test::log_capture log;
	m_list.move_display_object(6, nullptr, &moved, nullptr, 0.0f, 0);
	m_list.move_display_object(3, nullptr, &moved, nullptr, 0.0f, 0);
	display_list empty;
	empty.move_display_object(1, nullptr, &moved, nullptr, 0.0f, 0);
	EXPECT_EQ(log.get(), (std::vector<std::string>{"error: move_display_object() -- no object at depth 3\n",
	                                               "error: move_display_object() -- no objects on display list\n"}));
}

TEST_F(DisplayList, ReplacingWithoutAMatrixKeepsAScriptSetPosition)
{
	probe* old_ch = add("old", 1);
	swf::matrix placed;
	placed.m_[0][2] = 240.0f;
	old_ch->set_matrix(placed);
	probe* fresh = new probe(m_player.get_ptr(), "fresh");
	// A null matrix means "not given": the new child then takes over the position a script had set
	// on the old one.
	m_list.replace_display_object(fresh, 1, nullptr, nullptr, nullptr, 0, 0);
	EXPECT_EQ(order(), "fresh@1");
	ASSERT_NE(fresh->m_custom, nullptr);
	// A pointer into the old child's record would dangle once that child is let go.
	EXPECT_EQ(fresh->m_matrix, &fresh->m_custom->m_script_matrix) << "its own copy, not the old one's record";
	EXPECT_EQ(fresh->m_matrix->m_[0][2], 240.0f);

	// With no child at the depth there is nothing to replace, and the new one is simply added.
	probe* at_free_depth = new probe(m_player.get_ptr(), "free");
	m_list.replace_display_object(at_free_depth, 9, nullptr, nullptr, nullptr, 0, 0);
	EXPECT_EQ(order(), "fresh@1 free@9");
}

TEST_F(DisplayList, AdvanceWorksOnACopy)
{
	add("a", 1);
	add("b", 2);
	g_log.clear();
	m_list.advance(0.1f);
	EXPECT_EQ((std::vector<std::string>{"advance:a", "advance:b"}), g_log);

	// A child that removes its sibling and adds another: the removed one still advances in this pass, the
	// added one first in the next.
	probe* first = static_cast<probe*>(m_list.get_character(0));
	first->m_on_advance = [this, first] {
		first->m_on_advance = nullptr;
		m_list.remove_display_object(2, -1);
		add("c", 3);
	};
	g_log.clear();
	m_list.advance(0.1f);
	// "b" gets its unload before its advance because the pass walks a copy made before "a" ran.
	// "c" shows its first frame here but is missing from that copy.
	EXPECT_EQ((std::vector<std::string>{"advance:a", "b:killfocus", "b:unload", "c:frame0", "advance:b"}), g_log);
	g_log.clear();
	m_list.advance(0.1f);
	EXPECT_EQ((std::vector<std::string>{"advance:a", "advance:c"}), g_log);
}

TEST_F(DisplayList, MasksClipExactlyTheChildrenUpToTheClipDepth)
{
	mask_recorder renderer;
	swf::set_render_handler(&renderer);
	probe* mask = add("mask", 1);
	// Masks the depths above its own up to 3, so "two" and "three" are clipped and the mask is
	// switched off before "four".
	mask->m_clip_depth = 3;
	add("two", 2);
	add("three", 3);
	add("four", 4);
	probe* hidden = add("hidden", 5);
	hidden->m_clip_depth = 6;
	// Its clip depth would cover "six"; being invisible, it must be skipped as a mask as well as a
	// drawing.
	hidden->set_visible(false);
	add("six", 6);
	g_log.clear();
	m_list.display();
	// The handler is global and points at a local object, so it is reset before the test returns.
	swf::set_render_handler(nullptr);
	EXPECT_EQ((std::vector<std::string>{"begin_submit_mask", "display:mask", "end_submit_mask", "display:two",
				  "display:three", "disable_mask", "display:four", "display:six"}),
		g_log)
		<< "a hidden mask neither starts nor ends masking";
}

TEST_F(DisplayList, DrawingSurvivesAChildThatRemovesASibling)
{
	probe* a = add("a", 1);
	add("b", 2);
	// Runs while the list is being walked for drawing, with "b" still to come. The test checks
	// that "b" is gone afterwards and leaves open whether it was still drawn.
	a->m_on_display = [this] { m_list.remove_display_object(2, -1); };
	m_list.display();
	EXPECT_EQ(m_list.size(), 1);
}
} // namespace
