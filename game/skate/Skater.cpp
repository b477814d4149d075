// Skater: construction and teardown, the physics reset, input latches, game events and the camera target.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "challenge/Challenge.h"
#include "core/Logs.h"
#include "data/FileManager.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "replay/ReplayManager.h"
#include "script/ISoundManager.h"
#include "skate/SkaterResource.h"
#include "skate/SkaterServices.h"
#include "world/colObjectProperty.h"

#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "world/BulletVectors.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// Builds a skater in a fixed order and takes it apart again, turns its physics pose into
// directions and angles for cameras, and copies its state for the chase camera. The pose starts as
// a yaw in degrees and a position on the level object; InitPhysic writes both into the ghost's
// transform, which GetFront, GetRight and the orientation getters then read. Create is the factory
// and drops a skater whose model gave no root node. PlaceOnGround makes the first ray probe and
// snaps the skater to the floor.
const float DEG_TO_RAD = 0.017453292f;
const float RAD_TO_DEG = 57.295776f;
//! Input events the skater listens to, in the order it subscribes.
const int s_skaterEvents[] = {EventId::EvAcceleration, EventId::EvKeyboard, EventId::EvStickMove,
                              EventId::EvStickReleased, EventId::EvStickPressed, EventId::EvVirtualButton};
} // namespace

// The order of the steps matters. The model loads first so that the phone has a root to hang from,
// the angles are zeroed before Init applies the spawn point, and InitPhysic needs the yaw and
// position Init leaves. The board must exist before it is registered for replay, and readTuning
// uses the statistics initCharacterVariables computes.
Skater::Skater(const char* model, const char* anim, const char* gmap, const char* spawnPoint, ChaseCamera* camera,
	btPairCachingGhostObject* ghost, btBoxShape* shape)
	: AnimatedWorldObject(-1), btKinematicCharacterController(ghost, shape, 0.0f, btVector3(0, 0, 1)), m_camera(camera)
{
	m_firstFunctionIdx = RegisterScriptTable(*this, s_functions);
	m_flags = 1;
	// Bullet's vectors, quaternions and transforms start with indeterminate values, so the ray
	// arrays here and the floor history below are filled by hand.
	for (int ray = 0; ray < RayInfo::nbRays; ++ray)
	{
		m_rayLambda[ray] = 0.0f;
		m_raySource[ray] = m_rayTarget[ray] = m_rayNormal[ray] = btVector3(0, 0, 0);
	}
	m_groundCollisionLimit = GROUND_LIMIT;
	m_heightFromFloor = -1.0f; // not measured yet
	// Names longer than 63 characters would be cut, but the buffer stays terminated.
	std::snprintf(m_respawnGmap, sizeof(m_respawnGmap), "%s", DEFAULT_START_MAP);
	std::snprintf(m_respawnName, sizeof(m_respawnName), "%s", DEFAULT_START_POINT);
	for (int i = 0; i < FLOOR_HISTORY; ++i)
	{
		m_previousFloorPositions[i].setZero();
		m_previousOrientation[i] = btQuaternion::getIdentity();
	}
	m_previousTransform.setIdentity();

	loadModelWithoutMipMaps(model, anim);
	loadCellphone();
	ResetSkater();
	LevelObject::Init(gmap, spawnPoint);
	m_halfHeight = m_controllerHalfHeight = HALF_HEIGHT;
	// Intended: wrong result: a ghost sweep sees only bodies already overlapping the ghost's bounds, so the skater passed into or through a wall nearer than one step; the step sweeps the whole world.
	setUseGhostSweepTest(false);
	InitPhysic();
	if (m_rootSceneNode)
		m_rootSceneNode->setVisible(true);
	LoadSkateboard();
	LoadPlayerAutomat();
	m_skaterRegularNode = FindSceneNode("skater");
	m_skaterGoofyNode = FindSceneNode("skater_goofy");
	m_skaterRootNode = FindSceneNode("root");
	startInChosenStance();

	if (EventManager* bus = SkaterServices::Get().bus)
		for (int id : s_skaterEvents)
			bus->attach(id, this);
	initCharacterVariables();
	if (ReplayManager* replay = SkaterServices::Get().replay)
	{
		// A replay frame holds the skater's record before the board's.
		replay->Register(this);
		replay->Register(m_skateboard.get());
	}
	readTuning();
	bindChallengeServices(true);
}

IWorldSkater* Skater::Create(const SkaterSpawn& spawn)
{
	// The controller base is built on the ghost and its box, so nothing is constructed without
	// both.
	if (!spawn.ghost || !spawn.box)
		return nullptr;
	// Without a model named by the world, the chosen character's own.
	std::string model = spawn.model;
	const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(SkaterServices::Get().Character()));
	if (model.empty() && resource)
		model = resource->m_daeFile;
	auto* skater = new Skater(model.c_str(), spawn.animation.c_str(), spawn.spawnWorld.c_str(),
		spawn.spawnPoint.c_str(), spawn.camera, spawn.ghost, spawn.box);
	if (skater->m_rootSceneNode)
		return skater;
	Logs::warning(("Skater: the model " + model + " cannot be built; the level has no skater").c_str());
	// The destructor also undoes the event, replay and challenge hookups that the constructor has
	// already made.
	delete skater;
	return nullptr;
}

// Undoes the constructor's hookups while the members still exist: m_skateboard is freed only after
// this body, so its pointer still serves for Unregister. The events are detached from the same
// list they were attached from.
Skater::~Skater()
{
	bindChallengeServices(false);
	if (ReplayManager* replay = SkaterServices::Get().replay)
	{
		replay->Unregister(this);
		replay->Unregister(m_skateboard.get());
	}
	delete m_cellphone; // detaches its node from the skater's root
	if (ISoundManager* sound = SkaterServices::Get().sound)
		sound->stopAllSounds(0, true);
	if (EventManager* bus = SkaterServices::Get().bus)
		for (int id : s_skaterEvents)
			bus->detach(id, this);
	// A run left in the middle of a challenge ends it: its objects, collectables and timer go with it.
	deinitChallenge();
}

// The mip-map option belongs to the whole driver, so its old value is saved and put back after the
// load; otherwise later textures would lose their mip-maps too. Without a driver the load still
// runs.
void Skater::loadModelWithoutMipMaps(const char* model, const char* anim)
{
	zaz::video::IVideoDriver* driver = SkaterServices::Get().VideoDriver();
	const bool mipMaps = driver && driver->getOption(zaz::video::EVDO_CREATE_TEXTURE_MIPMAPS);
	if (driver)
		driver->setOption(zaz::video::EVDO_CREATE_TEXTURE_MIPMAPS, false);
	AnimatedWorldObject::Load(model, anim);
	if (driver)
		driver->setOption(zaz::video::EVDO_CREATE_TEXTURE_MIPMAPS, mipMaps);
}

// One file serves as both model and clips. When it gives no root node, m_cellphone still points to
// an object, so users must check its node and not just the pointer.
void Skater::loadCellphone()
{
	m_cellphone = new AnimatedWorldObject(-1);
	m_cellphone->Load(CELLPHONE_MODEL, CELLPHONE_MODEL);
	if (!m_cellphone->m_rootSceneNode)
		return;
	m_cellphone->m_rootSceneNode->setVisible(false);
	if (m_rootSceneNode)
		m_rootSceneNode->addChild(m_cellphone->m_rootSceneNode);
}

void Skater::readTuning()
{
	const SkaterServices& services = SkaterServices::Get();
	// Tuning values are whole percentages: 85 becomes 0.85.
	auto percent = [&](const char* key) { return static_cast<float>(services.Constant(key)) * 0.01f; };
	m_turnSpeed = services.Constant("turnSpeed");
	m_turnSpeedCharging = services.Constant("turnSpeedCharging");
	m_airTurnSpeed = services.Constant("turnSpeedInAir");
	m_airTurnSpeedVert = services.Constant("turnSpeedInAirVert");
	m_accelIntensityThreshold = percent("accelerationIntensityThreshold");
	m_breakingIntensityThreshold = percent("breakingIntensityThreshold");
	m_vertThreshold = percent("VertTreshold");
	m_vertJumpThreshold = percent("VertJumpTreshold");
	m_PowerSlideGravityMultiplier = percent("PowerSlideGravityMultiplier");
	m_skaterAggregatedStats.ComputeSpeedTables([&](const char* key) { return services.Constant(key); });
	// The statistic is in milliseconds, the duration in seconds: 1500 becomes 1.5.
	m_hangTimeDuration = static_cast<float>(m_skaterAggregatedStats.m_charAirFocus) * 0.001f;
}

// Rebuilds the ghost's pose from yaw and position alone, so the skater starts upright whatever its
// pitch or roll was, then clears movement, input latches and jump state.
void Skater::InitPhysic()
{
	m_previousMovement.setZero();
	m_turnAngle = m_yaw * DEG_TO_RAD;
	btTransform pose;
	pose.setIdentity();
	pose.setRotation(btQuaternion(btVector3(0, 0, 1), m_turnAngle));
	pose.setOrigin(toBullet(m_position));
	m_ghostObject->setWorldTransform(pose);
	ResetControlUpdate();
	m_objectColliding[RayInfo::Down] = m_objectColliding[RayInfo::Front] = nullptr;
	// Fraction 1 means the ray ran its full length without a hit; a 0 would lie under the ground
	// limit and read as contact.
	m_rayLambda[RayInfo::Down] = m_rayLambda[RayInfo::Front] = 1.0f;
	// Inside such a warp zone the speed carries over; everywhere else the skater starts from rest.
	if (!SkaterServices::Get().IsInWarpDontStopZone())
		m_currentSpeed = m_maxSpeed = 0.0f;
	m_HangTimeTimer = 0;
	m_HangTimeDone = m_isDrowned = false;
	m_jumpDirection.setZero();
	m_jumpTime = -1.0f;
}

void Skater::ResetControlUpdate()
{
	m_forward = m_backward = m_left = m_right = 0;
	m_actionA = m_actionB = m_actionC = 0;
}

// The rays must be cast first, because SetOnGround snaps to the floor the Gravity ray found; the
// scene node is updated last so that it shows the snapped pose.
void Skater::PlaceOnGround(btCollisionWorld* world)
{
	m_world = world;
	CastAllRays(world, PLACEMENT_RAY_STEP);
	SetOnGround(world);
	UpdateSceneNode();
}

// --- Camera target ---------------------------------------------------------------------------------

zaz::core::vector3df Skater::GetTargetVelocity()
{
	return toVector(m_previousMovement);
}

// Indexing a btMatrix3x3 gives a row, not a column. For a turn t about z, row 1 is (sin t, cos t,
// 0): 0 degrees faces +y and 90 degrees faces +x.
zaz::core::vector3df Skater::GetFront()
{
	return toVector(m_ghostObject->getWorldTransform().getBasis()[1]);
}

// Row 0 is (cos t, -sin t, 0) for the same turn, so at 90 degrees, facing +x, right is -y.
zaz::core::vector3df Skater::GetRight()
{
	return toVector(m_ghostObject->getWorldTransform().getBasis()[0]);
}

zaz::core::vector3df Skater::GetTargetOrientation()
{
	btQuaternion q;
	m_ghostObject->getWorldTransform().getBasis().getRotation(q);
	return GetTargetOrientation(q);
}

zaz::core::vector3df Skater::GetTargetOrientation(const btQuaternion& q)
{
	const float x = q.x(), y = q.y(), z = q.z(), w = q.w();
	const float s = z * x - w * y;
	float angleX, angleZ;
	// The band starts at a pitch of about 88.9 degrees, where asin(0.9998) lies; the whole shared
	// turn goes to the yaw and the roll is set to 0.
	if (s >= 0.4999f || s <= -0.4999f) // at a pole the yaw and roll share one axis
	{
		angleZ = 2.0f * std::atan2(x, w);
		if (s < 0.0f)
			angleZ = -angleZ;
		angleX = 0.0f;
	}
	else
	{
		angleZ = std::atan2(2.0f * (y * x + w * z), x * x - y * y - z * z + w * w);
		angleX = std::atan2(2.0f * (z * y + w * x), z * z + w * w - x * x - y * y);
	}
	// Rounding can push the product slightly past 1, where asin would return NaN, hence the clamp.
	const float angleY = std::asin(btClamped(-2.0f * s, -1.0f, 1.0f));
	zaz::core::vector3df degrees(angleX * RAD_TO_DEG, angleY * RAD_TO_DEG, angleZ * RAD_TO_DEG);
	// Half a turn is added without leaving 0 to 360 for ordinary yaws: 0 becomes 180, 90 becomes
	// 270 and -90 becomes 90.
	degrees.Z = degrees.Z < 180.0f ? degrees.Z + 180.0f : degrees.Z - 180.0f;
	return degrees;
}

zaz::core::vector3df Skater::GetTargetOrientationForCamera() const
{
	return GetTargetOrientationForCamera(m_ghostObject->getWorldTransform().getBasis());
}

zaz::core::vector3df Skater::GetTargetOrientationForCamera(const btMatrix3x3& m)
{
	float yaw = std::atan2(m[1][0], m[0][0]);
	const float pitch = std::asin(btClamped(-m[2][0], -1.0f, 1.0f));
	float roll = std::atan2(m[2][1], m[2][2]);
	if (std::fabs(pitch) == SIMD_HALF_PI)
	{
		// Straight up or down the yaw and roll share an axis: each moves by a half turn towards zero.
		yaw += yaw > 0.0f ? -SIMD_PI : SIMD_PI;
		roll += roll > 0.0f ? -SIMD_PI : SIMD_PI;
	}
	// Yaw lies within -180 to 180, so the sum is never negative and fmod only folds 360 back to 0.
	zaz::core::vector3df degrees(roll * RAD_TO_DEG, pitch * RAD_TO_DEG, std::fmod(180.0f + yaw * RAD_TO_DEG, 360.0f));
	// X: how far the nose (the front row) leaves the level plane, from its level direction.
	const btVector3 front = m[1];
	btVector3 level(front.x(), front.y(), 0.0f);
	if (level.length2() > 0.0f)
		level.normalize();
	const float dx = level.x() - front.x(), dy = level.y() - front.y(), dz = front.z();
	// The squared gap of 0.0001 is a lean of roughly 0.6 degrees; anything smaller counts as
	// level.
	if (dx * dx + dy * dy + dz * dz > 0.0001f)
	{
		const float c = btClamped(level.x() * front.x() + level.y() * front.y(), -1.0f, 1.0f);
		// A nose 30 degrees up gives c = 0.866 and X = 330; 30 degrees down gives -330, the same
		// angle as 30. Pointing straight up, level stays zero, so c is 0 and X is 270.
		degrees.X = 360.0f - std::acos(c) * RAD_TO_DEG;
		if (front.z() < 0.0f)
			degrees.X = -degrees.X;
	}
	else
	{
		degrees.X = 0.0f;
	}
	return degrees;
}

// Scales only the returned value and leaves m_currentSpeed alone: at 1000 with a factor of 60 it
// reports 600. The ray fraction is tested as well because the down ray can see grass while the
// skater is still above it.
float Skater::GetSpeed()
{
	const colObjectProperty* ground = RayRecord(RayInfo::Down);
	const bool onGrass = ground && ground->First() == colObjectProperty::GRASS &&
	                     m_rayLambda[RayInfo::Down] < m_groundCollisionLimit;
	if (onGrass && !m_isInManual && !m_isOnGrind && !m_isOnLip)
		return m_currentSpeed * 0.01f * static_cast<float>(SkaterServices::Get().Constant("grassSpeedFactor"));
	return m_currentSpeed;
}

// Refills one mutable snapshot and returns a reference to it, so the next call overwrites what an
// earlier caller holds. The ghost and the object under the down ray are passed as plain pointers,
// not copies.
const ChaseTargetState& Skater::GetChaseState() const
{
	ChaseTargetState& state = m_chaseState;
	state.m_isOnLip = m_isOnLip;
	state.m_isOnGrind = m_isOnGrind;
	state.m_isOnSpline = m_isOnSpline;
	state.m_isDropIn = m_isDropIn;
	state.m_jumpTime = m_jumpTime;
	state.m_isJumping = m_isJumping;
	state.m_isJumpingOntoRamp = m_isJumpingOntoRamp;
	state.m_isOnSlope = m_isOnSlope;
	state.m_isDoingAir = m_isDoingAir;
	state.m_inAirFromVert = m_inAirFromVert;
	state.m_hasReachedTop = m_hasReachedTop;
	state.m_isGoingVertical = m_isGoingVertical;
	state.m_cameraCW = m_cameraCW;
	state.m_cameraTransfer = m_cameraTransfer;
	state.m_isLeftCritical = m_isLeftCritical;
	state.m_isRightCritical = m_isRightCritical;
	state.m_wallCollisionDistanceFromLastGroundPosition = m_wallCollisionDistanceFromLastGroundPosition;
	for (int side = 0; side < 2; ++side)
	{
		state.m_collisionStatus[side].distance = m_collisionStatus[side].distance;
		state.m_collisionStatus[side].distance2 = m_collisionStatus[side].distance2;
	}
	state.m_headLookPitchAngle = m_headLookPitchAngle;
	state.m_frontBeforeJump = m_frontBeforeJump;
	state.m_lastOnGroundPosition = m_lastOnGroundPosition;
	state.m_groundCollisionLimit = m_groundCollisionLimit;
	state.m_heightFromFloor = m_heightFromFloor;
	for (int ray = 0; ray < ChaseTargetState::RAY_COUNT; ++ray)
		state.m_rayLambda[ray] = m_rayLambda[ray];
	state.m_objectUnderDownRay = m_objectColliding[RayInfo::Down];
	state.m_position = m_position;
	state.m_linearVelocity = toVector(m_previousMovement);
	state.m_ghostObject = m_ghostObject;
	return state;
}
