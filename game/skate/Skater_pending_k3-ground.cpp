// Stand-ins for skater operations that the movement step calls and that arrive with the air, grind, balance, trick and
// animation work: each does the least that keeps the step sound until then.
#include "skate/Skater.h"

btTransform Skater::turnInAir(const btTransform& xform) { return xform; }
void Skater::predictLanding(btCollisionWorld*, btTransform&) {}
void Skater::manageRailLanding(btCollisionWorld*) {}

void Skater::RequestAirTurn() {}

void Skater::UpdateJumpArc(btCollisionWorld*, btTransform&, float dt, float gravity)
{
	m_jumpTime -= dt;
	if (m_jumpTime <= 0.0f)
		m_jumpTime = -1.0f;
	m_previousMovement.setZ(m_previousMovement.z() + gravity * dt * dt);
}

bool Skater::UpdateBail(btCollisionWorld*, btTransform&, float, float) { return true; }

void Skater::UpdateAirborne(btCollisionWorld*, btTransform&, float dt, float gravity)
{
	m_previousMovement.setZ(m_previousMovement.z() + gravity * dt * dt);
}

bool Skater::CheckLanding(btCollisionWorld*, btTransform&, float)
{
	m_manualTurningOverwrite = m_isManualRespawn = false;
	return true;
}

void Skater::TestDropInEnd(const btTransform&)
{
	if (OnGround() || m_previousMovement.z() >= -0.1f)
		m_isDropIn = false;
}
void Skater::EndWallRideOnGround(btTransform&) { m_isWallRiding = false; }
