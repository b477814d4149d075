// Skater physics step: the three calls of each step, the forward-and-strafe sweep with sliding collision,
// the ground snap and the scene node that follows the physics pose.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "replay/ReplayManager.h"
#include "skate/GroundKinds.h"
#include "skate/SkaterServices.h"
#include "world/colObjectProperty.h"

#include "ISceneNode.h"

#include <cmath>

namespace
{
//! A step longer than this (s) is skipped whole.
const btScalar MAX_STEP = 1.0f;
//! Turning weights the static turn clip by 1 - |angle| / 45.
const float TURN_WEIGHT_PER_DEGREE = 0.022222223f;
//! Sub-steps of the sweep are this many box half widths long (margin included).
const btScalar SUB_STEP_WIDTHS = 1.5f;
const int MAX_SWEEPS = 10;
const btScalar MIN_SWEEP_FRACTION = 0.01f;
//! Ground limits of the Down ray: plain ground with a record, and mega ramps off and during a jump.
const float GROUND_LIMIT_RECORD = 0.105f;
const float GROUND_LIMIT_MEGA_RAMP = 0.145f;
//! Penetration recovery moves a fifth of each contact's distance; a contact closer than the touching
//! distance counts as pushed by a tenth of a unit more.
const btScalar PENETRATION_RECOVERY = 0.2f;
const btScalar TOUCHING_DISTANCE = 0.001f;
const btScalar TOUCHING_PUSH = 0.1f;

//! A surface whose normal is this close to square with a sweep (or turned away from it) is one the box moves along
//! or away from, not into.
const btScalar ALONG_SURFACE = 1e-3f;

//! A face whose normal rises less than this stands upright.
const btScalar UPRIGHT_FACE_Z = 0.3f;

//! Whether a face of `object` whose normal is `normal` stands upright, and `object` is neither a wall nor a rail: the
//! wall ride and the crash answer those; a flight is only stopped by the rest (a screen, a ramp's end).
bool isUprightFaceOfNoWall(const btVector3& normal, const btCollisionObject* object)
{
	return std::fabs(normal.z()) <= UPRIGHT_FACE_Z &&
	       !GroundKinds::IsWallOrRail(static_cast<const colObjectProperty*>(object->getUserPointer()));
}

//! The closest convex hit that is not the skater's own ghost and that the sweep moves into; of everything, or only of
//! the upright faces of what is neither a wall nor a rail.
class ClosestSweepNotMe : public btCollisionWorld::ClosestConvexResultCallback
{
public:
	enum Meets
	{
		EVERYTHING,
		UPRIGHT_FACES_OF_NO_WALL
	};

	ClosestSweepNotMe(btCollisionObject* me, const btVector3& sweep, Meets meets = EVERYTHING)
		: btCollisionWorld::ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), m_me(me),
		  m_sweep(sweep.fuzzyZero() ? sweep : sweep.normalized()), m_meets(meets)
	{
	}

	btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
	{
		if (result.m_hitCollisionObject == m_me)
			return 1.0f;
		// A surface the box rests against is reported at once whatever the sweep's way.
		const btVector3 normal = normalInWorldSpace
		                             ? result.m_hitNormalLocal
		                             : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
		if (normal.dot(m_sweep) > -ALONG_SURFACE)
			return 1.0f;
		if (m_meets == UPRIGHT_FACES_OF_NO_WALL && !isUprightFaceOfNoWall(normal, result.m_hitCollisionObject))
			return 1.0f;
		return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
	}

private:
	btCollisionObject* m_me;
	btVector3 m_sweep;
	Meets m_meets;
};

//! How deep into an upright face the box may be left: what the sweeps' margins leave when they touch.
const btScalar OUT_OF_FACE = 0.5f;
//! The most moves out of faces in a step: a box in a corner is moved out of each of its two faces.
const int MOST_MOVES_OUT = 3;
//! A face is left along a way out at least this much along its own (cos 60 degrees): a wall further ahead of the
//! skater than that is met head on.
const btScalar LEFT_ACROSS = 0.5f;

//! The deepest overlap of the skater's box with a face standing across its ground (`up`: the way out of that
//! ground), and the way out of it along that ground. A face of a wall or a rail counts only on the ground (where
//! the skater heads along `heading`), and it is left only across the heading: one ahead is met by the rays, whose
//! reaction turns the skater along it; in the air the wall ride and the crash answer walls.
class DeepestOverlapWithAnUprightFace : public btCollisionWorld::ContactResultCallback
{
public:
	DeepestOverlapWithAnUprightFace(const btCollisionObject* me, const btVector3& up, bool onGround,
	                                const btVector3& heading)
		: m_me(me), m_up(up), m_onGround(onGround), m_heading(heading)
	{
		m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
		m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
	}

	btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
	                         const btCollisionObjectWrapper* b, int, int) override
	{
		const bool meFirst = a->getCollisionObject() == m_me;
		const btCollisionObject* other = meFirst ? b->getCollisionObject() : a->getCollisionObject();
		// The normal points from the second object to the first: out of the face when the box is first.
		const btVector3 out = meFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
		const btScalar depth = -point.getDistance();
		if (depth <= m_depth || std::fabs(out.dot(m_up)) > UPRIGHT_FACE_Z)
			return 0.0f;
		btVector3 away = out - m_up * out.dot(m_up);
		if (GroundKinds::IsWallOrRail(static_cast<const colObjectProperty*>(other->getUserPointer())))
		{
			if (!m_onGround)
				return 0.0f;
			away -= m_heading * away.dot(m_heading);
		}
		// The way out along `away` as far as the face's own way out needs; a face met nearly head on is not left.
		const btScalar share = away.fuzzyZero() ? 0.0f : away.normalized().dot(out);
		if (share < LEFT_ACROSS)
			return 0.0f;
		m_depth = depth;
		m_out = away.normalized() * (depth / share);
		return 0.0f;
	}

	btScalar depth() const { return m_depth; }
	const btVector3& wayOut() const { return m_out; }

private:
	const btCollisionObject* m_me;
	btVector3 m_up;
	bool m_onGround;
	btVector3 m_heading;
	btScalar m_depth = 0.0f;
	btVector3 m_out{0, 0, 0};
};

bool isQuarterPipe(int kind)
{
	return kind >= colObjectProperty::QP_RAMP_1M && kind <= colObjectProperty::QP_MEGA_RAMP;
}
} // namespace

bool compare(int a, int b, int c)
{
	return b < a + c;
}

void readjustoccurences(int* list, int count, int pos, int adjust)
{
	for (int i = 0; i < count; ++i)
		if (pos < list[i] + adjust)
			list[i] += adjust;
}

void Skater::UpdatePrePhysic(int ms)
{
	if (ms <= 0)
		return;
	// A trick queued after a wall collision ends the collision: the clip that played before it comes back.
	if (!m_trickSequence.empty() && m_isWallCollision)
	{
		m_isWallCollision = m_isSlowingAfterWallCollision = m_isNeedSlowingAfterWallCollision = false;
		m_timeSlowAfterCollision = 0.0f;
		SetAnim(m_beforeCollisionAnim.name.c_str(), m_beforeCollisionAnim.loop, 200.0f, 1.0f, 1.0f);
	}
}

void Skater::updateAction(btCollisionWorld* world, btScalar dt)
{
	if (dt > MAX_STEP)
		return;
	m_world = world;
	MoveAndReact(world, dt);
	SkaterPreStep(world);
	if (m_walkDirection.length() > 0.0f)
	{
		// The step may move the skater but never turns it.
		const btMatrix3x3 rotation = m_ghostObject->getWorldTransform().getBasis();
		SkaterStepForwardAndStrafe(world, m_walkDirection);
		m_ghostObject->setWorldTransform(btTransform(rotation, m_currentPosition));
	}
	// Intended: wrong result: the box turned to the skater's heading was left in an upright face the sweep of the box
	// square to the world let it reach, or a turn swung it into (its tail into the street's rim as it turned away from
	// it, 10 to 20 deep for frames); it is moved out along its ground.
	moveTheBoxOutOfUprightFaces(world);
	CalcGroundDistAndRot(world);
	if (m_bSetOnGround)
	{
		SetOnGround(world);
		m_bSetOnGround = false;
	}
	CastAllRays(world, dt);
	UpdateGroundCollision(world);
	m_raysCastOnGround = OnGround();
	UpdateWallCollision(world);
	UpdateHints();
}

void Skater::SkaterPreStep(btCollisionWorld*)
{
	m_touchingContact = false;
	m_touchingNormal.setZero();
	m_collidedObject = nullptr;
	m_currentPosition = m_targetPosition = m_ghostObject->getWorldTransform().getOrigin();
}

bool Skater::SRecoverFromPenetration(btCollisionWorld* world)
{
	btHashedOverlappingPairCache* cache = m_ghostObject->getOverlappingPairCache();
	world->getDispatcher()->dispatchAllCollisionPairs(cache, world->getDispatchInfo(), world->getDispatcher());
	m_currentPosition = m_ghostObject->getWorldTransform().getOrigin();
	bool penetration = false;
	btManifoldArray manifolds;
	btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
	for (int i = 0; i < pairs.size(); ++i)
	{
		if (!pairs[i].m_algorithm)
			continue;
		manifolds.resize(0);
		pairs[i].m_algorithm->getAllContactManifolds(manifolds);
		for (int j = 0; j < manifolds.size(); ++j)
		{
			const btPersistentManifold* manifold = manifolds[j];
			const bool ghostFirst = manifold->getBody0() == m_ghostObject;
			const btScalar sign = ghostFirst ? -1.0f : 1.0f;
			// Intended: wrong result: with the ghost second in its pair, the skater was recorded as touching itself, not the wall.
			const btCollisionObject* other = ghostFirst ? manifold->getBody1() : manifold->getBody0();
			for (int p = 0; p < manifold->getNumContacts(); ++p)
			{
				const btManifoldPoint& point = manifold->getContactPoint(p);
				const btVector3 normal = point.m_normalWorldOnB * sign;
				m_touchingNormal = btVector3(normal.x(), normal.y(), normal.z());
				m_collidedObject = const_cast<btCollisionObject*>(other);
				btScalar distance = point.getDistance();
				if (distance > -TOUCHING_DISTANCE && distance < TOUCHING_DISTANCE)
					distance += distance > 0.0f ? TOUCHING_PUSH : -TOUCHING_PUSH;
				m_currentPosition += normal * distance * PENETRATION_RECOVERY;
				m_touchingNormal.setZ(0.0f);
				penetration = true;
			}
		}
	}
	btTransform pose = m_ghostObject->getWorldTransform();
	pose.setOrigin(m_currentPosition);
	m_ghostObject->setWorldTransform(pose);
	return penetration;
}

void Skater::UpdatePostPhysic(int ms)
{
	if (ms < 1)
		return;
	// A free-flying debug camera freezes the skater's scripts, not its animations or pose.
	if (!(m_camera && m_camera->m_bEnableFreeCamera && m_camera->m_bEnableUpdateFreeCamera))
		UpdateScript(ms);
	if ((m_left || m_right) && m_isAnimAngleWeight)
	{
		// The board leans into the turn with the skater: both blend their turn clips alike.
		const float weight = 1.0f - std::fabs(m_angle) * TURN_WEIGHT_PER_DEGREE;
		SetStaticAnimWeight(weight);
		if (m_skateboard)
			m_skateboard->SetStaticAnimWeight(weight);
	}
	AnimatedWorldObject::Update(ms);
	const btTransform& pose = m_ghostObject->getWorldTransform();
	const btVector3 feet = pose.getOrigin() - pose.getBasis()[2] * m_halfHeight;
	m_position.set(feet.x(), feet.y(), feet.z());
	UpdateSceneNode();
}

void Skater::UpdateForPlayback(btCollisionWorld* world, float dt)
{
	m_world = world;
	CalcGroundDistAndRot(world);
	CastAllRays(world, dt);
	UpdateSceneNode();
}

zaz::core::quaternion Skater::GetShadowOrientation() const
{
	return QuaternionFromDegrees(m_currentShadowOrientation);
}

zaz::core::quaternion Skater::GetTargetRotation() const
{
	return m_rootSceneNode ? m_rootSceneNode->getRotation() : zaz::core::quaternion();
}

zaz::core::vector3df Skater::GetTargetOrientation(const zaz::core::quaternion& rotation) const
{
	// Through Bullet's conversion of the basis. Bullet's basis has the turned axes in its columns, the
	// transpose of the engine's matrix: that is the matrix of the inverse rotation.
	zaz::core::quaternion inverse(rotation);
	btMatrix3x3 basis;
	basis.setFromOpenGLSubMatrix(inverse.makeInverse().getMatrix().pointer());
	btQuaternion q;
	basis.getRotation(q);
	return GetTargetOrientation(q);
}

bool Skater::IsHoldingB() const
{
	return SkaterServices::Get().IsHoldingB();
}

void Skater::UpdateSceneNode()
{
	if (!m_rootSceneNode)
		return;
	m_oldPos = m_rootSceneNode->getAbsolutePosition();
	m_rootSceneNode->setPosition(m_position);
	const ReplayManager* replay = SkaterServices::Get().replay;
	if (!replay || replay->m_state != ReplayManager::PLAYBACK) // a replay sets the rotation itself
	{
		zaz::core::vector3df angles = GetTargetOrientation();
		if (m_manualTurningOverwrite && (!m_inAirFromVert || !m_landingTargetIsRamp || m_fromVertBigAngle))
		{
			btQuaternion q;
			m_manualOrientation.getBasis().getRotation(q);
			angles = GetTargetOrientation(q);
		}
		m_rootSceneNode->setRotation(QuaternionFromDegrees(angles));
	}
	m_rootSceneNode->updateAbsolutePosition(false);
	m_playerShadowPosition.Z += 5.0f;
}

void Skater::SkaterStepForwardAndStrafe(btCollisionWorld* world, const btVector3& move)
{
	const btScalar length = move.length();
	const btVector3 dir = length < SIMD_EPSILON ? btVector3(0, 0, 0) : move / length;
	const btBoxShape* box = static_cast<const btBoxShape*>(m_convexShape);
	const btScalar subStep = (box->getHalfExtentsWithoutMargin().x() + box->getMargin()) * SUB_STEP_WIDTHS;
	const int subSteps = static_cast<int>(length / subStep);
	const btVector3 start = m_currentPosition;
	// Growing sub-steps find thin obstacles a single long sweep would pass; the last one is the full move.
	for (int i = 0; i <= subSteps; ++i)
	{
		m_currentPosition = start;
		m_targetPosition = i == subSteps ? start + move : start + dir * subStep * btScalar(i + 1);
		if (m_touchingContact && dir.dot(m_touchingNormal) > 0.0f)
			updateTargetPositionBasedOnCollision(m_touchingNormal, 0.0f, 1.0f);
		sweepTowardsTarget(world, dir);
	}
}

void Skater::sweepTowardsTarget(btCollisionWorld* world, const btVector3& dir)
{
	btScalar fraction = 1.0f;
	for (int sweep = 0; sweep < MAX_SWEEPS && fraction > MIN_SWEEP_FRACTION; ++sweep)
	{
		ClosestSweepNotMe callback(m_ghostObject, m_targetPosition - m_currentPosition);
		sweepBox(world, btQuaternion::getIdentity(), callback);
		// Intended: wrong result: a flight swept the box square to the world whatever way the skater faced, and the box
		// turned across a wooden screen (which the rays, meeting walls only, let the box reach) reached up to 17 into it
		// and stayed there for frames; in a flight the box turned to the skater's heading is stopped by upright faces too.
		if (sweepsTheTurnedBox())
		{
			ClosestSweepNotMe turned(m_ghostObject, m_targetPosition - m_currentPosition,
			                         ClosestSweepNotMe::UPRIGHT_FACES_OF_NO_WALL);
			sweepBox(world, btQuaternion(btVector3(0, 0, 1), m_turnAngle), turned);
			if (turned.hasHit() && turned.m_closestHitFraction < callback.m_closestHitFraction)
				callback = turned;
		}
		fraction -= callback.m_closestHitFraction;

		if (!callback.hasHit() || m_isDropIn)
		{
			m_currentPosition = m_targetPosition;
			return;
		}
		m_collidedObject = const_cast<btCollisionObject*>(callback.m_hitCollisionObject);
		m_touchingContact = true;
		m_touchingNormal = callback.m_hitNormalWorld;
		// Intended: wrong result: a falling flight against a wooden screen kept flying into it, the skater pitched along a way
		// it did not go, came down leaning on the rim's foot and spun a quarter a frame until it crashed; the face stops it.
		if (sweepsTheTurnedBox() && isUprightFaceOfNoWall(callback.m_hitNormalWorld, callback.m_hitCollisionObject))
			stopTheFlightAgainst(callback.m_hitNormalWorld);
		if ((m_currentPosition - callback.m_hitPointWorld).length() > m_addedMargin)
			m_currentPosition.setInterpolate3(m_currentPosition, m_targetPosition, callback.m_closestHitFraction);
		// Intended: wrong result: the box was left resting on what it met, and a surface it rested on stopped it whichever way it then
		// moved (the sweep now passes those it does not move into), so a skater against a wall could neither slide along
		// it, nor round its end, nor leave it; the box stands off by the added margin.
		m_currentPosition += callback.m_hitNormalWorld * m_addedMargin;
		updateTargetPositionBasedOnCollision(callback.m_hitNormalWorld, 0.0f, 1.0f);
		const btVector3 remaining = m_targetPosition - m_currentPosition;
		if (remaining.length() <= SIMD_EPSILON || remaining.normalized().dot(dir) <= 0.0f)
			return;
	}
}

void Skater::sweepBox(btCollisionWorld* world, const btQuaternion& turn,
                      btCollisionWorld::ClosestConvexResultCallback& callback)
{
	const btTransform from(turn, m_currentPosition), to(turn, m_targetPosition);
	callback.m_collisionFilterGroup = m_ghostObject->getBroadphaseHandle()->m_collisionFilterGroup;
	callback.m_collisionFilterMask = m_ghostObject->getBroadphaseHandle()->m_collisionFilterMask;
	const btScalar margin = m_convexShape->getMargin();
	m_convexShape->setMargin(margin + m_addedMargin);
	const btScalar penetration = world->getDispatchInfo().m_allowedCcdPenetration;
	if (m_useGhostObjectSweepTest)
		m_ghostObject->convexSweepTest(m_convexShape, from, to, callback, penetration);
	else
		world->convexSweepTest(m_convexShape, from, to, callback, penetration);
	m_convexShape->setMargin(margin);
}

bool Skater::sweepsTheTurnedBox() const
{
	// A flight from a vert ramp, a crash and a drop-in keep their own pose to the ramp or the wall they met; on the
	// ground the box stands pitched with the slope, and the rays turn it along what it meets.
	return !OnGround() && !m_inAirFromVert && !m_isBailing && !m_isManualRespawn && !m_isDropIn;
}

void Skater::moveTheBoxOutOfUprightFaces(btCollisionWorld* world)
{
	// On a spline, in a crash, a put-back, a drop-in and a flight from a vert ramp the pose holds to the rail, the
	// fall or the ramp; in the air the walls' faces are the wall ride's and the crash's.
	if (m_isOnSpline || m_inAirFromVert || m_isBailing || m_isManualRespawn || m_isDropIn)
		return;
	const bool ground = OnGround();
	const btMatrix3x3 basis = m_ghostObject->getWorldTransform().getBasis();
	const btVector3 up = ground ? basis[2] : btVector3(0, 0, 1);
	const btVector3 forward = basis[1] - up * basis[1].dot(up);
	const btVector3 heading = forward.fuzzyZero() ? forward : forward.normalized();
	for (int move = 0; move < MOST_MOVES_OUT; ++move)
	{
		DeepestOverlapWithAnUprightFace deepest(m_ghostObject, up, ground, heading);
		world->contactTest(m_ghostObject, deepest);
		if (deepest.depth() <= OUT_OF_FACE)
			return;
		btTransform pose = m_ghostObject->getWorldTransform();
		pose.getOrigin() += deepest.wayOut();
		m_ghostObject->setWorldTransform(pose);
		if (!ground)
			stopTheFlightAgainst(deepest.wayOut());
	}
}

void Skater::stopTheFlightAgainst(const btVector3& face)
{
	// Still rising, the flight may yet clear the face (an ollie up onto a box meets its side first) and keeps its way.
	const btVector3 level = btVector3(face.x(), face.y(), 0.0f);
	if (level.fuzzyZero() || m_previousMovement.z() >= 0.0f)
		return;
	const btVector3 out = level.normalized();
	const btScalar into = m_previousMovement.dot(out);
	if (into < 0.0f)
		m_previousMovement -= out * into;
}

void Skater::UpdateGroundCollision(btCollisionWorld*)
{
	m_groundCollisionLimit = GROUND_LIMIT;
	const colObjectProperty* ground = RayRecord(RayInfo::Down);
	if (ground && !m_inAirFromVert)
	{
		bool quarterPipe = false;
		for (signed char kind : ground->m_properties)
			quarterPipe = quarterPipe || isQuarterPipe(kind);
		const int first = ground->First();
		if (quarterPipe)
			m_groundCollisionLimit = GROUND_LIMIT;
		else if (first == colObjectProperty::QP_MEGA_RAMP || first == colObjectProperty::MEGA_RAMP)
			m_groundCollisionLimit = m_jumpTime > 0.0f ? GROUND_LIMIT_RECORD : GROUND_LIMIT_MEGA_RAMP;
		else
			m_groundCollisionLimit = GROUND_LIMIT_RECORD;
	}
	// Intended: wrong result: the snap stood the skater on whatever its Down ray met, a wall's face or top too, which is no ground: it
	// hung on the face, or flew on along the top, held off the wall's box, and off the far side.
	const bool onAWall = GroundKinds::Of(ground) == colObjectProperty::WALL;
	if (m_rayLambda[RayInfo::Down] < m_groundCollisionLimit && m_jumpTime <= 0.0f && !m_isOnSpline && !onAWall)
	{
		btTransform pose = m_ghostObject->getWorldTransform();
		const btVector3 hit = m_raySource[RayInfo::Down].lerp(m_rayTarget[RayInfo::Down], m_rayLambda[RayInfo::Down]);
		pose.setOrigin(hit + pose.getBasis()[2] * m_halfHeight);
		m_ghostObject->setWorldTransform(pose);
	}
}
