// A skater who rides off the edge of the demo park falls onto the deadly ground below it and is put back on the
// park: the real game on the demo data, driven by an input script, past the tutorial, turned at the start and
// pushed off south-east, off the pipe's south edge.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string ENVIRONMENT = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 ";
//! The sky's blue, which fills the screen around a falling skater.
const int SKY[3] = {110, 170, 235};

//! The stick held right for `frames` frames turns the skater at the start, then pushed up it pushes off.
std::string turnedAndPushedOff(int frames)
{
	return "wait 240\ndown 90 230\nwait 1\nmove 130 230\nwait " + std::to_string(frames) +
	       "\nmove 100 230\nwait 1\nmove 90 230\nwait 1\nmove 90 190\nwait 40\nup\n";
}
} // namespace

TEST(ParkEdgeFallRun, ASkaterWhoRidesOffTheParkFallsAndIsPutBackOnIt)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("leave.txt", std::string(LEAVE_THE_TUTORIAL) + "wait 30\nquit\n")));
	ASSERT_EQ(0, game.wait(180)) << game.log();

	// About 120 degrees east of north: past the second box, across the street into the pipe and off its south
	// edge, where no floor is.
	const std::string folder = game.folder();
	const std::string ride = turnedAndPushedOff(89) + "wait 60\nshot " + folder + "/falling.png\nwait 200\nshot " +
	                         folder + "/back.png\nwait 60\nshot " + folder + "/still.png\nquit\n";
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("fall.txt", ride)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("still.png"))) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// Falling, the skater has only sky below it; put back, it stands on the park's floor in the screen's middle
	// and stays there.
	const std::string falling = game.path("falling.png");
	EXPECT_GT(countNear(falling, 150, 200, 330, 260, SKY[0], SKY[1], SKY[2], 30), 1000) << "sky under the skater";
	for (const char* shot : {"back.png", "still.png"})
	{
		const std::string png = game.path(shot);
		EXPECT_EQ(countNear(png, 150, 200, 330, 260, SKY[0], SKY[1], SKY[2], 30), 0) << shot << ": floor under it";
		EXPECT_GT(countNear(png, 200, 100, 280, 220, FIRST_SKATER[0], FIRST_SKATER[1], FIRST_SKATER[2], 24), 20)
			<< shot << ": the skater in the middle";
	}
}
