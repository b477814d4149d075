// Stand-ins for skater operations whose own code lives with the movement, air, trick, animation and stance
// work: queries answer as a skater riding plainly (so the automata's stack stays balanced), commands do nothing.
#include "skate/Skater.h"

#include "script/CallFunc.h"

void Skater::script_Jump(const CallFunc&) {}
void Skater::script_setJumpMaxHeight(const CallFunc&) {}
void Skater::script_getJumpPeakHeight(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_SetMaxSpeed(const CallFunc&) {}
void Skater::script_PowerSlideControl(const CallFunc&) {}
void Skater::script_IsBreaking(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_GetInAirTurnAngle(const CallFunc&) { PushNumber(0.0f); }

void Skater::script_IsWallRide(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_IsOnBelt(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_WallCollisionEndSpeedChange(const CallFunc&) { m_isSlowingAfterWallCollision = false; }
void Skater::script_NeedAccelerateAfterCollision(const CallFunc&) { PushNumber(m_isSlowingAfterWallCollision ? 1.0f : 0.0f); }
void Skater::script_CanStop(const CallFunc&) { PushNumber(m_currentSpeed <= 10.0f ? 1.0f : 0.0f); }
void Skater::script_ForcePowerSlide(const CallFunc&) {}
void Skater::script_CanJump(const CallFunc&) { PushNumber(1.0f); }

zaz::core::vector3df Skater::GetPlayerToSurfaceOrientation(float, float, float)
{
	return zaz::core::vector3df(0, 0, 0);
}

