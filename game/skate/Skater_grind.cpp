// Skater: grinds and lips: the board's snap box, following a spline, the start, ride, exits and bails
// of a grind or lip trick.
#include "skate/Skater.h"
#include "world/MeshPositions.h"

#include "challenge/Challenge.h"
#include "controls/CControlManager.h"
#include "core/Random.h"
#include "data/FileManager.h"
#include "events/GameEvents.h"
#include "skate/SkaterRideHooks.h"
#include "skate/SkaterServices.h"

#include "IMeshBuffer.h"
#include "world/BulletVectors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using zaz::core::vector3df;

namespace
{
//! A step that moves the point by no more than this is a lip: the point stalls on the coping.
const float LIP_MOTION = 0.001f;
//! An in-air turn beyond a quarter turn brings the skater onto a rail the other way round.
const float QUARTER_TURN_DEGREES = 90.0f;
const float RAD_TO_DEG = 57.29578f;
const float DEG_TO_RAD = 0.017453292f;
const float TWO_PI = 6.2831855f;
// 179 degrees in radians. Beyond it two directions are so nearly opposite that their cross product
// may be too short to serve as an axis, and rideGrind then turns about the up row instead.
const float NEARLY_HALF_TURN = 3.1241393f;
// How long a left or right input is remembered in m_grindExitDirection after it was last given.
const float EXIT_INPUT_SECONDS = 0.3f;

//! The rotation by `angle` radians about an axis that need not be of unit length.
btQuaternion rotationAbout(const btVector3& axis, float angle)
{
	// setRotation divides by the axis length, so the axis must not be zero. rideGrind tests its
	// computed axes with fuzzyZero before calling this.
	btQuaternion q;
	q.setRotation(axis, angle);
	return q;
}

//! The heading wrapped back below a full turn.
float addHalfTurn(float heading)
{
	// One subtraction is enough for a heading below a full turn: 270 degrees plus 180 gives 450,
	// which wraps to 90.
	heading += SIMD_PI;
	return heading >= TWO_PI ? heading - TWO_PI : heading;
}
} // namespace

zaz::core::aabbox3df Skater::getSkateboardAABB() const
{
	// Throughout these methods the rows of the basis are the skater's axes: row 0 to the side, row
	// 1 along the board, row 2 up.
	const btTransform& pose = m_ghostObject->getWorldTransform();
	const btMatrix3x3& basis = pose.getBasis();
	const SkaterServices& services = SkaterServices::Get();
	const float width = static_cast<float>(services.Constant("GrindSnapWidth"));
	// The pose's origin lies half the figure's height above the feet, measured along its own up
	// row, so this also holds when the figure is tilted.
	const btVector3 feet = pose.getOrigin() - m_halfHeight * basis[2];
	const btVector3 nose = feet + 30.0f * basis[1];
	const btVector3 tail = feet - 25.0f * basis[1];
	const btVector3 side = width * basis[0];
	zaz::core::aabbox3df box(toVector(nose + side));
	box.addInternalPoint(toVector(nose - side));
	box.addInternalPoint(toVector(tail + side));
	box.addInternalPoint(toVector(tail - side));
	box.MaxEdge.Z += static_cast<float>(services.Constant("GrindSnapHeightUpOffset"));
	box.MinEdge.Z -= static_cast<float>(services.Constant("GrindSnapHeightDownOffset"));
	// A board along an axis still snaps across the whole width.
	auto widen = [width](float& low, float& high) {
		// With a width of 40, a board along X spans only 30 + 25 = 55 in X. That is less than 80,
		// so the span becomes 40 to each side of its middle.
		if (high - low < 2.0f * width)
		{
			const float middle = (low + high) * 0.5f;
			low = middle - width;
			high = middle + width;
		}
	};
	widen(box.MinEdge.X, box.MaxEdge.X);
	widen(box.MinEdge.Y, box.MaxEdge.Y);
	return box;
}

// Moves pos along the spline by the length of movement and keeps seg, the segment between vertices
// seg and seg + 1, in step. False means there is no valid segment to ride on; true with pos
// unchanged is how a stall on the coping is reported.
bool Skater::getNextSplinePosition(vector3df movement, vector3df& pos, int& seg)
{
	// Without a spline n is 0, so the range test refuses every segment before any vertex is read.
	const int n = m_currentSpline ? static_cast<int>(m_currentSpline->getVertexCount()) : 0;
	if (seg < 0 || seg >= n - 1)
		return false;
	const MeshPositions points(m_currentSpline);
	// Mesh vertices are relative to the spline, while pos is absolute, so the spline's position is
	// added to each.
	auto vertex = [&](int i) { return m_currentSplineAbsolutePos + points.At(static_cast<zaz::u32>(i)); };
	float length = movement.getLength();
	const bool onlyLipFromVert = m_currentSplineIsOnlyLip && m_inAirFromVert;
	if ((m_currentSplineIsLip || onlyLipFromVert) && length > 0.0f)
	{
		const vector3df up = movement / length;
		const float limit = static_cast<float>(SkaterServices::Get().Constant("LipsAngleLimit")) * DEG_TO_RAD;
		// An up.Z of 0.75 is about 41 degrees from vertical; LipsAngleLimit can narrow this
		// further, except for a lip-only spline reached from vert. The min keeps rounding above 1
		// out of acos.
		if (up.Z > 0.75f && (std::acos(std::min(up.Z, 1.0f)) < limit || onlyLipFromVert))
			return true; // stalls on the coping
	}
	// Only the direction is flattened. The length was taken before, so the vertical part of the
	// movement still counts as distance to travel.
	movement.Z = 0.0f;
	if (movement.getLengthSQ() > 0.0f)
		movement.normalize();

	// When pos lies exactly on a vertex the difference stays zero, the dot product is 0 and the
	// angle comes out as 90 degrees instead of dividing by zero.
	auto angleTo = [&](const vector3df& v) {
		vector3df d(v.X - pos.X, v.Y - pos.Y, 0.0f);
		if (d.getLengthSQ() > 0.0f)
			d.normalize();
		return Math::SAFE_ACOS(movement.dotProduct(d));
	};
	// The ride heads for whichever end of the segment lies closer to the movement's direction; a
	// tie goes towards the higher vertex.
	const int step = angleTo(vertex(seg + 1)) <= angleTo(vertex(seg)) ? 1 : -1;
	vector3df target = (step > 0 ? vertex(seg + 1) : vertex(seg)) - pos;
	const vector3df first = vertex(0), last = vertex(n - 1);
	const bool closed = std::fabs(first.X - last.X) <= 1e-6f && std::fabs(first.Y - last.Y) <= 1e-6f &&
	                    std::fabs(first.Z - last.Z) <= 1e-6f;
	// Intended: unsafe input: a closed spline whose vertices all coincide was lapped for ever without using any length.
	int emptyLegs = 0;
	// A lip-only spline reached from vert skips the walk altogether, so the point stays put and
	// the caller sees a lip even when the movement was not steep.
	while (length >= 0.0f && !onlyLipFromVert)
	{
		const float d = target.getLength();
		// The rest of the movement ends within this leg. The check on d avoids 0 / 0 when both the
		// distance and the length are zero.
		if (length <= d)
		{
			if (d > 0.0f)
				pos += target * (length / d);
			break;
		}
		// Uses up a whole leg: with 50 to go and 20 left on the leg, pos moves 20 and the
		// remaining 30 are spent on the next one.
		pos += target;
		length -= d;
		seg += step;
		emptyLegs = d > 0.0f ? 0 : emptyLegs + 1;
		if (emptyLegs > n)
			return false;
		int next = step > 0 ? seg + 1 : seg;
		if (seg == -1 || seg == n - 1)
		{
			// On an open spline the leftover length carries pos straight on past the end, and seg
			// stays out of range so that the method returns false.
			if (!closed)
			{
				if (d > 0.0f)
					pos += target * (length / d);
				break;
			}
			// The first and last vertices are the same point, so the ride goes on from the
			// opposite end of the list: forwards into segment 0 towards vertex 1, backwards into
			// segment n - 2 towards its lower vertex.
			seg = seg == -1 ? n - 2 : 0;
			next = seg == 0 ? 1 : n - 2;
		}
		target = vertex(next) - pos;
	}
	return seg >= 0 && seg < n - 1;
}

// Runs one step of a ride, or starts one. Where it returns false, on a bail or after leaving a
// lip, the ghost object's transform has already been set here; where it returns true, the result
// is only in xform.
bool Skater::updateGrindAndLips(btCollisionWorld* /*collisionWorld*/, btTransform& xform, float dt)
{
	m_skateboardAABB = getSkateboardAABB();
	if (!m_isOnSpline && (m_currentSpeed <= 0.0f || m_maxSpeed <= 0.0f))
		return true;
	// The countdown sits after the speed test, so the immunity does not run down while the skater
	// stands still off a spline.
	if (m_splineImmunity > 0.0f)
		m_splineImmunity -= dt;
	const float total = AnimatedWorldObject::GetAnimTotalTime();
	// After an ordinary jump no rail is caught until 85 percent of the current clip has played,
	// for example 0.85 s of a 1 s clip. Air from vert skips this wait.
	if (total > 0.0f && AnimatedWorldObject::GetAnimCurrentTime() / total < 0.85f && m_previousDoingAir && !m_inAirFromVert)
		return true;
	m_previousDoingAir = false;
	if (!m_isOnSpline)
	{
		const CControlManager* controls = SkaterRideHooks::Get().Controls();
		// A new ride needs a spline in reach, B held down, the immunity run out and no wall
		// contact. A ride already under way does not check these again.
		if (!m_currentSpline || !controls || !controls->IsHoldingB() || m_splineImmunity > 0.0f ||
		    m_isWallCollision)
			return true;
		readRideTuning();
	}
	const btQuaternion startRotation = xform.getRotation();
	const vector3df startPoint = m_currentSplinePoint;
	const float h = m_halfHeight;
	xform.setOrigin(toBullet(startPoint) + h * xform.getBasis()[2]);
	// Keeps the direction but sets the length afresh from the speed: at speed 100 and a dt of 0.02
	// it becomes 4. Zero is left alone as it cannot be normalized.
	if (!m_previousMovement.isZero())
		m_previousMovement = m_previousMovement.normalized() * (2.0f * dt * GetSpeed());

	// Set by SetGrindBailAnim. The step stops following the spline, sends the movement down the up
	// row at the lip fall speed and restarts the immunity so that no spline is caught again at
	// once.
	if (m_isBailing)
	{
		xform.setRotation(rotationAbout(xform.getBasis()[2], m_turnAngle));
		m_previousMovement = -xform.getBasis()[2] * m_lipFallSpeed * dt;
		xform.setOrigin(toBullet(m_currentSplinePoint) - h * xform.getBasis()[1]);
		m_ghostObject->setWorldTransform(xform);
		m_isLeavingLip = false;
		m_splineImmunity = m_splineImmunityTimer;
		stopBalance(true);
		m_resetSmoothing = true;
		return false;
	}

	const btVector3 advance = m_grindSpeedFactor * m_previousMovement;
	if (!getNextSplinePosition(toVector(advance), m_currentSplinePoint, m_currentSplineSegment))
	{
		endSplineRide();
		xform.setRotation(startRotation);
		if (GetCurrentChallengeType() == Challenge::TUTORIAL)
			ReportTrickToChallenge(0x50026);
		return true;
	}
	bool turnOverride = false;
	// Takes over any pending manual turn once and clears it. A lip starting in this same step must
	// then not add its own half turn.
	if (m_manualTurningOverwrite)
	{
		m_manualTurningOverwrite = false;
		m_manualTurningDirection = 0;
		m_manualRotationToDo = 0.0f;
		turnOverride = true;
	}
	// The distance really covered decides the kind of ride: a stalled point goes to rideLip,
	// anything more to rideGrind, which relies on the motion not being zero.
	const vector3df moved = m_currentSplinePoint - startPoint;
	if (moved.getLength() <= LIP_MOTION)
		return rideLip(xform, turnOverride);
	return rideGrind(xform, dt, toBullet(moved));
}

void Skater::readRideTuning()
{
	const SkaterServices& services = SkaterServices::Get();
	// The constants are a percentage and milliseconds: 80 becomes a factor of 0.8, and 500 becomes
	// 0.5 seconds.
	m_grindSpeedFactor = static_cast<float>(services.Constant("GrindSpeedFactor")) * 0.01f;
	m_splineImmunityTimer = static_cast<float>(services.Constant("splineImmunityTimer")) * 0.001f;
}

int Skater::grindExitAutomat() const
{
	const float speed2 = static_cast<float>(m_skaterAggregatedStats.m_speedadj[2]);
	const float speed3 = static_cast<float>(m_skaterAggregatedStats.m_speedadj[3]);
	// The comparison is exact, so the faster automat is chosen only when m_maxSpeed equals one of
	// these two table entries; any other value gives the slower one.
	const bool fast = m_maxSpeed == speed2 || m_maxSpeed == speed3;
	return FileManager::GetId(fast ? "PlayerSpeed02.graphml" : "PlayerSpeed01.graphml");
}

bool Skater::flipsStanceOnRail() const
{
	// The in-air turn in whole degrees, brought into -180 .. 180: beyond a quarter turn the skater
	// arrives on the rail the other way round.
	int degrees = static_cast<int>(m_manualTurningAngle * RAD_TO_DEG) % 360;
	// A turn of 200 degrees becomes -160 and flips the stance, while 270 becomes -90 and does not,
	// as the limit itself is excluded.
	if (degrees > 180)
		degrees -= 360;
	else if (degrees < -180)
		degrees += 360;
	return std::abs(degrees) > QUARTER_TURN_DEGREES;
}

void Skater::endManualOnSpline()
{
	// Intended: wrong result: a manual ridden onto a rail or a coping ends as the grind or lip starts, as it ends when the
	// skater leaves the ground. Left running, its balance keeps setting the frame of the playing clip, now the
	// grind's or lip's entry clip, which then never ends: the grind or lip never settles, and the manual's
	// balance at last drops the skater off.
	if (m_isInManual)
		stopBalance(true);
}

// The first step of a grind picks its type, clip and automat; each step then turns the board along
// the motion and refreshes the exit direction.
bool Skater::rideGrind(btTransform& xform, float dt, const btVector3& moved)
{
	if (GetCurrentChallengeType() != -1)
		noteGrindForChallenges();
	const float h = m_halfHeight;
	// Taken once at the top because m_isOnSpline changes further down, while later blocks still
	// need to know that this is the first step.
	const bool starting = !m_isOnSpline;
	if (starting)
	{
		endManualOnSpline();
		m_onVert = false;
		determineGrindType();
		if (m_grindType >= 0 && m_grindType <= 2 && flipsStanceOnRail())
			ChangeGoofiness();
		xform.setOrigin(toBullet(m_currentSplinePoint) + btVector3(0, 0, h));
		m_grindExitAutomat = grindExitAutomat();
		// Has to come before GrindEntryClip, which picks the clip from both the type and m_isFS.
		if (m_grindType == 4 || m_grindType == 7 || m_grindType == 10)
			m_isFS = !m_isFS;
		if (const char* entry = GrindEntryClip(m_grindType, m_isFS))
			m_lipAnim = entry;
		ClearTrickSequence();
		SetAnim(m_lipAnim, false, 200.0f, 1.0f, 1.0f);
	}
	// The balance begins only when the entry clip is the current one and no trick is running.
	// Setting m_isOnGrind keeps it from being raised again on the next step.
	if (!m_isOnGrind && !std::strcmp(GetCurrentAnimName(), m_lipAnim) && m_isDoingTrick == 0)
	{
		raise(EvBalanceInit(1, m_isLeftCritical ? 2 : 1, m_isRightCritical ? 2 : 1));
		m_isOnGrind = true;
		m_isInManual = false;
	}
	// Normalized, this is a quarter turn about Z, which makes row 1 of the basis point along +X.
	// It is the fixed base from which the board is turned on each step.
	const btQuaternion quarter = btQuaternion(0, 0, 1, 1).normalized();
	xform.setRotation(quarter);
	m_previousMovement = moved;
	if (starting)
	{
		LoadAutomat(FileManager::GetId("OnAGrind.graphml"), true);
		challengeGrindStarted();
	}
	const btVector3 along = moved.normalized();
	btVector3 axis(0, 0, 0);
	float angle = 0.0f;
	{
		const btVector3 r = xform.getBasis()[1];
		axis = r.cross(along);
		angle = Math::SAFE_ACOS(r.dot(along));
		// The arc cosine gives only 0 to 180 degrees, so the sign of axis.z supplies the side.
		// With the quarter turn added below, travel along +Y gives 360 degrees and travel along -Y
		// gives 180.
		m_turnAngle = axis.z() >= 0.0f ? TWO_PI - angle : angle;
	}
	m_turnAngle += SIMD_HALF_PI;
	// Travel along -X is opposite to row 1 and leaves no usable cross product, so the half turn is
	// made about up. Travel along +X also gives none, but needs no turn.
	if (axis.fuzzyZero() && angle > NEARLY_HALF_TURN)
		axis = xform.getBasis()[2];
	btQuaternion rotation = quarter;
	if (!axis.fuzzyZero())
		rotation = quarter * rotationAbout(-axis, angle);
	xform.setRotation(rotation);
	// A second pass measures what still separates row 1 from the travel direction and turns it by
	// that remainder.
	const btVector3 r2 = xform.getBasis()[1];
	const btVector3 axis2 = r2.cross(along);
	if (!axis2.fuzzyZero())
		xform.setRotation(rotation * rotationAbout(-axis2, Math::SAFE_ACOS(r2.dot(along))));
	// Comes after the final rotation because the offset follows the up row, which leans on a
	// sloping rail.
	xform.setOrigin(toBullet(m_currentSplinePoint) + h * xform.getBasis()[2]);
	if (starting)
	{
		m_isOnHugeRamp = false;
		m_isOnSpline = true;
		m_isWallCollision = false;
		stopSound("mem_wheels_spinning_sfx_wav");
		AnimatedWorldObject* giver = SkaterRideHooks::Get().ChallengeGiverEffect();
		if (m_isInChallengeMenu && giver)
		{
			// Grinding away from a challenge giver closes its offer.
			raise(EvShowScore());
			m_isInChallengeMenu = false;
			giver->SetAnim("npc_fx_reapare", false, 200, 1.0f);
		}
	}
	if (m_grindExitInputTimer > 0.0f)
	{
		// Counting down before reading the input lets a held direction renew its 0.3 seconds in
		// the same step in which the old time runs out. Right wins when both are held.
		m_grindExitInputTimer -= dt;
		if (m_grindExitInputTimer <= 0.0f)
			m_grindExitDirection = 0;
	}
	if (m_right)
	{
		m_grindExitDirection = 1;
		m_grindExitInputTimer = EXIT_INPUT_SECONDS;
	}
	else if (m_left)
	{
		m_grindExitDirection = -1;
		m_grindExitInputTimer = EXIT_INPUT_SECONDS;
	}
	return true;
}

// A lip goes through entry, balance and exit, one call per step. startLip falls through to the
// balance test, while both exit branches return early so that no balance is started during them.
bool Skater::rideLip(btTransform& xform, bool turnOverride)
{
	xform.setRotation(btQuaternion::getIdentity());
	if (!m_isOnSpline)
	{
		startLip(xform, turnOverride);
	}
	else if (m_actionA == 1 && !m_isLeavingLip)
	{
		// Without a special exit clip for this type, the entry clip's name is kept and played
		// again.
		if (const char* exitClip = LipExitClip(m_lipType))
			m_lipAnim = exitClip;
		SetAnim(m_lipAnim, false, 200.0f, 1.0f, 1.0f);
		m_isLeavingLip = true;
		stopBalance(true);
		m_isOnSpline = true;
		return true;
	}
	else if (m_isLeavingLip)
	{
		// The exit clip has to finish first; until then the skater only holds its heading on the
		// coping.
		if (m_isDoingTrick == 0)
			return leaveLip(xform);
		xform.setRotation(rotationAbout(xform.getBasis()[2], m_turnAngle));
		return true;
	}
	if (!m_isOnLip && !std::strcmp(GetCurrentAnimName(), m_lipAnim) && m_isDoingTrick == 0)
	{
		raise(EvBalanceInit(2, 2, 1));
		setBalanceCritical(true, false);
		m_isInManual = false;
		m_isOnLip = true;
	}
	xform.setRotation(rotationAbout(xform.getBasis()[2], m_turnAngle));
	return true;
}

void Skater::startLip(btTransform& xform, bool turnOverride)
{
	endManualOnSpline();
	xform.setOrigin(toBullet(m_currentSplinePoint) + btVector3(0, 0, m_halfHeight));
	m_grindExitAutomat = grindExitAutomat();
	LoadAutomat(FileManager::GetId("LipTricks.graphml"), true);
	stopSound("mem_wheels_spinning_sfx_wav");
	m_isOnSpline = true;
	m_isOnHugeRamp = false;
	m_isWallCollision = false;
	const CControlManager* controls = SkaterRideHooks::Get().Controls();
	// Up is tested first, then down, right and left, so the earlier one wins when several are
	// held. Right and left swap types with the stance: right gives 0 for a regular skater and 1
	// for a goofy one.
	if (controls && controls->IsPressingUp())
		m_lipType = 3;
	else if (controls && controls->IsPressingDown())
		m_lipType = 2;
	else if (controls && controls->IsPressingRight())
		m_lipType = m_isGoofy ? 1 : 0;
	else if (controls && controls->IsPressingLeft())
		m_lipType = m_isGoofy ? 0 : 1;
	else
		m_lipType = 4;
	m_lipAnim = LipEntryClip(m_lipType);
	SetAnim(m_lipAnim, false, 200.0f, 1.0f, 1.0f);
	// A skater coming down onto the coping is turned half round, unless a manual turn was just
	// taken over in this step.
	if (m_previousMovement.z() < 0.0f && !turnOverride)
		m_turnAngle = addHalfTurn(m_turnAngle);
}

// Shared by a spline that has run out and by a lip exit. It starts the immunity, so the spline
// just left is not caught again immediately.
void Skater::endSplineRide()
{
	m_splineImmunity = m_splineImmunityTimer;
	stopBalance(false);
	if (m_grindExitAutomat != -1)
		LoadAutomat(m_grindExitAutomat, true);
	// -1 means that no exit automat is waiting, so a later call does not load the old one again.
	m_grindExitAutomat = -1;
	stopSounds("_slide_");
	raise(EvTimedTrickFinish());
	m_resetSmoothing = true;
}

bool Skater::leaveLip(btTransform& xform)
{
	m_isLeavingLip = false;
	// Has to be read before endSplineRide, which resets the automat to -1. The second test keeps
	// -1 from counting as the fast exit.
	const bool fastExit = m_grindExitAutomat == FileManager::GetId("PlayerSpeed02.graphml") && m_grindExitAutomat != -1;
	endSplineRide();
	if (GetCurrentChallengeType() == Challenge::TUTORIAL)
		ReportTrickToChallenge(0x50027);
	m_turnAngle = addHalfTurn(m_turnAngle);
	xform.setRotation(rotationAbout(xform.getBasis()[2], m_turnAngle));
	SetAnim(fastExit ? "idle_ground_skate_speed_02" : "idle_ground_skate_speed_01", false, 200.0f, 1.0f, 1.0f);
	playLipLandSound();
	// Facing down the wall.
	xform.setRotation(xform.getRotation() * rotationAbout(xform.getBasis()[0], SIMD_HALF_PI));
	// Placed after the pitch, since row 2 now points away from the wall instead of straight up.
	xform.setOrigin(toBullet(m_currentSplinePoint) + m_halfHeight * xform.getBasis()[2]);
	// Keeps the length of the movement but sends it along the new row 1.
	m_previousMovement = m_previousMovement.length() * xform.getBasis()[1];
	m_walkDirection.setZero();
	m_ghostObject->setWorldTransform(xform);
	// The up and down lips, types 3 and 2, keep the stance; the others come off with it changed.
	if (m_lipType != 2 && m_lipType != 3)
	{
		ChangeGoofiness();
		PrepareChangeGoofiness();
	}
	m_onVert = false;
	return false;
}

void Skater::SetGrindBailAnim(btCollisionWorld* world)
{
	m_isRailGrind = false;
	const char* clip;
	if (!m_isLeftCritical)
	{
		clip = m_isGoofy ? "fall_right_side_01" : "fall_left_side_01";
	}
	else
	{
		const btTransform& pose = m_ghostObject->getWorldTransform();
		const btVector3 side = 20.0f * pose.getBasis()[0];
		// Looks 20 units to one side, and to the other only if the first drop exceeds 50. Deep
		// drops on both sides mean a rail, one shallow side means a kerb. After drops of 120 and
		// 60, height holds 60, so the front fall is the first clip.
		float height = getHeightFromFloor(world, pose.getOrigin() + side);
		if (height > 50.0f)
		{
			height = getHeightFromFloor(world, pose.getOrigin() - side);
			m_isRailGrind = height > 50.0f;
		}
		// A random choice between two clips; abs is needed because the remainder of a negative
		// number can be -1.
		const bool b = std::abs(Random::NextSeed() % 2) == 1;
		const bool frontwards = m_isFS == m_isGoofy;
		if (m_isRailGrind)
			clip = !frontwards ? "fall_grind_handtrail_back_01"
			                   : (b || height < 80.0f ? "fall_grind_handtrail_front_01" : "fall_grind_handtrail_front_02");
		else if (frontwards)
			clip = b ? "fall_grind_sidewalk_front_01" : "fall_grind_sidewalk_front_02";
		else
			clip = b ? "fall_grind_sidewalk_back_01" : "fall_grind_sidewalk_back_02";
	}
	SetAnim(clip, false, 200.0f, 1.0f, 1.0f);
	PlayCurAnimFromStart();
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	hooks.SlowMotion(static_cast<float>(SkaterServices::Get().Constant("bailSpeedFactor")) * 0.01f);
	hooks.StartRespawn();
	m_splineImmunity = m_splineImmunityTimer;
	m_isGrindBail = true;
	// This flag sends the next updateGrindAndLips into its bail branch instead of on along the
	// spline.
	m_isBailing = true;
	m_manualTurningDirection = 0;
	// Drops any turn still to be made, so it is not carried into the fall.
	m_manualRotationToDo = 0.0f;
	m_manualTurningOverwrite = false;
	BailTrick();
	UnloadAutomat();
}
