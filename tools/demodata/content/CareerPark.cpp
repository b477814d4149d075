// The park's career: ten challenge givers, four in the street, four in the pipe and two in the bowl (the world
// places at most four givers' effects in an area), between them offering a challenge of every kind, and beside
// each the place where its challenges are played. A giver's zone carries the id of the giver's first challenge
// (the skater finds the giver from it, and the giver's list in "PlayerChallengeSlowDown.graphml" is chosen by
// it); the giver's stand carries the giver's number (the world shows the giver done from it). A started
// challenge puts the skater at its start point, where one is given, facing along the lane it is played in.
//
// Every place is drawn in the colour of its kind: magenta zones are not drawn, only the things a player rides.
#include "content/CareerPark.h"
#include "content/ParkPalette.h"

#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/BdaeWriter.h"
#include "fixtures/ImageFileWriter.h"
#include "fixtures/LevelFileWriter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using fixtures::bdae::Box;
using fixtures::bdae::Color;
using fixtures::level::Piece;

using palette::METAL;
using palette::POOL;
using palette::RAIL_LINE;
using palette::STONE;
using palette::WATER;
using palette::ZONE;
const Color RAMP = palette::WOOD;
// The career's own colours: the nose manual's belt, the mega ramp, the cans and the caravan.
const Color BELT{60, 60, 60, 255}, MEGA{200, 80, 40, 255}, CAN{220, 30, 30, 255}, CARAVAN{235, 235, 215, 255};

//! A challenge giver: its number, the first challenge it offers (its zone's id), the character standing there
//! ("NPC=7" the first of the givers' two characters, any other number the second), where it stands and the
//! zone in front of it that stops a skater riding in.
struct Giver
{
	int giver;
	int zoneChallenge;
	int character;
	float x, y;
	Box zone;
	//! The height of the floor it stands on.
	float floor = 0;
};

// The street's givers: the score, lap and trick list beside the start's lane; the nose manual run at the
// street's west edge, north of its belt in the back left corner (due west of the start a skater rides to it
// clear of the first rail); the king's rail and the roof of the first box, beside the box and the rail's north
// end, where a skater pushed off from the start rides in clear of the street's rails; the fountain's loop.
const Giver STREET_GIVERS[] = {
	{1, 1, 7, -330, 1150, {{-250, 1000, 0}, {250, 1300, 300}}},
	{6, 12, 2, -1700, -200, {{-1950, -150, 0}, {-1750, 50, 300}}},
	{12, 21, 7, -1080, 350, {{-1000, 250, 0}, {-800, 450, 300}}},
	{17, 33, 2, 870, -1730, {{950, -1820, 0}, {1150, -1640, 300}}},
};
//! The bowl's floor, below the street's.
const float BOWL_FLOOR = -180;
// The bowl's givers: the lip king, in the bowl's west half, where a skater who passed west of the street's
// run-out and dropped into the bowl from the west end of its south side rolls in; and, its mirror in the east
// half, the king, the caravan's trick list and the cans of the third list (the pipe has its four already; a
// challenge taken here is played where its start point stands).
const Giver BOWL_GIVERS[] = {
	{8, 28, 7, -430, 2700, {{-760, 2600, BOWL_FLOOR}, {-480, 2850, BOWL_FLOOR + 300}}, BOWL_FLOOR},
	{5, 9, 2, 430, 2700, {{480, 2600, BOWL_FLOOR}, {760, 2850, BOWL_FLOOR + 300}}, BOWL_FLOOR},
};
// The pipe's givers: the transfer; the valve, flying bullet and cans; the three marked rails, cans and trick
// list; the high score and the mega ramp. The first two stand at the south end of their lanes, the lanes
// running north; the valve's giver stands a little north of the transfer's, so that a skater turned towards it
// at the start rides past the transfer's zone into its own. The other two stand where a skater turned at the
// start rides straight into their zones without crossing another's: the three rails' giver beyond the gap
// between the transfer ramp and its deck, the mega ramp's where the pipe meets the street, short of the ramp.
const Giver PIPE_GIVERS[] = {
	{2, 4, 7, 2080, -720, {{2150, -820, 0}, {2350, -620, 300}}},
	{3, 5, 2, 2430, -620, {{2500, -720, 0}, {2700, -520, 300}}},
	{13, 29, 7, 2455, 260, {{2380, 20, 0}, {2530, 220, 300}}},
	{16, 37, 2, 2065, -290, {{2000, -250, 0}, {2130, -50, 300}}},
};

//! The givers' zones and stands, for an information map.
std::vector<Piece> giverPieces(const Giver* givers, size_t count)
{
	std::vector<Piece> pieces;
	for (size_t i = 0; i < count; ++i)
	{
		const Giver& g = givers[i];
		const std::string n = std::to_string(g.giver);
		pieces.push_back({"giverzone" + n, "zone=giver" + n + "\n_NPC\nchallengeid=" + std::to_string(g.zoneChallenge),
		                  g.zone, ZONE});
		pieces.push_back({"giver" + n, "NPC=" + std::to_string(g.character) + "\nchallengeid=" + n,
		                  {{g.x - 20, g.y - 20, g.floor - 1}, {g.x + 20, g.y + 20, g.floor + 1}}, ZONE});
	}
	return pieces;
}

//! A grind spline through the points, marked with the user text.
Piece spline(const std::string& name, const std::string& userText, std::vector<fixtures::bdae::Vec3> points)
{
	Box box{points.front(), points.front()};
	for (const fixtures::bdae::Vec3& p : points)
	{
		box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
		box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z) + 1};
	}
	Piece piece{name, userText, box, RAIL_LINE};
	piece.rail = std::move(points);
	return piece;
}

//! A straight rail along y at x from y0 to y1, grinded as "GRIND" with the marks, set flush in the floor (only
//! drawn: the floor carries the skater), as the pipe's short lanes have them, so that a board coming down with
//! B held meets it wherever it lands.
struct Rail
{
	Piece body, line;
};
Rail flushRailAlongY(const std::string& name, float x, float y0, float y1, const std::string& marks)
{
	return {{name, "", {{x - 5, y0, 0}, {x + 5, y1, 1}}, METAL},
	        spline(name + "-spline", "GRIND" + marks, {{x, y0, 0.5f}, {x, y1, 0.5f}})};
}

//! What one area gets: pieces for its physical and drawn maps (`solid`), for the drawn map only (`drawn`)
//! and for its information map (`information`, ahead of the area's own zones so that they are found first).
struct Places
{
	std::vector<Piece> solid, drawn, information;
	void add(const Rail& rail)
	{
		drawn.push_back(rail.body);
		information.push_back(rail.line);
	}
};

//! Where a challenge starts: the skater is put there, facing along its lane (yaw in degrees, 0 facing north,
//! 90 east), so that a ride straight ahead meets what the challenge needs.
struct ChallengeStart
{
	int challenge;
	float x, y, yaw;
	float floor = 0;
};
const ChallengeStart CHALLENGE_STARTS[] = {
	{2, 300, -1500, 0},  // the lap: through its two waypoints, north of it; the chase camera clear of the south rim
	{4, 2150, 300, 4},   // the transfer: up the quarter pipe's west part, a little east of north
	{5, 2600, -500, 0},  // the valve: its rail ahead, through the valve
	{6, 3300, 300, 0},   // the flying bullet: its target ahead
	{8, 2660, -450, 0},  // the cans: within reach on the left, the caravan clear on the right
	{12, -1850, -1600, 0}, // the nose manual: the belt ahead, through its start zone to its end zone
	{21, -900, -1000, 0}, // the king: its rail ahead, grinded end to end
	{23, -500, 0, 0},    // the roof: the first box ahead, its top within an ollie
	{29, 3050, -990, 0},   // the three marked rails: in a line ahead
	{10, 2990, -400, 0},   // the caravan's trick list: the rail along the caravan's east side ahead
	{40, 3490, -900, 0},  // the mega ramp: straight ahead up the ramp
	{33, 1380, -1490, -90}, // the fountain: west along the tangent of its ring's south point
	{28, 0, 3100, 0, BOWL_FLOOR}, // the lip king: the bowl's quarter pipe ahead, its coping at the top
};

// --- The street ----------------------------------------------------------------------------------------

//! The lap (challenge 2): its two waypoints in a line north of its start, the second ending it.
void lapWaypoints(Places& street)
{
	street.information.push_back({"lap1", "zone=lap1\ntimelap=1", {{200, -1300, 0}, {400, -1100, 200}}, ZONE});
	street.information.push_back({"lap2", "zone=lap2\ntimelap=2\ntimelapend", {{200, -300, 0}, {400, -100, 200}}, ZONE});
}

//! The nose manual run (challenge 12): a belt carrying the skater north, a start zone at its south end and an
//! end zone a little past its middle, within the reach of one nose manual's balance from the start zone.
void manualRun(Places& street)
{
	street.solid.push_back({"belt", "P=17\nP=26\nDIRECTION=0,1,0", {{-1950, -1550, 0}, {-1750, -750, 2}}, BELT});
	street.information.push_back({"manualstart", "zone=manualstart\nmanualstart", {{-1950, -1500, 0}, {-1750, -1400, 200}}, ZONE});
	street.information.push_back({"manualend", "zone=manualend\nmanualend", {{-1950, -1150, 0}, {-1750, -1050, 200}}, ZONE});
}

//! The king's rail (challenge 21), south of its giver: grinded end to end it scores the goal, and it is short
//! enough to be grinded end to end before the grind's balance runs out.
void kingRail(Places& street)
{
	street.add(flushRailAlongY("kingrail", -900, -800, -150, "\nchallengeid=21"));
}

//! The fountain (challenge 33): a basin with a rail set flush in the floor around it, a ring of sixteen sides
//! (gentle enough corners for a grind to follow it round, short enough to go round before the grind's balance
//! runs out). The spline ends where it starts: a grind rides on round it.
void fountain(Places& street)
{
	const float cx = 1050, cy = -1400, radius = 90;
	const int SIDES = 16;
	street.solid.push_back({"fountain", "P=25", {{cx - 55, cy - 55, 0}, {cx + 55, cy + 55, 40}}, STONE});
	street.drawn.push_back({"fountainwater", "", {{cx - 45, cy - 45, 40}, {cx + 45, cy + 45, 41}}, WATER});
	std::vector<fixtures::bdae::Vec3> ring;
	for (int k = 0; k <= SIDES; ++k)
	{
		// From the ring's south point round to it again, clockwise seen from above.
		const float a = -1.5707963f - 6.2831853f * static_cast<float>(k % SIDES) / SIDES;
		ring.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a), 0.5f});
	}
	for (int k = 0; k < SIDES; ++k)
	{
		const fixtures::bdae::Vec3 &a = ring[k], &b = ring[k + 1];
		street.drawn.push_back({"fountainrail" + std::to_string(k), "",
		                        {{std::min(a.x, b.x) - 5, std::min(a.y, b.y) - 5, 0},
		                         {std::max(a.x, b.x) + 5, std::max(a.y, b.y) + 5, 1}},
		                        METAL});
	}
	street.information.push_back(spline("fountain-spline", "GRIND\nchallengeid=33", ring));
}

// --- The pipe ------------------------------------------------------------------------------------------

//! A quarter pipe of the pool kind rising north (or east) across `from` to `to` (its west and east edges, or
//! its south and north ones), from its foot on a floor at height `floor` up to its lip `radius` above that
//! floor and `radius` further on: its curve six ramps each 15 degrees steeper than the one before (the top
//! two steep enough to be vert), each on a stand, in `colour`. Its two ends are walled as high as its curve: the
//! side of a ramp is steep enough to stand the skater on, and nobody should ride one.
struct QuarterPipe
{
	const char* name;
	float from, to, foot, radius, floor;
	Color colour;
	bool risesEast = false;
	float lip() const { return foot + radius; }
	float lipZ() const { return floor + radius; }
	//! The box between two distances along the rise, from z0 to z1.
	Box between(float along0, float along1, float z0, float z1) const { return across(from, to, along0, along1, z0, z1); }
	//! The box between two places across the pipe and two distances along its rise, from z0 to z1.
	Box across(float c0, float c1, float along0, float along1, float z0, float z1) const
	{
		return risesEast ? Box{{along0, c0, z0}, {along1, c1, z1}} : Box{{c0, along0, z0}, {c1, along1, z1}};
	}
};
void addQuarterPipe(Places& area, const QuarterPipe& pipe)
{
	const int SEGMENTS = 6, FIRST_WALLED_SEGMENT = 2;
	auto at = [&pipe](int k, float& along, float& z) {
		const float a = 1.5707963f * static_cast<float>(k) / SEGMENTS;
		along = pipe.foot + pipe.radius * std::sin(a);
		z = pipe.floor + pipe.radius * (1.0f - std::cos(a));
	};
	for (int k = 0; k < SEGMENTS; ++k)
	{
		float along0, z0, along1, z1;
		at(k, along0, z0);
		at(k + 1, along1, z1);
		const std::string n = std::to_string(k + 1);
		Piece ramp{pipe.name + std::string("ramp") + n, "P=5", pipe.between(along0, along1, z0, z1), pipe.colour};
		ramp.rampUpY = !pipe.risesEast;
		ramp.rampUpX = pipe.risesEast;
		ramp.openBelow = true;
		area.solid.push_back(ramp);
		if (z0 > pipe.floor)
		{
			Piece stand{pipe.name + std::string("stand") + n, "P=2", pipe.between(along0, along1, pipe.floor, z0), pipe.colour};
			stand.openBelow = true;
			area.solid.push_back(stand);
		}
		// Below the walled ends the curve rises too little for its sides to stand a skater on: it rolls over them.
		if (k >= FIRST_WALLED_SEGMENT)
			for (const float c : {pipe.from, pipe.to - RIM_WIDTH})
				area.solid.push_back(rimWall(pipe.name + std::string("end") + std::to_string(int(c)) + "-" + n,
				                             pipe.across(c, c + RIM_WIDTH, along0, along1, pipe.floor, z1)));
	}
}

//! The transfer (challenge 4): a quarter pipe rising north along the pipe's north side, a deck behind its lip
//! (the sun deck's platform carries it on north).
//! Its west part is marked 1 and its east part 2: a skater riding up the west part a little east of north
//! flies from the vert along the face and comes down on the east part.
const float TRANSFER_SPLIT = 2340, TRANSFER_FOOT = 610;
const QuarterPipe TRANSFER_PIPE{"transfer", TRANSFER_WEST, TRANSFER_EAST, TRANSFER_FOOT, TRANSFER_LIP_Z, 0, RAMP};
void transferRamps(Places& pipe)
{
	addQuarterPipe(pipe, TRANSFER_PIPE);
	pipe.solid.push_back({"transferdeck", "P=17",
	                      TRANSFER_PIPE.between(TRANSFER_PIPE.lip(), 1000, 0, TRANSFER_PIPE.lipZ()), RAMP});
	// Its two ends are walled at its vert, in line with the walls along the sun deck's platform.
	for (const float x : {TRANSFER_WEST, TRANSFER_EAST - RIM_WIDTH})
		pipe.solid.push_back(rimWall("transferend" + std::to_string(int(x)),
		                             {{x, TRANSFER_PIPE.lip() - RIM_BEFORE_LIP, 0},
		                              {x + RIM_WIDTH, 1000, TRANSFER_LIP_Z + RIM_ABOVE_LIP}}));
	pipe.information.push_back({"transfer1", "zone=transfer1\ntransfer=1",
	                            {{TRANSFER_WEST, TRANSFER_FOOT, 0}, {TRANSFER_SPLIT, 1000, 2000}}, ZONE});
	pipe.information.push_back({"transfer2", "zone=transfer2\ntransfer=2",
	                            {{TRANSFER_SPLIT, TRANSFER_FOOT, 0}, {TRANSFER_EAST, 1000, 2000}}, ZONE});
}

//! The valve (challenge 5): a rail through a valve zone; the flying bullet's target (challenge 6) at the far
//! corner of the pipe.
void valveAndTarget(Places& pipe)
{
	pipe.add(flushRailAlongY("valverail", 2600, -400, 600, ""));
	pipe.information.push_back({"valve", "zone=valve\nvalvechallenge", {{2550, 100, 0}, {2650, 300, 200}}, ZONE});
	pipe.information.push_back({"target", "zone=target\nflyingbullet", {{3200, 600, 0}, {3400, 800, 300}}, ZONE});
}

//! The three marked rails (challenge 29): grind ids 1 to 3, one after the other in a lane running north, each
//! 200 long with 210 of floor between them: a skater holding B from an ollie on grinds each in turn, stopping
//! past each (a grind counts as the skater rolls off it) and pushing on onto the next.
const float MARKED_RAILS_X = 3050, FIRST_MARKED_RAIL_Y = -560, MARKED_RAIL_LENGTH = 200, MARKED_RAIL_GAP = 210;
void threeRails(Places& pipe)
{
	for (int n = 1; n <= 3; ++n)
	{
		const float y0 = FIRST_MARKED_RAIL_Y + (n - 1) * (MARKED_RAIL_LENGTH + MARKED_RAIL_GAP);
		pipe.add(flushRailAlongY("markedrail" + std::to_string(n), MARKED_RAILS_X, y0, y0 + MARKED_RAIL_LENGTH,
		                         "\ngrind=" + std::to_string(n) + "\nchallengeid=29"));
	}
}

//! The mega ramp (challenge 40): a quarter pipe of the mega kind rising north, so steep (68 degrees) that a
//! skater riding straight up it leaves it "from vert" and comes down on the rail along its lip; an ollie off
//! that grind, still in the air from vert, is the mega ramp's jump.
void megaRamp(Places& pipe)
{
	Piece ramp{"megaramp", "P=6", {{3400, 380, 0}, {3580, 500, 300}}, MEGA};
	ramp.rampUpY = true;
	pipe.solid.push_back(ramp);
	pipe.information.push_back(spline("megaramp-spline", "GRIND\nchallengeid=40", {{3400, 500, 300}, {3580, 500, 300}}));
}

//! How far a deck runs on behind a quarter pipe's lip: a skater leaving the vert with the stick held up flies on over
//! the lip (the faster, the further: some 700 at speed class 3) and comes down on it, short of its far side, where
//! a rim stops a skater riding on. Off that side is nothing: the rim stands higher than an ollie rises (about 120),
//! so that one ollying at it crashes against it and is put back on the deck.
const float DECK_BEHIND_LIP = 1800, FAR_RIM_HIGH = 200;

//! The deck `top` (a level box whose top is the lip's height) and the rim along its three open sides (all but the
//! side facing -x, `openTowardsX`, or -y): lower on its far side, at the park's outer edge, high on the two that
//! run on from the pipe's ends.
void addDeck(Places& area, const std::string& name, const Box& top, bool openTowardsX, Color colour)
{
	area.solid.push_back({name, "P=17", top, colour});
	const float z0 = top.min.z, low = top.max.z + FAR_RIM_HIGH, high = top.max.z + RIM_ABOVE_LIP, w = RIM_WIDTH;
	const Box far = openTowardsX ? Box{{top.max.x, top.min.y, z0}, {top.max.x + w, top.max.y, low}}
	                             : Box{{top.min.x, top.max.y, z0}, {top.max.x, top.max.y + w, low}};
	const Box sideA = openTowardsX ? Box{{top.min.x, top.min.y - w, z0}, {top.max.x + w, top.min.y, high}}
	                               : Box{{top.min.x - w, top.min.y, z0}, {top.min.x, top.max.y + w, high}};
	const Box sideB = openTowardsX ? Box{{top.min.x, top.max.y, z0}, {top.max.x + w, top.max.y + w, high}}
	                               : Box{{top.max.x, top.min.y, z0}, {top.max.x + w, top.max.y + w, high}};
	area.solid.push_back(outerWall(name + "wall", far));
	area.solid.push_back(rimWall(name + "wallside1", sideA));
	area.solid.push_back(rimWall(name + "wallside2", sideB));
}

//! The pipe's east end: a quarter pipe rising east across the whole area, its lip level with a deck that runs
//! on east behind it, a metal coping on the lip carrying a lip spline, so that a skater riding east goes up
//! it, flies from its vert or stalls on its coping, and comes back down into the pipe, or over the lip onto the
//! deck. Its foot stands 70 east of the mega ramp's side, room enough to ride north between them.
const QuarterPipe EAST_PIPE{"eastpipe", -1000, 1000, 3650, 250, 0, RAMP, true};
void eastQuarterPipe(Places& pipe)
{
	addQuarterPipe(pipe, EAST_PIPE);
	const float x = EAST_PIPE.lip(), z = EAST_PIPE.lipZ();
	addDeck(pipe, "eastdeck", EAST_PIPE.between(x, x + DECK_BEHIND_LIP, 0, z), true, RAMP);
	// The walls of the deck's sides run on along the pipe's two ends at its vert.
	for (const float y : {EAST_PIPE.from - RIM_WIDTH, EAST_PIPE.to})
		pipe.solid.push_back(rimWall("eastpipeend" + std::to_string(int(y)),
		                             {{x - RIM_BEFORE_LIP, y, EAST_PIPE.floor}, {x, y + RIM_WIDTH, z + RIM_ABOVE_LIP}}));
	pipe.drawn.push_back({"eastcoping", "", {{x - 6, EAST_PIPE.from, z - 6}, {x + 6, EAST_PIPE.to, z + 3}}, METAL});
	pipe.information.push_back(spline("eastcoping-spline", "LIP", {{x, EAST_PIPE.from, z}, {x, EAST_PIPE.to, z}}));
}

//! The level's own pipe ends east in a block and a deck before it that nothing can ride: the east quarter pipe
//! takes their place.
void withoutTheBlockAtThePipesEnd(fixtures::level::Area& pipe)
{
	for (auto& scene : pipe.scenes)
		scene.second.erase(std::remove_if(scene.second.begin(), scene.second.end(),
		                                  [](const Piece& piece) { return piece.name == "quarterpipe" || piece.name == "deck"; }),
		                   scene.second.end());
}

//! The caravan: its body, and a rail set flush in the floor along its east side, which belongs to challenge 10:
//! the trick list ends with a grind along it (a skater rolling north from the challenge's start ollies onto it
//! with B held). The caravan itself, with its clips and its foreman, is the trigger object of the pipe's gameplay
//! map.
const Box CARAVAN_BODY{{2700, 500, 0}, {2950, 650, 120}};
const float CARAVAN_RAIL_X = CARAVAN_BODY.max.x + 40;
void caravanBody(Places& pipe)
{
	pipe.solid.push_back({"caravanbody", "P=25", CARAVAN_BODY, CARAVAN});
	pipe.add(flushRailAlongY("caravanrail", CARAVAN_RAIL_X, -300, 650, "\nchallengeid=10"));
}

//! The cans: three for challenge 8 east of the valve rail, three for challenge 30 north of the first two
//! marked rails, each three in a line northwards; each an attach point of the pipe's collectable map that holds "can.bdae".
std::vector<Piece> cans()
{
	std::vector<Piece> points;
	auto add = [&](int challenge, float x, float y) {
		const std::string n = std::to_string(points.size() + 1);
		points.push_back({"can" + n, "attach=can.bdae\npickup\nchallengeid=" + std::to_string(challenge),
		                  {{x - 10, y - 10, 0}, {x + 10, y + 10, 60}}, ZONE});
	};
	for (float y : {-300.0f, 0.0f, 300.0f})
		add(8, 2750, y);
	for (float y : {450.0f, 650.0f, 850.0f})
		add(30, 3125, y);
	return points;
}

//! The caravan's model: a body with a door and the foreman inside it, and its clips: at rest, shaking as a grind
//! hits it, and the foreman's scene (he steps out of the door, stands there and goes back in).
const Color FOREMAN{180, 240, 20, 255};
const char* const FOREMAN_SCENE = "caravan_npc_reaction";
std::vector<uint8_t> caravanModel()
{
	const float w = (CARAVAN_BODY.max.x - CARAVAN_BODY.min.x) / 2, d = (CARAVAN_BODY.max.y - CARAVAN_BODY.min.y) / 2;
	Piece body{"caravan_body", "", {{-w, -d, 0}, {w, d, CARAVAN_BODY.max.z}}, CARAVAN};
	Piece door{"caravan_door", "", {{-w + 30, -d - 2, 10}, {-w + 80, -d, 100}}, {150, 60, 40, 255}};
	// The foreman at the door's place inside the body, where he is hidden until his scene.
	const fixtures::bdae::Vec3 inside{-w + 55, -d + 30, 10}, outside{-w + 55, -d - 40, 0};
	Piece foreman{"caravan_foreman", "", {{inside.x - 15, inside.y - 10, inside.z}, {inside.x + 15, inside.y + 10, inside.z + 95}},
	              FOREMAN};
	fixtures::bdae::Scene scene = fixtures::level::piecesScene({body, door, foreman});
	const int32_t POSITION = 1;
	const fixtures::bdae::Vec3 at{0, 0, CARAVAN_BODY.max.z / 2};
	// At rest from 0 to 1000 ms; shaking from 1001 to 1601 ms, side to side; the foreman's scene from 2000 to
	// 5000 ms.
	scene.clips = {{"caravan_idle", 0, 1000}, {"caravan_inpact_by_grind", 1001, 1601}, {FOREMAN_SCENE, 2000, 5000}};
	std::vector<int32_t> times = {0, 1000, 1001, 1151, 1301, 1451, 1601};
	std::vector<float> values;
	for (float side : {0.0f, 0.0f, 0.0f, 12.0f, -12.0f, 12.0f, 0.0f})
		values.insert(values.end(), {at.x + side, at.y, at.z});
	scene.animations.push_back(fixtures::bdae::Animation::keyed("caravan-shake", "caravan_body-node", POSITION, times, values));
	// The foreman's node stands at his box's centre.
	const float centre = 95.0f / 2;
	std::vector<float> steps;
	for (const fixtures::bdae::Vec3& p : {inside, inside, outside, outside, inside})
		steps.insert(steps.end(), {p.x, p.y, p.z + centre});
	scene.animations.push_back(fixtures::bdae::Animation::keyed("foreman-steps", "caravan_foreman-node", POSITION,
	                                                            {0, 2000, 2400, 4600, 5000}, steps));
	return fixtures::bdae::writeBdae(scene);
}

//! The pipe's gameplay map: the caravan, resting, with its trigger box around it; a won trick list of challenge
//! 10 plays the foreman's scene.
std::vector<uint8_t> pipeGameplayMap()
{
	fixtures::ObjectMapWriter::Trigger caravan = demoTrigger("caravan", (CARAVAN_BODY.min.x + CARAVAN_BODY.max.x) / 2,
	                                                         (CARAVAN_BODY.min.y + CARAVAN_BODY.max.y) / 2);
	caravan.animEnter = FOREMAN_SCENE;
	caravan.animOut = "caravan_idle";
	caravan.boundingPos1 = {CARAVAN_BODY.min.x - 50, CARAVAN_BODY.min.y - 50, 0};
	caravan.boundingPos2 = {CARAVAN_BODY.max.x + 50, CARAVAN_BODY.max.y + 50, 300};
	return fixtures::ObjectMapWriter().trigger(caravan).bytes();
}

// --- The bowl ------------------------------------------------------------------------------------------

//! The lip king's quarter pipe (challenge 28), against the bowl's north wall: its lip level with the wall's top,
//! where a metal coping carries the lip spline. A skater riding straight up it with B held stalls on the coping
//! as it arrives there from the vert; one leaving the vert with the stick held up comes down on the deck behind
//! the wall, level with its top, as wide as the bowl. The walls of the deck's sides run on south along the bowl's
//! sides as far as the pipe's vert: a flight from its vert along the bowl's north wall comes back down into the bowl.
const QuarterPipe BOWL_PIPE{"bowlpipe", -400, 400, 3720, 180, BOWL_FLOOR, POOL};
const float BOWL_HALF_WIDTH = 1000, BOWL_NORTH = 4000;
void lipCoping(Places& bowl)
{
	addQuarterPipe(bowl, BOWL_PIPE);
	const float y = BOWL_PIPE.lip(), z = BOWL_PIPE.lipZ();
	addDeck(bowl, "bowldeck", {{-BOWL_HALF_WIDTH, BOWL_NORTH, z - 20}, {BOWL_HALF_WIDTH, y + DECK_BEHIND_LIP, z}}, false,
	        STONE);
	for (const float x : {-BOWL_HALF_WIDTH - RIM_WIDTH, BOWL_HALF_WIDTH})
		bowl.solid.push_back(rimWall("bowlside" + std::to_string(int(x)),
		                             {{x, y - RIM_BEFORE_LIP, BOWL_FLOOR - 20}, {x + RIM_WIDTH, BOWL_NORTH, z + RIM_ABOVE_LIP}}));
	bowl.drawn.push_back({"bowlcoping", "", {{BOWL_PIPE.from, y - 6, z - 6}, {BOWL_PIPE.to, y + 6, z + 3}}, METAL});
	bowl.information.push_back(spline("bowlcoping-spline", "LIP\nchallengeid=28", {{BOWL_PIPE.from, y, z}, {BOWL_PIPE.to, y, z}}));
}

//! The level's bowl has sides of the pool kind, sheer from its floor to the street: a skater who met one stood on it
//! and was held there, as on the vert of a pipe. They are walls, each under a thin rim of the pool kind that the
//! skater rides over into the bowl and along the top.
const float BOWL_RIM = 2;
void wallTheBowlsSides(fixtures::level::Area& bowl)
{
	for (const std::string& map : {bowl.descriptor.physicalMap, bowl.descriptor.foregroundMap})
	{
		std::vector<Piece>& pieces = bowl.scenes[map];
		std::vector<Piece> walled;
		for (Piece& piece : pieces)
		{
			if (piece.name != "bowlwest" && piece.name != "bowleast" && piece.name != "bowlnorth" && piece.name != "bowlsouth")
				continue;
			Piece rim = piece;
			rim.name += "rim";
			rim.box.min.z = piece.box.max.z - BOWL_RIM;
			piece.userText = "P=20";
			piece.box.max.z = rim.box.min.z;
			walled.push_back(rim);
		}
		pieces.insert(pieces.end(), walled.begin(), walled.end());
	}
}

fixtures::level::Area* areaNamed(fixtures::level::Level& park, const char* name)
{
	for (fixtures::level::Area& area : park.areas)
		if (area.descriptor.areaName == name)
			return &area;
	return nullptr;
}

void place(fixtures::level::Area& area, const Places& places)
{
	for (const Piece& piece : places.solid)
	{
		area.scenes[area.descriptor.physicalMap].push_back(piece);
		area.scenes[area.descriptor.foregroundMap].push_back(piece);
	}
	for (const Piece& piece : places.drawn)
		area.scenes[area.descriptor.foregroundMap].push_back(piece);
	std::vector<Piece>& information = area.scenes[area.descriptor.informationMap];
	information.insert(information.begin(), places.information.begin(), places.information.end());
}
} // namespace

void addCareerPlaces(fixtures::level::Level& park, DemoFolder& folder)
{
	fixtures::level::Area* street = areaNamed(park, "PARKSTREET");
	fixtures::level::Area* pipe = areaNamed(park, "PARKPIPE");
	fixtures::level::Area* bowl = areaNamed(park, "PARKBOWL");
	if (!street || !pipe || !bowl)
		return;
	Places streetPlaces;
	streetPlaces.information = giverPieces(STREET_GIVERS, sizeof STREET_GIVERS / sizeof STREET_GIVERS[0]);
	lapWaypoints(streetPlaces);
	manualRun(streetPlaces);
	kingRail(streetPlaces);
	fountain(streetPlaces);
	place(*street, streetPlaces);

	Places pipePlaces;
	pipePlaces.information = giverPieces(PIPE_GIVERS, sizeof PIPE_GIVERS / sizeof PIPE_GIVERS[0]);
	transferRamps(pipePlaces);
	valveAndTarget(pipePlaces);
	threeRails(pipePlaces);
	megaRamp(pipePlaces);
	eastQuarterPipe(pipePlaces);
	caravanBody(pipePlaces);
	// The pipe is an area of its own: its givers are placed, and a challenge taken there is played there.
	pipePlaces.information.push_back({"pipearea", "area=pipe", {{2000, -1000, -20}, {4000, 1000, 800}}, ZONE});
	withoutTheBlockAtThePipesEnd(*pipe);
	place(*pipe, pipePlaces);
	pipe->descriptor.collectableMap = "./park_pipe_collect.bdae";
	pipe->scenes[pipe->descriptor.collectableMap] = cans();
	pipe->descriptor.gameplayMap = "./park_pipe.gmap";
	park.objectMaps["park_pipe.gmap"] = pipeGameplayMap();

	Places bowlPlaces;
	bowlPlaces.information = giverPieces(BOWL_GIVERS, sizeof BOWL_GIVERS / sizeof BOWL_GIVERS[0]);
	lipCoping(bowlPlaces);
	// The bowl is an area of its own too, its givers placed while the skater is in it.
	bowlPlaces.information.push_back({"bowlarea", "area=bowl", {{-1000, 2000, BOWL_FLOOR - 40}, {1000, 4000, 800}}, ZONE});
	bowl->descriptor.informationMap = "./park_bowl_info.bdae";
	wallTheBowlsSides(*bowl);
	place(*bowl, bowlPlaces);

	Piece can{"can", "", {{-8, -8, 0}, {8, 8, 30}}, CAN};
	folder.add("can.bdae", fixtures::bdae::writeBdae(fixtures::level::piecesScene({can})));
	folder.add("caravan.bdae", caravanModel());
}

std::vector<fixtures::ObjectMapWriter::Pose> challengeStartPoints(int32_t prsType)
{
	std::vector<fixtures::ObjectMapWriter::Pose> points;
	for (const ChallengeStart& start : CHALLENGE_STARTS)
	{
		fixtures::ObjectMapWriter::Pose pose;
		pose.type = prsType;
		pose.name = "challengeid=" + std::to_string(start.challenge);
		pose.position = {start.x, start.y, start.floor};
		pose.rotation = {0, 0, start.yaw}; // pitch, roll, yaw
		points.push_back(pose);
	}
	return points;
}

fixtures::level::Piece rimWall(const std::string& name, const fixtures::bdae::Box& box)
{
	return {name, "P=20", box, palette::CONCRETE};
}

fixtures::level::Piece outerWall(const std::string& name, const fixtures::bdae::Box& box)
{
	return {name, "P=20\nNOT_RIDEABLE", box, palette::CONCRETE};
}

fixtures::level::Piece skySun()
{
	return {"sun", "", {{-200, -6200, 15800}, {200, -5800, 16200}}, {255, 240, 160, 255}};
}

std::vector<uint8_t> sunGlowPicture()
{
	const int SIZE = 64;
	fixtures::ImageFileWriter::Tga glow;
	glow.width = glow.height = SIZE;
	for (int y = 0; y < SIZE; ++y)
		for (int x = 0; x < SIZE; ++x)
		{
			// Bright at the centre, nothing from a third of the width out.
			const float dx = x + 0.5f - SIZE / 2.0f, dy = y + 0.5f - SIZE / 2.0f;
			const float fall = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / (SIZE / 3.0f));
			const auto v = static_cast<uint8_t>(255.0f * fall * fall);
			glow.data.insert(glow.data.end(), {static_cast<uint8_t>(v * 0.8f), v, v}); // blue, green, red: warm white
		}
	return fixtures::ImageFileWriter::tga(glow).take();
}
