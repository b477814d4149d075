// Skater: the balance of grinds, lips and manuals: the drift that grows with time, the device tilt that
// holds it, the sway of the unbalanced clip, the falls (bails or safe exits) and the end of any balance.
#include "skate/Skater.h"

#include "events/GameEvents.h"
#include "skate/SkaterRideHooks.h"
#include "skate/SkaterServices.h"
#include "world/colObjectProperty.h"

#include "ITimelineController.h"

#include <cmath>
#include <cstring>

namespace
{
// The product reaches 1 at an angle of about 0.855 radians (49 degrees), where swayPose is at the
// end of its sway.
const float BALANCE_POSE_SCALE = 1.1693016f; // 1 / the fall limit
// A tilt of a quarter turn (1.5708) gives 0.1, so with INPUT_OFFSET the strongest input at that
// tilt is 0.12.
const float INPUT_SCALE = 0.06366198f;
const float INPUT_OFFSET = 0.02f;
const float INPUT_DEAD_ZONE = 0.1f;
// The starting angle is shifted by this much, so a balance does not begin dead level; a nose
// manual shifts it the other way.
const float START_TILT = 0.04f;
const float THIRTY_DEGREES = 0.5235988f;
const float SIXTY_DEGREES = 1.0471976f;
const float DEG_TO_RAD = 0.017453292f;
//! Rays down each side of a coping: a quarter pipe within 400 units below is a safe side.
const float SIDE_OFFSET = 10.0f;
const float SIDE_RAY_LENGTH = 10000.0f;
const float SAFE_SIDE_FRACTION = 0.04f;
const char* const IDLE_LOOP = "idle_ground__loop";

// Works by the order of the enumerators: a kind inserted between these two counts as a quarter
// pipe too.
bool isQuarterPipe(int kind)
{
	return kind >= colObjectProperty::QP_RAMP_1M && kind <= colObjectProperty::QP_MEGA_RAMP;
}

// The angle is in radians. A zero axis cannot be normalized, so the vector then comes back
// unturned.
btVector3 turnedAbout(const btVector3& v, const btVector3& axis, float angle)
{
	return axis.fuzzyZero() ? v : v.rotate(axis.normalized(), angle);
}
} // namespace

// Runs once per balance, when updateBalance finds m_balanceDirection at 0. Manuals and lips get
// direction 1, which reads the Z tilt; grinds get 2, which reads the Y tilt.
void Skater::startBalance()
{
	if (m_isInManual)
	{
		m_balanceDirection = 1;
		// Read before the accelerometer angles are overwritten below, so it holds the real tilt of
		// the device.
		m_initialBalanceAngle = m_accelerometerAngleZ;
		const bool nose = m_manualType == 2;
		SetAnim(nose ? "nose_manual_unbalanced" : "tail_manual_unbalanced", false, 200.0f, 1.0f, 1.0f);
		m_initialBalanceAngle += nose ? -START_TILT : START_TILT;
		// The seed equals INPUT_DEAD_ZONE, so it counts as input in this very step: a tail manual
		// starts with 0.02 + 0.1 * 0.0637 = 0.0264, a nose manual with the negative of that.
		m_accelerometerAngleY = m_accelerometerAngleZ = nose ? -0.1f : 0.1f;
		m_isManualBail = false;
	}
	else if (m_isOnGrind)
	{
		m_balanceDirection = 2;
		m_initialBalanceAngle = m_accelerometerAngleY;
		if (const char* clip = GrindUnbalancedClip(m_grindType, m_isFS))
			SetAnim(clip, false, 0.0f, 1.0f, 1.0f);
		StopStaticAnim();
		m_initialBalanceAngle += START_TILT;
	}
	else
	{
		// Only a lip is left here, since updateBalance returns before the call when no mode is
		// set.
		m_balanceDirection = 1;
		m_initialBalanceAngle = m_accelerometerAngleZ;
		// A lip type without an unbalanced clip keeps the clip it already has, which is then
		// started again.
		if (const char* clip = LipUnbalancedClip(m_lipType))
			m_lipAnim = clip;
		SetAnim(m_lipAnim, false, 200.0f, 1.0f, 1.0f);
		for (const char* kind : {"_frt_", "_turning_", "_slide_"})
			stopSounds(kind);
		stopSound("mem_wheels_spinning_sfx_wav");
		m_initialBalanceAngle += START_TILT;
	}
	if (zaz::scene::ITimelineController* t = GetTimeline(m_pAnimatorSet[SET_CURRENT]))
	{
		// The middle frame is the level pose from which swayPose leans both ways: a clip of frames
		// 100 to 160 starts at 130. It has to be set here because swayPose leaves the frame alone
		// while the angle is 0.
		const int middle = t->getCurrentClipStart() + (t->getCurrentClipEnd() - t->getCurrentClipStart()) / 2;
		SetAnimFrame(SET_CURRENT, middle);
		if (m_skateboard)
			m_skateboard->SetAnimFrame(SET_CURRENT, middle);
	}
	m_balanceStrength = 0.0f;
	m_balanceInitialPos = 0.0f;
}

// One step of the balance: start it if needed, let the drift grow, test for a fall with the angle
// of the step before, then turn tilt and drift into a new angle and pose.
void Skater::updateBalance(btCollisionWorld* collisionWorld)
{
	if (!m_isInManual && !m_isOnGrind && !m_isOnLip)
	{
		// Direction 0 makes the next manual, grind or lip go through startBalance. The drift
		// gathered so far is not cleared here; stopBalance(true) does that.
		m_balanceDirection = 0;
		return;
	}
	if (m_GoTOSidewalkAnimStep >= 0)
		return;
	if (m_balanceDirection == 0)
		startBalance();

	const SkaterServices& services = SkaterServices::Get();
	const zaz::u32 now = services.Now();
	// A time of 0 means that the drift clock is not running; stopBalance(true) puts it back to 0.
	if (m_balanceTime == 0)
	{
		m_balanceTime = now;
		SkaterRideHooks::Get().StopSpeedEffect();
	}
	// The unsigned difference stays right when the clock wraps round. The clock restarts at the
	// current time, so a long step adds one portion of drift, not several.
	if (now - m_balanceTime > static_cast<zaz::u32>(services.Constant("balanceTimeAccelInterval")))
	{
		// Manuals, lips and grinds each gather their own drift, and m_balanceAdded takes the total
		// of the mode in use.
		float& added = m_isInManual ? m_balanceAddedZMan : m_balanceDirection == 1 ? m_balanceAddedZLip : m_balanceAddedY;
		added += static_cast<float>(services.Constant("balanceTimeAccel"));
		m_balanceAdded = added;
		m_balanceTime = now;
	}
	// Looked up before the fall test, which may start another clip. While a jump is prepared the
	// skater can still fall, but tilt and drift no longer move the angle.
	const bool preparingJump = std::strstr(GetCurrentAnimName(), "jump_prepare") != nullptr;
	if (m_currentBalanceAngle > BALANCE_LIMIT || m_currentBalanceAngle < -BALANCE_LIMIT)
		fallOffBalance(collisionWorld);
	if (preparingJump)
		return;

	// A factor below 1 damps the change of the angle and climbs back by 2 per second: from 0.4 it
	// takes 0.3 seconds to reach 1.
	if (m_balanceChangeDirectionSpeedFactor < 1.0f)
		m_balanceChangeDirectionSpeedFactor = std::min(1.0f, m_balanceChangeDirectionSpeedFactor + 2.0f * services.Step());
	const float tilt = m_balanceDirection == 1 ? m_accelerometerAngleZ : m_accelerometerAngleY;
	float sign, input = 0.0f;
	if (tilt == 0.0f)
	{
		// Without any tilt the drift goes on to the side of the last input; a strength of 0 counts
		// as positive.
		sign = m_balanceStrength < 0.0f ? -1.0f : 1.0f;
	}
	else
	{
		sign = tilt < 0.0f ? -1.0f : 1.0f;
		// Inside the dead zone the input stays 0, but the sign still steers the drift: a tilt of
		// 0.05 gives sign 1 and input 0, a tilt of 0.5 gives 0.02 + 0.0318 = 0.0518.
		if (std::fabs(tilt) >= INPUT_DEAD_ZONE)
			input = sign * INPUT_OFFSET + tilt * INPUT_SCALE;
	}
	// When the player leans against the last input, the distance is measured anew from the present
	// angle, so the part of the drift that grows with distance starts again from 0.
	if ((m_balanceStrength < 0.0f && input > 0.0f) || (m_balanceStrength > 0.0f && input < 0.0f))
	{
		m_balanceStrength = input;
		m_balanceInitialPos = m_currentBalanceAngle;
	}
	// A neutral device leaves the old strength in place, because the sign above and the reversal
	// test need it.
	if (input != 0.0f)
		m_balanceStrength = input;

	// The mode's angle: after a fall in this step no mode is set and the stored angle stands.
	float* angle = &m_currentBalanceAngleYLip;
	// The lip's pair is the default; manuals and grinds replace both pointers. With no mode the
	// stability stays 0, which makes both terms of the change 0.
	float* acceleration = &m_accelerationBalanceYLip;
	float stability = 0.0f;
	if (m_isInManual)
	{
		angle = &m_currentBalanceAngleYMan;
		acceleration = &m_accelerationBalanceYMan;
		stability = static_cast<float>(m_skaterAggregatedStats.m_charManualStability);
	}
	else if (m_isOnGrind || (!m_isOnLip && m_balanceDirection == 2))
	{
		angle = &m_currentBalanceAngleZ;
		acceleration = &m_accelerationBalanceZ;
		stability = m_isOnGrind ? static_cast<float>(m_skaterAggregatedStats.m_charRailStability) : 0.0f;
	}
	else if (m_isOnLip)
	{
		stability = static_cast<float>(m_skaterAggregatedStats.m_charLipStability);
	}
	const float distance = std::fabs(m_currentBalanceAngle - m_balanceInitialPos);
	const float grown = m_balanceAdded;
	// The drift the player has to fight, always toward the side of the sign. With a distance of
	// 0.5 and 4 of added drift, balanceDistanceAccel weighs 0.5 * 100 * 4 = 200 and
	// balanceStartAccel 4 * 10 = 40, while balanceSelfAccel counts once whatever the time.
	const float self = stability * 1e-8f * sign *
	                   (distance * 100.0f * grown * static_cast<float>(services.Constant("balanceDistanceAccel")) +
	                    grown * 10.0f * static_cast<float>(services.Constant("balanceStartAccel")) +
	                    static_cast<float>(services.Constant("balanceSelfAccel")));
	// Stability multiplies the drift and the input alike, so a higher value moves the angle faster
	// both ways.
	const float k = stability * 1.0000001e-5f;
	const float orientation = services.IsOrientation90() ? -1.0f : 1.0f;
	// The inversion setting reaches only the modes steered by the Z tilt, so grinds ignore it.
	const float invert = m_balanceDirection == 1 ? static_cast<float>(SkaterRideHooks::Get().BalanceInvertY()) : 1.0f;
	const float change = orientation *
	                     (self + (static_cast<float>(services.Constant("balanceAccelerometerAccel")) + grown) * k * input) *
	                     invert;
	// A nonzero constant freezes the angles, while the pose below is still set from the last one.
	if (services.Constant("DeactivateBalance") == 0)
	{
		*angle += change * m_balanceChangeDirectionSpeedFactor;
		m_currentBalanceAngle = *angle;
		*acceleration = m_accelerationBalance = change;
	}
	swayPose();
}

// Turns the angle into a frame of the unbalanced clip, with the middle frame as level. For frames
// 100 to 160 with a length of 60, an angle of 0.5 gives a share of 0.585 and frame 147; in a
// manual the direction is reversed and the frame is 112.
void Skater::swayPose()
{
	zaz::scene::ITimelineController* t = GetTimeline(m_pAnimatorSet[SET_CURRENT]);
	if (m_currentBalanceAngle == 0.0f || !t)
		return;
	const float share = std::min(m_currentBalanceAngle * BALANCE_POSE_SCALE, 1.0f);
	const float direction = m_isInManual ? -1.0f : 1.0f;
	const int frame = static_cast<int>(static_cast<float>(t->getCurrentClipStart()) +
	                                   share * 0.5f * direction * static_cast<float>(t->getCurrentClipLength()) +
	                                   static_cast<float>(t->getCurrentClipEnd() - t->getCurrentClipStart()) * 0.5f);
	SetAnimFrame(SET_CURRENT, frame);
	// The board's clip runs in parallel and needs the same frame, or the feet and the deck come
	// apart.
	if (m_skateboard)
		m_skateboard->SetAnimFrame(SET_CURRENT, frame);
}

// The sign of the angle names the side of the fall, and the critical flags say whether that side
// is a bail. A manual and a lip are settled here; a grind first has to probe the ground on both
// sides.
void Skater::fallOffBalance(btCollisionWorld* collisionWorld)
{
	const float angle = m_currentBalanceAngle;
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	// The constant is a percentage: 30 gives a factor of 0.3.
	const float slowMotion = static_cast<float>(SkaterServices::Get().Constant("bailSpeedFactor")) * 0.01f;
	if (m_isInManual)
	{
		const bool backwards = angle > 0.0f && m_isRightCritical;
		if (backwards || (angle < 0.0f && m_isLeftCritical))
		{
			if (backwards)
			{
				// Only the backward fall stops the skater dead; the forward one keeps speed and
				// movement.
				m_maxSpeed = m_currentSpeed = 0.0f;
				m_previousMovement.setZero();
			}
			SetAnim(backwards ? "tail_manual_fall" : "nose_manual_fall", false, 200.0f, 1.0f, 1.0f);
			PlayCurAnimFromStart();
			hooks.SlowMotion(slowMotion);
			hooks.StartRespawn();
			m_isManualRespawn = true;
			ResetControlUpdate();
			UnloadAutomat();
			m_isManualBail = true;
			BailTrick();
		}
		else
		{
			// The side is not critical, so the skater rolls on in the idle loop with no slow
			// motion or respawn.
			SetAnim(IDLE_LOOP, true, 400.0f, 1.0f, 1.0f);
			PlayCurAnimFromStart();
			ClearCompletedTrick();
		}
		// The angles and the gathered drift stay; only the mode flags and the grind state go.
		stopBalance(false);
	}
	else if (m_isOnGrind)
	{
		fallOffGrind(collisionWorld, angle);
	}
	else if (m_isOnLip)
	{
		// On a lip the side alone decides: a negative angle bails, the other one is a normal exit.
		if (angle < 0.0f)
		{
			if (const char* fall = LipFallClip(m_lipType))
				m_lipAnim = fall;
			SetAnim(m_lipAnim, false, 200.0f, 1.0f, 1.0f);
			m_isBailing = true;
			m_grindExitAutomat = -1;
			BailTrick();
			m_isOnSpline = true; // the bail snap runs on the spline in the next step
			hooks.SlowMotion(slowMotion);
			hooks.StartRespawn();
			m_isManualRespawn = true;
			m_splineImmunity = m_splineImmunityTimer;
		}
		else
		{
			if (const char* exitClip = LipExitClip(m_lipType))
				m_lipAnim = exitClip;
			// Has to come before stopBalance, which clears m_lipAnim.
			SetAnim(m_lipAnim, false, 200.0f, 1.0f, 1.0f);
			m_isLeavingLip = true;
			// Also drops m_isOnSpline, so the flag can only be raised after this call.
			stopBalance(true);
			m_isOnSpline = true; // the lip exit completes on the spline
		}
	}
}

// True means that a fall to this side is a bail. A ray goes straight down from the skater's origin
// plus the offset; finding nothing, an object without a record or a record without properties all
// count as critical.
bool Skater::sideIsCritical(btCollisionWorld* collisionWorld, const btVector3& offset) const
{
	const btVector3 from = m_ghostObject->getWorldTransform().getOrigin() + offset;
	const btCollisionWorld::ClosestRayResultCallback hit =
		castRay(collisionWorld, from, from - btVector3(0, 0, SIDE_RAY_LENGTH));
	const colObjectProperty* record =
		hit.hasHit() && hit.m_collisionObject ? static_cast<const colObjectProperty*>(hit.m_collisionObject->getUserPointer())
		                                      : nullptr;
	if (!record || record->m_properties.empty())
		return true;
	// A mega ramp as the first property is accepted at any depth the ray reaches, before the
	// distance test.
	if (record->First() == colObjectProperty::QP_MEGA_RAMP)
		return false;
	bool quarterPipe = false;
	for (signed char kind : record->m_properties)
		quarterPipe = quarterPipe || isQuarterPipe(kind);
	// The fraction is the share of the 10000 units travelled: a quarter pipe 300 below gives 0.03
	// and is accepted, one 500 below gives 0.05 and is critical.
	return !(quarterPipe && hit.m_closestHitFraction < SAFE_SIDE_FRACTION);
}

void Skater::fallOffGrind(btCollisionWorld* collisionWorld, float angle)
{
	if (!m_currentSplineIsLip)
	{
		// A spline that is not a coping has no ramp to land on, so a fall to either side bails.
		setBalanceCritical(true, true);
	}
	else
	{
		btVector3 across(m_previousMovement.x(), m_previousMovement.y(), 0.0f);
		if (!across.fuzzyZero())
			across.normalize();
		// A heading of (1, 0) gives (0, 10), the left side, and its negative the right. Without
		// level movement the offset is zero and both rays drop from the skater's own origin.
		across = btVector3(-across.y(), across.x(), 0.0f) * SIDE_OFFSET; // a quarter turn about z
		m_isRightCritical = sideIsCritical(collisionWorld, -across);
		m_isLeftCritical = sideIsCritical(collisionWorld, across);
	}
	const btVector3 up = m_ghostObject->getWorldTransform().getBasis()[2];
	const bool bail = angle < 0.0f ? m_isLeftCritical : m_isRightCritical;
	if (bail)
	{
		// If only the side of the fall is critical, the stance decides whether the movement turns.
		// With up along z, +30 degrees takes a heading of (1, 0) to (0.87, 0.5), toward the left
		// fall.
		if (angle < 0.0f && !m_isRightCritical && !m_isGoofy)
			m_previousMovement = turnedAbout(m_previousMovement, up, THIRTY_DEGREES);
		else if (angle > 0.0f && !m_isLeftCritical && m_isGoofy)
			m_previousMovement = turnedAbout(m_previousMovement, up, -THIRTY_DEGREES);
		SetGrindBailAnim(collisionWorld);
		BailTrick();
	}
	else
	{
		SetAnim(IDLE_LOOP, true, 400.0f, 1.0f, 1.0f);
		m_turnAngle += !m_isLeftCritical ? -SIXTY_DEGREES : SIXTY_DEGREES;
		dropIntoRamp();
		PlayCurAnimFromStart();
	}
	m_resetSmoothing = true;
	stopBalance(false);
	// Intended: wrong result: leaving the spline overwrote the safe fall's doubled immunity, and the skater dropping into
	// the ramp could snap straight back onto the coping.
	if (!bail)
		m_splineImmunity = 2.0f * m_splineImmunityTimer;
	// Needs m_isOnSpline already cleared by stopBalance, since the king and fountain challenges
	// count the grind as left only off the spline.
	challengeGrindLeft();
}

void Skater::dropIntoRamp()
{
	m_forceDropIn = true;
	m_resetSmoothing = true;
	m_vertAirSpeedId = 2;
	// Speed and top speed both come from entry 2 of the table, the same number as
	// m_vertAirSpeedId.
	m_currentSpeed = m_maxSpeed = static_cast<float>(m_skaterAggregatedStats.m_speedadj[2]);
}

// The common end of manuals, grinds and lips. With resetValues false the angles and the drift
// totals stand as they are; with true the next balance begins from nothing.
void Skater::stopBalance(bool resetValues)
{
	challengeBalanceEnded();
	m_isInManual = false;
	// The immunity restarts only when a spline is really left, so the end of a manual on the
	// ground does not touch it.
	if (m_isOnSpline)
	{
		m_isOnSpline = false;
		m_splineImmunity = m_splineImmunityTimer;
	}
	m_grindType = -1;
	m_isOnGrind = false;
	// Must run before m_grindExitDirection is cleared below, as its sign gives the side.
	if (m_jumpTime > 0.0f && m_grindExitDirection != 0)
	{
		// A jump out of the grind towards the pressed side.
		const float turn = static_cast<float>(m_grindExitDirection) *
		                   static_cast<float>(SkaterServices::Get().Constant("GrindExitAngle")) * DEG_TO_RAD;
		btTransform pose = m_ghostObject->getWorldTransform();
		const btVector3 up = pose.getBasis()[2];
		m_turnAngle += turn;
		// The movement turns by the opposite sign of m_turnAngle: with direction -1 and an exit
		// angle of 20 degrees, m_turnAngle takes -0.349 and the movement is rotated by +0.349.
		m_previousMovement = turnedAbout(m_previousMovement, up, -turn);
		btQuaternion extra;
		extra.setRotation(up, turn);
		pose.setRotation(pose.getRotation() * extra);
		m_ghostObject->setWorldTransform(pose);
	}
	m_isOnLip = false;
	m_grindExitDirection = 0;
	m_lipAnim = "";
	if (resetValues)
	{
		// A time of 0 makes updateBalance restart the drift clock, and direction 0 makes it call
		// startBalance.
		m_balanceTime = 0;
		m_balanceDirection = 0;
		m_currentBalanceAngle = m_previousBalanceAngle = 0.0f;
		m_currentBalanceAngleZ = m_currentBalanceAngleYMan = m_currentBalanceAngleYLip = 0.0f;
		m_accelerationBalance = m_accelerationBalanceZ = m_accelerationBalanceYMan = m_accelerationBalanceYLip = 0.0f;
		m_balanceAdded = m_balanceAddedY = m_balanceAddedZMan = m_balanceAddedZLip = 0.0f;
	}
	raise(EvBalanceDeinit());
}
