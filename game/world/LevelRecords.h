// LevelRecords: the plain records of the level data files (world list, area descriptor, object-map records).
#ifndef GAME_WORLD_LEVEL_RECORDS_H
#define GAME_WORLD_LEVEL_RECORDS_H

#include "data/SVector3.h"

#include <string>
#include <vector>

namespace Structs
{

//! The longest name a level file may hold: names are compared in a 256-byte buffer.
constexpr int MAX_NAME_LENGTH = 255;

struct FloatVector3
{
	float x = 0.0f, y = 0.0f, z = 0.0f;
};

//! "./skateworld.array": the areas of the world, the sky and where the skater starts.
struct WorldFileList
{
	int fileListSize = 0;
	std::vector<std::string> fileList; // area descriptor files, area i is entry i
	std::string skyBox;
	std::string spawnPoint; // name of the pose record where the skater starts
	std::string spawnWorld; // object map holding it
	std::string sunLight;   // kept, unused
};

//! One area descriptor (.array); the fields stand in the file in this (alphabetical) order.
struct WorldDescriptor
{
	int alwaysLoaded = 0;
	std::string areaName;
	std::string areaType;
	std::string challengeMap;
	std::string collectableMap;
	int flags = 0;
	std::string foregroundMap;
	std::string freerideMap;
	std::string fxMap;
	std::string gameplayMap;
	std::string informationMap;
	std::string loadingGroup;
	std::string lowresMap;
	std::string npcMap;
	int pathFindingTileSize = 0;
	std::string physicalMap;
	std::string skyBox;
	std::string splineMap;
	std::string sunLight;
	std::string transparentMap;
	std::string ultralowresMap;
};

//! A named pose of an object map, its 16.16 values already divided by 65536 (the scale is dropped).
struct PRS
{
	int type = 0;
	std::string name;
	FloatVector3 position;
	float pitch = 0.0f; // rotation about X, degrees
	float roll = 0.0f;  // rotation about Y
	float yaw = 0.0f;   // rotation about Z
};

//! The in-memory form of a basic object record.
struct GameObjectBasic
{
	int type = 0;
	std::string name;
	std::string anim;
	int flags = 0;
	std::string mesh;
	SVector3 position;
	SVector3 rotation; // degrees
	SVector3 scaling;  // percent
};

} // namespace Structs

#endif
