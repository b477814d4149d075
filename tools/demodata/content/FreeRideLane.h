// The free riders' lane: the tutorial's grind lane, whose head the map's street spot puts a skater at, facing
// north along it.
#ifndef DEMODATA_CONTENT_FREE_RIDE_LANE_H
#define DEMODATA_CONTENT_FREE_RIDE_LANE_H

#include "fixtures/SyntheticLevelWriter.h"

class DemoFolder;

//! The lane's line, and its head, where the street spot puts the skater.
constexpr float FREE_RIDE_LANE_X = -1600, FREE_RIDE_LANE_HEAD_Y = -600;
//! The star a free rider picks up, a little way up the lane and a little right of its line, where the chase
//! camera sees it beside the skater.
constexpr float FREE_RIDE_STAR_X = FREE_RIDE_LANE_X + 70, FREE_RIDE_STAR_Y = -300;
//! The barrier across the lane, north of the flush rail, whose arm lifts as a skater rides up to it.
constexpr float FREE_RIDE_BARRIER_Y = 1150;
//! The rail standing along the lane beyond the barrier, 6 high: a skater who rolls or lands on it without holding B
//! is put down beside it.
constexpr float FREE_RIDE_RAIL_Y0 = 1350, FREE_RIDE_RAIL_Y1 = 1750, FREE_RIDE_RAIL_TOP = 6;

//! Adds the lane's things to the street (`street`, an area of `park`): the star in its free-ride map, the barrier
//! in its gameplay map (one of the park's object maps), the rail in its physical and drawn maps; and the star's
//! and the barrier's models to the folder.
void addFreeRideLane(fixtures::level::Level& park, fixtures::level::Area& street, DemoFolder& folder);

#endif
