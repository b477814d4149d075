// Every wall of the demo park swept by the real skater, with nothing drawn: at each face, ollies at every frame of
// timing across the take-off and at angles in 10-degree steps, and rides along its foot into each of its corners.
// Each ride is held to what a player must never meet: the skater inside a solid, held in the air or fallen off the
// park, moved further in a frame than it can ride or fall, stuck for good though the stick pushes it away from the
// wall, or, after a crash, put back far from where it came down, off a floor or facing the wall again. The street's
// rim and its run-out, which hold the skater in the street, are ridden by rows of their own and held to more: no
// crash nor put-back at all, the skater's box never inside them for frames on end, its feet never swinging further
// in a frame than its body moves and leans, and turned away from them it rides off.
#include "ParkRider.h"
#include "ParkWalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
//! The park's floors: the bowl's, the street's, the pool basin's, the east pipe's deck, the sun deck's platform.
const double FLOORS[] = {-180, 0, 30, 250, 350};
//! Further than this from where it came down a put-back is far.
const double NEAR = 800;
//! The most a skater moves in a frame riding or in the air, and falls; the world putting it back moves it further.
const double MOST_ACROSS_IN_A_FRAME = 120, MOST_FALLEN_IN_A_FRAME = 150;
//! Below the lowest floor by this, the skater has fallen off the park.
const double OFF_THE_PARK = 100;
//! The longest a skater stays in the air on the park's floors without a ramp, and falls off the park before the
//! world puts it back (frames).
const int LONGEST_FLIGHT = 75, LONGEST_FALL = 150;
//! How far from the face an ollie ride starts.
const double RUN_UP = 450;
//! Deeper than this into a solid, this many frames in a row, is inside it: the box's corners brush a wall for a
//! frame or two as the skater turns along it or pitches along its flight, and the wall's push-off takes them out.
const double INSIDE = 8;
const int STAYS_INSIDE = 4;
//! A frame's ride moves the body less than this (the fastest pace of the park moves about 40); the feet may swing
//! by this more than the body moves as the skater's pitch follows its flight and settles onto the ground.
const double FRAME_RIDE = 70, LEAN = 60;

double degrees(double radians)
{
	return radians * 180 / 3.14159265;
}
double radians(double degrees)
{
	return degrees * 3.14159265 / 180;
}
std::string placeText(const RideFrame& p)
{
	std::ostringstream text;
	text << "(" << int(p.x) << ", " << int(p.y) << ", " << int(p.z) << ")";
	return text.str();
}
//! Every place of a path, each after a blank.
std::string pathText(const std::vector<RideFrame>& at)
{
	std::string text;
	for (const RideFrame& p : at)
		text += " " + placeText(p);
	return text;
}
bool onAFloor(double z)
{
	return std::any_of(std::begin(FLOORS), std::end(FLOORS), [z](double floor) { return std::fabs(z - floor) < 1; });
}

//! Whether the skater standing at `p` faces the face: the way ahead meets it within NEAR.
bool faces(const WallFace& face, const RideFrame& p)
{
	const double dx = std::sin(radians(p.yaw)), dy = std::cos(radians(p.yaw));
	const double towards = -(dx * face.nx + dy * face.ny);
	const double out = face.outFrom(p.x, p.y);
	if (towards <= 0 || out < 0 || out / towards > NEAR)
		return false;
	const double hitX = p.x + dx * out / towards, hitY = p.y + dy * out / towards;
	const double along = ((hitX - face.x0) * (face.x1 - face.x0) + (hitY - face.y0) * (face.y1 - face.y0)) / face.length();
	return along > -100 && along < face.length() + 100;
}

//! What a ride may meet: a crash, put back near (a ride at a wall any player may ride into), or none (the street's
//! rim, which holds a skater in without a fall; with no crash nor fall to swing it, its box and feet are held to a
//! frame's ride too).
enum class Crash
{
	PutBackNear,
	Never
};

//! What went wrong in a ride, "" when nothing. `face` is the wall it rides at.
std::string rideFaults(const ParkWalls& walls, const WallFace& face, const std::vector<RideFrame>& at,
                       Crash crash = Crash::PutBackNear)
{
	std::ostringstream faults;
	int flight = 0, fallen = 0, inside = 0;
	for (size_t f = 1; f < at.size(); ++f)
	{
		const RideFrame &was = at[f - 1], &is = at[f];
		const double across = std::hypot(is.x - was.x, is.y - was.y);
		if (crash == Crash::Never && is.puttingBack)
		{
			faults << "put back from " << placeText(is) << "; ";
			break;
		}
		if (was.puttingBack && !is.puttingBack)
		{
			// Put back standing on a floor; after a crash, near where it came down and facing away from the wall
			// (after a fall off the park's edge, at the edge's own points).
			if (!onAFloor(is.z) || f + 1 >= at.size() || std::fabs(at[f + 1].z - is.z) > 0.5)
				faults << "put back off a floor at " << placeText(is) << "; ";
			const bool fell = was.z < FLOORS[0] - OFF_THE_PARK;
			if (!fell && across > NEAR)
				faults << "put back " << int(across) << " away, from " << placeText(was) << " at " << placeText(is) << "; ";
			if (!fell && faces(face, is))
				faults << "put back at " << placeText(is) << " facing " << int(is.yaw) << " degrees, into the wall; ";
			fallen = 0;
			flight = 0;
			continue;
		}
		if (across > MOST_ACROSS_IN_A_FRAME || was.z - is.z > MOST_FALLEN_IN_A_FRAME)
			faults << "moved in a frame from " << placeText(was) << " to " << placeText(is) << "; ";
		// The world steps a skater that came onto a rail without holding B off beside it, after the frame placed its
		// feet: its body leaps aside that frame and its feet the next, as the rail's own rule has them; a wall met
		// turns the skater along it and steps it off it, by its clearance and push-off.
		const bool steppedAside = is.onARail || was.onARail || (is.atAWall && !was.atAWall);
		if (crash == Crash::Never && !steppedAside)
		{
			const double body = std::hypot(std::hypot(is.bodyX - was.bodyX, is.bodyY - was.bodyY), is.bodyZ - was.bodyZ);
			const double swing = std::hypot(across, is.z - was.z);
			if (body > FRAME_RIDE || swing > body + LEAN)
				faults << "the feet jump " << int(swing) << " (the body " << int(body) << ") to " << placeText(is) << "; ";
			inside = is.depth > INSIDE ? inside + 1 : 0;
			if (inside == STAYS_INSIDE)
				faults << int(is.depth) << " inside a solid at " << placeText(is) << " for " << STAYS_INSIDE << " frames; ";
		}
		if (const fixtures::level::Piece* solid = walls.park().solidHolding(is.x, is.y, is.z + 40, 10))
			faults << "inside " << solid->name << " at " << placeText(is) << "; ";
		fallen = is.z < FLOORS[0] - OFF_THE_PARK ? fallen + 1 : 0;
		if (fallen == LONGEST_FALL)
			faults << "off the park at " << placeText(is) << " and not put back; ";
		flight = is.onGround ? 0 : flight + 1;
		if (flight == LONGEST_FLIGHT && fallen == 0)
			faults << "held in the air at " << placeText(is) << "; ";
	}
	return faults.str();
}

//! Frames with the stick held at `stick`, until `until` answers true or `most` frames have passed; the places of
//! every frame are added to `at`.
template <class Until>
void rideOn(ParkRider& rider, std::vector<RideFrame>& at, int most, float stick, Until until)
{
	for (int f = 0; f < most && !until(); ++f)
		at.push_back(rider.frame({true, stick}));
}

//! Whether the last `frames` frames stayed within `reach` of each other.
bool stillFor(const std::vector<RideFrame>& at, size_t frames, double reach)
{
	if (at.size() < frames)
		return false;
	const RideFrame& last = at.back();
	return std::all_of(at.end() - frames, at.end(),
	                   [&](const RideFrame& p) { return std::hypot(p.x - last.x, p.y - last.y) < reach; });
}

//! A put-back and some riding on after it have happened.
struct RideEnd
{
	size_t putBackAt = 0;
	bool over(const std::vector<RideFrame>& at)
	{
		if (at.size() >= 2 && at[at.size() - 2].puttingBack && !at.back().puttingBack)
			putBackAt = at.size();
		return putBackAt && at.size() > putBackAt + 25;
	}
};

//! Every wall but the street's rim and its run-out, which hold the skater in the street and are ridden by their rows.
bool isSwept(const std::string& wall)
{
	return wall.rfind("streetrim", 0) != 0 && wall.rfind("runout", 0) != 0;
}

//! The wall of a face named "wall side".
std::string wallOf(const std::string& face)
{
	return face.substr(0, face.find(' '));
}

//! A ride along the foot of the street's rim or run-out, RIM_FOOT_OUT off it and turned a little into it, from
//! `along` its face (from the face's start) towards one of its ends: into a corner, or past the post where it ends
//! in the open, where no wall is left to turn away from; then turned away and pushed.
struct RimFootRide
{
	const char* face;
	double along;
	bool forwards;
	const char* name;
	bool pastItsEnd = false;
	int frames = 80;
};
const double RIM_FOOT_OUT = 60, RIM_FOOT_INTO = 0.17; // sin 10 degrees
//! Frames a ride along the foot is turned away and pushed: enough to leave it, not to reach the next place; and the
//! least it then rides.
const int RIM_FOOT_AWAY = 60;
const double LEAVES = 100;
const RimFootRide RIM_FOOT_RIDES[] = {
    {"streetrimwest east", 600, false, "the west side to the south-west corner"},
    {"streetrimwest east", 3400, true, "the west side to the north-west corner"},
    {"streetrimsouth north", 560, false, "the south side to the south-west corner"},
    {"streetrimsouth north", 3360, true, "the south side to the south-east corner"},
    {"streetrimeast west", 560, false, "the east side to the south-east corner"},
    {"streetrimeast west", 560, true, "the east side past its post by the pipe", true},
    {"streetrimnorth south", 560, false, "the north side to the north-west corner"},
    {"streetrimnorth south", 560, true, "the north side past its post by the bowl", true},
    {"runout south", 360, false, "the run-out past its west end", true, 40},
    {"runout south", 960, true, "the run-out past its east end", true, 40},
};

//! A point `along` a face of the street's rim or run-out that ollies are ridden at, and the open ground before it
//! that a ride may start from (lowest and highest x and y): clear of the street's rails, ledge, fountain and belt (the
//! free riders' rail stands at x = -1600 from y = 1350 to 1750, the lane's rail at x = -1200 from y = 600 to 1600).
struct RimOllieFace
{
	const char* face;
	double along;
	double openLow[2], openHigh[2];
};
const RimOllieFace RIM_OLLIE_FACES[] = {
    {"streetrimwest east", 2400, {-1900, -600}, {-1260, 1000}},
    {"streetrimsouth north", 1460, {-1700, -1900}, {900, -1200}},
    {"streetrimeast west", 460, {1200, -1900}, {1900, -1100}},
    {"streetrimnorth south", 560, {-1560, 1450}, {-1240, 1900}},
    {"runout south", 660, {-1100, 900}, {1100, 1640}},
};
//! An ollie ride at the rim starts at most this far from it, at least that far (off its open ground if need be),
//! and rides this many frames at it, then as many turned away.
const double RIM_RUN_UP = 700, RIM_MIN_RUN_UP = 300;
const int RIM_RIDE_FRAMES = 90;
//! The ollies of a sweep at the rim: from this many frames before the board meets the wall (landing well before it;
//! from the first rolling frame on a shorter run-up) to this many after (standing against it); the street's floor is
//! inside its rim.
const int OLLIE_FROM = 30, OLLIE_TO = 3;
const double STREET_INSIDE_THE_RIM = 1960;

//! The street's floor, within its rim: a ride at the rim is judged while the skater is on it.
const double STREET_EDGE = 2000;
bool inTheStreet(const RideFrame& p)
{
	return std::fabs(p.x) < STREET_EDGE && std::fabs(p.y) < STREET_EDGE;
}
//! A wall at least this high is a high wall, met by a crash; the rim's concrete foot is 33. A skater that came down
//! within this of a face came down by it.
const double HIGH_WALL = 150, BY_A_WALL = 60;

//! Whether a skater can stand at (x, y) on the floor before the face: nothing solid there, the same floor under it.
bool roomBefore(const ParkWalls& walls, const WallFace& face, double x, double y)
{
	return !walls.park().solidHolding(x, y, face.floor + 30, 1) &&
	       std::fabs(walls.floorUnder(x, y, face.floor + 1) - face.floor) <= 1;
}

class WallSweep : public testing::TestWithParam<std::string>
{
protected:
	static void SetUpTestSuite()
	{
		s_walls = new ParkWalls([](const std::string&) { return true; });
		s_rider = new ParkRider();
	}
	static void TearDownTestSuite()
	{
		delete s_rider;
		delete s_walls;
		s_rider = nullptr;
		s_walls = nullptr;
	}

	//! The face named `name` ("wall side").
	static const WallFace& faceNamed(const std::string& name)
	{
		const auto face = std::find_if(s_walls->faces().begin(), s_walls->faces().end(),
		                               [&](const WallFace& f) { return f.name() == name; });
		EXPECT_NE(face, s_walls->faces().end()) << name << " is not a face of the park";
		return face != s_walls->faces().end() ? *face : s_walls->faces().front();
	}

	//! Ollies at the point `along` the face, turned `angle` degrees from square on, at every frame from the one where an
	//! ollie lands short of it to the one where the skater meets it. Answers the faults, "" when none.
	std::string ollieSweep(const WallFace& face, double along, double angle)
	{
		return eachOllie(face, along, angle, [&](int ollie, int meets, const std::vector<RideFrame>& at) {
			std::string found = rideFaults(*s_walls, face, at);
			// A wall at the park's edge keeps an ollie in.
			const auto over = std::find_if(at.begin(), at.end(), [&](const RideFrame& p) {
				return face.outFrom(p.x, p.y) < 0 && p.z < face.floor - 50 && !p.puttingBack;
			});
			if (over != at.end() && std::isnan(s_walls->floorUnder(over->x, over->y, face.top)))
				found += "cleared the wall and fell off the park at " + placeText(*over) + "; ";
			if (!found.empty())
				return "ollie at frame " + std::to_string(ollie) + " of " + std::to_string(meets) + ": " + found +
				       "\nridden:" + pathText(at);
			return found;
		});
	}

	//! Rides at the point `along` the face, turned `angle` degrees from square on, with an ollie at every frame from
	//! the one where it lands short of the face to the one where the skater meets it; each ride's frames are handed
	//! to `check` with the frame of its ollie and the frame the plain ride meets the face on. Answers the first
	//! faults `check` finds, "" when none.
	template <class Check>
	std::string eachOllie(const WallFace& face, double along, double angle, Check check)
	{
		ParkRider& rider = *s_rider;
		const double yaw = face.yawInto() + angle;
		double x, y;
		face.pointAt(along, 0, x, y);
		x -= std::sin(radians(yaw)) * RUN_UP;
		y -= std::cos(radians(yaw)) * RUN_UP;
		if (!roomBefore(*s_walls, face, x, y))
			return ""; // no room to ride in from there
		// The plain ride: the frame at which the skater meets the wall.
		rider.standAt(x, y, face.floor, yaw);
		std::vector<RideFrame> at;
		rideOn(rider, at, 90, 0, [&] { return !at.empty() && face.outFrom(at.back().x, at.back().y) < 60; });
		const int meets = static_cast<int>(at.size());
		std::string faults = rideFaults(*s_walls, face, at);
		if (!faults.empty())
			return "riding in: " + faults;
		for (int ollie = std::max(ROLLING, meets - TAKE_OFF_FRAMES); ollie <= meets; ++ollie)
		{
			rider.standAt(x, y, face.floor, yaw);
			at.clear();
			for (int f = 0; f < ollie; ++f)
				at.push_back(rider.frame({true, 0}));
			at.push_back(rider.frame({true, 0, true}));
			RideEnd end;
			int landedFor = 0;
			rideOn(rider, at, 320, 0, [&] {
				landedFor = at.back().onGround ? landedFor + 1 : 0;
				return end.over(at) || (landedFor > 30 && at.size() > size_t(ollie) + 30 && !at.back().puttingBack);
			});
			faults = check(ollie, meets, at);
			if (!faults.empty())
				return faults;
		}
		return "";
	}

	//! A ride along the face's foot from near one end to past the other, `out` from it; then, stopped or not, the
	//! stick pushed away from the wall. Answers the faults, "" when none.
	std::string footRide(const WallFace& face, bool forwards)
	{
		ParkRider& rider = *s_rider;
		const double out = 70, start = 60;
		double x, y;
		face.pointAt(forwards ? start : face.length() - start, out, x, y);
		const double ux = (face.x1 - face.x0) / face.length() * (forwards ? 1 : -1);
		const double uy = (face.y1 - face.y0) / face.length() * (forwards ? 1 : -1);
		if (!roomBefore(*s_walls, face, x, y))
			return "";
		rider.standAt(x, y, face.floor, degrees(std::atan2(ux, uy)));
		std::vector<RideFrame> at;
		RideEnd end;
		const double beyond = face.length() + 100;
		rideOn(rider, at, 320, 0, [&] {
			if (at.empty())
				return false;
			const double along = (at.back().x - x) * ux + (at.back().y - y) * uy;
			return end.over(at) || along > beyond || stillFor(at, 30, 5);
		});
		// The stick pushed away from the wall: the wall on the skater's left (the way along turned a quarter to the
		// left looks into it) is pushed away from to the right.
		const bool wallOnTheLeft = (-uy) * (-face.nx) + ux * (-face.ny) > 0;
		const size_t pushedFrom = at.size();
		rideOn(rider, at, 40, wallOnTheLeft ? -ParkRider::PI / 2 : ParkRider::PI / 2, [] { return false; });
		rideOn(rider, at, 30, 0, [] { return false; });
		std::string faults = rideFaults(*s_walls, face, at);
		const RideFrame &from = at[pushedFrom - 1], &to = at.back();
		if (std::hypot(to.x - from.x, to.y - from.y) < 60)
			faults += "stuck at " + placeText(from) + " with the stick pushed away from the wall; ";
		return faults;
	}

	//! An ollie flies some 20 frames: from that many frames before the skater meets the wall an ollie can come down
	//! before it, take off at it or meet it in the air.
	static constexpr int TAKE_OFF_FRAMES = 22;
	//! The frames of pushing off before the skater rolls: an ollie from a standstill is not a ride at a wall.
	static constexpr int ROLLING = 3;

	static ParkWalls* s_walls;
	static ParkRider* s_rider;
};
ParkWalls* WallSweep::s_walls = nullptr;
ParkRider* WallSweep::s_rider = nullptr;

//! The rides at the street's rim and its run-out, which hold the skater in the street.
class RimRides : public WallSweep
{
protected:
	//! Whether the ride crashed against a wall higher than the rim (a post): the place where it came down before the
	//! put-back is by such a wall's face.
	static bool crashedAgainstAHighWall(const std::vector<RideFrame>& at)
	{
		const auto fade = std::find_if(at.begin(), at.end(), [](const RideFrame& p) { return p.puttingBack; });
		if (fade == at.begin() || fade == at.end())
			return false;
		const RideFrame& crash = *(fade - 1);
		return std::any_of(s_walls->faces().begin(), s_walls->faces().end(), [&](const WallFace& f) {
			const double along = ((crash.x - f.x0) * (f.x1 - f.x0) + (crash.y - f.y0) * (f.y1 - f.y0)) / f.length();
			return f.top - f.floor >= HIGH_WALL && std::fabs(f.outFrom(crash.x, crash.y)) < BY_A_WALL &&
			       along > -BY_A_WALL && along < f.length() + BY_A_WALL;
		});
	}

	//! A ride at a wall that holds the skater in: from (x, y) on the floor before `face` along the level way (wx, wy),
	//! `frames` frames pushed on with an ollie on frame `ollieAt` (none: -1); then `away` frames turned from the
	//! wall and pushed, as a player does: the stick let go, pushed aside to turn, let go, and pushed on. Answers the
	//! faults, "" when none; `landed` gets where the ollie came down.
	std::string holdingRide(const WallFace& face, double x, double y, double wx, double wy, int frames, int ollieAt,
	                        int away, RideFrame* landed = nullptr)
	{
		ParkRider& rider = *s_rider;
		rider.standAt(x, y, face.floor, degrees(std::atan2(wx, wy)));
		std::vector<RideFrame> at{rider.place()};
		for (int f = 0; f < frames; ++f)
			at.push_back(rider.frame({true, 0, f == ollieAt}));
		const RideFrame pushedOn = at.back();
		// Left turns counter-clockwise seen from above: towards the way out when it lies to the left of the way on.
		const double onX = std::sin(radians(pushedOn.yaw)), onY = std::cos(radians(pushedOn.yaw));
		const float turnAway = onX * face.ny - onY * face.nx >= 0 ? ParkRider::PI / 2 : -ParkRider::PI / 2;
		const int turning = away / 3;
		for (int turned = 0; turned < away; ++turned)
		{
			if (turned == 0 || turned == turning)
				rider.letGo();
			at.push_back(rider.frame({true, turned < turning ? turnAway : 0}));
		}
		rider.letGo();
		const RideFrame last = at.back(); // a copy: the ride is cut at the street's edge below
		std::string faults;
		if (away > 0 && std::hypot(std::hypot(last.x - pushedOn.x, last.y - pushedOn.y), last.z - pushedOn.z) < LEAVES)
			faults += "turned and pushed away from the wall it stays at " + placeText(last) + "; ";
		// Judged while it is in the street: the places it rides into beyond are swept by their own rides.
		at.erase(std::find_if(at.begin(), at.end(), [](const RideFrame& p) { return !inTheStreet(p); }), at.end());
		// The rim's posts are high walls: an ollie into one crashes, as at every high wall, and is put back near.
		const bool intoAPost = crashedAgainstAHighWall(at);
		faults += rideFaults(*s_walls, face, at, intoAPost ? Crash::PutBackNear : Crash::Never);
		if (rider.bailed() && !intoAPost)
			faults += "bailed; ";
		const auto flown = std::find_if(at.begin(), at.end(), [](const RideFrame& p) { return !p.onGround; });
		const auto down = std::find_if(flown, at.end(), [](const RideFrame& p) { return p.onGround; });
		if (ollieAt >= 0 && down == at.end())
			faults += "never came down; ";
		if (landed && down != at.end())
			*landed = *down;
		return faults;
	}

	//! The rim's ride along its foot.
	std::string rimFootRide(const RimFootRide& row)
	{
		const WallFace& face = faceNamed(row.face);
		double x, y;
		face.pointAt(row.along, RIM_FOOT_OUT, x, y);
		const double sign = row.forwards ? 1 : -1;
		double wx = (face.x1 - face.x0) / face.length() * sign - face.nx * RIM_FOOT_INTO;
		double wy = (face.y1 - face.y0) / face.length() * sign - face.ny * RIM_FOOT_INTO;
		const double norm = std::hypot(wx, wy);
		return holdingRide(face, x, y, wx / norm, wy / norm, row.frames, -1, row.pastItsEnd ? 0 : RIM_FOOT_AWAY);
	}

	//! The level way a ride at the rim's `row` takes at `angle` degrees off head-on (counter-clockwise seen from above).
	static void wayIn(const WallFace& face, double angle, double& wx, double& wy)
	{
		const double c = std::cos(radians(angle)), s = std::sin(radians(angle));
		wx = -face.nx * c + face.ny * s;
		wy = -face.nx * s - face.ny * c;
	}
	//! Where a ride along (wx, wy) to the row's point starts: as far back as the run-up, within its open ground.
	static void startOf(const RimOllieFace& row, double px, double py, double wx, double wy, double& x, double& y)
	{
		double run = RIM_RUN_UP;
		const auto open = [&](double ax, double ay) {
			return ax >= row.openLow[0] && ax <= row.openHigh[0] && ay >= row.openLow[1] && ay <= row.openHigh[1];
		};
		while (run > RIM_MIN_RUN_UP && !open(px - wx * run, py - wy * run))
			run -= 10;
		x = px - wx * run;
		y = py - wy * run;
	}
	//! The frame of a ride at the row's point at `angle` without an ollie on which the skater stops getting nearer
	//! the face (the board meets the wall); -1 when it never does.
	int meetingFrame(const RimOllieFace& row, const WallFace& face, double angle)
	{
		double px, py, wx, wy, x, y;
		face.pointAt(row.along, 0, px, py);
		wayIn(face, angle, wx, wy);
		startOf(row, px, py, wx, wy, x, y);
		s_rider->standAt(x, y, face.floor, degrees(std::atan2(wx, wy)));
		double nearest = face.outFrom(s_rider->place().x, s_rider->place().y);
		for (int frame = 0; frame < RIM_RIDE_FRAMES; ++frame)
		{
			const RideFrame p = s_rider->frame({true, 0});
			const double off = face.outFrom(p.x, p.y);
			if (frame > 5 && off >= nearest)
				return frame;
			nearest = std::min(nearest, off);
		}
		return -1;
	}
	//! An ollie at the row's point at `angle` on frame `ollieAt`, then turned away; the faults, where it came down.
	std::string rimOllie(const RimOllieFace& row, const WallFace& face, double angle, int ollieAt, RideFrame& landed)
	{
		double px, py, wx, wy, x, y;
		face.pointAt(row.along, 0, px, py);
		wayIn(face, angle, wx, wy);
		startOf(row, px, py, wx, wy, x, y);
		return holdingRide(face, x, y, wx, wy, RIM_RIDE_FRAMES, ollieAt, RIM_RIDE_FRAMES, &landed);
	}
};

//! The walls by name, as the park builds them: one test each, so that they run at once.
std::vector<std::string> sweptWallNames()
{
	const ParkWalls walls(isSwept);
	std::vector<std::string> names;
	for (const WallFace& face : walls.faces())
		if (onAFloor(face.floor) && std::find(names.begin(), names.end(), face.wall) == names.end())
			names.push_back(face.wall);
	return names;
}
} // namespace

// The list itself: every wall, its height and what stands on each side, printed; the walls a player meets first
// are in it with the faces they are ridden at.
TEST(WallList, EveryWallOfTheParkWithItsHeightAndTheFloorOnEachSide)
{
	const ParkWalls walls([](const std::string&) { return true; });
	for (const fixtures::level::Piece& wall : walls.park().walls())
	{
		std::cout << wall.name << ": " << int(wall.box.max.z - wall.box.min.z) << " high, top at " << int(wall.box.max.z);
		for (const WallFace& face : walls.faces())
			if (face.wall == wall.name)
				std::cout << "; " << face.side() << " face over floor at " << int(face.floor);
		std::cout << "\n";
	}
	const auto faceOf = [&](const std::string& name) {
		return std::count_if(walls.faces().begin(), walls.faces().end(), [&](const WallFace& f) { return f.name() == name; });
	};
	EXPECT_EQ(faceOf("northfence south"), 1);
	EXPECT_EQ(faceOf("eastfence west"), 1);
	EXPECT_EQ(faceOf("eastdeckwall west"), 1);
	EXPECT_EQ(faceOf("bowldeckwall south"), 1);
	EXPECT_EQ(faceOf("northfence north"), 0) << "nothing stands beyond the park's edge";
}

TEST_P(WallSweep, OlliesAtEveryTimingAndAngleAndRidesAlongItsFootKeepTheSkaterOnTheParkAndPutItBackNear)
{
	// The end of a wall: a face shorter than this is met by the rides along the longer one beside it.
	const double SHORTEST_SWEPT = 100, BY_ITS_END = 150;
	ASSERT_TRUE(s_rider->ready());
	int rides = 0;
	for (const WallFace& face : s_walls->faces())
	{
		// A face over a ramp's slope is met by flights from it, which the roads of the real game ride.
		if (face.wall != GetParam() || !onAFloor(face.floor))
			continue;
		// At its middle, and a long face by each end too, where it meets the next wall.
		std::vector<double> points;
		if (face.length() >= SHORTEST_SWEPT)
			points.push_back(face.length() / 2);
		if (face.length() >= 4 * BY_ITS_END)
			points.insert(points.end(), {BY_ITS_END, face.length() - BY_ITS_END});
		for (const double along : points)
			for (int angle = -60; angle <= 60; angle += 10, ++rides)
				EXPECT_EQ(ollieSweep(face, along, angle), "")
				    << face.name() << ", " << int(along) << " along it, " << angle << " degrees from square on";
		for (const bool forwards : {true, false})
			EXPECT_EQ(footRide(face, forwards), "") << face.name() << ", along its foot " << (forwards ? "forwards" : "back");
	}
	RecordProperty("ollie angles ridden", rides);
}

//! A wall's name as a test's.
std::string testName(const testing::TestParamInfo<std::string>& info)
{
	std::string name = info.param;
	std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
	return name;
}

INSTANTIATE_TEST_SUITE_P(Park, WallSweep, testing::ValuesIn(sweptWallNames()), testName);

namespace
{
//! An inner corner a wall ride reaches: ollied at `face` by its end, turned `angle` degrees from square on towards
//! the corner, the skater rides along it into the corner and meets `farFace` across its way. The park's outer walls
//! are not wall ridden, so their own corners are met only as walls.
struct CornerRide
{
	const char* face;
	int along;
	int angle;
	const char* farFace;
	const char* name;
};
const CornerRide CORNER_RIDES[] = {
    {"eastdeckwallside1 north", 1690, -50, "eastdeckwall west", "east_deck_from_its_south_side"},
    {"eastdeckwallside2 south", 1690, 50, "eastdeckwall west", "east_deck_from_its_north_side"},
    {"bowldeckwallside1 east", 1590, 50, "bowldeckwall south", "bowl_deck_from_its_west_side"},
    {"bowldeckwallside2 west", 1590, -50, "bowldeckwall south", "bowl_deck_from_its_east_side"},
    {"platformwall south", 150, -50, "platformside2000 east", "platform_north_west_from_its_north_rim"},
    {"platformside2000 east", 450, 50, "platformwall south", "platform_north_west_from_its_west_rim"},
    {"platformwall south", 530, 50, "platformside2640 west", "platform_north_east_from_its_north_rim"},
    {"platformside2640 west", 450, -50, "platformwall south", "platform_north_east_from_its_east_rim"},
};
//! The skater's body is in a corner while it is this near both its walls: the box reaches some 40 from its middle.
const double IN_THE_CORNER = 60;
//! In the air against the corner's walls this many frames in a row, the skater hangs on them.
const int HELD_IN_THE_CORNER = 5;
//! A frame's turn further than this is a quarter turn: the one that turns the skater along the far wall.
const double QUARTER_TURN = 45;

//! What went wrong in the corner of `face` and `far` in a ride, "" when nothing: the box in either wall, or held
//! against them in the air, the skater turned a quarter more than once, or its feet swung round its body as it
//! turned. `reached` is set when the ride came into the corner in the air.
std::string cornerFaults(const WallFace& face, const WallFace& far, const std::vector<RideFrame>& at, bool& reached)
{
	std::ostringstream faults;
	int inside = 0, held = 0, quarterTurns = 0;
	for (size_t f = 1; f < at.size(); ++f)
	{
		const RideFrame &was = at[f - 1], &is = at[f];
		if (is.puttingBack || face.outFrom(is.bodyX, is.bodyY) > IN_THE_CORNER ||
		    far.outFrom(is.bodyX, is.bodyY) > IN_THE_CORNER)
		{
			inside = held = 0;
			continue;
		}
		reached = reached || !is.onGround;
		inside = is.depth > INSIDE ? inside + 1 : 0;
		if (inside == 2)
			faults << int(is.depth) << " inside the corner's walls at " << placeText(is) << "; ";
		held = !is.onGround && is.depth > 0 ? held + 1 : 0;
		if (held == HELD_IN_THE_CORNER)
			faults << "held against the corner's walls in the air at " << placeText(is) << "; ";
		if (std::fabs(std::remainder(is.yaw - was.yaw, 360.0)) > QUARTER_TURN && ++quarterTurns == 2)
			faults << "turned a quarter again at " << placeText(is) << "; ";
		const double body = std::hypot(std::hypot(is.bodyX - was.bodyX, is.bodyY - was.bodyY), is.bodyZ - was.bodyZ);
		const double swing = std::hypot(std::hypot(is.x - was.x, is.y - was.y), is.z - was.z);
		if (swing > body + LEAN)
			faults << "the feet swing " << int(swing) << " (the body " << int(body) << ") to " << placeText(is) << "; ";
	}
	return faults.str();
}
} // namespace

class CornerRides : public WallSweep
{
};

// Ridden along a wall into an inner corner, by ollies at every frame of the take-off and turned 10 degrees either
// way: the far wall ends the ride, the skater turns along it once, upright, and is out of both walls, not held in nor
// on them.
TEST_P(CornerRides, AWallRideIntoTheCornerEndsOutOfBothWalls)
{
	ASSERT_TRUE(s_rider->ready());
	const CornerRide& row = *std::find_if(std::begin(CORNER_RIDES), std::end(CORNER_RIDES),
	                                      [&](const CornerRide& r) { return r.name == GetParam(); });
	const WallFace &face = faceNamed(row.face), &far = faceNamed(row.farFace);
	bool reached = false;
	for (const int angle : {row.angle - 10, row.angle, row.angle + 10})
	{
		const auto check = [&](int ollie, int meets, const std::vector<RideFrame>& at) {
			const std::string found = cornerFaults(face, far, at, reached);
			return found.empty() ? found
			                     : "ollie at frame " + std::to_string(ollie) + " of " + std::to_string(meets) + ": " +
			                           found + "\nridden:" + pathText(at);
		};
		EXPECT_EQ(eachOllie(face, row.along, angle, check), "")
		    << row.face << " at " << angle << " degrees into the corner with " << row.farFace;
	}
	EXPECT_TRUE(reached) << "no ride at " << row.face << " came into the corner in the air";
}

std::vector<std::string> cornerNames()
{
	std::vector<std::string> names;
	for (const CornerRide& row : CORNER_RIDES)
		names.push_back(row.name);
	return names;
}

INSTANTIATE_TEST_SUITE_P(Park, CornerRides, testing::ValuesIn(cornerNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

//! The walls of the street's rim and its run-out that have rides along their foot, one test each.
std::vector<std::string> rimWallNames()
{
	std::vector<std::string> names;
	for (const RimFootRide& row : RIM_FOOT_RIDES)
		if (std::find(names.begin(), names.end(), wallOf(row.face)) == names.end())
			names.push_back(wallOf(row.face));
	return names;
}
//! The walls of the street's rim and its run-out that ollies are ridden at, one test each.
std::vector<std::string> rimOllieWallNames()
{
	std::vector<std::string> names;
	for (const RimOllieFace& row : RIM_OLLIE_FACES)
		names.push_back(wallOf(row.face));
	return names;
}

class RimSweep : public RimRides
{
};

// Ridden along its foot, a little into it, to each of its ends, then turned away and pushed: the skater stays out
// of it, never crashes nor is put back, and rides away.
TEST_P(RimSweep, RiddenAlongItsFootIntoEachEndTheSkaterStaysOutOfItAndRidesAway)
{
	ASSERT_TRUE(s_rider->ready());
	for (const RimFootRide& row : RIM_FOOT_RIDES)
	{
		if (wallOf(row.face) != GetParam())
			continue;
		EXPECT_EQ(rimFootRide(row), "") << row.name;
	}
}

INSTANTIATE_TEST_SUITE_P(Street, RimSweep, testing::ValuesIn(rimWallNames()), testName);

class RimOllieSweep : public RimRides
{
};

//! An ollie at the rim whose flight comes against the screen turned across it: the face, the angle off head-on and
//! the frame of the ollie from the one the board would meet the wall.
struct TurnedOllie
{
	const char* face;
	int angle, fromTheWall;
};
const TurnedOllie TURNED_OLLIES[] = {
    {"streetrimeast west", -60, -10}, {"streetrimeast west", 30, -15}, {"streetrimwest east", 40, -12},
    {"streetrimwest east", -40, -12}, {"streetrimsouth north", 30, -15}, {"runout south", 40, -5},
};

// A flight against the wooden screen turned across it, which the rays (meeting walls only) leave to the box: the box
// as the skater is turned stays out of it, and the skater drops back before it and lands in the street.
TEST_F(RimRides, AnOllieTurnedAcrossTheScreenKeepsTheSkatersBoxOutOfItAndLandsInTheStreet)
{
	ASSERT_TRUE(s_rider->ready());
	for (const TurnedOllie& ollie : TURNED_OLLIES)
	{
		const RimOllieFace& row = *std::find_if(std::begin(RIM_OLLIE_FACES), std::end(RIM_OLLIE_FACES),
		                                        [&](const RimOllieFace& r) { return ollie.face == std::string(r.face); });
		const WallFace& face = faceNamed(row.face);
		const int meets = meetingFrame(row, face, ollie.angle);
		ASSERT_GT(meets, OLLIE_FROM) << ollie.face << " at " << ollie.angle << " degrees: the ride never meets it";
		RideFrame landed{0, 0, 1e6, 0, false, false, 0, 0, 0, 0};
		EXPECT_EQ(rimOllie(row, face, ollie.angle, meets + ollie.fromTheWall, landed), "")
		    << ollie.face << " at " << ollie.angle << " degrees, the ollie " << ollie.fromTheWall << " frames from it";
		EXPECT_GT(face.outFrom(landed.x, landed.y), 0) << ollie.face << " at " << ollie.angle << " came down at "
		                                                << placeText(landed);
	}
}

// Every angle, and at each an ollie on every frame from well before the wall to standing against it: the ollie is
// scored as an ollie, comes down in the street (before the run-out) and the ride keeps every rule: the box never in
// the rim's wooden screen for frames on end (turned along the rim after landing, or pitched along a flight), no crash
// but against the rim's high posts, the feet never swinging further in a frame than the body moves and leans (a
// flight going slowly across nods its nose no faster than one at a walking pace), and turned away it rides off.
TEST_P(RimOllieSweep, AnOllieAtItFromAnyAngleOnAnyFrameLandsInTheStreet)
{
	ASSERT_TRUE(s_rider->ready());
	const RimOllieFace& row = *std::find_if(std::begin(RIM_OLLIE_FACES), std::end(RIM_OLLIE_FACES),
	                                        [&](const RimOllieFace& r) { return wallOf(r.face) == GetParam(); });
	const WallFace& face = faceNamed(row.face);
	double px, py;
	face.pointAt(row.along, 0, px, py);
	for (int angle = -60; angle <= 60; angle += 10)
	{
		const int meets = meetingFrame(row, face, angle);
		EXPECT_GT(meets, ROLLING) << row.face << " at " << angle << " degrees: the ride never meets it";
		for (int at = std::max(ROLLING, meets - OLLIE_FROM); at <= meets + OLLIE_TO; ++at)
		{
			RideFrame landed{0, 0, 1e6, 0, false, false, 0, 0, 0, 0};
			const std::string faults = rimOllie(row, face, angle, at, landed);
			EXPECT_EQ(faults, "") << row.face << " at " << angle << " degrees, the ollie " << at - meets
			                      << " frames from the wall";
			EXPECT_TRUE(std::fabs(landed.x) < STREET_INSIDE_THE_RIM && std::fabs(landed.y) < STREET_INSIDE_THE_RIM &&
			            face.outFrom(landed.x, landed.y) > 0)
			    << row.face << " at " << angle << " degrees, the ollie " << at - meets << " frames from the wall "
			    << "came down at " << placeText(landed);
			EXPECT_EQ(s_rider->firstTrick(), "Ollie") << row.face << " at " << angle << ", the ollie " << at - meets;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(EachSide, RimOllieSweep, testing::ValuesIn(rimOllieWallNames()), testName);
