// ChaseTargetState: what the chase camera reads of the skater it follows, besides the target operations.
#ifndef GAME_CAMERA_CHASE_TARGET_STATE_H
#define GAME_CAMERA_CHASE_TARGET_STATE_H

#include "vector3d.h"

class btCollisionObject;

struct ChaseTargetState
{
	//! Probe rays: 0 down, 4 front wheel, 5 back wheel.
	enum
	{
		RAY_DOWN = 0,
		RAY_FRONT_WHEEL = 4,
		RAY_BACK_WHEEL = 5,
		RAY_COUNT = 6
	};
	struct CollisionStatus
	{
		float distance = 1000.0f;
		float distance2 = 1000.0f;
	};

	bool m_isOnLip = false, m_isOnGrind = false, m_isGoingVertical = false, m_isDoingAir = false;
	bool m_inAirFromVert = false, m_isOnSpline = false, m_isDropIn = false, m_isOnSlope = false;
	bool m_isJumping = false, m_isJumpingOntoRamp = false, m_hasReachedTop = false;
	bool m_cameraCW = false, m_cameraTransfer = false, m_isLeftCritical = false, m_isRightCritical = false;
	float m_jumpTime = 0.0f;
	float m_groundCollisionLimit = 1.0f;
	float m_heightFromFloor = 0.0f;
	float m_headLookPitchAngle = 0.0f;
	float m_wallCollisionDistanceFromLastGroundPosition = 0.0f;
	float m_rayLambda[RAY_COUNT] = {0, 0, 0, 0, 0, 0}; // hit fractions; below the limit: touching ground
	//! The object under the down ray (its user pointer a colObjectProperty), or null.
	const btCollisionObject* m_objectUnderDownRay = nullptr;
	CollisionStatus m_collisionStatus[2];
	zaz::core::vector3df m_frontBeforeJump{0, 0, 0};
	zaz::core::vector3df m_lastOnGroundPosition{0, 0, 0};
	zaz::core::vector3df m_position{0, 0, 0};
	zaz::core::vector3df m_linearVelocity{0, 0, 0};
	//! The skater's own ghost object, which the camera's ray passes through.
	btCollisionObject* m_ghostObject = nullptr;
};

#endif
