// The main menu's extras screen in the real game, reached by its button on the title screen as a player would:
// the movie the menu loads there draws each kind of bitmap, a morph halfway, a button, cards under filters, an
// HTML text, and the boxes and texts its script colours, moves and fills through the builtin classes.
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
	                           "tap 428 298     # back\n"
	                           "wait 10\n"
	                           "shot " + game.path("title.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("extras.txt", script)));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	EXPECT_EQ("", troubleLines(game.log()));
	const std::string shot = game.path("extras.png");

	// The pictures: lossless, lossless with alpha (its right half white at half over the background), JPEG on
	// shared tables, and the renderer's own texture format (top and bottom).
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
		{146, 44, {40, 80, 220}, "the JPEG picture's left half"},
		{182, 44, {250, 140, 0}, "the JPEG picture's right half"},
		{224, 26, {20, 200, 120}, "the native picture's top"},
		{224, 62, {120, 60, 20}, "the native picture's bottom"},
		// The morph halfway from a red 40-pixel square to a blue 80-pixel rectangle: purple and 60 wide.
		{25, 110, {128, 0, 128}, "the morph"},
		{75, 110, {128, 0, 128}, "the morph's far end, past the start shape"},
		{85, 110, BACKGROUND, "past the morph's halfway width"},
		{100, 100, {40, 180, 80}, "the button, up"},
		{195, 110, {255, 255, 255}, "the box beside the button"},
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
		// White cards under a glow (cyan around it), a drop shadow (magenta below and right) and a blur (soft edges).
		{50, 182, {255, 255, 255}, "the glowing card"},
		{28, 182, {0, 255, 255}, "the glow, left of the card"},
		{170, 182, {255, 255, 255}, "the shadowed card"},
		{192, 196, {255, 0, 255}, "the shadow, below and right of the card"},
		{290, 182, {255, 255, 255}, "the blurred card's middle"},
		{270, 182, {183, 192, 190}, "the blurred card's edge, between white and the background"},
	};
	for (const auto& p : points)
		expectColour(shot, p.x, p.y, p.colour, p.what);

	// Text: the HTML text's red word, the TextFormat's green, and the texts the script wrote.
	EXPECT_GT(countNear(shot, 360, 166, 470, 200, 255, 51, 102, 40), 10) << "the HTML text's red word";
	EXPECT_EQ(countNear(shot, 210, 228, 370, 258, 255, 255, 255, 40), 0) << "no white left in the formatted text";
	EXPECT_GT(countNear(shot, 210, 228, 370, 258, 102, 255, 51, 40), 10) << "the TextFormat's green";
	EXPECT_GT(countNear(shot, 210, 260, 370, 290, 255, 255, 255, 40), 10) << "the Date's text";
	EXPECT_GT(countNear(shot, 20, 290, 180, 320, 255, 255, 255, 40), 10) << "the Selection's answer";

	// Back leaves the screen.
	expectColour(game.path("title.png"), 165, 104, {230, 120, 20}, "the title screen's free ride button");
}
} // namespace
