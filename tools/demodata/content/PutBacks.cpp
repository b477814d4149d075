// Where the park puts a skater back: each area's put-back points by its walls, and the underground's by the park's
// open edges.
#include "content/PutBacks.h"

#include "content/CareerPark.h"
#include "content/ParkPalette.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using fixtures::bdae::Box;
using fixtures::level::Piece;

//! A put-back point: where the skater stands, on the floor at height `floor`, and the way it faces (degrees, 0
//! north, 90 east).
struct PutBack
{
	float x, y, floor, turn;
};
//! A point stands this far above its floor: the respawn drops the skater onto the floor below it.
const float ABOVE_THE_FLOOR = 10;

//! The floors the points stand on besides the level ground: the bowl's, below the street's; the east pipe's deck,
//! level with its lip; the sun deck's platform behind the transfer's lip.
const float BOWL_FLOOR = -180, EAST_DECK = 250, PLATFORM = TRANSFER_LIP_Z;

//! Each area's points, by its walls; along the street's rim, the bowl's sides and the decks' sides 420 from the wall
//! behind them, so that the chase camera, 380 behind the skater, fits in front of that wall.
struct AreaPutBacks
{
	const char* area;
	std::vector<PutBack> points;
};
const AreaPutBacks AREA_PUT_BACKS[] = {
	{"PARKSTREET",
	 {
		 {-1540, -1400, 0, 90},  // the rim's west side, clear of the belt
		 {-1540, -600, 0, 90},
		 {-1540, 1000, 0, 90},
		 {-1400, -1540, 0, 0},   // its south side
		 {-200, -1540, 0, 0},
		 {400, -1540, 0, 0},
		 {1540, -1450, 0, 270},  // its east side, south of the pipe
		 {-1450, 1540, 0, 180},  // its north side, west of the bowl
		 {0, 1450, 0, 180},      // the run-out, south of it
		 {0, 1950, 0, 0},        // and north of it
		 {0, 0, 0, 0},           // the start, for the rails and the middle of the street
		 {1700, 1450, 0, 270},   // its north-east corner, by the sun deck platform's west face
	 }},
	{"PARKPIPE",
	 {
		 {2200, -880, 0, 90},         // the street rim's end at the pipe's south-west corner, clear of the givers
		 {2150, 450, 0, 90},          // the transfer's west end, at its foot
		 {2530, 450, 0, 270},         // its east end
		 {3450, 850, 0, 225},         // the east pipe's north end, at its foot
		 {3450, -850, 0, 315},        // its south end
		 {4300, 580, EAST_DECK, 180}, // its deck's north side
		 {5100, 580, EAST_DECK, 180},
		 {4300, -580, EAST_DECK, 0},  // its deck's south side
		 {5100, -580, EAST_DECK, 0},
		 {5280, 0, EAST_DECK, 270},   // its deck's far side
	 }},
	{"PARKDECK",
	 {
		 {2180, 1300, PLATFORM, 90},  // the platform's west side
		 {2500, 1300, PLATFORM, 270}, // its east side
		 {2340, 1450, PLATFORM, 180}, // its north side, facing the transfer's lip
		 {3250, 1300, 0, 270},        // the deck's floor, by the kiosk
	 }},
	{"PARKBOWL",
	 {
		 {-450, 3300, BOWL_FLOOR, 90},  // the bowl's west side
		 {450, 3300, BOWL_FLOOR, 270},  // its east side
		 {-250, 3450, BOWL_FLOOR, 135}, // the west end of its quarter pipe, at its foot
		 {250, 3450, BOWL_FLOOR, 225},  // its east end
		 {-580, 4400, 0, 90},           // the deck's west side
		 {-580, 5250, 0, 90},
		 {580, 4400, 0, 270},           // its east side
		 {580, 5250, 0, 270},
		 {-600, 5400, 0, 180},          // its far side
		 {0, 5400, 0, 180},
		 {600, 5400, 0, 180},
	 }},
	{"PARKGARDEN",
	 {
		 {1250, 3700, 0, 135}, // the bowl's east wall, facing out between the planters
	 }},
	{"PARKWATER",
	 {
		 {2300, 3780, 0, 180}, // the fence on the park's north side
		 {3750, 3750, 0, 225}, // the fences' corner, facing out past the basin towards the slides
		 {3800, 3300, 0, 255}, // the fence on its east side, north of the basin
		 {3540, 2200, 0, 270}, // and south of it, clear of the fence for the camera behind
	 }},
};

//! Where a skater who fell off the park is put back.
const std::vector<PutBack> FALL_PUT_BACKS = {
	{2450, -880, 0, 0},        // the pipe's south edge, west of the marked rails
	{3250, -880, 0, 0},        // the pipe's south edge, east of them, short of the east quarter pipe
	{3850, 1250, 0, 225},      // the sun deck's east edge, south of the kiosk, facing past the platform into the pipe
	{3850, 1850, 0, 270},      // and north of it
	{-450, 3000, BOWL_FLOOR, 90}, // the bowl's west edge, on its floor
	{1900, 3850, 0, 180},      // the garden's north-east corner
};

Piece putBackZone(const std::string& name, const Box& box, const std::vector<PutBack>& points)
{
	Piece zone{name, "spawnzone=" + name, box, palette::ZONE, {}};
	for (const PutBack& p : points)
	{
		zone.points.push_back({p.x, p.y, p.floor + ABOVE_THE_FLOOR});
		zone.pointTurns.push_back(p.turn);
	}
	return zone;
}

//! The ground of the area's physical map seen from above, from below its lowest piece to far above its highest:
//! a skater crashing in the air over the area is in it.
Box airAbove(const fixtures::level::Area& area)
{
	const std::vector<Piece>& solid = area.scenes.at(area.descriptor.physicalMap);
	Box box = solid.front().box;
	for (const Piece& piece : solid)
	{
		box.min = {std::min(box.min.x, piece.box.min.x), std::min(box.min.y, piece.box.min.y),
		           std::min(box.min.z, piece.box.min.z)};
		box.max = {std::max(box.max.x, piece.box.max.x), std::max(box.max.y, piece.box.max.y),
		           std::max(box.max.z, piece.box.max.z)};
	}
	const float BELOW = 200, ABOVE = 3000;
	box.min.z -= BELOW;
	box.max.z += ABOVE;
	return box;
}

bool isSpawnZone(const Piece& piece)
{
	return piece.userText.rfind("spawnzone=", 0) == 0;
}

//! The area's information map, made for it when it has none.
std::vector<Piece>& informationOf(fixtures::level::Area& area)
{
	if (area.descriptor.informationMap.empty())
	{
		const std::string& drawn = area.descriptor.foregroundMap;
		area.descriptor.informationMap = drawn.substr(0, drawn.rfind('.')) + "_info.bdae";
	}
	return area.scenes[area.descriptor.informationMap];
}
} // namespace

void addPutBacks(fixtures::level::Level& park)
{
	for (const AreaPutBacks& table : AREA_PUT_BACKS)
		for (fixtures::level::Area& area : park.areas)
		{
			if (area.descriptor.areaName != table.area)
				continue;
			std::vector<Piece>& information = informationOf(area);
			information.erase(std::remove_if(information.begin(), information.end(), isSpawnZone), information.end());
			information.push_back(putBackZone("putback", airAbove(area), table.points));
		}
}

Piece fallPutBackZone(const Box& ground)
{
	return putBackZone("putback", ground, FALL_PUT_BACKS);
}
