// Stand-ins for skater operations whose own code lives with the movement, air, trick, animation and stance
// work: queries answer as a skater riding plainly (so the automata's stack stays balanced), commands do nothing.
#include "skate/Skater.h"

#include "script/CallFunc.h"

void Skater::script_PlayAnim(const CallFunc&) {}
void Skater::script_IsAnimOver(const CallFunc&) { PushNumber(1.0f); }
void Skater::script_PlayAnimStatic(const CallFunc&) {}
void Skater::script_Jump(const CallFunc&) {}
void Skater::script_setJumpMaxHeight(const CallFunc&) {}
void Skater::script_getJumpPeakHeight(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_SetMaxSpeed(const CallFunc&) {}
void Skater::script_ChangeGoofiness(const CallFunc&) {}
void Skater::script_PrepareChangeGoofiness(const CallFunc&) {}
void Skater::script_ChangeFacing(const CallFunc&) {}
void Skater::script_PowerSlideControl(const CallFunc&) {}
void Skater::script_IsBreaking(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_IsGoofy(const CallFunc&) { PushNumber(m_isGoofy ? 1.0f : 0.0f); }
void Skater::script_AddCompletedTrick(const CallFunc&) {}
void Skater::script_StopTimedTrick(const CallFunc&) {}
void Skater::script_BailTrick(const CallFunc&) {}
void Skater::script_ClearCompletedTrick(const CallFunc&) {}
void Skater::script_PauseTimedTrick(const CallFunc&) {}
void Skater::script_ResumeTimedTrick(const CallFunc&) {}
void Skater::script_GetAnimTotalTime(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_GetAnimCurrentTime(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_SetManual(const CallFunc&) {}
void Skater::script_UnsetManual(const CallFunc&) {}
void Skater::script_GetInAirTurnAngle(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_DoNotPush(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_GetGrindType(const CallFunc&) { PushNumber(-1.0f); }
void Skater::script_GetLipType(const CallFunc&) { PushNumber(-1.0f); }
void Skater::script_IsFS(const CallFunc&) { PushNumber(m_isFS ? 1.0f : 0.0f); }

void Skater::script_GetPrepareJumpAnim(const CallFunc& call)
{
	PushString(call.GetString("default", call.GetString(0, "")));
}

void Skater::script_IsWallRide(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_IsOnBelt(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_WallCollisionEndSpeedChange(const CallFunc&) { m_isSlowingAfterWallCollision = false; }
void Skater::script_NeedAccelerateAfterCollision(const CallFunc&) { PushNumber(m_isSlowingAfterWallCollision ? 1.0f : 0.0f); }
void Skater::script_CanStop(const CallFunc&) { PushNumber(m_currentSpeed <= 10.0f ? 1.0f : 0.0f); }
void Skater::script_IsManualBail(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_ForcePowerSlide(const CallFunc&) {}
void Skater::script_CanJump(const CallFunc&) { PushNumber(1.0f); }

zaz::core::vector3df Skater::GetPlayerToSurfaceOrientation(float, float, float)
{
	return zaz::core::vector3df(0, 0, 0);
}

void Skater::FreeSkateboardTexture() {}
void Skater::ReplaceSkateboardTexture(int, int, int) {}
