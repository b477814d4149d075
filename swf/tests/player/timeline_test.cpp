// Timeline playing: a movie's root clip and its sprites advanced by the root, in the order events (clip-event
// handlers of the placing tags among them), frame actions and children run; a clip script whose getter grows
// the clip's stack; gotos backwards and forwards; the goto batch limit; the root's frame timing.
#include "avm/as_value.h"
#include "display/sprite_instance.h"
#include "fixtures/Avm1Assembler.h"
#include "fixtures/SwfWriter.h"
#include "movie_test_support.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using fixtures::Avm1Assembler;
using fixtures::SwfPlace;
using fixtures::SwfWriter;
using swf::as_value;
using swf::smart_ptr;

namespace
{
// AVM1 action codes below 0x80, which carry no payload, so op() can emit them as single bytes.
// Codes from 0x80 up have a length and data and go through action() instead, as the goto 0x81 does
// below.
const uint8_t k_trace = 0x26;
const uint8_t k_get_variable = 0x1C;
const uint8_t k_set_member = 0x4F;
const uint8_t k_play = 0x06;
const uint8_t k_get_member = 0x4E;
const uint8_t k_add2 = 0x47;
const uint8_t k_return = 0x3E;
const uint8_t k_init_object = 0x43;
const uint8_t k_set_variable = 0x1D;
const uint8_t k_call_method = 0x52;
const uint8_t k_pop = 0x17;

// The bytes returned serve as the body of a DoAction tag (12) or, behind a sprite id, of a
// DoInitAction tag (59).
std::vector<uint8_t> trace_block(const std::string& text)
{
	return Avm1Assembler().push({Avm1Assembler::str(text)}).op(k_trace).block();
}

//! this.<handler> = function () { trace(text); }, then trace(frame_text).
std::vector<uint8_t> handler_then_trace(const std::string& handler, const std::string& text, const std::string& frame_text)
{
	Avm1Assembler body;
	body.push({Avm1Assembler::str(text)}).op(k_trace);
	Avm1Assembler code;
	code.push({Avm1Assembler::str("this")}).op(k_get_variable).push({Avm1Assembler::str(handler)});
	// A function defined with an empty name is left on the stack as a value. Set-member then finds
	// the object, the member name and the function in the order it needs.
	code.defineFunction("", {}, body).op(k_set_member);
	code.push({Avm1Assembler::str(frame_text)}).op(k_trace);
	return code.block();
}

//! trace(text + " " + this._name), for a clip-event handler.
std::vector<uint8_t> clip_event_trace(const std::string& text)
{
	Avm1Assembler code;
	code.push({Avm1Assembler::str(text + " ")});
	// "this" is looked up when the handler runs, not when it is built, so one text tells several
	// clips apart: "load" run for the clip "inner" traces "load inner".
	code.push({Avm1Assembler::str("this")}).op(k_get_variable).push({Avm1Assembler::str("_name")}).op(k_get_member);
	code.op(k_add2).op(k_trace);
	return code.block();
}

std::vector<uint8_t> goto_frame_and_play(uint16_t frame, const std::string& text)
{
	Avm1Assembler code;
	code.push({Avm1Assembler::str(text)}).op(k_trace);
	// Action 0x81 takes a zero-based frame number as two bytes, low byte first, so frame 1 is {1,
	// 0}. The play action behind it makes the pair a gotoAndPlay.
	code.action(0x81, {uint8_t(frame & 0xFF), uint8_t(frame >> 8)}).op(k_play);
	return code.block();
}

// Fills in only what every named placement needs. Tests that want clip events add clipActions to
// the returned value before writing the tag.
SwfPlace place(uint16_t id, uint16_t depth, const char* name)
{
	SwfPlace p;
	p.characterId = id;
	p.depth = depth;
	p.name = name;
	return p;
}

std::vector<std::string> traced() { return movie_test::log_capture::traced(); }

// Counts whole lines equal to the text, not lines that merely contain it.
int traced_count(const std::string& line)
{
	const std::vector<std::string> lines = traced();
	return int(std::count(lines.begin(), lines.end(), line));
}

class Timeline : public ::testing::Test
{
protected:
	// Runs before every test of the fixture, so the method tables must bear being initialised
	// again and again in one process.
	void SetUp() override { swf::standard_method_map_init(); }
	//! A clip and its script environment reference each other: the player's teardown cuts such cycles.
	void TearDown() override
	{
		// The root is let go before the heap is cleared, while the player is still alive. One test
		// calls this function itself between its cases, so it also has to work when the root is
		// already null and leave the player fit for another start().
		m_root = nullptr;
		m_player->clear_heap();
	}

	// Loads the movie and creates its instance but does not advance it: no frame script has run
	// when this returns. The fixture keeps the reference, so the pointer is good until teardown or
	// the next start().
	swf::root* start(const std::vector<uint8_t>& bytes)
	{
		m_def = movie_test::load_movie(bytes, m_player.get_ptr());
		m_root = m_def->create_instance();
		return m_root.get_ptr();
	}
	// Valid only after start(), since it goes through m_root without a check.
	swf::sprite_instance* clip() const { return static_cast<swf::sprite_instance*>(m_root->get_root_movie()); }

	// Declared first so that it is destroyed last: members go in reverse order, and the root and
	// the definition are released while the player still exists.
	smart_ptr<swf::player> m_player = new swf::player();
	smart_ptr<swf::movie_def_impl> m_def;
	smart_ptr<swf::root> m_root;
};

// 20,000 sprites, each placing the one before it: the tree is cut at 200 levels with a log line, as calls
// of scripts are, instead of placing, advancing and drawing it level by level until the stack runs out.
TEST_F(Timeline, ClipsNestedPastTheBoundAreLeftOutWithALogLine)
{
	const int sprites = 20000;
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	SwfWriter innermost(6, {}, 12.0, 1);
	innermost.showFrame();
	movie.defineSprite(1, 1, innermost);
	for (int id = 2; id <= sprites; ++id)
	{
		// A sprite has to be defined before another one places it, so the chain is written from
		// the inside out: 2 places 1, 3 places 2, and so on up to 20000, which the root places.
		SwfWriter timeline(6, {}, 12.0, 1);
		timeline.placeObject(uint16_t(id - 1), 1, fixtures::SwfMatrix()).showFrame();
		movie.defineSprite(uint16_t(id), 1, timeline);
	}
	movie.placeObject(uint16_t(sprites), 1, fixtures::SwfMatrix()).showFrame().end();

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	r->advance(0.1f);
	int levels = 0;
	// Each sprite holds its only child at depth 1, so following that depth walks the chain until a
	// clip has no child. The root clip itself is not counted, so a limit of 200 levels leaves 199
	// here.
	for (swf::character* c = clip()->get_display_list().get_character_at_depth(1); c != nullptr;)
	{
		++levels;
		c = c->is(swf::SPRITE_INSTANCE) ? static_cast<swf::sprite_instance*>(c)->get_display_list().get_character_at_depth(1)
		                                : nullptr;
	}
	EXPECT_EQ(levels, swf::character::k_max_nesting - 1) << "the root is the first level";
	EXPECT_TRUE(capture.contains("nest more than 200 levels"));
}

// A frame's init actions run once for the clip, however often the frame plays again; a frame before them
// with none, and the frames after, play their own scripts every time.
TEST_F(Timeline, InitActionsOfAFrameRunOnceWhileItsScriptsRunAtEveryLoop)
{
	const auto init_trace = [](const std::string& text) {
		// A DoInitAction body starts with a two-byte sprite id, low byte first, so {7, 0} is
		// sprite 7. The actions follow directly.
		std::vector<uint8_t> body = {7, 0};
		const std::vector<uint8_t> code = trace_block(text);
		body.insert(body.end(), code.begin(), code.end());
		return body;
	};
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 3);
	movie.tag(12, trace_block("frame 0")).showFrame();
	movie.tag(59, init_trace("init 1")).tag(12, trace_block("frame 1")).showFrame();
	movie.tag(59, init_trace("init 2")).tag(12, trace_block("frame 2")).showFrame().end();

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	// The loop ends when the last frame has played twice, which takes two full passes over three
	// frames. The cap of ten keeps a movie that never gets there from looping for ever.
	for (int advance = 0; advance < 10 && traced_count("frame 2") < 2; ++advance)
		r->advance(1.0f / 12.0f);
	// The second pass shows the rule: "frame 1" and "frame 2" come again, but no "init" line
	// stands before them.
	EXPECT_EQ(traced(), (std::vector<std::string>{"frame 0", "init 1", "frame 1", "init 2", "frame 2", "frame 0",
	                                              "frame 1", "frame 2"}));
}

TEST_F(Timeline, ThePlayersFlashVariablesAreSetBeforeTheFirstFrameOnly)
{
	Avm1Assembler code;
	// Builds trace(greeting); trace(who); as the only frame's script, so the variables must exist
	// before that script runs.
	for (const char* name : {"greeting", "who"})
		code.push({Avm1Assembler::str(name)}).op(k_get_variable).op(k_trace);
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.tag(12, code.block()).showFrame().end();
	// A pair without '=' ends the text.
	m_player->set_flash_vars("greeting=hello,who=you,me");

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	r->advance(0.1f);
	EXPECT_EQ((std::vector<std::string>{"hello", "you"}), traced()) << "the first frame reads them";
	// Both the movie and the player now hold a new value. If the variables were applied again on
	// the next advance, "again" would replace "changed".
	clip()->set_member("greeting", as_value("changed"));
	m_player->set_flash_vars("greeting=again");
	r->advance(0.1f);
	as_value greeting;
	ASSERT_TRUE(clip()->get_member("greeting", &greeting));
	EXPECT_EQ(std::string(greeting.to_string()), "changed") << "later frames leave the movie's own values";
}

TEST_F(Timeline, ClipEventsFrameActionsAndChildrenRunInOrderAndChildrenLeaveOnTheWrap)
{
	// onClipEvent handlers of the placing tags; each traces its text and the clip it runs for.
	const auto on = [](uint32_t flags, const std::string& text) {
		fixtures::SwfClipEvent e;
		e.flags = flags;
		e.code = clip_event_trace(text);
		return e;
	};
	// Bits of the SWF clip event flags. One handler may carry several: the kid's second handler
	// has load and enter-frame, so it answers whichever of the two the clip gets.
	const uint32_t k_load = 0x1, k_enter_frame = 0x2, k_unload = 0x4, k_construct = 0x40000;
	SwfWriter inner(6, {}, 12.0, 1);
	inner.tag(12, trace_block("inner frame")).showFrame();
	// A handler that a frame script assigns is found the same way.
	SwfWriter scripted(6, {}, 12.0, 1);
	// This unload handler is an ordinary member set by the clip's frame script, not part of a
	// placing tag, so it exists only once that frame has run.
	scripted.tag(12, handler_then_trace("onUnload", "scripted unload", "scripted frame")).showFrame();
	SwfWriter kid(6, {}, 12.0, 3);
	SwfPlace inner_place = place(3, 2, "inner");
	inner_place.clipActions = SwfWriter::clipActions(6, {on(k_load, "load"), on(k_unload, "unload")});
	kid.tag(12, trace_block("s0")).showFrame();
	// The children are placed in the kid's frame 1, not in frame 0. Going back to frame 0
	// therefore has to remove them, and frame 1 has to create them anew.
	kid.placeObject2(inner_place).placeObject2(place(4, 3, "scripted")).tag(12, trace_block("s1")).showFrame();
	kid.tag(12, trace_block("s2")).showFrame();
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	SwfPlace kid_place = place(2, 1, "kid");
	kid_place.clipActions = SwfWriter::clipActions(
		6, {on(k_construct, "construct"), on(k_load | k_enter_frame, "load or enter"), on(k_unload, "unload")});
	// The kid's timeline places sprites 3 and 4, so they are defined before it.
	movie.defineSprite(3, 1, inner).defineSprite(4, 1, scripted).defineSprite(2, 3, kid);
	movie.placeObject2(kid_place).tag(12, trace_block("root")).showFrame().end();

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	// A frame lasts 1/12 s, about 0.083 s, so each step of 0.1 s runs one frame.
	for (int i = 0; i < 5; ++i)
		r->advance(0.1f);
	// The kid's handler traces once per advance, five times in all: on the first advance load
	// takes the place of enter-frame. Within an advance a clip runs its event, then its frame
	// actions, then its children by depth, "inner" at 2 before "scripted" at 3.
	EXPECT_EQ((std::vector<std::string>{
				  "construct kid",            // placed by the root's frame 0
				  "root",                     // advance 1: the root's actions,
				  "load or enter kid", "s0",  // then the kid's first advance
				  "load or enter kid", "s1",  // 2: frame 1 places inner and scripted, which then advance
				  "load inner", "inner frame", "scripted frame",
				  "load or enter kid", "s2",  // 3
				  "unload inner", "scripted unload", "load or enter kid", "s0", // 4: the wrap removes both
				  "load or enter kid", "s1", "load inner", "inner frame", "scripted frame"}), // 5
		traced());
	swf::sprite_instance* kid_clip = static_cast<swf::sprite_instance*>(clip()->get_display_list().get_character_at_depth(1));
	ASSERT_NE(kid_clip, nullptr);
	// Five advances take the three-frame kid through 0, 1, 2, 0, 1.
	EXPECT_EQ(kid_clip->get_current_frame(), 1);
}

TEST_F(Timeline, AClipHiddenFromItsPlacementLoadsAndRunsItsFirstFrameButNeverMoves)
{
	const auto on = [](uint32_t flags, const std::vector<uint8_t>& code) {
		fixtures::SwfClipEvent e;
		e.flags = flags;
		e.code = code;
		return e;
	};
	// Construct runs when the clip is placed, before its first advance. A script hung on it can
	// thus hide the clip before load and the first frame are due.
	const uint32_t k_load = 0x1, k_construct = 0x40000;
	Avm1Assembler hide;
	// Builds this._visible = 0.
	hide.push({Avm1Assembler::str("this")}).op(k_get_variable).push({Avm1Assembler::str("_visible"), Avm1Assembler::s32(0)})
		.op(k_set_member);
	SwfWriter kid(6, {}, 12.0, 3);
	kid.tag(12, trace_block("s0")).showFrame().tag(12, trace_block("s1")).showFrame().tag(12, trace_block("s2")).showFrame();
	SwfPlace kid_place = place(2, 1, "kid");
	kid_place.clipActions = SwfWriter::clipActions(6, {on(k_construct, hide.block()), on(k_load, clip_event_trace("load"))});
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.defineSprite(2, 3, kid).placeObject2(kid_place).showFrame().end();

	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	for (int i = 0; i < 4; ++i)
		r->advance(0.1f);
	// Four advances would take a playing clip through s0, s1, s2 and s0 again. The hidden one gets
	// its load event and first frame, then stands still.
	EXPECT_EQ((std::vector<std::string>{"load kid", "s0"}), traced());
	swf::sprite_instance* kid_clip = static_cast<swf::sprite_instance*>(clip()->get_display_list().get_character_at_depth(1));
	ASSERT_NE(kid_clip, nullptr);
	EXPECT_EQ(kid_clip->get_current_frame(), 0);
}

TEST_F(Timeline, AClipEventRollOverHandlerAnswersTheRootsRollOver)
{
	// A clip event handler is stored under the name the root's event looks up ("onRoll_Over").
	SwfWriter kid(6, {}, 12.0, 1);
	kid.tag(12, trace_block("frame")).showFrame();
	fixtures::SwfClipEvent roll_over;
	// The roll-over bit of the SWF clip event flags.
	roll_over.flags = 0x2000;
	roll_over.code = clip_event_trace("rollOver");
	SwfPlace kid_place = place(2, 1, "kid");
	kid_place.clipActions = SwfWriter::clipActions(6, {roll_over});
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.defineSprite(2, 1, kid).placeObject2(kid_place).showFrame().end();

	movie_test::log_capture capture;
	// The advance places the kid and runs its first frame, which accounts for the "frame" line
	// ahead of the handler's.
	start(movie.fws())->advance(0.1f);
	swf::character* kid_clip = clip()->get_display_list().get_character_at_depth(1);
	ASSERT_NE(kid_clip, nullptr);
	// The event goes straight to the clip, so no mouse position or hit test is involved. The
	// result tells whether a handler was found.
	EXPECT_TRUE(kid_clip->on_event(swf::event_id(swf::event_id::ROLL_OVER)));
	EXPECT_EQ((std::vector<std::string>{"frame", "rollOver kid"}), traced());
}

TEST_F(Timeline, KeyPressClipEventsRunOnlyForTheirOwnKeys)
{
	// on(keyPress "<Left>") and on(keyPress "a") on one clip: each key runs its own handler, other keys none.
	fixtures::SwfClipEvent left;
	// The key-press bit; an event with this flag also carries the key it is for.
	left.flags = 0x20000;
	// In a key-press handler 1 stands for the Left key, while the player is notified of the same
	// key as 37. The two numberings have to be matched for the handler to run.
	left.keyCode = 1;
	left.code = clip_event_trace("left");
	fixtures::SwfClipEvent letter_a;
	letter_a.flags = 0x20000;
	letter_a.keyCode = 'a';
	letter_a.code = clip_event_trace("a");
	SwfWriter kid(6, {}, 12.0, 1);
	kid.showFrame();
	SwfPlace kid_place = place(2, 1, "kid");
	kid_place.clipActions = SwfWriter::clipActions(6, {left, letter_a});
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.defineSprite(2, 1, kid).placeObject2(kid_place).showFrame().end();

	movie_test::log_capture capture;
	start(movie.fws())->advance(0.1f);
	// Drops whatever the start and the first frame logged, so that only the key events below are
	// compared.
	movie_test::log_capture::lines().clear();
	// 65 is the code of the A key and 39 of Right; neither has a handler. 37 runs "left" and the
	// character code 97 runs "a". Each key is also released, and the release must not run the
	// handler a second time.
	for (int code : {65, 37, 39, int('a')})
	{
		m_player->notify_key_event(code, true);
		m_player->notify_key_event(code, false);
	}
	EXPECT_EQ((std::vector<std::string>{"left kid", "a kid"}), traced());

	// A duplicate takes the key-press handlers with it.
	swf::character* kid_clip = clip()->get_display_list().get_character_at_depth(1);
	ASSERT_NE(kid_clip, nullptr);
	ASSERT_NE(kid_clip->clone_display_object("twin", 5), nullptr);
	movie_test::log_capture::lines().clear();
	m_player->notify_key_event(37, true);
	std::vector<std::string> heard = traced();
	// Both clips must hear the key, but in which order is left open, so the lines are sorted
	// before comparing.
	std::sort(heard.begin(), heard.end());
	EXPECT_EQ((std::vector<std::string>{"left kid", "left twin"}), heard);
}

TEST_F(Timeline, MouseEventsReachTheHandlersScriptsAssignUnderTheEventsNames)
{
	// The root's events 3 to 7 look their handlers up with an underscore: a script's "onRollOver" is not
	// called for them (the menu layer calls it by name), while the names without one still give the clip
	// the mouse.
	struct handler_case
	{
		swf::event_id::id_code event;
		const char* handler;
		bool reached;
		bool takes_mouse;
	};
	// For a name with an underscore the event is reached but the clip does not take the mouse; for
	// the same name without one it is the other way round. "onRelease" has a single spelling, so
	// it does both.
	const handler_case cases[] = {{swf::event_id::ROLL_OVER, "onRoll_Over", true, false},
	                              {swf::event_id::ROLL_OVER, "onRollOver", false, true},
	                              {swf::event_id::ROLL_OUT, "onRoll_Out", true, false},
	                              {swf::event_id::RELEASE_OUTSIDE, "onRelease_Outside", true, false},
	                              {swf::event_id::RELEASE_OUTSIDE, "onReleaseOutside", false, true},
	                              {swf::event_id::DRAG_OVER, "onDrag_Over", true, false},
	                              {swf::event_id::DRAG_OUT, "onDrag_Out", true, false},
	                              {swf::event_id::RELEASE, "onRelease", true, true}};
	// Each case gets a movie of its own, as a handler left over from the case before would falsify
	// the answers.
	for (const handler_case& c : cases)
	{
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
		movie.tag(12, handler_then_trace(c.handler, "handled", "frame")).showFrame().end();
		movie_test::log_capture capture;
		// The handler is assigned by the frame script, so the frame has to run before the event is
		// sent.
		start(movie.fws())->advance(0.1f);
		EXPECT_EQ(clip()->can_handle_mouse_event(), c.takes_mouse) << c.handler;
		EXPECT_EQ(clip()->on_event(swf::event_id(c.event)), c.reached) << c.handler;
		const std::vector<std::string> expected = c.reached ? std::vector<std::string>{"frame", "handled"}
		                                                    : std::vector<std::string>{"frame"};
		EXPECT_EQ(expected, traced()) << c.handler;
		// Releases this case's root and cuts its reference cycles before the next start(). The
		// framework calls it once more after the last case.
		TearDown();
	}
}

TEST_F(Timeline, AGetterThatGrowsItsClipsStackIsReadIntoTheMovedStack)
{
	// The getter runs in the environment of the clip that defined it, the one reading o.p: its 300
	// pushes move that stack's storage while the read's result slot is being filled.
	Avm1Assembler getter;
	std::vector<Avm1Assembler::Item> many;
	for (int i = 0; i < 300; ++i)
		many.push_back(Avm1Assembler::s32(i));
	// Return takes the top of the stack, the 5 pushed last. The 300 numbers below it serve only to
	// make the stack grow.
	getter.push(many).push({Avm1Assembler::s32(5)}).op(k_return);
	Avm1Assembler code;
	// Builds o = {}: a property count of 0 gives an empty object, stored under the name pushed
	// first.
	code.push({Avm1Assembler::str("o"), Avm1Assembler::s32(0)}).op(k_init_object).op(k_set_variable);
	// Builds o.addProperty("p", getter, null). Arguments are pushed last to first, so the null
	// setter comes before the getter and the name, followed by the count 3, the object and the
	// method name. The pop discards the call's result.
	code.push({Avm1Assembler::null()}).defineFunction("", {}, getter);
	code.push({Avm1Assembler::str("p"), Avm1Assembler::s32(3), Avm1Assembler::str("o")}).op(k_get_variable);
	code.push({Avm1Assembler::str("addProperty")}).op(k_call_method).op(k_pop);
	// Builds trace(o.p). The member read is what calls the getter, so the stack grows in the
	// middle of this action.
	code.push({Avm1Assembler::str("o")}).op(k_get_variable).push({Avm1Assembler::str("p")}).op(k_get_member).op(k_trace);
	SwfWriter holder(6, {}, 12.0, 1);
	holder.tag(12, code.block()).showFrame();
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.defineSprite(2, 1, holder).placeObject2(place(2, 1, "holder")).showFrame().end();

	movie_test::log_capture capture;
	start(movie.fws())->advance(0.1f);
	// A result written to the slot's old place would not reach the trace, so anything other than
	// "5" means the moved stack was missed.
	EXPECT_EQ((std::vector<std::string>{"5"}), traced());
}

TEST_F(Timeline, GotoBackwardsUndoesPlacementsFrameByFrame)
{
	SwfWriter inner(6, {}, 12.0, 1);
	inner.showFrame();
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 4);
	movie.defineSprite(5, 1, inner);
	movie.placeObject2(place(5, 1, "a")).showFrame();
	movie.placeObject2(place(5, 2, "b")).showFrame();
	// The removal goes by depth, so it takes "a" away. From this frame on the list holds "b" and
	// "c".
	movie.removeObject2(1).placeObject2(place(5, 3, "c")).showFrame();
	movie.showFrame().end();

	swf::root* r = start(movie.fws());
	for (int i = 0; i < 4; ++i)
		r->advance(0.1f);
	// Joins the names in display list order, so one short string checks both which clips are
	// present and how they are stacked.
	const auto contents = [this] {
		std::string out;
		const swf::display_list& list = clip()->get_display_list();
		for (int i = 0; i < list.size(); ++i)
			out += list.get_character(i)->m_name.c_str();
		return out;
	};
	ASSERT_EQ(clip()->get_current_frame(), 3);
	struct
	{
		// The steps cover a jump back with no change (3 to 2), jumps that bring "a" back and drop
		// "c" and then "b", and a jump forward from 0 to 3 that must apply the placements and the
		// removal of the frames it skips.
		int frame;
		const char* contents;
	} const steps[] = {{2, "bc"}, {1, "ab"}, {0, "a"}, {3, "bc"}, {1, "ab"}};
	for (const auto& step : steps)
	{
		clip()->goto_frame(step.frame);
		EXPECT_EQ(contents(), step.contents) << "frame " << step.frame;
		// A goto leaves the clip stopped, whichever way it went. Playing on takes a separate call.
		EXPECT_EQ(clip()->get_play_state(), swf::character::STOP);
	}
}

TEST_F(Timeline, GotoToTheCurrentFrameStopsAndRunsNothing)
{
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 2);
	movie.tag(12, trace_block("f0")).showFrame().tag(12, trace_block("f1")).showFrame().end();
	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	r->advance(0.1f);
	// The clip is already on frame 0. The goto must not run "f0" again, yet it must stop the clip,
	// or the next advance would trace "f1".
	clip()->goto_frame(0);
	r->advance(0.1f);
	EXPECT_EQ((std::vector<std::string>{"f0"}), traced());
	EXPECT_EQ(clip()->get_current_frame(), 0);
}

TEST_F(Timeline, FramesThatGoToEachOtherStopAfterTwelveBatchesAndLogOnce)
{
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 2);
	movie.tag(12, goto_frame_and_play(1, "a")).showFrame().tag(12, goto_frame_and_play(0, "b")).showFrame().end();
	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	r->advance(0.1f); // frame 0's own actions queue the first goto
	// Leaves out the first advance's own trace, so that the count starts with the batches of the
	// second one.
	movie_test::log_capture::lines().clear();
	r->advance(0.1f);
	const std::vector<std::string> lines = traced();
	int batches_before_warning = 0;
	int warnings = 0;
	// Each batch runs one frame script and so traces a single "a" or "b". Only those ahead of the
	// warning are counted.
	for (const std::string& line : lines)
	{
		if (line.find("stop recursive loop gotoAndPlay/gotoAndStop (more than 10)") != std::string::npos)
			++warnings;
		else if (warnings == 0)
			batches_before_warning += line == "a" || line == "b";
	}
	// The expected number is that of the traces seen before the message, which is 12, not the 10
	// named in its text.
	EXPECT_EQ(batches_before_warning, 12);
	EXPECT_EQ(warnings, 1);
}

TEST_F(Timeline, RootRunsAFrameOnTheFirstShortUpdateAndCatchesUpOnlyWhenAsked)
{
	// With a hundred frames the movie cannot wrap during the test, so the current frame tells
	// directly how many frames have run.
	SwfWriter movie(6, {0, 2000, 0, 2000}, 24.0, 100);
	for (int i = 0; i < 100; ++i)
		movie.showFrame();
	movie.end();
	swf::root* r = start(movie.fws());
	r->advance(0.01f);
	EXPECT_EQ(clip()->get_current_frame(), 0) << "the first frame ran: the first advance shows frame 0";
	r->advance(0.01f);
	EXPECT_EQ(clip()->get_current_frame(), 0) << "less than a period gathered";
	r->advance(0.25f);
	EXPECT_EQ(clip()->get_current_frame(), 1) << "without catch-up a long update is one frame";
	// A frame lasts 1/24 s, about 0.042 s, so 0.25 s holds six of them: 1 + 6 = 7.
	r->advance(0.25f, true);
	EXPECT_EQ(clip()->get_current_frame(), 7) << "with catch-up, every whole period of 0.25 s plus the remainder";
}

TEST_F(Timeline, FrameRateAcceptsOnlyOneToOneHundredTwenty)
{
	SwfWriter movie(6, {0, 2000, 0, 2000}, 24.0, 1);
	movie.showFrame().end();
	swf::root* r = start(movie.fws());
	// One value below the range, one just above it and a negative one. Each must be ignored and
	// leave the rate of the movie's header.
	for (float bad : {0.5f, 121.0f, -3.0f})
		r->set_frame_rate(bad);
	EXPECT_FLOAT_EQ(r->get_frame_rate(), 24.0f);
	// The upper bound itself is accepted.
	r->set_frame_rate(120.0f);
	EXPECT_FLOAT_EQ(r->get_frame_rate(), 120.0f);
}
} // namespace

namespace
{
class ClipOperations : public Timeline
{
protected:
	//! Sprite 1, exported as "ball": three frames tracing b0, b1, b2; the main movie is one empty frame.
	swf::root* start_with_ball()
	{
		SwfWriter ball(6, {}, 12.0, 3);
		ball.tag(12, trace_block("b0")).showFrame().tag(12, trace_block("b1")).showFrame();
		ball.tag(12, trace_block("b2")).showFrame();
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
		// The exported name is what attach_movie looks up. No tag places the sprite, so "b0" can
		// be traced only after a test attaches it.
		movie.defineSprite(1, 3, ball).exportAssets({{1, "ball"}}).showFrame().end();
		// The movie is not advanced here, so the tests that use this work on a root clip whose
		// timeline has not yet played.
		return start(movie.fws());
	}
};

TEST_F(ClipOperations, AttachedClipRunsItsFirstFrameAndOutlivesItsParentsRecords)
{
	start_with_ball();
	movie_test::log_capture capture;
	smart_ptr<swf::sprite_instance> holder = clip()->add_empty_movieclip("holder", 16384);
	swf::matrix moved;
	// The third number of the first row is the horizontal shift, so the holder stands 40 units to
	// the right.
	moved.m_[0][2] = 40.0f;
	holder->set_matrix(moved);
	smart_ptr<swf::sprite_instance> attached = holder->attach_movie("ball", "b", 16384);
	ASSERT_NE(attached, nullptr);
	// No advance has been made: attaching alone runs the clip's first frame.
	EXPECT_EQ((std::vector<std::string>{"b0"}), traced());
	EXPECT_EQ(attached->m_matrix->m_[0][2], 0.0f) << "placed in its parent's space";
	EXPECT_EQ(attached->get_world_matrix().m_[0][2], 40.0f) << "and moved once, with its parent";
	// A name that was not exported gives null instead of an empty clip.
	EXPECT_EQ(holder->attach_movie("nothing", "n", 1), nullptr);
	// The parent leaves and the garbage pass frees it with its custom record; the attached clip is still held.
	clip()->get_display_list().remove_display_object(holder.get_ptr());
	// The display list and this variable both held the holder. With both gone, nothing but the
	// collector keeps it.
	holder = nullptr;
	// The three steps belong in this order: mark all objects as garbage, let the root clip unmark
	// what it still reaches, then free the rest. The holder is no longer reached from the root and
	// goes; the attached clip survives through the reference held here.
	m_player->set_as_garbage();
	clip()->alive();
	m_player->clear_garbage();
	EXPECT_EQ(attached->get_parent(), nullptr) << "the parent is gone";
	EXPECT_EQ(attached->m_matrix->m_[0][2], 0.0f);
}

TEST_F(ClipOperations, CallingAFrameByNumberOrDigitTextRunsItsActionsWithoutMoving)
{
	start_with_ball();
	smart_ptr<swf::sprite_instance> ball = clip()->attach_movie("ball", "b", 16384);
	ASSERT_NE(ball, nullptr);
	movie_test::log_capture capture;
	// Frame numbers in a call count from 1, so 3 means the third frame, which traces "b2". Text
	// made of digits is read as the same number, other text as a frame label.
	ball->call_frame_actions(as_value(3.0));
	ball->call_frame_actions(as_value("3"));
	ball->call_frame_actions(as_value("nowhere"));
	std::vector<std::string> lines = traced();
	// Fatal, because the lines are read by index below.
	ASSERT_GE(lines.size(), 3u);
	EXPECT_EQ(lines[0], "b2");
	EXPECT_EQ(lines[1], "b2");
	EXPECT_NE(lines[2].find("call_frame('nowhere') -- unknown frame"), std::string::npos);
	// The clip is still on the frame it ran when it was attached: a call runs another frame's
	// script without a goto.
	EXPECT_EQ(ball->get_current_frame(), 0);
}

TEST_F(ClipOperations, EveryClipReadsTheRootClipAsRootAndLevel0)
{
	start_with_ball();
	smart_ptr<swf::sprite_instance> holder = clip()->add_empty_movieclip("holder", 16384);
	smart_ptr<swf::sprite_instance> ball = holder->attach_movie("ball", "b", 16384);
	ASSERT_NE(ball, nullptr);
	// The root clip, its child and its grandchild, so the answer may not depend on how deep the
	// clip sits.
	for (swf::sprite_instance* c : {clip(), holder.get_ptr(), ball.get_ptr()})
		for (const char* name : {"_root", "_level0"})
		{
			SCOPED_TRACE(std::string(c->m_name.c_str()) + " " + name);
			as_value found;
			ASSERT_TRUE(c->get_member(name, &found));
			// Compares pointers: it has to be the root clip itself, not an equal value.
			EXPECT_EQ(found.to_object(), clip());
		}
}

TEST_F(ClipOperations, AFrameThatCallsItselfEndsWithALogLine)
{
	// Frame 1 traces and calls frame 1 (the script call): each call nests on the one before.
	Avm1Assembler code;
	// Action 0x9E takes the frame from the stack, so its own payload is empty. The text "1" means
	// the first frame, the very one that is running.
	code.push({Avm1Assembler::str("again")}).op(k_trace).push({Avm1Assembler::str("1")}).action(0x9E, {});
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.tag(12, code.block()).showFrame().end();
	movie_test::log_capture capture;
	swf::root* r = start(movie.fws());
	r->advance(0.1f);
	const std::vector<std::string> lines = traced();
	// Each nested call traces one line, so the number of lines shows how deep the calls went
	// before they were cut off.
	EXPECT_LT(lines.size(), 1000u);
	EXPECT_TRUE(capture.contains("nested deeper than")) << "ended in order, not on the end of the C stack";
}

TEST_F(ClipOperations, TheHostCallsAClipsMethodByNameWithValuesOrAFormat)
{
	// this.add = function (a, b) { return a + b; }
	Avm1Assembler body;
	// The two operations on the next line, 0x47 and 0x3E, are the add and the return also named
	// k_add2 and k_return above.
	body.push({Avm1Assembler::str("a")}).op(k_get_variable).push({Avm1Assembler::str("b")}).op(k_get_variable);
	body.op(0x47).op(0x3E);
	Avm1Assembler code;
	code.push({Avm1Assembler::str("this")}).op(k_get_variable).push({Avm1Assembler::str("add")});
	code.defineFunction("", {"a", "b"}, body).op(k_set_member);
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.tag(12, code.block()).showFrame().end();
	// The method exists only after the frame script has assigned it, so one advance has to come
	// before the calls.
	start(movie.fws())->advance(0.1f);
	as_value args[] = {as_value(2.0), as_value(3.0)};
	EXPECT_STREQ(clip()->call_method("add", args, 2).c_str(), "5");
	// The format makes two arguments, the number 4 and the text "x". With a string among its
	// operands the script's + joins them instead of adding.
	EXPECT_STREQ(clip()->call_method("add", "%d, %s", 4, "x"), "4x");
	// Calling a method the clip does not have is no error for the host; the answer is the text
	// "undefined".
	EXPECT_STREQ(clip()->call_method("missing", args, 0).c_str(), "undefined");
}

TEST_F(ClipOperations, ByteCountsOfTheMovieAndTheFrameRateOfTheRoot)
{
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	SwfWriter ball(6, {}, 12.0, 1);
	ball.showFrame();
	movie.defineSprite(1, 1, ball).exportAssets({{1, "ball"}}).showFrame().end();
	// Kept in a variable because its length is the expected answer below.
	const std::vector<uint8_t> bytes = movie.fws();
	start(bytes);
	EXPECT_EQ(clip()->get_file_bytes(), int(bytes.size()));
	EXPECT_EQ(clip()->get_loaded_bytes(), int(bytes.size()));
	smart_ptr<swf::sprite_instance> attached = clip()->attach_movie("ball", "b", 16384);
	ASSERT_NE(attached, nullptr);
	EXPECT_EQ(attached->get_file_bytes(), 0) << "a sprite has no file of its own";
	// The rate belongs to the root, so setting it through any clip, here an attached one, changes
	// it for the whole movie.
	attached->set_fps(30.0f);
	EXPECT_FLOAT_EQ(m_root->get_frame_rate(), 30.0f);
	attached->set_fps(500.0f);
	EXPECT_FLOAT_EQ(m_root->get_frame_rate(), 30.0f) << "only 1 to 120";
}
} // namespace
