// The waterslides trophy in the real game on the demo data, driven by an input script: from a free ride the HUD's
// map teleports the skater to the head of the water park's lane, where its three slides lie in a line; an ollie
// onto the first with B held, an ollie off each onto the next with the stick down, then up, as the board comes
// down: three different slide grinds in one combo. The profile the game saves holds the trophy, and the HUD's
// trophy pop-up shows.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
//! The profile and where its trophies' flags start, one byte each by trophy id.
const char* const PROFILE = "gameprofile.sav";
const size_t FIRST_TROPHY_BYTE = 416;
const int WATERSLIDES = 4, TROPHIES = 20;

std::vector<int> trophiesIn(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::vector<int> ids;
	for (int id = 0; id < TROPHIES && FIRST_TROPHY_BYTE + id < bytes.size(); ++id)
		if (bytes[FIRST_TROPHY_BYTE + id] != 0)
			ids.push_back(id);
	return ids;
}

// Touches of the HUD: the stick held from its centre and pushed up or down by finger 0, B held by finger 1, A
// tapped by finger 2.
const std::string STICK_UP = "down 90 230\nwait 1\nmove 90 190\n";
const std::string STICK_DOWN = "down 90 230\nwait 1\nmove 90 270\n";
const std::string A_TAP = "down 438 278 2\nwait 3\nup 2\n";
const std::string B_DOWN = "down 368 278 1\n";
//! The map button, and the water park's spot on the map.
const std::string OPEN_THE_MAP = "down 416 24\nwait 3\nup\nwait 20\n";
const int WATER_SPOT_X = 304, WATER_SPOT_Y = 110;

//! The colours of the water park's water and slides, on the map and, lit from above, in the park.
const int WATER[3] = {60, 160, 230};
const int SLIDE[3] = {240, 140, 40};
} // namespace

TEST(WaterslidesRun, ThreeDifferentSlideGrindsInTheWaterParkEarnTheTrophy)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string map = game.path("map.png"), lane = game.path("lane.png"), grind = game.path("grind.png");
	const std::string popUp = game.path("waterslides.png");
	std::string script = std::string(TO_A_FREE_RIDE) + OPEN_THE_MAP + "shot " + map + "\n" + "down " +
	                     std::to_string(WATER_SPOT_X) + " " + std::to_string(WATER_SPOT_Y) + "\nwait 3\nup\nwait 90\n" +
	                     "shot " + lane + "\n";
	// Pushed off up the lane; an ollie, B held from the air on: the board comes down on the first slide, a plain
	// grind.
	script += STICK_UP + "wait 12\nup\nwait 5\n" + A_TAP + "wait 3\n" + B_DOWN + "wait 25\nshot " + grind + "\nwait 12\n";
	// An ollie off it short of its end, the stick down as the board comes down on the second.
	script += A_TAP + STICK_DOWN + "wait 30\nup\nwait 12\n";
	// The same off the second with the stick up, onto the third, grinded to its end and rolled off.
	script += A_TAP + STICK_UP + "wait 30\nup\nwait 40\n";
	// The trophy's pop-up.
	script += "shot " + popUp + "\nwait 40\nup 1\nwait 10\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("slides.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + popUp)) << game.log();
	EXPECT_EQ(troubleLines(withoutAccelerometer(game.log())), "");

	// The map shows the water park's pool and slides, and its spot.
	EXPECT_GT(countNear(map, 320, 52, 340, 80, WATER[0], WATER[1], WATER[2], 12), 20) << "the pool on the map";
	EXPECT_GT(countNear(map, 303, 84, 305, 96, SLIDE[0], SLIDE[1], SLIDE[2], 12), 3) << "the slides on the map";
	EXPECT_GT(white(map, WATER_SPOT_X - 30, WATER_SPOT_Y - 10, WATER_SPOT_X + 30, WATER_SPOT_Y + 10), 10)
		<< "the water park spot's label";

	// At the lane's head the skater stands in the water park, its pool on the right; on the first slide, the
	// chute of water and its rim in the slides' colour run ahead of the skater.
	EXPECT_GT(skaterFeet(lane, FIRST_SKATER), 160) << "the skater, followed by the camera";
	EXPECT_GT(countNear(lane, 300, 100, 480, 200, WATER[0], WATER[1], WATER[2], 30), 100) << "the pool";
	EXPECT_GT(countNear(grind, 0, 0, 480, 320, SLIDE[0], SLIDE[1], SLIDE[2], 40), 40) << "the slide's rims";
	EXPECT_GT(countNear(grind, 0, 0, 480, 320, WATER[0], WATER[1], WATER[2], 30), 100) << "its water";

	// The slides' three kinds make the trophy; grinds outside the rail rider's area do not count toward it.
	EXPECT_EQ(trophiesIn(game.path(PROFILE)), (std::vector<int>{WATERSLIDES}));
	EXPECT_GT(yellow(popUp, 140, 240, 334, 262), 10) << "the trophy pop-up's heading";
	EXPECT_GT(white(popUp, 140, 266, 334, 288), 10) << "the trophy's name";
}
