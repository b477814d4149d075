// The park's career: the challenge givers and the places their challenges are played.
#ifndef DEMODATA_CONTENT_CAREER_PARK_H
#define DEMODATA_CONTENT_CAREER_PARK_H

#include "fixtures/LevelFileWriter.h"
#include "fixtures/SyntheticLevelWriter.h"

#include <cstdint>
#include <vector>

class DemoFolder;

//! The transfer's quarter pipe along the pipe's north side: its west and east edges and the height of its lip.
constexpr float TRANSFER_WEST = 2000, TRANSFER_EAST = 2680, TRANSFER_LIP_Z = 350;
//! The walls that rim a quarter pipe's deck and close the pipe's ends at its vert: how thick they are, how high
//! above the lip they stand (higher than a flight from the vert rises) and how far before the lip they begin. A
//! flight from the vert at a slant carries the skater along the pipe as far as over it: such a wall keeps it over
//! the deck or the pipe, where it comes down. Below the vert the ends stay open: the chase camera, which swings out
//! beside a skater flying from the vert, keeps it in sight over the pipe's curve.
constexpr float RIM_WIDTH = 40, RIM_ABOVE_LIP = 1300, RIM_BEFORE_LIP = 100;
//! A wall of a pipe's rim, filling `box`.
fixtures::level::Piece rimWall(const std::string& name, const fixtures::bdae::Box& box);
//! A wall at the park's outer edge, filling `box`: higher than an ollie rises and not wall ridden, so that an ollie
//! or a flight that meets it crashes and is put back on the park. Outer walls meet in corners, where a wall ride
//! along one turned the skater against the other every frame and carried it through the corner off the park.
fixtures::level::Piece outerWall(const std::string& name, const fixtures::bdae::Box& box);

//! Adds to the park (its areas as the world list orders them: the pipe, the street, the bowl) the challenge
//! givers with their zones, and the objects their challenges need: the belt of the manual run, the king's rail,
//! the fountain's loop, the transfer ramps, the valve rail, the flying bullet's target, the three marked rails,
//! the mega ramp, the caravan, the cans to collect, the bowl's quarter pipe with its coping, and the pipe's and
//! the bowl's "area=" boxes (the bowl gets its information map for them); and adds the models of the cans and
//! the caravan to the folder.
void addCareerPlaces(fixtures::level::Level& park, DemoFolder& folder);
//! The challenges' start points (records "challengeid=N" of a gameplay map): where a started challenge puts
//! the skater, facing along the lane it is played in.
std::vector<fixtures::ObjectMapWriter::Pose> challengeStartPoints(int32_t prsType);
//! The sun of the sky: high behind the start point, where the world draws its glow.
fixtures::level::Piece skySun();
//! The sun's glow "add_glow.tga", added to what is behind it: white at its centre, fading to nothing well
//! inside its edge.
std::vector<uint8_t> sunGlowPicture();

#endif
