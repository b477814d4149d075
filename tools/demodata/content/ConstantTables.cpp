// The three constant tables: the groups and keys the game asks for, with the values it runs on.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/ConstantTableWriter.h"

void addConstantTables(DemoFolder& folder)
{
	// The frame rate of play and of the pause menu, and the touch slots the tracker walks (at most
	// eight; four fingers are as many as the menus follow).
	// The record types of the level's object maps, and the level's gravity (units per second squared).
	folder.add("system_pycst.bin",
		fixtures::ConstantTableWriter()
			.group("GameLoop", {{"FramePerSecond", 30}, {"MenuFramePerSecond", 30}})
			.group("TouchScreen", {{"MaxInputs", 4}})
			.group("GameObjectType", {{"PRS", DEMO_PRS_TYPE}, {"AnimatedTriggerObject", DEMO_TRIGGER_TYPE}})
			.group("Player", {{"Gravity", 980}})
			.bytes());
	// Gameplay tuning (skater, cameras, challenges, trophies, music player) and the object type ids
	// of the level maps: the groups come with the code that asks for them.
	// The skater's riding: acceleration (units/s per s), ground turn rates (percent and degrees per
	// second per unit of steering), tilt rates (degrees per step by class), downhill speed-up by slope,
	// power slide and belts, and the reactions to walls and vehicles.
	folder.add("Gameplay_pycst.bin",
		fixtures::ConstantTableWriter()
			.group("Player",
				{{"footAcceleration", 300}, {"turnSpeed", 100}, {"turnSpeedCharging", 60},
					{"minTurnSpeedOnGround", 80}, {"maxTurnSpeedOnGround", 120}, {"VertTreshold", 90},
					{"VertJumpTreshold", 80}, {"smoothVertMaxSpeed1", 2}, {"smoothVertMaxSpeed2", 3},
					{"smoothVertMaxSpeed3", 4}, {"smoothVertMaxSpeed4", 5}, {"smoothHoriMaxSpeed1", 5},
					{"smoothHoriMaxSpeed2", 6}, {"smoothHoriMaxSpeed3", 7}, {"smoothHoriMaxSpeed4", 8},
					{"RampAccelerationMinAngle", 5}, {"RampAccelerationMaxAngle", 45},
					{"RampAccelerationAtMinSlope", 500}, {"RampAccelerationAtMaxSlope", 3000},
					{"RampDeceleration", 100}, {"MaxPowerSlideSlope", 20}, {"PowerSlideMinSpeed", 100},
					{"ConveyorBeltSpeed", 100}, {"timeSlowerAfterCollision", 1000},
					{"maxFrontColAngleReduceSpeed", 30}, {"MinWallRideAngle", 30}, {"MinWallRideStartHeight", 100},
					{"bailSpeedFactor", 100}, {"PlayNormalCarHitSND", 50}, {"PlayTaxiHitSND", 50},
					{"PlayPoliceCarHitSND", 50}, {"PlayBusHitSND", 50}, {"PlayLimousineHitSND", 50},
					// The character statistics: each rating's range (jump heights in units, hang time in ms,
					// multipliers and turn rates in percent, stabilities), the top speed of each speed class and
					// its vertical take-off speed (units/s), the air turn rates (percent), the tilt thresholds
					// (percent of full tilt) and how far a rail snaps the board to it (units).
					{"minJumpHeight", 40}, {"maxJumpHeight", 70}, {"minVertJumpHeight", 100},
					{"maxVertJumpHeight", 160}, {"minHangTime", 200}, {"maxHangTime", 800},
					{"minSpeedMultiplier", 80}, {"maxSpeedMultiplier", 100}, {"minTrickSpeed", 80},
					{"maxTrickSpeed", 120}, {"minTurnSpeed", 80}, {"maxTurnSpeed", 120}, {"minRailStability", 1000},
					{"maxRailStability", 400}, {"minLipStability", 30}, {"maxLipStability", 90},
					{"minManualStability", 5}, {"maxManualStability", 11}, {"Speed1", 300}, {"Speed2", 400},
					{"Speed3", 500}, {"Speed4", 600}, {"Speed5", 700}, {"VertSpeed1", 1000}, {"VertSpeed2", 1100},
					{"VertSpeed3", 1200}, {"VertSpeed4", 1300}, {"VertSpeed5", 1400}, {"VertSpeedNuclear", 2000},
					{"turnSpeedInAir", 70}, {"turnSpeedInAirVert", 90}, {"accelerationIntensityThreshold", 25},
					{"breakingIntensityThreshold", 35}, {"GrindSnapWidth", 20}, {"GrindSnapHeightUpOffset", 10},
					{"GrindSnapHeightDownOffset", 30}})
			// The chase camera: 300 units behind the skater and 100 above it, looking 50 ahead of it; a field
			// of view of 60 degrees standing, opening up by speed class; chase times in milliseconds.
			.group("Camera",
				{{"cameraPositionOffsetX", 0}, {"cameraPositionOffsetY1", -300}, {"cameraPositionOffsetZ", 100},
					{"cameraTargetOffsetX", 0}, {"cameraTargetOffsetY", 50}, {"cameraTargetOffsetZ", 40},
					{"yawChaseTime", 200}, {"pitchChaseTime", 200}, {"positionChaseTime", 100},
					{"goofinessChaseTime", 100}, {"offRampYawChaseTime", 100}, {"fov0", 60}, {"fov1", 64},
					{"fov2", 68}, {"fov3", 72}, {"chargeResetDelayTime", 100}, {"chargeOffsetChaseTime", 100},
					{"unchargeOffsetChaseTime", 200}, {"chargeOffsetX", 30}, {"skateEffectOffset", -40},
					{"skateEffectTime", 99}, {"freeCamSpeed", 300}})
			// The trophies a run hands out by score and grind length, and how long their pop-up stays (ms).
			.group("Trophy",
				{{"ZeroGravity_pts", 10000}, {"ComboGrinder_pts", 5000}, {"TeethGrinder_grindLength", 1000},
					{"PopupMessageDisplayDuration", 3000}, {"PopupMessageMinimumDisplayDuration", 1000}})
			.bytes());
	folder.add("metatypes_pycst.bin", fixtures::ConstantTableWriter().bytes());
}
