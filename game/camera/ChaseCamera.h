// ChaseCamera: the playing camera, chasing the skater from behind and above with smoothed angles and
// offsets, a swing for vert ramps, lens effects, a ray that keeps walls out of the view, a free camera and
// an adjustment mode for tuning, and replay recording of its pose.
#ifndef GAME_CAMERA_CHASE_CAMERA_H
#define GAME_CAMERA_CHASE_CAMERA_H

#include "camera/GenericCamera.h"
#include "events/IEventReceiver.h"
#include "replay/IReplayable.h"

class ITargetable;
class btCollisionWorld;
struct ChaseTargetState;

class ChaseCamera : public GenericCamera, public IEventReceiver, public IReplayable
{
public:
	enum ECameraAdjustmentMode
	{
		CAMERA_POSITION_X = 0,
		CAMERA_POSITION_Y,
		CAMERA_POSITION_Z,
		CAMERA_TARGET_X,
		CAMERA_TARGET_Y,
		CAMERA_TARGET_Z,
		CAMERA_FOV,
		CAMERA_NUM_ADJUSTMENT_MODE
	};
	//! Replay bytes per frame: final position, final target, field of view, up vector (little-endian floats).
	static constexpr int REPLAY_SIZE = 40;
	//! The game events the camera listens to (keys, stick, buttons).
	static const int s_events[6];

	explicit ChaseCamera(zaz::scene::ISceneManager* sceneManager);
	~ChaseCamera() override;

	void SetSceneManager(zaz::scene::ISceneManager* sceneManager) override;
	zaz::scene::ICameraSceneNode* GetCamera() const { return m_cameraSceneNode; }
	void SetTarget(ITargetable* target);
	//! One camera step; nothing moves before a target is set.
	void Update(int);
	//! Starts the chase again from the target (nothing without a target).
	void ResetState(bool);

	// --- Lens effects ------------------------------------------------------------------------------------
	void SetDollyZoom(float fov, bool);
	void SetChargeEffect();
	void ResetChargeEffect();
	void ResetChargeEffectDelayTime();
	void SetSkateEffect();
	void ResetSkateEffect() { m_skateCurrentEffectOffset = m_skateTargetEffectOffset = 0.0f; }
	void SetSpeedDistanceOffset(float d) { m_targetSpeedDistanceOffset = d; }

	// --- Touch, events and replay ------------------------------------------------------------------------
	void processTouch(long) { m_isUsed = true; }
	void processTouchRelease() { m_isUsed = false; }
	bool isUsed() const { return m_isUsed; }
	bool onEvent(const IEvent* event, const EventManager* bus) override;
	int CalculateReplaySize() const override { return REPLAY_SIZE; }
	void EnterPlaybackReplay() override;
	void ExitPlaybackReplay() override;
	void UpdateRecordReplay(BufferStream& buf) override;
	void UpdatePlaybackReplay(BufferStream& buf) override;

	// --- Angle chases (degrees) ----------------------------------------------------------------------------
	//! Moves `current` toward `target` the short way round, by the remaining way times 1000 / chaseTime per
	//! second; not at all inside `threshold`. Returns 0 to 360.
	static float UpdateAngle(float current, float target, float threshold, float chaseTime);
	//! The same at a constant `speed` x 1000 / chaseTime degrees per second, snapping onto the target.
	static float UpdateAngleDiff(float current, float target, float speed, float threshold, float chaseTime);
	//! The "Camera" tuning constant of that key as a float (0 when missing).
	static float Constant(const char* key);

	static bool s_cameraBeingModified;

	// --- Chase state ---------------------------------------------------------------------------------------
	bool m_isUsed = false;
	zaz::core::vector3df m_cameraUp{0, 0, 1};
	ITargetable* currentTarget = nullptr;
	zaz::core::vector3df m_finalCameraSceneNodePosition, m_finalCameraSceneNodeTarget;
	zaz::core::vector3df m_referenceFront;
	zaz::core::vector3df m_cameraPositionOffset, m_cameraTargetOffset;
	zaz::core::vector3df m_targetPos;
	float m_cameraGoofinessBounce = 0.0f;
	bool m_isGoofyFlip = false;
	zaz::core::vector3df m_currentCameraPositionOffset, m_currentCameraTargetOffset;
	zaz::core::vector3df m_currentTargetReferencePos;
	float m_currentYaw = 0, m_targetYaw = 0, m_yawChaseTime = 0;
	float m_currentPitch = 0, m_targetPitch = 0, m_pitchChaseTime = 0;
	float m_currentRoll = 0, m_targetRoll = 0;
	float m_extraPitch = 0, m_currentExtraPitch = 0;
	float m_positionChaseTime = 0, m_goofinessChaseTime = 0;
	float m_isDropInTimer = 0;
	int m_rampHeight = -1;
	bool m_bEnableUpdateTargetYaw = true, m_bEnableUpdateTargetPitch = true, m_bEnableUpdateTargetPosition = true;
	bool m_isDoing180 = false, m_isDoing180Phase1 = false, m_isDoing180Phase2 = false, m_prevGoofy = false;
	float m_extraPitchFallingFrom180 = 0, m_m180rot = 0;
	float m_cutsceneOffsetY = 0;
	btCollisionWorld* m_collisionWorld = nullptr;
	//! Collision ray: the ray's distance from the hit to the camera end, and the push that fades.
	float m_rayHitDistance = 0, m_pushDistance = 0;
	zaz::core::vector3df m_pushNormal;
	//! The push is from a wall's face (a steep one), not from a floor or a ramp.
	bool m_pushFromAWall = false;
	bool m_firstUpdate = true;

	// --- Lens effects ------------------------------------------------------------------------------------
	float m_initialFov = 0, m_targetFov = 0;
	float m_initialFocal = -1, m_targetFocal = -1;
	float m_referenceFocal = 0;
	float m_dollyZoomOffset = 0;
	float m_prevDollyZoomFov = 0, m_prevFov = 0;
	float m_chargeOffsetX = 0;
	float m_chargeResetDelayTime = -1;
	int m_chargeEffect = 0;
	float m_skateCurrentEffectOffset = 0, m_skateTargetEffectOffset = 0;
	float m_targetSpeedDistanceOffset = 0, m_currentSpeedDistanceOffset = 0;

	// --- Free camera and adjustment mode -------------------------------------------------------------------
	bool m_bEnableCameraAdjustment = false;
	int m_bEnableCameraAdjustmentMode = CAMERA_POSITION_X;
	bool m_bEnableFreeCamera = false, m_bEnableUpdateFreeCamera = true;
	zaz::core::vector3df m_freeCamYPR, m_freeCamPosition, m_freeCamDirection;
	float m_angle = 0, m_intensity = 0;
	bool m_buttonAPressed = false, m_buttonBPressed = false;
	int m_prevTpX = -1, m_prevTpY = -1;

	// The steps of the chase, in the order AntiShakeChase runs them.
	void AntiShakeChase();
	void chaseOrientation();
	void UpdatePlayerOnSlopeOffset();
	void UpdatePitch();
	void UpdateGoofiness();
	void UpdateSpeedEffects();
	void UpdateDollyZoomEffect();
	void UpdateTargetReferencePosition();
	void buildPose();
	void UpdateCameraCollision();
	//! Raises a camera that comes within the minimum distance of the skater's feet.
	void keepClearOfTheSkater();
	//! Raises a camera pushed within the minimum distance of the skater over it, looking at `lookAt`.
	void keepAPushedCameraClearOfTheSkater(const zaz::core::vector3df& lookAt);
	void UpdateFreeCam();

private:
	static float dt();
	const ChaseTargetState& skater() const;
	bool isAirborne() const;
	bool isGrounded() const;
	void applyDefaults180();
	void loadOffsets();
	//! The yaw and pitch chase times from their constants; loadChaseTimes the offsets' chase time too.
	void loadAngleChaseTimes();
	void loadChaseTimes();
	void onKey(int code);
	void adjust(float sign);
	void startZoom(float fromFov, float toFov);
};

#endif
