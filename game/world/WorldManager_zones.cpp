// WorldManager: zones, spawn zones and sound zones (box meshes with gameplay markers), and the respawn
// points and flying-bullet targets found through them.
#include "world/WorldManager.h"

#include "core/Application.h"
#include "core/Logs.h"
#include "data/FileManager.h"
#include "script/ISoundManager.h"
#include "world/MeshPositions.h"
#include "world/UserText.h"
#include "world/World.h"

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshSceneNode.h"

#include <cstdio>
#include <cstring>

using zaz::core::vector3df;
using zaz::scene::ISceneNode;

namespace
{
constexpr float PLANE_TOLERANCE = 0.000001f;
// Six faces with four vertices each, not shared between faces; FromBoxMesh relies on that layout.
constexpr int BOX_VERTEX_COUNT = 24;
// Start value for nearest-point searches. It is compared with squared distances, so it covers
// points up to 1e10 units away.
constexpr float FAR_AWAY = 1e20f;
//! A flying-bullet target further than this (squared: 3000 units) from the skater is not shown.
constexpr float FLYING_REACH_SQ = 9000000.0f;
constexpr int ZONE_VISIBILITY = 1;
constexpr int SPAWN_ZONE_VISIBILITY = 2;
//! Zone sounds fade in and out over this long (ms).
constexpr int ZONE_SOUND_FADE_MS = 3000;

// Lets only mesh nodes through to FromBoxMesh, which casts its node to IMeshSceneNode without a
// test of its own.
bool isMeshNode(const ISceneNode* node)
{
	return node && node->getType() == zaz::scene::ESNT_COLLADA_MESH;
}

//! The zone keys in the order they are tested; "_NPC" matches anywhere in a line, the others at its start.
struct ZoneKey
{
	const char* key;
	// The length is that of the key, so a handler finds its value right after it: for "timelap=3"
	// the length is 8 and the number read is 3.
	void (*apply)(WorldManager& world, ISceneNode* node, ZoneInformation& zone, const std::string& line, size_t length);
};

int number(const std::string& line, size_t length)
{
	return UserText::NumberAfter(line, length);
}

// The first key that a line begins with wins, so a longer key must stand before its own prefix:
// with "flyingbullet" first, "flyingbulletmiddle=" would never be reached. "timelap=" does not
// catch "timelapend", because of its equals sign.
const ZoneKey s_zoneKeys[] = {
	{"challengeid=", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string& l, size_t n) { z.m_challengeId = number(l, n); }},
	{"timelap=", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string& l, size_t n) { z.m_timelapId = number(l, n); }},
	{"timelapend", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string&, size_t) { z.m_timelapEnd = true; }},
	{"transfer=", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string& l, size_t n) {
		 z.m_isTransfer = true;
		 z.m_transferId = number(l, n);
	 }},
	{"roofchallenge", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string&, size_t) { z.m_isRoofChallenge = true; }},
	{"flyingbulletmiddle=", [](WorldManager& w, ISceneNode* node, ZoneInformation& z, const std::string& l, size_t n) {
		 const int middle = number(l, n);
		 const SceneNodeInformation* info = WorldManager::GetInformation(node);
		 const int area = info ? info->m_areaId : -1;
		 // Both numbers index fixed arrays and the waypoint number comes straight from the level's
		 // text, so out-of-range values are logged and dropped before anything is stored.
		 if (middle < 0 || middle >= WorldManager::MAX_FLYING_MIDDLE || area < 0 || area >= WorldManager::MAX_AREAS)
		 {
			 char text[160];
			 std::snprintf(text, sizeof(text), "Zone: flying waypoint %d of area %d is out of range and was ignored", middle, area);
			 Logs::warning(text);
			 return;
		 }
		 z.m_isFlyingBulletMiddle = middle;
		 // getFlyingPositions takes entry count - 1 as the last waypoint, so an area's waypoints
		 // have to be numbered from 0 without gaps: 0, 1 and 2 give a count of 3 and entry 2.
		 ++w.m_flyingMiddleCount[area];
		 w.m_flyingPositionsMiddle[area][middle] = node->getAbsolutePosition();
	 }},
	{"flyingbullet", [](WorldManager& w, ISceneNode* node, ZoneInformation& z, const std::string&, size_t) {
		 z.m_isFlyingBullet = true;
		 const SceneNodeInformation* info = WorldManager::GetInformation(node);
		 // One target per area: if several zones carry the key, the one processed last stays.
		 if (info && info->m_areaId >= 0 && info->m_areaId < WorldManager::MAX_AREAS)
			 w.m_flyingPositions[info->m_areaId] = node->getAbsolutePosition();
	 }},
	{"valvechallenge", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string&, size_t) { z.m_isValve = true; }},
	{"manualstart", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string&, size_t) { z.m_isManualStart = true; }},
	{"manualend", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string&, size_t) { z.m_isManualEnd = true; }},
	{"warpgmap=", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string& l, size_t n) {
		 UserText::CopyRest(l, n, z.m_warpGmap, sizeof(z.m_warpGmap), "warp map");
	 }},
	{"warpname=", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string& l, size_t n) {
		 UserText::CopyRest(l, n, z.m_warpName, sizeof(z.m_warpName), "warp name");
	 }},
	{"donotstop", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string&, size_t) { z.m_warpDontStop = true; }},
	{"ambientsound=", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string& l, size_t n) {
		 z.m_ambientSoundId = FileManager::GetId(l.c_str() + n);
	 }},
	{"soundpriority=", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string& l, size_t n) {
		 z.m_ambientSoundPriority = number(l, n);
	 }},
	{"KOTH=start", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string&, size_t) { z.m_hugeRampStart = true; }},
	{"KOTH=middle", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string&, size_t) { z.m_hugeRampJump = true; }},
	{"KOTH=end", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string&, size_t) { z.m_hugeRampEnd = true; }},
	{"glowzone=", [](WorldManager&, ISceneNode*, ZoneInformation& z, const std::string& l, size_t n) { z.m_SetGlowId = number(l, n); }},
};

float squaredDistance(const vector3df& a, const vector3df& b)
{
	return (a - b).getLengthSQ();
}
} // namespace

// ---- planes

ZonePlanes::ZonePlanes()
{
	// Until FromBoxMesh succeeds, all six planes lie at Y 0 facing up, so Holds accepts the points
	// at or below Y 0.
	for (zaz::core::plane3df& plane : m_planes)
		plane.setPlane(vector3df(0, 1, 0), 0.0f);
}

bool ZonePlanes::Holds(const vector3df& point) const
{
	// Normals point out of the box, so a positive value means outside. One such plane is enough to
	// reject, and a point on a face still counts as inside.
	for (const zaz::core::plane3df& plane : m_planes)
		if (plane.Normal.dotProduct(point) + plane.D > PLANE_TOLERANCE)
			return false;
	return true;
}

bool ZonePlanes::Overlaps(const zaz::core::aabbox3df& box) const
{
	vector3df corners[8];
	box.getEdges(corners);
	for (const zaz::core::plane3df& plane : m_planes)
	{
		// The box is ruled out only if all 8 corners lie in front of the same plane. One near an
		// edge of the zone can therefore be reported as overlapping without touching it.
		bool allInFront = true;
		for (const vector3df& corner : corners)
			if (plane.Normal.dotProduct(corner) + plane.D <= PLANE_TOLERANCE)
			{
				allInFront = false;
				break;
			}
		if (allInFront)
			return false;
	}
	return true;
}

void ZonePlanes::FromBoxMesh(ISceneNode* meshNode)
{
	zaz::scene::IMesh* mesh = static_cast<zaz::scene::IMeshSceneNode*>(meshNode)->getMesh();
	const zaz::scene::IMeshBuffer* buffer = mesh && mesh->getMeshBufferCount() > 0 ? mesh->getMeshBuffer(0) : nullptr;
	if (!buffer)
		return;
	const MeshPositions positions(buffer);
	// Any other mesh leaves the planes as they were, since its vertices could not be read as six
	// faces of four.
	if (!positions.IsReadable() || positions.Count() != BOX_VERTEX_COUNT)
		return;
	// The transformation read next must be current, or the planes would be built where the node
	// used to be.
	meshNode->updateAbsolutePosition(false);
	const zaz::core::matrix4& transform = meshNode->getAbsoluteTransformation();
	for (int f = 0; f < 6; ++f)
	{
		vector3df p[3];
		for (int k = 0; k < 3; ++k)
		{
			// Three of a face's four vertices fix its plane: face 2 uses vertices 8, 9 and 10.
			// They are moved to world space, so the planes do not follow a node that moves later.
			p[k] = positions.At(static_cast<zaz::u32>(4 * f + k));
			transform.transformVect(p[k]);
		}
		// The order of the vertices decides which way the normal points; Holds and Overlaps need
		// it to point outwards.
		vector3df normal = (p[1] - p[0]).crossProduct(p[2] - p[0]);
		// A face without area has a zero normal, which cannot be normalised. Its plane then gives
		// 0 for every point and sets no limit.
		if (normal.getLength() != 0.0f)
			normal.normalize();
		// With normal (1, 0, 0) and a corner at X 50, D is -50: a point at X 60 gives 10, outside,
		// and one at X 40 gives -10, inside.
		m_planes[f].setPlane(normal, -normal.dotProduct(p[0]));
	}
}

// ---- zone records

void WorldManager::ProcessZoneInformation(ISceneNode* sceneNode)
{
	if (!isMeshNode(sceneNode))
		return;
	SceneNodeInformation* info = GetInformation(sceneNode);
	ISceneNode* parent = sceneNode->getParent();
	SceneNodeInformation* parentInfo = GetInformation(parent);
	if (!info || !info->m_zoneInformation || !parentInfo)
		return;
	// The parent is marked as a zone even if it has no parse information and the rest is skipped.
	parentInfo->m_visibility = ZONE_VISIBILITY;
	if (!parentInfo->m_parseInformation)
		return;
	ZoneInformation& zone = *info->m_zoneInformation;
	std::snprintf(zone.m_zoneName, sizeof(zone.m_zoneName), "%s", parentInfo->m_parseInformation->m_zoneName);
	zone.m_zonePlanes.FromBoxMesh(sceneNode);
	// The flying-bullet handlers store the node's absolute position, and FromBoxMesh may have
	// returned before updating it.
	sceneNode->updateAbsolutePosition(false);
	// The markers are written on the parent node, not on the box mesh.
	for (const std::string& line : UserText::Lines(parent->getUserPropertyStr()))
	{
		// Tested before the table, and such a line is not looked up there, even if it begins with
		// one of the keys.
		if (line.find("_NPC") != std::string::npos)
		{
			zone.m_isNPC = true;
			continue;
		}
		for (const ZoneKey& key : s_zoneKeys)
			if (UserText::BeginsWith(line, key.key))
			{
				key.apply(*this, sceneNode, zone, line, std::strlen(key.key));
				break;
			}
	}
}

void WorldManager::ProcessSpawnZoneInformation(ISceneNode* sceneNode)
{
	if (!isMeshNode(sceneNode))
		return;
	SceneNodeInformation* info = GetInformation(sceneNode);
	ISceneNode* parent = sceneNode->getParent();
	SceneNodeInformation* parentInfo = GetInformation(parent);
	if (!info || !info->m_spawnZoneInformation || !parentInfo)
		return;
	parentInfo->m_visibility = SPAWN_ZONE_VISIBILITY;
	SpawnZoneInformation& zone = *info->m_spawnZoneInformation;
	if (parentInfo->m_parseInformation)
	{
		std::snprintf(zone.m_zoneName, sizeof(zone.m_zoneName), "%s", parentInfo->m_parseInformation->m_zoneName);
		zone.m_zonePlanes.FromBoxMesh(sceneNode);
	}
	// The parent's plain nodes are the respawn points; the box itself is of the mesh type and is
	// passed over. They are appended, so processing the same zone twice would list them twice.
	for (ISceneNode* child : parent->getChildren())
		if (child->getType() == zaz::scene::ESNT_COLLADA_NODE)
			zone.m_spawnPointMeshSceneNodeList.push_back(child);
	// This marker ties the zone to the valve challenge; IsSpawnZoneCounted decides when it takes
	// part.
	for (const std::string& line : UserText::Lines(parent->getUserPropertyStr()))
		if (line.find("PIPE_SWITCH") != std::string::npos)
			zone.m_valveDependant = true;
}

// ---- lookups

ZoneInformation* WorldManager::GetZoneInformation(const vector3df& position) const
{
	if (m_currentAreaId < 0 || m_currentAreaId >= MAX_AREAS)
		return nullptr;
	for (ISceneNode* node : m_zoneMeshSceneNodeList[m_currentAreaId])
	{
		// Nodes in the zone lists must have scene node information, as it is used here without a
		// test. Where zones overlap, the first in the list wins.
		ZoneInformation* zone = GetInformation(node)->m_zoneInformation;
		if (zone && zone->m_zonePlanes.Holds(position))
			return zone;
	}
	return nullptr;
}

ZoneInformation* WorldManager::GetSoundZoneInformation(const vector3df& position) const
{
	ZoneInformation* found = nullptr;
	for (ISceneNode* node : m_soundZoneMeshSceneNodeList)
	{
		ZoneInformation* zone = GetInformation(node)->m_zoneInformation;
		// Sound zones are not split by area, and the highest priority wins. A zone that cannot
		// beat the one found is skipped before its planes are tested; on equal priority the
		// earlier one stays. If zones of priority 2, 5 and 5 all hold the position, the second is
		// returned.
		if (!zone || (found && zone->m_ambientSoundPriority <= found->m_ambientSoundPriority))
			continue;
		if (zone->m_zonePlanes.Holds(position))
			found = zone;
	}
	return found;
}

bool WorldManager::IsSpawnZoneCounted(const SpawnZoneInformation* zone) const
{
	// A valve-dependent zone counts once the skater has completed the valve challenge, and in free
	// ride from the start. The zone must not be null.
	return !zone->m_valveDependant || (m_skater && m_skater->m_valveChallengeCompleted) ||
		World::GetInstance().m_gameType == World::GAME_TYPE_FREE_RIDE;
}

SpawnZoneInformation* WorldManager::GetSpawnZoneInformation(const vector3df& position) const
{
	if (m_currentAreaId < 0 || m_currentAreaId >= MAX_AREAS)
		return nullptr;
	for (ISceneNode* node : m_spawnZoneMeshSceneNodeList[m_currentAreaId])
	{
		SpawnZoneInformation* zone = GetInformation(node)->m_spawnZoneInformation;
		// A zone that does not count yet is passed over, so another one holding the same position
		// can still be found.
		if (zone && IsSpawnZoneCounted(zone) && zone->m_zonePlanes.Holds(position))
			return zone;
	}
	return nullptr;
}

bool WorldManager::IsInZone(ISceneNode* sceneNode, ISceneNode* zoneNode)
{
	const SceneNodeInformation* info = GetInformation(zoneNode);
	if (!sceneNode || !info)
		return false;
	// Uses the node's world bounding box, so touching the zone is enough. A node with both kinds
	// of record is tested as a zone only.
	if (info->m_zoneInformation)
		return info->m_zoneInformation->m_zonePlanes.Overlaps(sceneNode->getTransformedBoundingBox());
	if (info->m_spawnZoneInformation)
		return info->m_spawnZoneInformation->m_zonePlanes.Overlaps(sceneNode->getTransformedBoundingBox());
	return false;
}

ISceneNode* WorldManager::GetNearestRespawnPointInZone(const vector3df& position,
	const SpawnZoneInformation* spawnZoneInfo) const
{
	if (!spawnZoneInfo || !IsSpawnZoneCounted(spawnZoneInfo))
		return nullptr;
	ISceneNode* nearest = nullptr;
	float best = FAR_AWAY;
	for (ISceneNode* point : spawnZoneInfo->m_spawnPointMeshSceneNodeList)
	{
		// Brought up to date before measuring, because the point or its parents may have moved.
		// Squared distances keep the same order without a square root, and on a tie the earlier
		// point stays.
		point->updateAbsolutePosition(false);
		const float distance = squaredDistance(point->getAbsolutePosition(), position);
		if (distance < best)
		{
			best = distance;
			nearest = point;
		}
	}
	return nearest;
}

ISceneNode* WorldManager::GetNearestRespawnPoint(const vector3df& position) const
{
	// Without a live area there are no spawn zones to look in.
	if (m_currentAreaId < 0 || m_currentAreaId >= MAX_AREAS)
		return nullptr;
	// A zone that holds the position has the final word, even if a neighbouring zone has a closer
	// point or this one has none and gives null.
	if (const SpawnZoneInformation* holder = GetSpawnZoneInformation(position))
		return GetNearestRespawnPointInZone(position, holder);
	ISceneNode* nearest = nullptr;
	float best = FAR_AWAY;
	for (ISceneNode* node : m_spawnZoneMeshSceneNodeList[m_currentAreaId])
	{
		// A node without a spawn zone record, or one whose zone does not count, gives null and is
		// skipped.
		ISceneNode* point = GetNearestRespawnPointInZone(position, GetInformation(node)->m_spawnZoneInformation);
		if (!point)
			continue;
		const float distance = squaredDistance(point->getAbsolutePosition(), position);
		if (distance < best)
		{
			best = distance;
			nearest = point;
		}
	}
	return nearest;
}

vector3df WorldManager::getFlyingPositions(int areaId) const
{
	// The origin stands for no target in every result of this method.
	if (areaId < 0 || areaId >= MAX_AREAS)
		return vector3df(0, 0, 0);
	vector3df target = m_flyingPositions[areaId];
	// A position still at the origin counts as never set, and the last middle waypoint takes its
	// place.
	const bool unset = target.equals(vector3df(0, 0, 0), PLANE_TOLERANCE);
	const int middles = m_flyingMiddleCount[areaId];
	// The count goes up once for each accepted marker, duplicates included, so it is capped before
	// it becomes an index.
	if (unset && middles > 0)
		target = m_flyingPositionsMiddle[areaId][(middles < MAX_FLYING_MIDDLE ? middles : MAX_FLYING_MIDDLE) - 1];
	const vector3df skater = m_skater ? m_skater->GetRootSceneNode()->getAbsolutePosition() : vector3df(0, 0, 0);
	// The distance is squared to match the limit: 3001 units give 9006001, just too far. Without a
	// skater it is measured from the origin.
	return squaredDistance(skater, target) > FLYING_REACH_SQ ? vector3df(0, 0, 0) : target;
}

// ---- ambient sounds

void WorldManager::UpdateSoundZone(ZoneInformation* newZone, ZoneInformation* oldZone)
{
	ISoundManager* sounds = Sounds();
	if (!sounds)
		return;
	auto playing = [sounds](const ZoneInformation* zone) { return sounds->IsSoundPlaying(zone->m_ambientSoundId, 0); };
	auto start = [sounds](const ZoneInformation* zone) {
		sounds->playEx(zone->m_ambientSoundId, nullptr, true, 1.0f, ZONE_SOUND_FADE_MS, 1.0f, nullptr);
	};
	// Staying in the same zone only restarts a sound that is no longer playing.
	if (newZone && newZone == oldZone && !playing(newZone))
	{
		start(newZone);
		return;
	}
	// Compares sound ids, not zones: going from one zone to another with the same sound neither
	// starts it again here nor stops it below.
	if (newZone && (!oldZone || oldZone->m_ambientSoundId != newZone->m_ambientSoundId))
		start(newZone);
	if (oldZone && (!newZone || oldZone->m_ambientSoundId != newZone->m_ambientSoundId))
		sounds->stop(oldZone->m_ambientSoundId, ZONE_SOUND_FADE_MS);
	// The city ambience is the fallback, started when no zone sound is heard. If it already plays,
	// nothing is left to do.
	const int city = FileManager::GetId("sfx_ambiance_city_wav");
	if (sounds->IsSoundPlaying(city, 0))
		return;
	bool silent = true;
	// The old zone's sound counts too: while it is still reported as playing during its fade, the
	// city waits for a later call. With no zone at all, silence is assumed and the city starts at
	// once.
	if (newZone && oldZone)
		silent = !playing(newZone) && !playing(oldZone);
	else if (newZone || oldZone)
		silent = !playing(newZone ? newZone : oldZone);
	if (silent)
		sounds->playEx(city, nullptr, true, 1.0f, 0, 1.0f, nullptr);
}
