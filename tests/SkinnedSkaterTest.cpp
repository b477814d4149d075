// The skater in the park drawn through the skinned mesh path: its body is a skin over the joint the clips move,
// so the body shows where that joint stands, wider than the legs under it.
#include "DemoDataGame.h"
#include "ScreenshotPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
//! The first character's shirt, on the skinned body, and its trousers.
const int SHIRT[3] = {200, 40, 40};
const int TROUSERS[3] = {50, 60, 110};
const int SKY[3] = {110, 170, 235};
const int GROUND[3] = {150, 150, 160};

TEST(SkinnedSkater, TheSkinnedBodyIsDrawnOnItsJointWiderThanTheLegs)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string shot = game.path("park.png");
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("park.txt", "wait 320\nshot " + shot + "\nquit\n")));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	// The first character's body, 40 cm wide, over legs about 26 cm wide, from the chase camera behind it.
	const struct
	{
		int x, y;
		const int (&colour)[3];
		const char* what;
	} points[] = {
		{240, 110, SHIRT, "the body"},        {223, 110, SHIRT, "the body's left side"},
		{257, 110, SHIRT, "the body's right side"}, {216, 110, SKY, "left of the body"},
		{264, 110, SKY, "right of the body"},  {240, 170, TROUSERS, "the legs"},
		{223, 170, GROUND, "beside the legs, under the body's side"},
	};
	for (const auto& p : points)
	{
		const std::vector<ScreenshotPixel> pixel = screenshotPixels(shot, {{p.x, p.y}});
		ASSERT_EQ(pixel.size(), 1u);
		EXPECT_TRUE(pixel[0].near(p.colour[0], p.colour[1], p.colour[2], 24))
		    << p.what << " at (" << p.x << ", " << p.y << "): " << pixel[0];
	}
}
} // namespace
