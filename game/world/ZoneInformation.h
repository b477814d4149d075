// ZoneInformation and SpawnZoneInformation: the gameplay markers and the box planes of a zone mesh.
#ifndef GAME_WORLD_ZONE_INFORMATION_H
#define GAME_WORLD_ZONE_INFORMATION_H

#include "aabbox3d.h"
#include "plane3d.h"

#include <vector>

namespace zaz
{
namespace scene
{
class ISceneNode;
} // namespace scene
} // namespace zaz

//! The six faces of a zone box, normals outwards; a point is inside when it is in front of none.
struct ZonePlanes
{
	ZonePlanes();
	//! N.P + D is at most 1e-6 for every plane (points on a face are inside).
	bool Holds(const zaz::core::vector3df& point) const;
	//! Not every corner of the box lies in front of one plane (a box straddling a face is inside).
	bool Overlaps(const zaz::core::aabbox3df& box) const;
	//! Planes from the 24 vertices of a box mesh (four per face) moved by the node's transformation;
	//! a mesh of another vertex count keeps the planes it has.
	void FromBoxMesh(zaz::scene::ISceneNode* meshNode);

	zaz::core::plane3df m_planes[6];
};

struct ZoneInformation
{
	static constexpr int NAME_SIZE = 64;

	int m_areaId = -1;
	int m_zoneId = -1;
	char m_zoneName[NAME_SIZE] = {};
	char m_warpGmap[NAME_SIZE] = {};
	char m_warpName[NAME_SIZE] = {};
	bool m_isNPC = false;
	bool m_isManualStart = false;
	bool m_isManualEnd = false;
	bool m_warpDontStop = false;
	bool m_isRoofChallenge = false;
	bool m_isFlyingBullet = false;
	bool m_isValve = false;
	int m_challengeId = -1;
	int m_timelapId = -1;
	bool m_timelapEnd = false;
	bool m_isTransfer = false;
	int m_transferId = -1;
	int m_ambientSoundId = -1;
	int m_ambientSoundPriority = 0;
	ZonePlanes m_zonePlanes;
	bool m_hugeRampStart = false;
	bool m_hugeRampJump = false;
	bool m_hugeRampEnd = false;
	int m_SetGlowId = -1;
	int m_isFlyingBulletMiddle = -1;
	bool m_heliZone = false;
};

struct SpawnZoneInformation
{
	char m_zoneName[ZoneInformation::NAME_SIZE] = {};
	ZonePlanes m_zonePlanes;
	//! Counts only once the valve challenge is done, or in free ride.
	bool m_valveDependant = false;
	//! The zone's respawn points (not owned).
	std::vector<zaz::scene::ISceneNode*> m_spawnPointMeshSceneNodeList;
};

#endif
