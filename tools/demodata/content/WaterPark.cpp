// The park's north-east, four places a skater rides into from the street's north-east corner or over the pipe's
// north side: the plaza (a fun box and a bench to grind), the garden (planters with ledges and a tree), the sun
// deck (loungers and a kiosk) and the water park (a splash pool and three slides in a line along its lane, each a
// chute of water beside a rim that is grinded). Each is an area of its own, so that the water park is the level's
// seventh area, where the game counts slide grinds towards the waterslides trophy.
#include "content/WaterPark.h"

#include "content/CareerPark.h"

#include "content/ParkPalette.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

const WaterSlide WATER_SLIDES[3] = {{2400, 2800}, {2900, 3300}, {3400, 3800}};

namespace
{
using fixtures::bdae::Box;
using fixtures::bdae::Color;
using fixtures::level::Piece;
using namespace palette;

//! One place: its file stem and area name, its floor (a slab whose top is the ground at 0), the pieces a skater
//! rides on (in its physical and drawn maps), the pieces only drawn, and its information map's pieces.
struct Place
{
	std::string stem, name;
	Box floor;
	Color floorColour;
	std::vector<Piece> solid, drawn, information;
};

//! A kicker rising north.
Piece kicker(const std::string& name, Box box)
{
	Piece piece{name, "P=7", box, WOOD};
	piece.rampUpY = true;
	return piece;
}

//! A straight grind spline from `a` to `b`.
Piece grindLine(const std::string& name, fixtures::bdae::Vec3 a, fixtures::bdae::Vec3 b)
{
	Piece piece{name, "GRIND",
	            {{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
	             {std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1, std::max(a.z, b.z) + 1}},
	            RAIL_LINE};
	piece.rail = {a, b};
	return piece;
}

//! The plaza, north of the street's north-east corner beside the bowl: a fun box (a kicker up onto a wooden box)
//! and a stone bench along its west side whose top is grinded.
Place plaza()
{
	Place place{"park_plaza", "PARKPLAZA", {{1000, 2000, -20}, {2000, 3000, 0}}, {190, 180, 160, 255}, {}, {}, {}};
	place.solid = {kicker("funboxkicker", {{1400, 2250, 0}, {1600, 2400, 40}}),
	               {"funbox", "P=25", {{1400, 2400, 0}, {1600, 2650, 40}}, WOOD},
	               {"bench", "P=25", {{1150, 2200, 0}, {1190, 2800, 35}}, STONE}};
	place.information = {grindLine("bench-spline", {1170, 2200, 35}, {1170, 2800, 35})};
	return place;
}

//! The garden, north of the plaza: two stone planters of grass with a ledge along one side of each, a tree in the
//! first.
Place garden()
{
	Place place{"park_garden", "PARKGARDEN", {{1000, 3000, -20}, {2000, 4000, 0}}, {170, 160, 140, 255}, {}, {}, {}};
	place.solid = {{"planter1", "P=25", {{1150, 3200, 0}, {1450, 3450, 45}}, STONE},
	               {"planter2", "P=25", {{1550, 3550, 0}, {1850, 3800, 45}}, STONE}};
	place.drawn = {{"lawn1", "", {{1160, 3210, 45}, {1440, 3440, 46}}, GRASS},
	               {"lawn2", "", {{1560, 3560, 45}, {1840, 3790, 46}}, GRASS},
	               {"trunk", "", {{1290, 3315, 46}, {1310, 3335, 200}}, WOOD},
	               {"crown", "", {{1230, 3255, 200}, {1370, 3395, 300}}, GRASS}};
	place.information = {grindLine("planter1-spline", {1450, 3200, 45}, {1450, 3450, 45}),
	                     grindLine("planter2-spline", {1550, 3550, 45}, {1550, 3800, 45})};
	return place;
}

//! The sun deck, north of the pipe: the platform behind the transfer's quarter pipe, level with its lip, on which
//! a skater who leaves the pipe's vert pushing on comes down; a row of loungers in the west and a kiosk with an
//! awning in the east, the way from the pipe's floor north to the water park clear between them.
//! The platform's north edge: deep enough for the flight of a skater leaving the vert pushing on (the demo's
//! "vertExitMaxAngle" of 3 degrees past upright carries one a few hundred past the lip).
const float TRANSFER_PLATFORM_NORTH = 1600, PLATFORM_NORTH_RIM_HIGH = 400;

Place sunDeck()
{
	Place place{"park_deck", "PARKDECK", {{2000, 1000, -20}, {4000, 2000, 0}}, {205, 160, 110, 255}, {}, {}, {}};
	place.solid.push_back({"transferplatform", "P=17", {{TRANSFER_WEST, 1000, 0},
	                                                    {TRANSFER_EAST, TRANSFER_PLATFORM_NORTH, TRANSFER_LIP_Z}},
	                       WOOD});
	// Rimmed on its three open sides as the pipe's decks are, its sides high. Its north side, which the flight of a
	// skater leaving the vert straight on reaches, as high as that flight comes down there.
	place.solid.push_back(rimWall("platformwall", {{TRANSFER_WEST, TRANSFER_PLATFORM_NORTH, 0},
	                                               {TRANSFER_EAST, TRANSFER_PLATFORM_NORTH + RIM_WIDTH,
	                                                TRANSFER_LIP_Z + PLATFORM_NORTH_RIM_HIGH}}));
	// Its sides come down to the floor: a skater riding or ollying at the platform's side from the deck's floor meets
	// a wall, which turns it along or crashes it, not the platform's floor, which let it press on into the wood.
	for (const float x : {TRANSFER_WEST, TRANSFER_EAST - RIM_WIDTH})
		place.solid.push_back(rimWall("platformside" + std::to_string(int(x)),
		                              {{x, 1000, 0},
		                               {x + RIM_WIDTH, TRANSFER_PLATFORM_NORTH, TRANSFER_LIP_Z + RIM_ABOVE_LIP}}));
	for (int k = 0; k < 4; ++k)
	{
		const float x = 2250 + 150 * k;
		place.solid.push_back({"lounger" + std::to_string(k + 1), "P=25", {{x, 1750, 0}, {x + 60, 1950, 25}}, WOOD});
	}
	place.solid.push_back({"kiosk", "P=20", {{3450, 1450, 0}, {3750, 1700, 180}}, CONCRETE});
	place.drawn.push_back({"awning", "", {{3420, 1420, 180}, {3780, 1730, 195}}, PAD});
	return place;
}

//! The water park, north of the deck and east of the plaza and the garden: the slides in a line along the lane
//! at x = `WATER_SLIDE_X`, each a rail (its west rim, in the physical map) beside a chute of water with an outer
//! rim (only drawn), a splash pool east of them, a stone basin of water, and a fence along the park's edges. An
//! "area=" box holds the whole place: a skater in the air over it is in the water park too.
Place waterPark()
{
	Place place{"park_water", "PARKWATER", {{2000, 2000, -20}, {4000, 4000, 0}}, {175, 215, 220, 255}, {}, {}, {}};
	const float x = WATER_SLIDE_X, top = WATER_SLIDE_TOP;
	for (size_t k = 0; k < 3; ++k)
	{
		const std::string n = std::to_string(k + 1);
		const float y0 = WATER_SLIDES[k].y0, y1 = WATER_SLIDES[k].y1;
		place.solid.push_back({"slide" + n + "rim", "P=21", {{x - 5, y0, 0}, {x + 5, y1, top}}, SLIDE});
		place.drawn.push_back({"slide" + n + "chute", "", {{x + 5, y0, 0}, {x + 65, y1, top - 12}}, SLIDE});
		place.drawn.push_back({"slide" + n + "water", "", {{x + 5, y0, top - 12}, {x + 65, y1, top - 8}}, WATER});
		place.drawn.push_back({"slide" + n + "outerrim", "", {{x + 65, y0, 0}, {x + 75, y1, top}}, SLIDE});
		place.information.push_back(grindLine("slide" + n + "-spline", {x, y0, top}, {x, y1, top}));
	}
	// The basin stands in the south, clear of the way from the fences' corner to the slides: a skater put back in the
	// corner after a crash rides out facing south-west.
	place.solid.push_back({"poolbasin", "P=25", {{3100, 2400, 0}, {3800, 3000, 30}}, STONE});
	// A fence along the park's edges, north and east: a skater rolling on past the last slide stops at it, and one
	// ollying at it crashes against it, for it stands higher than an ollie rises (about 120, from the basin's top
	// some 150), is not wall ridden, and off its far side is nothing.
	const float FENCE_HIGH = 200;
	place.solid.push_back(outerWall("northfence", {{2000, 3960, 0}, {4000, 4000, FENCE_HIGH}}));
	place.solid.push_back(outerWall("eastfence", {{3960, 2000, 0}, {4000, 3960, FENCE_HIGH}}));
	place.drawn.push_back({"poolwater", "", {{3120, 2420, 30}, {3780, 2980, 31}}, WATER});
	place.information.push_back({"waterparkarea", "area=waterpark", {{2000, 2000, -20}, {4000, 4000, 800}}, ZONE});
	return place;
}

fixtures::level::Area areaOf(const Place& place)
{
	fixtures::level::Area area = fixtures::level::openSpaceArea(place.stem, place.name, false);
	Piece floor{place.stem + "-floor", "P=17", place.floor, place.floorColour};
	floor.openBelow = true; // nothing stands under it
	std::vector<Piece> solid = {floor};
	solid.insert(solid.end(), place.solid.begin(), place.solid.end());
	area.scenes[area.descriptor.physicalMap] = solid;
	std::vector<Piece>& drawn = area.scenes[area.descriptor.foregroundMap] = solid;
	drawn.insert(drawn.end(), place.drawn.begin(), place.drawn.end());
	if (!place.information.empty())
	{
		area.descriptor.informationMap = "./" + place.stem + "_info.bdae";
		area.scenes[area.descriptor.informationMap] = place.information;
	}
	return area;
}
} // namespace

void addNorthEastPlaces(fixtures::level::Level& park)
{
	for (const Place& place : {plaza(), garden(), sunDeck(), waterPark()})
		park.areas.push_back(areaOf(place));
}
