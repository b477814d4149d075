// The free riders' lane, the street's west lane where the tutorial's grind lesson is played: in a free ride a
// star waits a little way up it to be picked up (it comes back a while after), the barrier north of the flush
// rail lifts its arm as a skater rides up to it, and beyond it a rail stands along the lane, which a skater
// landing on it without holding B is stepped off.
#include "content/FreeRideLane.h"

#include "content/Content.h"
#include "content/ParkPalette.h"

#include "DemoFolder.h"

#include "fixtures/BdaeWriter.h"
#include "fixtures/LevelFileWriter.h"

#include <string>
#include <vector>

namespace
{
using fixtures::bdae::Box;
using fixtures::bdae::Color;
using fixtures::level::Piece;

const Color STAR{255, 210, 0, 255}, BARRIER{20, 200, 170, 255}, POST{60, 60, 60, 255};
const int32_t POSITION = 1;

//! The star's attach point in the street's free-ride map, a point with nothing of its own to draw: a pickup of
//! free rides, holding "star.bdae".
Piece starPoint()
{
	const fixtures::bdae::Vec3 at{FREE_RIDE_STAR_X, FREE_RIDE_STAR_Y, 0};
	return {"star", "attach=star.bdae\npickup\nfreeride", {at, at}, palette::ZONE};
}

//! The star: a gold block hovering at a skater's waist.
std::vector<uint8_t> starModel()
{
	const Piece star{"star", "", {{-14, -14, 40}, {14, 14, 68}}, STAR};
	return fixtures::bdae::writeBdae(fixtures::level::piecesScene({star}));
}

//! The barrier: a post east of the lane and an arm across it at a skater's knees. Its clips: down at rest, lifting,
//! up, and lowering again (the arm's height keyed, ms).
const float ARM_DOWN_Z = 62, ARM_UP_Z = 260;
std::vector<uint8_t> barrierModel()
{
	const Piece arm{"barrier_arm", "", {{-130, -6, ARM_DOWN_Z - 7}, {130, 6, ARM_DOWN_Z + 7}}, BARRIER};
	const Piece post{"barrier_post", "", {{135, -10, 0}, {155, 10, 90}}, POST};
	fixtures::bdae::Scene scene = fixtures::level::piecesScene({arm, post});
	scene.clips = {{"barrier_down", 0, 1000}, {"barrier_lift", 1001, 1501}, {"barrier_up", 1502, 2502},
	               {"barrier_lower", 2503, 3003}};
	const std::vector<int32_t> times = {0, 1000, 1001, 1501, 2502, 3003};
	std::vector<float> values;
	for (float z : {ARM_DOWN_Z, ARM_DOWN_Z, ARM_DOWN_Z, ARM_UP_Z, ARM_UP_Z, ARM_DOWN_Z})
		values.insert(values.end(), {0.0f, 0.0f, z});
	scene.animations.push_back(fixtures::bdae::Animation::keyed("barrier-lift", "barrier_arm-node", POSITION, times, values));
	return fixtures::bdae::writeBdae(scene);
}

//! The street's gameplay map: the barrier, its trigger box from 350 short of the arm to just past it.
std::vector<uint8_t> streetGameplayMap()
{
	fixtures::ObjectMapWriter::Trigger barrier = demoTrigger("barrier", FREE_RIDE_LANE_X, FREE_RIDE_BARRIER_Y);
	barrier.animEnter = "barrier_lift";
	barrier.animIn = "barrier_up";
	barrier.animLeave = "barrier_lower";
	barrier.animOut = "barrier_down";
	barrier.boundingPos1 = {FREE_RIDE_LANE_X - 200, FREE_RIDE_BARRIER_Y - 350, -100};
	barrier.boundingPos2 = {FREE_RIDE_LANE_X + 200, FREE_RIDE_BARRIER_Y + 50, 400};
	return fixtures::ObjectMapWriter().trigger(barrier).bytes();
}

//! The rail standing along the lane.
Piece laneEndRail()
{
	return {"freeriderail", "P=21",
	        {{FREE_RIDE_LANE_X - 5, FREE_RIDE_RAIL_Y0, 0}, {FREE_RIDE_LANE_X + 5, FREE_RIDE_RAIL_Y1, FREE_RIDE_RAIL_TOP}},
	        palette::METAL};
}
} // namespace

void addFreeRideLane(fixtures::level::Level& park, fixtures::level::Area& street, DemoFolder& folder)
{
	street.descriptor.freerideMap = "./park_street_freeride.bdae";
	street.scenes[street.descriptor.freerideMap] = {starPoint()};
	street.descriptor.gameplayMap = "./park_street.gmap";
	park.objectMaps["park_street.gmap"] = streetGameplayMap();
	for (const std::string& map : {street.descriptor.physicalMap, street.descriptor.foregroundMap})
		street.scenes[map].push_back(laneEndRail());
	folder.add("star.bdae", starModel());
	folder.add("barrier.bdae", barrierModel());
}
