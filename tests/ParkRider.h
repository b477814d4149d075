// ParkRider: the real skater in the demo park that tools/demodata builds, stepped frame by frame on the game's fixed
// step with no window and nothing drawn: its automata, tuning, collision world, fades and put-backs as the game runs
// them, driven through the control manager by the stick and the ollie button. Many rides a second, each from a place
// and a facing of its own; each frame's place kept for the checks.
#ifndef TESTS_PARK_RIDER_H
#define TESTS_PARK_RIDER_H

#include "SkaterInDemoPark.h"
#include "world/colObjectProperty.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
//! The skater's place at the end of a frame.
struct RideFrame
{
	double x, y, z;
	//! The way it faces: degrees, 0 north, 90 east.
	double yaw;
	bool onGround;
	//! The world is fading out to put it back.
	bool puttingBack;
	//! The middle of its body's box, and how deep the box is in the deepest solid it overlaps (0: in none).
	double bodyX, bodyY, bodyZ;
	double depth;
	//! It came onto a rail (what is under it is a rail): the world steps it off beside the rail, after the frame's
	//! feet were placed.
	bool onARail = false;
	//! It is meeting a wall: the wall's reaction turned it along the wall and stepped it off it.
	bool atAWall = false;
};

//! The player's hands in one frame of a ride: the stick's angle from straight ahead (radians, left positive) or
//! none, and whether the ollie button is tapped.
struct RideInput
{
	bool stick = true;
	float stickAngle = 0;
	bool ollie = false;
};

class ParkRider : private DemoParkSkater
{
public:
	static constexpr float PI = 3.14159265f;

	ParkRider()
	{
		gameType = World::GAME_TYPE_FREE_RIDE;
		load();
	}
	~ParkRider() { unload(); }
	ParkRider(const ParkRider&) = delete;
	ParkRider& operator=(const ParkRider&) = delete;

	//! Whether the park loaded with its skater.
	bool ready() const { return skater != nullptr; }

	//! Stands the skater still on the floor at (x, y), whose top is at `floor`, facing `yaw` (degrees, 0 north, 90
	//! east), as fresh from a put-back: no trick, crash or wall left over, the world not fading.
	void standAt(double x, double y, double floor, double yaw)
	{
		letGo();
		// Whatever the last ride left running ends as a put-back does; then the skater is moved to the place.
		while (world->m_isRespawnSkater || world->m_fadeInTime > 0)
			frame({false});
		skater->m_isManualRespawn = false;
		const zaz::core::vector3df here(static_cast<float>(x), static_cast<float>(y), static_cast<float>(floor));
		leveltest::quiet([&] { skater->Respawn(&here, nullptr, 0); });
		const float turn = static_cast<float>(yaw) * PI / 180;
		btTransform pose;
		pose.setIdentity();
		pose.setRotation(btQuaternion(btVector3(0, 0, 1), turn));
		pose.setOrigin(btVector3(here.X, here.Y, here.Z + skater->m_controllerHalfHeight + 1));
		world->m_ghostObject->setWorldTransform(pose);
		skater->SetTurnAngle(turn);
		for (int settle = 0; settle < 3; ++settle)
			frame({false});
		// What the last rides scored and entered is not this one's.
		log.tricks.clear();
		log.bails = 0;
		entered.clear();
		// As if it had stood there a while: a put-back from the floor history is to here.
		for (int i = 0; i < Skater::FLOOR_HISTORY; ++i)
		{
			skater->m_previousFloorPositions[i] = btVector3(here.X, here.Y, here.Z);
			skater->m_previousOrientation[i] = pose.getRotation();
			skater->m_previousTurnAngle[i] = turn;
		}
	}

	//! One frame of the game: the hands' input, the world (the skater's physics and automata, the fades and the
	//! put-backs), the figure's clips, then the controls. Answers where the skater is at its end.
	RideFrame frame(const RideInput& hands)
	{
		if (hands.stick)
			bus.raise(EvStickMove(hands.stickAngle, 1.0f));
		else if (m_stickHeld)
			releaseStick();
		m_stickHeld = hands.stick;
		if (hands.ollie)
		{
			press(ButtonType::A_BUTTON);
			release(ButtonType::A_BUTTON);
		}
		DemoParkSkater::frame();
		return place();
	}

	//! Where the skater is now.
	RideFrame place() const
	{
		const zaz::core::vector3df& feet = skater->m_position;
		const btVector3 body = skater->GetWorldTransform().getOrigin();
		const colObjectProperty* under = skater->GetGroundProperty();
		return {feet.X,
		        feet.Y,
		        feet.Z,
		        skater->GetTurnAngle() * 180.0 / PI,
		        skater->IsOnGround(),
		        world->m_isRespawnSkater,
		        body.x(),
		        body.y(),
		        body.z(),
		        depthInSolids(),
		        under && under->First() == colObjectProperty::RAIL,
		        skater->m_isWallCollision};
	}

	//! Whether the skater crashed since it was stood still.
	bool bailed() const { return log.bails > 0; }
	//! The name of the first trick scored since it was stood still, "no trick" when none.
	std::string firstTrick() const { return log.tricks.empty() ? "no trick" : trickName(log.tricks.front().id); }

	//! Lets go of the stick.
	void letGo()
	{
		if (m_stickHeld)
			releaseStick();
		m_stickHeld = false;
	}

private:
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

	bool m_stickHeld = false;
};
} // namespace

#endif
