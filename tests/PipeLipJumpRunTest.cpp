// The transfer's quarter pipe in a free ride, driven by an input script as a player plays it: from the map's pipe
// spot, the stick held up for three seconds and let go with A at the lip: the skater leaves the vert pushing on
// over the lip and comes down on the platform behind it, not across the park. V prints where it stands every few frames.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace
{
struct Position
{
	double x, y, z;
};

std::vector<Position> printedPositions(const std::string& log)
{
	std::vector<Position> positions;
	const std::regex line("\\((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\\), yaw = ");
	for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
		positions.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
	return positions;
}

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
