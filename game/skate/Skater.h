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

#include <string>

class CControlManager;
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

	// --- Ground movement: the movement step, speed classes, surface tilt, slides and belts, collision
	// --- reactions and orientations (Skater_move, Skater_speed, Skater_surface, Skater_slide,
	// --- Skater_collision, Skater_orientation, Skater_hooks) ---------------------------------------------
	//! One movement step (dt in s): picks the regime (jump, spline, bail, air, ground), rides on the ground,
	//! then carries belts, sets the walk direction and writes the working pose into the ghost.
	void UpdateMovement(btCollisionWorld* world, float dt);
	//! The part of the per-step action that moves: ramp test, movement step and collision reactions.
	void MoveAndReact(btCollisionWorld* world, float dt);
	void SetTurnAngle(btScalar angle) { m_turnAngle = angle; }
	//! The displacement the forward step applies next (set by the movement step).
	const btVector3& GetWalkDirection() const { return m_walkDirection; }
	//! The heading change of a ground step (radians) from the turn latches and the steering angle.
	float GroundHeadingChange(float dt) const;
	//! A turn angle moved back by one period when it left [0, 2π].
	static float WrapTurnAngle(float angle);
	//! "Player" "Gravity", checked: a missing or non-positive value falls back to DEFAULT_GRAVITY.
	static float GravityConstant();
	static constexpr float DEFAULT_GRAVITY = 980.0f;
	//! The application's control manager (the player's held and pressed buttons, the stick's intensity);
	//! null outside a run.
	static const CControlManager* Controls();
	//! The world manager is putting the skater back (a respawn after a fall or crash is under way).
	static bool WorldIsRespawning();
	//! A "Player" tuning constant as a float (0 when missing).
	static float PlayerConstant(const char* key);

	//! Speed class 0..5 of the maximum speed in force (0: stopped or no class matches).
	int GetMaxSpeedIndice() const;
	//! Selects class n (0 stops; n above 5 is refused), with the chase camera's view for it.
	void SetMaxSpeedIndice(int n);
	void SetMaxSpeed(float s) override;
	bool IsStopped() const;
	//! The cap of class `n` (1..5), 0 outside.
	float SpeedCap(int n) const;
	//! The ground speed update: accelerate to the cap, speed up downhill (promoting), slow down otherwise.
	void UpdateGroundSpeed(float dt, int floorKind);
	//! After a downhill speed-up: into the next class, up to class 3 (4 on mega ramps and drop-ins).
	void PromoteSpeedClass(int floorKind);
	//! Back to riding: the normal automaton below class 3, the fast one from class 3.
	void LoadRidingAutomat();
	void script_SetMaxSpeed(const CallFunc&);
	void script_CanStop(const CallFunc&);

	//! What the three downward rays say of the ground under the skater this step.
	struct GroundContact
	{
		btVector3 normal{0, 0, 1};     // normalised
		btVector3 beltNormal{0, 0, 0}; // normalised; zero off belts
		int kind = 0;                  // floor kind of the step (0 none, -1 a record without kinds)
		const colObjectProperty* record = nullptr;
		float slope = 0.0f; // radians
	};
	//! The smoothing rates of the tilt from the speed class and the speed.
	void UpdateSmoothingRates(float dt);
	GroundContact ReadGroundContact();
	//! Tilts `xform` (rotation reset upright, heading applied) onto the ground normal at limited rates.
	void TiltOntoGround(btCollisionWorld* world, btTransform& xform, const GroundContact& ground);
	void script_CanJump(const CallFunc&);

	//! Power slide state, stop permission and the speed update of a ground step.
	void UpdateSlideAndSpeed(float dt, const GroundContact& ground);
	//! Slides down steep slopes and brakes harder when pushing back uphill (after the displacement is set).
	void SlideOnSlope(float dt, float gravity, const GroundContact& ground);
	//! This step's belt displacement (per step, not scaled by dt); zero off belts.
	btVector3 BeltDisplacement(const GroundContact& ground) const;
	//! Off belts at zero speed the skater drifts on by the last belt displacement, turning round if needed.
	void DriftAfterBelt(const btVector3& forward);
	bool IsOnBelt() const { return !m_previousConveyor.isZero(); }
	void script_ForcePowerSlide(const CallFunc&);
	void script_PowerSlideControl(const CallFunc&);
	void script_IsBreaking(const CallFunc&);
	void script_IsOnBelt(const CallFunc&);

	void UpdateRampCollision(btCollisionWorld* world);
	void ReactToCollision(btCollisionWorld* world);
	void UpdateWallCollision(btCollisionWorld* world);
	void playObstacleCollisionSound(int kind);
	//! The impact clip of a ground collision: a side impact unless the wall faces the movement head-on.
	static std::string ImpactClipName(const btVector3& moving, const btVector3& wallNormal, bool turnRight,
		bool charging);
	void playVehicleCollisionSound(int kind);
	void script_IsWallRide(const CallFunc&);
	void script_NeedAccelerateAfterCollision(const CallFunc&);
	void script_WallCollisionEndSpeedChange(const CallFunc&);

	zaz::core::vector3df GetPlayerToSurfaceOrientation(float nx, float ny, float nz) const;
	zaz::core::vector3df GetCameraToSurfaceOrientation(float nx, float ny, float nz, float tx, float ty,
		float tz) const;
	btQuaternion getCollidedOrientation(float dt, bool fromVert, btTransform& trans, bool turned);

	//! The trophy hooks after the challenge update, then the unlocked-trophy pop-up's timing.
	void UpdateTrophyHooks();
	void UpdateTrophyPopup();

	// Called here, built with the air, grind, balance and animation work (placeholders until then).
	void predictLanding(btCollisionWorld* world, btTransform& xform);
	btTransform turnInAir(const btTransform& xform);
	void manageRailLanding(btCollisionWorld* world);
	bool updateGrindAndLips(btCollisionWorld* collisionWorld, btTransform& xform, float deltaTime);
	void updateBalance(btCollisionWorld* world);
	void stopBalance(bool fall);
	bool checkToPlayGoTOSidewalkAnim();
	void SetAnim(const char* name, bool loop, int blendMs, float scale, float boardScale);
	void ChangeGoofiness();
	void ClearTrickSequence();
	void ResetCombo();
	void BailTrick() override;
	//! Air regimes of the movement step: the air-turn request, the jump arc, the bail, the flight (vert
	//! take-off, drop-in, wall ride, free fall), and on the ground the landing check, drop-in end and
	//! wall-ride end.
	void RequestAirTurn();
	void UpdateJumpArc(btCollisionWorld* world, btTransform& xform, float dt, float gravity);
	//! False ends the step at once.
	bool UpdateBail(btCollisionWorld* world, btTransform& xform, float dt, float gravity);
	void UpdateAirborne(btCollisionWorld* world, btTransform& xform, float dt, float gravity);
	//! False ends the step at once.
	bool CheckLanding(btCollisionWorld* world, btTransform& xform, float dt);
	void TestDropInEnd(const btTransform& xform);
	void EndWallRideOnGround(btTransform& xform);

private:
	//! Reads the turn rates and vert thresholds of the "Player" group once.
	void readMovementTuning();
	//! The ground-riding regime; false ends the step at once.
	bool RideOnGround(btCollisionWorld* world, btTransform& xform, float dt, float g);
	//! What the first ground step after a flight clears and sets.
	void landed();
	//! The common end of every step that reaches it: belt carry, walk direction, pose written back.
	void FinishStep(btTransform& xform, float dt);
	//! Turns the tilt axis `previous` toward `target` by at most `maxAngle` radians.
	static btVector3 turnAxisToward(const btVector3& previous, const btVector3& target, float maxAngle);
	//! The tilt angle limited to the angle rate, stored as the last tilt applied.
	float limitTiltAngle(float target);
	void updateVertFlags(const btVector3& levelNormal, int kind);
	//! The wall the side and front rays see, or the contact of the last step; may push the ghost off it.
	struct WallContact
	{
		btVector3 touch{0, 0, 0}; // points into the wall
		bool isWall = false, rail = false, rideable = false, box = false;
	};
	WallContact findWallContact();
	void railLandingOrBail(btCollisionWorld* world, bool rail);
	void firstWallContact(btCollisionWorld* world, const WallContact& wall, const btVector3& c, float a, bool turnRight,
		bool startsWallRide, const btVector3& moving, bool vertToRamp);
	//! Turns the skater along the wall (normal `c`, signed impact angle `a`) and pushes it off.
	void turnAlongWall(const btVector3& c, float a, bool turnRight);
	void bail();
	//! The first ground contact after a head-on hit drops the speed to class 3 or stops the skater.
	void slowDownOnLanding();

public:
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
	int m_HangTimeTimer = 0;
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

	// --- Ground movement state (movement step, speed, tilt, slides and belts, collisions) ---------------
	bool m_movementTuningRead = false;
	zaz::s32 m_turnSpeed = 0, m_turnSpeedCharging = 0; // percent
	float m_vertThreshold = 0.0f, m_vertJumpThreshold = 0.0f;
	btVector3 m_previousConveyor{0, 0, 0};
	bool m_manualSpeedChange = false, m_isDropInAccel = false, m_previousWasGround = false;
	float m_landingTime = -1.0f;     // s until the predicted landing; negative: none
	float m_currentJumpTime = -1.0f; // s
	float m_poolDropInTimer = 0.0f;
	float m_jumpPeakHeight = 0.0f;
	bool m_turnedInAir = false, m_isBailing = false, m_isInDialog = false, m_isInChallengeMenu = false;
	bool m_wasOnLip = false;
	int m_lipType = 0;
	int m_grindExitAutomat = -1, m_currentSplineChallengeId = -1;
	int m_manualTurningDirection = 0;
	float m_manualRotationToDo = 0.0f;
	float m_splineImmunity = 0.0f, m_splineImmunityTimer = 0.0f;
	bool m_jumpingOnRamp = false, m_predictedWallJump = false, m_jumpedOffHugeRamp = false;
	bool m_isLandsOnHugeRamp = false, m_isPrepareGoofy = false;
	int m_landedRoofTopId = -1;
	bool m_isGoofy = false;
	// Tilt onto the ground.
	float m_angleTreshHold = 0.0f, m_axisTreshHold = 0.0f; // degrees per step
	float m_previousAngleChange = 0.0f;
	btVector3 m_previousAxisChange{0, 0, 1};
	float m_previousRotationAngle = 0.0f;
	btVector3 m_previousRotationAxis{0, 0, 1};
	bool m_resetSmoothing = false, m_onVert = false, m_boostVertJump = false, m_isOnHelicopter = false;
	btVector3 m_dropInAverageNormal{0, 0, 0};
	int m_transferZone = -1;
	// Power slide.
	bool m_isPowerSlide = false, m_forcePowerSlide = false, m_canStop = true;
	float m_PowerSlideDecay = 0.0f, m_PowerSlideAngle = 0.0f, m_PowerSlideAngleSpeed = 0.0f;
	// Collisions.
	bool m_isWallCollision = false, m_isNeedSlowingAfterWallCollision = false;
	bool m_isSlowingAfterWallCollision = false;
	float m_timeSlowAfterCollision = 0.0f; // s
	std::string m_beforeCollisionAnimName;
	bool m_beforeCollisionAnimLoop = true;
	bool m_isLastCollisionTurnRight = false;
	zaz::u32 m_lastCollisionTurnTime = 0;
	bool m_hasCollisionTurn = false; // a collision turn happened (its time is then meaningful)
	bool m_isWallRiding = false, m_firstAirWallCollision = true, m_isGoingVertical = false;
	bool m_forceCastFrontRay = false;
	int m_wallRideOrientation = 1;
	float m_wallRideTurnAngle = 0.0f;
	btVector3 m_wallRideExitOffset{0, 0, 0};
	float m_wallCollisionDistanceFromLastGroundPosition = 100000.0f;
	struct CollisionStatus
	{
		float distance = 100000.0f, distance2 = 100000.0f;
	};
	CollisionStatus m_collisionStatus[2]; // 0: the Right ray's side, 1: the Left ray's
	// Air orientation.
	btVector3 m_landingNormal{0, 0, 1};
	float m_landingDeltaTime = -1.0f, m_landingDeltaTimeTotal = 0.0f;
	btVector3 m_stepBelt{0, 0, 0}; // this step's belt displacement, carried by the next step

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
