// Skater: the grind types (from the angle between board and rail and where the rail lies under the
// board), the grind and lip clip tables, the jump-prepare clip for the automata and the lip landing sound.
#include "skate/Skater.h"
#include "world/MeshPositions.h"

#include "controls/CControlManager.h"
#include "script/ScriptArgs.h"
#include "skate/SkaterRideHooks.h"
#include "IMeshBuffer.h"
#include "world/BulletVectors.h"

#include <algorithm>
#include <cmath>

namespace
{
// Number of rows in s_grindClips and the bound grindClips checks. The row order is the meaning of
// m_grindType: determineGrindType assigns these indices as plain numbers, and s_grindTakeOffs in
// Skater_jump.cpp lists its take-off clips in the same order, so a new or moved type must change
// all three together.
const int GRIND_TYPES = 11;
const int LIP_TYPES = 5;
// Pi / 360: turns degrees straight into the half angles a quaternion is built from, so 90 degrees
// becomes about 0.785.
const float HALF_DEGREE_IN_RADIANS = 0.008726646f;
const float THIRTY_DEGREES = 0.5235988f;
const float SIXTY_DEGREES = 1.0471976f;

//! Clips of one grind type, frontside and backside.
struct GrindClips
{
	// Each pair is indexed directly by the frontside flag, so false reads slot 0 and true slot 1.
	// A type without separate sides repeats its clip in both slots.
	const char* entry[2];
	const char* unbalanced[2];
	const char* jumpPrepare[2];
};

// Index 0 of each pair is backside, 1 frontside.
const GrindClips s_grindClips[GRIND_TYPES] = {
	{{"bs_jump_landing_to_50-50_idle", "fs_jump_landing_to_50-50_idle"},
		{"bs_50-50_unbalanced", "fs_50-50_unbalanced"},
		{"bs_50-50_idle_jump_prepare", "fs_50-50_idle_jump_prepare"}},
	{{"ollie_jump_landing_to_five_o", "ollie_jump_landing_to_five_o"}, {"five_o_unbalanced", "five_o_unbalanced"},
		{"five_o_idle_jump_prepare", "five_o_idle_jump_prepare"}},
	{{"fs_jump_landing_to_nose_grind", "fs_jump_landing_to_nose_grind"},
		{"fs_nose_grind_unbalanced", "fs_nose_grind_unbalanced"},
		{"fs_nose_grind_idle_jump_prepare", "fs_nose_grind_idle_jump_prepare"}},
	{{"bs_jump_landing_to_boardslide", "fs_jump_landing_to_boardslide"},
		{"bs_boardslide_unbalanced", "fs_boardslide_unbalanced"},
		{"bs_boardslide_idle_jump_prepare", "fs_boardslide_idle_jump_prepare"}},
	{{"bs_jump_landing_to_bs_tailslide_idle", "fs_jump_landing_to_tailslide"},
		{"bs_tailslide_idle_unbalanced", "fs_tailslide_unbalanced"},
		{"bs_tailslide_idle_jump_prepare", "fs_tailslide_idle_jump_prepare"}},
	{{"bs_jump_landing_to_noseslide", "fs_jump_landing_to_noseslide"},
		{"bs_noseslide_unbalanced", "fs_noseslide_unbalanced"},
		{"bs_noseslide_idle_jump_prepare", "fs_noseslide_idle_jump_prepare"}},
	{{"bs_jump_landing_to_bluntslide", "fs_jump_landing_to_bluntslide"},
		{"bs_bluntslide_unbalanced", "fs_bluntslide_unbalanced"},
		{"bs_bluntslide_idle_jump_prepare", "fs_bluntslide_idle_jump_prepare"}},
	{{"bs_jump_landing_to_noseblunt", "fs_jump_landing_to_noseblunt"},
		{"bs_noseblunt_unbalanced", "fs_noseblunt_unbalanced"},
		{"bs_noseblunt_idle_jump_prepare", "fs_noseblunt_idle_jump_prepare"}},
	{{"bs_jump_landing_to_crooked_grind", "fs_jump_landing_to_crooked_grind"},
		{"bs_crooked_grind_unbalanced", "fs_crooked_grind_unbalanced"},
		{"bs_crooked_grind_idle_jump_prepare", "fs_crooked_grind_idle_jump_prepare"}},
	{{"bs_jump_landing_to_feeble_grind", "fs_jump_landing_to_feeble_grind"},
		{"bs_feeble_grind_unbalanced", "fs_feeble_grind_unbalanced"},
		{"bs_feeble_grind_idle_jump_prepare", "fs_feeble_grind_idle_jump_prepare"}},
	{{"bs_jump_landing_to_smith_grind", "fs_jump_landing_to_smith_grind"},
		{"bs_smith_grind_unbalanced", "fs_smith_grind_unbalanced"},
		{"bs_smith_grind_idle_jump_prepare", "fs_smith_grind_idle_jump_prepare"}},
};

//! Clips of one lip type: entry, unbalanced, fall, exit.
struct LipClips
{
	const char* entry;
	const char* unbalanced;
	const char* fall;
	const char* exit;
};

// Indexed by lip type. Types 0 and 1 share the same four clips, so they differ in number but not
// in animation.
const LipClips s_lipClips[LIP_TYPES] = {
	{"lips_idle_ground_to_invert_idle", "lips_invert_unbalanced", "lips_invert_fall",
		"lips_invert_idle_to_idle_ground_skate_speed_02"},
	{"lips_idle_ground_to_invert_idle", "lips_invert_unbalanced", "lips_invert_fall",
		"lips_invert_idle_to_idle_ground_skate_speed_02"},
	{"idle_ground_extended_to_bs_boneless", "lips_bs_boneless_unbalanced", "lips_bs_boneless_fall",
		"idle_ground_extended_to_bs_boneless_balance_return"},
	{"lips_idle_ground_to_noseblunt_idle", "lips_noseblunt_unbalanced", "lips_noseblunt_fall",
		"lips_noseblunt_to_idle_ground_skate_speed_02"},
	{"lips_idle_ground_to_blunt_to_fakie_idle", "lips_blunt_to_fakie_unbalanced", "lips_blunt_to_fakie_fall",
		"lips_blunt_to_fakie_to_idle_ground_skate_speed_02"},
};

// A type outside 0..10 gives null instead of a read past the table; the clip getters pass that
// null on as "no clip".
const GrindClips* grindClips(int type)
{
	return type >= 0 && type < GRIND_TYPES ? &s_grindClips[type] : nullptr;
}

const LipClips* lipClips(int type)
{
	return type >= 0 && type < LIP_TYPES ? &s_lipClips[type] : nullptr;
}

//! The point of the segment a..b nearest to p.
btVector3 nearestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p)
{
	const btVector3 ab = b - a;
	const btScalar length2 = ab.length2();
	// A segment of zero length has no direction, and dividing by its squared length would fail, so
	// its one point is the answer.
	if (length2 <= 0.0f)
		return a;
	// The clamp keeps the result on the segment: a point beyond b projects to t > 1 and yields b
	// itself.
	const btScalar t = btClamped((p - a).dot(ab) / length2, btScalar(0), btScalar(1));
	return a + ab * t;
}

//! The horizontal direction from `from` to `to`, normalised when not zero.
btVector3 horizontalDirection(const btVector3& from, const btVector3& to)
{
	btVector3 d(to.x() - from.x(), to.y() - from.y(), 0.0f);
	// When the rail point sits on a vertex the difference is about zero and stays unnormalised.
	// Its dot product with the board is then about 0, an angle near 90 degrees, so the other end
	// of the segment decides.
	if (!d.fuzzyZero())
		d.normalize();
	return d;
}

//! The rotation of Euler angles in degrees (about x, y, z), composed as the engine's physics composes
//! yaw, pitch and roll.
btMatrix3x3 fromTargetAngles(const zaz::core::vector3df& degrees)
{
	const float y = degrees.X * HALF_DEGREE_IN_RADIANS, p = degrees.Y * HALF_DEGREE_IN_RADIANS,
	            r = degrees.Z * HALF_DEGREE_IN_RADIANS;
	// With only degrees.X set this gives (0, sin, 0, cos), a turn about the y axis; degrees.Y
	// alone turns about x and degrees.Z alone about z.
	const btQuaternion q(std::cos(r) * std::sin(p) * std::cos(y) + std::sin(r) * std::cos(p) * std::sin(y),
		std::cos(r) * std::cos(p) * std::sin(y) - std::sin(r) * std::sin(p) * std::cos(y),
		std::sin(r) * std::cos(p) * std::cos(y) - std::cos(r) * std::sin(p) * std::sin(y),
		std::cos(r) * std::cos(p) * std::cos(y) + std::sin(r) * std::sin(p) * std::sin(y));
	return btMatrix3x3(q);
}
} // namespace

const char* Skater::GrindEntryClip(int type, bool frontside)
{
	const GrindClips* clips = grindClips(type);
	return clips ? clips->entry[frontside] : nullptr;
}

const char* Skater::GrindUnbalancedClip(int type, bool frontside)
{
	const GrindClips* clips = grindClips(type);
	return clips ? clips->unbalanced[frontside] : nullptr;
}

const char* Skater::GrindJumpPrepareClip(int type, bool frontside)
{
	const GrindClips* clips = grindClips(type);
	return clips ? clips->jumpPrepare[frontside] : nullptr;
}

const char* Skater::LipEntryClip(int type) { return lipClips(type) ? lipClips(type)->entry : nullptr; }
const char* Skater::LipUnbalancedClip(int type) { return lipClips(type) ? lipClips(type)->unbalanced : nullptr; }
const char* Skater::LipFallClip(int type) { return lipClips(type) ? lipClips(type)->fall : nullptr; }
const char* Skater::LipExitClip(int type) { return lipClips(type) ? lipClips(type)->exit : nullptr; }

// Sets m_grindType from three measurements: the horizontal angle between board and rail, the part
// of the board nearest the rail point, and whether that point lies well ahead of the feet. The
// current spline, segment and rail point must be set before the call.
void Skater::determineGrindType()
{
	m_grindType = 0;
	const int vertices = m_currentSpline ? static_cast<int>(m_currentSpline->getVertexCount()) : 0;
	// Segment i needs vertices i and i + 1, so 4 vertices allow segments 0 to 2. Without a spline
	// the count is 0 and this returns too, leaving type 0 and keeping the null spline from being
	// read below.
	if (m_currentSplineSegment < 0 || m_currentSplineSegment >= vertices - 1)
		return;
	const btVector3 railPoint = toBullet(m_currentSplinePoint);
	const btTransform& pose = m_ghostObject->getWorldTransform();
	const btVector3 feet = pose.getOrigin() - m_halfHeight * pose.getBasis()[2];
	// The test line runs from 25 units behind the feet to 30 ahead. A rail point 12 ahead is 37
	// from the tail and counts as over the rail; one 5 ahead is 30 away and does not.
	const btVector3 tail = feet - 25.0f * pose.getBasis()[1];
	const btVector3 nose = feet + 30.0f * pose.getBasis()[1];
	// The rail lies at least 10 units ahead of the feet.
	const bool wentOverRail = (nearestOnSegment(tail, nose, railPoint) - tail).length() >= 35.0f;

	btQuaternion q;
	m_manualOrientation.getBasis().getRotation(q);
	const btMatrix3x3 reference = fromTargetAngles(GetTargetOrientation(q));
	const btVector3 forward = reference[1];
	const btScalar forwardLength = forward.length();
	// The reversed sign does not matter on a straight rail, since the angle is taken to both rail
	// directions. The division uses the full length including z, so a pitched board gives a vector
	// shorter than 1.
	const btVector3 board =
		forwardLength > 0.0f ? btVector3(-forward.x(), -forward.y(), 0.0f) / forwardLength : btVector3(0, 0, 0);
	// Mesh vertices are relative to the spline's position, so it is added before comparing them
	// with the rail point.
	const btVector3 base = toBullet(m_currentSplineAbsolutePos);
	const MeshPositions points(m_currentSpline);
	const btVector3 u0 = horizontalDirection(railPoint, base + toBullet(points.At(m_currentSplineSegment)));
	const btVector3 u1 = horizontalDirection(railPoint, base + toBullet(points.At(m_currentSplineSegment + 1)));
	// The smaller angle makes the result independent of which way the board faces along the rail:
	// 150 degrees to one end and 30 to the other count as 30.
	const float angle = std::min(Math::SAFE_ACOS(board.dot(u0)), Math::SAFE_ACOS(board.dot(u1)));

	// This second board line uses the reference rotation, not the ghost object's pose as the
	// over-rail test does, so the two results can combine in ways a single rotation would not
	// allow.
	const btVector3 boardFeet = pose.getOrigin() - m_halfHeight * reference[2];
	const btVector3 noseEnd = boardFeet + 25.0f * reference[1];
	const btVector3 tailEnd = boardFeet - 50.0f * reference[1];
	const float fromNose = (noseEnd - nearestOnSegment(noseEnd, tailEnd, railPoint)).length();
	// Distance from the nose end, which is 25 ahead of the feet: a rail point under the feet gives
	// 25 and part 0, one 20 behind gives 45 and part 1, one 40 behind gives 65 and part 2.
	const int boardSegment = fromNose < 30.0f ? 0 : fromNose < 60.0f ? 1 : 2;

	// Nearly parallel to the rail, the player's input chooses instead of the geometry. Up is
	// tested first and wins over down; with neither, or without controls, the type is 0.
	if (angle <= THIRTY_DEGREES)
	{
		const CControlManager* controls = SkaterRideHooks::Get().Controls();
		m_grindType = controls && controls->IsPressingUp() ? 2 : controls && controls->IsPressingDown() ? 1 : 0;
	}
	else if (angle <= SIXTY_DEGREES)
	{
		// Part 1 always ends as type 9 here, as does part 0 when the rail is not far enough ahead.
		// At 45 degrees, a distance of 65 from the nose gives 8.
		m_grindType = boardSegment == 2 ? 8 : boardSegment == 0 && wentOverRail ? 10 : 9;
	}
	else if (boardSegment == 1)
	{
		m_grindType = 3;
	}
	else if (boardSegment == 0)
	{
		m_grindType = wentOverRail ? 4 : 6;
	}
	else
	{
		m_grindType = wentOverRail ? 5 : 7;
	}
}

// The script's "default" text is used only when the grind type has no row in the table; otherwise
// the clip for the current type and side replaces it.
void Skater::script_GetPrepareJumpAnim(const CallFunc& call)
{
	const char* name = ScriptTextKwArg(call, "default", 0, "");
	if (const char* prepare = GrindJumpPrepareClip(m_grindType, m_isFS))
		name = prepare;
	PushString(name);
}

void Skater::script_GetGrindType(const CallFunc&) { PushNumber(static_cast<float>(m_grindType)); }
void Skater::script_GetLipType(const CallFunc&) { PushNumber(static_cast<float>(m_lipType)); }
void Skater::script_IsFS(const CallFunc&) { PushNumber(m_isFS ? 1.0f : 0.0f); }

void Skater::playLipLandSound()
{
	const char* sound = nullptr;
	// Surfaces not listed, such as 2, return before playSoundOnce and stay silent, so it is never
	// called with a null name.
	switch (GetSurface())
	{
	case 6: sound = "mem_impact_jump1_grass_wav"; break;
	case 0:
	case 4: sound = "mem_impact_jump1_wood_wav"; break;
	case 1: sound = "mem_impact_jump1_metal_floor_wav"; break;
	case 3:
	case 5: sound = "mem_impact_jump1_asphalt_wav"; break;
	default: return;
	}
	playSoundOnce(sound);
}
