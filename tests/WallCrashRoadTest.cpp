// Crashes against the park's walls in a free ride of the real game on the demo data, driven by input scripts as a
// player plays: flights from the pipes' verts at a slant into the pipes' end walls and the sides of their decks,
// ollies into the decks' far walls, the sun deck's platform, the kiosk, the water park's fences and their corner and
// the bowl's east wall from the garden, and a crash with no wall: an ollie in the street's middle turned a quarter in
// the air, which lands across the board's way. V prints where the skater and the camera stand every frame; a shot
// every 10 frames.
// A crash bails the skater, which falls from where it crashed (a flight that met a wall high up was once set down on
// the floor below it in a frame and rode off), and the world puts it back: near where it came down, standing on the
// park's floor, facing away from the wall it crashed against, as the nearest of its area's put-back points has it.
// Together the crashes put it back at every point of every walled area, and through them all the chase camera is in
// neither the skater nor a wall and shows the skater but under a fade. The bowl deck's walls once put it back where it
// last rode on the level, in the street or the water park 3,500 away, facing the bowl again: a stick held on through
// that took it up the bowl's pipe and into the same wall once more; an ollie into the water park's fences by their
// corner, after a wall ride turned a quarter every frame between them, was put back 1,600 away by the fence's far end,
// and one into the street rim's end post from the pipe 1,450 away at the pipe's east end.
#include "ChaseCameraChecks.h"
#include "DemoDataGame.h"
#include "PrintedPositions.h"
#include "ScreenChecks.h"
#include "TimedRides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
//! A wall of the park: the ground seen from above where a skater that crashed against it comes down (x0..x1,
//! y0..y1), and the way away from it into the park (nx, ny). For a crash against no wall, the place it comes down in
//! and the way it is put back facing.
struct Wall
{
	const char* name;
	double x0, x1, y0, y1;
	double nx, ny;
	bool near(const Position& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};
//! A crash: the ride that flies or ollies into the wall.
struct Crash
{
	Wall wall;
	TimedRide ride;
};

//! The heights of the park's floors: the bowl's, the street's, the east pipe's deck and the sun deck's platform.
const double FLOORS[] = {-180, 0, 250, 350};
//! Further from where the skater came down than this a put-back point is not near the crash: a crash at an end of
//! the run-out, 1,400 long, is put back by its middle some 750 away; the faulty put backs were 900 to 3,500 away.
const double NEAR = 800;

//! The most a skater moves in a frame: it rides at up to some 65 a frame and falls from the highest flight (some
//! 1,200 up) at 50; one set down from the air onto the floor far below it fell hundreds in a frame, and one turned
//! to lie along its fall or the wall it hit had its feet thrown 80 into the wall and 155 back.
const double MOST_ACROSS_IN_A_FRAME = 120, MOST_FALLEN_IN_A_FRAME = 150;

bool onAFloor(double z)
{
	for (const double floor : FLOORS)
		if (std::fabs(z - floor) < 1)
			return true;
	return false;
}

double across(const Position& a, const Position& b)
{
	return std::hypot(b.x - a.x, b.y - a.y);
}

//! What went wrong in one crash's prints, "" when nothing: it must be put back once, having come down by the wall,
//! at a place near there, on a floor, where it stands, facing away from the wall.
std::string crashFaults(const Wall& wall, const std::vector<Position>& at)
{
	const std::vector<size_t> back = putBacks(at);
	if (back.size() != 1)
		return "put back " + std::to_string(back.size()) + " times";
	const size_t i = back.front();
	const Position &down = at[i - 1], &put = at[i];
	std::ostringstream faults;
	for (size_t f = 1; f < i; ++f)
		if (across(at[f - 1], at[f]) > MOST_ACROSS_IN_A_FRAME || at[f - 1].z - at[f].z > MOST_FALLEN_IN_A_FRAME)
			faults << "moved in a frame from " << placeText(at[f - 1]) << " to " << placeText(at[f]) << "; ";
	if (!wall.near(down))
		faults << "came down at " << placeText(down) << ", not by the wall; ";
	if (across(down, put) > NEAR)
		faults << "put back " << int(across(down, put)) << " away, at " << placeText(put) << "; ";
	if (!onAFloor(put.z) || i + 1 >= at.size() || std::fabs(at[i + 1].z - put.z) > 0.5)
		faults << "not standing on a floor at " << placeText(put) << "; ";
	const double yaw = put.yaw * 3.14159265 / 180;
	const double away = std::sin(yaw) * wall.nx + std::cos(yaw) * wall.ny;
	if (away < 0.7)
		faults << "facing " << int(put.yaw) << " degrees, not away from the wall; ";
	return faults.str();
}
} // namespace

// Every high wall a flight or an ollie in a free ride meets, each crashed against and put back. Several crashes a
// game, the games played at once; the first crash of the bowl's games rides from the free ride's start into it.
TEST(WallCrashRoad, ACrashAgainstAnyHighWallOfTheParkIsPutBackNearItOnTheParkFacingAwayFromTheWall)
{
	const std::vector<std::vector<Crash>> games = {
	    {
	        {{"the transfer's west end", 2000, 2250, 700, 1000, 1, 0}, {PIPE_SPOT, -6, 140, {{48, "up"}, {79, "key l"}}}},
	        {{"the transfer's east end", 2450, 2680, 700, 1000, -1, 0}, {PIPE_SPOT, -10, 175, {{48, "up"}, {67, "key l"}}}},
	        {{"the east pipe's north end", 3650, 3900, 800, 1000, 0, -1}, {PIPE_SPOT, 38, 140, {{48, "up"}, {79, "key l"}}}},
	        {{"the east deck's north side", 3900, 5700, 800, 1000, 0, -1}, {PIPE_SPOT, 48, 175, {}}},
	    },
	    {
	        {{"the east pipe's south end", 3650, 3900, -1000, -800, 0, 1}, {PIPE_SPOT, 68, 200, {{48, "up"}, {73, "key l"}}}},
	        {{"the east deck's south side", 3900, 5700, -1000, -800, 0, 1}, {KICKER_SPOT, 85, 160, {}}},
	        {{"the east deck's far side", 5500, 5700, -1000, 1000, -1, 0}, {PIPE_SPOT, 62, 200, {{171, "key l"}}}},
	    },
	    {
	        {{"the bowl deck's east side", 800, 1000, 3800, 5700, -1, 0}, {INTO_THE_BOWL, 50, 90, {}}},
	        {{"the bowl deck's west side", -1000, -800, 3800, 5700, 1, 0},
	         {WATER_SPOT, 160, 250, {{114, "move 50 230"}, {142, "move 90 190"}}}},
	    },
	    {
	        {{"the bowl deck's far side", -1000, 1000, 5500, 5700, 0, -1}, {INTO_THE_BOWL, 40, 155, {{121, "key l"}}}},
	    },
	    {
	        {{"the bowl's east side, high up its wall", 900, 1000, 3700, 4000, -1, 0}, {INTO_THE_BOWL, 45, 100, {{20, "up"}}}},
	    },
	    {
	        {{"the bowl's west wall, low by its quarter pipe", -900, -800, 3600, 3900, 1, 0},
	         {WATER_SPOT, 160, 220, {{108, "move 50 230"}, {119, "move 90 190"}, {138, "up"}}}},
	    },
	    {
	        {{"the bowl's west side, under the deck's wall", -1000, -800, 3700, 4000, 1, 0},
	         {WATER_SPOT, 160, 290, {{108, "move 50 230"}, {122, "move 90 190"}, {138, "up"}, {145, "key l"}}}},
	    },
	    {
	        {{"the east pipe's north end, low down", 3650, 3900, 800, 1000, 0, -1},
	         {PIPE_SPOT, 24, 105, {{66, "move 130 230"}, {80, "move 90 190"}, {81, "key l"}}}},
	    },
	    {
	        {{"the sun deck platform's north wall", 2000, 2680, 1400, 1600, 0, -1}, {PIPE_SPOT, 0, 175, {{153, "key l"}}}},
	        {{"the sun deck platform's east wall", 2450, 2640, 1000, 1600, -1, 0},
	         {PIPE_SPOT, -12, 215, {{160, "move 130 230"}, {170, "move 90 190"}, {192, "key l"}}}},
	        {{"the kiosk's west side", 3300, 3450, 1450, 1700, -1, 0}, {WATER_SPOT, 90, 75, {{53, "key l"}}}},
	        {{"the water park's north fence", 2000, 4000, 3800, 3960, 0, -1}, {WATER_SPOT, -10, 100, {{78, "key l"}}}},
	    },
	    {
	        {{"the bowl deck's east side, north part", 800, 1000, 3800, 5700, -1, 0},
	         {INTO_THE_BOWL, 42, 130,
	          {{100, "move 130 230"}, {107, "move 90 190"}, {112, "move 50 230"}, {114, "key l"}, {116, "move 90 190"}}}},
	    },
	    {
	        {{"the bowl deck's west side, by its far side", -1000, -800, 4800, 5500, 1, 0},
	         {INTO_THE_BOWL, 60, 115, {{28, "move 50 230"}, {83, "move 90 190"}, {87, "key l"}}}},
	    },
	    {
	        {{"the street's middle, a bad landing: an ollie turned a quarter in the air", -700, 700, -700, 700, 0, 1},
	         {STREET_SPOT, 51, 90, {{37, "key l"}, {52, "move 130 230"}}}},
	    },
	    {
	        {{"the sun deck platform's west side", 2040, 2250, 1000, 1600, 1, 0},
	         {PIPE_SPOT, -10, 202, {{172, "move 130 230"}, {177, "key l"}}}},
	        {{"the water park's east fence", 3750, 3960, 2000, 3960, -1, 0}, {WATER_SPOT, 58, 80, {{64, "key l"}}}},
	    },
	    {
	        {{"the bowl deck's far side, in its middle", -1000, 1000, 5500, 5700, 0, -1},
	         {INTO_THE_BOWL, 41, 155, {{130, "move 130 230"}, {133, "key l"}}}},
	        {{"the east deck's south side, east of its middle", 4700, 5700, -1000, -800, 0, 1},
	         {PIPE_SPOT, 66, 165, {{126, "move 130 230"}, {146, "key l"}}}},
	    },
	    {
	        {{"the bowl deck's far side, west of its middle", -1000, 1000, 5500, 5700, 0, -1},
	         {INTO_THE_BOWL, 41, 165, {{136, "move 130 230"}, {139, "key l"}}}},
	    },
	    {
	        {{"the bowl's east wall, low by its quarter pipe", 800, 900, 3600, 3900, -1, 0},
	         {STREET_SPOT, 14, 200, {{98, "move 130 230"}, {111, "move 90 190"}, {124, "up"}}}},
	    },
	    {
	        {{"the bowl pipe's west end, at its foot", -450, -350, 3650, 3900, 1, 0},
	         {INTO_THE_BOWL, 40, 60, {{8, "move 50 230"}, {35, "move 90 190"}}}},
	    },
	    {
	        {{"the street rim's end post, ollied at from the pipe's south-west corner", 1950, 2100, -1050, -900, 1, 0},
	         {PIPE_SPOT, -81, 60, {{38, "key l"}}}},
	        {{"the water park's fences' corner", 3800, 3960, 3500, 3960, -0.71, -0.71},
	         {WATER_SPOT, 20, 175, {{130, "move 50 230"}, {136, "move 90 190"}, {138, "key l"}}}},
	        {{"the water park's east fence, north of the basin", 3750, 3960, 3000, 3550, -1, 0},
	         {WATER_SPOT, 20, 175, {{145, "move 50 230"}, {151, "move 90 190"}, {153, "key l"}}}},
	        {{"the bowl's east wall, from the garden's north-west corner", 1040, 1200, 3700, 4000, 0.71, -0.71},
	         {WATER_SPOT, 30, 175, {{148, "key l"}}}},
	    },
	    {
	        {{"the east deck's north side, east of its middle", 4700, 5700, 800, 1000, 0, -1},
	         {PIPE_SPOT, 50, 165, {{126, "move 50 230"}, {146, "key l"}}}},
	    },
	    {
	        {{"the bowl pipe's east end, at its foot", 350, 450, 3650, 3900, -1, 0},
	         {INTO_THE_BOWL, 70, 130,
	          {{0, "move 50 230"}, {45, "move 90 190"}, {57, "move 50 230"}, {79, "move 130 230"}, {107, "move 90 190"}}}},
	    },
	};
	std::vector<DemoDataGame> running(games.size());
	std::vector<WatchedScript> scripts;
	for (size_t g = 0; g < games.size(); ++g)
	{
		ASSERT_TRUE(running[g].makeFolder());
		scripts.emplace_back(running[g].scratch("shots"));
		scripts.back().play(TO_A_FREE_RIDE);
		for (const Crash& crash : games[g])
			scripts.back().play(crash.ride);
		ASSERT_TRUE(running[g].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                             running[g].inputScript("crashes.txt", scripts.back().text())));
	}
	const ParkPlaces park;
	std::vector<Position> putBack;
	for (size_t g = 0; g < games.size(); ++g)
	{
		EXPECT_EQ(0, running[g].wait(600)) << running[g].log();
		const std::vector<Position> at = printedPositions(running[g].log());
		const std::vector<CameraPrint> cameraAt = printedCameraPlaces(running[g].log());
		ASSERT_EQ(at.size(), scripts[g].prints()) << running[g].log();
		ASSERT_EQ(cameraAt.size(), scripts[g].prints()) << running[g].log();
		size_t first = 0;
		for (const Crash& crash : games[g])
		{
			const std::vector<Position> ridden(at.begin() + first, at.begin() + first + printsOf(crash.ride));
			first += printsOf(crash.ride);
			EXPECT_EQ(crashFaults(crash.wall, ridden), "") << crash.wall.name << ":" << pathText(ridden);
			for (const size_t i : putBacks(ridden))
				putBack.push_back(ridden[i]);
		}
		EXPECT_EQ(cameraFaults(park, cameraAt, scripts[g]), "") << "game " << g;
		for (const size_t put : putBacks(at))
			EXPECT_EQ(viewFaults(cameraAt, scripts[g], put + 1), "") << "game " << g;
	}

	// Every point a walled area puts a skater back at is where a crash of the road puts it. The street's rim and
	// run-out are no walls an ollie crashes on, standing against them or riding along them: it drops back before their
	// screens and lands; their points serve a crash of another kind by them, as the bad landing's in the middle.
	for (const ParkPoint& point : park.wallPutBacks())
		if (point.name.rfind("PARKSTREET ", 0) != 0 || std::hypot(point.x, point.y) < 1)
		{
			EXPECT_TRUE(std::any_of(putBack.begin(), putBack.end(),
			                        [&point](const Position& p) { return std::hypot(p.x - point.x, p.y - point.y) <= 40; }))
			    << "no crash puts the skater back at " << point.name;
		}
}
