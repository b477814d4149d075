// The road to the title screen, whose title drops a blurred green shadow: the text field draws its drop-shadow
// filter itself, from blurred glyph images the device-font atlas makes for it.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Ink
{
	int count = 0;
	double x = 0, y = 0; // the centre of the pixels counted
	void add(int px, int py)
	{
		++count;
		x += px;
		y += py;
	}
	double meanX() const { return count > 0 ? x / count : 0; }
	double meanY() const { return count > 0 ? y / count : 0; }
};
} // namespace

TEST(FilteredTextRoad, TheTitleDropsABlurredShadowBelowAndRightOfItsLetters)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
	                       game.inputScript("title.txt", "wait 200\nshot " + game.folder() + "/title.png\nquit\n")));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	const std::string title = game.path("title.png");
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + title)) << game.log();

	// The title "SKATE", white, centred in its field from (0, 20) to (480, 70), over the menu's dark background.
	const ScreenshotArea band{100, 14, 280, 66};
	const std::vector<std::vector<ScreenshotPixel>> pixels = screenshotAreas(title, {band});
	ASSERT_EQ(pixels[0].size(), size_t(band.width * band.height)) << title;
	Ink letters, shadow, softShadow;
	for (int i = 0; i < int(pixels[0].size()); ++i)
	{
		const ScreenshotPixel& p = pixels[0][size_t(i)];
		const int x = band.x + i % band.width, y = band.y + i / band.width;
		if (p.r > 200 && p.g > 200 && p.b > 200)
			letters.add(x, y);
		else if (p.g > p.r + 25 && p.g > p.b + 15) // the shadow's green over the background, at any coverage
		{
			shadow.add(x, y);
			if (p.g < 150)
				softShadow.add(x, y);
		}
	}
	ASSERT_GT(letters.count, 100) << "the title's letters";
	EXPECT_GT(shadow.count, 100) << "the shadow shows round the letters";
	// Shifted about 4 pixels each way (6 pixels at 45 degrees): it peeks out below and right of the letters.
	EXPECT_GT(shadow.meanX(), letters.meanX() + 1.5) << shadow.meanX() << " against " << letters.meanX();
	EXPECT_GT(shadow.meanY(), letters.meanY() + 1.5) << shadow.meanY() << " against " << letters.meanY();
	// Blurred: its edges fade into the background over the blur's 3 pixels.
	EXPECT_GT(softShadow.count, shadow.count / 5) << softShadow.count << " faint of " << shadow.count;
}
