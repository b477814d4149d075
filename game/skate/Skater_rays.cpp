// Skater probe rays: the nine rays cast each step (some throttled), the ground predicates built on their
// results, the snap onto the floor and heights above it.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "skate/SkaterServices.h"
#include "world/ClosestNotMe.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"

#include "IVideoDriver.h"
#include "SMaterial.h"
#include "world/BulletVectors.h"

namespace
{
//! A Slope ray that missed is re-cast every this many seconds.
const btScalar SLOPE_RETRY = 0.25f;
//! Wheel and Ahead rays over exactly flat ground are re-cast every this many seconds.
const btScalar FLAT_GROUND_RETRY = 0.1f;
const btScalar DOWN_LENGTH = 1000.0f;
const btScalar FRONT_LENGTH = 10000.0f;
const btScalar SIDE_LENGTH = 500.0f;
const btScalar SIDE_START = 10.0f; // the side rays start across the body so a touching wall is found
const btScalar RAY_LIFT = 50.0f;
const btScalar FRONT_WHEEL = 38.5f;
const btScalar BACK_WHEEL = 27.5f;
const btScalar VERTICAL_LENGTH = 10000.0f;
const btScalar PROBE_HEIGHT = 1000.0f;
const btScalar SLOPE_AHEAD = 500.0f;
const btScalar FLOOR_AHEAD = 180.0f;
const float SIDEWALK_FEET = 5.0f;
//! The ground shadow: three rays from above the feet, ahead of, behind and under the board.
const int SHADOW_RAYS = 3;
const btScalar SHADOW_LIFT = 30.0f;
const btScalar SHADOW_SPREAD = 20.0f;
const btScalar SHADOW_RAY_LENGTH = 22000.0f; // half heights
const btScalar SAME_NORMAL_SQ = 0.0001f;
const float MIN_SHADOW_HEIGHT = 5.0f;
const float SHADOW_ABOVE_GROUND = 5.0f;
//! Fractions of the Front and side rays within which a wall is reacted to.
const btScalar FRONT_REACH = 0.0066f;
const btScalar SIDE_REACH = 0.132f;
//! Range around the skater of the world's static bodies switched on after a placement (all are, in fact).
const float BODIES_RANGE = 400.0f;

btVector3 normalisedOrSame(const btVector3& v)
{
	return v.length2() > 0.0f ? v.normalized() : v;
}

//! Throttles a ray that only needs refreshing now and then: returns whether it is cast this step.
bool castDue(bool skipAllowed, btScalar& timer, btScalar dt)
{
	if (!skipAllowed)
	{
		timer = 0.0f;
		return true;
	}
	timer += dt;
	return false;
}

//! The driver ready for debug lines in world coordinates (unlit, identity world transform); null without one.
zaz::video::IVideoDriver* debugLineDriver()
{
	zaz::video::IVideoDriver* driver = SkaterServices::Get().VideoDriver();
	if (!driver)
		return nullptr;
	zaz::video::SMaterial material;
	material.setFlag(zaz::video::EMF_LIGHTING, false);
	driver->setMaterial(material);
	driver->setTransform(zaz::video::ETS_WORLD, zaz::core::matrix4());
	return driver;
}
} // namespace

btCollisionWorld::ClosestRayResultCallback Skater::castRay(btCollisionWorld* world, const btVector3& from,
	const btVector3& to) const
{
	ClosestNotMe callback(m_ghostObject);
	callback.m_rayFromWorld = from;
	callback.m_rayToWorld = to;
	if (world)
		world->rayTest(from, to, callback);
	return callback;
}

void Skater::CastAllRays(btCollisionWorld* world, btScalar dt)
{
	++m_nbCastAllRays;
	const btTransform pose = m_ghostObject->getWorldTransform();
	chooseRaysToCast(dt);
	buildRayEnds(pose);
	for (int ray = 0; ray < RayInfo::nbRays; ++ray)
	{
		if (!m_rayToCast[ray])
			continue; // a skipped ray keeps its last result
		++m_nbCastRayCount[ray];
		const btCollisionWorld::ClosestRayResultCallback hit = castRay(world, m_raySource[ray], m_rayTarget[ray]);
		if (hit.hasHit())
		{
			m_rayLambda[ray] = hit.m_closestHitFraction;
			const btVector3& n = hit.m_hitNormalWorld;
			m_rayNormal[ray] = btVector3(n.x(), n.y(), n.z()); // w = 0, so a flat floor compares exactly
			m_objectColliding[ray] = hit.m_collisionObject;
		}
		else
		{
			m_rayLambda[ray] = 1.0f;
			m_rayNormal[ray].setZero();
			m_objectColliding[ray] = nullptr;
		}
	}
	m_previousTransform = pose;
}

void Skater::chooseRaysToCast(btScalar dt)
{
	for (bool& cast : m_rayToCast)
		cast = true;
	m_rayToCast[RayInfo::Slope] =
		castDue(m_rayLambda[RayInfo::Slope] == 1.0f && m_lastSlopeRayCast < SLOPE_RETRY, m_lastSlopeRayCast, dt);
	if (m_doNotCastGravityRay)
	{
		m_rayToCast[RayInfo::Gravity] = false;
		m_doNotCastGravityRay = false;
	}
	const bool onGround = OnGround();
	auto flatGroundSkip = [&](int ray, btScalar timer) {
		const btVector3& n = m_rayNormal[ray];
		const bool flat = n.x() == 0.0f && n.y() == 0.0f && n.z() == 1.0f;
		return onGround && m_rayLambda[ray] < 1.0f && timer < FLAT_GROUND_RETRY && flat;
	};
	m_rayToCast[RayInfo::DownFrontWheel] = castDue(
		flatGroundSkip(RayInfo::DownFrontWheel, m_lastFrontWheelRayCast), m_lastFrontWheelRayCast, dt);
	m_rayToCast[RayInfo::DownBackWheel] = castDue(
		flatGroundSkip(RayInfo::DownBackWheel, m_lastBackWheelRayCast), m_lastBackWheelRayCast, dt);
	m_rayToCast[RayInfo::Ahead] =
		castDue(flatGroundSkip(RayInfo::Ahead, m_lastAheadRayCast), m_lastAheadRayCast, dt);
}

void Skater::buildRayEnds(const btTransform& pose)
{
	const btMatrix3x3& basis = pose.getBasis();
	const btVector3 side = normalisedOrSame(basis[0]);
	const btVector3 forward = normalisedOrSame(basis[1]);
	const btVector3 down = normalisedOrSame(-basis[2]);
	const btVector3 origin = pose.getOrigin();
	const btVector3 lifted = origin + down * RAY_LIFT;
	const btVector3 below(0, 0, VERTICAL_LENGTH);
	const btVector3 above(0, 0, PROBE_HEIGHT);
	struct Ends
	{
		btVector3 source, target;
	};
	const btVector3 left = lifted + side * SIDE_START;
	const btVector3 right = lifted - side * SIDE_START;
	const btVector3 frontWheel = origin + forward * FRONT_WHEEL;
	const btVector3 backWheel = origin - forward * BACK_WHEEL;
	const btVector3 slope = origin + above + forward * SLOPE_AHEAD;
	const btVector3 ahead = origin + above + forward * FLOOR_AHEAD;
	const Ends ends[RayInfo::nbRays] = {
		{origin, origin + down * DOWN_LENGTH},
		{lifted, lifted + forward * FRONT_LENGTH},
		{left, left - side * SIDE_LENGTH},
		{right, right + side * SIDE_LENGTH},
		{frontWheel, frontWheel + down * DOWN_LENGTH},
		{backWheel, backWheel + down * DOWN_LENGTH},
		{origin, origin - below},
		{slope, slope - below},
		{ahead, ahead - below},
	};
	for (int ray = 0; ray < RayInfo::nbRays; ++ray)
	{
		m_raySource[ray] = ends[ray].source;
		m_rayTarget[ray] = ends[ray].target;
	}
}

const colObjectProperty* Skater::RayRecord(int ray) const
{
	if (ray < 0 || ray >= RayInfo::nbRays || !m_objectColliding[ray])
		return nullptr;
	return static_cast<const colObjectProperty*>(m_objectColliding[ray]->getUserPointer());
}

bool Skater::OnGround() const
{
	if (m_jumpTime > 0.0f || m_rayLambda[RayInfo::Down] >= m_groundCollisionLimit)
		return false;
	const colObjectProperty* ground = RayRecord(RayInfo::Down);
	if (!ground || ground->m_properties.empty())
		return true;
	const int first = ground->First();
	return first != colObjectProperty::WALL && first != colObjectProperty::RAIL;
}

bool Skater::AnyWheelOnGround() const
{
	if (m_jumpTime > 0.0f)
		return false;
	return m_rayLambda[RayInfo::Down] < m_groundCollisionLimit ||
	       m_rayLambda[RayInfo::DownFrontWheel] < m_groundCollisionLimit ||
	       m_rayLambda[RayInfo::DownBackWheel] < m_groundCollisionLimit;
}

int Skater::IsOnVehicle() const
{
	const colObjectProperty* ground = RayRecord(RayInfo::Down);
	if (!ground)
		return -1;
	const int vehicle = ground->isVehicle();
	return vehicle > 0 && m_rayLambda[RayInfo::Down] < m_groundCollisionLimit ? vehicle : -1;
}

void Skater::SetOnGround(btCollisionWorld* world)
{
	if (m_rayLambda[RayInfo::Gravity] >= 1.0f)
		return;
	const btVector3 floor =
		m_raySource[RayInfo::Gravity].lerp(m_rayTarget[RayInfo::Gravity], m_rayLambda[RayInfo::Gravity]);
	btTransform pose = m_ghostObject->getWorldTransform();
	pose.setOrigin(btVector3(floor.x(), floor.y(), floor.z() + m_halfHeight));
	m_ghostObject->setWorldTransform(pose);
	const btVector3 feet = pose.getOrigin() - pose.getBasis()[2] * m_halfHeight;
	m_position.set(feet.x(), feet.y(), feet.z());
	UpdateSceneNode();
	CastAllRays(world, PLACEMENT_RAY_STEP);
	UpdateWorldBodies();
}

void Skater::UpdateWorldBodies() const
{
	if (WorldManager* manager = WorldManager::GetInstance())
		manager->UpdateCollision(m_camera ? m_camera->GetCamera() : nullptr, BODIES_RANGE, true);
}

void Skater::CalculateHeightFromFloor()
{
	const btScalar fraction = m_rayLambda[RayInfo::Gravity];
	if (fraction >= 1.0f)
	{
		m_heightFromFloor = -1.0f;
		return;
	}
	const btScalar drop = (m_raySource[RayInfo::Gravity].z() - m_rayTarget[RayInfo::Gravity].z()) * fraction;
	m_heightFromFloor = btMax(drop - m_halfHeight, btScalar(0));
}

float Skater::getHeightFromFloor(btCollisionWorld* world, const btVector3& position)
{
	// Along the gravity, far enough for any level.
	const float g = PlayerConstant("Gravity");
	// Intended: wrong result: a zero "Gravity" has no direction to normalise (a NaN ray); the probe then looks straight down.
	const btVector3 gravity(0, 0, g < 0.0f ? 1.0f : -1.0f);
	const btVector3 target = position + gravity * (11000.0f * m_halfHeight);
	const btCollisionWorld::ClosestRayResultCallback hit = castRay(world, position, target);
	if (!hit.hasHit())
		return -1.0f;
	const float height = (position.z() - target.z()) * hit.m_closestHitFraction - m_halfHeight;
	return height < 0.0f ? 0.0f : height;
}

int Skater::GetSurface() const
{
	int material = m_currentSplineMaterial; // a grind or lip sounds like its rail
	if (!m_isOnSpline)
	{
		const colObjectProperty* ground = RayRecord(RayInfo::Down);
		if (!ground)
			return 0;
		if (!ground->m_properties.empty() && ground->First() == colObjectProperty::GRASS)
			return 6;
		if (ground->m_properties.size() < 2 || ground->m_properties[1] == -1)
			return -1;
		material = ground->m_properties[1];
	}
	// Plain ground, and a rail of no known material, sound like asphalt.
	return material < colObjectProperty::WOOD ? 3 : material - colObjectProperty::WOOD;
}

zaz::core::vector3df Skater::rotationToVertical() const
{
	const btVector3 up = m_ghostObject->getWorldTransform().getBasis()[2];
	const float feet = static_cast<float>(static_cast<int>(SIDEWALK_FEET - m_halfHeight));
	return zaz::core::vector3df(up.x() * feet, up.y() * feet, up.z() * feet);
}

void Skater::CalcGroundDistAndRot(btCollisionWorld* world)
{
	const btTransform& pose = m_ghostObject->getWorldTransform();
	const zaz::core::vector3df toFeet = rotationToVertical();
	const btVector3 centre = pose.getOrigin() + btVector3(0, 0, SHADOW_LIFT) + toBullet(toFeet);
	const btVector3 forward = pose.getBasis()[1] * SHADOW_SPREAD;
	const btVector3 starts[SHADOW_RAYS] = {centre + forward, centre - forward, centre};
	const btVector3 down(0, 0, -SHADOW_RAY_LENGTH * m_halfHeight);

	// Each distinct slope under the board tilts the shadow once; flat floor never does.
	btVector3 normals[SHADOW_RAYS];
	int hits = 0;
	btVector3 sum(0, 0, 0);
	btScalar underFraction = 1.0f; // of the ray under the board; it alone says whether there is ground
	bool underHit = false;
	for (int ray = 0; ray < SHADOW_RAYS; ++ray)
	{
		const btCollisionWorld::ClosestRayResultCallback hit = castRay(world, starts[ray], starts[ray] + down);
		if (!hit.hasHit())
			continue;
		if (ray == SHADOW_RAYS - 1)
		{
			underHit = true;
			underFraction = hit.m_closestHitFraction;
		}
		const btVector3& n = hit.m_hitNormalWorld;
		bool seen = false;
		for (int earlier = 0; earlier < hits; ++earlier)
			seen = seen || normals[earlier].distance2(n) < SAME_NORMAL_SQ;
		normals[hits++] = n;
		if (n.z() != 1.0f && !seen)
			sum += n;
	}
	if (!underHit)
	{
		m_currentHeight = 0.0f;
		m_currentShadowOrientation.set(0, 0, 90);
		m_playerShadowPosition.set(0, 0, SIDEWALK_FEET - m_halfHeight);
		return;
	}
	m_currentHeight = btMax(-down.z() * underFraction - SHADOW_LIFT, MIN_SHADOW_HEIGHT);
	const btVector3 n = sum.length2() > 0.0f ? sum.normalized() : btVector3(0, 0, 1);
	m_currentShadowOrientation = GetPlayerToSurfaceOrientation(n.x(), n.y(), n.z());
	m_playerShadowPosition = toVector(n) * SHADOW_ABOVE_GROUND + rotationToVertical();
}

void Skater::DrawCollisionRays()
{
	zaz::video::IVideoDriver* driver = debugLineDriver();
	if (!driver)
		return;
	// How far along each ray the collision reactions act: the ground limit downwards, a wall's reach ahead
	// and beside.
	const struct
	{
		int ray;
		btScalar reach;
	} rays[] = {{RayInfo::Down, m_groundCollisionLimit}, {RayInfo::Front, FRONT_REACH}, {RayInfo::Left, SIDE_REACH},
	            {RayInfo::Right, SIDE_REACH}, {RayInfo::DownFrontWheel, m_groundCollisionLimit},
	            {RayInfo::DownBackWheel, m_groundCollisionLimit}};
	const zaz::video::SColor colour(100, 0, 0, 255);
	for (const auto& r : rays)
	{
		const btVector3& from = m_raySource[r.ray];
		const btVector3 to = from + (m_rayTarget[r.ray] - from) * r.reach;
		driver->draw3DLine(toVector(from), toVector(to),
			colour);
	}
}

void Skater::DrawLandingRays()
{
	zaz::video::IVideoDriver* driver = debugLineDriver();
	if (!driver)
		return;
	using zaz::core::vector3df;
	const zaz::video::SColor colour(100, 0, 255, 255);
	// A cross lying over the predicted landing spot.
	const vector3df spot = toVector(landingVec) + vector3df(0, 0, 10);
	driver->draw3DLine(spot + vector3df(-100, 100, 0), spot + vector3df(100, -100, 0), colour);
	driver->draw3DLine(spot + vector3df(-100, -100, 0), spot + vector3df(100, 100, 0), colour);
	// A small three-axis mark at each point of the predicted flight.
	for (int i = 0; i < m_pointsCount; ++i)
	{
		const vector3df point = toVector(m_landingPoints[i]);
		for (const vector3df& arm : {vector3df(10, 0, 0), vector3df(0, 10, 0), vector3df(0, 0, 10)})
			driver->draw3DLine(point - arm, point + arm, colour);
	}
}
