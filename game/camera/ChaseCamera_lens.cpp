// ChaseCamera: lens effects: the dolly zoom, the charge effect, the skate effect and the speed distance.
#include "camera/ChaseCamera.h"

#include "camera/ITargetable.h"

#include <algorithm>
#include <cmath>

namespace
{
const float TEN_DEGREES = 0.17453292f;
} // namespace

// Only sets the two ends of the zoom; UpdateDollyZoomEffect moves m_focal. The direction and speed
// come from these ends, not from where m_focal stands.
void ChaseCamera::startZoom(float fromFov, float toFov)
{
	m_initialFov = fromFov;
	m_targetFov = toFov;
	m_initialFocal = AngleToFocal(FILM_SIZE, fromFov);
	m_targetFocal = AngleToFocal(FILM_SIZE, toFov);
}

void ChaseCamera::SetDollyZoom(float fov, bool)
{
	startZoom(m_prevDollyZoomFov, fov);
	m_prevDollyZoomFov = fov;
}

// m_chargeEffect is 4 while the side offset moves out, 3 once it is held, 2 while the reset delay
// counts down, 1 on the way back and -1 when done. A charge begun in states 1 to 4 goes on from
// the present offset.
void ChaseCamera::SetChargeEffect()
{
	if (skater().m_isOnGrind)
		return;
	if (m_chargeEffect < 1)
		m_chargeOffsetX = 0.0f;
	m_chargeEffect = 4;
	startZoom(m_prevDollyZoomFov, m_prevDollyZoomFov + TEN_DEGREES);
	m_chargeResetDelayTime = Constant("chargeResetDelayTime");
}

// Does not end the effect at once: it starts the wait of state 2, and a further call during that
// wait starts it again.
void ChaseCamera::ResetChargeEffect()
{
	if (m_chargeEffect < 2 || m_chargeEffect > 4)
		return;
	m_chargeEffect = 2;
	m_chargeResetDelayTime = Constant("chargeResetDelayTime");
}

void ChaseCamera::ResetChargeEffectDelayTime()
{
	if (m_chargeEffect >= 2 && m_chargeEffect <= 4)
		m_chargeResetDelayTime = Constant("chargeResetDelayTime");
}

void ChaseCamera::SetSkateEffect()
{
	m_skateTargetEffectOffset = Constant("skateEffectOffset");
}

// The target also tells the phase: negative on the way down, zero on the way back. With an offset
// of -20 and a time of 999, k is 1 and the rate is 40 a second, so each way takes half a second.
void ChaseCamera::UpdateSpeedEffects()
{
	const float s = Constant("skateEffectOffset");
	const float k = 1000.0f / (Constant("skateEffectTime") + 1.0f);
	float& current = m_skateCurrentEffectOffset;
	float& target = m_skateTargetEffectOffset;
	if (current >= 0.0f && target >= 0.0f)
	{
		current = target = 0.0f;
		return;
	}
	if (current >= target)
	{
		current += 2.0f * dt() * s * k; // down: s is negative
		if (target >= current)
		{
			current = target;
			target = 0.0f; // the way back starts
		}
	}
	else
	{
		current -= 2.0f * dt() * s * k;
		if (target <= current)
			current = target = 0.0f;
	}
}

void ChaseCamera::UpdateDollyZoomEffect()
{
	if (m_initialFocal < 1.0f || m_targetFocal < 1.0f)
		return; // no zoom, charge or reset yet
	const float chargeTime = Constant("chargeOffsetChaseTime");
	const float uncharge = Constant("unchargeOffsetChaseTime");
	const float chase = m_chargeEffect == 1 ? uncharge : chargeTime;

	// The speed distance follows its target, faster outward than back.
	if (m_targetSpeedDistanceOffset > m_currentSpeedDistanceOffset)
	{
		// At a charge time of 400 the rate outward is 15 * 1000 / 100 = 150 a second, against 15 *
		// 1000 / 800 = 18.75 back.
		const float quarter = static_cast<float>(static_cast<int>(chargeTime) / 4);
		m_currentSpeedDistanceOffset = std::min(m_targetSpeedDistanceOffset,
			m_currentSpeedDistanceOffset + dt() * 15.0f * 1000.0f / (quarter + 0.01f));
	}
	else if (m_targetSpeedDistanceOffset < m_currentSpeedDistanceOffset)
	{
		m_currentSpeedDistanceOffset = std::max(m_targetSpeedDistanceOffset,
			m_currentSpeedDistanceOffset - dt() * 15.0f * 1000.0f / (2.0f * chargeTime + 0.01f));
	}

	if (m_chargeEffect == 2)
	{
		if (m_chargeResetDelayTime >= 0.0f)
			m_chargeResetDelayTime -= dt() * 1000.0f;
		if (m_chargeResetDelayTime < 0.0f)
		{
			m_chargeEffect = 1;
			startZoom(m_prevDollyZoomFov + TEN_DEGREES, m_prevDollyZoomFov);
		}
	}

	if (m_targetFocal != m_initialFocal)
	{
		// The whole way between the two focal lengths takes half the chase time at an even speed:
		// a quarter of a second for 500. The sign of the step tells on which side of the target an
		// overshoot lies.
		const float step = (m_targetFocal - m_initialFocal) * 2.0f * dt() * 1000.0f / (chase + 0.01f);
		m_focal += step;
		if ((step > 0.0f && m_focal > m_targetFocal) || (step < 0.0f && m_focal < m_targetFocal))
			m_focal = m_targetFocal;
		// The chase distance grows with the focal length, so the skater keeps its size on screen.
		m_dollyZoomOffset = (m_focal / m_referenceFocal - 1.0f) * m_currentCameraPositionOffset.Y;
	}
	// Keeps the focal length reached above, whatever SetFov does to m_focal, so the next step goes
	// on from it.
	const float focal = m_focal;
	SetFov(2.0f * std::atan(FILM_SIZE / (2.0f * focal)));
	m_focal = focal;

	const float chargeX = Constant("chargeOffsetX");
	if (m_chargeEffect == 4)
	{
		m_chargeOffsetX -= 2.0f * dt() * chargeX * 1000.0f / (chargeTime + 0.01f);
		if (m_chargeOffsetX < -chargeX)
		{
			m_chargeEffect = 3;
			m_chargeOffsetX = -chargeX;
		}
	}
	else if (m_chargeEffect == 1)
	{
		if (m_chargeResetDelayTime < 0.0f)
		{
			m_chargeResetDelayTime = -1.0f;
			m_chargeOffsetX += 2.0f * dt() * chargeX * 1000.0f / (uncharge + 0.01f);
		}
		if (m_chargeOffsetX > 0.0f)
		{
			m_chargeOffsetX = 0.0f;
			m_chargeEffect = -1;
		}
	}
}

void ChaseCamera::EnterPlaybackReplay()
{
	m_prevFov = m_prevDollyZoomFov;
}

// The field of view in force when playback ends becomes the resting one, to which later charges
// add their ten degrees.
void ChaseCamera::ExitPlaybackReplay()
{
	startZoom(m_prevFov, m_fov);
	m_prevDollyZoomFov = m_fov;
	SetFov(m_fov);
}
