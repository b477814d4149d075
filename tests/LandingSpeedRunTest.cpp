// The speed a skater rides on with after a landing, in a free ride of the real game on the demo data, driven by an
// input script as a player plays it: a pushed ride's pace on the level is the measure. Down from the east quarter
// pipe's vert and let roll, down again with an ollie and a shuv-it on the level, and over the pipe's lip onto the
// deck behind it with the stick held: whatever the landing, the ramp's fast speed wears off on the level within a
// few seconds, and the skater rides on at a pushed ride's pace instead of crossing the park at the ramp's.
#include "DemoDataGame.h"
#include "PrintedPositions.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
//! The skater's place is printed every this many frames.
const int PRINT_EVERY = 5;

//! The distance covered in a frame between two prints.
double pace(const Position& a, const Position& b)
{
	return std::hypot(b.x - a.x, b.y - a.y) / PRINT_EVERY;
}

//! The map's pipe spot: the skater stands there facing north; turned right 67 frames it faces the east quarter
//! pipe, 1,150 away.
const std::string TO_THE_PIPE_SPOT = "down 416 24\nwait 3\nup\nwait 20\ndown 300 232\nwait 3\nup\nwait 90\n";
const std::string FACING_THE_EAST_PIPE = "down 90 230\nwait 1\nmove 130 230\nwait 67\n";

//! One ride at the east quarter pipe: the frames on which it lets go of the stick (never: -1), ollies and does a
//! shuv-it (an ollie, then B with the stick pulled down), printed every few frames from its push off.
struct Ride
{
	const char* name;
	int letGo;
	std::vector<int> ollies, shuvIts;
	//! Whether the ramp speeds it up beyond a pushed ride's pace on its way down.
	bool spedUp;
	//! The print from which on the skater rolls on the level at a pushed ride's pace: a few seconds after its
	//! last landing.
	size_t settledFrom;
};
const int RIDE_FRAMES = 300;

std::string ridden(const Ride& ride)
{
	std::map<int, std::string> steps;
	if (ride.letGo > 0)
		steps[ride.letGo] += "up\n";
	for (int frame : ride.ollies)
		steps[frame] += "tap 438 278 1\n";
	for (int frame : ride.shuvIts)
	{
		steps[frame] += "down 438 278 1\n";
		steps[frame + 3] += "up 1\ndown 90 230\n";
		steps[frame + 4] += "move 90 270\ndown 368 278 1\n";
		steps[frame + 6] += "up 1\n";
		steps[frame + 8] += "up\n";
	}
	std::string script = TO_THE_PIPE_SPOT + FACING_THE_EAST_PIPE + "move 90 190\n";
	for (int frame = 1; frame <= RIDE_FRAMES; ++frame)
		script += steps[frame] + "wait 1\n" + (frame % PRINT_EVERY == 0 ? "key v\n" : "");
	return script + "up\nwait 2\n";
}
} // namespace

TEST(LandingSpeedRun, AfterEveryLandingTheRampsSpeedWearsOffToAPushedRidesPace)
{
	// Let roll from the ramp's foot: up the vert and straight back down, then west across the pipe and the street
	// until the rim stops it. With A: the same, and an ollie and a shuv-it on the level, each of which used to
	// start the fast class's time on the level again. With the stick held: over the lip and down on the deck, east
	// to the deck's wall and along it, back over the lip, down the pipe and west across it.
	const Ride rides[] = {
	    {"let roll", 40, {}, {}, true, 44},
	    {"with A", 40, {150}, {180}, true, 43},
	    {"stick held", -1, {}, {}, true, 54},
	};
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// First the measure: pushed from the start north along the street to its cap, short of the run-out.
	std::string script = std::string(TO_A_FREE_RIDE) + "down 90 230\nwait 1\nmove 90 190\n";
	for (int print = 0; print < 12; ++print)
		script += "wait 5\nkey v\n";
	script += "up\nwait 30\n";
	for (const Ride& ride : rides)
		script += ridden(ride);
	script += "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("landings.txt", script)));
	EXPECT_EQ(0, game.wait(300)) << game.log();
	const std::vector<Position> at = printedPositions(game.log());
	const size_t perRide = RIDE_FRAMES / PRINT_EVERY;
	ASSERT_EQ(at.size(), 12 + perRide * (sizeof rides / sizeof rides[0])) << game.log();

	const double pushed = pace(at[10], at[11]);
	ASSERT_GT(pushed, 30) << "the pushed ride's pace";
	for (size_t r = 0; r < sizeof rides / sizeof rides[0]; ++r)
	{
		const Ride& ride = rides[r];
		const std::vector<Position> p(at.begin() + 12 + r * perRide, at.begin() + 12 + (r + 1) * perRide);
		// Up the vert, high above the lip (250)...
		double highest = 0;
		for (const Position& q : p)
			highest = std::max(highest, q.z);
		EXPECT_GT(highest, 600) << ride.name << ": up from the vert";
		// ...and down from it faster than a pushed ride, before it settles.
		double fastest = 0;
		for (size_t i = 1; i < ride.settledFrom; ++i)
			fastest = std::max(fastest, pace(p[i - 1], p[i]));
		if (ride.spedUp)
		{
			EXPECT_GT(fastest, pushed + 5) << ride.name << ": the ramp speeds it up";
		}
		// Then on the level at the pushed pace, never faster, and rolling on.
		for (size_t i = ride.settledFrom; i < p.size(); ++i)
		{
			const bool rolling = std::fabs(p[i].z - p[i - 1].z) < 0.5 && pace(p[i - 1], p[i]) > 1;
			if (!rolling)
				continue;
			EXPECT_LT(pace(p[i - 1], p[i]), pushed + 0.5)
				<< ride.name << ": " << (i * PRINT_EVERY) << " frames from the push off at (" << p[i].x << ", " << p[i].y
				<< ", " << p[i].z << ")";
		}
	}
}

// Pushed into the bowl from the plaza, the stick held: riding off the street's level over the bowl's side drops the
// skater in, which gives it the fast speed class, and the bowl's walls turn it round the bowl. The fast class lasts
// only while the ground gives it, as on the street's level after a ramp: a second and a half of riding on the
// bowl's level floor ends it, and its speed wears off to a pushed ride's pace. Each head-on hit against a wall
// started the fast class's riding again and with it its second and a half, so that in the bowl, where one wall
// follows another, the fast pace lasted until the skater happened to miss the walls for long enough: ten seconds here.
TEST(LandingSpeedRun, DroppedIntoTheBowlItsFastSpeedWearsOffToAPushedRidesPaceAsOnTheLevel)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// The measure, pushed north from the start along the street to its cap; then from the map's kicker spot turned
	// a little west of north, pushed on across the plaza and off the bowl's east side.
	std::string script = std::string(TO_A_FREE_RIDE) + "down 90 230\nwait 1\nmove 90 190\n";
	for (int print = 0; print < 12; ++print)
		script += "wait 5\nkey v\n";
	script += "up\nwait 30\ndown 416 24\nwait 3\nup\nwait 20\ndown 264 176\nwait 3\nup\nwait 90\n"
	          "down 90 230\nwait 1\nmove 50 230\nwait 15\nmove 90 190\n";
	const int BOWL_PRINTS = 80;
	for (int print = 0; print < BOWL_PRINTS; ++print)
		script += "wait 5\nkey v\n";
	script += "up\nwait 2\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " + game.inputScript("bowl.txt", script)));
	EXPECT_EQ(0, game.wait(300)) << game.log();
	const std::vector<Position> at = printedPositions(game.log());
	ASSERT_EQ(at.size(), size_t(12 + BOWL_PRINTS)) << game.log();

	const double pushed = pace(at[10], at[11]);
	ASSERT_GT(pushed, 30) << "the pushed ride's pace";
	const std::vector<Position> p(at.begin() + 12, at.end());
	const double BOWL_FLOOR = -180;
	size_t in = 0;
	while (in < p.size() && p[in].z > BOWL_FLOOR + 1)
		++in;
	ASSERT_LT(in, p.size()) << "it never dropped into the bowl:" << pathText(p);
	// Dropped in, it rides the bowl faster than a pushed ride...
	double fastest = 0;
	for (size_t i = in + 1; i < p.size(); ++i)
		fastest = std::max(fastest, pace(p[i - 1], p[i]));
	EXPECT_GT(fastest, pushed + 5) << "the drop-in speeds it up";
	// ...for at most three seconds (18 prints of 6 frames): then on the bowl's floor at the pushed pace, never faster.
	const size_t SETTLED = 18;
	for (size_t i = in + SETTLED; i < p.size(); ++i)
	{
		const bool rolling = std::fabs(p[i].z - BOWL_FLOOR) < 1 && std::fabs(p[i - 1].z - BOWL_FLOOR) < 1;
		if (!rolling)
			continue;
		EXPECT_LT(pace(p[i - 1], p[i]), pushed + 0.5)
			<< (i - in) * 6 << " frames after it dropped in, at (" << p[i].x << ", " << p[i].y << ")";
	}
}
