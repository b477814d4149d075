// The MovieClip methods called from a movie's script: depths, run-time children, the messages of misused
// methods, and the drawing methods seen through the clip's canvas and a recording renderer.
#include "script_movie.h"

#include "../display/recording_render_handler.h"

#include "display/canvas.h"
#include "display/render_handler.h"
#include "display/sprite_instance.h"

#include <gtest/gtest.h>

using namespace builtin_test;
using ScriptedClip = kept_movie;
using swf::canvas;
using swf::sprite_instance;

namespace
{
// The clip the script runs on, which is the root of the movie.
const value self = variable("this");

// As text, so that a failed comparison prints the four channels as numbers.
std::string text_of(const swf::rgba& c)
{
	return std::to_string(c.m_r) + "," + std::to_string(c.m_g) + "," + std::to_string(c.m_b) + "," + std::to_string(c.m_a);
}

value clip_call(const std::string& method, const std::vector<value>& args = {})
{
	return call(self, method, args);
}

TEST_F(ScriptedClip, ScriptDepthsAreDisplayDepthsLessSixteenThousandThreeHundredEightyFour)
{
	// The values are worked out in order in one script, and later ones depend on earlier ones. kid
	// sits at display depth 1, so 1 - 16384 = -16383. The next highest depth is 0 at first, not
	// -16382, as it does not go below 0. With b at 5 it becomes 6, while b itself has no children
	// and answers 0.
	const std::vector<std::string> got = report({
		clip_call("getNextHighestDepth"),
		call(variable("kid"), "getDepth"),
		call(clip_call("createEmptyMovieClip", {text("a"), integer(0)}), "getDepth"),
		after(discard(clip_call("createEmptyMovieClip", {text("b"), integer(5)})), clip_call("getNextHighestDepth")),
		as_text(call(variable("b"), "getNextHighestDepth")),
		as_text(call(clip_call("getInstanceAtDepth", {integer(5)}), "getDepth")),
		as_text(clip_call("getInstanceAtDepth", {integer(7)})),
		as_text(clip_call("getInstanceAtDepth")),
	});
	EXPECT_EQ(got, (std::vector<std::string>{"0", "-16383", "0", "6", "0", "5", "null", "null"}));
	ASSERT_NE(child("b"), nullptr);
	// The same clip seen from the display list: 5 + 16384 = 16389.
	EXPECT_EQ(child("b")->m_depth, 16389);
}

TEST_F(ScriptedClip, DepthsBeyondTheDisplayListAreRefusedNotWrapped)
{
	movie_test::log_capture log;
	// Display depths go from 0 to 65535. 49152 + 16384 = 65536 is one too many, -16385 + 16384 =
	// -1 one too few, and 49151 + 16384 = 65535 just fits. The third depth is far beyond 32 bits,
	// to cover the conversion from a double.
	const std::vector<std::string> got = report({
		as_text(clip_call("createEmptyMovieClip", {text("far"), integer(49152)})),
		as_text(clip_call("createEmptyMovieClip", {text("low"), integer(-16385)})),
		as_text(clip_call("createEmptyMovieClip", {text("huge"), number(4294967296.0 * 4)})),
		as_text(call(clip_call("createEmptyMovieClip", {text("top"), integer(49151)}), "getDepth")),
	});
	EXPECT_EQ(got, (std::vector<std::string>{"undefined", "undefined", "undefined", "49151"}));
	EXPECT_TRUE(log.contains("depth 65536 is outside the display list"));
	EXPECT_TRUE(log.contains("depth -1 is outside the display list"));
	// Cut to 16 bits, 65536 would be 0, so a clip at that depth would mean the number had wrapped.
	EXPECT_EQ(root_clip()->get_display_list().get_character_at_depth(0), nullptr) << "65536 did not wrap to 0";
}

TEST_F(ScriptedClip, EachMisuseLogsItsMessage)
{
	// One call and the message it must log. The member named call hides the helper function inside
	// this struct only.
	struct misuse
	{
		value call;
		const char* message;
	};
	// A missing argument, a wrong type and an impossible target have messages of their own.
	// swapDepths treats a boolean like NaN, and the root refuses even a valid depth. The last case
	// aims at the text field made in the loop below: -16381 is display depth 3, which is taken,
	// but not by a clip that could be swapped.
	const misuse cases[] = {
		{clip_call("createEmptyMovieClip", {text("a")}), "createEmptyMovieClip needs 2 args\n"},
		{call(variable("kid"), "duplicateMovieClip", {text("a")}), "duplicateMovieClip needs 2 or 3 args\n"},
		{clip_call("createTextField", {text("t"), integer(1), integer(0), integer(0), integer(100)}),
		 "createTextField: the number of arguments must be 6\n"},
		{clip_call("attachMovie", {text("x"), text("y")}), "attachMovie needs 3 or 4 args\n"},
		{clip_call("gotoAndStop"), "error: sprite_goto_and_stop needs one arg\n"},
		{clip_call("gotoAndPlay"), "error: sprite_goto_and_play needs one arg\n"},
		{clip_call("hitTest"), "hitTest() wrong parameters\n"},
		{clip_call("hitTest", {text("nothing")}), "hitTest: can't find target\n"},
		{call(variable("kid"), "swapDepths"), "swapDepths needs one arg\n"},
		{call(variable("kid"), "swapDepths", {nan_value()}), "swapDepths has received invalid arg\n"},
		{call(variable("kid"), "swapDepths", {A::boolean(true)}), "swapDepths has received invalid arg\n"},
		{clip_call("swapDepths", {integer(5)}), "can't do _root.swapDepths\n"},
		{call(variable("kid"), "swapDepths", {integer(-16381)}), "It is impossible to swap NULL character\n"},
	};
	for (const misuse& c : cases)
	{
		// The field is made before every call, so all cases start from the same movie; only the
		// last one needs it.
		A code = script({discard(clip_call("createTextField", {text("field"), integer(-16381), integer(0),
		                                                       integer(0), integer(10), integer(10)}))});
		discard(c.call).emit(code);
		movie_test::log_capture log;
		run(code);
		// Exactly one line must match: a message logged twice fails as well as one left out.
		EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), std::string(c.message)), 1) << c.message;
		// Each case gets a new player, so nothing carries over from the case before. The one made
		// after the last case is there for the fixture's own TearDown, which gtest calls when the
		// test ends.
		TearDown();
		m_player = new swf::player();
	}
}

TEST_F(ScriptedClip, MisusedMethodsAnswerUndefinedOrNull)
{
	movie_test::log_capture log;
	// The failure value differs by method: null from createTextField and attachMovie, undefined
	// from createEmptyMovieClip, false from hitTest. The attachMovie call has enough arguments,
	// but its symbol does not exist.
	const std::vector<std::string> got = report({
		as_text(clip_call("createTextField", {text("t"), integer(1), integer(0), integer(0), integer(100)})),
		as_text(clip_call("createEmptyMovieClip", {text("a")})),
		as_text(clip_call("hitTest")),
		as_text(clip_call("attachMovie", {text("x"), text("y"), integer(1)})),
	});
	EXPECT_EQ(got, (std::vector<std::string>{"null", "undefined", "false", "null"}));
}

TEST_F(ScriptedClip, SwapDepthsMovesIntoAFreeDepthOrExchangesWithAClip)
{
	// Display depth 20 + 16384 = 16404 is free, so kid simply moves there. The second swap names a
	// clip instead of a number, and the two trade places: a goes to 16404 and kid to 16394.
	run(script({discard(clip_call("createEmptyMovieClip", {text("a"), integer(10)})),
	            discard(call(variable("kid"), "swapDepths", {integer(20)})),
	            discard(call(variable("a"), "swapDepths", {variable("kid")}))}));
	EXPECT_EQ(child("kid")->m_depth, 16384 + 10);
	EXPECT_EQ(child("a")->m_depth, 16384 + 20);
	// A clip keeps its own depth and the list is searched by depth, so both have to agree after
	// the swaps.
	EXPECT_EQ(root_clip()->get_display_list().get_character_at_depth(16394), child("kid"));
	EXPECT_EQ(root_clip()->get_display_list().get_character_at_depth(16404), child("a"));
}

TEST_F(ScriptedClip, GotoAcceptsFrameNumbersAndTextButNotOtherKinds)
{
	// The root has one frame: going to frame 1 (number or text) stops it there; other kinds change nothing.
	run(script({discard(clip_call("gotoAndStop", {text("1")}))}));
	EXPECT_EQ(root_clip()->get_play_state(), swf::character::STOP);
	run(script({discard(clip_call("gotoAndStop", {variable("undefined_name")}))}));
	// Each run starts a new movie, which plays. PLAY therefore means that the call was ignored,
	// not that it undid the stop above.
	EXPECT_EQ(root_clip()->get_play_state(), swf::character::PLAY);
	run(script({discard(clip_call("gotoAndStop", {nan_value()}))}));
	EXPECT_EQ(root_clip()->get_play_state(), swf::character::PLAY);
	// Stopped first, since otherwise the playing state would say nothing about gotoAndPlay.
	run(script({discard(clip_call("stop")), discard(clip_call("gotoAndPlay", {integer(1)}))}));
	EXPECT_EQ(root_clip()->get_play_state(), swf::character::PLAY);
}

TEST_F(ScriptedClip, AChildNamedLikeAMethodHidesIt)
{
	// Emitted twice below, before and after the child exists, so the name is looked up anew each
	// time.
	const value type_of_play = value([](A& a) { member(self, "play").emit(a); a.op(swf_test::TYPE_OF); });
	const std::vector<std::string> got = report(
		{type_of_play, after(discard(clip_call("createEmptyMovieClip", {text("play"), integer(1)})), type_of_play)});
	EXPECT_EQ(got, (std::vector<std::string>{"function", "movieclip"}));
}

TEST_F(ScriptedClip, AChildNamedLikeAPropertyHidesItAndAStoredFrameCountHidesTheRealOne)
{
	const std::vector<std::string> got = report({
		after(discard(clip_call("createEmptyMovieClip", {text("_x"), integer(1)})), value([](A& a) {
			member(self, "_x").emit(a);
			a.op(swf_test::TYPE_OF);
		})),
		as_text(member(self, "_currentframe")),
		after(assign_member(self, "_currentframe", integer(9)), as_text(member(self, "_currentframe"))),
		after(assign_member(self, "_totalframes", text("many")), as_text(member(self, "_totalframes"))),
	});
	// _currentframe counts from 1 for the script, while get_current_frame counts from 0. After the
	// stores the script reads back what it wrote, even a text for the frame count.
	EXPECT_EQ(got, (std::vector<std::string>{"movieclip", "1", "9", "many"}));
	EXPECT_EQ(root_clip()->get_current_frame(), 0) << "the store moved no frame";
}

// Drawing.

TEST_F(ScriptedClip, AFilledRectangleBecomesOneClosedPathInTwips)
{
	// Three sides are drawn and endFill has to add the fourth. Both colour and an alpha of 10 are
	// passed to beginFill, to see which of them arrive.
	run(script({discard(clip_call("createEmptyMovieClip", {text("d"), integer(1)})),
	            discard(call(variable("d"), "beginFill", {integer(0xFF8000), integer(10)})),
	            discard(call(variable("d"), "moveTo", {integer(10), integer(20)})),
	            discard(call(variable("d"), "lineTo", {integer(110), integer(20)})),
	            discard(call(variable("d"), "lineTo", {integer(110), integer(70)})),
	            discard(call(variable("d"), "lineTo", {integer(10), integer(70)})),
	            discard(call(variable("d"), "endFill"))}));
	canvas* c = child("d")->get_canvas();
	ASSERT_EQ(c->m_fill_styles.size(), 1);
	// 0xFF8000 splits into 255, 128 and 0. An alpha of 10 percent would show as about 25 instead
	// of 255.
	EXPECT_EQ(text_of(c->m_fill_styles[0].m_color), text_of(swf::rgba(255, 128, 0, 255))) << "the alpha argument is not read";
	int edges = 0;
	const swf::path* filled = nullptr;
	// Paths without edges may be in the list, so the test counts edges over all paths and keeps
	// the last one that has some.
	for (int i = 0; i < c->m_paths.size(); ++i)
	{
		edges += c->m_paths[i].m_edges.size();
		if (!c->m_paths[i].m_edges.empty())
			filled = &c->m_paths[i];
	}
	ASSERT_NE(filled, nullptr);
	EXPECT_EQ(edges, 4) << "three lines and the closing edge";
	// Twips are twentieths of a pixel: the start (10, 20) becomes (200, 400), and the first edge
	// ends at 110 * 20 = 2200. The fourth edge leads back to the start.
	EXPECT_EQ(filled->m_ax, 200.0f);
	EXPECT_EQ(filled->m_ay, 400.0f);
	EXPECT_EQ(filled->m_edges[0].m_ax, 2200.0f);
	EXPECT_EQ(filled->m_edges[3].m_ax, 200.0f);
	EXPECT_EQ(filled->m_edges[3].m_ay, 400.0f);
}

//! The drawing of a filled square, side pixels wide, at (x, y) pixels of the clip "d".
std::vector<value> square_in_d(int x, int y, int side)
{
	// The clip must exist before these statements run. endFill closes the square, so its left side
	// is not drawn here.
	const value d = variable("d");
	return {discard(call(d, "beginFill", {integer(0xFF0000)})), discard(call(d, "moveTo", {integer(x), integer(y)})),
	        discard(call(d, "lineTo", {integer(x + side), integer(y)})),
	        discard(call(d, "lineTo", {integer(x + side), integer(y + side)})),
	        discard(call(d, "lineTo", {integer(x), integer(y + side)})), discard(call(d, "endFill"))};
}

TEST_F(ScriptedClip, HitTestTakesPixelsAndItsShapeFlagOnlyAsTheThirdOfThreeArguments)
{
	// Two squares, (10..30, 10..30) and (70..90, 10..30): (50, 20) is in their bounds but on neither.
	std::vector<value> drawing = {discard(clip_call("createEmptyMovieClip", {text("d"), integer(1)}))};
	// Both squares go into the canvas of the same clip, so its bounds span from 10 to 90 across
	// with a gap between.
	for (const std::vector<value>& square : {square_in_d(10, 10, 20), square_in_d(70, 10, 20)})
		drawing.insert(drawing.end(), square.begin(), square.end());
	run(script(drawing));
	const value d = variable("d");
	// The questions run as a second script, after the drawing is complete.
	A tests;
	for (const value& v : {call(d, "hitTest", {integer(20), integer(20)}), call(d, "hitTest", {integer(5), integer(5)}),
	                       call(d, "hitTest", {integer(50), integer(20)}),
	                       call(d, "hitTest", {integer(50), integer(20), integer(1)}),
	                       call(d, "hitTest", {integer(20), integer(20), integer(1)}),
	                       call(d, "hitTest", {integer(50), integer(20), integer(1), integer(1)})})
		emit_report(tests, as_text(v));
	const std::vector<std::string> got = run_more(tests);
	// (50, 20) tells the two tests apart: true by bounds, false by shape. With a fourth argument
	// the flag is not read, so the last answer is true by bounds again.
	EXPECT_EQ(got, (std::vector<std::string>{"true", "false", "true", "false", "true", "true"}));
}

TEST_F(ScriptedClip, ALineStyleSetWhileTheFirstFillIsOpenClosesItsPathAndKeepsTheFill)
{
	// The fill is open and the pen stands at (110, 70) when the line style changes. No endFill
	// follows, so the closing edge can come only from lineStyle.
	run(script({discard(clip_call("beginFill", {integer(0xFF0000)})), discard(clip_call("moveTo", {integer(10), integer(20)})),
	            discard(clip_call("lineTo", {integer(110), integer(20)})),
	            discard(clip_call("lineTo", {integer(110), integer(70)})),
	            discard(clip_call("lineStyle", {integer(2), integer(0x0000FF)})),
	            discard(clip_call("lineTo", {integer(10), integer(70)}))}));
	canvas* c = root_clip()->get_canvas();
	// Pointers into the canvas's own list, good as long as no path is added; nothing draws after
	// this.
	std::vector<const swf::path*> drawn;
	for (int i = 0; i < c->m_paths.size(); ++i)
		if (!c->m_paths[i].m_edges.empty())
			drawn.push_back(&c->m_paths[i]);
	ASSERT_EQ(drawn.size(), 2u);
	// The third edge returns to (200, 400) in twips, where the first path began.
	ASSERT_EQ(drawn[0]->m_edges.size(), 3) << "two lines and the closing edge";
	EXPECT_EQ(drawn[0]->m_edges[2].m_ax, 200.0f);
	EXPECT_EQ(drawn[0]->m_edges[2].m_ay, 400.0f);
	// Style numbers count from 1, and 0 means none. The new path still has the first fill and now
	// the first line style.
	EXPECT_EQ(drawn[1]->m_fill0, 1);
	EXPECT_EQ(drawn[1]->m_line, 1);
	// 110 * 20 = 2200: closing the old path did not move the pen back to x = 200.
	EXPECT_EQ(drawn[1]->m_ax, 2200.0f) << "the new path starts at the pen";
}

TEST_F(ScriptedClip, LineStylesClampThicknessAndAlpha)
{
	// Width is in twips, as the canvas stores it.
	struct style_case
	{
		std::vector<value> args;
		uint16_t width;
		swf::rgba colour;
	};
	// Thickness is held to 0 to 255 pixels, so 300 gives 255 * 20 = 5100 and -1 gives 0, as does
	// NaN. Alpha is held to 100 percent and then scaled to 255 with the fraction cut off: 50 gives
	// 127.5, stored as 127, and 1 gives 2.55, stored as 2. Colour and alpha left out mean opaque
	// black.
	const style_case cases[] = {
		{{integer(300), integer(0xFF0000)}, 5100, swf::rgba(255, 0, 0, 255)},
		{{integer(-1)}, 0, swf::rgba(0, 0, 0, 255)},
		{{integer(2), integer(0x0000FF), integer(150)}, 40, swf::rgba(0, 0, 255, 255)},
		{{integer(2), integer(0x0000FF), integer(50)}, 40, swf::rgba(0, 0, 255, 127)},
		{{integer(2), integer(0x2FF0000), integer(1)}, 40, swf::rgba(255, 0, 0, 2)}, // bits above 23 dropped
		{{nan_value()}, 0, swf::rgba(0, 0, 0, 255)},
	};
	for (const style_case& c : cases)
	{
		run(script({discard(clip_call("lineStyle", c.args))}));
		canvas* drawing = root_clip()->get_canvas();
		ASSERT_EQ(drawing->m_line_styles.size(), 1);
		EXPECT_EQ(drawing->m_line_styles[0].m_width, c.width);
		EXPECT_EQ(text_of(drawing->m_line_styles[0].m_color), text_of(c.colour));
		EXPECT_EQ(drawing->m_current_line, 1);
		// A new player for each case, so that the one style on the canvas is the one just set.
		TearDown();
		m_player = new swf::player();
	}
}

TEST_F(ScriptedClip, DrawingCallsShortOfArgumentsMakeTheCanvasButDrawNothing)
{
	// Each call is one argument short: one of two for moveTo and lineTo, three of four for
	// curveTo.
	run(script({discard(clip_call("moveTo", {integer(5)})), discard(clip_call("curveTo", {integer(0), integer(0), integer(10)})),
	            discard(clip_call("lineTo", {integer(1)}))}));
	canvas* drawing = root_clip()->get_canvas();
	int edges = 0;
	for (int i = 0; i < drawing->m_paths.size(); ++i)
		edges += drawing->m_paths[i].m_edges.size();
	EXPECT_EQ(edges, 0);
	// A moveTo that took its single argument would have left the pen at 5 * 20 = 100.
	EXPECT_EQ(drawing->m_current_x, 0.0f);
}

TEST_F(ScriptedClip, LineStyleWithoutArgumentsTurnsLinesOffForWhatFollows)
{
	// The second lineStyle has no arguments. The line after it still adds an edge, but on a path
	// that is not stroked.
	run(script({discard(clip_call("lineStyle", {integer(1)})), discard(clip_call("lineTo", {integer(10), integer(0)})),
	            discard(clip_call("lineStyle")), discard(clip_call("lineTo", {integer(10), integer(10)}))}));
	canvas* drawing = root_clip()->get_canvas();
	std::vector<int> lines_of_edges;
	for (int i = 0; i < drawing->m_paths.size(); ++i)
		if (!drawing->m_paths[i].m_edges.empty())
			lines_of_edges.push_back(drawing->m_paths[i].m_line);
	// In drawing order: the first edge has line style 1, the second has 0, which is none.
	EXPECT_EQ(lines_of_edges, (std::vector<int>{1, 0}));
}

TEST_F(ScriptedClip, ClearStartsAFreshCanvasWithoutStyles)
{
	// A style and a line come before clear, so that there is something to lose; the line after it
	// shows what the new canvas starts with.
	run(script({discard(clip_call("lineStyle", {integer(3), integer(0xFF)})), discard(clip_call("lineTo", {integer(5), integer(5)})),
	            discard(clip_call("clear")), discard(clip_call("lineTo", {integer(1), integer(1)}))}));
	canvas* drawing = root_clip()->get_canvas();
	EXPECT_EQ(drawing->m_line_styles.size(), 0);
	EXPECT_EQ(drawing->m_current_line, 0);
	// The pen stands where the line after clear ended, 1 * 20 = 20 twips.
	EXPECT_EQ(drawing->m_current_x, 20.0f);
	// Counts the canvases still on the root's display list. An old one left there would go on
	// being drawn beneath the new one.
	int canvases = 0;
	for (int i = 0; i < root_clip()->get_display_list().size(); ++i)
		canvases += root_clip()->get_display_list().get_character(i)->get_character_def()->is(swf::CANVAS) ? 1 : 0;
	EXPECT_EQ(canvases, 1) << "the cleared canvas left the display list";
}

TEST_F(ScriptedClip, AFilledRectangleOfAMovedClipIsDrawnOnceMovedWithItsColour)
{
	// Without the engine renderer, the recording renderer shows what would reach the screen: the fill
	// colour, the triangles inside the rectangle and the clip's own transform applied once.
	run(script({discard(clip_call("createEmptyMovieClip", {text("d"), integer(1)})),
	            assign_member(variable("d"), "_x", integer(100)),
	            discard(call(variable("d"), "beginFill", {integer(0x00FF00)})),
	            discard(call(variable("d"), "lineTo", {integer(50), integer(0)})),
	            discard(call(variable("d"), "lineTo", {integer(50), integer(30)})),
	            discard(call(variable("d"), "lineTo", {integer(0), integer(30)})),
	            discard(call(variable("d"), "endFill"))}));
	recording_render_handler renderer;
	// The handler is global and the renderer is a local, so it is taken out again right after
	// drawing, before the checks can leave the test.
	swf::set_render_handler(&renderer);
	child("d")->display();
	swf::set_render_handler(nullptr);
	ASSERT_FALSE(renderer.draws.empty());
	const recorded_draw& fill = renderer.draws.front();
	EXPECT_EQ(text_of(fill.fill_color), text_of(swf::rgba(0, 255, 0, 255)));
	// The coordinates are a flat list of x and y in turn, so the loop takes two at a time.
	for (size_t i = 0; i + 1 < fill.coords.size(); i += 2)
	{
		// The bounds are those of the rectangle in the clip's own space, 50 * 20 = 1000 by 30 * 20
		// = 600. A shift of 2000 twips worked into the points as well as the matrix would break
		// them.
		EXPECT_GE(fill.coords[i], 0.0f);
		EXPECT_LE(fill.coords[i], 1000.0f);
		EXPECT_GE(fill.coords[i + 1], 0.0f);
		EXPECT_LE(fill.coords[i + 1], 600.0f);
	}
	EXPECT_EQ(renderer.current_matrix.m_[0][2], 2000.0f) << "100 pixels, once";
}

TEST_F(ScriptedClip, RegisterClassBindsAFunctionToAnExportedSymbolOnly)
{
	// Must be set before the script runs, because the export has to be in the movie that run
	// builds.
	m_definitions = [](fixtures::SwfWriter& w) { w.exportAssets({{1, "Kid"}}); };
	movie_test::log_capture log;
	// Refused: a number as the class, no class at all, and a name that is not exported. The last
	// call gives "kid" for the export "Kid" and succeeds, so names match without regard to case.
	const std::vector<std::string> got = report({
		as_text(clip_call("registerClass", {text("Kid"), integer(5)})),
		as_text(clip_call("registerClass", {text("Kid")})),
		as_text(clip_call("registerClass", {text("Missing"), variable("Object")})),
		as_text(clip_call("registerClass", {text("kid"), variable("Object")})),
	});
	EXPECT_EQ(got, (std::vector<std::string>{"false", "false", "false", "true"}));
	// The entire log is compared, so the first two refusals are silent and only the missing symbol
	// is reported.
	ASSERT_EQ(log.lines(), (std::vector<std::string>{"can't find exported resource 'Missing'\n"}));
	const swf::character_def* kid = m_def->get_exported_resource("Kid");
	ASSERT_NE(kid, nullptr);
	swf::as_value object_ctor;
	ASSERT_TRUE(m_player->get_global()->get_member("Object", &object_ctor));
	// The definition holds the very function that the script passed, the global Object.
	EXPECT_EQ(kid->get_registered_class_constructor(), object_ctor.to_function());
}

TEST(MovieClipConstructor, MakesAnEmptyClipOnNoDisplayList)
{
	const std::vector<std::string> got = report_values({
		A::str("x"),
		value([](A& a) { construct("MovieClip").emit(a); a.push({A::str("_totalframes")}).op(swf_test::GET_MEMBER); }),
		as_text(call(construct("MovieClip"), "getDepth")),
	});
	// A clip on no display list has depth 0, which the script sees as 0 - 16384 = -16384. It
	// counts one frame although nothing was put into it.
	EXPECT_EQ(got, (std::vector<std::string>{"x", "1", "-16384"}));
}
} // namespace

namespace
{
TEST_F(ScriptedClip, AnInstanceOfARegisteredSymbolTakesItsClassPrototypeAndRunsItsConstructorOnce)
{
	m_definitions = [](fixtures::SwfWriter& w) { w.exportAssets({{1, "Kid"}}); };
	// function K() { this.made = this.made + "!"; }  K.prototype.greet = "hello"; Object.registerClass("Kid", K)
	const value constructor([](A& a) {
		// SET_MEMBER takes object, name and value from the stack, so this and "made" are pushed
		// first and stay below while the old value is read and "!" is added to it.
		a.defineFunction("", {}, A().push({A::str("this")}).op(swf_test::GET_VARIABLE).push({A::str("made")})
		                             .push({A::str("this")}).op(swf_test::GET_VARIABLE).push({A::str("made")})
		                             .op(swf_test::GET_MEMBER).push({A::str("!")}).op(swf_test::ADD2)
		                             .op(swf_test::SET_MEMBER));
	});
	// The order counts: the prototype is filled and the class registered before attachMovie makes
	// the instance.
	run(script({assign("K", constructor), assign_member(member(variable("K"), "prototype"), "greet", text("hello")),
	            discard(call(variable("Object"), "registerClass", {text("Kid"), variable("K")})),
	            discard(clip_call("attachMovie", {text("Kid"), text("k2"), integer(5)}))}));
	// Two frames, so that a constructor run again on a later frame would show.
	m_root->advance(1.0f / 12.0f);
	m_root->advance(1.0f / 12.0f);
	A reports;
	emit_report(reports, member(variable("k2"), "greet"));
	emit_report(reports, member(variable("k2"), "made"));
	const std::vector<std::string> got = run_more(reports);
	// The first run adds "!" to a member that does not exist yet, which gives "undefined!"; a
	// second run would make it "undefined!!". "hello" is found through the prototype, as the
	// instance has no greet of its own.
	EXPECT_EQ(got, (std::vector<std::string>{"hello", "undefined!"}));
}
} // namespace
