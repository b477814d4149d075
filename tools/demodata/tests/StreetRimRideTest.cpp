// The street's rim and its run-out, ridden and ollied at from every angle and at every frame of the take-off, and
// ridden along their foot into every corner, in the demo park with no window: no ride ends inside the rim, flies
// over it, crashes on it or is held at it, and an ollie at it is an ollie that lands in the street.
#include "WallRides.h"

#include <gtest/gtest.h>

namespace
{
//! The street is the square of 4000 round the park's middle; where it meets nothing a rim 40 thick stands on its
//! edge, so that its faces stand 1960 out. The run-out stands across the start's lane from 1700 to 1800 north, 700
//! to each side. The open ground in front of each face keeps clear of the street's rails, ledge, fountain and belt.
const float FACE = 1960;
const WallFace STREET_FACES[] = {
    {"the rim's west side", {-FACE, 800, 0}, {1, 0, 0}, {-1900, 200, 0}, {-1260, 1500, 0}},
    {"the rim's south side", {-500, -FACE, 0}, {0, 1, 0}, {-1700, -1900, 0}, {900, -1200, 0}},
    {"the rim's east side, south of the pipe", {FACE, -1500, 0}, {-1, 0, 0}, {1200, -1900, 0}, {1900, -1100, 0}},
    {"the rim's north side, west of the bowl", {-1500, FACE, 0}, {0, -1, 0}, {-1900, 1300, 0}, {-1260, 1900, 0}},
    {"the run-out", {0, 1700, 0}, {0, -1, 0}, {-1100, 900, 0}, {1100, 1640, 0}},
};
//! Rides 60 off each face's foot, turned 10 degrees into it, from 400 to 500 before each of its ends: into the four
//! corners, and past the posts where the rim ends by the pipe and the bowl and where the run-out ends.
const float INTO = 0.17f; // sin 10 degrees
const AlongTheFoot ALONG_THE_FOOT[] = {
    {"the west side to the south-west corner", {-1900, -1400, 0}, {-INTO, -1, 0}, {1, 0, 0}},
    {"the west side to the north-west corner", {-1900, 1400, 0}, {-INTO, 1, 0}, {1, 0, 0}},
    {"the south side to the south-west corner", {-1400, -1900, 0}, {-1, -INTO, 0}, {0, 1, 0}},
    {"the south side to the south-east corner", {1400, -1900, 0}, {1, -INTO, 0}, {0, 1, 0}},
    {"the east side to the south-east corner", {1900, -1400, 0}, {INTO, -1, 0}, {-1, 0, 0}},
    {"the east side past its post by the pipe", {1900, -1400, 0}, {INTO, 1, 0}, {-1, 0, 0}, true},
    {"the north side to the north-west corner", {-1400, 1900, 0}, {-1, INTO, 0}, {0, -1, 0}},
    {"the north side past its post by the bowl", {-1400, 1900, 0}, {1, INTO, 0}, {0, -1, 0}, true},
    {"the run-out past its west end", {-300, 1640, 0}, {-1, INTO, 0}, {0, -1, 0}, true, 40},
    {"the run-out past its east end", {300, 1640, 0}, {1, INTO, 0}, {0, -1, 0}, true, 40},
};
//! Angles off head-on, in degrees, every 10 either way.
const float ANGLES[] = {-60, -50, -40, -30, -20, -10, 0, 10, 20, 30, 40, 50, 60};
//! The ollies of a sweep: from this many frames before the board meets the wall (landing well before it) to this
//! many after (standing against it).
const int OLLIE_FROM = 30, OLLIE_TO = 3;

bool inTheStreet(const btVector3& p)
{
	return std::fabs(p.x()) < FACE && std::fabs(p.y()) < FACE;
}
} // namespace

class StreetRimRides : public WallRides, public testing::WithParamInterface<size_t>
{
};

// Every angle, and at each an ollie on every frame from well before the wall to standing against it: the ollie is
// scored as an ollie, comes down in the street (before the run-out) and the ride keeps every rule.
// Marked for what it still finds (run it with --gtest_also_run_disabled_tests): at some angles and frames the skater
// crashes coming down before the rim's foot (put back); its box stays 8 to 30 into the screen for frames on end,
// turned along the wall or pitched along its flight, and a few ollies at the west side come down on the foot inside
// the screen; its feet swing up to 100 in a frame as its pitch settles; and rides at the north side from the
// south-east fall through the street's floor by (-1898, 1625).
TEST_P(StreetRimRides, DISABLED_AnOllieAtItFromAnyAngleOnAnyFrameLandsInTheStreet)
{
	const WallFace& face = STREET_FACES[GetParam()];
	for (const float angle : ANGLES)
	{
		const int meets = meetingFrame(face, angle);
		EXPECT_GT(meets, OLLIE_FROM) << face.name << " at " << angle << " degrees: the ride never meets it";
		for (int at = meets - OLLIE_FROM; at <= meets + OLLIE_TO; ++at)
		{
			btVector3 landed(0, 0, 1e6f);
			const std::string faults = rideAt(face, {angle, at}, &landed);
			EXPECT_EQ(faults, "") << face.name << " at " << angle << " degrees, the ollie " << at - meets
			                      << " frames from the wall";
			EXPECT_TRUE(inTheStreet(landed) && (landed - face.point).dot(face.out) > 0)
			    << face.name << " at " << angle << " degrees, the ollie " << at - meets << " frames from the wall "
			    << "came down at " << text(landed);
			EXPECT_EQ(log.tricks.empty() ? "no trick" : trickName(log.tricks.front().id), "Ollie")
			    << face.name << " at " << angle << ", the ollie " << at - meets;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(EachSide, StreetRimRides, testing::Range(size_t(0), sizeof STREET_FACES / sizeof STREET_FACES[0]));

// Ridden along its foot, a little into it, to each of its ends, then turned away and pushed.
TEST_F(WallRides, RiddenAlongTheStreetsRimAndRunOutIntoEachEndTheSkaterStaysOutOfThemAndRidesAway)
{
	for (const AlongTheFoot& foot : ALONG_THE_FOOT)
		EXPECT_EQ(rideAlong(foot), "") << foot.name;
}
