// WorldManager: the grind rail search (the rail segment nearest to the skater's feet that touches its board)
// and the spark effect while it grinds.
#include "world/WorldManager.h"

#include "core/Application.h"
#include "world/MeshPositions.h"
#include "world/SceneNodeInformation.h"
#include "world/SimpleAnimatedWorldObject.h"
#include "world/colObjectProperty.h"

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshSceneNode.h"
#include "world/BulletVectors.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>

using zaz::core::vector3df;
using zaz::scene::ISceneNode;

namespace
{
constexpr double NO_RAIL_DISTANCE = 100000000.0; // squared: no rail farther than 10000 units is taken
// Widens the rail's box for the quick test, so that a rail just beside the feet still gets the
// exact test.
constexpr float COARSE_SLACK = 50.0f;
constexpr float SHORT_RAIL_SQUARED = 10000.0f; // a two-vertex rail shorter than 100 units is never offered
constexpr int CARAVAN_CHALLENGE = 10;
// Half of pi as a float, so directions exactly square to each other still pass the >= test in
// DecideRailSide.
constexpr float RIGHT_ANGLE = 1.5707964f;

//! Whether the segment from a to b meets the box (separating axes: the box's three, and the three
//! crossings of the segment with them).
bool SegmentTouchesBox(const vector3df& a, const vector3df& b, const zaz::core::aabbox3df& box)
{
	const vector3df middle = (a + b) * 0.5f;
	vector3df dir = b - a;
	const float halfLength = dir.getLength() * 0.5f;
	// A segment of no length keeps a zero direction; the crossing tests then compare 0 with 0, and
	// what remains is a test of one point against the box.
	if (halfLength > 0)
		dir /= halfLength * 2;
	const vector3df e = box.getExtent() * 0.5f;
	const vector3df t = box.getCenter() - middle;
	// On each box axis the two reaches add up: a half width of 10 and a half length of 50 along X
	// allow the centres to be 60 apart.
	if (std::fabs(t.X) > e.X + halfLength * std::fabs(dir.X) || std::fabs(t.Y) > e.Y + halfLength * std::fabs(dir.Y) ||
		std::fabs(t.Z) > e.Z + halfLength * std::fabs(dir.Z))
		return false;
	// The half length is absent here because the segment shrinks to a point on an axis square to
	// it.
	if (std::fabs(t.Y * dir.Z - t.Z * dir.Y) > e.Y * std::fabs(dir.Z) + e.Z * std::fabs(dir.Y))
		return false;
	if (std::fabs(t.Z * dir.X - t.X * dir.Z) > e.X * std::fabs(dir.Z) + e.Z * std::fabs(dir.X))
		return false;
	return std::fabs(t.X * dir.Y - t.Y * dir.X) <= e.X * std::fabs(dir.Y) + e.Y * std::fabs(dir.X);
}

// Projects p onto the line and clamps to the ends. From (0,0,0) to (100,0,0), the point (30,40,0)
// gives s = 30 and so (30,0,0); a negative s gives the start.
vector3df NearestOnSegment(const vector3df& start, const vector3df& end, const vector3df& p)
{
	vector3df unit = end - start;
	const float length = unit.getLength();
	if (length <= 0)
		return start;
	unit /= length;
	const float s = unit.dotProduct(p - start);
	if (s < 0)
		return start;
	if (s > length)
		return end;
	return start + unit * s;
}

//! X and Y of v, of unit length in that plane (a zero vector stays zero).
vector3df Flat(const vector3df& v)
{
	vector3df flat(v.X, v.Y, 0);
	const float length = flat.getLength();
	return length > 0 ? flat / length : flat;
}

// Expects unit vectors. The clamp keeps a product rounded to just above 1 from making acos return
// NaN; a zero vector yields a right angle.
float AngleBetween(const vector3df& a, const vector3df& b)
{
	return std::acos(std::max(-1.0f, std::min(1.0f, a.dotProduct(b))));
}

// Wood is tested before metal and metal before asphalt; -1 means that the rail names no material.
int RailMaterial(const SceneNodeInformation& info)
{
	if (info.m_isWood)
		return colObjectProperty::WOOD;
	if (info.m_isMetal)
		return colObjectProperty::METAL;
	if (info.m_isAsphalt)
		return colObjectProperty::ASPHALT;
	return -1;
}
} // namespace

void WorldManager::UpdateSpline()
{
	if (!m_skater)
		return;
	// No search runs while the skater is on a rail, so the rail offered last stays in force until
	// it leaves.
	if (m_skater->m_isOnSpline)
	{
		if (m_grindEffect && m_skater->m_isOnGrind)
			ShowGrindEffect();
		return;
	}
	m_isGrindEffectAnimSet = false;
	if (m_grindEffect && m_grindEffect->GetSceneNode())
		m_grindEffect->GetSceneNode()->setVisible(false);
	// Must be cleared before the search, because DecideRailSide only ever sets it to true.
	m_skater->m_isFS = false;
	m_skater->m_currentSpline = nullptr;
	m_skater->m_currentSplineSegment = -1;
	double best = NO_RAIL_DISTANCE;
	if (m_currentAreaId >= 0)
		best = UpdateAreaSpline(m_currentAreaId, best);
	// Starts from the first area's best squared distance, so a rail of this second area wins only
	// if it is nearer. The test avoids searching one area twice.
	if (m_buildingsId != m_currentAreaId)
		UpdateAreaSpline(m_buildingsId, best);
}

void WorldManager::ShowGrindEffect()
{
	// The clip is set once per grind; UpdateSpline clears the flag when the skater is off the
	// rail.
	if (!m_isGrindEffectAnimSet)
	{
		m_grindEffect->SetAnim("FX_spark_midle", true, 1.0f);
		m_isGrindEffectAnimSet = true;
	}
	ISceneNode* node = m_grindEffect->GetSceneNode();
	if (!node)
		return;
	node->setRotation(m_skater->GetTargetRotation());
	node->setVisible(true);
	m_grindEffect->Update(static_cast<int>(Application::getDT(false) * 1000));
}

vector3df WorldManager::SkaterFeet() const
{
	if (!m_ghostObject)
		return m_skater->GetWorldPosition();
	const btTransform& transform = m_ghostObject->getWorldTransform();
	// For a skater turned only about the vertical, row 2 is (0,0,1): an origin at height 100 with
	// a half height of 40 puts the feet at 60.
	const btVector3 feet = transform.getOrigin() - m_skater->m_controllerHalfHeight * transform.getBasis().getRow(2);
	return toVector(feet);
}

double WorldManager::UpdateAreaSpline(int area, double splineDistance)
{
	// Returning the distance unchanged lets the caller pass it on even when the area index is not
	// valid.
	if (!m_skater || area < 0 || area >= MAX_AREAS)
		return splineDistance;
	const vector3df p = SkaterFeet();
	double best = splineDistance;
	bool found = false;
	vector3df bestStart, bestEnd;
	for (ISceneNode* node : m_splineSceneNodeList[area])
	{
		ISceneNode* parent = node->getParent();
		const SceneNodeInformation* railInfo = parent ? GetInformation(parent) : nullptr;
		auto* meshNode = dynamic_cast<zaz::scene::IMeshSceneNode*>(node);
		if (!railInfo || !meshNode || !meshNode->getMesh())
			continue;
		// Only the parent's position is added to the points, with no rotation or scale, so a rail
		// has to be modelled in its final direction and size.
		const vector3df offset = parent->getPosition();
		const zaz::core::aabbox3df& box = node->getBoundingBox();
		// Compares X and Y only; height is left to the exact test. An offset of 1000 and a box
		// from 0 to 200 let through 950 to 1250.
		if (p.X < offset.X + box.MinEdge.X - COARSE_SLACK || p.X > offset.X + box.MaxEdge.X + COARSE_SLACK ||
			p.Y < offset.Y + box.MinEdge.Y - COARSE_SLACK || p.Y > offset.Y + box.MaxEdge.Y + COARSE_SLACK)
			continue;
		zaz::scene::IMesh* mesh = meshNode->getMesh();
		if (mesh->getMeshBufferCount() != 1)
			continue;
		const zaz::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
		// Positions stored packed are decoded as the collision build decodes them.
		const MeshPositions points(buffer);
		const zaz::u32 count = points.Count();
		if (count == 2 && points.At(0).getDistanceFromSQ(points.At(1)) < SHORT_RAIL_SQUARED)
			continue;
		// Written as j + 1 < count because count is unsigned: count - 1 would wrap round for an
		// empty buffer.
		for (zaz::u32 j = 0; j + 1 < count; ++j)
		{
			const vector3df start = points.At(j) + offset;
			const vector3df end = points.At(j + 1) + offset;
			// The board's box decides whether a segment can be taken, while the distance below is
			// measured from the feet.
			if (!SegmentTouchesBox(start, end, m_skater->m_skateboardAABB))
				continue;
			const vector3df nearest = NearestOnSegment(start, end, p);
			const vector3df gap = p - nearest;
			const double distance = double(gap.X) * gap.X + double(gap.Y) * gap.Y + double(gap.Z) * gap.Z;
			// Both values are squared, so a gap of (3,4,0) counts as 25. On a tie the segment
			// found first stays.
			if (distance >= best)
				continue;
			best = distance;
			found = true;
			bestStart = start;
			bestEnd = end;
			// Each nearer segment overwrites the one before, so the last offer is the nearest.
			OfferRail(*railInfo, buffer, static_cast<int>(j), offset, nearest);
		}
	}
	// Runs after the loop because it reads the m_currentSplinePoint left by the last offer.
	if (found)
		DecideRailSide(bestStart, bestEnd);
	return best;
}

void WorldManager::OfferRail(const SceneNodeInformation& info, const zaz::scene::IMeshBuffer* buffer, int segment,
	const vector3df& offset, const vector3df& nearest)
{
	IWorldSkater& skater = *m_skater;
	skater.m_currentSplineAbsolutePos = offset;
	skater.m_currentSplinePoint = nearest;
	// Points into the level's mesh without owning it; m_currentSplineSegment is an index into this
	// buffer's points.
	skater.m_currentSpline = buffer;
	skater.m_currentSplineSegment = segment;
	skater.m_currentSplineIsLip = info.m_isLip;
	skater.m_currentSplineIsOnlyLip = info.m_isOnlyLip;
	skater.m_currentSplineChallengeId = info.m_challengeId;
	skater.m_currentSplineMaterial = RailMaterial(info);
	skater.m_splineGrindId = info.m_grindid;
	skater.m_splineGlowId = info.m_SetGlowId;
	skater.m_currentGrindPart = info.m_grindPart;
	if (info.m_challengeId == CARAVAN_CHALLENGE)
		skater.m_grindedCaravan = true;
}

void WorldManager::DecideRailSide(const vector3df& start, const vector3df& end)
{
	IWorldSkater& skater = *m_skater;
	const btQuaternion turn = skater.m_manualOrientation.getRotation();
	// Turns degrees into radians and halves them in one step, as the quaternion terms below need
	// half angles: 90 degrees becomes about 0.785.
	const vector3df euler =
		skater.GetTargetOrientation(zaz::core::quaternion(turn.x(), turn.y(), turn.z(), turn.w())) * zaz::core::DEGTORAD * 0.5f;
	const float ca = std::cos(euler.X), sa = std::sin(euler.X);
	const float cb = std::cos(euler.Y), sb = std::sin(euler.Y);
	const float cc = std::cos(euler.Z), sc = std::sin(euler.Z);
	const float x = sa * cb * cc - ca * sb * sc;
	const float y = ca * sb * cc + sa * cb * sc;
	const float z = ca * cb * sc - sa * sb * cc;
	const float w = ca * cb * cc + sa * sb * sc;
	const float norm = x * x + y * y + z * z + w * w;
	// Dividing by the norm allows for a quaternion not quite of unit length. With no turn the axis
	// below is (1,0,0); with 90 degrees about the vertical, z and w are 0.7071, s is 2 and the
	// axis is (0,-1,0).
	const float s = norm > 0 ? 2.0f / norm : 0.0f;
	// For a skater turned only about the vertical this is a side axis, square to its forward axis (the
	// basis' second row) at every heading: the side then follows the rail's angle to the heading.
	vector3df facing(1 - s * (x * x + z * z), s * (x * y - w * z), s * (y * z + w * x));
	if (skater.m_isGoofy)
		facing = -facing;
	facing = Flat(facing);
	const vector3df nearest = skater.m_currentSplinePoint;
	const vector3df toStart = Flat(start - nearest);
	const vector3df toEnd = Flat(end - nearest);
	const btVector3& moved = skater.m_previousMovement;
	const vector3df movement = Flat(toVector(moved));
	// Picks the end that lies behind the skater. At 30 on a rail from 0 to 100 along X and moving
	// towards 100, it is the direction to the start, (-1,0,0); with a facing of (1,0,0) the angle
	// is pi and m_isFS is set.
	const vector3df along = AngleBetween(toEnd, movement) <= AngleBetween(toStart, movement) ? toStart : toEnd;
	if (AngleBetween(along, facing) >= RIGHT_ANGLE)
		skater.m_isFS = true;
}
