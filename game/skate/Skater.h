// Skater: the player's character during a run: a script runner, a camera target, an animated level object
// and a kinematic character of the collision world that senses the level with nine probe rays.
#ifndef GAME_SKATE_SKATER_H
#define GAME_SKATE_SKATER_H

#include "camera/ITargetable.h"
#include "script/ScriptFunction.h"
#include "events/IEventReceiver.h"
#include "script/SkateScriptWrapper.h"
#include "skate/Gear.h"
#include "skate/Skateboard.h"
#include "skate/SkaterAggregatedStats.h"
#include "world/AnimatedWorldObject.h"
#include "world/IWorldSkater.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletCollisionCommon.h>

#include <vector>
#include <deque>
#include <memory>
#include <string>

#include <string>

class CControlManager;
#include <deque>
#include <string>

class ChaseCamera;
class Challenge;
class FountainChallenge;
struct ZoneInformation;
struct SpawnPose;
class IEvent;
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

//! Index-list helpers of the movement code: whether b lies below a + c, and shifting by adjust every one of
//! the first count entries that pos lies below once shifted.
bool compare(int a, int b, int c);
void readjustoccurences(int* list, int count, int pos, int adjust);

static_assert(RayInfo::nbRays == IWorldSkater::PROBE_RAYS && RayInfo::Down == IWorldSkater::DOWN_RAY,
	"the world reads the skater's ray fractions by the same indices");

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
	static constexpr int OLDEST_FLOOR_ENTRY = FLOOR_HISTORY - 1;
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
	//! The respawn pose: the floor history's oldest entry.
	zaz::core::vector3df getRespawnPosition() const;
	float getRespawnTurnAngle() const { return m_previousTurnAngle[OLDEST_FLOOR_ENTRY]; }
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
	//! Drops the skater by its height above the floor found by the Gravity ray (cast in its collision world,
	//! with the world's bodies switched on first).
	void SetSkaterToPositionToGround();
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
	static constexpr int SCRIPT_FUNCTION_COUNT = 100;
	static const ScriptFunction<Skater> s_functions[SCRIPT_FUNCTION_COUNT];


	// --- Challenges (Skater_challenge.cpp) ------------------------------------------------------------
	//! Seconds of the leave-area countdown, and its value while none runs.
	static constexpr float ALERT_COUNTDOWN = 10.0f;
	static constexpr float NO_COUNTDOWN = -10.0f;
	//! Seconds the "aborted" alert stays up.
	static constexpr float ABORT_ALERT_SECONDS = 2.0f;
	//! A completed challenge closes on ground whose normal leans less than this horizontally.
	static constexpr float FLAT_GROUND_LEAN = 0.3f;
	static constexpr int ALERT_TEXT_SIZE = 100;
	//! Creates the challenge of m_challengeId (none outside 1 to 45) and shows its clock when timed.
	void initChallenge();
	//! Ends and deletes the running challenge; the streak trophy hears of its result.
	void deinitChallenge();
	//! Takes the selected row of the list page as the challenge to start.
	void StartChallenge();
	//! The per-step supervision: giver zones, the running challenge, its end and the leave-area countdown.
	void updateChallenge(const ZoneInformation* zone, float dt);
	Challenge* GetCurrentChallenge() const { return m_currentChallenge.get(); }
	int GetCurrentChallengeType() const override;
	bool IsCurrentChallengeCompleted() const override;
	bool WasTransferCompleted(int id) const override;
	void CollectObject(zaz::scene::ISceneNode* node) override;
	bool HasCollected(zaz::scene::ISceneNode* node) const override;
	//! Every challenge of giver 1 to 17 is done; false for another giver.
	bool isAllChallengesCompleted(int giver) const;
	//! The 17 givers' challenges are all done (ids 13 to 16 and the tutorial's do not count).
	bool areAllChallengesCompleted() const;
	//! Closes the list page and the dialogue and shows the skater again.
	void ResetChallenge();
	//! Forgets the camera position kept while the list page was open.
	void ResetCameraPos() { m_cameraPosition = zaz::core::vector3df(); }
	zaz::core::vector3df GetCameraPosition() const override { return m_cameraPosition; }
	//! The HUD asks for the key hint of line `position` of the running trick list.
	void SetChallengeTrickDesc(int position);
	//! A landed combo's total for a high-score or king-of-the-hill challenge (the HUD scores the mega ramp itself).
	void AddChallengeScore(int total);
	//! Reports a completed trick (name text id) to the trick-list, tutorial and transfer challenges.
	void ReportTrickToChallenge(int trickName);
	//! The tutorial stage's tricks are done: the tutorial waits for the player to move on.
	void CompleteTutorial() { m_waitingTutorialInput = true; }

	// --- Tutorial, intro and outro (Skater_tutorial.cpp) -----------------------------------------------
	//! One box of the tutorial: a dialogue (no title), an instruction window, or one that starts a stage.
	struct tutorialBox
	{
		int flashid, titleId, textId, framenum;
		bool loop, blink;
		int challengeId;
	};
	static constexpr int TUTORIAL_BOXES = 10;
	static const tutorialBox tutBox[TUTORIAL_BOXES];
	void StartTutorial();
	void GotoNextTutorial();
	//! Shows the instructions of the current run of boxes again from its first box.
	void goToFirstTutorialBox();
	void resetForTutorial() { m_waitingStartTutoChallenge = true; }
	bool isLastTutorial() const { return m_currentTutorial >= TUTORIAL_BOXES - 1; }
	void SkipTutorial();
	//! The leave-tutorial prompt's answer: leave it for good, or go back to its start.
	void LeaveTutorial(bool isLeaving);
	//! The character's record notes the tutorial as seen.
	void SaveTutorial();
	void initIntro();
	void initOutro();
	//! Opens the dialogue window; the caravan's giver (challenge 10) sets the caravan shaking once.
	void initChallengeDialog();
	//! Closes the dialogue window and gives the skater back to the player.
	void endChallengeDialog();
	//! The resource id of the automaton that holds the skater still.
	static constexpr int STOP_PLAYER_AUTOMAT = 576;
	//! Holds the skater still under that automaton, in place of all the running ones.
	void StopPlayer();
	//! The chosen character is one of the two generic ones, which never get the tutorial.
	static bool isGenericCharacter();
	const char* GetAlertText() const { return m_alertText; }
	//! The guide arrow's turn (degrees) towards the flying bullet's next waypoint or target, about the vertical.
	zaz::core::vector3df getArrowOrientation() const;
	zaz::core::quaternion GetArrowOrientation() const override { return QuaternionFromDegrees(getArrowOrientation()); }
	//! Line `pos` (from 1) of the running trick list or tutorial stage is done.
	bool GetChallengeTrickCompleted(int pos) const;
	//! The running trick list or tutorial stage rewrites its texts in the new language.
	void ChangeChallengeLanguage();
	//! The running challenge's objective line; "" without one.
	const char* GetChallengeObjectiveText() const;
	float GetAlertTimer() const { return m_alertTimer; }
	// Cheat hooks: each acts on the world's skater and does nothing without one.
	static void CheatWinChallenge();
	static void CheatShowOutro();
	static void CheatUnlockAll();
	static void CheatUnlockGenericCharacters();
	static void CheatDebugReplay();
	static void CheatTriggerTrophy();
	void FinishAllButOneChallenge();
	void UnlockAll();
	//! Both generic characters unlocked (nothing is saved).
	void UnlockGenericCharacters();
	//! The world's skater as a Skater; null without one.
	static Skater* WorldSkater();
	//! The challenge services' skater part bound to this skater (construction) or emptied.
	void bindChallengeServices(bool bind);

	// --- Replay (Skater_replay.cpp) -------------------------------------------------------------------
	//! The skater's own part of a replay frame before its clips' 36 bytes: transform, position, node
	//! rotation, turn angle, facing and stance.
	static constexpr int OWN_REPLAY_SIZE = 101;
	int CalculateReplaySize() const override;
	void UpdateRecordReplay(BufferStream& out) override;
	void UpdatePlaybackReplay(BufferStream& in) override;
	//! Shows the skater (and its shadow) and hides the challenge's objects while a replay plays.
	void EnterPlaybackReplay() override;
	void ExitPlaybackReplay() override;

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
	//! Puts the camera offset back on the skater.
	void RecalculateFrameVectors() { ResetOffset(); }
	void SetOffset(const zaz::core::vector3df& offset) override { m_offset = offset; }
	ITargetable* _GetTarget() override { return m_target; }
	void _SetTarget(ITargetable* target) override { m_target = target; }
	//! The current speed, scaled down on grass.
	float GetSpeed() override;
	int _GetType() override { return -1; }
	const ChaseTargetState& GetChaseState() const override;

	// --- The world's view ----------------------------------------------------------------------------
	zaz::scene::ISceneNode* GetRootSceneNode() override { return m_rootSceneNode; }
	zaz::scene::ISceneNode* GetSkateboardRootSceneNode() override;
	ITargetable* GetTargetable() override { return this; }
	//! First probe, placement on the ground and scene update.
	void PlaceOnGround(btCollisionWorld* world) override;

	btCollisionObject* GetGhost() const { return m_ghostObject; }
	btScalar GetTurnAngle() const { return m_turnAngle; }
	void SetWalkDirection(const btVector3& walk) { m_walkDirection = walk; }

	//! The cut scenes' cellphone prop, hidden under the skater's root until a cut scene shows it.
	static constexpr const char* CELLPHONE_MODEL = "cell_cinematic.bdae";

	// --- Script table, the world's view, the ground shadow and the board (skater core) --------------
	// Script functions of the table whose behaviour belongs to the movement, air, trick and stance code.
	void script_PlayAnim(const CallFunc&);
	void script_IsAnimOver(const CallFunc&);
	void script_PlayAnimStatic(const CallFunc&);
	void script_Jump(const CallFunc&);
	void script_setJumpMaxHeight(const CallFunc&);
	void script_getJumpPeakHeight(const CallFunc&);
	void script_SetMaxSpeed(const CallFunc&);
	void script_PowerSlideControl(const CallFunc&);
	void script_IsBreaking(const CallFunc&);
	void script_IsGoofy(const CallFunc&);
	void script_AddCompletedTrick(const CallFunc&);
	void script_StopTimedTrick(const CallFunc&);
	void script_BailTrick(const CallFunc&);
	void script_PauseTimedTrick(const CallFunc&);
	void script_ResumeTimedTrick(const CallFunc&);
	void script_GetAnimTotalTime(const CallFunc&);
	void script_GetAnimCurrentTime(const CallFunc&);
	void script_SetManual(const CallFunc&);
	void script_UnsetManual(const CallFunc&);
	void script_GetInAirTurnAngle(const CallFunc&);
	void script_DoNotPush(const CallFunc&);
	void script_GetGrindType(const CallFunc&);
	void script_GetLipType(const CallFunc&);
	void script_IsFS(const CallFunc&);
	void script_GetPrepareJumpAnim(const CallFunc&);
	void script_IsWallRide(const CallFunc&);
	void script_IsOnBelt(const CallFunc&);
	void script_WallCollisionEndSpeedChange(const CallFunc&);
	void script_NeedAccelerateAfterCollision(const CallFunc&);
	void script_CanStop(const CallFunc&);
	void script_IsManualBail(const CallFunc&);
	void script_ForcePowerSlide(const CallFunc&);
	void script_CanJump(const CallFunc&);
	//! The orientation (degrees) that lays the shadow on a surface of normal (x, y, z) keeping the heading.
	// Script functions of the ground, the dialogs, the challenge list page and the unlocks.
	void script_IsOnVert(const CallFunc&);
	void script_ShowDialog(const CallFunc&);
	void script_ShowDialogStr(const CallFunc&);
	void script_StopDialog(const CallFunc&);
	void script_StartChallenge(const CallFunc&);
	void script_SetChallengeArea(const CallFunc&);
	void script_ChallengeSucceeded(const CallFunc&);
	void script_StopChallenge(const CallFunc&);
	void script_ShowChallenge(const CallFunc&);
	void script_ShowChallengeDescription(const CallFunc&);
	void script_ResetChallenge(const CallFunc&);
	void script_GetSelectedChallengeId(const CallFunc&);
	void script_AddChallengeField(const CallFunc&);
	void script_AddChallengeTitle(const CallFunc&);
	void script_IsInChallenge(const CallFunc&);
	void script_IsInChallengeDialog(const CallFunc&);
	void script_GotoChallengeNextPage(const CallFunc&);
	void script_GotoChallengePrevPage(const CallFunc&);
	void script_HasChallengeNextPage(const CallFunc&);
	void script_HasChallengePrevPage(const CallFunc&);
	void script_SetUnlockable(const CallFunc&);
	void script_ShowUnlockedItem(const CallFunc&);
	void script_HideUnlockedItem(const CallFunc&);
	void script_HasUnlockedItem(const CallFunc&);
	void script_UnlockItems(const CallFunc&);
	void script_SaveSkaterConfiguration(const CallFunc&);
	void script_SetIsInChallenge(const CallFunc&);
	void script_ResetIsInChallenge(const CallFunc&);
	void script_GetIsInChallenge(const CallFunc&);
	//! The challenge page's menu layer answers whether further pages exist.
	void SetChallengePages(bool next, bool prev) { m_nextChallengePage = next, m_prevChallengePage = prev; }
	//! The challenge id of the selected row of the list page; -1 without a selection.
	int GetSelectedChallengeId() const;
	//! Appends an item to the run's unlocks: `kind` 0 deck, 1 truck, 2 wheels with an item position, or -1
	//! the generic characters.
	void SetUnlockable(int kind, int id);
	bool HasUnlockedItem() const;
	//! Unlocks the listed items not yet owned (they stay listed, to be shown), drops the others, hands out
	//! the collection trophies and saves.
	void UnlockItems();
	//! Trophy 15 + kind once every item of the kind past the first three is owned; true when handed out.
	bool UnlockGearForTrophy(int kind);
	//! Writes the intro and outro flags, the equipment, the challenges done and the best score into the
	//! character's record (its stance and tutorial flag stay as the file holds them).
	void SaveSkaterConfiguration();

	// The world's view.
	const colObjectProperty* GetGroundProperty() const override { return RayRecord(RayInfo::Down); }
	const colObjectProperty* GetGravityProperty() const override { return RayRecord(RayInfo::Gravity); }
	void UpdateAction(btCollisionWorld* world, float dt) override { updateAction(world, dt); }
	//! During replay playback the recorded pose comes in place of the step: shadow, rays and node follow it.
	void UpdateForPlayback(btCollisionWorld* world, float dt) override;
	//! Once the respawn fade covers the screen: the tutorial's own start, else the floor history.
	void RespawnAfterFade(bool tutorial) override;
	//! The clip playing now, in ms (the world times the fade after a drowning by it).
	float GetAnimTotalTime() const override { return AnimatedWorldObject::GetAnimTotalTime(); }
	void ManageRailLanding(btCollisionWorld* world) override { manageRailLanding(world); }
	zaz::core::vector3df GetShadowPosition() const override { return m_playerShadowPosition; }
	zaz::core::quaternion GetShadowOrientation() const override;
	//! The rotation the skater's node shows.
	zaz::core::quaternion GetTargetRotation() const override;
	//! Euler angles of a rotation the way the skater turns its own (GetTargetOrientation(btQuaternion)).
	zaz::core::vector3df GetTargetOrientation(const zaz::core::quaternion& rotation) const override;
	//! The player holds B (the skater then does not land on rails).
	bool IsHoldingB() const override;
	//! On request, the running challenge's glowing objects show.
	void RefreshChallengeVisibility() override;
	void UnloadCurrentAutomat() override { UnloadAutomat(); }
	void LoadPlayerAutomat() override;

	// Controller operations beside the step.
	//! Clears the contact state and puts the current and target positions at the ghost origin.
	void SkaterPreStep(btCollisionWorld* world);
	//! Pushes the ghost a fifth of the way out of every contact of its overlapping pairs (touching ones
	//! too); true when there was any contact. The contact normal is kept level, the rotation unchanged.
	bool SRecoverFromPenetration(btCollisionWorld* world);
	//! Development aid: the six contact rays, each drawn as far as the collision reactions look along it.
	void DrawCollisionRays();
	//! Development aid: the predicted landing spot and the points of the predicted flight, as lines.
	void DrawLandingRays();
	//! The normal of the last contact (level after a penetration recovery); zero without one.
	const btVector3& GetTouchingNormal() const { return m_touchingNormal; }

	// The ground shadow and the board.
	//! Three rays straight down (ahead of, behind and under the board) place and tilt the ground shadow.
	void CalcGroundDistAndRot(btCollisionWorld* world);
	//! Reloads the equipment from the character's record and puts the chosen parts on the board.
	void AssembleSkateboard();
	//! Library positions of the chosen deck, truck and wheels (-1 where the catalogue lacks the item).
	void ChosenBoardParts(int parts[Gear::MAX_TYPE]) const;

	// --- Grinds, lips, balance, tricks, clips and stance -----------------------------------------------
	//! One queued clip of a trick sequence (blend in ms).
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
	//! Rows of the combo's repeat table: distinct tricks counted per combo.
	static constexpr int MAX_MOVES = 100;
	static constexpr int CLIP_NAME_CAPACITY = 64;
	//! The balance angle beyond which the skater falls (49 degrees).
	static constexpr float BALANCE_LIMIT = 0.8552113f;

	// Grinds and lips.
	//! The board's snap box, which the world's rail search tests the rail segments against.
	zaz::core::aabbox3df getSkateboardAABB() const;
	//! Moves `pos` along the current spline by the length of `movement`; false once the ride leaves it.
	bool getNextSplinePosition(zaz::core::vector3df movement, zaz::core::vector3df& pos, int& splineSegment);
	//! Starts, follows, turns and ends a grind or lip; false ends the movement step at once.
	bool updateGrindAndLips(btCollisionWorld* collisionWorld, btTransform& xform, float deltaTime);
	//! The fall off a grind towards a critical side.
	void SetGrindBailAnim(btCollisionWorld* world);
	// Grind and lip types.
	void determineGrindType();
	void playLipLandSound();
	//! Clips of a grind type (0 to 10) for a side; null outside the table.
	static const char* GrindEntryClip(int type, bool frontside);
	static const char* GrindUnbalancedClip(int type, bool frontside);
	static const char* GrindJumpPrepareClip(int type, bool frontside);
	//! Clips of a lip type (0 to 4); null outside the table.
	static const char* LipEntryClip(int type);
	static const char* LipUnbalancedClip(int type);
	static const char* LipFallClip(int type);
	static const char* LipExitClip(int type);
	// Balance.
	void updateBalance(btCollisionWorld* collisionWorld);
	void stopBalance(bool resetValues);
	void setBalanceCritical(bool left, bool right)
	{
		m_isLeftCritical = left;
		m_isRightCritical = right;
	}
	// Tricks and combos.
	void ClearCompletedTrick();
	void BailTrick() override;
	void ResetCombo();
	void ClearTrickList() { m_trickCompletedQueue.clear(); }
	//! Appends a finished trick to the combo and announces its score after the repeat penalty.
	void AddCompletedTrick(int id, float score, bool timed);
	// Clips.
	//! Filtered play on the skater and its board (blend in ms).
	void SetAnim(const char* name, bool loop, float blend, float scale, float scaleSkateboard);
	void SetAnim(const char* name, bool loop, int blendMs, float scale) override
	{
		SetAnim(name, loop, static_cast<float>(blendMs), scale, 1.0f);
	}
	void PlayCurAnimFromStart() override;
	void SetStaticAnim(const char* name) override;
	void PlayStaticAnimFromStart() override;
	void SetAnimationCallback(zaz::collada::CSceneNodeAnimatorSet* set, bool loop) override;
	//! A clip of the skater ended: the next queued clip plays, or the trick is over.
	static void AnimationTransitionCallback(zaz::scene::ITimelineController* timeline, void* skater);
	void SetAnimScale(float scale);
	bool isCurrentAnim(const char* name);
	void performTrick(const char* name);
	void ClearTrickSequence() { m_trickSequence.clear(); }
	void playFallSound();
	//! The step clip between road and sidewalk; false in every case.
	bool checkToPlayGoTOSidewalkAnim();
	void ResetGoTOSidewalkAnim();
	// Stance and facing.
	void ChangeGoofiness();
	void ChangeFacing();
	void PrepareChangeGoofiness();
	//! Creates the board model under the skater's node (its clips follow the skater's).
	void LoadSkateboard();
	//! The stance chosen for the run (the world's goofiness), from the model's regular stance.
	void startInChosenStance();
	// Script functions of these topics.
	void script_ClearCompletedTrick(const CallFunc&) { ClearCompletedTrick(); }
	void script_ChangeGoofiness(const CallFunc&) { ChangeGoofiness(); }
	void script_ChangeFacing(const CallFunc&) { ChangeFacing(); }
	void script_PrepareChangeGoofiness(const CallFunc&) { PrepareChangeGoofiness(); }

private:
	// Steps of a grind or lip ride.
	bool rideGrind(btTransform& xform, float dt, const btVector3& moved);
	bool rideLip(btTransform& xform, bool turnOverride);
	void startLip(btTransform& xform, bool turnOverride);
	//! A manual running as a grind or lip starts ends there.
	void endManualOnSpline();
	//! The end shared by a spline's end and a lip exit: immunity, balance off, the exit automaton, slide
	//! sounds stopped and the timed trick finished.
	void endSplineRide();
	bool leaveLip(btTransform& xform);
	//! The grind speed factor and the immunity after a ride, from the tuning (read as each ride starts).
	void readRideTuning();
	//! The speed automaton to load when the ride ends.
	int grindExitAutomat() const;
	//! The in-air turn brings the skater onto the rail the other way round.
	bool flipsStanceOnRail() const;
	//! Balance steps: its start for the running mode, and a fall past the limit.
	void startBalance();
	void fallOffBalance(btCollisionWorld* collisionWorld);
	//! The unbalanced clip shows the balance angle: its frames are scrubbed from the middle.
	void swayPose();
	void fallOffGrind(btCollisionWorld* collisionWorld, float angle);
	//! Whether the ground 10 units to one side of the ghost falls safely into a quarter pipe.
	bool sideIsCritical(btCollisionWorld* collisionWorld, const btVector3& offset) const;
	//! The three-grinds challenge's parts ridden and the glow group to switch off with the combo.
	void noteGrindForChallenges();
	//! The drop into the ramp after a safe fall off a coping.
	void dropIntoRamp();
	//! The skater's figure and its shadow shown or hidden together.
	void showSkaterAndShadow(bool show);
	//! Game events, and sounds by resource name (nothing without a bus or a sound manager).
	static void raise(const IEvent& event);
	static void playSoundOnce(const char* name);
	static void stopSound(const char* name);
	static void stopSounds(const char* nameContains);

public:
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

	//! Power slide state, stop permission and the speed update of a ground step.
	void UpdateSlideAndSpeed(float dt, const GroundContact& ground);
	//! Slides down steep slopes and brakes harder when pushing back uphill (after the displacement is set).
	void SlideOnSlope(float dt, float gravity, const GroundContact& ground);
	//! This step's belt displacement (per step, not scaled by dt); zero off belts.
	btVector3 BeltDisplacement(const GroundContact& ground) const;
	//! Off belts at zero speed the skater drifts on by the last belt displacement, turning round if needed.
	void DriftAfterBelt(const btVector3& forward);
	bool IsOnBelt() const { return !m_previousConveyor.isZero(); }

	void UpdateRampCollision(btCollisionWorld* world);
	void ReactToCollision(btCollisionWorld* world);
	void UpdateWallCollision(btCollisionWorld* world);
	void playObstacleCollisionSound(int kind);
	//! The impact clip of a ground collision: a side impact unless the wall faces the movement head-on.
	static std::string ImpactClipName(const btVector3& moving, const btVector3& wallNormal, bool turnRight,
		bool charging);
	void playVehicleCollisionSound(int kind);

	zaz::core::vector3df GetPlayerToSurfaceOrientation(float nx, float ny, float nz) const;
	zaz::core::vector3df GetCameraToSurfaceOrientation(float nx, float ny, float nz, float tx, float ty,
		float tz) const;
	btQuaternion getCollidedOrientation(float dt, bool fromVert, btTransform& trans, bool turned);

	//! The trophy hooks after the challenge update, then the unlocked-trophy pop-up's timing.
	void UpdateTrophyHooks();
	void UpdateTrophyPopup();
	void feedTrophies(class Trophy& trophies, const struct SkaterRideHooks& hooks);


private:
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
	//! Room of a clip name, terminator included.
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
	//! The skater falls in a free flight that comes down on nothing.
	bool fallsWithNoLandingAhead() const;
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
	bool m_isOnLip = false, m_isInManual = false;

	// In-air turn reference (the orientation itself is the world's view of it, in IWorldSkater).
	bool m_manualTurningOverwrite = false, m_isManualRespawn = false;
	int m_manualTurningStartTime = 0, m_manualTurningCurrentTime = 0;
	float m_manualTurningCurrentSpeed = 0.0f, m_manualTurningAngle = 0.0f;
	bool m_isAnimAngleWeight = false;
	bool m_inAirFromVert = false, m_landingTargetIsRamp = false, m_fromVertBigAngle = false;

	// Character statistics (with the speed tables) and the career state of the character's record.
	SkaterAggregatedStats m_skaterAggregatedStats;
	Gear m_gear;
	bool m_hasShownIntro = false, m_hasShownOutro = false, m_hasSeenTutorial = false;
	int m_highestScore = 0;
	float m_hangTimeDuration = 0.0f; // s

	// Motion (the last step's movement and the jump time are the world's view, in IWorldSkater).
	float m_currentSpeed = 0.0f, m_maxSpeed = 0.0f;
	btVector3 m_jumpDirection{0, 0, 0};
	float m_HangTimeTimer = 0.0f; // s
	bool m_HangTimeDone = false, m_isDropIn = false;
	bool m_bSetOnGround = false;
	btCollisionObject* m_collidedObject = nullptr;

	// Probe rays (their hit fractions, the ground limit and the heights are the world's view, in IWorldSkater).
	btVector3 m_raySource[RayInfo::nbRays];
	btVector3 m_rayTarget[RayInfo::nbRays];
	btVector3 m_rayNormal[RayInfo::nbRays];
	const btCollisionObject* m_objectColliding[RayInfo::nbRays] = {};
	bool m_rayToCast[RayInfo::nbRays] = {};
	int m_nbCastRayCount[RayInfo::nbRays] = {};
	int m_nbCastAllRays = 0;
	btScalar m_lastSlopeRayCast = 100, m_lastFrontWheelRayCast = 100, m_lastBackWheelRayCast = 100;
	btScalar m_lastRightRayCast = 100, m_lastLeftRayCast = 100, m_lastGravityRayCast = 100;
	btScalar m_lastAheadRayCast = 0;
	bool m_doNotCastGravityRay = false;
	btTransform m_previousTransform;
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
	bool m_heliZone = false;
	int m_npcChallengeId = -1;
	bool m_respawnChallenge = false;
	int m_vertAirSpeedId = -1;


	// Challenges.
	std::unique_ptr<Challenge> m_currentChallenge;
	bool m_bPrevVisible = true; // the skater's visibility when a replay began
	int m_challengeNameId = -1;
	float m_alertTimer = NO_COUNTDOWN;
	static long s_alertStartTime;
	float m_challengeAbortTimer = 0.0f;
	char m_alertText[ALERT_TEXT_SIZE] = {};
	bool m_isInNpcZone = false;
	bool m_needStartChallengeMenu = false, m_startBlockingKeyPresses = false;
	bool m_canStartShacking = true;
	zaz::u32 m_challengeCurrentTime = 0, m_challengeStartTime = 0;
	// Tutorial.
	int m_currentTutorial = 0;
	int m_tutorialTitleId = -1;
	int m_prevChallengeId = -1;
	bool m_waitingStartTutoChallenge = false, m_initialTutoChallenge = false, m_isTutorialPaused = false;
	bool m_tutorialRespawn = false, m_justFinishedIntro = false;
	bool m_bNeedDisplayLeaveTutorial = false, m_bDisplayingLeaveTutorial = false;

	// Script table, challenge page and unlocks (skater core).
	bool m_onVert = false; // riding up a vert wall (set by the surface alignment)
	bool m_isInChallengeDialog = false, m_previousIsChallenge = false;
	bool m_prevChallengePage = false, m_nextChallengePage = false;
	int m_challengeTitle = -1;
	int m_challengeArea = 0; // the area the challenge belongs to
	int m_selectedCallengeId = -1;
	//! Where the camera stood when the list page opened; the givers turn to it.
	zaz::core::vector3df m_cameraPosition;
	//! The list page of a challenge giver: at most four rows.
	struct challengeField
	{
		static constexpr int ROWS = 4;
		int size = 0;
		int title[ROWS] = {-1, -1, -1, -1};
		int difficulty[ROWS] = {-1, -1, -1, -1};
		bool done[ROWS] = {};
		int chalId[ROWS] = {-1, -1, -1, -1};
	} m_challengesObj;
	struct Unlockable
	{
		int m_type; // 0 deck, 1 truck, 2 wheels, -1 the generic characters
		int m_id;
		bool m_justUnlocked;
	};
	std::vector<Unlockable> m_unlockables;
	bool m_unlockedItemHudVisible = false, m_justHideUnlockedItem = false, m_isInChallengeMenu = false;
	// Grinds, lips, balance, tricks, clips and stance.
	int m_grindedId = -1, m_glowId = -1;
	bool m_grindPartIds[GRIND_COUNT] = {};
	bool m_isLeavingLip = false;
	int m_grindType = -1, m_lipType = -1;
	const char* m_lipAnim = ""; // a constant clip name
	int m_grindExitAutomat = -1;
	int m_grindExitDirection = 0; // -1 left, 1 right
	float m_grindExitInputTimer = 0.0f; // s
	float m_splineImmunityTimer = 0.0f, m_grindSpeedFactor = 0.0f; // s, factor
	float m_lipFallSpeed = 400.0f;
	bool m_isBailing = false, m_isGrindBail = false, m_isRailGrind = false;
	bool m_previousDoingAir = false, m_resetSmoothing = false, m_forceDropIn = false;
	bool m_manualSpeedChange = false;
	int m_manualTurningDirection = 0;
	float m_manualRotationToDo = 0.0f;
	bool m_isLeftCritical = false, m_isRightCritical = false;
	float m_currentBalanceAngle = 0, m_previousBalanceAngle = 0;
	float m_currentBalanceAngleZ = 0, m_currentBalanceAngleYMan = 0, m_currentBalanceAngleYLip = 0;
	float m_accelerationBalance = 0, m_accelerationBalanceZ = 0, m_accelerationBalanceYMan = 0,
	      m_accelerationBalanceYLip = 0;
	zaz::u32 m_balanceTime = 0; // real ms of the drift's last growth; 0 before the first
	float m_balanceAdded = 0, m_balanceAddedY = 0, m_balanceAddedZMan = 0, m_balanceAddedZLip = 0;
	float m_balanceInitialPos = 0.0f;
	bool m_isManualBail = false;
	int m_manualType = 0; // 1 tail, 2 nose
	std::deque<int> m_trickCompletedQueue;
	int m_moves[MAX_MOVES][2] = {}; // trick id and repeat count (0 to 3)
	int m_numMovesStored = 0;
	float m_manualAutomatTurnAngle = 0.0f;
	bool m_bailedChallenge = false, m_wasOnLip = false, m_caravanTrickCompleted = false;
	int m_isDoingTrick = 0;
	std::deque<AnimQ> m_trickSequence;
	AnimQ m_beforeCollisionAnim;
	int m_scaleSkateBoard = 1;
	int m_GoTOSidewalkAnimStep = -1;
	int m_preObj = -1;
	char m_animNameBeforeJump[CLIP_NAME_CAPACITY] = {};
	bool m_predictedWallJump = false, m_isWallRiding = false, m_needBlockPlayerAnims = false;
	bool m_isPowerSlide = false, m_jumpedOffHugeRamp = false;
	bool m_isPrepareGoofy = false;
	float m_facingDeg = 0.0f;
	std::unique_ptr<Skateboard> m_skateboard;
	// --- Ground movement state (movement step, speed, tilt, slides and belts, collisions) ---------------
	zaz::s32 m_turnSpeed = 0, m_turnSpeedCharging = 0; // percent
	float m_vertThreshold = 0.0f, m_vertJumpThreshold = 0.0f;
	float m_PowerSlideGravityMultiplier = 0.0f;
	btVector3 m_previousConveyor{0, 0, 0};
	bool m_isDropInAccel = false, m_previousWasGround = true;
	//! The side and front rays of the last cast were cast standing on the ground.
	bool m_raysCastOnGround = true;
	float m_landingTime = -1.0f;     // s until the predicted landing; negative: none
	float m_currentJumpTime = -1.0f; // s
	float m_poolDropInTimer = 0.0f;
	float m_jumpPeakHeight = 0.0f;
	bool m_turnedInAir = false;
	bool m_jumpingOnRamp = false;
	bool m_isLandsOnHugeRamp = false;
	int m_landedRoofTopId = -1;
	// Tilt onto the ground.
	float m_angleTreshHold = 0.0f, m_axisTreshHold = 0.0f; // degrees per step
	float m_previousAngleChange = 0.0f;
	btVector3 m_previousAxisChange{0, 0, 1};
	float m_previousRotationAngle = 0.0f;
	btVector3 m_previousRotationAxis{0, 0, 1};
	bool m_boostVertJump = false;
	btVector3 m_dropInAverageNormal{0, 0, 0};
	int m_transferZone = -1;
	// Power slide.
	bool m_forcePowerSlide = false, m_canStop = true;
	float m_PowerSlideDecay = 0.0f, m_PowerSlideAngle = 0.0f, m_PowerSlideAngleSpeed = 0.0f;
	// Collisions.
	float m_timeSlowAfterCollision = 0.0f; // s
	bool m_isLastCollisionTurnRight = false;
	zaz::u32 m_lastCollisionTurnTime = 0;
	bool m_firstAirWallCollision = true, m_isGoingVertical = false;
	bool m_forceCastFrontRay = false;
	int m_wallRideOrientation = 1;
	float m_wallRideTurnAngle = 0.0f;
	btVector3 m_wallRideExitOffset{0, 0, 0};
	float m_wallCollisionDistanceFromLastGroundPosition = -1.0f;
	struct CollisionStatus
	{
		float distance = 100000.0f, distance2 = 100000.0f;
	};
	CollisionStatus m_collisionStatus[2]; // 0: the Right ray's side, 1: the Left ray's
	// Air orientation.
	btVector3 m_landingNormal{0, 0, 1};
	float m_landingDeltaTime = -1.0f, m_landingDeltaTimeTotal = 0.0f;
	btVector3 m_stepBelt{0, 0, 0}; // this step's belt displacement, carried by the next step
	// Air: jump, flight, vert take-off, drop-in, wall ride, landing check, bails, landing prediction.
	float m_jumpBaseZ = 0.0f;        // vertical movement added in every step of the rise
	int m_airTurnSpeed = 0, m_airTurnSpeedVert = 0; // percent
	// Vert flight and drop-in.
	btTransform m_airFromVertXForm = btTransform::getIdentity();
	btTransform m_airLastXForm = btTransform::getIdentity();
	bool m_cameraCW = false, m_cameraTransfer = false;
	float m_previousDropInAngle = 0.0f; // rad
	// Air turn.
	// Wall ride, bails and free fall.
	bool m_isMegaRampBail = false, m_isVertBail = false;
	float m_grindDeceleration = 500.0f, m_megaRampDeceleration = 1250.0f, m_vertBailDeceleration = 650.0f;
	float m_vertFallSpeed = 800.0f;
	// Landing prediction.
	btVector3 m_landingPoints[LANDING_POINTS];
	int m_pointsCount = 0;
	btVector3 landingVec{0, 0, 0};
	float m_landingZPosition = 0.0f;

private:
	// Challenge supervision steps (Skater_challenge.cpp).
	void superviseWithoutChallenge(const ZoneInformation* zone);
	//! Rolling into a challenge giver's zone at speed opens its offer, once per visit.
	void meetChallengeGiver(const ZoneInformation* zone);
	//! A completed challenge closes once the skater rests or rolls on nearly flat ground.
	void closeCompletedChallenge();
	//! One step of the running challenge; false when leaving its area aborted it.
	bool runChallenge(const ZoneInformation* zone);
	void countFountainLoop(FountainChallenge& fountain, bool onOwnSpline);
	bool leaveAreaCountdown();
	void followFlyingBullet();
	//! The tutorial hears the player's touches at once (between steps).
	void updateChallengeOnInput();
	//! The end of every supervision step: the abort alert's timer.
	void finishStep(float dt);
	//! The world fades for the tutorial's own respawn.
	bool tutorialRespawnFades() const;
	bool insideLeaveTutorialBox() const;
	// What the ride tells the running challenge and the trophy counters.
	void challengeManualStarted();
	void challengeGrindStarted();
	void challengeBalanceEnded();
	//! Back off the rail: the king and fountain grinds end.
	void challengeGrindLeft();
	//! The king's grind ends once the skater is back on the ground and off the rail.
	void kingGrindLeft();
	void challengeTrickDone(int trickName);
	//! A completed combo settles the running challenge's grinds (king, three grinds) and its glow.
	void challengeComboCompleted();
	//! One trick of a completed combo, as the running trick or tutorial challenge counts it.
	void challengeTrickCompleted(int trickName);
	//! Shows the running trick list's key hints of the lines still to do in the current stance.
	void showStanceHints();
	//! The name the running trick or tutorial challenge counts for a trick done now (a grind by its type).
	int challengeTrickName(int trickName) const;
	//! A grind of type 0 to 2 running in a trick or tutorial challenge names the trick after its type.
	int grindTypeTrickName(int trickName) const;
	void challengeBailed();
	void resetWaterslides();
	//! A ground step in `zone` after a flight from a transfer zone: the transfer challenge and trophy.
	void transferHooks(const ZoneInformation* zone);
	//! The per-step transitions between tutorial boxes; true when one acted.
	bool updateTutorial();
	void nextBox();
	void showInstructions(const tutorialBox& box);
	void endTutorial();
	void placeAtCareerStart();
	//! The giver (1 to 17) that offers a challenge id; -1 for none.
	static int giverOf(int challengeId);

	//! A tutorial delay runs and has lasted over a second: input now counts for the tutorial.
	bool tutorialAcceptsInput() const;
	void developmentKey(const EvKeyboard& key);
	//! Lifts the ghost, just placed at a point's feet position, half a height onto it.
	void standOnPoint();
	//! Places the ghost upright at `feet` + half height, turned by `turnAngle` (radians).
	void placeUpright(const zaz::core::vector3df& feet, float turnAngle);
	//! Stands the skater at a spawn table's pose (feet position, angles in degrees), facing its yaw.
	void standAtPose(const SpawnPose& pose);
	//! Clears the manual in-air turn and the turned-in-air mark.
	void clearManualTurning();
	//! Clears what a jump or landing under way left: the clip before the jump, the sidewalk step, the
	//! landing target and time, the bail.
	void clearJumpLeftovers();
	//! The score shows again and the challenge menu is closed.
	void showScoreAfterRespawn();
	//! What every respawn clears and refreshes once the ghost stands at its target.
	void settleAfterRespawn(btCollisionWorld* world);
	//! Has the world switch its static bodies on, unless it has updated them already this frame.
	void UpdateWorldBodies() const;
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
	//! Whether the forward step also sweeps the box turned to the skater's heading: in a free flight.
	bool sweepsTheTurnedBox() const;
	//! Moves the box out of the upright faces it overlaps (what its turn this step swung it into), along its ground.
	void moveTheBoxOutOfUprightFaces(btCollisionWorld* world);
	//! Whether the flight goes from level ground to level ground: the ground it left was level, its landing ahead is,
	//! and no quarter pipe is under it.
	bool fliesOverLevelGround() const;
	//! Takes out of a falling flight's movement its part into the face whose way out is `face`.
	void stopTheFlightAgainst(const btVector3& face);
	//! One sweep of the skater's box turned by `turn` from the current position to the target.
	void sweepBox(btCollisionWorld* world, const btQuaternion& turn,
	              btCollisionWorld::ClosestConvexResultCallback& callback);
	void readTuning();
	//! Loads the model with the driver's mip-maps off: the skater's textures never get them.
	void loadModelWithoutMipMaps(const char* model, const char* anim);
	void loadCellphone();
	//! The chosen character's record from its save file; true when the file held a current record.
	static bool loadCharacterRecord(int character, SkaterConfiguration& record);
	//! Gives the replay manager's file information the character's record and the kind of run.
	void recordReplayConfiguration(const SkaterConfiguration& record) const;

	mutable ChaseTargetState m_chaseState;
	btCollisionWorld* m_world = nullptr;
};

#endif
