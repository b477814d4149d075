// The walls of the bowl and the pipes in a free ride, driven by input scripts as a player plays: each wall and
// corner ridden into from a spot of the map, then left with the stick pointing away (turned, pushed on). V prints
// where the skater stands every 5 frames; no wall may hold it, no floor let it through, no ride leave it in the air.
#include "DemoDataGame.h"
#include "PrintedPositions.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{
//! A level box of the park seen from above, from z0 to z1.
struct Area
{
	double x0, x1, y0, y1, z0 = -1e9, z1 = 1e9;
	bool holds(const Position& s) const { return s.x >= x0 && s.x <= x1 && s.y >= y0 && s.y <= y1 && s.z >= z0 && s.z <= z1; }
};

//! The ground the park covers, its decks included: the street, the pipe with the sun deck north of it, the bowl
//! with the plaza, the garden and the water park east of it, and the decks behind the east pipe and the bowl's.
//! Past these the park ends in nothing, and a skater riding on falls.
const Area PARK[] = {{-2000, 2000, -2000, 2000},
                     {2000, 4000, -1000, 2000},
                     {3900, 5740, -1040, 1040},
                     {-1040, 4000, 2000, 4000},
                     {-1040, 1040, 4000, 5740}};

bool onThePark(const Position& s)
{
	for (const Area& area : PARK)
		if (area.holds(s))
			return true;
	return false;
}

//! The bowl's floor, the park's lowest; the street's level, the bowl's rim and deck; the east and the north
//! (transfer) pipes' lips, their decks' height.
const double BOWL_FLOOR = -180, STREET = 0, EAST_LIP = 250, NORTH_LIP = 350;
const double LEVELS[] = {BOWL_FLOOR, STREET, EAST_LIP, NORTH_LIP};

//! The curves of the quarter pipes, from their feet to their lips: the bowl's, the transfer's and the east
//! pipe's. A skater slowed to a stop on a curve below its vert stands there until it is pushed on.
const Area CURVES[] = {{-400, 400, 3720, 3900, BOWL_FLOOR, STREET},
                       {2000, 2680, 610, 960, STREET, NORTH_LIP},
                       {3650, 3900, -1000, 1000, STREET, EAST_LIP}};

//! Whether a skater standing still at `s` stands on ground: a level floor or a quarter pipe's curve.
bool standsOnGround(const Position& s)
{
	for (const double z : LEVELS)
		if (std::fabs(s.z - z) < 2)
			return true;
	for (const Area& curve : CURVES)
		if (curve.holds(s))
			return true;
	return false;
}

//! The map's spots the rides start from, facing north: the water park's, at the head of its slides' lane north
//! of the pipe, and the pipe's, in the pipe south of the transfer's quarter pipe.
struct Spot
{
	int x, y;
};
const Spot WATER{303, 115}, PIPE{300, 232};

//! Places a ride must reach, the skater's middle standing off a wall by its half width: in the bowl (its inside
//! x -900..900, y 2100..3900, its pipe x -400..400 against its north side, walled at both ends) and at the pipes
//! (the transfer x 2000..2680 rising north to its lip at y 960; the east pipe y -1000..1000 rising east to its
//! lip at x 3900, its deck on to x 5700).
const Area BOWL_NORTH_EAST{420, 900, 3800, 3900, BOWL_FLOOR - 2, BOWL_FLOOR + 2};
const Area BOWL_NORTH_WEST{-900, -420, 3800, 3900, BOWL_FLOOR - 2, BOWL_FLOOR + 2};
const Area BOWL_PIPES_EAST_END{400, 480, 3780, 3900, BOWL_FLOOR - 2, BOWL_FLOOR + 2};
const Area BOWL_PIPES_WEST_END{-480, -400, 3780, 3900, BOWL_FLOOR - 2, BOWL_FLOOR + 2};
const Area BOWL_EAST{800, 900, 2100, 3900, BOWL_FLOOR - 2, BOWL_FLOOR + 2};
const Area BOWL_WEST{-900, -800, 2100, 3900, BOWL_FLOOR - 2, BOWL_FLOOR + 2};
const Area BOWL_SOUTH{-900, 900, 2100, 2200, BOWL_FLOOR - 2, BOWL_FLOOR + 2};
const Area BOWL_NORTH_EAST_CORNER{800, 900, 3780, 3900, BOWL_FLOOR - 2, BOWL_FLOOR + 2};
const Area BOWL_NORTH_WEST_CORNER{-900, -800, 3780, 3900, BOWL_FLOOR - 2, BOWL_FLOOR + 2};
const Area BOWL_SOUTH_EAST_CORNER{800, 900, 2100, 2220, BOWL_FLOOR - 2, BOWL_FLOOR + 2};
const Area BOWL_SOUTH_WEST_CORNER{-900, -800, 2100, 2220, BOWL_FLOOR - 2, BOWL_FLOOR + 2};

//! One ride: from a spot of the map, the stick turned right (left, below 0) `aim` frames, as a player aims, then
//! held up `rideIn` frames into the walls; then, for each of `steer`, turned right (left) so many frames and
//! pushed on up `PUSH_ON` frames, still into the walls; then, for each of `away`, turned away from the wall it
//! stands at (a quarter turn or more) and pushed on the same way. It must pass through each of `reaches`, the
//! walls it is about.
struct WallRide
{
	const char* walls;
	Spot spot;
	int aim, rideIn;
	std::vector<int> steer, away;
	std::vector<Area> reaches;
};
const int PRINT_EVERY = 5, PUSH_ON = 100;
//! The longest a skater pushed on may stand held, in prints: 2 s.
const int HELD_PRINTS = 60 / PRINT_EVERY;

//! A turn of the stick and the push on after it.
struct Leg
{
	int turn;
	bool away;
};

std::vector<Leg> legsOf(const WallRide& ride)
{
	std::vector<Leg> legs;
	for (const int turn : ride.steer)
		legs.push_back({turn, false});
	for (const int turn : ride.away)
		legs.push_back({turn, true});
	return legs;
}

std::string stick(int turn)
{
	return turn == 0 ? "move 90 190\n" : turn > 0 ? "move 130 230\n" : "move 50 230\n";
}

//! `frames` frames with a print at the end of every 5 (the frames short of a whole 5 first).
std::string printedFor(int frames)
{
	std::string script = frames % PRINT_EVERY ? "wait " + std::to_string(frames % PRINT_EVERY) + "\n" : "";
	for (int print = 0; print < frames / PRINT_EVERY; ++print)
		script += "wait " + std::to_string(PRINT_EVERY) + "\nkey v\n";
	return script;
}

//! The prints of a ride: one where it starts, then one every 5 frames of it.
int printsOf(const WallRide& ride)
{
	int prints = 1 + ride.rideIn / PRINT_EVERY;
	for (const Leg& leg : legsOf(ride))
		prints += std::abs(leg.turn) / PRINT_EVERY + PUSH_ON / PRINT_EVERY;
	return prints;
}

//! The script of one ride; at its end the skater brakes to a stop, so that the map's next teleport finds it
//! standing.
std::string wallRide(const WallRide& ride)
{
	std::string script = "down 416 24\nwait 3\nup\nwait 20\ndown " + std::to_string(ride.spot.x) + " " +
	                     std::to_string(ride.spot.y) + "\nwait 3\nup\nwait 60\nkey v\ndown 90 230\nwait 1\n";
	if (ride.aim != 0)
		script += stick(ride.aim) + "wait " + std::to_string(std::abs(ride.aim)) + "\n";
	script += stick(0) + printedFor(ride.rideIn);
	for (const Leg& leg : legsOf(ride))
		script += stick(leg.turn) + printedFor(std::abs(leg.turn)) + stick(0) + printedFor(PUSH_ON);
	return script + "move 90 270\nwait 60\nup\nwait 60\n";
}

//! What went wrong in one ride's prints, "" when nothing: a wall it never reached, a place below the park's
//! floors (past the park's edge a skater falls), standing still anywhere but on the ground (in the air, or on a
//! wall's face), and, while pushed on after the stick has pointed away, standing held longer than 2 s.
std::string wallRideFaults(const WallRide& ride, const std::vector<Position>& at)
{
	std::ostringstream faults;
	for (const Area& area : ride.reaches)
	{
		bool reached = false;
		for (const Position& s : at)
			reached = reached || area.holds(s);
		if (!reached)
			faults << "never at x " << area.x0 << ".." << area.x1 << ", y " << area.y0 << ".." << area.y1 << "; ";
	}
	for (size_t i = 0; i < at.size(); ++i)
	{
		if (at[i].z < BOWL_FLOOR - 5 && onThePark(at[i]))
			faults << "below the park at " << placeText(at[i]) << "; ";
		const bool still = i > 0 && std::fabs(at[i].x - at[i - 1].x) < 0.5 && std::fabs(at[i].y - at[i - 1].y) < 0.5 &&
		                   std::fabs(at[i].z - at[i - 1].z) < 0.5;
		if (still && !standsOnGround(at[i]))
			faults << "still off the ground at " << placeText(at[i]) << "; ";
	}
	// The prints of each push on after a turn away.
	size_t first = 1 + ride.rideIn / PRINT_EVERY;
	for (const Leg& leg : legsOf(ride))
	{
		first += std::abs(leg.turn) / PRINT_EVERY;
		int held = 0;
		for (size_t i = first; leg.away && i < first + PUSH_ON / PRINT_EVERY && i < at.size(); ++i)
		{
			held = std::hypot(at[i].x - at[i - 1].x, at[i].y - at[i - 1].y) < 2 * PRINT_EVERY ? held + 1 : 0;
			if (held == HELD_PRINTS + 1)
				faults << "held at " << placeText(at[i]) << " pushed on after a turn away; ";
		}
		first += PUSH_ON / PRINT_EVERY;
	}
	return faults.str();
}
} // namespace

// Every wall and corner of the bowl and of the pipes' ends and decks, ridden into and left with the stick turned
// away and pushed on: the skater slides along each wall and leaves it, never stands held against one or on its
// face, never sinks below the park's floors. Among the rides is the one where the skater stood wedged against
// the bowl's north wall and, turned west, stuck in the corner of the bowl's pipe for good.
TEST(WallsRoad, RiddenIntoEveryWallOfTheBowlAndThePipesTheSkaterLeavesItWithTheStickPointingAway)
{
	// The bowl's pipe's curve, between its walled ends; the transfer's ends, the east pipe's, its deck's far side
	// and its two sides.
	const Area BOWL_PIPE{-400, 400, 3720, 3900, BOWL_FLOOR + 10, STREET};
	const Area TRANSFER_WEST_END{2000, 2160, 700, 1000, STREET, NORTH_LIP + 50};
	const Area TRANSFER_EAST_END{2600, 2760, 650, 1000, STREET, NORTH_LIP + 50};
	const Area EAST_PIPE_NORTH_END{3650, 4100, 800, 1000};
	const Area EAST_PIPE_SOUTH_END{3600, 4100, -1040, -900};
	const Area EAST_DECK_FAR_SIDE{5600, 5700, -1000, 1000, EAST_LIP - 2, EAST_LIP + 2};
	const Area EAST_DECK_NORTH_SIDE{3900, 5700, 900, 1000, EAST_LIP - 2, EAST_LIP + 2};
	const Area EAST_DECK_SOUTH_SIDE{3900, 5700, -1000, -900, EAST_LIP - 2, EAST_LIP + 2};
	// Several rides a game, the games played at once.
	const std::vector<std::vector<WallRide>> games = {
	    {
	        // Wedged against the north wall, then turned west along it into the corner of the bowl's pipe.
	        {"the bowl's north wall, then west along it", WATER, 170, 150, {}, {-60},
	         {BOWL_NORTH_EAST, BOWL_SOUTH_WEST_CORNER, BOWL_PIPES_WEST_END}},
	        {"the bowl's north wall, turned away south", WATER, 170, 150, {}, {-100}, {BOWL_NORTH_EAST, BOWL_SOUTH, BOWL_WEST}},
	        {"the bowl's north-east corner and east wall", WATER, 170, 150, {60}, {100},
	         {BOWL_NORTH_EAST_CORNER, BOWL_EAST, BOWL_SOUTH_EAST_CORNER}},
	    },
	    {
	        {"the bowl's west wall", WATER, 205, 90, {}, {110}, {BOWL_WEST, BOWL_SOUTH_EAST_CORNER}},
	        {"the bowl's north-west corner", WATER, 205, 160, {}, {100}, {BOWL_WEST, BOWL_NORTH_WEST_CORNER}},
	        {"the west end of the bowl's pipe, then up its curve", WATER, 205, 195, {}, {-95},
	         {BOWL_NORTH_WEST, BOWL_PIPES_WEST_END, BOWL_PIPE}},
	    },
	    {
	        {"the east end of the bowl's pipe", WATER, 160, 95, {20}, {-100}, {BOWL_NORTH_EAST, BOWL_PIPES_EAST_END}},
	        {"the transfer's west end", PIPE, -12, 160, {}, {100}, {TRANSFER_WEST_END}},
	        {"the transfer's east end", PIPE, 5, 160, {}, {-100}, {TRANSFER_EAST_END}},
	    },
	    {
	        {"the east pipe's north end", PIPE, 40, 200, {}, {100}, {EAST_PIPE_NORTH_END}},
	        {"the east pipe's south end", PIPE, 72, 200, {}, {-100}, {EAST_PIPE_SOUTH_END}},
	        {"the east deck's north side", PIPE, 67, 115, {}, {-56}, {EAST_DECK_NORTH_SIDE}},
	        {"the east deck's far and south sides", PIPE, 70, 200, {}, {-100}, {EAST_DECK_FAR_SIDE, EAST_DECK_SOUTH_SIDE}},
	    },
	};
	std::vector<DemoDataGame> running(games.size());
	for (size_t g = 0; g < games.size(); ++g)
	{
		ASSERT_TRUE(running[g].makeFolder());
		std::string script = TO_A_FREE_RIDE;
		for (const WallRide& ride : games[g])
			script += wallRide(ride);
		ASSERT_TRUE(running[g].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                             running[g].inputScript("walls.txt", script + "quit\n")));
	}
	for (size_t g = 0; g < games.size(); ++g)
	{
		EXPECT_EQ(0, running[g].wait(600)) << running[g].log();
		const std::vector<Position> at = printedPositions(running[g].log());
		size_t prints = 0;
		for (const WallRide& ride : games[g])
			prints += printsOf(ride);
		ASSERT_EQ(at.size(), prints) << running[g].log();
		size_t first = 0;
		for (const WallRide& ride : games[g])
		{
			const std::vector<Position> ridden(at.begin() + first, at.begin() + first + printsOf(ride));
			first += printsOf(ride);
			EXPECT_EQ(wallRideFaults(ride, ridden), "") << ride.walls << ":" << pathText(ridden);
		}
	}
}
