// The skater in the park drawn through the skinned mesh path: its body is a skin over the joint the clips move,
// so the body shows where that joint stands, wider than the legs under it.
#include "DemoDataGame.h"
#include "ScreenChecks.h"
#include "ScreenshotPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
//! The first character's shirt, on the skinned body, and its trousers.
const int SHIRT[3] = {200, 40, 40};
const int TROUSERS[3] = {50, 60, 110};
const int GROUND[3] = {150, 150, 160};

TEST(SkinnedSkater, TheSkinnedBodyIsDrawnOnItsJointWiderThanTheLegs)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string shot = game.path("park.png");
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("park.txt", std::string(TO_A_FREE_RIDE) + "shot " + shot + "\nquit\n")));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	// The first character's body, 40 cm wide, over legs about 26 cm wide, from the chase camera behind it.
	const struct
	{
		int x, y;
		const int (&colour)[3];
		const char* what;
	} points[] = {
		{240, 150, SHIRT, "the body"},        {228, 150, SHIRT, "the body's left side"},
		{252, 150, SHIRT, "the body's right side"}, {219, 150, GROUND, "left of the body"},
		{261, 150, GROUND, "right of the body"},  {240, 200, TROUSERS, "the legs"},
		{227, 200, GROUND, "beside the legs, under the body's side"},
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
