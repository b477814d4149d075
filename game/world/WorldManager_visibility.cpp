// WorldManager: which areas and pieces are drawn: area status boxes, whole areas at full or lower resolution
// by the viewer's distance, interiors that hide the city and the sky, challenge markers, and level of detail
// (with the pieces of the helicopter ride); and the plane-set tests of points and boxes.
#include "world/WorldManager.h"

#include "camera/GenericCamera.h"
#include "world/IsInFrustum.h"
#include "world/MyBatchNode.h"
#include "world/World.h"

#include "IBatchSceneNode.h"
#include "ICameraSceneNode.h"
#include "ISceneNode.h"
#include "SViewFrustum.h"
#include "osTimer.h"
#include "plane3d.h"

#include <algorithm>

using zaz::core::aabbox3df;
using zaz::core::vector3df;
using zaz::scene::ISceneNode;

namespace
{
// Added on every side of an area's low-resolution box; a viewer inside the grown box gets the
// full-resolution area.
constexpr float NEAR_AREA_MARGIN = 2000.0f;
// Stretches each mesh box up and down only, so a point high above or below the ground still
// belongs to the area.
constexpr float AREA_MESH_Z_REACH = 5000.0f;
// How long the ride's rules for pieces stay in force after the skater leaves the helicopter.
constexpr zaz::u32 HELICOPTER_AFTERMATH_MS = 5000;
constexpr float VALVE_DROP = 10000.0f;
constexpr float IN_FRONT = 0.000001f;
// Values of m_visibility for markers. The arrow and glow rules act only on nodes holding one of
// these two.
constexpr int MARKER_SHOWN = 1, MARKER_HIDDEN = 2;
constexpr int LAP_CHALLENGE = 4, TRANSFER_CHALLENGE = 7;

//! Distance from the eye to a piece: to its centre less half its box's diagonal, never below 0.
float PieceDistance(const vector3df& centre, const aabbox3df& box, const vector3df& eye)
{
	// A box of 600 by 800 by 0 has a half diagonal of 500: an eye 1200 from the centre gives 700,
	// and one closer than 500 gives 0.
	return std::max(0.0f, (centre - eye).getLength() - (box.MinEdge - box.getCenter()).getLength());
}

bool InBand(float distance, float lodMin, float lodMax)
{
	// The upper end is excluded, so with bands 0 to 500 and 500 to 2000 a distance of exactly 500
	// shows one level, not both or neither.
	return lodMin <= distance && distance < lodMax;
}

// Gives null for a null node or another kind of batch, so callers must test the result.
MyBatchNode* LevelBatch(zaz::scene::IBatchSceneNode* node)
{
	return dynamic_cast<MyBatchNode*>(node);
}

// Changes the recorded state and the node together; the rules below decide by the recorded state,
// not by the node.
void ShowMarker(ISceneNode* node, SceneNodeInformation& info, int state)
{
	info.m_visibility = state;
	node->setVisible(state == MARKER_SHOWN);
}
} // namespace

// ---- plane-set tests

bool IsInFrustum(const vector3df* points, int count, const zaz::core::plane3df* planes, int planeCount)
{
	// No planes means no limit. This test comes first, so it holds even for an empty set of
	// points.
	if (planeCount <= 0)
		return true;
	if (count <= 0 || !points || !planes)
		return false;
	for (int p = 0; p < planeCount; ++p)
	{
		// Normals point outwards. The set is rejected only if one single plane has all points in
		// front of it, so a box past a corner of the volume can still count as inside: the test
		// may keep too much but does not drop a box that reaches in.
		bool allInFront = true;
		for (int i = 0; i < count && allInFront; ++i)
			allInFront = planes[p].Normal.dotProduct(points[i]) + planes[p].D > IN_FRONT;
		if (allInFront)
			return false;
	}
	return true;
}

bool IsInFrustum(const aabbox3df& box, const zaz::core::plane3df* planes, int planeCount)
{
	vector3df corners[8];
	box.getEdges(corners);
	return IsInFrustum(corners, 8, planes, planeCount);
}

bool IsInFrustum(const aabbox3df& box, const zaz::scene::SViewFrustum& frustum)
{
	return IsInFrustum(box, frustum.planes, zaz::scene::SViewFrustum::VF_PLANE_COUNT);
}

// ---- areas

int WorldManager::GetAreaStatusId(const vector3df& position) const
{
	// The road and the buildings are left out of the search because they are no distinct place; a
	// position in no other box falls back to the buildings. Where boxes overlap, the lowest area
	// id wins.
	for (int area = 0; area < m_numArea; ++area)
		if (area != m_roadId && area != m_buildingsId && m_areaStatus[area].m_aabb.isPointInside(position))
			return area;
	return m_buildingsId;
}

bool WorldManager::AreaMeshesHold(int area, const vector3df& position) const
{
	for (ISceneNode* node : m_areaMeshSceneNodeList[area])
	{
		const aabbox3df box = node->getTransformedBoundingBox();
		// X and Y must lie within the box itself, while Z has the extra reach: a box from Z 0 to
		// 200 holds points from -5000 to 5200.
		if (position.X >= box.MinEdge.X && position.X <= box.MaxEdge.X && position.Y >= box.MinEdge.Y &&
			position.Y <= box.MaxEdge.Y && position.Z >= box.MinEdge.Z - AREA_MESH_Z_REACH &&
			position.Z <= box.MaxEdge.Z + AREA_MESH_Z_REACH)
			return true;
	}
	return false;
}

int WorldManager::GetAreaInformation(const vector3df& position) const
{
	// Tests the meshes, road and buildings included, and returns -1 off every area, unlike
	// GetAreaStatusId with its fallback.
	for (int area = 0; area < m_numArea; ++area)
		if (AreaMeshesHold(area, position))
			return area;
	return -1;
}

void WorldManager::SetFullResolutionAreaVisible(int area, bool visible)
{
	if (m_batchSceneNode[area])
		m_batchSceneNode[area]->setVisible(visible);
}

void WorldManager::SetLowerResolutionAreaVisible(int area, int res, bool visible)
{
	// Only sets a flag in the record. The segments of the shared batch take it over at the end of
	// UpdateVisibility, so a later call shows from the next update on.
	if (res >= 0 && res < 2 && m_batchResInformationList[area][res])
		m_batchResInformationList[area][res]->m_visible = visible;
}

void WorldManager::SetDefaultStaticAreaVisible(int area, bool visible)
{
	if (m_areaTransparent[area])
		m_areaTransparent[area]->setVisible(visible);
}

void WorldManager::SetCompleteAreaVisible(int area, bool visible)
{
	SetFullResolutionAreaVisible(area, visible);
	SetLowerResolutionAreaVisible(area, 0, visible);
	SetLowerResolutionAreaVisible(area, 1, visible);
	SetDefaultStaticAreaVisible(area, visible);
}

bool WorldManager::IsInterior(int area) const
{
	// Intended: wrong result: in a world without interiors (ids -1) a skater off every area (-1) would hide the whole city.
	return area >= 0 && (area == m_factoryInsideId || area == m_nuclearInsideId);
}

vector3df WorldManager::ViewerPosition() const
{
	// A cut scene's camera can be far from the skater, so distances are then measured from the
	// camera. With neither, the origin is used.
	if (m_isCutScenePlaying && m_currentCamera && m_currentCamera->GetCameraNode())
		return m_currentCamera->GetCameraNode()->getAbsolutePosition();
	if (m_skater)
		return m_skater->GetRootSceneNode()->getAbsolutePosition();
	return vector3df();
}

// ---- per-frame visibility

void WorldManager::UpdateVisibility()
{
	const int live = m_currentAreaId;
	const bool skyHidden = IsInterior(live) && live != m_roadId && live != m_buildingsId;
	if (m_skyBox)
		m_skyBox->setVisible(!skyHidden);
	if (m_sunGlow)
		m_sunGlow->setVisible(!skyHidden);
	// On request the markers of all areas are brought up to date, otherwise only those of the live
	// one. The request flag is read here and not cleared.
	const bool refreshAll = m_skater && m_skater->m_bRefreshChallengeVisibility;
	for (int area = 0; area < m_numArea; ++area)
		if (refreshAll || area == live)
		{
			for (ISceneNode* node : m_defaultInfoSceneNodeList[area])
				UpdateVisibilityChallengeNode(node);
			for (ISceneNode* node : m_defaultFxSceneNodeList[area])
				UpdateVisibilityChallengeNode(node);
		}
	const bool inInterior = IsInterior(live);
	// First pass: inside an interior only the live area is drawn, outside everything but the
	// interiors. The pass below refines only areas this one left visible, so the order matters.
	for (int area = 0; area < m_numArea; ++area)
		SetCompleteAreaVisible(area, inInterior ? area == live : !IsInterior(area));
	const vector3df viewer = ViewerPosition();
	for (int area = 0; area < m_numArea; ++area)
	{
		if (!m_batchSceneNode[area] || !m_batchSceneNode[area]->isVisible())
			continue;
		// The road and the buildings skip the distance test and keep everything the first pass
		// turned on.
		if (area == m_roadId || area == m_buildingsId)
		{
			SetFullResolutionAreaVisible(area, true);
			continue;
		}
		aabbox3df nearBox = m_areaLowResAABB[area];
		nearBox.MinEdge -= vector3df(NEAR_AREA_MARGIN, NEAR_AREA_MARGIN, NEAR_AREA_MARGIN);
		nearBox.MaxEdge += vector3df(NEAR_AREA_MARGIN, NEAR_AREA_MARGIN, NEAR_AREA_MARGIN);
		// For a low-resolution box from X 0 to 8000, a viewer from X -2000 to 10000 (and likewise
		// in Y and Z) sees full resolution; further away level 0 replaces it.
		const bool full = area == live || nearBox.isPointInside(viewer);
		SetFullResolutionAreaVisible(area, full);
		SetLowerResolutionAreaVisible(area, 0, !full);
		// The first pass switched on both lower levels, so level 1 has to be switched off in
		// either case.
		SetLowerResolutionAreaVisible(area, 1, false);
		SetDefaultStaticAreaVisible(area, full);
	}
	// Runs last, when all the record flags are final. A segment without a record is shown.
	if (MyBatchNode* shared = LevelBatch(m_lodBatchSceneNode))
		shared->VisitSegments([](MySegment& segment) {
			segment.setVisible(!segment.m_batchNodeInformation || segment.m_batchNodeInformation->m_visible);
		});
}

void WorldManager::UpdateVisibilityChallengeNode(ISceneNode* node)
{
	SceneNodeInformation* info = GetInformation(node);
	if (!info || !m_skater)
		return;
	IWorldSkater& skater = *m_skater;
	const bool sameChallenge = info->m_challengeId == skater.m_challengeId;
	const int challengeType = skater.GetCurrentChallengeType();
	if (info->m_isValveChallengeObj)
	{
		if (skater.m_valveChallengeCompleted || World::GetInstance().m_gameType == World::GAME_TYPE_FREE_RIDE)
		{
			info->m_visibility = MARKER_HIDDEN;
			node->setPosition(node->getPosition() - vector3df(0, 0, VALVE_DROP));
			// Clearing the flag makes the drop happen once; otherwise the node would sink by
			// another 10000 on each update.
			info->m_isValveChallengeObj = false;
		}
		else
			info->m_visibility = MARKER_SHOWN;
	}
	if (info->m_arrows)
	{
		// Arrows belong to a running challenge of the same id, and the node is touched only when
		// its state has to change.
		if (challengeType >= 0 && sameChallenge)
		{
			if (info->m_visibility == MARKER_HIDDEN)
				ShowMarker(node, *info, MARKER_SHOWN);
		}
		else if (info->m_visibility == MARKER_SHOWN)
			ShowMarker(node, *info, MARKER_HIDDEN);
	}
	if (info->m_glowId > 0)
	{
		// The skater's glow flags are indexed by glow id; an id past them counts as not glowing.
		const bool glowing = info->m_glowId < IWorldSkater::GLOW_SLOTS && skater.m_ChallengeVisibility[info->m_glowId];
		if (sameChallenge)
		{
			if (info->m_visibility == MARKER_HIDDEN && glowing)
			{
				ShowMarker(node, *info, MARKER_SHOWN);
				return;
			}
			if (info->m_visibility == MARKER_SHOWN && glowing)
				return;
			// A marker that does not glow is recorded as hidden and then goes to the waypoint
			// rule, which may still draw the node without changing the recorded state.
			if (info->m_visibility == MARKER_SHOWN)
				ShowMarker(node, *info, MARKER_HIDDEN);
			else if (info->m_visibility != MARKER_HIDDEN)
				return;
			UpdateWaypointOrTransferMarker(node, *info);
			return;
		}
		if (info->m_visibility == MARKER_SHOWN)
			ShowMarker(node, *info, MARKER_HIDDEN);
	}
	// The waypoint rule applies only to nodes recorded as hidden; a shown one keeps its
	// visibility.
	if (info->m_visibility != MARKER_HIDDEN)
		return;
	UpdateWaypointOrTransferMarker(node, *info);
}

void WorldManager::UpdateWaypointOrTransferMarker(ISceneNode* node, const SceneNodeInformation& info)
{
	// The caller has already checked that there is a skater.
	IWorldSkater& skater = *m_skater;
	const bool sameChallenge = info.m_challengeId == skater.m_challengeId;
	const int challengeType = skater.GetCurrentChallengeType();
	if (info.m_isWaypoint)
	{
		// In a lap challenge only the current waypoint is drawn; in other types all waypoints of
		// the challenge are.
		node->setVisible(sameChallenge && challengeType >= 0 &&
			(challengeType != LAP_CHALLENGE || skater.m_currentWaypoint == info.m_timelapId));
		return;
	}
	// A transfer marker stays until its own transfer has been completed.
	node->setVisible(sameChallenge && info.m_transferId != -1 && challengeType == TRANSFER_CHALLENGE &&
		!skater.WasTransferCompleted(info.m_transferId));
}

// ---- level of detail

void WorldManager::UpdateLOD(zaz::scene::ICameraSceneNode* camera)
{
	const vector3df eye = (m_isCutScenePlaying && camera) ? camera->getAbsolutePosition() : ViewerPosition();
	const bool onHelicopter = m_skater && m_skater->m_isOnHelicopter;
	for (int area = 0; area < m_numArea; ++area)
	{
		// Relies on UpdateVisibility having set the areas: pieces of a hidden one keep their last
		// state.
		if (!m_batchSceneNode[area] || !m_batchSceneNode[area]->isVisible())
			continue;
		for (BatchLodInformation* record : m_batchLodInformationList[area])
			if (record)
			{
				// A cut scene counts every piece as at distance 0, so the levels whose band starts
				// at 0 are drawn wherever the camera is.
				const float d = m_isCutScenePlaying ? 0.0f : PieceDistance(record->m_position, record->m_aabb, eye);
				record->m_visible = InBand(d, record->m_lodMin, record->m_lodMax);
			}
		const zaz::u32 now = zaz::os::Timer::getRealTime();
		m_nbCurrentTime = now;
		// Restarted throughout the ride, so the difference below measures the time since the
		// skater got off.
		if (onHelicopter)
			m_nbStartTime = now;
		// Unsigned differences: correct across the 32-bit wrap of the clock.
		const bool rideGeometry = onHelicopter || now - m_nbStartTime < HELICOPTER_AFTERMATH_MS;
		if (MyBatchNode* batch = LevelBatch(m_batchSceneNode[area]))
			batch->VisitSegments([&](MySegment& segment) {
				const BatchLodInformation* record = segment.m_batchNodeInformation;
				segment.setVisible(!record || record->m_visible);
				if (!record)
					return;
				// The helicopter rules override the distance band. Pieces with id 0 are hidden
				// during the ride and for 5 seconds after: getting off at 10000 ms keeps them
				// hidden at 14000 and shows them at 16000, whatever their band. Pieces with id 1
				// are shown only during the ride.
				if (record->m_helicopterId == 0 && rideGeometry)
					segment.setVisible(false);
				else if (record->m_helicopterId == 0 && now - m_nbStartTime > HELICOPTER_AFTERMATH_MS)
					segment.setVisible(true);
				if (record->m_helicopterId == 1)
					segment.setVisible(onHelicopter);
			});
		for (const NodeList* list : {&m_defaultDynamicLodSceneNodeList[area], &m_defaultStaticLodSceneNodeList[area]})
			for (ISceneNode* node : *list)
			{
				const SceneNodeInformation* info = GetInformation(node);
				const LodInformation* lod = info ? info->m_lodInformation : nullptr;
				// Nodes go by their real distance even in a cut scene, and one without
				// level-of-detail data is hidden.
				node->setVisible(lod && InBand(PieceDistance(lod->m_position, lod->m_aabb, eye), lod->m_lodMin, lod->m_lodMax));
			}
	}
}
