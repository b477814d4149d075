// The demo skate park: areas of boxes, a kicker, rails, a quarter pipe and a bowl, with its start point,
// spawn zones and zones, under a blue sky, with the cut scenes' camera; and, facing the way the start point faces
// (+y), the lanes the skater's moves need: a long flat lane with a kicker ramp at x = 1600 that launches the
// skater over the street's north edge onto the plaza east of the bowl, a rail to grind at
// x = -1200, a ledge at x = 1200 and a manual pad. The street is the level's second area, where the tutorial
// is played: it is marked as an area, the tutorial's exit stands where it meets the bowl, a run-out wall across
// the start's lane stops a skater left rolling before it reaches the bowl, a rim holds a skater in where the street
// meets nothing, and its grind lesson has a lane of its own at x = -1600 with a rail set flush in the floor. The
// challenge givers and their places are the career's (CareerPark.cpp); the places of the park's north-east, the
// water park among them, are areas of their own (WaterPark.cpp), listed before the deadly ground under the whole
// park, with the points a skater who fell off the park is put back at, which comes last; each area with walls
// has its own points where a skater who crashed against one is put back (PutBacks.cpp).
#include "content/CareerPark.h"
#include "content/Content.h"
#include "content/FreeRideLane.h"
#include "content/PutBacks.h"
#include "content/ParkPalette.h"
#include "content/WaterPark.h"

#include "DemoFolder.h"
#include "Picture.h"

#include "fixtures/BdaeWriter.h"
#include "fixtures/SyntheticLevelWriter.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
//! The sky: one double-sided box around the camera (the world keeps the sky scene centred on it), seen from
//! inside wherever the camera looks, drawn where no solid is.
std::vector<uint8_t> skyScene()
{
	fixtures::level::Piece sky;
	sky.name = "SKY_skybox";
	sky.box = {{-20000, -20000, -20000}, {20000, 20000, 20000}};
	sky.color = {110, 170, 235, 255};
	fixtures::bdae::Scene scene = fixtures::level::piecesScene({sky, skySun()});
	for (fixtures::bdae::Effect& effect : scene.effects)
		effect.doubleSided = 1;
	return fixtures::bdae::writeBdae(scene);
}

//! The cut scenes' camera file: one camera node looking at a target node. At rest the camera stands at the
//! origin looking down; the clip "caravan_cinematic" (3 s) looks from south-west of the pipe's caravan at its
//! door, where the foreman steps out, closing in a little.
std::vector<uint8_t> cutSceneCamera()
{
	fixtures::bdae::Scene scene = fixtures::level::piecesScene({});
	fixtures::bdae::Camera lens;
	lens.id = "lens";
	lens.xfovOrXmag = 60.0f; // degrees across
	lens.znear = 10.0f;
	lens.zfar = 50000.0f;
	lens.target = "#cinematic_target";
	scene.cameras = {lens};
	fixtures::bdae::Node node;
	node.id = node.name = "cinematic_camera";
	node.instances = {fixtures::bdae::Instance::of(fixtures::bdae::IT_CAMERA, "#lens")};
	fixtures::bdae::Node target;
	target.id = target.name = "cinematic_target";
	target.position = {0, 0, -100};
	scene.visualScenes[0].nodes = {node, target};
	const int32_t POSITION = 1;
	const int CARAVAN_START = 1000, CARAVAN_END = 4000;
	scene.clips = {{"caravan_cinematic", CARAVAN_START, CARAVAN_END}};
	const std::vector<int32_t> times = {0, CARAVAN_START - 1, CARAVAN_START, CARAVAN_END};
	scene.animations.push_back(fixtures::bdae::Animation::keyed(
		"caravan-camera", "cinematic_camera", POSITION, times, {0, 0, 0, 0, 0, 0, 2500, 220, 160, 2560, 280, 130}));
	scene.animations.push_back(fixtures::bdae::Animation::keyed(
		"caravan-target", "cinematic_target", POSITION, times, {0, 0, -100, 0, 0, -100, 2760, 470, 60, 2760, 470, 60}));
	return fixtures::bdae::writeBdae(scene);
}

using fixtures::level::Piece;

//! The area the tutorial is played in, as the game counts them (from 0 in the world list's order).
const size_t TUTORIAL_AREA = 1;
//! The tutorial's exit: from where the street meets the bowl (y = 2000) on, the skater is asked whether to leave.
const float TUTORIAL_EXIT_Y = 2700;
//! The tutorial's grind lane, left of the start: a rail set flush into the floor, grinded by riding over it
//! with B held, and the point the skater is put back at when it stays in the tutorial, at the lane's head.
const float TUTORIAL_LANE_X = FREE_RIDE_LANE_X;
const float TUTORIAL_STRIP_Y[2] = {0, 1000};
const float STAY_POINT[2] = {TUTORIAL_LANE_X, FREE_RIDE_LANE_HEAD_Y};

//! The lanes ahead of the start point; their pieces in the street's physical and drawn maps.
std::vector<Piece> laneGeometry()
{
	Piece kicker{"launch", "P=7", {{1450, 1200, 0}, {1750, 1400, 60}}, palette::WOOD, {}};
	kicker.rampUpY = true;
	return {
		kicker,
		{"lanerail", "P=21", {{-1205, 600, 0}, {-1195, 1600, 30}}, palette::METAL, {}},
		{"ledge", "P=25", {{1150, 600, 0}, {1250, 1600, 40}}, palette::STONE, {}},
		{"manualpad", "P=17", {{500, 1800, 0}, {800, 2000, 15}}, palette::PAD, {}},
	};
}

//! A low wall that holds a skater in: a wooden screen on a concrete foot of one face with it, higher than the
//! highest ollie (about 120). The skater meets walls with its side and front rays, cast 30 above its feet and
//! reaching 66 from its middle: on the ground they meet the foot, a wall, and a ride into it turns along it. In the
//! air they pass over the foot, and the screen, being wood, is no wall: an ollie or a flight into it is stopped by
//! it and drops back down before it. The screen stands on the foot's whole top, with no recess under it: a board
//! that reached under the screen stood on the foot half inside the screen and was held there. Where the wall ends
//! in the open a concrete post as high as the screen closes it, so that a skater coming round the end meets a wall.
const float LOW_WALL_TOP = 33, SCREEN_TOP = 200, POST = 40;
//! A low wall over the footprint `screen`, with a post over each of `posts`.
struct LowWall
{
	const char* name;
	fixtures::bdae::Box screen;
	std::vector<fixtures::bdae::Box> posts;
};
std::vector<Piece> lowWallWithScreen(const LowWall& wall)
{
	const std::string name = wall.name;
	auto raised = [](fixtures::bdae::Box box, float z0, float z1) {
		box.min.z = z0, box.max.z = z1;
		return box;
	};
	std::vector<Piece> pieces = {
		{name, "P=20", raised(wall.screen, 0, LOW_WALL_TOP), palette::CONCRETE, {}},
		{name + "screen", "P=25", raised(wall.screen, LOW_WALL_TOP, SCREEN_TOP), palette::WOOD, {}}};
	for (size_t i = 0; i < wall.posts.size(); ++i)
		pieces.push_back({name + "post" + std::to_string(i + 1), "P=20", raised(wall.posts[i], 0, SCREEN_TOP),
		                  palette::CONCRETE, {}});
	return pieces;
}

//! The tutorial's run-out: a low wall across the start's lane short of the bowl. A skater left rolling after a
//! lesson (the first one pushes it off) rides into it and stops in the street, instead of rolling on into the bowl
//! where the tutorial asks whether to leave; free riders pass it on either side. It stands free and ends in posts.
const float RUN_OUT_X = 700, RUN_OUT_Y[2] = {1700, 1800};
std::vector<Piece> tutorialRunOut()
{
	const float x = RUN_OUT_X - POST, y0 = RUN_OUT_Y[0], y1 = RUN_OUT_Y[1];
	return lowWallWithScreen({"runout",
	                          {{-x, y0, 0}, {x, y1, 0}},
	                          {{{-RUN_OUT_X, y0, 0}, {-x, y1, 0}}, {{x, y0, 0}, {RUN_OUT_X, y1, 0}}}});
}

//! The street's rim, where it ends in nothing: its whole west and south sides, its east side south of the pipe and
//! its north side west of the bowl, a low wall as at the run-out. Where the street meets the park's other places
//! (the pipe, the sun deck, the plaza and the bowl) it stays open: a skater rides on into them, and in the tutorial
//! is asked whether to leave it. The two sides that end in the open end in posts.
const float STREET_EDGE = 2000, RIM_WIDTH = 40;
//! Where the pipe's floor meets the street's east side (its south edge), and the bowl its north side (its west edge).
const float PIPE_SOUTH_Y = -1000, BOWL_WEST_X = -1000;
std::vector<Piece> streetRim()
{
	const float e = STREET_EDGE, in = STREET_EDGE - RIM_WIDTH;
	const float eastEnd = PIPE_SOUTH_Y - POST, northEnd = BOWL_WEST_X - POST;
	const LowWall sides[] = {
		{"streetrimwest", {{-e, -e, 0}, {-in, e, 0}}, {}},
		{"streetrimsouth", {{-in, -e, 0}, {e, -in, 0}}, {}},
		{"streetrimeast", {{in, -in, 0}, {e, eastEnd, 0}}, {{{in, eastEnd, 0}, {e, PIPE_SOUTH_Y, 0}}}},
		{"streetrimnorth", {{-in, in, 0}, {northEnd, e, 0}}, {{{northEnd, in, 0}, {BOWL_WEST_X, e, 0}}}},
	};
	std::vector<Piece> rim;
	for (const LowWall& side : sides)
		for (const Piece& piece : lowWallWithScreen(side))
			rim.push_back(piece);
	return rim;
}

//! The flush rail's top, drawn on the floor (the floor carries the skater there).
Piece tutorialStrip()
{
	return {"tutorialstrip", "",
	        {{TUTORIAL_LANE_X - 5, TUTORIAL_STRIP_Y[0], 0}, {TUTORIAL_LANE_X + 5, TUTORIAL_STRIP_Y[1], 1}},
	        palette::METAL, {}};
}

//! The grind splines along the top of the rail and the ledge's near edge, in the street's information map.
std::vector<Piece> laneSplines()
{
	const fixtures::bdae::Color line = palette::RAIL_LINE;
	Piece rail{"lanerail-spline", "GRIND", {{-1205, 600, 30}, {-1195, 1600, 31}}, line, {}};
	rail.rail = {{-1200, 600, 30}, {-1200, 1600, 30}};
	Piece ledge{"ledge-spline", "GRIND", {{1150, 600, 40}, {1152, 1600, 41}}, line, {}};
	ledge.rail = {{1152, 600, 40}, {1152, 1600, 40}};
	Piece strip{"tutorialstrip-spline", "GRIND",
	            {{TUTORIAL_LANE_X - 5, TUTORIAL_STRIP_Y[0], 0}, {TUTORIAL_LANE_X + 5, TUTORIAL_STRIP_Y[1], 1}}, line, {}};
	strip.rail = {{TUTORIAL_LANE_X, TUTORIAL_STRIP_Y[0], 0.5f}, {TUTORIAL_LANE_X, TUTORIAL_STRIP_Y[1], 0.5f}};
	return {rail, ledge, strip};
}

//! The givers' place as the park shows it: under its "root" a ring on the ground and the dark silhouette of
//! a skater standing in it, which gives way to the giver's character when the skater comes near.
std::vector<uint8_t> challengeGiverEffect()
{
	Piece ring{"npc_ring", "", {{-70, -70, 0}, {70, 70, 2}}, {230, 60, 160, 255}, {}};
	Piece silhouette{"NPC_FX_silhouette", "", {{-25, -12, 2}, {25, 12, 175}}, {40, 40, 60, 255}, {}};
	fixtures::bdae::Scene scene = fixtures::level::piecesScene({ring, silhouette});
	fixtures::bdae::Node root;
	root.id = "root-node";
	root.name = "root";
	root.children = scene.visualScenes[0].nodes;
	scene.visualScenes[0].nodes = {root};
	return fixtures::bdae::writeBdae(scene);
}

//! The tutorial keeps the skater in the level's second area: the street, which its information map marks as an
//! area, with the tutorial's exit where the street meets the bowl (the world makes a box around that point).
void makeTheStreetTheTutorialArea(fixtures::level::Level& park)
{
	std::swap(park.areas[0], park.areas[1]);
	fixtures::level::Area& street = park.areas[TUTORIAL_AREA];
	street.descriptorFile = "./park_wonderland.array";
	const fixtures::bdae::Color mark = palette::ZONE;
	std::vector<Piece>& information = street.scenes[street.descriptor.informationMap];
	// First in the map, as the zones are: the street's area holds them all.
	information.insert(information.begin(),
	                   {"streetarea", "area=wonderland", {{-2000, -2000, -20}, {2000, 2000, 800}}, mark, {}});
	information.push_back({"tutoriel", "", {{-10, TUTORIAL_EXIT_Y - 10, 0}, {10, TUTORIAL_EXIT_Y + 10, 20}}, mark, {}});
}

//! The tutorial's points of the street ("./wonderland.gmap"): where the skater starts again after skipping or
//! finishing it (the level's start point) and where it is put back when it stays in the tutorial, which is
//! also where the map's teleport to the street puts it; and the career's challenge start points.
std::vector<uint8_t> tutorialPoints()
{
	fixtures::ObjectMapWriter::Pose start;
	start.type = DEMO_PRS_TYPE;
	start.name = "Skater_01_Position";
	start.position = {0, 0, 10};
	fixtures::ObjectMapWriter::Pose back = start;
	back.name = "SpawnPoint_01_Position";
	back.position = {STAY_POINT[0], STAY_POINT[1], 10};
	fixtures::ObjectMapWriter points;
	points.pose(start).pose(back);
	for (const fixtures::ObjectMapWriter::Pose& pose : challengeStartPoints(DEMO_PRS_TYPE))
		points.pose(pose);
	return points.bytes();
}

//! The object map of a teleport spot other than the street's: its one point, facing +y as the start does.
std::vector<uint8_t> teleportPoint(const TeleportSpot& spot)
{
	fixtures::ObjectMapWriter::Pose point;
	point.type = DEMO_PRS_TYPE;
	point.name = "SpawnPoint_01_Position";
	point.position = {spot.x, spot.y, 10};
	return fixtures::ObjectMapWriter().pose(point).bytes();
}

//! The park's underground: an area of its own whose physical map holds one thin piece of deadly ground
//! far below the lowest floor and wider than the park on every side (never drawn), wide enough that a skater
//! flying off the park at the fastest pace comes down on it, in the area. A skater who rides off the edge of any
//! area falls onto it and the world puts it back on the park, at the nearest of the area's respawn points, as it
//! does for a skater landing on any deadly ground. It is not in the other areas' maps: the world takes an area's
//! box from its physical map, and a wide piece there would claim the neighbours' ground; last in the list, its
//! thin box is only looked at when the skater is down on it.
const float DEADLY_GROUND_DEPTH = 6000, DEADLY_GROUND_MARGIN = 10000;

fixtures::level::Area underground(const fixtures::level::Level& park)
{
	fixtures::bdae::Box under = park.areas.front().scenes.at(park.areas.front().descriptor.physicalMap).front().box;
	for (const fixtures::level::Area& area : park.areas)
		for (const Piece& piece : area.scenes.at(area.descriptor.physicalMap))
		{
			under.min.x = std::min(under.min.x, piece.box.min.x), under.min.y = std::min(under.min.y, piece.box.min.y);
			under.max.x = std::max(under.max.x, piece.box.max.x), under.max.y = std::max(under.max.y, piece.box.max.y);
			under.min.z = std::min(under.min.z, piece.box.min.z);
		}
	const float top = under.min.z - DEADLY_GROUND_DEPTH;
	fixtures::level::Area area = fixtures::level::openSpaceArea("park_under", "PARKUNDER", true);
	const fixtures::bdae::Box ground{{under.min.x - DEADLY_GROUND_MARGIN, under.min.y - DEADLY_GROUND_MARGIN, top - 20},
	                                 {under.max.x + DEADLY_GROUND_MARGIN, under.max.y + DEADLY_GROUND_MARGIN, top}};
	area.scenes[area.descriptor.physicalMap] = {{"deadlyground", "P=49", ground, {0, 0, 0, 255}, {}}};
	area.scenes[area.descriptor.foregroundMap] = {};
	area.descriptor.informationMap = "./park_under_info.bdae";
	area.scenes[area.descriptor.informationMap] = {fallPutBackZone(ground)};
	return area;
}

//! Each area's view from afar, its "ultralowres" map: its floor (the first piece of its physical map), alone. The
//! world draws an area in full while the viewer is within 2000 of this map's box, and this map in its place
//! from further away; an area without one counts as near only around the park's origin, so that from the pipe
//! or the water park the places next to them were not drawn at all. The deadly ground, never drawn, has none.
void giveEachAreaItsViewFromAfar(fixtures::level::Level& park)
{
	for (fixtures::level::Area& area : park.areas)
	{
		const std::string& drawn = area.descriptor.foregroundMap;
		const std::vector<Piece>& solid = area.scenes[area.descriptor.physicalMap];
		if (area.scenes[drawn].empty() || solid.empty())
			continue;
		area.descriptor.ultralowresMap = drawn.substr(0, drawn.rfind('.')) + "_far.bdae";
		area.scenes[area.descriptor.ultralowresMap] = {solid.front()};
	}
}

//! A surface of the park's ramps, rails and boxes: the pieces of that colour show its picture, lit from above.
struct Surface
{
	fixtures::bdae::Color colour;
	const char* picture;
	//! Every `lineStep` pixels a darker line: planks across (wood), seams along (metal), joints (concrete).
	int lineStep;
	bool across;
};
const Surface SURFACES[] = {
	{palette::WOOD, "park_wood.tga", 8, true},
	{palette::METAL, "park_metal.tga", 4, false},
	{palette::STONE, "park_stone.tga", 16, true},
	{palette::CONCRETE, "park_concrete.tga", 16, true},
	{palette::PAD, "park_pad.tga", 16, false},
	{palette::POOL, "park_pool.tga", 16, true},
	{palette::SLIDE, "park_slide.tga", 8, false},
	{palette::WATER, "park_ripples.tga", 4, false},
	{palette::GRASS, "park_grass.tga", 4, true},
};

//! The surface's picture: three bands of 16 rows, the top face's in full light, the faces along x in three
//! quarters of it and the others in a little more than half, each with the surface's lines and a dark coping
//! strip along its edge.
std::vector<uint8_t> surfacePicture(const Surface& surface)
{
	const float light[3] = {1.0f, 0.75f, 0.55f};
	auto lit = [](uint8_t c, float f) { return static_cast<uint8_t>(c * f); };
	Picture picture(32, 48, {0, 0, 0});
	for (int band = 0; band < 3; ++band)
	{
		const float f = light[band];
		const Picture::Colour base{lit(surface.colour.r, f), lit(surface.colour.g, f), lit(surface.colour.b, f)},
			line{lit(surface.colour.r, f * 0.7f), lit(surface.colour.g, f * 0.7f), lit(surface.colour.b, f * 0.7f)};
		picture.fillRect(0, band * 16, 32, 16, base);
		for (int at = surface.lineStep; at < (surface.across ? 32 : 16); at += surface.lineStep)
			if (surface.across)
				picture.fillRect(at, band * 16, 1, 16, line);
			else
				picture.fillRect(0, band * 16 + at, 32, 1, line);
		picture.fillRect(0, band * 16, 32, 1, {40, 40, 40});
	}
	return picture.tga();
}

//! The drawn pieces of every area in a surface's colour show its picture; the physical maps are left as they are.
void dressTheSurfaces(fixtures::level::Level& park)
{
	for (fixtures::level::Area& area : park.areas)
		for (Piece& piece : area.scenes[area.descriptor.foregroundMap])
			for (const Surface& surface : SURFACES)
				if (piece.rail.empty() && piece.color.r == surface.colour.r && piece.color.g == surface.colour.g &&
				    piece.color.b == surface.colour.b)
					piece.texture = surface.picture;
}
} // namespace

std::vector<TeleportSpot> teleportSpots()
{
	// The street's at the tutorial's grind lane; the kicker's on its lane, short of the kicker; the pipe's in
	// the pipe's area, before its quarter pipe; the water park's at the head of its slides' lane.
	return {{"Street", "wonderland.gmap", STAY_POINT[0], STAY_POINT[1]},
	        {"Kicker", "construction.gmap", 1600, 600},
	        {"Pipe", "beach.gmap", 2500, -800},
	        {"Water", "waterpark.gmap", WATER_SLIDE_X, WATER_LANE_HEAD_Y}};
}

fixtures::level::Level demoSkatePark(DemoFolder& folder)
{
	fixtures::level::Level park = fixtures::level::skatePark(DEMO_PRS_TYPE);
	fixtures::level::Area& street = park.areas.front();
	std::vector<Piece> geometry = laneGeometry();
	for (const std::vector<Piece>& walls : {tutorialRunOut(), streetRim()})
		geometry.insert(geometry.end(), walls.begin(), walls.end());
	for (const Piece& piece : geometry)
	{
		street.scenes[street.descriptor.physicalMap].push_back(piece);
		street.scenes[street.descriptor.foregroundMap].push_back(piece);
	}
	street.scenes[street.descriptor.foregroundMap].push_back(tutorialStrip());
	std::vector<Piece>& information = street.scenes[street.descriptor.informationMap];
	for (const Piece& piece : laneSplines())
		information.push_back(piece);
	// The street's givers and the lap's waypoints are the demo's own: the level writer's give way to them.
	information.erase(std::remove_if(information.begin(), information.end(),
	                                 [](const Piece& piece) {
		                                 return piece.name == "giver" || piece.name == "giverzone" || piece.name == "lap1" ||
		                                        piece.name == "lap2";
	                                 }),
	                  information.end());
	makeTheStreetTheTutorialArea(park);
	addFreeRideLane(park, park.areas[TUTORIAL_AREA], folder);
	addCareerPlaces(park, folder);
	addNorthEastPlaces(park);
	addPutBacks(park);
	dressTheSurfaces(park);
	giveEachAreaItsViewFromAfar(park);
	park.areas.push_back(underground(park));
	park.objectMaps["wonderland.gmap"] = tutorialPoints();
	for (const TeleportSpot& spot : teleportSpots())
		if (std::string(spot.objectMap) != "wonderland.gmap")
			park.objectMaps[spot.objectMap] = teleportPoint(spot);
	return park;
}

void addSkatePark(DemoFolder& folder)
{
	const fixtures::level::Level park = demoSkatePark(folder);
	for (const Surface& surface : SURFACES)
		folder.add(surface.picture, surfacePicture(surface));
	// The park's own sky and camera file in place of the empty scenes the level writer gives them; the skater's
	// clips come with the skater figures.
	std::map<std::string, std::vector<uint8_t>> own;
	own[park.list.skyBox.substr(park.list.skyBox.rfind('/') + 1)] = skyScene();
	own["ANIM_CAMERA.bdae"] = cutSceneCamera();
	own["fx_npc.bdae"] = challengeGiverEffect();
	own["add_glow.tga"] = sunGlowPicture();
	for (auto& file : fixtures::level::levelFiles(park))
		if (!own.count(file.first) && file.first != SKATER_CLIPS)
			folder.add(file.first, std::move(file.second));
	for (auto& file : own)
		folder.add(file.first, std::move(file.second));
}
