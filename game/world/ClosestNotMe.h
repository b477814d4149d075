// ClosestNotMe: a closest-hit ray callback that passes through one collision object (the skater's own).
#ifndef GAME_WORLD_CLOSEST_NOT_ME_H
#define GAME_WORLD_CLOSEST_NOT_ME_H

#include <btBulletCollisionCommon.h>

class ClosestNotMe : public btCollisionWorld::ClosestRayResultCallback
{
public:
	explicit ClosestNotMe(btCollisionObject* me);

	//! Ignores hits on m_me (the ray goes on: 1 is returned); otherwise keeps the hit as the closest.
	btScalar addSingleResult(btCollisionWorld::LocalRayResult& rayResult, bool normalInWorldSpace) override;

	btCollisionObject* m_me;
};

#endif
