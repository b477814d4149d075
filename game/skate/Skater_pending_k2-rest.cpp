// Stand-ins for skater operations whose own code lives with the movement, air, trick, animation and stance
// work: queries answer as a skater riding plainly (so the automata's stack stays balanced), commands do nothing.
#include "skate/Skater.h"

#include "script/CallFunc.h"

void Skater::script_Jump(const CallFunc&) {}
void Skater::script_setJumpMaxHeight(const CallFunc&) {}
void Skater::script_getJumpPeakHeight(const CallFunc&) { PushNumber(0.0f); }
void Skater::script_GetInAirTurnAngle(const CallFunc&) { PushNumber(0.0f); }

