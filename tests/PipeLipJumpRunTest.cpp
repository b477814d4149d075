// The transfer's quarter pipe in a free ride, driven by an input script as a player plays it: from the map's pipe
// spot, the stick held up for three seconds and let go with A at the lip: the skater leaves the vert pushing on
// over the lip and comes down on the platform behind it, not across the park. V prints where it stands every few frames.
#include "DemoDataGame.h"
#include "PrintedPositions.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
//! The transfer's lip: its height, where its face ends in the north, and where the platform behind it ends.
const double LIP_Z = 350, LIP_Y = 960, PLATFORM_NORTH = 1600;
//! The water park begins this far north.
const double WATER_PARK_Y = 2000;
} // namespace

TEST(PipeLipJumpRun, LeavingTheVertPushingOnLandsOnThePlatformBehindTheLip)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::string script = std::string(TO_A_FREE_RIDE) +
	                     "down 416 24\nwait 3\nup\nwait 20      # the map\n"
	                     "down 300 232\nwait 3\nup\nwait 90     # its pipe spot, facing north to the transfer\n"
	                     "key v\ndown 90 230\nwait 1\nmove 90 190 # the stick held up\n";
	for (int step = 0; step < 60; ++step)
		script += std::string(step == 18 ? "up\nkey l\n" : "") + "wait 5\nkey v\n";
	script += "wait 30\nkey v\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("lip.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	const std::vector<Position> at = printedPositions(game.log());
	ASSERT_EQ(at.size(), 62u) << game.log();
	EXPECT_EQ(troubleLines(withoutAccelerometer(game.log())), "");

	// It rode north up the quarter pipe and flew above its lip.
	size_t takeOff = 0;
	while (takeOff < at.size() && at[takeOff].z < LIP_Z - 50)
		++takeOff;
	ASSERT_LT(takeOff, at.size()) << "the skater never reached the lip";
	double highest = 0;
	for (const Position& p : at)
		highest = std::max(highest, p.z);
	EXPECT_GT(highest, LIP_Z + 100) << "it flies above the lip";

	// Every later position within 1,500 of where it took off, none in the water park, and it ends standing on
	// the platform (or back in the pipe), not below the park.
	for (size_t i = takeOff; i < at.size(); ++i)
	{
		const double dx = at[i].x - at[takeOff].x, dy = at[i].y - at[takeOff].y;
		EXPECT_LT(std::sqrt(dx * dx + dy * dy), 1500) << "position " << i << " (" << at[i].x << ", " << at[i].y << ")";
		EXPECT_LT(at[i].y, WATER_PARK_Y) << "position " << i;
	}
	const Position& last = at.back();
	EXPECT_TRUE((std::fabs(last.z - LIP_Z) < 1 && last.y > LIP_Y && last.y < PLATFORM_NORTH) || std::fabs(last.z) < 1)
		<< "it stands at (" << last.x << ", " << last.y << ", " << last.z << ")";
}

namespace
{
//! The way to the foot of one of the park's quarter pipes in a free ride, pushed up it with the stick held up
//! through its lip, and the stick let go once the skater is in the air; V prints where it stands every 5 frames.
struct PipeRide
{
	const char* pipe;
	std::string ride;
	//! The height of the pipe's lip.
	double lipZ;
};

//! The HUD map's pipe spot: the skater stands facing north in the pipe, south of the transfer's quarter pipe.
const char* const TO_THE_PIPE_SPOT = "down 416 24\nwait 3\nup\nwait 20\ndown 300 232\nwait 3\nup\nwait 90\n";
//! From the free ride's start, past the west end of the street's run-out and off the bowl's south side, steered
//! right on the bowl's floor towards the quarter pipe against its north wall.
const char* const TO_THE_BOWLS_PIPE = "down 90 230\nwait 1\nmove 50 230\nwait 21\nmove 80 230\nwait 4\nmove 90 230\nwait 1\n"
                                      "move 90 190\nwait 40\nup\nwait 22\ndown 90 230\nwait 1\nmove 130 230\nwait 40\n";

std::string pushedUpThroughTheLip(int framesHeld)
{
	return "move 90 190\nwait " + std::to_string(framesHeld) + "\nup\n";
}

const double BOWL_FLOOR = -180;

std::string printedEvery5Frames(int prints)
{
	std::string script;
	for (int i = 0; i < prints; ++i)
		script += "wait 5\nkey v\n";
	return script;
}
} // namespace

// Leaving a quarter pipe's vert with the stick held up carries the skater on over the lip: on every pipe of the
// park it comes down on the deck behind the lip (or back in the pipe), never below the park.
TEST(PipeLipJumpRun, OnEveryPipeOfTheParkALipJumpWithTheStickHeldUpComesDownOnThePark)
{
	const PipeRide rides[] = {
	    // The transfer's, north of the pipe spot.
	    {"north", std::string(TO_THE_PIPE_SPOT) + "down 90 230\nwait 1\n" + pushedUpThroughTheLip(95), LIP_Z},
	    // The pipe's east end: the stick right 67 frames turns the skater east first.
	    {"east", std::string(TO_THE_PIPE_SPOT) + "down 90 230\nwait 1\nmove 130 230\nwait 67\n" + pushedUpThroughTheLip(95),
	     250},
	    // The bowl's, against its north wall, its lip level with the street.
	    {"bowl", std::string(TO_THE_BOWLS_PIPE) + pushedUpThroughTheLip(60), 0},
	};
	const size_t count = sizeof rides / sizeof rides[0];
	DemoDataGame games[count];
	for (size_t i = 0; i < count; ++i)
	{
		ASSERT_TRUE(games[i].makeFolder());
		const std::string script = std::string(TO_A_FREE_RIDE) + rides[i].ride + printedEvery5Frames(70) + "quit\n";
		ASSERT_TRUE(games[i].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                           games[i].inputScript("pipe.txt", script)));
	}
	for (size_t i = 0; i < count; ++i)
	{
		const std::string pipe = rides[i].pipe;
		EXPECT_EQ(0, games[i].wait(240)) << pipe << "\n" << games[i].log();
		const std::vector<Position> at = printedPositions(games[i].log());
		ASSERT_EQ(at.size(), 70u) << pipe << "\n" << games[i].log();
		double highest = -1e9, lowest = 1e9;
		for (const Position& p : at)
			highest = std::max(highest, p.z), lowest = std::min(lowest, p.z);
		EXPECT_GT(highest, rides[i].lipZ + 300) << pipe << ": it flies high above the lip";
		EXPECT_GE(lowest, BOWL_FLOOR - 1) << pipe << ": it never falls below the park";
		// At the end it stands or rides on something, not falling.
		EXPECT_NEAR(at[at.size() - 1].z, at[at.size() - 2].z, 1) << pipe;
	}
}

namespace
{
//! The distance the skater covers in a frame between two prints 5 frames apart.
double pace(const Position& a, const Position& b)
{
	return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)) / 5;
}
} // namespace

// Down from the east quarter pipe's vert the skater rolls west across the pipe and the street unpushed. The ramp
// speeds it up into the fast speed class, which holds only while the ground gives it: after a while on the level
// the class settles back to the one below, and the speed above that cap wears off. Left at the fast class's cap,
// it crossed the whole park at that pace.
TEST(PipeLipJumpRun, DownFromTheVertTheFastSpeedWearsOffOnTheLevel)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string script = std::string(TO_A_FREE_RIDE) + TO_THE_PIPE_SPOT +
	                           "down 90 230\nwait 1\nmove 130 230\nwait 67\nmove 90 190\nwait 40\nup\n" +
	                           printedEvery5Frames(60) + "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("slows.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	const std::vector<Position> at = printedPositions(game.log());
	ASSERT_EQ(at.size(), 60u) << game.log();

	// The paces on the level floor heading west: where it crosses x = 1,500, a second down from the ramp, at the
	// fast class's cap, and x = -1,500, across the street.
	double capPace = 0, westPace = 0;
	for (size_t i = 0; i + 1 < at.size(); ++i)
	{
		const bool level = std::fabs(at[i].z) < 5 && std::fabs(at[i + 1].z) < 5 && at[i + 1].x < at[i].x;
		if (level && at[i].x >= 1500 && at[i + 1].x < 1500)
			capPace = pace(at[i], at[i + 1]);
		if (level && at[i].x >= -1500 && at[i + 1].x < -1500)
			westPace = pace(at[i], at[i + 1]);
	}
	ASSERT_GT(capPace, 0) << "it came down the pipe and rolled west\n" << game.log();
	ASSERT_GT(westPace, 0) << "it rolled on across the street\n" << game.log();
	EXPECT_LT(westPace, capPace - 4) << "the fast class wore off";
	// The next class's cap is 500 / 650 of the fast one's (both scaled by the character's speed): across the street
	// the speed above it has worn off, and the skater rolls on at that cap.
	EXPECT_NEAR(westPace, capPace * 500 / 650, 0.5) << "it rolls on at the next class's cap";
}
