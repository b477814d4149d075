// The chase camera against the park's walls, on the real game driven by input scripts: wherever the skater is put
// (every challenge's start point, every point it is put back at after a fall, every spot of the map) and
// wherever it rides with a wall behind or beside it (the street's rim, the run-out, the pipes' end walls, the decks'
// sides and corners, the bowl, the fences and the kiosk), the camera is in neither the skater nor a wall, and the
// picture shows the skater; where it is put, from behind, with the park ahead over its head. V prints where the
// skater and the camera are every frame; a shot every 10 frames.
// The places come from the park the demo data builds, so that a wall or a point added to it is a place the road
// must reach.
#include "CareerGivers.h"
#include "ChaseCameraChecks.h"
#include "DemoDataGame.h"
#include "ParkPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// --- Rides in a free ride ----------------------------------------------------------------------------------------


//! A step of a ride: the map's spot, the stick held a way for so many frames, an ollie.
struct Leg
{
	enum Kind
	{
		TELEPORT, //!< to `spot`, then 60 frames where it was put, the stick touched at its centre
		TOUCH,    //!< the stick touched at its centre
		STILL,    //!< the stick not touched
		UP,       //!< pushed on
		LEFT,     //!< turned left (where it stands) or steered left (riding)
		RIGHT,
		CENTRED,  //!< the stick held at its centre: the skater rolls on or stands
		LET_GO,   //!< the stick let go
		BRAKE,    //!< pulled back
		OLLIE,
	} kind;
	int frames;
	MapSpot spot;
};
Leg teleport(MapSpot spot) { return {Leg::TELEPORT, 60, spot}; }
Leg touch() { return {Leg::TOUCH, 0, {}}; }
Leg still(int frames) { return {Leg::STILL, frames, {}}; }
Leg up(int frames) { return {Leg::UP, frames, {}}; }
Leg left(int frames) { return {Leg::LEFT, frames, {}}; }
Leg right(int frames) { return {Leg::RIGHT, frames, {}}; }
Leg centred(int frames) { return {Leg::CENTRED, frames, {}}; }
Leg brake(int frames) { return {Leg::BRAKE, frames, {}}; }
Leg letGo(int frames) { return {Leg::LET_GO, frames, {}}; }
Leg ollie() { return {Leg::OLLIE, 0, {}}; }

void play(WatchedScript& script, const Leg& leg)
{
	switch (leg.kind)
	{
	case Leg::TELEPORT:
		script.play("down 416 24\nwait 3\nup\nwait 20\ndown " + std::to_string(leg.spot.x) + " " +
		            std::to_string(leg.spot.y) + "\nwait 3\nup\n");
		script.watch(leg.frames);
		script.play("down 90 230\nwait 1\n");
		return;
	case Leg::TOUCH:
		script.play("down 90 230\nwait 1\n");
		return;
	case Leg::OLLIE:
		script.play(A_TAP);
		return;
	case Leg::UP:
		script.play("move 90 190\n");
		break;
	case Leg::LEFT:
		script.play("move 50 230\n");
		break;
	case Leg::RIGHT:
		script.play("move 130 230\n");
		break;
	case Leg::CENTRED:
		script.play("move 90 230\n");
		break;
	case Leg::BRAKE:
		script.play("move 90 270\n");
		break;
	case Leg::LET_GO:
		script.play("up\n");
		break;
	case Leg::STILL:
		break;
	}
	script.watch(leg.frames);
}

//! A ride, and what it is for.
struct Ride
{
	const char* along;
	std::vector<Leg> legs;
};

//! The rides of one game, from a free ride's start on.
typedef std::vector<Ride> Game;

const std::vector<Game> FREE_RIDES = {
	{
		{"the start point; north into the run-out and along it west to the street's west rim",
		 {still(30), touch(), up(230), brake(45)}},
		{"the street's spot; west into its rim, along it south round its south-west corner, along its south rim and "
		 "round its south-east corner north along its east rim",
		 {teleport(STREET_SPOT), left(67), up(300), brake(45)}},
		{"the street's spot; north-west into its north-west corner and east along its north rim",
		 {teleport(STREET_SPOT), left(20), up(250), brake(45)}},
		{"the kicker's spot; south-south-east into the street's east rim, along it into its south-east corner",
		 {teleport(KICKER_SPOT), right(126), up(200), brake(45)}},
	},
	{
		{"past the west end of the run-out onto the bowl's west rim, north along it onto the deck behind the bowl, "
		 "into its north-west corner, east along its far wall into its north-east corner and back south along the "
		 "bowl's east rim",
		 {touch(), left(20), up(40), ollie(), up(60), centred(90), up(150), brake(45)}},
		{"the water park's spot; into the bowl, its west wall",
		 {teleport(WATER_SPOT), right(205), up(90), right(110), up(100), brake(45)}},
		{"into the bowl, its north-west corner", {teleport(WATER_SPOT), right(205), up(160), right(100), up(100), brake(45)}},
	},
	{
		{"the pipe's spot; up the transfer along its west end, over onto the platform behind it and along its walls",
		 {teleport(PIPE_SPOT), left(12), up(160), right(100), up(100), brake(45)}},
		{"the pipe's spot; up the transfer a little west of north, over onto the platform, east along its north wall "
		 "into its north-east corner",
		 {teleport(PIPE_SPOT), left(6), up(165), brake(45)}},
		{"up the transfer along its east end, a crash on it, put back in the pipe",
		 {teleport(PIPE_SPOT), right(5), up(160), letGo(150)}},
		{"up the east pipe along its north end, a crash on its top, put back in the pipe",
		 {teleport(PIPE_SPOT), right(40), up(200), letGo(100)}},
	},
	{
		{"up the east pipe along its south end, off the pipe's south edge and put back there",
		 {teleport(PIPE_SPOT), right(72), up(200), letGo(150)}},
		{"over the east pipe onto its deck, its north side",
		 {teleport(PIPE_SPOT), right(67), up(115), left(56), up(100), brake(45)}},
		{"over the east pipe onto its deck, north along its far side into its north-east corner",
		 {teleport(PIPE_SPOT), right(60), up(260), brake(45)}},
		{"over the east pipe onto its deck, into its south-east corner and west along its south side",
		 {teleport(PIPE_SPOT), right(70), up(140), right(35), up(120), brake(45)}},
	},
	{
		{"the water park's spot; into the bowl, its north wall, then west along it",
		 {teleport(WATER_SPOT), right(170), up(150), left(60), up(100), brake(45)}},
		{"into the bowl, its north wall, turned away south",
		 {teleport(WATER_SPOT), right(170), up(150), left(100), up(100), brake(45)}},
		{"into the bowl, its north-east corner and east wall",
		 {teleport(WATER_SPOT), right(170), up(150), right(60), up(100), right(100), up(100), brake(45)}},
	},
	{
		{"the water park's spot; into the bowl, the west end of its pipe and up its curve",
		 {teleport(WATER_SPOT), right(205), up(195), left(100), up(100), brake(45)}},
		{"into the bowl, the east end of its pipe",
		 {teleport(WATER_SPOT), right(160), up(95), right(20), up(100), left(100), up(100), brake(45)}},
	},
	{
		{"the water park's spot; north to its north fence, east along it round its corner, south along its east fence "
		 "past the kiosk, off the garden's north-east corner and put back there",
		 {teleport(WATER_SPOT), right(5), up(200), right(67), up(150), letGo(150)}},
		{"east over the water park's east fence, off the park, put back north of the kiosk",
		 {teleport(WATER_SPOT), right(68), up(51), ollie(), up(60), letGo(150)}},
		{"east-south-east off the sun deck's east edge, put back south of the kiosk",
		 {teleport(WATER_SPOT), right(75), up(60), letGo(200)}},
	},
	{
		{"the pipe's spot; south off the pipe's south edge, put back west of the marked rails",
		 {teleport(PIPE_SPOT), right(133), up(60), letGo(150)}},
		{"south-east off the pipe's south edge, put back east of the marked rails",
		 {teleport(PIPE_SPOT), right(110), up(60), letGo(200)}},
		{"the water park's spot; west across the plaza along the bowl's south rim, off the park west of the bowl, put "
		 "back on the bowl's floor",
		 {teleport(WATER_SPOT), left(67), up(150), letGo(200)}},
	},
};

//! Whether some print stands within `reach` of the box of the piece seen from above, at a height from just under
//! its foot to above its top.
bool passedBy(const std::vector<CameraPrint>& prints, const fixtures::level::Piece& wall, double reach)
{
	const fixtures::bdae::Box& b = wall.box;
	for (const CameraPrint& p : prints)
	{
		const double dx = std::max({b.min.x - p.skater.x, 0.0, p.skater.x - b.max.x});
		const double dy = std::max({b.min.y - p.skater.y, 0.0, p.skater.y - b.max.y});
		if (std::hypot(dx, dy) <= reach && p.skater.z >= b.min.z - 50 && p.skater.z <= b.max.z + 200)
			return true;
	}
	return false;
}

bool passedNear(const std::vector<CameraPrint>& prints, double x, double y, double reach)
{
	for (const CameraPrint& p : prints)
		if (std::hypot(p.skater.x - x, p.skater.y - y) <= reach && p.skater.z > -300)
			return true;
	return false;
}

//! Where two walls meet at a corner seen from above: their boxes, one long along x and the other along y, touch.
struct Corner
{
	std::string walls;
	double x, y;
};
std::vector<Corner> cornersOf(const std::vector<fixtures::level::Piece>& walls)
{
	const auto alongX = [](const fixtures::bdae::Box& b) { return b.max.x - b.min.x > b.max.y - b.min.y; };
	std::vector<Corner> corners;
	for (size_t i = 0; i < walls.size(); ++i)
		for (size_t j = i + 1; j < walls.size(); ++j)
		{
			const fixtures::bdae::Box &a = walls[i].box, &b = walls[j].box;
			const double x0 = std::max(a.min.x, b.min.x) - 1, x1 = std::min(a.max.x, b.max.x) + 1;
			const double y0 = std::max(a.min.y, b.min.y) - 1, y1 = std::min(a.max.y, b.max.y) + 1;
			if (alongX(a) != alongX(b) && x0 <= x1 && y0 <= y1 && std::max(a.min.z, b.min.z) < std::min(a.max.z, b.max.z))
				corners.push_back({walls[i].name + " and " + walls[j].name, (x0 + x1) / 2, (y0 + y1) / 2});
		}
	return corners;
}
} // namespace

// Each game plays its rides from a free ride's start, the games at once. Every print and shot of them is judged;
// together they pass by every wall and corner of the park, and stand at every point a fall or a crash puts the
// skater back at that a ride can reach and at every spot of the map.
TEST(ChaseCameraRoad, AlongEveryWallAndWhereverTheSkaterIsPutBackTheCameraShowsTheSkaterFromOutsideItAndTheWalls)
{
	const ParkPlaces park;
	std::vector<std::unique_ptr<DemoDataGame>> games;
	std::vector<WatchedScript> scripts;
	for (const Game& rides : FREE_RIDES)
	{
		games.emplace_back(new DemoDataGame);
		ASSERT_TRUE(games.back()->makeFolder());
		scripts.emplace_back(games.back()->scratch("shots"));
		scripts.back().play(TO_A_FREE_RIDE);
		for (const Ride& ride : rides)
		{
			for (const Leg& leg : ride.legs)
				play(scripts.back(), leg);
			if (ride.legs.back().kind != Leg::LET_GO)
				scripts.back().play("up\n");
		}
		ASSERT_TRUE(games.back()->start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                                games.back()->inputScript("rides.txt", scripts.back().text())));
	}
	std::vector<CameraPrint> all;
	for (size_t g = 0; g < games.size(); ++g)
	{
		DemoDataGame& game = *games[g];
		EXPECT_EQ(0, game.wait(600)) << game.log();
		const std::vector<CameraPrint> prints = printedCameraPlaces(game.log());
		ASSERT_EQ(prints.size(), scripts[g].prints()) << game.log();
		std::string rides;
		for (const Ride& ride : FREE_RIDES[g])
			rides += std::string("\n  ") + ride.along;
		EXPECT_EQ(cameraFaults(park, prints, scripts[g]), "") << "game " << g << ":" << rides;
		// Wherever it is put (at a spot of the map, back after a fall), from the frame after: seen from behind.
		for (const size_t put : putBacks(skaterPlaces(prints)))
			EXPECT_EQ(viewFaults(prints, scripts[g], put + 1), "") << "game " << g << ":" << rides;
		all.insert(all.end(), prints.begin(), prints.end());
	}

	// The rides' reach: every wall, every corner, every point a fall off the park puts the skater back at and every
	// spot of the map. The points a crash puts it back at are the wall crash road's, which holds the camera to the
	// same rules.
	for (const fixtures::level::Piece& wall : park.walls())
		EXPECT_TRUE(passedBy(all, wall, 150)) << "no ride along " << wall.name;
	for (const Corner& corner : cornersOf(park.walls()))
		EXPECT_TRUE(passedNear(all, corner.x, corner.y, 200)) << "no ride into the corner of " << corner.walls;
	for (const ParkPoint& point : park.fallPutBacks())
		EXPECT_TRUE(passedNear(all, point.x, point.y, 40)) << "never put back at " << point.name;
	for (const TeleportSpot& spot : teleportSpots())
		EXPECT_TRUE(passedNear(all, spot.x, spot.y, 40)) << "never at the map's spot " << spot.label;
}

// Each challenge with a start point, started at its giver in a career past the tutorial: the skater is put at the
// start and waits there with the clock running, the camera showing it. The games at once, each from the saves of
// one run that left the tutorial.
TEST(ChaseCameraRoad, AtEveryChallengesStartTheCameraShowsTheSkaterFromOutsideItAndTheWalls)
{
	const ParkPlaces park;
	DemoDataGame tutorial;
	ASSERT_TRUE(tutorial.makeFolder());
	ASSERT_TRUE(tutorial.start(CAREER_ENVIRONMENT + tutorial.inputScript("leave.txt", leaveTheTutorial())));
	ASSERT_EQ(0, tutorial.wait(180)) << tutorial.log();

	const std::vector<ParkPoint>& starts = park.challengeStarts();
	std::vector<std::unique_ptr<DemoDataGame>> games;
	std::vector<WatchedScript> scripts;
	for (const ParkPoint& start : starts)
	{
		const GiverChoice* choice = giverChoiceOf(std::stoi(start.name.substr(start.name.find('=') + 1)));
		ASSERT_NE(choice, nullptr) << "no giver a run reaches offers " << start.name;
		games.emplace_back(new DemoDataGame);
		ASSERT_TRUE(games.back()->makeFolder());
		for (const auto& file : std::filesystem::directory_iterator(tutorial.folder()))
			if (file.path().extension() == ".sav")
				std::filesystem::copy_file(file.path(), games.back()->path(file.path().filename().string()),
				                           std::filesystem::copy_options::overwrite_existing);
		scripts.emplace_back(games.back()->scratch("shots"));
		scripts.back().play(toTheChallengesStart(*choice));
		scripts.back().watch(150);
		ASSERT_TRUE(games.back()->start(CAREER_ENVIRONMENT + games.back()->inputScript("start.txt", scripts.back().text())));
	}
	for (size_t s = 0; s < starts.size(); ++s)
	{
		DemoDataGame& game = *games[s];
		EXPECT_EQ(0, game.wait(300)) << game.log();
		const std::vector<CameraPrint> prints = printedCameraPlaces(game.log());
		ASSERT_EQ(prints.size(), scripts[s].prints()) << game.log();
		// Put at the start; from a second on, past the fade, every shot is judged.
		size_t there = 0;
		while (there < prints.size() &&
		       std::hypot(prints[there].skater.x - starts[s].x, prints[there].skater.y - starts[s].y) > 30)
			++there;
		ASSERT_LT(there, prints.size()) << starts[s].name << ": never at its start point\n" << game.log();
		EXPECT_EQ(cameraFaults(park, prints, scripts[s], there, there + 30), "") << starts[s].name;
		EXPECT_EQ(viewFaults(prints, scripts[s], there + 30), "") << starts[s].name;
	}
}
