// ClosestNotMe: a closest-hit ray callback that passes through one collision object (the skater's own).
#include "world/ClosestNotMe.h"

ClosestNotMe::ClosestNotMe(btCollisionObject* me)
	: btCollisionWorld::ClosestRayResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0))
	, m_me(me)
{
}

btScalar ClosestNotMe::addSingleResult(btCollisionWorld::LocalRayResult& rayResult, bool normalInWorldSpace)
{
	if (rayResult.m_collisionObject == m_me)
		return 1.0f;
	return btCollisionWorld::ClosestRayResultCallback::addSingleResult(rayResult, normalInWorldSpace);
}
