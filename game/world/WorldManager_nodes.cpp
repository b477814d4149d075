// WorldManager: the game records read from the level nodes' user text, the per-area node lists, and the
// loading and unloading of an area's static meshes as the player moves between open and confined spaces.
#include "world/WorldManager.h"

#include "core/Logs.h"
#include "effects/SceneNodeTraverseTools.h"
#include "world/AnimatedTriggerObject.h"
#include "world/Collectable.h"
#include "world/SimpleAnimatedWorldObject.h"
#include "world/UserText.h"
#include "world/World.h"
#include "world/WorldDescriptor.h"
#include "world/WorldSceneTools.h"

#include "CEmptySceneNode.h"
#include "IBatchSceneNode.h"
#include "ISceneManager.h"
#include "collada/CColladaDatabase.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

using zaz::scene::ISceneNode;

namespace
{
// Written as node ids by markSubtree while the text is read. CollectSceneNodeInformation first
// puts the ids of the area's information tree back to 0, so marks from an earlier pass do not
// linger.
constexpr int ID_ZONE_SUBTREE = 1;
constexpr int ID_AREA_SUBTREE = 8;
//! The "NPC=" number of the first challenge-giver character.
constexpr int FIRST_NPC_CHARACTER = 7;
// Scale from the numbers in the text to the stored distances: "lod=5" becomes 500.
constexpr float LOD_UNIT = 100.0f;
// Counted in text units like the keys themselves, so a node without "maxlod=" ends with 20000 *
// 100 = 2000000.
constexpr int DEFAULT_MAX_LOD = 20000;

//! What one key of a node's text does; `rest` is the line after the key.
struct LineContext
{
	// The members are references to locals and loop variables of ParseSceneNodeText, so a context
	// must not be kept beyond the one apply call it is built for.
	WorldManager& world;
	ISceneNode* node;
	SceneNodeInformation& info;
	ParseInformation& parse;
	const std::string& line;
	size_t keyLength;
	// These two refer to plain integers that are scaled only after the last line, so "lod=" and
	// "maxlod=" may come in either order.
	int& lodMin;
	int& lodMax;

	int Number() const { return UserText::NumberAfter(line, keyLength); }
	void CopyRest(char* field, size_t size, const char* what) const { UserText::CopyRest(line, keyLength, field, size, what); }
};

// The node itself goes back to id 0 after the call, so the mark is left on what lies below it and
// not on the node that carries the key.
void markSubtree(ISceneNode* node, int id)
{
	SceneNodeTraverseTools::SetID(node, id);
	node->setID(0);
}

// The caller owns the new[] array and must free it with delete[]. The extra byte takes the
// terminator.
char* copyOf(const std::string& text)
{
	char* copy = new char[text.size() + 1];
	std::memcpy(copy, text.c_str(), text.size() + 1);
	return copy;
}

struct NodeKey
{
	const char* key;
	// A plain function pointer, so the lambdas in the table can capture nothing and must reach all
	// their data through the context.
	void (*apply)(const LineContext& c);
};

//! The keys of a node's text in the order they are tested; the first that begins a line applies to it.
//! "billboard360" stands before "billboard" and "lod=" is not a prefix of "parentlod", so neither is
//! taken for the other.
const NodeKey s_nodeKeys[] = {
	{"parentlod", [](const LineContext& c) { c.parse.m_isParentLod = true; }},
	{"lod=", [](const LineContext& c) { c.lodMin = c.Number(), c.parse.m_isLod = true; }},
	{"maxlod=", [](const LineContext& c) { c.lodMax = c.Number(); }},
	{"billboard360", [](const LineContext& c) { c.parse.m_isBillboard360 = true; }},
	{"billboard", [](const LineContext& c) { c.parse.m_isBillboard = true; }},
	{"zone=", [](const LineContext& c) {
		 // A zone, spawn zone, sound zone and challenge zone share m_zoneName: if a node's text
		 // has several of these keys, the flags add up but the last line's name stays.
		 c.parse.m_isZone = true;
		 c.CopyRest(c.parse.m_zoneName, sizeof(c.parse.m_zoneName), "zone name");
		 markSubtree(c.node, ID_ZONE_SUBTREE);
	 }},
	{"spawnzone=", [](const LineContext& c) {
		 c.parse.m_isSpawnZone = true;
		 c.CopyRest(c.parse.m_zoneName, sizeof(c.parse.m_zoneName), "spawn zone name");
		 markSubtree(c.node, ID_ZONE_SUBTREE);
	 }},
	{"ambientsound=", [](const LineContext& c) {
		 c.parse.m_isSoundZone = true;
		 c.CopyRest(c.parse.m_zoneName, sizeof(c.parse.m_zoneName), "sound zone name");
		 markSubtree(c.node, ID_ZONE_SUBTREE);
	 }},
	{"challenge=", [](const LineContext& c) {
		 // Sets the same flag as "zone=", so the meshes under a challenge node take the zone path
		 // in CollectSceneNodeInformation.
		 c.parse.m_isZone = true;
		 c.CopyRest(c.parse.m_zoneName, sizeof(c.parse.m_zoneName), "challenge zone name");
		 markSubtree(c.node, ID_ZONE_SUBTREE);
	 }},
	{"area=", [](const LineContext& c) {
		 c.parse.m_isArea = true;
		 c.CopyRest(c.parse.m_areaName, sizeof(c.parse.m_areaName), "area name");
		 markSubtree(c.node, ID_AREA_SUBTREE);
	 }},
	{"invisible", [](const LineContext& c) { c.info.m_visibility = 2; }},
	{"freeride", [](const LineContext& c) { c.info.m_isFreeRide = true; }},
	{"pickup", [](const LineContext& c) { c.info.m_isPickup = true; }},
	{"waypoint", [](const LineContext& c) { c.info.m_isWaypoint = true; }},
	{"timelap=", [](const LineContext& c) { c.info.m_timelapId = c.Number(); }},
	{"arrows", [](const LineContext& c) { c.info.m_arrows = true; }},
	{"transfer=", [](const LineContext& c) { c.info.m_transferId = c.Number(); }},
	{"GRIND", [](const LineContext& c) { c.info.m_isGrind = true; }},
	{"WOOD", [](const LineContext& c) { c.info.m_isWood = true; }},
	{"METAL", [](const LineContext& c) { c.info.m_isMetal = true; }},
	{"ASPHALT", [](const LineContext& c) { c.info.m_isAsphalt = true; }},
	{"LIP", [](const LineContext& c) { c.info.m_isLip = true; }},
	{"ONLYLIP", [](const LineContext& c) { c.info.m_isOnlyLip = true; }},
	{"PIPE_SWITCH", [](const LineContext& c) { c.info.m_isValveChallengeObj = true; }},
	{"helicopter=", [](const LineContext& c) { c.info.m_helicopterId = c.Number(); }},
	{"challengeid=", [](const LineContext& c) {
		 // The id must be stored before the test. A glow object is counted by whichever of
		 // "challengeid=" and "glow=" comes second: with "challengeid=3" first, this line finds no
		 // glow id yet and the later "glow=5" does the counting.
		 c.info.m_challengeId = c.Number();
		 if (c.info.m_glowId > 0)
			 c.world.CountGlowObject(c.info.m_challengeId);
	 }},
	{"NPC=", [](const LineContext& c) { c.info.m_npcId = c.Number() == FIRST_NPC_CHARACTER ? 0 : 1; }},
	{"grind=", [](const LineContext& c) { c.info.m_grindid = c.Number(); }},
	{"part=", [](const LineContext& c) {
		 // The part is counted for m_grindid as it stands at this line, so "grind=" has to come
		 // earlier in the node's text than "part=".
		 c.info.m_grindPart = c.Number();
		 c.world.CountGrindPart(c.info.m_grindid);
	 }},
	{"NPC2=", [](const LineContext& c) { c.info.m_npcId = c.Number() == FIRST_NPC_CHARACTER ? 0 : 1; }},
	{"glow=", [](const LineContext& c) {
		 // Visibility 1 goes with hiding the node at once. Both happen for "glow=0" too, although
		 // an id of 0 is not counted when "challengeid=" follows.
		 c.info.m_visibility = 1;
		 c.info.m_glowId = c.Number();
		 c.node->setVisible(false);
		 if (c.info.m_challengeId > 0)
			 c.world.CountGlowObject(c.info.m_challengeId);
	 }},
	{"glowspline=", [](const LineContext& c) { c.info.m_SetGlowId = c.Number(); }},
	{"attach=", [](const LineContext& c) {
		 // Frees the name from an earlier line or an earlier parse of the same record, so a
		 // repeated key replaces it without a leak.
		 delete[] c.info.m_attachName;
		 c.info.m_attachName = copyOf(c.line.substr(c.keyLength));
	 }},
	{"anim=", [](const LineContext& c) {
		 delete[] c.info.m_attachAnimName;
		 c.info.m_attachAnimName = copyOf(c.line.substr(c.keyLength));
	 }},
};

// The cast to unsigned turns a negative number into a huge distance: -1 becomes 4294967295 and
// then about 4.29e11, which works as "no limit" for a maximum.
float lodDistance(int value)
{
	return static_cast<float>(static_cast<std::uint32_t>(value)) * LOD_UNIT;
}

// Accepts null, which counts as no mesh.
bool isMeshNode(const ISceneNode* node)
{
	return node && node->getType() == zaz::scene::ESNT_COLLADA_MESH;
}

//! A node's record, made for the area when it has none.
SceneNodeInformation* recordFor(ISceneNode* node, int area)
{
	// An existing record is returned as it is, with its old area id and the values of earlier
	// parses; the area argument matters only for a new one.
	SceneNodeInformation* info = WorldManager::GetInformation(node);
	if (!info)
	{
		info = new SceneNodeInformation();
		info->m_areaId = area;
		node->setGameData(info);
	}
	return info;
}

// Clearing the game data matters as much as the delete: GetInformation then gives null, and the
// next pass makes a fresh record instead of following a dead pointer.
void deleteRecord(ISceneNode* node)
{
	delete WorldManager::GetInformation(node);
	node->setGameData(nullptr);
}

// Drops only the flags and names needed during a pass; the rest of the record stays on the node.
void deleteParseRecord(ISceneNode* node)
{
	if (SceneNodeInformation* info = WorldManager::GetInformation(node))
	{
		delete info->m_parseInformation;
		info->m_parseInformation = nullptr;
	}
}

// Gives null for a node without a parent, a parent without a record and a parent without text. It
// is of use only inside a pass, before deleteParseRecord has run on the parent.
const ParseInformation* parentParse(ISceneNode* node)
{
	const SceneNodeInformation* parent = WorldManager::GetInformation(node->getParent());
	return parent ? parent->m_parseInformation : nullptr;
}

// An empty type counts as open space. The pointer itself must not be null, since the first
// character is read at once.
bool isOpenType(const char* type)
{
	return !*type || strcasecmp(type, "OPEN_SPACE") == 0;
}

} // namespace

// m_batchLodInformation is left out on purpose of ownership: that record belongs to
// m_batchLodInformationList and outlives the node's own record.
SceneNodeInformation::~SceneNodeInformation()
{
	delete m_parseInformation;
	delete m_zoneInformation;
	delete m_spawnZoneInformation;
	delete m_lodInformation;
	delete m_parentLodInformation;
	delete[] m_attachName;
	delete[] m_attachAnimName;
}

// The cast is unchecked, so a node's game data may hold nothing but a SceneNodeInformation. Null
// in gives null out, which lets callers pass getParent() directly.
SceneNodeInformation* WorldManager::GetInformation(ISceneNode* node)
{
	return node ? static_cast<SceneNodeInformation*>(node->getGameData()) : nullptr;
}

// ---- parsing

void WorldManager::ProcessSceneNodeInformation(ISceneNode* node)
{
	// Reads the text again only for a node that already has a record; it does not make one.
	SceneNodeInformation* info = GetInformation(node);
	if (info)
		ParseSceneNodeText(node, info);
}

// Runs each line of the node's text against s_nodeKeys and lets the matching entry write into the
// record. Without text it returns early, and a fresh record keeps a null m_parseInformation, which
// the passes test for. Text without a known key still yields a parse record.
void WorldManager::ParseSceneNodeText(ISceneNode* node, SceneNodeInformation* info)
{
	const char* text = node->getUserPropertyStr();
	if (!text || !*text)
		return;
	// A parse record left by an earlier call is freed first. Only this part starts afresh: fields
	// set directly in info keep their values unless a line sets them again.
	delete info->m_parseInformation;
	info->m_parseInformation = new ParseInformation();
	int lodMin = 0;
	int lodMax = DEFAULT_MAX_LOD;
	for (const std::string& line : UserText::Lines(text))
		for (const NodeKey& key : s_nodeKeys)
			if (UserText::BeginsWith(line, key.key))
			{
				key.apply(LineContext{*this, node, *info, *info->m_parseInformation, line, std::strlen(key.key), lodMin, lodMax});
				break;
			}
	// Scaled once all lines are read: "lod=5" with "maxlod=50" gives 500 and 5000.
	info->m_parseInformation->m_lodMin = lodDistance(lodMin);
	info->m_parseInformation->m_lodMax = lodDistance(lodMax);
}

void WorldManager::CountGlowObject(int challengeId)
{
	if (!m_skater)
		return;
	// Challenge 0 is refused here, so the usable indices run from 1 to CHALLENGE_RECORDS - 1.
	if (challengeId <= 0 || challengeId >= IWorldSkater::CHALLENGE_RECORDS)
	{
		char line[128];
		std::snprintf(line, sizeof(line), "Level node text: challenge %d of a glow object is out of range", challengeId);
		Logs::warning(line);
		return;
	}
	// The count stops at MAX_VISIBLE_PER_CHALLENGE; further objects are ignored without a warning.
	int& count = m_skater->m_numChallengeVisibleObjects[challengeId];
	if (count < IWorldSkater::MAX_VISIBLE_PER_CHALLENGE)
		++count;
}

void WorldManager::CountGrindPart(int grindId)
{
	// Here 0 is a valid index, unlike in CountGlowObject, and the range is tested before the
	// skater, so a bad number is logged even when there is no skater.
	if (grindId < 0 || grindId >= IWorldSkater::GRIND_COUNT)
	{
		char line[128];
		std::snprintf(line, sizeof(line), "Level node text: a grind part names grind %d, outside 0 to %d", grindId,
			IWorldSkater::GRIND_COUNT - 1);
		Logs::warning(line);
		return;
	}
	if (m_skater)
		++m_skater->m_grindPartSizes[grindId];
}

// ---- information pass

void WorldManager::CollectSceneNodeInformation(int area)
{
	// Has to come before the parsing below, because "zone=" and "area=" lines write new ids into
	// this tree.
	SceneNodeTraverseTools::SetID(m_areaInformation[area], 0);
	NodeList& nodes = m_defaultInfoSceneNodeList[area];
	nodes.clear();
	m_defaultDynamicLodSceneNodeList[area].clear();
	m_zoneMeshSceneNodeList[area].clear();
	m_areaMeshSceneNodeList[area].clear();
	m_spawnZoneMeshSceneNodeList[area].clear();
	m_splineSceneNodeList[area].clear();
	m_npcSceneNodeList[area].clear();

	// The triggers' nodes join the same list, so they get records and are parsed like the nodes of
	// the four scenes.
	for (ISceneNode* scene : {m_areaInformation[area], m_areaSplines[area], m_areaChallenges[area], m_areaNPC[area]})
		WorldSceneTools::CollectTree(scene, nodes);
	for (AnimatedTriggerObject* trigger : m_triggerFx[area])
		if (trigger)
			WorldSceneTools::CollectTree(trigger->GetSceneNode(), nodes);

	for (ISceneNode* node : nodes)
	{
		SceneNodeInformation* info = recordFor(node, area);
		node->grab();
		ParseSceneNodeText(node, info);
		const ParseInformation* parse = info->m_parseInformation;
		// Null here means that the node has no text, so nothing is left to do for it in this loop.
		if (!parse)
			continue;
		if (parse->m_isParentLod && !info->m_parentLodInformation)
		{
			info->m_parentLodInformation = new ParentLodInformation();
			info->m_parentLodInformation->m_position = node->getTransformedBoundingBox().getCenter();
		}
		if (parse->m_isLod)
		{
			if (!info->m_lodInformation)
				info->m_lodInformation = new LodInformation();
			info->m_lodInformation->m_lodMin = parse->m_lodMin;
			info->m_lodInformation->m_lodMax = parse->m_lodMax;
			const SceneNodeInformation* parent = GetInformation(node->getParent());
			// The child whose range starts at 0 lends its box to the LOD parent. On a fresh pass
			// this needs the parent to be earlier in the list, because its m_parentLodInformation
			// is made by this same loop.
			if (parse->m_lodMin == 0.0f && parent && parent->m_parentLodInformation)
				parent->m_parentLodInformation->m_aabb = node->getBoundingBox();
			m_defaultDynamicLodSceneNodeList[area].push_back(node);
		}
	}

	// A second loop, because a mesh is sorted by its parent's keys and those must have been parsed
	// first.
	for (ISceneNode* node : nodes)
	{
		SceneNodeInformation* info = GetInformation(node);
		// The NPC keys store 0 for character 7 and 1 for another number, so -1 is left to mean
		// that the node is no NPC.
		if (info->m_npcId != -1)
			m_npcSceneNodeList[area].push_back(node);
		const ParseInformation* parent = parentParse(node);
		if (!parent || !isMeshNode(node))
			continue;
		const SceneNodeInformation* parentInfo = GetInformation(node->getParent());
		// The first match decides: zone, area, spawn zone, then rail. A mesh therefore enters at
		// most one of these four lists, even when its parent's text has several of the keys.
		if (parent->m_isZone)
			m_zoneMeshSceneNodeList[area].push_back(node);
		else if (parent->m_isArea)
			m_areaMeshSceneNodeList[area].push_back(node);
		else if (parent->m_isSpawnZone)
			m_spawnZoneMeshSceneNodeList[area].push_back(node);
		else if (parentInfo->m_isGrind || parentInfo->m_isLip || parentInfo->m_isOnlyLip)
		{
			// Copies the rail kind down to the mesh with just one flag set: grind beats lip, and
			// lip beats only-lip. A parent with both GRIND and LIP gives true, false, false.
			info->m_isGrind = parentInfo->m_isGrind;
			info->m_isLip = !parentInfo->m_isGrind && parentInfo->m_isLip;
			info->m_isOnlyLip = !parentInfo->m_isGrind && !parentInfo->m_isLip;
			m_splineSceneNodeList[area].push_back(node);
		}
		// Tested apart from the chain above, so a mesh whose parent is both a zone and a sound
		// zone enters both lists.
		if (parent->m_isSoundZone)
			m_soundZoneMeshSceneNodeList.push_back(node);
	}

	// Waits until the loops above are done, because any child may have supplied the parent's box.
	// Levels "lod=0" and "lod=50" under one parent then both carry the box of the first and the
	// parent's centre.
	for (ISceneNode* node : m_defaultDynamicLodSceneNodeList[area])
	{
		LodInformation* lod = GetInformation(node)->m_lodInformation;
		const SceneNodeInformation* parent = GetInformation(node->getParent());
		if (parent && parent->m_parentLodInformation)
		{
			lod->m_aabb = parent->m_parentLodInformation->m_aabb;
			lod->m_position = parent->m_parentLodInformation->m_position;
		}
		else
		{
			// Without a LOD parent the node uses its own transformed box and absolute position.
			lod->m_aabb = node->getTransformedBoundingBox();
			lod->m_position = node->getAbsolutePosition();
		}
	}

	// The null test keeps a zone record from an earlier pass, so the zone is not processed twice.
	for (ISceneNode* node : m_zoneMeshSceneNodeList[area])
		if (!GetInformation(node)->m_zoneInformation)
		{
			GetInformation(node)->m_zoneInformation = new ZoneInformation();
			ProcessZoneInformation(node);
		}
	for (ISceneNode* node : m_spawnZoneMeshSceneNodeList[area])
		if (!GetInformation(node)->m_spawnZoneInformation)
		{
			GetInformation(node)->m_spawnZoneInformation = new SpawnZoneInformation();
			ProcessSpawnZoneInformation(node);
		}
	// This list is not kept per area and still holds the meshes of areas collected before; the
	// null test passes over those already processed.
	for (ISceneNode* node : m_soundZoneMeshSceneNodeList)
		if (!GetInformation(node)->m_zoneInformation)
		{
			GetInformation(node)->m_zoneInformation = new ZoneInformation();
			ProcessZoneInformation(node);
		}

	// Must come last: parentParse above reads the parents' parse records, which are gone after
	// this.
	for (ISceneNode* node : nodes)
		deleteParseRecord(node);
}

// ---- static pass

void WorldManager::CreateDefaultStaticSceneNodeInformation(int area)
{
	NodeList& nodes = m_defaultStaticSceneNodeList[area];
	nodes.clear();
	m_defaultStaticLodSceneNodeList[area].clear();
	m_defaultStaticBillboardSceneNodeList[area].clear();
	m_defaultStaticBillboard360SceneNodeList[area].clear();
	m_defaultFxSceneNodeList[area].clear();
	WorldSceneTools::CollectTree(m_areaTransparent[area], nodes);
	for (SimpleAnimatedWorldObject* object : {m_areaFx[area], m_areaFreeRide[area], m_areaCollectable[area]})
		if (object)
			WorldSceneTools::CollectTree(object->GetSceneNode(), nodes);
	// The collectables are shared between the areas, so their nodes are listed for whichever area
	// is being set up.
	for (Collectable* collectable : m_attachableObjectList)
		WorldSceneTools::CollectTree(collectable->GetSceneNode(), nodes);
	if (m_areaFx[area])
		WorldSceneTools::CollectTree(m_areaFx[area]->GetSceneNode(), m_defaultFxSceneNodeList[area]);

	for (ISceneNode* node : nodes)
	{
		// Skips nodes that got a record earlier, such as those of shared collectables. They stay
		// in the list, so DestroyDefaultStaticSceneNodeInformation deletes their records too.
		if (GetInformation(node))
			continue;
		SceneNodeInformation* info = recordFor(node, area);
		ParseSceneNodeText(node, info);
		const ParseInformation* parse = info->m_parseInformation;
		if (!parse)
			continue;
		if (parse->m_isParentLod)
		{
			// No test for an older one is needed, as the record was made a few lines above.
			info->m_parentLodInformation = new ParentLodInformation();
			info->m_parentLodInformation->m_position = node->getTransformedBoundingBox().getCenter();
		}
		if (parse->m_isLod)
		{
			info->m_lodInformation = new LodInformation();
			info->m_lodInformation->m_lodMin = parse->m_lodMin;
			info->m_lodInformation->m_lodMax = parse->m_lodMax;
			const SceneNodeInformation* parent = GetInformation(node->getParent());
			if (parse->m_lodMin == 0.0f && parent && parent->m_parentLodInformation)
				parent->m_parentLodInformation->m_aabb = node->getBoundingBox();
			m_defaultStaticLodSceneNodeList[area].push_back(node);
		}
		// "billboard" wins when a node's text has both billboard keys.
		if (parse->m_isBillboard)
			m_defaultStaticBillboardSceneNodeList[area].push_back(node);
		else if (parse->m_isBillboard360)
			m_defaultStaticBillboard360SceneNodeList[area].push_back(node);
	}
	for (ISceneNode* node : m_defaultStaticLodSceneNodeList[area])
	{
		const SceneNodeInformation* parent = GetInformation(node->getParent());
		// When the parent has no record, the box and position keep the values that LodInformation
		// was created with.
		if (!parent)
			continue;
		LodInformation* lod = GetInformation(node)->m_lodInformation;
		if (parent->m_parentLodInformation)
		{
			lod->m_aabb = parent->m_parentLodInformation->m_aabb;
			lod->m_position = parent->m_parentLodInformation->m_position;
		}
		else
		{
			lod->m_aabb = node->getTransformedBoundingBox();
			lod->m_position = node->getAbsolutePosition();
		}
	}
	// Needs the finished records, since the names it matches come from the "attach=" lines parsed
	// above.
	GiveAttachRecords(area);
	for (ISceneNode* node : nodes)
		deleteParseRecord(node);
}

// Pairs each attach node with the first collectable of the same file that is still free in this
// area. Two nodes naming the same file therefore take two different collectables, and a node is
// passed over when none is left.
void WorldManager::GiveAttachRecords(int area)
{
	for (ISceneNode* node : m_attachableSceneNodeList[area])
	{
		SceneNodeInformation* info = GetInformation(node);
		if (!info || !info->m_attachName)
			continue;
		for (Collectable* collectable : m_attachableObjectList)
		{
			Collectable::SAttachInfo& attach = collectable->m_attachInfo[area];
			if (attach.sceneNodeInfo || std::strcmp(collectable->getBDAE(), info->m_attachName) != 0)
				continue;
			// Only borrowed: the record belongs to the node, so ReleaseAreaStaticScenes resets the
			// attach info before it deletes the records.
			attach.sceneNodeInfo = info;
			attach.visible = node->isVisible();
			attach.collected = false;
			break;
		}
	}
}

// Must run while the listed nodes still exist, because the records are reached through them.
void WorldManager::DestroyDefaultStaticSceneNodeInformation(int area)
{
	for (ISceneNode* node : m_defaultStaticSceneNodeList[area])
		deleteRecord(node);
	m_defaultStaticSceneNodeList[area].clear();
	m_defaultStaticLodSceneNodeList[area].clear();
	m_defaultStaticBillboardSceneNodeList[area].clear();
	m_defaultStaticBillboard360SceneNodeList[area].clear();
	m_defaultFxSceneNodeList[area].clear();
}

// ---- batch pass

void WorldManager::CreateBatchSceneNodeInformation(int area)
{
	// Only empties the list. The records it held must already have been deleted by
	// DestroyBatchSceneNodeInformation, as loading and unloading do through
	// ReleaseAreaStaticScenes.
	m_batchLodInformationList[area].clear();
	NodeList nodes;
	WorldSceneTools::CollectTree(m_areaOpaque[area], nodes);
	for (ISceneNode* node : nodes)
	{
		SceneNodeInformation* info = recordFor(node, area);
		ParseSceneNodeText(node, info);
		const ParseInformation* parse = info->m_parseInformation;
		if (!parse)
			continue;
		if (parse->m_isParentLod)
		{
			info->m_parentLodInformation = new ParentLodInformation();
			// The position taken here is the node's absolute one, not the box centre used by the
			// other passes, so it is brought up to date first.
			node->updateAbsolutePosition(false);
			info->m_parentLodInformation->m_position = node->getAbsolutePosition();
		}
		if (parse->m_isLod)
		{
			auto* record = new BatchLodInformation();
			// The counter is not reset per area, so records of different areas get different ids.
			record->m_id = m_counterBatchLodID++;
			record->m_aabb = node->getBoundingBox();
			record->m_position = node->getTransformedBoundingBox().getCenter();
			record->m_lodMin = parse->m_lodMin;
			record->m_lodMax = parse->m_lodMax;
			record->m_sceneNode = node;
			record->m_helicopterId = info->m_helicopterId;
			// The list becomes the owner; the node's record below only points to it.
			m_batchLodInformationList[area].push_back(record);
			info->m_batchLodInformation = record;
			const SceneNodeInformation* parent = GetInformation(node->getParent());
			if (parse->m_lodMin == 0.0f && parent && parent->m_parentLodInformation)
				parent->m_parentLodInformation->m_aabb = record->m_aabb;
		}
	}
	// No fallback is needed for a record without a LOD parent: it keeps the box and centre set in
	// the loop above.
	for (BatchLodInformation* record : m_batchLodInformationList[area])
	{
		const SceneNodeInformation* parent = GetInformation(record->m_sceneNode->getParent());
		if (parent && parent->m_parentLodInformation)
		{
			record->m_aabb = parent->m_parentLodInformation->m_aabb;
			record->m_position = parent->m_parentLodInformation->m_position;
		}
	}
	// Called while the opaque nodes still carry their records, including the links to the LOD
	// records. Only afterwards are the node records deleted, and the LOD records survive in the
	// list.
	CreateBatchSceneNode(area);
	for (ISceneNode* node : nodes)
		deleteRecord(node);
}

// Frees the LOD records and the batch node built from them. The list is emptied and the pointer
// nulled, so a second call does nothing.
void WorldManager::DestroyBatchSceneNodeInformation(int area)
{
	for (BatchLodInformation* record : m_batchLodInformationList[area])
		delete record;
	m_batchLodInformationList[area].clear();
	if (m_batchSceneNode[area])
	{
		WorldSceneTools::ReleaseScene(m_batchSceneNode[area]);
		m_batchSceneNode[area] = nullptr;
	}
}

// ---- area static meshes

void WorldManager::LoadAreaStaticMeshes(int area, const char* descriptorFile)
{
	AreaStatus& status = m_areaStatus[area];
	// A loaded area is left alone even if another descriptor file is given; it has to be unloaded
	// first.
	if (status.m_bIsLoaded)
		return;
	status.m_bIsLoaded = true;
	// An area that is not loaded may still hold the empty scenes from UnloadAreaStaticMeshes. This
	// goes before DeleteAttachedEffects because the effects' nodes hang in the fx tree and are in
	// the static list, so their records must be deleted while those nodes live.
	ReleaseAreaStaticScenes(area);
	DeleteAttachedEffects(area);
	zaz::collada::CColladaDatabase::OptimizeSceneNodes = false;
	// Without a descriptor the fx, free ride and collectable objects stay null from the release
	// above, which is why the code below tests for them.
	if (!descriptorFile || !*descriptorFile)
	{
		m_areaOpaque[area] = SafeConstructScene("");
		m_areaTransparent[area] = SafeConstructScene("");
	}
	else
	{
		const WorldDescriptor descriptor(descriptorFile);
		m_areaOpaque[area] = SafeConstructScene(descriptor.foregroundMap.c_str());
		m_areaTransparent[area] = SafeConstructScene(descriptor.transparentMap.c_str());
		// The 17 characters are the whole literal without its terminator, so a longer name that
		// starts with it matches too.
		const bool lombard = std::strncmp(descriptorFile, "./lombardst.array", 17) == 0;
		m_areaFx[area] = SafeConstructAnimatedScene(descriptor.fxMap.c_str(), descriptor.fxMap.c_str(),
			lombard ? "water_fx" : nullptr);
		// One of the two objects is built according to the game type; the other stays null.
		if (World::GetInstance().m_gameType == World::GAME_TYPE_FREE_RIDE)
			m_areaFreeRide[area] = SafeConstructAnimatedScene(descriptor.freerideMap.c_str(),
				descriptor.freerideMap.c_str(), nullptr);
		else
			m_areaCollectable[area] = SafeConstructAnimatedScene(descriptor.collectableMap.c_str(),
				descriptor.collectableMap.c_str(), nullptr);
		for (ISceneNode* scene : {m_areaOpaque[area], m_areaTransparent[area]})
		{
			WorldSceneTools::SetMaterialTypeWhereLine(scene, "mask", zaz::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
			WorldSceneTools::SetMaterialTypeWhereLine(scene, "vertexalpha", zaz::video::EMT_TRANSPARENT_VERTEX_ALPHA);
		}
		// Fills m_attachableSceneNodeList, which GiveAttachRecords walks later, so it must precede
		// CreateDefaultStaticSceneNodeInformation.
		AttachAreaObjects(area);
		if (m_areaCollectable[area])
			WorldSceneTools::SetMaterialTypeWhereLine(m_areaCollectable[area]->GetSceneNode(), "mask",
				zaz::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
	}
	ISceneNode* root = GetLevelSceneManager()->getRootSceneNode();
	for (ISceneNode* scene : {m_areaOpaque[area], m_areaTransparent[area]})
		SceneNodeTraverseTools::SetMaterialFlag(scene, zaz::video::EMF_LIGHTING, false);
	for (SimpleAnimatedWorldObject* object : {m_areaFx[area], m_areaFreeRide[area], m_areaCollectable[area]})
		if (object && object->GetSceneNode())
		{
			SceneNodeTraverseTools::SetMaterialFlag(object->GetSceneNode(), zaz::video::EMF_LIGHTING, false);
			root->addChild(object->GetSceneNode());
		}
	// The pass holds a bare pointer to the transparent scene and must be changed whenever that
	// scene is: the release nulls it and the unload sets it anew.
	m_lodRenderingPass[0].m_sharedSceneNodeList[area] = m_areaTransparent[area];
	root->addChild(m_areaTransparent[area]);
	CreateDefaultStaticSceneNodeInformation(area);
	CreateBatchSceneNodeInformation(area);
	// The opaque scene is not added to the root. It serves as the source for the batch node and
	// can go once that is built.
	DestroyScene(m_areaOpaque[area]);
}

void WorldManager::AttachAreaObjects(int area)
{
	// All attach nodes are gathered before anything is hung on them, since hanging an object adds
	// children to the trees being walked.
	NodeList pooled, effects;
	auto attachNodes = [](SimpleAnimatedWorldObject* object, NodeList& into) {
		std::vector<ISceneNode*> nodes;
		if (object)
			WorldSceneTools::CollectTree(object->GetSceneNode(), nodes);
		for (ISceneNode* node : nodes)
			if (WorldSceneTools::HasLine(node, "attach"))
				into.push_back(node);
	};
	attachNodes(m_areaFx[area], effects);
	attachNodes(m_areaCollectable[area], pooled);
	attachNodes(m_areaFreeRide[area], pooled);
	// Frees every collectable before the matching. The pool then grows to the largest number of
	// nodes naming one file in a single area: three in one area and two in the next need three
	// collectables, not five.
	for (Collectable* collectable : m_attachableObjectList)
	{
		collectable->SetAttachNode(nullptr, area);
		collectable->m_attachInfo[area] = Collectable::SAttachInfo();
	}
	for (ISceneNode* node : pooled)
		CollectAttachableSceneNode(node, true, area);
	for (ISceneNode* node : effects)
		CollectAttachableSceneNode(node, false, area);
	// The collectables logic hangs them again from the attach records.
	for (Collectable* collectable : m_attachableObjectList)
		collectable->SetAttachNode(nullptr, area);
}

void WorldManager::CollectAttachableSceneNode(ISceneNode* node, bool insertInPool, int area)
{
	// Listed even if no name follows, so GiveAttachRecords has to skip nodes without one.
	m_attachableSceneNodeList[area].push_back(node);
	std::string name, clip;
	for (const std::string& line : UserText::Lines(node->getUserPropertyStr()))
	{
		// 7 and 5 are the lengths of "attach=" and "anim="; if a key is repeated, its last line
		// counts.
		if (UserText::BeginsWith(line, "attach="))
			name = line.substr(7);
		else if (UserText::BeginsWith(line, "anim="))
			clip = line.substr(5);
	}
	if (name.empty())
		return;
	if (!insertInPool)
	{
		auto* effect = new SimpleAnimatedWorldObject(-1);
		effect->Load(name.c_str(), name.c_str());
		// This list owns the effect until DeleteAttachedEffects. Effects are made anew for each
		// node and not pooled like collectables.
		m_staticAttachableSceneNodeList[area].push_back(effect);
		if (effect->GetSceneNode())
			node->addChild(effect->GetSceneNode());
		if (!clip.empty())
			effect->SetAnim(clip.c_str(), true, 1.0f);
		return;
	}
	// A free collectable of the same file is used again as it is; the clip is set only on a newly
	// made one.
	for (Collectable* collectable : m_attachableObjectList)
		if (!collectable->GetAttachNode() && name == collectable->getBDAE())
		{
			collectable->SetAttachNode(node, area);
			return;
		}
	auto* collectable = new Collectable(name.c_str());
	m_attachableObjectList.push_back(collectable);
	collectable->SetAttachNode(node, area);
	if (!clip.empty())
		collectable->SetAnim(clip.c_str(), true, 1.0f);
}

void WorldManager::DeleteAttachedEffects(int area)
{
	for (SimpleAnimatedWorldObject* effect : m_staticAttachableSceneNodeList[area])
		delete effect;
	m_staticAttachableSceneNodeList[area].clear();
	m_attachableSceneNodeList[area].clear();
}

void WorldManager::ReleaseAreaStaticScenes(int area)
{
	// The attach records point into the records about to go.
	for (Collectable* collectable : m_attachableObjectList)
		collectable->m_attachInfo[area] = Collectable::SAttachInfo();
	DestroyDefaultStaticSceneNodeInformation(area);
	DestroyScene(m_areaTransparent[area]);
	m_lodRenderingPass[0].m_sharedSceneNodeList[area] = nullptr;
	// Pointers to the members, not copies, so that the loop can null the members themselves.
	for (SimpleAnimatedWorldObject** object : {&m_areaFx[area], &m_areaFreeRide[area], &m_areaCollectable[area]})
	{
		delete *object;
		*object = nullptr;
	}
	DestroyBatchSceneNodeInformation(area);
}

void WorldManager::UnloadAreaStaticMeshes(int area)
{
	AreaStatus& status = m_areaStatus[area];
	if (!status.m_bIsLoaded)
		return;
	status.m_bIsLoaded = false;
	// Leaves the area without scenes; the rest of the method puts empty ones in their place.
	ReleaseAreaStaticScenes(area);
	// The effect objects hung on the attach nodes stay until the next load or the level's release.
	m_attachableSceneNodeList[area].clear();
	// An unloaded area keeps an empty batch node, so later code need not test for one.
	m_areaOpaque[area] = SafeConstructScene("");
	m_areaTransparent[area] = SafeConstructScene("");
	m_lodRenderingPass[0].m_sharedSceneNodeList[area] = m_areaTransparent[area];
	// Goes through the same two passes as a load, so the lists and the batch node are set up
	// alike. With the attach list emptied above, no collectable gets an attach record for this
	// area.
	CreateDefaultStaticSceneNodeInformation(area);
	CreateBatchSceneNodeInformation(area);
	DestroyScene(m_areaOpaque[area]);
}

void WorldManager::RefreshAreaStaticMeshes(int area, const char* descriptorFile)
{
	// Stays false unless the player's area is open and this area is to be loaded; each call
	// overwrites the answer for the area before.
	m_bOpenSpaceTransition = false;
	const AreaStatus& status = m_areaStatus[area];
	const int current = m_currentAreaStatusId;
	bool load = false;
	// With the player in no area, only open areas are loaded and m_bAlwaysLoaded is not consulted.
	if (current < 0 || current >= m_numArea)
		load = isOpenType(status.m_areaType);
	else if (isOpenType(m_areaStatus[current].m_areaType))
	{
		load = status.m_bAlwaysLoaded || isOpenType(status.m_areaType);
		m_bOpenSpaceTransition = load;
	}
	else if (strcasecmp(m_areaStatus[current].m_areaType, "CONFINED_SPACE") == 0)
		load = status.m_bAlwaysLoaded || !*status.m_areaType || strcasecmp(status.m_areaType, "CONFINED_SPACE") == 0;
	// If the player's area has a type that is neither open nor confined, load is still false here
	// and the area is unloaded.
	if (load)
		LoadAreaStaticMeshes(area, descriptorFile);
	else
		UnloadAreaStaticMeshes(area);
}

void WorldManager::SetupRegularSceneNode()
{
	ISceneNode* root = GetLevelSceneManager()->getRootSceneNode();
	for (int area = 0; area < m_numArea; ++area)
	{
		if (m_areaNPC[area])
			root->addChild(m_areaNPC[area]);
		// The list may hold null entries, and a trigger may have no scene node.
		for (AnimatedTriggerObject* trigger : m_triggerFx[area])
			if (trigger && trigger->GetSceneNode())
				root->addChild(trigger->GetSceneNode());
	}
	if (m_lodBatchSceneNode)
		m_lodBatchSceneNode->setVisible(true);
}
