// The main menu's extras screen in the real game, reached by its button on the title screen as a player would: the
// movie the menu loads there (compressed) draws each kind of bitmap (the first twice), a JPEG picture's shape, a
// gradient, an attached, a load-event and a removed box, a square under nested masks, static text, a morph halfway,
// a button clip and a button defined as a button that answer a touch, cards and a text under filters, an HTML text,
// and the boxes and texts its script colours, moves and fills through the builtin classes.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
struct Rgb
{
	int r, g, b;
};

const Rgb BACKGROUND{16, 48, 40};

//! The points of the rectangle's grid within 40 of the colour.
int countNear(const std::string& png, int x0, int y0, int x1, int y1, Rgb c)
{
	return ::countNear(png, x0, y0, x1, y1, c.r, c.g, c.b, 40);
}

void expectColour(const std::string& png, int x, int y, Rgb c, const char* what, int tolerance = 24)
{
	const std::vector<ScreenshotPixel> p = screenshotPixels(png, {{x, y}});
	ASSERT_EQ(p.size(), 1u) << png;
	EXPECT_TRUE(p[0].near(c.r, c.g, c.b, tolerance)) << what << " at (" << x << ", " << y << "): " << p[0];
}

TEST(ExtrasScreen, TheTitleScreensExtrasButtonShowsEveryKindOfPictureFilterTextAndScriptedBox)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string script = "wait 200\n"
	                           "tap 418 288     # the title screen's extras button\n"
	                           "wait 20\n"
	                           "shot " + game.path("extras.png") + "\n"
	                           "down 100 100    # the button, held\n"
	                           "wait 6\n"
	                           "shot " + game.path("held.png") + "\n"
	                           "up\n"
	                           "wait 6\n"
	                           "shot " + game.path("released.png") + "\n"
	                           "down 300 30     # the button defined as a button, held\n"
	                           "wait 6\n"
	                           "shot " + game.path("defined_held.png") + "\n"
	                           "up\n"
	                           "wait 6\n"
	                           "shot " + game.path("defined_released.png") + "\n"
	                           "wait 30\n"
	                           "shot " + game.path("later.png") + "\n"
	                           "tap 428 298     # back\n"
	                           "wait 10\n"
	                           "shot " + game.path("title.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("extras.txt", script)));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	// The player logs nothing with parse logging off, not even that it keeps no pixels of a JPEG picture.
	EXPECT_EQ("", troubleLines(game.log()));
	const std::string shot = game.path("extras.png");

	// The pictures: lossless, lossless with alpha (its right half white at half over the background),
	// colour-mapped, and the renderer's own texture format (top and bottom).
	const struct
	{
		int x, y;
		Rgb colour;
		const char* what;
	} points[] = {
		{26, 44, {200, 30, 30}, "the lossless picture's left half"},
		{62, 44, {240, 220, 40}, "the lossless picture's right half"},
		{86, 44, {200, 40, 200}, "the alpha picture's opaque half"},
		{122, 44, {136, 152, 148}, "the alpha picture's half-transparent white over the background"},
		{146, 44, {40, 80, 220}, "the colour-mapped picture's left half"},
		{182, 44, {250, 140, 0}, "the colour-mapped picture's right half"},
		{224, 26, {20, 200, 120}, "the native picture's top"},
		{224, 62, {120, 60, 20}, "the native picture's bottom"},
		// The morph halfway from a red 40-pixel square to a blue 80-pixel rectangle: purple and 60 wide.
		{25, 110, {128, 0, 128}, "the morph"},
		{75, 110, {128, 0, 128}, "the morph's far end, past the start shape"},
		{85, 110, BACKGROUND, "past the morph's halfway width"},
		{100, 100, {40, 180, 80}, "the button, up"},
		{195, 110, {255, 255, 255}, "the box beside the button"},
		// The exported box attachMovie placed, the box its load event coloured, and no trace of the red box a
		// removal tag took away.
		{300, 70, {40, 200, 200}, "the attached box"},
		{340, 70, {34, 170, 136}, "the box its load event coloured"},
		{380, 70, BACKGROUND, "where the removed box stood"},
		// Placed off the screen; the constructor of the movie's ActionScript 3 class moved it beside the removed box's place.
		{406, 70, {100, 30, 160}, "the box its class moved"},
		// A square under two masks, one inside the other: it shows only where both overlap.
		{462, 130, {200, 100, 220}, "the square where both masks overlap"},
		{440, 110, BACKGROUND, "inside the outer mask only"},
		{462, 150, BACKGROUND, "inside the inner mask only"},
		// Static text in a font of outlines: a tall bar, a low one, a tall one.
		{106, 148, {255, 120, 200}, "the static text's first, tall glyph"},
		{119, 152, {255, 120, 200}, "its second, low glyph"},
		{119, 145, BACKGROUND, "above the low glyph"},
		{129, 145, {255, 120, 200}, "its third glyph, tall again"},
		// A linear gradient from red at its left edge to blue at its right.
		{312, 140, {245, 0, 10}, "the gradient's left end"},
		{340, 140, {128, 0, 128}, "the gradient's middle"},
		{368, 140, {10, 0, 245}, "the gradient's right end"},
		// Drawn by the script: a triangle with its right angle at the top left.
		{235, 100, {255, 204, 0}, "the drawn triangle"},
		{290, 140, BACKGROUND, "outside the drawn triangle's slope"},
		{330, 100, {255, 255, 255}, "the box Math placed at (320, 90)"},
		{390, 100, {204, 51, 153}, "the box the broadcast listener coloured"},
		{30, 250, {51, 102, 204}, "the box Color coloured"},
		{80, 250, {128, 255, 96}, "the box the ColorTransform tinted"},
		{135, 250, {255, 255, 255}, "the box placed at the Matrix's point (120, 240)"},
		{117, 250, BACKGROUND, "left of the Matrix's point"},
		{180, 250, {255, 255, 255}, "the box placed at 120 + the Point's length"},
		{450, 10, {255, 255, 255}, "the box Key.getCode placed (no key down)"},
		// The lossless picture once more, at the top right.
		{437, 60, {200, 30, 30}, "the second lossless picture's left half"},
		{466, 60, {240, 220, 40}, "the second lossless picture's right half"},
		// White 40 x 24 cards under a glow, a drop shadow and a blur, drawn from the filter engine's snapshots:
		// the cards as drawn, the filters left out.
		{50, 182, {255, 255, 255}, "the glowing card"},
		{27, 182, BACKGROUND, "left of the glowing card: no glow"},
		{170, 182, {255, 255, 255}, "the shadowed card"},
		{192, 196, BACKGROUND, "below and right of the shadowed card: no shadow"},
		{290, 182, {255, 255, 255}, "the blurred card's middle"},
		{270, 182, {255, 255, 255}, "the blurred card's first column, sharp"},
		{269, 182, BACKGROUND, "the column left of the blurred card: no blur"},
	};
	for (const auto& p : points)
		expectColour(shot, p.x, p.y, p.colour, p.what);

	// Along the foot, what the natives made. The score "3142" split into digits, a bar a digit floor(6.5 x digit)
	// tall on the baseline 232: 19, 6, 26 and 13 pixels; and its digits joined into "3,1,4,2" (the text of
	// "undefined", a failed split's, runs on past x 160).
	const Rgb DIGIT_BAR{230, 200, 90};
	const struct
	{
		int x, top;
	} bars[] = {{15, 213}, {29, 226}, {43, 206}, {57, 219}};
	for (const auto& bar : bars)
	{
		expectColour(shot, bar.x, bar.top + 1, DIGIT_BAR, "a digit's bar, at its top");
		expectColour(shot, bar.x, bar.top - 2, BACKGROUND, "above a digit's bar");
	}
	EXPECT_GT(countNear(shot, 70, 202, 150, 230, {255, 255, 255}), 10) << "the digits joined";
	EXPECT_EQ(countNear(shot, 160, 202, 200, 230, {255, 255, 255}), 0) << "and nothing past them";
	// The countdown: 4 pixels of bar and 12 more a count; at least two counts left at first, none later. The
	// timer setInterval gave shows its box.
	const Rgb COUNTDOWN_BAR{90, 210, 230};
	expectColour(shot, 204, 302, COUNTDOWN_BAR, "the countdown's bar, two counts long");
	expectColour(game.path("later.png"), 204, 302, BACKGROUND, "the countdown's bar, run down");
	expectColour(game.path("later.png"), 186, 302, COUNTDOWN_BAR, "its last 4 pixels");
	EXPECT_NE(whiteAt(shot, grid(148, 288, 182, 316)), whiteAt(game.path("later.png"), grid(148, 288, 182, 316)))
		<< "the countdown's number changes";
	expectColour(shot, 188, 288, {255, 255, 120}, "the timer's box");
	// The hit test of the button's box: green for the point inside it, red for the one beside it; the duplicate
	// of the purple box right of it; the box the init action's colour painted.
	expectColour(shot, 262, 302, {0, 204, 0}, "the hit test's point inside the button's box");
	expectColour(shot, 286, 302, {204, 0, 0}, "the hit test's point beside it");
	expectColour(shot, 310, 302, {150, 100, 250}, "the duplicated box");
	expectColour(shot, 338, 302, {150, 100, 250}, "its duplicate");
	expectColour(shot, 362, 302, {51, 204, 255}, "the box the init action's colour painted");

	// Text: the HTML text's red word, the TextFormat's green, and the texts the script wrote.
	EXPECT_GT(countNear(shot, 360, 166, 470, 200, {255, 51, 102}), 10) << "the HTML text's red word";
	EXPECT_EQ(countNear(shot, 210, 228, 370, 258, {255, 255, 255}), 0) << "no white left in the formatted text";
	EXPECT_GT(countNear(shot, 210, 228, 370, 258, {102, 255, 51}), 10) << "the TextFormat's green";
	EXPECT_GT(countNear(shot, 210, 260, 370, 290, {255, 255, 255}), 10) << "the Date's text";
	EXPECT_GT(countNear(shot, 20, 290, 140, 320, {255, 255, 255}), 10) << "the Selection's answer";

	// The text under a glow: its white letters, and the cyan around them.
	EXPECT_GT(countNear(shot, 390, 240, 470, 268, {255, 255, 255}), 10) << "the glowing text";
	EXPECT_GT(countNear(shot, 386, 236, 474, 272, {0, 255, 255}), 10) << "the text's glow";

	// The button: lighter while held; released over it, its release event turns the box beside it orange.
	expectColour(game.path("held.png"), 100, 100, {150, 240, 170}, "the button, held down");
	expectColour(game.path("held.png"), 195, 110, {255, 255, 255}, "the box, before the release");
	expectColour(game.path("released.png"), 100, 100, {40, 180, 80}, "the button, up again");
	expectColour(game.path("released.png"), 195, 110, {240, 160, 48}, "the box the button's action coloured");

	// The JPEG picture's shape: the player keeps no JPEG pixels, so its bitmap is the empty one, of 2 x 2 texels
	// with only the first opaque, stretched to the picture's 4 x 4 pixels a quarter of the shape each: white in
	// the top-left corner, nothing in the three others, and none of the JPEG's own colours.
	expectColour(shot, 355, 7, {255, 255, 255}, "the JPEG shape's top-left corner");
	expectColour(shot, 394, 7, BACKGROUND, "the JPEG shape's top-right corner");
	expectColour(shot, 355, 48, BACKGROUND, "the JPEG shape's bottom-left corner");
	expectColour(shot, 394, 48, BACKGROUND, "the JPEG shape's bottom-right corner");
	for (const Rgb jpeg : {Rgb{220, 60, 140}, Rgb{60, 60, 200}, Rgb{250, 140, 0}})
		EXPECT_EQ(countNear(shot, 352, 4, 400, 52, jpeg), 0) << "a JPEG colour in its shape";

	// The button defined as a button: up, its halves in two colours. The game gives the player no mouse buttons,
	// so held it still shows its up records, and released over it, its condition action does not run; the menu
	// layer's click calls the movie's "on_clicked", which paints the box at the top right.
	const struct
	{
		const char* png;
		const char* when;
		Rgb box;
	} defined[] = {{"extras.png", "up", {255, 255, 255}},
	               {"defined_held.png", "held", {255, 255, 255}},
	               {"defined_released.png", "released", {0, 160, 200}}};
	for (const auto& d : defined)
	{
		const std::string when = std::string("the button defined as a button, ") + d.when;
		expectColour(game.path(d.png), 282, 30, {90, 40, 10}, (when + ": its left half, up").c_str());
		expectColour(game.path(d.png), 322, 30, {180, 120, 230}, (when + ": its right half, up").c_str());
		expectColour(game.path(d.png), 415, 18, d.box, (when + ": the box its click paints").c_str());
	}

	// Back leaves the screen.
	expectColour(game.path("title.png"), 165, 104, {230, 120, 20}, "the title screen's free ride button");
}
} // namespace
