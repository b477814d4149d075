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
			// The music player's song title: characters shown in the HUD and the menu, the spaces between two
			// turns of a scrolled title, and the seconds the full title stays after a command.
			.group("MusicPlayer",
				{{"songNameMaxNbChar", 20}, {"songNameNbSpace", 4}, {"nameMaxNbCharInMenu", 24}, {"activeTime", 3}})
			.group("GameObjectType", {{"PRS", DEMO_PRS_TYPE}, {"AnimatedTriggerObject", DEMO_TRIGGER_TYPE}})
			.group("Player", {{"Gravity", 980}})
			.bytes());
	// Gameplay tuning (skater, cameras, challenges, trophies, music player) and the object type ids
	// of the level maps: the groups come with the code that asks for them.
	// The skater's riding: acceleration (units/s per s), ground turn rates (percent and degrees per
	// second per unit of steering), tilt rates (degrees per step by class), downhill speed-up by slope, the
	// slow-down of a speed above the class's cap (half the value in units/s per s: as fast as a push builds
	// speed up), power slide and belts, and the reactions to walls and vehicles.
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
					{"RampDeceleration", 600}, {"MaxPowerSlideSlope", 20}, {"PowerSlideMinSpeed", 100},
					{"PowerSlideGravityMultiplier", 100},
					{"ConveyorBeltSpeed", 100}, {"timeSlowerAfterCollision", 1000},
					{"maxFrontColAngleReduceSpeed", 30}, {"MinWallRideAngle", 30}, {"MinWallRideStartHeight", 100},
					{"bailSpeedFactor", 100}, {"PlayNormalCarHitSND", 50}, {"PlayTaxiHitSND", 50},
					{"PlayPoliceCarHitSND", 50}, {"PlayBusHitSND", 50}, {"PlayLimousineHitSND", 50}})
			.group("Player", skaterTuning())
			// A collectable in free ride: the combo multiplier bonus it gives, and the milliseconds before it is back.
			.group("Player", {{"CollectableMultBonus", 2}, {"FreerideCollectableRespawnTime", 5000}})
			// The chase camera: 380 units behind the skater and 140 above it, looking at its waist 50 ahead of
			// it. The camera holds its height through an ordinary jump, so the view must have room above the
			// skater's head for an ollie's height (about a metre); a field of view of 60 degrees standing,
			// opening up by speed class; chase times in milliseconds.
			.group("Camera",
				{{"cameraPositionOffsetX", 0}, {"cameraPositionOffsetY1", -380}, {"cameraPositionOffsetZ", 140},
					{"cameraTargetOffsetX", 0}, {"cameraTargetOffsetY", 50}, {"cameraTargetOffsetZ", 90},
					{"yawChaseTime", 200}, {"pitchChaseTime", 200}, {"positionChaseTime", 100},
					{"goofinessChaseTime", 100}, {"offRampYawChaseTime", 100}, {"fov0", 60}, {"fov1", 64},
					{"fov2", 68}, {"fov3", 72}, {"chargeResetDelayTime", 100}, {"chargeOffsetChaseTime", 100},
					{"unchargeOffsetChaseTime", 200}, {"chargeOffsetX", 30}, {"skateEffectOffset", -40},
					{"skateEffectTime", 99}, {"freeCamSpeed", 300}})
			.group("Challenge", challengeConstants())
			.group("Trophy", trophyConstants())
			.bytes());
	folder.add("metatypes_pycst.bin", fixtures::ConstantTableWriter().bytes());
}
