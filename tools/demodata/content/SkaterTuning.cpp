// The skater's tuning beyond the riding basics: speed classes, jumps, air turns and the landing angle that
// bails, grinds and lips, balance, landing prediction, respawn fades and the score of repeated tricks.
// Lengths are in centimetres (gravity is 980), times in milliseconds, angles in degrees, factors in percent.
#include "content/Content.h"

fixtures::ConstantTableWriter::Keys skaterTuning()
{
	return {
		// What the character's and the board's star ratings make of each statistic, from no stars to all:
		// percentages of the caps and jump heights, hang time (ms), trick clip speed, turn speed, and the
		// balance's drift on rails, lips and manuals (the higher, the harder to hold).
		{"minSpeedMultiplier", 90}, {"maxSpeedMultiplier", 120}, {"minJumpHeight", 90}, {"maxJumpHeight", 120},
		{"minVertJumpHeight", 90}, {"maxVertJumpHeight", 120}, {"minHangTime", 200}, {"maxHangTime", 500},
		{"minTrickSpeed", 80}, {"maxTrickSpeed", 120}, {"minTurnSpeed", 80}, {"maxTurnSpeed", 120},
		{"minRailStability", 3000}, {"maxRailStability", 1000}, {"minLipStability", 3000},
		{"maxLipStability", 1000}, {"minManualStability", 3000}, {"maxManualStability", 1000},
		// Caps of the five speed classes (cm/s, scaled by the character's speed rating), and of a vert flight.
		{"Speed1", 350}, {"Speed2", 500}, {"Speed3", 650}, {"Speed4", 800}, {"Speed5", 950},
		{"VertSpeed1", 500}, {"VertSpeed2", 600}, {"VertSpeed3", 700}, {"VertSpeed4", 800}, {"VertSpeed5", 900},
		{"VertSpeedNuclear", 1100},
		// The stick: how far it must lean to push or to brake, and how long a pull back waits to brake.
		{"accelerationIntensityThreshold", 50}, {"breakingIntensityThreshold", 40}, {"breakDelay", 200},
		// Jumps: an ollie's height (cm, by the character's jump rating), the share of the ground's climb the
		// jump keeps, the height lost downhill, the hang time's pull.
		{"JumpSpeedLow", 90}, {"JumpBaseSpeed", 100}, {"DownhillJumpHeightLoss", 20}, {"HangTimeAccel", 100},
		{"freeFallSpeedFactor", 100}, {"hugeRampMaxFreeFallHeight", 1000},
		// Turning in the air, and the landing: within this many degrees of square to the way of travel the
		// skater bails.
		{"turnSpeedInAir", 70}, {"turnSpeedInAirVert", 90}, {"turnInAirStartDelay", 100},
		{"turnInAirAngleCrash", 30}, {"turnInAirAngleCrashVertBigAngle", 30}, {"turnInAirAngleCrashVertSmallAngle", 20},
		{"landingPredictAngle", 45}, {"landingMaxStepsSkipped", 3}, {"landingRecoverTime", 300},
		// Grinds and lips: the snap box around the board, the speed kept, the immunity after leaving a rail.
		{"GrindSpeedFactor", 100}, {"splineImmunityTimer", 500}, {"GrindSnapWidth", 30},
		{"GrindSnapHeightUpOffset", 30}, {"GrindSnapHeightDownOffset", 60}, {"GrindExitAngle", 45},
		{"LipsAngleLimit", 30}, {"vertExitMaxAngle", 3},
		// Wall rides.
		{"WallJumpAngle", 30}, {"WallRideExitHeight", 60},
		// Balance of manuals, grinds and lips.
		{"balanceStartAccel", 10}, {"balanceSelfAccel", 20}, {"balanceTimeAccel", 5},
		{"balanceTimeAccelInterval", 1000}, {"balanceDistanceAccel", 10}, {"balanceAccelerometerAccel", 100},
		{"DeactivateBalance", 0}, {"grassSpeedFactor", 50},
		// Respawn: the fade out and back in, white then black.
		{"respawnFadeOutTime", 400}, {"respawnFadeOutColor", 0}, {"respawnFadeInTimeMin", 300},
		{"respawnFadeInTimeMax", 600}, {"respawnFadeInColor", 0},
		// A trick's score on its first to fourth repeat in a combo.
		{"repeatMoveMult_1", 100}, {"repeatMoveMult_2", 75}, {"repeatMoveMult_3", 50}, {"repeatMoveMult_4", 25},
	};
}
