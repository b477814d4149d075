// The transfer's quarter pipe in a free ride, driven by an input script as a player plays it: from the map's pipe
// spot, the stick held up for three seconds and let go with A at the lip: the skater leaves the vert pushing on
// over the lip and comes down on the platform behind it, not across the park. V prints where it stands every few frames.
#include "DemoDataGame.h"
#include "PrintedPositions.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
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
//! Its last turn right `frames` long: 40 heads the skater straight up the pipe, more takes it up at a slant east.
std::string toTheBowlsPipeTurnedRight(int frames)
{
	return "down 90 230\nwait 1\nmove 50 230\nwait 21\nmove 80 230\nwait 4\nmove 90 230\nwait 1\nmove 90 190\nwait 40\n"
	       "up\nwait 22\ndown 90 230\nwait 1\nmove 130 230\nwait " +
	       std::to_string(frames) + "\n";
}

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
	    {"bowl", toTheBowlsPipeTurnedRight(40) + pushedUpThroughTheLip(60), 0},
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

namespace
{
//! A quarter pipe of the park: the height of its lip, and the ground it, its deck and the walls around them take
//! up (the bowl's: the whole bowl, its pipe against its north side).
struct WalledPipe
{
	const char* name;
	double lipZ;
	double x0, x1, y0, y1;
	bool holds(const Position& s) const { return s.x >= x0 && s.x <= x1 && s.y >= y0 && s.y <= y1; }
};
const WalledPipe NORTH_PIPE{"north", 350, 2000, 2680, 600, 1640};
const WalledPipe EAST_PIPE{"east", 250, 3600, 5740, -1040, 1040};
const WalledPipe BOWL{"bowl", 0, -1040, 1040, 2000, 5740};

//! One lip jump, printed every 5 frames from the push on: from a spot of the map (or, with `fromTheStart`, from
//! where the free ride starts: the way given there), the stick turned right (or left, below 0) so many frames,
//! then pushed up; at the frame `steerAt` turned right (left, below 0) `steer` frames, then up again. The stick is
//! held through the lip, or let go at the frame `letGo` and A pressed at the frame `a`.
struct LipJump
{
	int mapX, mapY;
	int turn;
	int steerAt = 0, steer = 0;
	int letGo = 0, a = 0;
	const char* fromTheStart = nullptr;
};
const int PRINT_EVERY = 5;
const char* const STICK_UP = "move 90 190\n";

std::string stickTurned(int frames)
{
	return std::string("move ") + (frames > 0 ? "130" : "50") + " 230\n";
}

//! The script of a lip jump ridden `frames` frames, its prints `frames / 5 + 1`; at its end the skater brakes to
//! a stop, so that the map's next teleport finds it standing.
std::string lipJumpRide(const LipJump& ride, int frames)
{
	std::string script;
	if (ride.fromTheStart)
		script = std::string(ride.fromTheStart) + "key v\n";
	else
	{
		script = "down 416 24\nwait 3\nup\nwait 20\ndown " + std::to_string(ride.mapX) + " " + std::to_string(ride.mapY) +
		         "\nwait 3\nup\nwait 60\nkey v\ndown 90 230\nwait 1\n";
		if (ride.turn != 0)
			script += stickTurned(ride.turn) + "wait " + std::to_string(std::abs(ride.turn)) + "\n";
	}
	script += STICK_UP;
	int waited = 0; // frames not yet in a wait
	for (int frame = 0; frame < frames; ++frame)
	{
		std::string now;
		if (ride.steer != 0 && frame == ride.steerAt)
			now += stickTurned(ride.steer);
		if (ride.steer != 0 && frame == ride.steerAt + std::abs(ride.steer))
			now += STICK_UP;
		if (ride.letGo && frame == ride.letGo)
			now += "up\n";
		if (ride.a && frame == ride.a)
			now += "key l\n";
		if (!now.empty())
		{
			script += (waited ? "wait " + std::to_string(waited) + "\n" : "") + now;
			waited = 0;
		}
		++waited;
		if ((frame + 1) % PRINT_EVERY == 0)
		{
			script += "wait " + std::to_string(waited) + "\nkey v\n";
			waited = 0;
		}
	}
	if (ride.letGo)
		script += "down 90 230\nwait 1\n";
	return script + "move 90 270\nwait 60\nup\nwait 60\n";
}

//! Whether the world had put the skater back by the print `i`, printed 5 frames after the one before: moved further
//! across than a ride or a flight takes it, or, put back beside the wall it crashed against, dropped from the air
//! further than a fall goes in 5 frames and standing there still.
bool putBackAt(const std::vector<Position>& at, size_t i)
{
	const Position &before = at[i - 1], &now = at[i];
	if (std::hypot(now.x - before.x, now.y - before.y) >= 800)
		return true;
	const bool standing = i + 1 < at.size() && std::hypot(at[i + 1].x - now.x, at[i + 1].y - now.y) < 0.5 &&
	                      std::fabs(at[i + 1].z - now.z) < 0.5;
	return before.z - now.z > 500 && standing;
}

//! What went wrong in one lip jump's prints, "" when nothing. It must fly from the vert, high above the lip, and
//! stay within the pipe's walls until it is down at the lip's height or below, on the deck or in the pipe, or has
//! crashed against a wall; it must never be below the park (the bowl's floor its lowest) and never stand still
//! high in the air, unless it has crashed and is put back within 3 prints. Nothing after a put-back counts.
std::string lipJumpFaults(const WalledPipe& pipe, const std::vector<Position>& at)
{
	std::ostringstream faults;
	size_t end = 1; // the first print after a put-back
	while (end < at.size() && !putBackAt(at, end))
		++end;
	const bool putBack = end < at.size();
	size_t takeOff = 0;
	while (takeOff < end && at[takeOff].z < pipe.lipZ + 150)
		++takeOff;
	if (takeOff == end)
		return "no flight high above the lip";
	for (size_t i = takeOff; i < end; ++i)
	{
		if (!pipe.holds(at[i]))
			faults << "out of its walls at " << placeText(at[i]) << "; ";
		if (at[i].z <= pipe.lipZ + 5)
			break; // down
	}
	for (size_t i = 1; i < end; ++i)
	{
		if (at[i].z < BOWL_FLOOR - 40)
			faults << "below the park at " << placeText(at[i]) << "; ";
		const bool still = std::hypot(at[i].x - at[i - 1].x, at[i].y - at[i - 1].y) < 0.5 && std::fabs(at[i].z - at[i - 1].z) < 0.5;
		if (still && at[i].z > pipe.lipZ + 10 && !(putBack && end - i <= 3))
			faults << "still in the air at " << placeText(at[i]) << "; ";
	}
	return faults.str();
}

} // namespace

// A lip jump off any part of a quarter pipe's lip at a slant carries the skater along the pipe as far as over it:
// the walls on the pipe's ends and along its deck's sides keep it there. Ridden up the north, the east and the
// bowl's pipes at several angles, so taking off from all along their lips, with the stick held up through the lip
// and let go with A pressed as the skater comes up the vert: each flight comes down on the deck or back in the
// pipe (or crashes against a wall and is put back) without leaving the walls, never below the park and never
// standing in the air.
TEST(PipeLipJumpRun, FromAllAlongEachPipesLipAtASlantTheSkaterComesDownInsideThePipesWalls)
{
	struct Road
	{
		const WalledPipe& pipe;
		int frames;
		std::vector<LipJump> rides;
	};
	// From the map's pipe spot, facing north up the transfer, turned east (right) towards the east pipe; from the
	// water park's spot turned round west along the park's north side into the bowl from its south-east, turned
	// left up its pipe.
	const int P[2] = {300, 232}, W[2] = {303, 115};
	const std::string bowlFromTheStart = toTheBowlsPipeTurnedRight(50);
	const Road roads[] = {
	    {NORTH_PIPE,
	     160,
	     {{P[0], P[1], -10}, {P[0], P[1], -6}, {P[0], P[1], -2}, {P[0], P[1], 2}, {P[0], P[1], -10, 0, 0, 40, 56},
	      {P[0], P[1], -6, 0, 0, 40, 66}, {P[0], P[1], -2, 0, 0, 40, 66}, {P[0], P[1], 2, 0, 0, 40, 66}}},
	    {EAST_PIPE,
	     160,
	     {{P[0], P[1], 38}, {P[0], P[1], 48}, {P[0], P[1], 58}, {P[0], P[1], 64}, {P[0], P[1], 68},
	      {P[0], P[1], 38, 0, 0, 40, 66}, {P[0], P[1], 48, 0, 0, 40, 61}, {P[0], P[1], 58, 0, 0, 40, 61},
	      {P[0], P[1], 64, 0, 0, 40, 61}, {P[0], P[1], 68, 0, 0, 40, 61}}},
	    {BOWL,
	     210,
	     {{0, 0, 0, 0, 0, 0, 0, bowlFromTheStart.c_str()},
	      {W[0], W[1], 160, 90, -12},
	      {W[0], W[1], 160, 95, -15},
	      {W[0], W[1], 160, 95, -18},
	      {W[0], W[1], 160, 95, -22},
	      {W[0], W[1], 160, 95, -22, 125, 135},
	      {W[0], W[1], 160, 90, -12, 115, 121}}},
	};
	const size_t count = sizeof roads / sizeof roads[0];
	DemoDataGame games[count];
	for (size_t i = 0; i < count; ++i)
	{
		ASSERT_TRUE(games[i].makeFolder());
		std::string script = TO_A_FREE_RIDE;
		for (const LipJump& ride : roads[i].rides)
			script += lipJumpRide(ride, roads[i].frames);
		ASSERT_TRUE(games[i].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                           games[i].inputScript("lips.txt", script + "quit\n")));
	}
	for (size_t i = 0; i < count; ++i)
	{
		const Road& road = roads[i];
		EXPECT_EQ(0, games[i].wait(600)) << road.pipe.name << "\n" << games[i].log();
		const std::vector<Position> at = printedPositions(games[i].log());
		const size_t prints = road.frames / PRINT_EVERY + 1;
		ASSERT_EQ(at.size(), road.rides.size() * prints) << road.pipe.name << "\n" << games[i].log();
		for (size_t r = 0; r < road.rides.size(); ++r)
		{
			const std::vector<Position> ride(at.begin() + r * prints, at.begin() + (r + 1) * prints);
			EXPECT_EQ(lipJumpFaults(road.pipe, ride), "")
			    << road.pipe.name << " pipe, ride " << r << (road.rides[r].a ? " with A" : " with the stick held") << ":"
			    << pathText(ride);
		}
	}
}
