// A skater who rides off the edge of the demo park falls and is put back on the park, whatever the edge and
// however fast it flew off: the real game on the demo data, driven by an input script. In the career, past the
// tutorial, turned at the start and pushed off south-east, off the pipe's south edge onto the deadly ground
// below the park; in a free ride off each of the park's open sides in turn (the street's are rimmed), fast
// enough to fly past that ground, and off the pipe's south edge after a flight from its vert. Put back, it faces
// away from the edge it fell off: a stick held through the fall pushes it on into the park.
#include "DemoDataGame.h"
#include "PrintedPositions.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
const std::string ENVIRONMENT = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 ";
//! The sky's blue, which fills the screen around a falling skater.
const int SKY[3] = {110, 170, 235};
//! The first character's shirt.
const int SHIRT[3] = {200, 40, 40};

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

	// About 117 degrees east of north: past the second box, across the street into the pipe, north of the street's
	// rim, and off the pipe's south edge, where no floor is.
	const std::string folder = game.folder();
	const std::string ride = turnedAndPushedOff(86) + "wait 60\nshot " + folder + "/falling.png\nwait 200\nshot " +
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

namespace
{
//! The HUD map's places (its button, then a spot on the map) and what a tap on a spot does: the skater is put
//! there, standing, facing north.
std::string teleportTo(int x, int y)
{
	return "down 416 24\nwait 3\nup\nwait 20\ndown " + std::to_string(x) + " " + std::to_string(y) +
	       "\nwait 3\nup\nwait 30\n";
}

//! One way off the park: how the skater gets to its start, how it rides off, and the frame shots taken while
//! it falls and once it should be back.
struct Edge
{
	const char* side;
	std::string ride;
};

//! The stick held right `frames` frames (left when negative) turns the standing skater.
std::string turned(int frames)
{
	std::string ride = "down 90 230\nwait 1\n";
	if (frames != 0)
		ride += std::string(frames > 0 ? "move 130 230" : "move 50 230") + "\nwait " + std::to_string(std::abs(frames)) +
		        "\nmove 90 230\nwait 1\n";
	return ride;
}

//! Turned, then the stick held up pushes it off to full speed.
std::string turnedAndPushed(int frames)
{
	return turned(frames) + "move 90 190\nwait 60\nup\n";
}

//! The map's pipe spot, and the water park's.
const int PIPE_SPOT[2] = {300, 232}, WATER_SPOT[2] = {303, 115};
//! Turned about at the pipe's spot, the skater faces the pipe's south edge, 200 away; pushed off and let roll, it
//! nears the edge: an ollie there flies off it.
std::string nearingThePipesSouthEdge()
{
	return teleportTo(PIPE_SPOT[0], PIPE_SPOT[1]) + turned(133) + "move 90 190\nwait 14\nup\nwait 2\n";
}

//! The yellow of the HUD's score, top left, counted: the same count as at the start means it still reads 0.
int scoreInk(const std::string& png)
{
	return countNear(png, 0, 0, 100, 30, 255, 220, 60, 60);
}

//! The middle of the points of a colour over the screen's middle (x, y), and how many there are.
struct Blot
{
	int count = 0;
	double x = 0, y = 0;
};
Blot blotOf(const std::string& png, const int (&colour)[3])
{
	Blot blot;
	const std::vector<std::pair<int, int>> points = grid(100, 40, 380, 240);
	const std::vector<ScreenshotPixel> pixels = screenshotPixels(png, points);
	for (size_t i = 0; i < pixels.size(); ++i)
		if (pixels[i].near(colour[0], colour[1], colour[2], 24))
		{
			++blot.count;
			blot.x += points[i].first;
			blot.y += points[i].second;
		}
	if (blot.count > 0)
		blot.x /= blot.count, blot.y /= blot.count;
	return blot;
}

//! The skater stands on its board: its shirt above its trousers on the screen, not beside them as in a vert
//! flight's pose.
bool standsUpright(const std::string& png)
{
	const Blot shirt = blotOf(png, SHIRT), trousers = blotOf(png, FIRST_SKATER);
	return shirt.count > 20 && trousers.count > 20 && trousers.y - shirt.y > 20 && std::fabs(trousers.x - shirt.x) < 15;
}

//! The dark of the skater's shadow on both sides of its feet, a board's width out from its shoes: there while
//! it rides, gone (left on the ground far below) while it flies.
int shadowBesideFeet(const std::string& png)
{
	const int feet = skaterFeet(png, FIRST_SKATER);
	if (feet < 0)
		return 0;
	const int DARK[3] = {20, 20, 20};
	return countNear(png, 190, feet - 6, 228, feet + 10, DARK[0], DARK[1], DARK[2], 30) +
	       countNear(png, 252, feet - 6, 290, feet + 10, DARK[0], DARK[1], DARK[2], 30);
}

int32_t bestScore(const std::string& save)
{
	std::ifstream in(save, std::ios::binary);
	const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	if (bytes.size() != 492)
		return -1;
	return int32_t(uint8_t(bytes[484]) | uint8_t(bytes[485]) << 8 | uint8_t(bytes[486]) << 16 | uint32_t(uint8_t(bytes[487])) << 24);
}
} // namespace

TEST(ParkEdgeFallRun, OffEachOpenSideOfTheParkAtFullSpeedTheSkaterIsBackOnItWithinSecondsAndItsFallScoresNothing)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const Edge edges[] = {
	    // Off the pipe's south edge with an ollie at the edge: a trick in the air that never lands.
	    {"south", nearingThePipesSouthEdge() + "tap 420 260\nwait 44\n"},
	    // From the water park's spot turned a little west of north, through the garden and off its north-east
	    // corner, east of the bowl's deck.
	    {"north", teleportTo(WATER_SPOT[0], WATER_SPOT[1]) + turnedAndPushed(-15)},
	    // From the water park's spot turned east and a little south, across the sun deck's east end.
	    {"east", teleportTo(WATER_SPOT[0], WATER_SPOT[1]) + turnedAndPushed(75)},
	};
	std::string script = std::string(TO_A_FREE_RIDE) + "shot " + game.path("start.png") + "\n";
	for (const Edge& edge : edges)
		script += edge.ride + "wait 60\nshot " + game.path(std::string(edge.side) + "-falling.png") +
		          "\nwait 140\nshot " + game.path(std::string(edge.side) + "-back.png") + "\n";
	// From the pipe's spot north up the transfer's quarter pipe with an ollie on the way: the skater flies
	// from the vert straight up, turns round at the top, comes down into the pipe, rides back south across it
	// and off its south edge, and is put back.
	script += teleportTo(PIPE_SPOT[0], PIPE_SPOT[1]) + turnedAndPushed(0) + "tap 420 260\nwait 140\nshot " + game.path("pipe-down.png") +
	          "\nwait 250\nshot " + game.path("pipe-back.png") + "\n";
	// From the pipe's spot again, the stick held up over the transfer's lip and A there: the skater, already in
	// the air from the vert, does not ollie again. It flies over the lip and the deck on its own way out and
	// is down, riding, well within three seconds, as it left the vert at the speed it had.
	script += teleportTo(PIPE_SPOT[0], PIPE_SPOT[1]) + "down 90 230\nwait 1\nmove 90 190\nwait 78\ntap 420 260 1\nwait 30\nshot " +
	          game.path("lip-flying.png") + "\nwait 10\nup\nwait 40\nshot " + game.path("lip-down.png") +
	          "\nkey v\nwait 5\nkey v\n";
	// Standing where it was put back, an ollie that lands: the run's best score, saved as it is made.
	script += "tap 420 260\nwait 60\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("edges.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("pipe-back.png"))) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	for (const Edge& edge : edges)
	{
		const std::string side = edge.side;
		const std::string falling = game.path(side + "-falling.png"), back = game.path(side + "-back.png");
		EXPECT_GT(countNear(falling, 150, 200, 330, 260, SKY[0], SKY[1], SKY[2], 30), 1000) << side << ": sky under it";
		EXPECT_EQ(countNear(back, 150, 200, 330, 260, SKY[0], SKY[1], SKY[2], 30), 0) << side << ": floor under it";
		EXPECT_GT(countNear(back, 200, 100, 280, 220, FIRST_SKATER[0], FIRST_SKATER[1], FIRST_SKATER[2], 24), 20)
			<< side << ": the skater in the middle";
	}
	// Down from the vert the skater rides the pipe's floor on its board, then is back on the park.
	EXPECT_TRUE(standsUpright(game.path("pipe-down.png"))) << "down from the vert, riding";
	EXPECT_EQ(countNear(game.path("pipe-down.png"), 150, 200, 330, 260, SKY[0], SKY[1], SKY[2], 30), 0) << "floor under it";
	EXPECT_TRUE(standsUpright(game.path("pipe-back.png"))) << "put back after the pipe";
	EXPECT_EQ(countNear(game.path("pipe-back.png"), 150, 200, 330, 260, SKY[0], SKY[1], SKY[2], 30), 0) << "pipe: floor under it";
	EXPECT_LT(shadowBesideFeet(game.path("lip-flying.png")), 10) << "over the lip, in the air";
	// Down on the deck: its height stays over five frames, where a flying skater's changes every frame. (Its feet
	// may lie below the picture, the camera held close by the wall behind it, so the place is read from the log.)
	const std::vector<Position> down = printedPositions(game.log());
	ASSERT_EQ(down.size(), 2u) << game.log();
	EXPECT_NEAR(down[1].z, down[0].z, 0.5) << "over the lip, down: " << pathText(down);
	EXPECT_GT(down[0].z, 0.0) << "on the deck, not fallen off the park: " << pathText(down);
	// The ollie off the pipe's south edge never landed: put back, the skater has scored nothing.
	EXPECT_EQ(scoreInk(game.path("south-back.png")), scoreInk(game.path("start.png")));
	// An ollie is 100 points; its landing saved it at once as the first character's best.
	EXPECT_EQ(bestScore(game.path("tatooguy.sav")), 100);
}

namespace
{
//! An ollie on A and, in the air, a shuv-it (the stick pulled down and B).
const char* const SHUV_IT = "tap 420 260\nwait 3\ndown 90 230\nwait 1\nmove 90 270\ndown 368 278 1\nwait 2\nup 1\nwait 2\nup\n";
//! The white of a trick's name over the skater, above its score.
int trickName(const std::string& png) { return white(png, 170, 78, 310, 100); }
} // namespace

TEST(ParkEdgeFallRun, ATricksNameStaysUpThroughAFallThatNeverLandsUntilTheSkaterIsPutBack)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// The same shuv-it twice: where the skater stands, and in an ollie off the pipe's south edge.
	const std::string script = std::string(TO_A_FREE_RIDE) + SHUV_IT + "wait 15\nshot " + game.path("landing.png") +
	                           "\nwait 90\n" + nearingThePipesSouthEdge() + SHUV_IT + "wait 15\nshot " + game.path("falling.png") + "\nwait 30\nshot " +
	                           game.path("fallen.png") + "\nwait 170\nshot " + game.path("back.png") + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("label.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("back.png"))) << game.log();

	// Done where it lands, the trick's name shows while the skater is still in the air.
	EXPECT_GT(trickName(game.path("landing.png")), 20) << "the shuv-it's name";
	// Off the edge it never lands: its name stays up as the skater falls, half a second on and a second on...
	const std::string fallen = game.path("fallen.png");
	EXPECT_GT(trickName(game.path("falling.png")), 20) << "the name while it falls";
	EXPECT_GT(countNear(fallen, 150, 200, 330, 260, SKY[0], SKY[1], SKY[2], 30), 1000) << "sky under the skater";
	EXPECT_GT(trickName(fallen), 20) << "and later";
	// ...until the fall's respawn drops the combo: put back on the park, no name is left.
	const std::string back = game.path("back.png");
	EXPECT_EQ(countNear(back, 150, 200, 330, 260, SKY[0], SKY[1], SKY[2], 30), 0) << "floor under it";
	EXPECT_EQ(trickName(back), 0) << "no name once put back";
}

namespace
{
//! A ride with the stick held all the way, never lifted: how it starts, turned at a map spot.
struct HeldRide
{
	const char* edge;
	int spot[2];
	int turn;
};
//! The frames of each held ride, and how often the skater's place is printed: long enough for a fall, the put back
//! and twice the time in which a skater put back facing the edge rode off it again.
const int HELD_FRAMES = 360, PRINT_EVERY = 10;
} // namespace

// Off each open side of the park with the stick held up all the way, never lifted: the skater falls and is put
// back on the park facing away from that edge, and the same finger still holding the stick pushes it on into the
// park, not off the same edge again (put back facing it, the held stick threw it off once more every few seconds).
TEST(ParkEdgeFallRun, AStickHeldThroughAFallPushesTheSkaterOnIntoTheParkNotOffTheEdgeAgain)
{
	const HeldRide rides[] = {
	    {"the pipe's south edge", {PIPE_SPOT[0], PIPE_SPOT[1]}, 133},
	    {"the sun deck's east edge", {WATER_SPOT[0], WATER_SPOT[1]}, 75},
	    {"the garden's north-east corner", {WATER_SPOT[0], WATER_SPOT[1]}, -15},
	};
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::string script = TO_A_FREE_RIDE;
	for (const HeldRide& ride : rides)
	{
		script += teleportTo(ride.spot[0], ride.spot[1]) + turned(ride.turn) + "move 90 190\n";
		for (int frame = 0; frame < HELD_FRAMES; frame += PRINT_EVERY)
			script += "wait " + std::to_string(PRINT_EVERY) + "\nkey v\n";
		script += "up\nwait 2\n";
	}
	script += "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("held.txt", script)));
	EXPECT_EQ(0, game.wait(300)) << game.log();
	const std::vector<Position> spots = printedPositions(game.log());
	const size_t perRide = HELD_FRAMES / PRINT_EVERY;
	ASSERT_EQ(spots.size(), perRide * (sizeof rides / sizeof rides[0])) << game.log();

	for (size_t r = 0; r < sizeof rides / sizeof rides[0]; ++r)
	{
		const std::vector<Position> at(spots.begin() + r * perRide, spots.begin() + (r + 1) * perRide);
		const std::string edge = rides[r].edge;
		// It fell far below the park, then stands on it again: where it was put back.
		size_t fell = 0;
		while (fell < at.size() && at[fell].z > -1000)
			++fell;
		ASSERT_LT(fell, at.size()) << edge << ": it never fell off the park\n" << game.log();
		size_t back = fell;
		while (back < at.size() && std::fabs(at[back].z) > 1)
			++back;
		ASSERT_LT(back + 10, at.size()) << edge << ": it was not put back on the park in time\n" << game.log();
		// A hundred frames on, the held stick has pushed it well away from there...
		const Position& later = at[back + 10];
		EXPECT_GT(std::hypot(later.x - at[back].x, later.y - at[back].y), 300)
			<< edge << ": from (" << at[back].x << ", " << at[back].y << ") to (" << later.x << ", " << later.y << ")";
		// ...and to the end of the ride it never fell off the park again.
		for (size_t i = back; i < at.size(); ++i)
			EXPECT_GT(at[i].z, -1000) << edge << ": off the park again at (" << at[i].x << ", " << at[i].y << ")";
	}
}
