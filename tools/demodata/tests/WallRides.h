// Rides of the skater at a wall of the demo park, with no window: pushed off towards a point of the wall's face at
// an angle, an ollie on a chosen frame, on into the wall, then turned away from it and pushed; and the rules every
// such ride keeps, checked on every frame: the skater's box never inside a solid, its feet never further in one
// frame than its body's move and a frame's ride, never bailed or put back, and turned away from the wall and pushed
// it rides on. Sweeps over the angle and the ollie's frame find the rides a few hand-picked ones miss.
#ifndef DEMODATA_TESTS_WALL_RIDES_H
#define DEMODATA_TESTS_WALL_RIDES_H

#include "SkaterInDemoPark.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <sstream>
#include <string>

namespace
{
//! A stretch of wall as a ride meets it: a point on its face, the way out of it into the open (level, unit) and the
//! open ground in front of it that a ride may start from (lowest and highest x and y).
struct WallFace
{
	const char* name;
	btVector3 point;
	btVector3 out;
	btVector3 openLow, openHigh;
};

//! A ride along the foot of a wall whose open side is `out`: from `start`, a little way off it, along `way`; into a
//! corner, or past the wall's end into the open (where no wall is left to turn away from).
struct AlongTheFoot
{
	const char* name;
	btVector3 start, way, out;
	bool pastItsEnd = false;
	//! Frames ridden along it.
	int frames = 80;
};

//! One ride at a face: `angle` degrees off head-on (positive: turned counter-clockwise seen from above), the
//! ollie on frame `ollieAt` of the ride (none: -1), `frames` frames pushed on towards the wall, then `away` frames
//! turned and pushed away from it.
struct WallRide
{
	float angle;
	int ollieAt = -1;
	int frames = 90;
	int away = 90;
};

//! How far in from the face a ride starts, at most.
const float RUN_UP = 700;
//! A ride starts at least this far from the face (where the open ground leaves no more, it starts off it).
const float MIN_RUN_UP = 300;
//! Deeper than this into a solid, this many frames in a row, is inside it: the box's corners brush a wall for a
//! frame or two as the skater turns along it or pitches along its flight, and the wall's push-off takes them out.
const float INSIDE = 8;
const int STAYS_INSIDE = 4;
//! A frame's ride is shorter than this (the fastest pace of the park moves about 40).
const float FRAME_RIDE = 70;
//! The feet may swing by this more than the body moves in a frame as the skater's pitch follows its flight and
//! settles onto the ground at the landing.
const float LEAN = 60;
//! Frames a ride along a wall's foot is turned away from it and pushed: enough to leave it, not to reach the next place.
const int ALONG_AWAY = 60;
//! Turned away from the wall and pushed, the skater rides at least this far.
const float LEAVES = 100;

class WallRides : public SkaterInDemoPark
{
protected:
	//! The skater's feet.
	btVector3 feet() const
	{
		const zaz::core::vector3df p = skater->GetWorldPosition();
		return btVector3(p.X, p.Y, p.Z);
	}
	//! How deep the skater's box is in the deepest solid it overlaps (0: in none).
	float depthInSolids() const
	{
		struct Deepest : btCollisionWorld::ContactResultCallback
		{
			float depth = 0;
			btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
			                         const btCollisionObjectWrapper*, int, int) override
			{
				depth = std::max(depth, -static_cast<float>(point.getDistance()));
				return 0;
			}
		} deepest;
		const btBroadphaseProxy* proxy = world->m_ghostObject->getBroadphaseHandle();
		deepest.m_collisionFilterGroup = proxy->m_collisionFilterGroup;
		deepest.m_collisionFilterMask = proxy->m_collisionFilterMask;
		world->GetDynamicsWorld()->contactTest(world->m_ghostObject, deepest);
		return deepest.depth;
	}
	//! Stands the skater still at (x, y) on the street's floor facing `way` (level).
	void standFacing(const btVector3& at, const btVector3& way)
	{
		releaseStick();
		// A ride put back before lets the world's put-back run out first.
		for (int wait = 0; wait < 600 && world->m_isRespawnSkater; ++wait)
			frame();
		quiet([this] { skater->Respawn("./wonderland.gmap", "Skater_01_Position"); });
		frames(2);
		const float turn = std::atan2(way.x(), way.y()); // from +y towards +x
		btTransform pose = skater->GetWorldTransform();
		pose.setOrigin(btVector3(at.x(), at.y(), pose.getOrigin().z()));
		pose.setRotation(btQuaternion(btVector3(0, 0, -1), turn));
		world->m_ghostObject->setWorldTransform(pose);
		skater->SetTurnAngle(turn);
		frames(2);
		log.tricks.clear();
		log.bails = 0;
	}
	//! The level way the skater rides at `face` for a ride at `angle` degrees off head-on.
	static btVector3 wayIn(const WallFace& face, float angle)
	{
		return (-face.out).rotate(btVector3(0, 0, 1), angle * PI / 180.0f);
	}
	//! Where a ride along `way` to `target` starts: as far back as the run-up, within the face's open ground.
	static btVector3 startOf(const WallFace& face, const btVector3& target, const btVector3& way)
	{
		float run = RUN_UP;
		auto open = [&](const btVector3& p) {
			return p.x() >= face.openLow.x() && p.x() <= face.openHigh.x() && p.y() >= face.openLow.y() &&
			       p.y() <= face.openHigh.y();
		};
		while (run > MIN_RUN_UP && !open(target - way * run))
			run -= 10;
		return target - way * run;
	}
	//! The stick angle that turns the skater, riding `way`, away from a face whose open side is `out`.
	static float stickAway(const btVector3& way, const btVector3& out)
	{
		// Left turns counter-clockwise seen from above.
		return way.cross(out).z() >= 0 ? STICK_LEFT : STICK_RIGHT;
	}

	//! Rides `ride` at `face` and returns what broke the rules, "" when nothing; `landed` gets where the ollie came
	//! down (the feet on the first frame on the ground after it).
	std::string rideAt(const WallFace& face, const WallRide& ride, btVector3* landed = nullptr)
	{
		const btVector3 way = wayIn(face, ride.angle);
		return rideFrom(startOf(face, face.point, way), way, face.out, ride, landed);
	}
	//! Rides along a wall's foot, then turns away from it and pushes; what broke the rules.
	std::string rideAlong(const AlongTheFoot& foot)
	{
		WallRide along{0};
		along.frames = foot.frames;
		along.away = foot.pastItsEnd ? 0 : ALONG_AWAY;
		return rideFrom(foot.start, foot.way.normalized(), foot.out, along, nullptr);
	}
	//! A ride from `start` along `way` at a wall whose open side is `out`.
	std::string rideFrom(const btVector3& start, const btVector3& way, const btVector3& out,
	                 const WallRide& ride, btVector3* landed)
	{
		standFacing(start, way);
		std::ostringstream faults;
		btVector3 lastFeet = feet(), lastBody = position();
		bool flown = false, down = false;
		int inside = 0;
		auto watch = [&](int frame) {
			const btVector3 nowFeet = feet(), nowBody = position();
			const float body = (nowBody - lastBody).length(), swing = (nowFeet - lastFeet).length();
			if (body > FRAME_RIDE || swing > body + LEAN)
				faults << "frame " << frame << ": the feet jump " << swing << " (the body " << body << ") to "
				       << text(nowFeet) << "; ";
			const float depth = depthInSolids();
			inside = depth > INSIDE ? inside + 1 : 0;
			if (inside == STAYS_INSIDE)
				faults << "frame " << frame << ": " << depth << " inside a solid at " << text(nowFeet) << " for "
				       << STAYS_INSIDE << " frames; ";
			if (world->m_isRespawnSkater)
				faults << "frame " << frame << ": put back from " << text(nowFeet) << "; ";
			flown = flown || !skater->IsOnGround();
			if (flown && !down && skater->IsOnGround())
			{
				down = true;
				if (landed)
					*landed = nowFeet;
			}
			lastFeet = nowFeet, lastBody = nowBody;
			return world->m_isRespawnSkater;
		};
		int frame = 0;
		for (; frame < ride.frames; ++frame)
		{
			if (frame == ride.ollieAt)
			{
				press(ButtonType::A_BUTTON);
				release(ButtonType::A_BUTTON);
			}
			stickFrames(1, STICK_UP);
			if (watch(frame))
				return faults.str();
		}
		const btVector3 pushedOn = feet();
		const float turnAway = stickAway(skater->GetWorldTransform().getBasis()[1], out);
		// As a player: the stick let go, pushed aside to turn, let go, and pushed on.
		for (int turned = 0; turned < ride.away; ++turned, ++frame)
		{
			const int turning = ride.away / 3;
			if (turned == 0 || turned == turning)
				releaseStick();
			stickFrames(1, turned < turning ? turnAway : STICK_UP);
			if (watch(frame))
				return faults.str();
		}
		releaseStick();
		if (ride.away > 0 && (feet() - pushedOn).length() < LEAVES)
			faults << "turned and pushed away from the wall it stays at " << text(feet()) << "; ";
		if (log.bails)
			faults << "bailed; ";
		if (ride.ollieAt >= 0 && !down)
			faults << "never came down; ";
		return faults.str();
	}
	//! The frame of a ride at `angle` without an ollie on which the skater stops getting nearer the face (the board
	//! meets the wall); -1 when it never does.
	int meetingFrame(const WallFace& face, float angle)
	{
		const btVector3 way = wayIn(face, angle);
		standFacing(startOf(face, face.point, way), way);
		float nearest = (feet() - face.point).dot(face.out);
		for (int frame = 0; frame < WallRide().frames; ++frame)
		{
			stickFrames(1, STICK_UP);
			const float off = (feet() - face.point).dot(face.out);
			if (frame > 5 && off >= nearest)
				return frame;
			nearest = std::min(nearest, off);
		}
		return -1;
	}
	static std::string text(const btVector3& p)
	{
		std::ostringstream out;
		out << "(" << int(p.x()) << ", " << int(p.y()) << ", " << int(p.z()) << ")";
		return out.str();
	}
};
} // namespace

#endif
