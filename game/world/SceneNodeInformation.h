// SceneNodeInformation: the game record the world hangs on every level scene node it reads, and its parts.
#ifndef GAME_WORLD_SCENE_NODE_INFORMATION_H
#define GAME_WORLD_SCENE_NODE_INFORMATION_H

#include "aabbox3d.h"
#include "vector3d.h"

struct BatchLodInformation;
struct ZoneInformation;
struct SpawnZoneInformation;

//! The result of reading a node's user text, kept only while the pass that read it runs.
struct ParseInformation
{
	static constexpr int NAME_SIZE = 64;

	bool m_isLod = false;
	bool m_isParentLod = false;
	float m_lodMin = 0.0f;
	float m_lodMax = 0.0f;
	bool m_isZone = false;
	char m_zoneName[NAME_SIZE] = {};
	bool m_isSpawnZone = false;
	bool m_isSoundZone = false;
	bool m_isBillboard = false;
	bool m_isBillboard360 = false;
	bool m_isArea = false;
	char m_areaName[NAME_SIZE] = {};
};

struct LodInformation
{
	float m_lodMin = 0.0f;
	float m_lodMax = 100000.0f;
	zaz::core::aabbox3df m_aabb{-1, -1, -1, 1, 1, 1};
	zaz::core::vector3df m_position;
};

struct ParentLodInformation
{
	zaz::core::aabbox3df m_aabb{-1, -1, -1, 1, 1, 1};
	zaz::core::vector3df m_position;
};

struct SceneNodeInformation
{
	SceneNodeInformation() = default;
	SceneNodeInformation(const SceneNodeInformation&) = delete;
	SceneNodeInformation& operator=(const SceneNodeInformation&) = delete;
	//! Frees the owned parts: parse, zone, spawn-zone, level-of-detail and parent records, attach names.
	~SceneNodeInformation();

	int m_areaId = -1;
	int m_visibility = 0; // 0 normal, 1 glow object, 2 invisible
	bool m_isGrind = false, m_isLip = false, m_isOnlyLip = false;
	bool m_isWaypoint = false, m_isFreeRide = false, m_isPickup = false, m_isValveChallengeObj = false;
	bool m_isWood = false, m_isMetal = false, m_isAsphalt = false;
	int m_timelapId = -1;
	int m_transferId = -1;
	int m_challengeId = -1;
	int m_npcId = -1;
	bool m_arrows = false;
	int m_grindid = -1, m_grindPart = -1;
	int m_glowId = -1, m_SetGlowId = -1;
	int m_megaRampId = -1, m_helicopterId = -1;
	char* m_attachName = nullptr;
	char* m_attachAnimName = nullptr;
	ParseInformation* m_parseInformation = nullptr;
	ZoneInformation* m_zoneInformation = nullptr;
	SpawnZoneInformation* m_spawnZoneInformation = nullptr;
	LodInformation* m_lodInformation = nullptr;
	BatchLodInformation* m_batchLodInformation = nullptr; // owned by the area's record list
	ParentLodInformation* m_parentLodInformation = nullptr;
};

#endif
