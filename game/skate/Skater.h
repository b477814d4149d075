// Skater: the player's character during a run: a script runner, a camera target, an animated level object
// and a kinematic character of the collision world that senses the level with nine probe rays.
#ifndef GAME_SKATE_SKATER_H
#define GAME_SKATE_SKATER_H

#include "camera/ITargetable.h"
#include "script/ScriptFunction.h"
#include "events/IEventReceiver.h"
#include "script/SkateScriptWrapper.h"
#include "skate/Gear.h"
#include "skate/SkaterAggregatedStats.h"
#include "world/AnimatedWorldObject.h"
#include "world/IWorldSkater.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletCollisionCommon.h>

#include <deque>
#include <string>

class ChaseCamera;
class EvKeyboard;
class SkaterConfiguration;
class colObjectProperty;

//! The nine probe rays by index.
struct RayInfo
{
	enum ID
	{
		Down = 0,
		Front,
		Left,
		Right,
		DownFrontWheel,
		DownBackWheel,
		Gravity,
		Slope,
		Ahead,
		nbRays
	};
};

class Skater : public SkateScriptWrapper,
               public ITargetable,
               public AnimatedWorldObject,
               public btKinematicCharacterController,
               public IEventReceiver,
               public IWorldSkater
{
public:
	BT_DECLARE_ALIGNED_ALLOCATOR();

	//! Distance from the ghost origin down to the feet.
	static constexpr float HALF_HEIGHT = 80.0f;
	//! Down-ray fraction under which the skater touches the ground, as built and on plain floors.
	static constexpr float GROUND_LIMIT = 0.095f;
	//! Ray time steps of the first probe and of respawns (s).
	static constexpr float PLACEMENT_RAY_STEP = 0.1f;

	//! Builds the skater from its model and clip file, placed at the pose `spawnPoint` of the object map
	//! `gmap` (the origin when absent). The ghost and its box belong to the world manager, which has put
	//! the ghost in the collision world.
	Skater(const char* model, const char* anim, const char* gmap, const char* spawnPoint, ChaseCamera* camera,
		btPairCachingGhostObject* ghost, btBoxShape* shape);
	~Skater() override;
	//! The world manager's skater factory: a skater of the spawn's model at its start point; null, with a
	//! log line, when the model cannot be built (a level without a skater rather than one without a body).
	static IWorldSkater* Create(const SkaterSpawn& spawn);

	// --- Lifecycle --------------------------------------------------------------------------------
	//! Physics pose and motion state from the level-object pose (construction, respawns, challenges).
	void InitPhysic();
	void ResetSkater() { m_yaw = m_pitch = m_roll = 0.0f; }
	int GetType() override { return 1; }
	//! Runs the automata once.
	void UpdateScript(int ms) { Scriptable::Update(ms); }
	void setMeshCoordinates(float x, float y, float z) { m_position.set(x, y, z); }
	const btTransform& GetWorldTransform() const { return m_ghostObject->getWorldTransform(); }
	const btVector3& GetLinearVelocity() const { return m_previousMovement; }
	zaz::core::vector3df getShadowPosition() const { return m_playerShadowPosition; }
	zaz::core::vector3df getShadowOrientation() const { return m_currentShadowOrientation; }

	// --- Character ----------------------------------------------------------------------------------
	//! Loads the chosen character's record (writing it when missing or stale) and computes the statistics.
	void initCharacterVariables();
	//! Recomputes the statistics from the character's ratings and its chosen board parts on file.
	void initCharacterStats();
	//! The statistics from a record's gear (the chosen parts' library positions give their ratings).
	void ComputeStats(int character, const Gear& gear);

	// --- Respawn ------------------------------------------------------------------------------------
	static constexpr int FLOOR_HISTORY = 3;
	static constexpr int RESPAWN_NAME_CAPACITY = 64;
	//! The level's default start: where a respawn goes when nothing better is known.
	static constexpr const char* DEFAULT_START_MAP = "./wonderland.gmap";
	static constexpr const char* DEFAULT_START_POINT = "Skater_01_Position";
	//! Every 500 ms of virtual time on plain floor, the pose joins the floor history (newest first).
	void UpdateFloorHistory(zaz::u32 virtualNow);
	//! To the named point of an object map (a warp's target).
	void Respawn(const char* gmap, const char* name);
	//! To a spawn table's pose, the nearest respawn point, `position` (feet) with `turnAngle`, or the
	//! level's default start, in that order of choice; the orientation is not used.
	void Respawn(const zaz::core::vector3df* position, const zaz::core::quaternion* orientation, float turnAngle);
	//! To the running challenge's start point, or (finish) to the challenge-finish point.
	void ChallengeRespawn(bool finish);
	zaz::core::vector3df getRespawnPosition() const;
	float getRespawnTurnAngle() const { return m_previousTurnAngle[FLOOR_HISTORY - 1]; }
	zaz::core::quaternion getRespawnOrientation() const;

	// --- Input latches (set by the input handler, live for one frame of steps) -----------------------
	void ResetControlUpdate();
	void ActionA() { m_actionA = 1; }
	void ActionB() { m_actionB = 1; }
	void ActionC() { m_actionC = 1; }
	void ResetKeyPressed() { m_isAllKeyPressed = false; }
	bool IsAllKeyPressed() const { return m_isAllKeyPressed; }
	bool IsPossibleUp() const { return m_potentialUpPressed; }

	// --- Steering (angles in radians counter-clockwise from straight ahead, intensity 0 to 1) -------
	//! Steers unless the chase camera flies freely.
	void move(float angle, float intensity);
	void movePhysicsMode(float angle, float intensity);
	//! A tilt sample (overwritten false) or a balance input from the keys or the stick (true).
	void moveAccelerometer(float x, float y, float z, bool overwritten);

	// --- Physics step (the world manager's order: pre, collision pass, action, post) ----------------
	void UpdatePrePhysic(int ms);
	void updateAction(btCollisionWorld* world, btScalar dt) override;
	void UpdatePostPhysic(int ms);
	//! Copies the physics pose to the root scene node.
	void UpdateSceneNode();
	//! Moves the current position by `move` with sliding collision, recording what it hits.
	void SkaterStepForwardAndStrafe(btCollisionWorld* world, const btVector3& move);
	//! Chooses the ground limit for the floor under the skater and snaps onto it.
	void UpdateGroundCollision(btCollisionWorld* world);

	// --- Probe rays and ground contact -------------------------------------------------------------
	void CastAllRays(btCollisionWorld* world, btScalar dt);
	bool OnGround() const;
	bool IsLanded() const { return OnGround() || m_isOnSpline; }
	bool AnyWheelOnGround() const;
	int IsOnVehicle() const;
	//! Snaps onto the floor found by the Gravity ray; nothing without one.
	void SetOnGround(btCollisionWorld* world);
	void CalculateHeightFromFloor();
	//! Height of `position` above the floor; -1 over a void.
	float getHeightFromFloor(btCollisionWorld* world, const btVector3& position);
	//! Surface sound class of the ground.
	int GetSurface() const;
	//! The feet offset from the ghost origin along the up row.
	zaz::core::vector3df rotationToVertical() const;
	//! The property record of the object a ray hit; null when none.
	const colObjectProperty* RayRecord(int ray) const;

	// --- Movement hints (once per step after the rays) -------------------------------------------------
	void UpdateHints();

	// --- Script functions ---------------------------------------------------------------------------
	void FunctionCall(const CallFunc& call, int index) override;
	//! The camera effects the scripts start: the charge (on) or its end (off), and the skate effect.
	void Charge(bool on);
	void Skate();
	void script_dummy_fn(const CallFunc&) {}
	void script_ResetCharge(const CallFunc&);
	void script_IsLanded(const CallFunc&);
	void script_IsFalling(const CallFunc&);
	void script_IsIdle(const CallFunc&);
	void script_IsClimbing(const CallFunc&);
	void script_IsOnGrass(const CallFunc&);
	void script_getHeightFromFloor(const CallFunc&);
	void script_GetMaxSpeed(const CallFunc&);
	void script_IsStopped(const CallFunc&);
	void script_SetAccelerationEffect(const CallFunc&) {}
	void script_GetPlayerSpeed(const CallFunc&);
	void script_Skate(const CallFunc&) { Skate(); }
	void script_SetCharge(const CallFunc&) { Charge(true); }
	void script_UnsetCharge(const CallFunc&) { Charge(false); }
	void script_IsOnRamp(const CallFunc&);
	void script_IsOnQPRamp(const CallFunc&);
	void script_IsOnSidewalk(const CallFunc&);
	void script_GetZMovement(const CallFunc&);
	void script_IsInSharpTurnRight(const CallFunc&);
	void script_IsInSharpTurnLeft(const CallFunc&);
	void script_IsOnGrind(const CallFunc&);
	void script_IsManual(const CallFunc&);
	void script_IsAirTurning(const CallFunc&);
	void script_GetTrickScale(const CallFunc&);
	void script_GetChallengeId(const CallFunc&);
	void script_GetNPCChallengeId(const CallFunc&);
	void script_ResetPlayer(const CallFunc&);
	void script_GetCharacter(const CallFunc&);
	void script_GetCharacterName(const CallFunc&);
	void script_GetSurface(const CallFunc&);
	void script_IsInTutorial(const CallFunc&);
	void script_ChallengeRespawn(const CallFunc&);
	void script_InitChallengeEndPosition(const CallFunc&);
	static const ScriptFunction<Skater> s_functions[34];
	//! Speed class of the maximum speed: 1 to 5 for the classes' caps, 0 when stopped or none matches.
	int GetMaxSpeedClass() const;

	// --- Events and touches ------------------------------------------------------------------------
	//! Input events: the tutorial's input flags, and the development keys of a keyboard.
	bool onEvent(const IEvent* event, const EventManager* bus) override;
	//! Set while the speed classes are tuned with the development keys (the chase camera then ignores keys).
	static bool s_skaterBeingModified;
	void processTouch(long) { m_isUsed = true; }
	void processTouchRelease() { m_isUsed = false; }
	bool isUsed() const { return m_isUsed; }

	// --- Camera target -----------------------------------------------------------------------------
	zaz::core::vector3df GetTargetPosition() override { return m_position; }
	zaz::core::vector3df GetWorldPosition() const override { return m_position; }
	zaz::core::vector3df GetPreviousWorldPosition() const override { return m_oldPos; }
	zaz::core::vector3df GetTargetDirection() override { return m_direction; }
	zaz::core::vector3df GetTargetVelocity() override;
	zaz::core::vector3df GetTargetOrientation() override;
	//! Euler angles in degrees (x, y, z) of a rotation, the yaw turned by 180 degrees.
	static zaz::core::vector3df GetTargetOrientation(const btQuaternion& q);
	//! The ghost's rotation for a camera: yaw turned by 180 degrees, X how far the nose leaves the level.
	zaz::core::vector3df GetTargetOrientationForCamera() const;
	static zaz::core::vector3df GetTargetOrientationForCamera(const btMatrix3x3& rotation);
	zaz::scene::ISceneNode* GetTargetSceneNode() override { return m_rootSceneNode; }
	zaz::core::vector3df GetFront() override;
	zaz::core::vector3df GetRight() override;
	zaz::core::vector3df GetOffset() override { return m_offset; }
	void ResetOffset() override { m_offset.set(0, 0, 0); }
	void SetOffset(const zaz::core::vector3df& offset) override { m_offset = offset; }
	ITargetable* _GetTarget() override { return m_target; }
	void _SetTarget(ITargetable* target) override { m_target = target; }
	//! The current speed, scaled down on grass.
	float GetSpeed() override;
	int _GetType() override { return -1; }
	const ChaseTargetState& GetChaseState() const override;

	// --- The world's view ----------------------------------------------------------------------------
	zaz::scene::ISceneNode* GetRootSceneNode() override { return m_rootSceneNode; }
	zaz::scene::ISceneNode* GetSkateboardRootSceneNode() override { return nullptr; }
	ITargetable* GetTargetable() override { return this; }
	//! First probe, placement on the ground and scene update.
	void PlaceOnGround(btCollisionWorld* world) override;

	btCollisionObject* GetGhost() const { return m_ghostObject; }
	btScalar GetTurnAngle() const { return m_turnAngle; }
	void SetWalkDirection(const btVector3& walk) { m_walkDirection = walk; }

	//! The cut scenes' cellphone prop, hidden under the skater's root until a cut scene shows it.
	static constexpr const char* CELLPHONE_MODEL = "cell_cinematic.bdae";

	// --- Air: jump, flight, vert take-off, drop-in, wall ride, landing check, bails, landing prediction ---
	// The movement step calls requestAirTurn first in every step, then by regime: updateJumpArc while a jump
	// rises, turnInAir on a spline, updateBail while bailing, updateAirborne in the air (after the belt
	// drift); on the ground checkLanding (an air turn or a crash pending), updateDropInEnd and
	// endWallRideOnGround. Each works on the step's working transform and on m_previousMovement.
	//! One queued clip: name, loop, blend time (ms) and playing speed.
	struct AnimQ
	{
		std::string name;
		bool loop = false;
		float blend = 0.0f;
		float scale = 1.0f;
	};
	//! Room of a clip name, terminator included.
	static constexpr int CLIP_NAME_CAPACITY = 64;
	//! Entries of the predicted landing path.
	static constexpr int LANDING_POINTS = 256;
	//! The take-off clip of a jump and the base name its rising idle and descent clips are built from.
	struct JumpClips
	{
		char takeOff[CLIP_NAME_CAPACITY];
		char base[CLIP_NAME_CAPACITY];
	};
	//! Clips of a jump out of grind `grindType` (-1: none) or from the ground with take-off name `name`;
	//! a name too long for its suffixes falls back to "ollie".
	static JumpClips ChooseJumpClips(int grindType, bool frontside, const char* name, bool miniOllie);
	void script_Jump(const CallFunc& call);
	void script_setJumpMaxHeight(const CallFunc& call);
	void script_getJumpPeakHeight(const CallFunc& call);
	void script_GetInAirTurnAngle(const CallFunc& call);
	float GetDownHillJumpHLoss() const { return m_downHillJumpHLoss; }
	bool IsDownHill() const { return m_downHillJumpHLoss < -0.02f; }
	//! "Gravity" of "Player"; 0 when missing or not positive (no flight can be simulated then).
	static float Gravity();

	//! The air-turn request from the latched directions (every step, first).
	void requestAirTurn();
	//! One step of a rising jump: the vertical arc.
	void updateJumpArc(btTransform& xform, float dt);
	//! One airborne step: vert take-off or exit, flight path, drop-in, hang time, wall ride, free fall.
	void updateAirborne(btCollisionWorld* world, btTransform& xform, float dt);
	//! The landing check of the first ground step after an air turn or a crash; false ends the step.
	bool checkLanding(btTransform& xform, float dt);
	//! One step of a bail: the skater slides until the respawn, then stops.
	void updateBail(btTransform& xform, float dt);
	//! Ground step: a drop-in ends once the skater stops pitching further down.
	void updateDropInEnd(const btTransform& xform);
	//! Ground step: a wall ride still set ends.
	void endWallRideOnGround(btTransform& xform) { exitWallRide(xform); }

	//! Predicts the flight from `xform` (which a landing on a ramp may lift): where, when, on what.
	void predictLanding(btCollisionWorld* world, btTransform& xform);
	//! One prediction pass; false only when a vert pass meets a landing that is not a ramp.
	bool predictLandingPass(btCollisionWorld* world, btTransform& xform, float deltaTime, bool fromVert);
	//! The per-step air turn; at most once per movement step.
	btTransform turnInAir(const btTransform& xform);
	//! Steps off a rail to the side with the better floor.
	void manageRailLanding(btCollisionWorld* world);
	//! True when no ground lies under the next step's position.
	bool predictNextFrameAir(btCollisionWorld* world);

	// Owned elsewhere (surface orientation, balance, tricks, stance, speed classes).
	btQuaternion getCollidedOrientation(float dt, bool fromVert, btTransform& trans, bool turned);
	void stopBalance(bool landed);
	void ClearTrickSequence();
	void BailTrick();
	void ChangeGoofiness();
	int GetMaxSpeedIndice() const;
	void SetAnim(const char* name, bool loop, float blend, float scale, float scaleSkateboard);
	void PlayCurAnimFromStart() override;

	// Steps of the air code.
	void startJumpClips(const CallFunc& call);
	void leaveSplineByJump();
	void noLandingPredicted();
	void recordLandingPoint(const btVector3& point);
	//! A landing found by a segment of the prediction; false when a vert pass met no ramp.
	bool landOn(btCollisionWorld* world, btTransform& xform, const btCollisionWorld::ClosestRayResultCallback& hit,
		const btVector3& start, const btVector3& previous, const btVector3& end, float elapsed, bool fromVert);
	//! Climbs a ramp from the predicted landing and aims the horizontal movement at the spot found.
	void searchRampLanding(btCollisionWorld* world, const btVector3& start, const btVector3& segmentEnd,
		bool fromVert);
	//! Advances the air turn by `step` (rad), cut to what is left; B without a direction cancels it.
	void advanceAirTurn(float step, bool cancellable);
	void vertTakeOff(btCollisionWorld* world, btTransform& xform, float dt);
	void vertExit(btCollisionWorld* world, btTransform& xform);
	//! The step of the vert flight's own air turn; its rate is set at its first advance.
	float vertAirTurnStep();
	//! The flight-path ray: true when the movement meets something and the skater is put down.
	bool flightPathBlocked(btCollisionWorld* world, btTransform& xform);
	void flyFree(btCollisionWorld* world, btTransform& xform, float dt);
	void flyFromVert(btCollisionWorld* world, btTransform& xform, float dt);
	void testDropIn(btCollisionWorld* world, btTransform& xform, float dt);
	void startDropIn(btCollisionWorld* world, btTransform& xform, float dt, bool forced);
	void applyGravity(btCollisionWorld* world, btTransform& xform, float dt);
	//! The orientation of a vert flight: upright as at take-off, the nose along the flight.
	void flightOrientation(btTransform& xform);
	void updateWallRide(btTransform& xform);
	void exitWallRide(btTransform& xform);
	void updateFreeFall(const btTransform& xform);
	//! Crash animation, slow motion and respawn of a landing check that failed.
	void crashOnLanding(const btTransform& reference, const btVector3& level, bool vertOntoRamp, bool bigAngle,
		bool smallAngleVert);
	//! The riding automaton of the speed class.
	void loadRidingAutomat();
	void endBail();
	bool respawning() const;

	// --- State -------------------------------------------------------------------------------------
	ChaseCamera* m_camera;
	AnimatedWorldObject* m_cellphone = nullptr;
	zaz::scene::ISceneNode* m_skaterRegularNode = nullptr;
	zaz::scene::ISceneNode* m_skaterGoofyNode = nullptr;
	zaz::scene::ISceneNode* m_skaterRootNode = nullptr;
	zaz::core::vector3df m_offset{0, 0, 0};
	ITargetable* m_target = nullptr;
	bool m_isUsed = false;

	// Input latches and steering.
	int m_forward = 0, m_backward = 0, m_left = 0, m_right = 0;
	int m_actionA = 0, m_actionB = 0, m_actionC = 0;
	float m_angle = 0.0f; // turn amount in degrees: negative left, positive right
	zaz::u32 m_breakingStartTime = 0;
	float m_accelIntensityThreshold = 0.0f, m_breakingIntensityThreshold = 0.0f;
	bool m_isAllKeyPressed = false, m_potentialUpPressed = false;

	// Balance input from the keys, the stick and the accelerometer.
	float m_accX = 0, m_accY = 0, m_accZ = 0;
	float m_AccelLowPassX = 0, m_AccelLowPassY = 0, m_AccelLowPassZ = 0;
	float m_AccelHighPassX = 0, m_AccelHighPassY = 0, m_AccelHighPassZ = 0;
	float m_accelerometerAngleZ = 0, m_accelerometerAngleY = 0;
	float m_initialBalanceAngle = 0, m_maxBalanceAngle = 0, m_previousInitBalanceAngle = 0;
	bool m_balanceDpad = false, m_balancePreviousDpad = false;
	float m_balanceStrength = 0.0f, m_balanceChangeDirectionSpeedFactor = 1.0f;
	int m_balanceDirection = 0; // 0 none, 1 manual or lip, 2 grind
	zaz::u32 m_startedBalanceTime = 0;
	bool m_isOnLip = false, m_isOnGrind = false, m_isInManual = false, m_isOnSpline = false;

	// In-air turn reference.
	btTransform m_manualOrientation;
	bool m_manualTurningOverwrite = false, m_isManualRespawn = false;
	int m_manualTurningStartTime = 0, m_manualTurningCurrentTime = 0;
	float m_manualTurningCurrentSpeed = 0.0f, m_manualTurningAngle = 0.0f;
	bool m_isAnimAngleWeight = false;
	bool m_inAirFromVert = false, m_landingTargetIsRamp = false, m_fromVertBigAngle = false;

	// Character statistics (with the speed tables) and the career state of the character's record.
	SkaterAggregatedStats m_skaterAggregatedStats;
	Gear m_gear;
	bool m_hasShownIntro = false, m_hasShownOutro = false, m_hasSeenTutorial = false;
	bool m_isChallengeCompleted[46] = {};
	int m_highestScore = 0;
	float m_hangTimeDuration = 0.0f; // s

	// Motion.
	btVector3 m_previousMovement{0, 0, 0};
	float m_currentSpeed = 0.0f, m_maxSpeed = 0.0f;
	float m_jumpTime = -1.0f;
	btVector3 m_jumpDirection{0, 0, 0};
	float m_HangTimeTimer = 0.0f; // s
	bool m_HangTimeDone = false, m_isDrowned = false, m_isDropIn = false;
	bool m_bSetOnGround = false;
	btCollisionObject* m_collidedObject = nullptr;

	// Probe rays.
	btScalar m_rayLambda[RayInfo::nbRays];
	btVector3 m_raySource[RayInfo::nbRays];
	btVector3 m_rayTarget[RayInfo::nbRays];
	btVector3 m_rayNormal[RayInfo::nbRays];
	const btCollisionObject* m_objectColliding[RayInfo::nbRays] = {};
	bool m_rayToCast[RayInfo::nbRays] = {};
	int m_nbCastRayCount[RayInfo::nbRays] = {};
	int m_nbCastAllRays = 0;
	btScalar m_lastSlopeRayCast = 100, m_lastFrontWheelRayCast = 100, m_lastBackWheelRayCast = 100;
	btScalar m_lastAheadRayCast = 0;
	bool m_doNotCastGravityRay = false;
	btTransform m_previousTransform;
	float m_groundCollisionLimit = GROUND_LIMIT;
	float m_heightFromFloor = -1.0f;
	float m_currentHeight = 0.0f;
	zaz::core::vector3df m_currentShadowOrientation{0, 0, 0};
	zaz::core::vector3df m_playerShadowPosition{0, 0, 0};

	// Movement hints.
	bool m_justTakeOff = false, m_prevOnGround = true, m_isJumping = false, m_isJumpingOntoRamp = false;
	bool m_isOnSlope = false, m_hasReachedTop = false, m_prevFalling = false;
	bool m_isCharging = false, m_isStopCharging = false, m_isDoingAir = false;
	zaz::core::vector3df m_lastOnGroundPosition{0, 0, 0};
	zaz::core::vector3df m_frontBeforeJump{0, 0, 0};
	float m_downHillJumpHLoss = 0.0f;
	float m_headLookPitchAngle = 0.0f; // degrees
	zaz::core::vector3df m_slopeIntersectionPos{0, 0, 0};

	int m_firstFunctionIdx = 0;
	bool m_waitingTutorialInput = false;

	// Tutorial input and development keys.
	bool m_tutorialClosed = true, m_tutorialPress = false, m_waitingTutorialUp = false;
	zaz::u32 m_isFirstTutorialDelay = ~0u; // real time a tutorial delay started; all bits: none runs
	int m_speedBeingChanged = -1;
	bool m_bDebugReplay = false; // the virtual A and B buttons control the replay

	// Respawn.
	char m_respawnGmap[RESPAWN_NAME_CAPACITY] = {};
	char m_respawnName[RESPAWN_NAME_CAPACITY] = {};
	btVector3 m_previousFloorPositions[FLOOR_HISTORY];
	btQuaternion m_previousOrientation[FLOOR_HISTORY];
	float m_previousTurnAngle[FLOOR_HISTORY] = {};
	zaz::u32 m_timerPreviousFloor = 0;
	int m_previousFloorType = 0;
	bool m_HelicopterRespawn = false, m_HugeRampRespawn = false, m_RoofTopRespawn = false;
	int m_roofTopId = -1;
	bool m_heliZone = false, m_isOnHugeRamp = false, m_isInTutorial = false;
	int m_challengeId = -1, m_npcChallengeId = -1;
	bool m_respawnChallenge = false;
	int m_vertAirSpeedId = -1;

	// Air: jump, flight, vert take-off, drop-in, wall ride, landing check, bails, landing prediction.
	float m_currentJumpTime = -1.0f; // s
	float m_jumpBaseZ = 0.0f;        // vertical movement added in every step of the rise
	bool m_previousDoingAir = false, m_forceCastFrontRay = false, m_boostVertJump = false;
	int m_grindType = -1, m_grindExitDirection = 0;
	bool m_isFS = false;
	float m_splineImmunityTimer = 0.0f; // s
	int m_preObj = -1, m_GoTOSidewalkAnimStep = -1;
	char m_animNameBeforeJump[CLIP_NAME_CAPACITY] = {};
	std::deque<AnimQ> m_trickSequence;
	bool m_onVert = false, m_resetSmoothing = false, m_manualSpeedChange = false;
	float m_vertThreshold = 0.0f;
	int m_airTurnSpeed = 0, m_airTurnSpeedVert = 0; // percent
	// Vert flight and drop-in.
	btTransform m_airFromVertXForm = btTransform::getIdentity();
	btTransform m_airLastXForm = btTransform::getIdentity();
	bool m_jumpingOnRamp = false, m_cameraCW = false, m_cameraTransfer = false;
	bool m_isDropInAccel = false, m_forceDropIn = false;
	float m_previousDropInAngle = 0.0f; // rad
	float m_poolDropInTimer = 0.0f;     // s
	// Air turn.
	int m_manualTurningDirection = 0; // 1 right, -1 left
	float m_manualRotationToDo = 0.0f, m_manualAutomatTurnAngle = 0.0f; // rad
	bool m_turnedInAir = false, m_isPrepareGoofy = false;
	// Wall ride, bails and free fall.
	bool m_isWallRiding = false, m_predictedWallJump = false;
	float m_wallRideTurnAngle = 0.0f;
	btVector3 m_wallRideExitOffset{0, 0, 0};
	int m_wallRideOrientation = 1;
	bool m_isBailing = false, m_isGrindBail = false, m_isMegaRampBail = false, m_isVertBail = false;
	bool m_isRailGrind = false;
	float m_grindDeceleration = 0.0f, m_megaRampDeceleration = 0.0f, m_vertBailDeceleration = 0.0f;
	float m_lipFallSpeed = 0.0f, m_vertFallSpeed = 0.0f;
	bool m_jumpedOffHugeRamp = false, m_isLandsOnHugeRamp = false;
	bool m_previousWasGround = false, m_isInChallengeMenu = false;
	int m_landedRoofTopId = -1;
	float m_timeSlowAfterCollision = 0.0f;
	// Landing prediction.
	btVector3 m_landingPoints[LANDING_POINTS];
	int m_pointsCount = 0;
	btVector3 landingVec{0, 0, 0};
	btVector3 m_landingNormal{0, 0, 1};
	float m_landingDeltaTime = -1.0f, m_landingDeltaTimeTotal = 0.00001f; // s
	float m_landingTime = -1.0f;                                           // s; negative: none
	float m_landingZPosition = 0.0f;
	float m_jumpPeakHeight = 0.0f;

private:
	//! A tutorial delay runs and has lasted over a second: input now counts for the tutorial.
	bool tutorialAcceptsInput() const;
	void developmentKey(const EvKeyboard& key);
	//! Lifts the ghost, just placed at a point's feet position, half a height onto it.
	void standOnPoint();
	//! Places the ghost upright at `feet` + half height, turned by `turnAngle` (radians).
	void placeUpright(const zaz::core::vector3df& feet, float turnAngle);
	//! What every respawn clears and refreshes once the ghost stands at its target.
	void settleAfterRespawn(btCollisionWorld* world);
	//! Drops the skater by its height above the floor found by the Gravity ray.
	void dropToGround(btCollisionWorld* world);
	//! The chase camera's view tilt for the slope ahead (degrees).
	float viewTiltAhead();
	//! Casts one ray past the skater's own ghost; stores nothing.
	btCollisionWorld::ClosestRayResultCallback castRay(btCollisionWorld* world, const btVector3& from,
		const btVector3& to) const;
	//! Which rays this step casts: the slow-changing ones are throttled.
	void chooseRaysToCast(btScalar dt);
	void buildRayEnds(const btTransform& pose);
	//! One sweep series of the forward step from the current position towards the target.
	void sweepTowardsTarget(btCollisionWorld* world, const btVector3& dir);
	void readTuning();
	//! Loads the model with the driver's mip-maps off: the skater's textures never get them.
	void loadModelWithoutMipMaps(const char* model, const char* anim);
	void loadCellphone();
	//! The chosen character's record from its save file; true when the file held a current record.
	static bool loadCharacterRecord(int character, SkaterConfiguration& record);

	mutable ChaseTargetState m_chaseState;
	btCollisionWorld* m_world = nullptr;
};

#endif
