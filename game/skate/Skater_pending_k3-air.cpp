// Stand-ins for skater operations whose real bodies are built with the surface orientation, balance,
// tricks, stance and speed classes; each does the least the air code relies on.
#include "skate/Skater.h"

btQuaternion Skater::getCollidedOrientation(float, bool, btTransform& trans, bool)
{
	return trans.getRotation();
}

void Skater::stopBalance(bool)
{
	m_isInManual = false;
}

void Skater::ClearTrickSequence()
{
	m_trickSequence.clear();
}

void Skater::BailTrick() {}

void Skater::ChangeGoofiness()
{
	m_isGoofy = !m_isGoofy;
}

int Skater::GetMaxSpeedIndice() const
{
	return GetMaxSpeedClass();
}

void Skater::SetAnim(const char* name, bool loop, float blend, float scale, float)
{
	AnimatedWorldObject::SetAnim(name, loop, static_cast<int>(blend), scale);
}

void Skater::PlayCurAnimFromStart()
{
	AnimatedWorldObject::PlayCurAnimFromStart();
}
