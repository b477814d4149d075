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
	folder.add("Gameplay_pycst.bin", fixtures::ConstantTableWriter().bytes());
	folder.add("metatypes_pycst.bin", fixtures::ConstantTableWriter().bytes());
}
