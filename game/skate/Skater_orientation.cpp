// Skater orientations: Euler angles that lay a flat object (the shadow, the challenge arrow) on a surface under a
// heading, and the per-step rotation of a flying skater toward its landing surface and its direction of travel, with
// the balance-recovery clip it drives.
#include "skate/Skater.h"

#include "world/WorldManager.h"
#include "world/BulletVectors.h"

#include <cmath>

namespace
{
const float HALF_PI = 1.5707964f;
const double DEG_PER_RAD = 180.0 / 3.14159265358979323846;
const btVector3 UP(0, 0, 1);
//! The recovery clip's weight per radian of turn still to do, and its ceiling.
const float RECOVERY_WEIGHT_PER_RAD = 0.6666667f;
const float RECOVERY_WEIGHT_MAX = 0.9f;

//! Degrees of an angle in radians, negative angles turned into [0, 360).
float positiveDegrees(double radians)
{
	double degrees = radians * DEG_PER_RAD;
	if (degrees < 0.0)
		degrees += 360.0;
	return static_cast<float>(degrees);
}

//! The Euler angles (degrees) of the surface with normal (nx, ny, nz) under the heading `theta` about z: the tilt that
//! lays z onto the normal, undone, after the heading; the third angle turned by 180.
zaz::core::vector3df surfaceEuler(float nx, float ny, float nz, float theta)
{
	btVector3 n(nx, ny, nz);
	if (nz < 0.0f)
		n = -n;
	if (n.length() > 0.0f)
		n.normalize();
	const float alpha = Math::SAFE_ACOS(n.z());
	btQuaternion tilt = btQuaternion::getIdentity();
	if (n.distance2(UP) >= 0.0001f && n.x() * n.x() + n.y() * n.y() != 0.0f)
		tilt.setRotation(btVector3(-n.y(), n.x(), 0.0f).normalized(), alpha);
	const double ax = -tilt.x(), ay = -tilt.y(), az = -tilt.z(), aw = tilt.w();
	const double hz = std::sin(theta / 2.0f), hw = std::cos(theta / 2.0f);
	const double w = hw * aw - hz * az;
	const double x = hw * ax - hz * ay;
	const double y = hw * ay + hz * ax;
	const double z = hw * az + hz * aw;

	const double m00 = 1 - 2 * y * y - 2 * z * z, m01 = 2 * x * y + 2 * z * w, m02 = 2 * x * z - 2 * y * w;
	const double m10 = 2 * x * y - 2 * z * w, m11 = 1 - 2 * x * x - 2 * z * z, m12 = 2 * z * y + 2 * x * w;
	const double m22 = 1 - 2 * x * x - 2 * y * y;
	const double angleY = -std::asin(std::max(-1.0, std::min(1.0, m02)));
	const double c = std::cos(angleY);
	double angleX = 0.0, angleZ;
	if (std::fabs(c) > 1e-8)
	{
		angleX = std::atan2(m12 / c, m22 / c);
		angleZ = std::atan2(m01 / c, m00 / c);
	}
	else
	{
		angleZ = std::atan2(-m10, m11);
	}
	zaz::core::vector3df result(positiveDegrees(angleX), positiveDegrees(angleY), positiveDegrees(angleZ));
	result.Z = result.Z < 180.0f ? result.Z + 180.0f : result.Z - 180.0f;
	return result;
}

//! The share of the flight already flown: 0 at take-off, 1 at the landing (and without a flight time).
// Intended: crash: a flight without a known length (total 0 or -1) divided by zero or over-turned the pose; it counts as flown.
float flownShare(float remaining, float total) { return total > 0.0f ? (total - remaining) / total : 1.0f; }

btVector3 normalisedOrZero(const btVector3& v) { return v.length2() > 0.0f ? v.normalized() : btVector3(0, 0, 0); }
} // namespace

zaz::core::vector3df Skater::GetPlayerToSurfaceOrientation(float nx, float ny, float nz) const
{
	return surfaceEuler(nx, ny, nz, m_turnAngle - HALF_PI);
}

zaz::core::vector3df Skater::GetCameraToSurfaceOrientation(
    float nx, float ny, float nz, float tx, float ty, float tz) const
{
	const btVector3 t = normalisedOrZero(btVector3(tx, ty, tz));
	const float a = Math::SAFE_ACOS(t.x());
	const btVector3 axis(0.0f, t.z(), -t.y());
	float theta = 0.0f;
	if (axis.length() != 0.0f && t.distance2(btVector3(1, 0, 0)) >= 0.0001f)
	{
		theta = a;
		if (-t.y() < 0.0f && axis.distance2(UP) >= 0.0001f)
			theta = -theta;
	}
	return surfaceEuler(nx, ny, nz, theta);
}

btQuaternion Skater::getCollidedOrientation(float dt, bool fromVert, btTransform& trans, bool turned)
{
	btTransform xform = trans;
	float angle = 0.0f, totalAngle = 0.0f;
	const bool vertToRamp = m_inAirFromVert && m_landingTargetIsRamp;
	if (!turned)
	{
		const btVector3 forward = xform.getBasis()[1];
		const btVector3 f = normalisedOrZero(btVector3(forward.x(), forward.y(), 0.0f));
		m_turnAngle = Math::SAFE_ACOS(f.y());
		const btVector3 side = normalisedOrZero(btVector3(0.0f, 0.0f, -f.x()));
		if (side.distance2(xform.getBasis()[2]) < 3.61f)
			m_turnAngle = SIMD_2_PI - m_turnAngle;
		if (vertToRamp)
			xform.setBasis(btMatrix3x3::getIdentity());
	}
	const btVector3 up = xform.getBasis()[2];
	const btVector3 n = normalisedOrZero(m_landingNormal);
	if (vertToRamp)
	{
		btVector3 axis = up.cross(m_landingNormal);
		if (m_landingDeltaTime > 0.0f && !axis.isZero() && m_previousMovement.z() < 0.0f)
		{
			m_landingDeltaTime -= dt;
			axis.normalize();
			angle = -Math::SAFE_ACOS(up.dot(n))
			    * flownShare(m_landingDeltaTime, m_landingDeltaTimeTotal);
			xform.setRotation(xform.getRotation() * btQuaternion(axis, angle));
			m_previousAngleChange = angle;
			m_previousAxisChange = axis;
		}
		return xform.getRotation();
	}

	const btVector3 forward = xform.getBasis()[1];
	const btVector3 fwd = normalisedOrZero(btVector3(forward.x(), forward.y(), 0.0f));
	const btVector3 vel = normalisedOrZero(btVector3(m_previousMovement.x(), m_previousMovement.y(), 0.0f));
	const bool nearFlat = n.distance2(UP) < 0.25f;
	if (m_landingDeltaTime > 0.0f && (!fromVert || nearFlat))
	{
		m_landingDeltaTime = std::max(0.0f, m_landingDeltaTime - dt);
		btVector3 axis = up.cross(n);
		if (!axis.isZero())
		{
			axis.normalize();
			totalAngle = Math::SAFE_ACOS(n.dot(up));
			angle = -totalAngle * flownShare(m_landingDeltaTime, m_landingDeltaTimeTotal);
			xform.setRotation(xform.getRotation() * btQuaternion(axis, angle));
			m_previousAngleChange = angle;
			m_previousAxisChange = axis;
		}
	}
	if (m_landingDeltaTime > 0.0f && fromVert && nearFlat)
	{
		const float c = vel.x() * fwd.y() - fwd.x() * vel.y();
		if (c != 0.0f)
		{
			totalAngle = Math::SAFE_ACOS(fwd.dot(vel));
			if (c > 0.0f)
				totalAngle = -totalAngle;
			angle = totalAngle * flownShare(m_landingDeltaTime, m_landingDeltaTimeTotal);
			if (!m_manualTurningOverwrite)
				xform.setRotation(xform.getRotation() * btQuaternion(0, 0, std::sin(angle / 2), std::cos(angle / 2)));
		}
	}
	if (!m_isJumping && m_jumpTime < 0.0f && !WorldIsRespawning())
	{
		if (std::fabs(angle) >= 0.00001f)
		{
			SetStaticAnim(angle > 0.0f ? "recovery_left" : "recovery_right");
			SetStaticAnimWeight(std::min(std::fabs(totalAngle) * RECOVERY_WEIGHT_PER_RAD, RECOVERY_WEIGHT_MAX));
		}
		else
		{
			SetStaticAnim("recovery_midle");
		}
	}
	if (m_manualTurningOverwrite)
		turnInAir(xform);
	return xform.getRotation();
}
