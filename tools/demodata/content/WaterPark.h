// The park's north-east: the plaza, the garden, the sun deck and the water park.
#ifndef DEMODATA_CONTENT_WATER_PARK_H
#define DEMODATA_CONTENT_WATER_PARK_H

#include "fixtures/SyntheticLevelWriter.h"

#include <cstddef>

//! The water park's place in the level's list of areas: the game follows the waterslides trophy only there.
constexpr size_t WATER_PARK_AREA = 6;
//! The water park's slides: three chutes in a line along its lane, running north; each one's west rim is a rail
//! 30 high, grinded from the lane.
constexpr float WATER_SLIDE_X = 2600, WATER_SLIDE_TOP = 30;
struct WaterSlide
{
	float y0, y1;
};
extern const WaterSlide WATER_SLIDES[3];
//! Where the lane starts, south of the first slide: the HUD map's teleport to the water park puts the skater here.
constexpr float WATER_LANE_HEAD_Y = 2100;

//! Adds the park's north-east after its first three areas (the pipe, the street and the bowl), as areas of
//! their own in this order: the plaza north of the street's north-east corner, the garden north of it, the sun
//! deck north of the pipe and the water park north of the deck, the level's area `WATER_PARK_AREA`. The floors
//! meet the street's and the pipe's, so a skater rides in from either.
void addNorthEastPlaces(fixtures::level::Level& park);

#endif
