// Ollies into the street's rim and its run-out, in the real game on the demo data driven by input scripts as a player
// plays: ridden at each side of the rim in a free ride and at the run-out, and in a career's first lesson, which asks
// for an ollie, straight at the run-out, the ollie taken a little before the board would meet the wall, well before
// it, long before it and standing against it. The screen on the wall stands higher than any ollie: the skater drops
// back down before it and lands in the street, and the world does not put it back. The lesson's ollie counts, and the
// next lesson's window waits for the skater to come down. A ride into the rim and along it stays on the street's
// floor, off the screen, and rides on.
#include "DemoDataGame.h"
#include "PrintedPositions.h"
#include "ScreenChecks.h"
#include "TimedRides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
//! The street inside its rim: the rim's screens stand from 1960 to 2000 out from the middle on its west and south
//! sides, its east side south of the pipe and its north side west of the bowl.
const double INSIDE_THE_RIM = 1960;
//! The run-out's south face, towards the start.
const double RUN_OUT_Y = 1700;
//! Higher than this the skater is up in an ollie.
const double OLLIE_HEIGHT = 80;

//! A wall ridden at: the ride there, and the frame of it at which the board meets the wall when no ollie is taken.
struct RiddenAt
{
	const char* wall;
	MapSpot spot;
	int turn;
	int meets;
	//! The wall lies north of the way in, before the street's edge (the run-out).
	bool runOut;
};
const RiddenAt WALLS[] = {
	{"the rim's west side", STREET_SPOT, -67, 34, false},
	{"the rim's south side", STREET_SPOT, 133, 67, false},
	{"the rim's east side, south of the pipe", STREET_SPOT, 75, 123, false},
	{"the rim's north side, west of the bowl", STREET_SPOT, 0, 96, false},
	{"the run-out", STREET_SPOT, 26, 101, true},
};
//! How many frames before the board would meet the wall the ollie is taken: as the skater reaches it, rising into
//! the screen; at the top of the ollie there; and coming down onto the screen's foot.
const int OLLIE_BEFORE[] = {6, 12, 22};
//! Frames a ride goes on after the board would meet the wall: the landing and a second on.
const int RIDDEN_ON = 30;

TimedRide rideWithAnOllie(const RiddenAt& wall, int before)
{
	return {wall.spot, wall.turn, wall.meets + RIDDEN_ON, {{wall.meets - before, "key l"}}};
}

//! What went wrong in one ride's prints, "" when nothing: the skater must ollie, come down in the street (before the
//! run-out, where that is the wall), never be put back and never leave the street.
std::string ollieFaults(const RiddenAt& wall, const std::vector<Position>& at)
{
	std::ostringstream faults;
	const auto highest = std::max_element(at.begin(), at.end(), [](const Position& a, const Position& b) { return a.z < b.z; });
	if (highest == at.end() || highest->z < OLLIE_HEIGHT)
		return "no ollie";
	const auto landing = std::find_if(highest, at.end(), [](const Position& p) { return p.z < 1; });
	if (landing == at.end())
		faults << "never landed; ";
	else if (wall.runOut && landing->y >= RUN_OUT_Y)
		faults << "landed beyond the run-out at " << placeText(*landing) << "; ";
	if (!putBacks(at).empty())
		faults << "put back; ";
	for (const Position& p : at)
		if (std::fabs(p.x) > INSIDE_THE_RIM || std::fabs(p.y) > INSIDE_THE_RIM)
			faults << "out of the street at " << placeText(p) << "; ";
	return faults.str();
}
} // namespace

// Each side of the rim and the run-out ollied at three times over in a free ride, the games played at once.
TEST(RimOllieRoad, AnOllieIntoAnySideOfTheStreetsRimOrItsRunOutDropsBackBeforeItAndLandsInTheStreet)
{
	const std::vector<std::vector<size_t>> games = {{0, 1}, {2}, {3, 4}};
	std::vector<DemoDataGame> running(games.size());
	for (size_t g = 0; g < games.size(); ++g)
	{
		ASSERT_TRUE(running[g].makeFolder());
		std::string script = TO_A_FREE_RIDE;
		for (const size_t w : games[g])
			for (const int before : OLLIE_BEFORE)
				script += timedRide(rideWithAnOllie(WALLS[w], before));
		ASSERT_TRUE(running[g].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                             running[g].inputScript("ollies.txt", script + "quit\n")));
	}
	for (size_t g = 0; g < games.size(); ++g)
	{
		EXPECT_EQ(0, running[g].wait(600)) << running[g].log();
		const std::vector<Position> at = printedPositions(running[g].log());
		size_t prints = 0;
		for (const size_t w : games[g])
			for (const int before : OLLIE_BEFORE)
				prints += printsOf(rideWithAnOllie(WALLS[w], before));
		ASSERT_EQ(at.size(), prints) << running[g].log();
		size_t first = 0;
		for (const size_t w : games[g])
			for (const int before : OLLIE_BEFORE)
			{
				const size_t n = printsOf(rideWithAnOllie(WALLS[w], before));
				const std::vector<Position> ridden(at.begin() + first, at.begin() + first + n);
				first += n;
				EXPECT_EQ(ollieFaults(WALLS[w], ridden), "")
				    << WALLS[w].wall << ", the ollie " << before << " frames before it:" << pathText(ridden);
			}
	}
}

// A first career run: the lesson "Jump" pushes the skater off straight at the run-out, and the lesson's ollie is
// taken about 15 frames before the board would meet it, as a new player did, a little sooner and a little later.
// Before the screen stood on concrete set back under it, the skater came down onto the concrete, crashed and was
// put back at (0, 331) with its ollie lost.
TEST(RimOllieRoad, TheFirstLessonsOllieIntoTheRunOutLandsBeforeItAndCounts)
{
	// Frames from the lesson's start to the ollie; the board would meet the run-out 80 frames after the start.
	const int olliesAfter[] = {58, 65, 74};
	const size_t count = sizeof olliesAfter / sizeof olliesAfter[0];
	const int PRINTS = 60;
	DemoDataGame games[count];
	for (size_t i = 0; i < count; ++i)
	{
		ASSERT_TRUE(games[i].makeFolder());
		std::string script = "wait 250\ntap 240 160\nwait 60\ntap 240 160\nwait 60\ntap 240 160\nwait 60\n"
		                     "tap 240 160         # starts the lesson\n"
		                     "wait " + std::to_string(olliesAfter[i]) + "\nkey l\n";
		for (int print = 0; print < PRINTS; ++print)
			script += "key v\n";
		script += "wait 100            # the next lesson's window, two and a half seconds after the ollie\n"
		          "shot " + games[i].path("next.png") + "\nquit\n";
		ASSERT_TRUE(games[i].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
		                           games[i].inputScript("lesson.txt", script)));
	}
	const RiddenAt& runOut = WALLS[4];
	for (size_t i = 0; i < count; ++i)
	{
		EXPECT_EQ(0, games[i].wait(240)) << games[i].log();
		const std::vector<Position> at = printedPositions(games[i].log());
		ASSERT_EQ(at.size(), size_t(PRINTS)) << games[i].log();
		EXPECT_EQ(ollieFaults(runOut, at), "") << "the ollie " << olliesAfter[i] << " frames on:" << pathText(at);
		// The lesson counted the ollie: the next lesson's window, "In the air", has come up.
		EXPECT_GT(yellow(games[i].path("next.png"), 100, 92, 290, 116), 5) << "the ollie " << olliesAfter[i] << " frames on";
	}
}

namespace
{
//! A fresh career from the main menu to the first lesson, its windows closed: the lesson pushes the skater off
//! straight at the run-out, where it stops, facing it, about 80 frames after "Jump" starts.
const char* const TO_THE_FIRST_LESSON = "wait 300\ntap 240 168          # career\nwait 60\n"
                                        "tap 400 287         # start\nwait 300\n"
                                        "tap 240 160\nwait 60\ntap 240 160\nwait 60\n"
                                        "tap 240 160         # starts the lesson\n";
//! A standing ollie moves less than this in a frame, its last fall onto the floor with the board's snap to it too.
const double STANDING_OLLIE_STEP = 60;
} // namespace

// The lesson's ollie taken standing against the run-out, on each frame from the one the skater stops there on: on
// some it crashed as it left the ground (put back at the lane's start, the lesson still saying "Jump"), on later ones
// its feet swung 79 across and 65 up in one frame at the top. It rises and comes down where it stood, and counts.
TEST(RimOllieRoad, TheFirstLessonsOllieStandingAgainstTheRunOutCountsWhereverItIsTaken)
{
	const int olliesAfter[] = {80, 81, 82, 84, 86};
	const size_t count = sizeof olliesAfter / sizeof olliesAfter[0];
	const int PRINTS = 45;
	DemoDataGame games[count];
	for (size_t i = 0; i < count; ++i)
	{
		ASSERT_TRUE(games[i].makeFolder());
		std::string script = std::string(TO_THE_FIRST_LESSON) + "wait " + std::to_string(olliesAfter[i]) + "\nkey l\n";
		for (int print = 0; print < PRINTS; ++print)
			script += "key v\n";
		script += "wait 100            # the next lesson's window\nshot " + games[i].path("next.png") + "\nquit\n";
		ASSERT_TRUE(games[i].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                           games[i].inputScript("lesson.txt", script)));
	}
	for (size_t i = 0; i < count; ++i)
	{
		EXPECT_EQ(0, games[i].wait(300)) << games[i].log();
		const std::vector<Position> at = printedPositions(games[i].log());
		ASSERT_EQ(at.size(), size_t(PRINTS)) << games[i].log();
		const std::string ride = "the ollie " + std::to_string(olliesAfter[i]) + " frames on:" + pathText(at);
		const auto highest = std::max_element(at.begin(), at.end(), [](const Position& a, const Position& b) { return a.z < b.z; });
		EXPECT_GT(highest->z, OLLIE_HEIGHT) << ride;
		EXPECT_NEAR(at.back().z, 0, 1) << ride;
		for (size_t p = 1; p < at.size(); ++p)
			EXPECT_LT(std::hypot(std::hypot(at[p].x - at[p - 1].x, at[p].y - at[p - 1].y), at[p].z - at[p - 1].z),
			          STANDING_OLLIE_STEP)
			    << "a jump at print " << p << ", " << ride;
		// The lesson counted the ollie: the next lesson's window, "In the air", has come up.
		EXPECT_GT(yellow(games[i].path("next.png"), 100, 92, 290, 116), 5) << ride;
	}
}

// A second ollie in the first lesson, taken as the next lesson's window is due: the window held the skater frozen in
// the air until a touch, as it held one that had flown over the rim in the sky. It comes once the skater is down.
TEST(RimOllieRoad, TheNextLessonsWindowWaitsForTheSkaterToComeDown)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::string script = std::string(TO_THE_FIRST_LESSON) + "wait 40\nkey l              # the lesson's ollie\n";
	const int PRINTS = 200, SECOND_OLLIE = 100;
	for (int print = 0; print < PRINTS; ++print)
		script += std::string(print == SECOND_OLLIE ? "key l\n" : "") + "key v\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("lesson.txt", script + "quit\n")));
	EXPECT_EQ(0, game.wait(300)) << game.log();
	const std::vector<Position> at = printedPositions(game.log());
	ASSERT_EQ(at.size(), size_t(PRINTS)) << game.log();
	// The window holds the game: the same place printed frame after frame from the window on.
	const size_t HELD = 30;
	size_t held = 0;
	for (size_t p = 1; p < at.size(); ++p)
	{
		held = at[p].x == at[p - 1].x && at[p].y == at[p - 1].y && at[p].z == at[p - 1].z ? held + 1 : 0;
		if (held == HELD)
		{
			EXPECT_NEAR(at[p].z, 0, 1) << "held in the air at print " << p << ":" << pathText(at);
		}
	}
	EXPECT_GT(held, HELD) << "the window never held the game:" << pathText(at);
	EXPECT_GT(std::max_element(at.begin() + SECOND_OLLIE, at.end(), [](const Position& a, const Position& b) { return a.z < b.z; })->z,
	          OLLIE_HEIGHT) << "the second ollie:" << pathText(at);
}

// A free ride from the map's kicker spot turned left into the rim's west side and on along it: the skater climbed
// onto the rim's foot, rode it half inside the screen into the corner and stayed there for good, the camera in the
// wood. It stays in the street, on its floor and off the screen, and never stops for good with the stick held.
TEST(RimOllieRoad, ARideIntoTheRimAndAlongItStaysOnTheStreetsFloorAndRidesOn)
{
	const TimedRide rides[] = {{KICKER_SPOT, -40, 480, {}}, {WATER_SPOT, -40, 480, {}}};
	const size_t count = sizeof rides / sizeof rides[0];
	DemoDataGame games[count];
	for (size_t i = 0; i < count; ++i)
	{
		ASSERT_TRUE(games[i].makeFolder());
		ASSERT_TRUE(games[i].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                           games[i].inputScript("ride.txt", std::string(TO_A_FREE_RIDE) + timedRide(rides[i]) + "quit\n")));
	}
	// The skater's box stands 18 to each side of its feet: past this it is in the rim's screen.
	const double OFF_THE_SCREEN = INSIDE_THE_RIM - 18;
	const size_t STILL_FOR_GOOD = 90;
	for (size_t i = 0; i < count; ++i)
	{
		EXPECT_EQ(0, games[i].wait(300)) << games[i].log();
		const std::vector<Position> at = printedPositions(games[i].log());
		ASSERT_EQ(at.size(), printsOf(rides[i])) << games[i].log();
		size_t still = 0;
		for (size_t p = 1; p < at.size() && putBacks(std::vector<Position>(at.begin(), at.begin() + p + 1)).empty(); ++p)
		{
			const Position& here = at[p];
			const bool inTheStreet = std::fabs(here.x) < INSIDE_THE_RIM + 40 && std::fabs(here.y) < INSIDE_THE_RIM + 40 &&
			                         !(here.x > -1000 && here.y > 1800) && !(here.x > 1800 && here.y > -1000);
			if (!inTheStreet)
				break; // on into the park's other places, past the rim's ends
			EXPECT_TRUE(std::fabs(here.x) <= OFF_THE_SCREEN + 1 && std::fabs(here.y) <= OFF_THE_SCREEN + 1)
			    << "ride " << i << ": in the rim's screen at " << placeText(here);
			if (std::fabs(here.x) > OFF_THE_SCREEN - 60 || std::fabs(here.y) > OFF_THE_SCREEN - 60)
			{
				EXPECT_LT(here.z, 1) << "ride " << i << ": up on the rim's foot at " << placeText(here);
			}
			still = std::hypot(here.x - at[p - 1].x, here.y - at[p - 1].y) < 0.5 ? still + 1 : 0;
			EXPECT_LT(still, STILL_FOR_GOOD) << "ride " << i << ": stopped for good at " << placeText(here);
		}
	}
}
