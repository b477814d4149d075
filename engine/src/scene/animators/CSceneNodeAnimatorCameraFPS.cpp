// The first-person camera animator: mouse turns the view, mapped keys move along it.
#include "CSceneNodeAnimatorCameraFPS.h"

#include "ICameraSceneNode.h"
#include "ICursorControl.h"
#include "SEvent.h"
#include "relativeMousePosition.h"
#include "zazMath.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
// Turns mouse and key input into a camera's position and target. OnEvent only records state, the
// cursor position and a pressed flag per action; animateNode applies that state on the next frame.
// Yaw and pitch are worked out afresh from the camera's current target each frame, so a target set
// elsewhere is taken up. Key rows reach KeyMap through setKeyMap or from the default table, which
// serves when the constructor gets no rows.
const SCameraKeyMap DEFAULT_KEY_MAP[] = {
    {EKA_MOVE_FORWARD, KEY_UP},
    {EKA_MOVE_BACKWARD, KEY_DOWN},
    {EKA_STRAFE_LEFT, KEY_LEFT},
    {EKA_STRAFE_RIGHT, KEY_RIGHT},
    {EKA_JUMP_UP, KEY_KEY_J},
};

//! An angle in degrees brought into [0, 360).
f32 wrapDegrees(f32 angle)
{
	if (angle < 0.0f)
		angle += 360.0f;
	// A tiny negative angle plus 360 can round to exactly 360.0f, so this test also runs after the
	// first one.
	if (angle >= 360.0f)
		angle -= 360.0f;
	return angle;
}

core::vector3df normalizedOrZero(core::vector3df v)
{
	return v.getLengthSQ() != 0.0f ? v.normalize() : v;
}
} // namespace

CSceneNodeAnimatorCameraFPS::CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                                         f32 moveSpeed, f32 jumpSpeed,
                                                         const SCameraKeyMap* keyMapArray, u32 keyMapSize,
                                                         bool noVerticalMovement)
    : CursorControl(cursorControl), MoveSpeed(moveSpeed * 0.001f), RotateSpeed(rotateSpeed), JumpSpeed(jumpSpeed),
      NoVerticalMovement(noVerticalMovement)
{
	if (CursorControl)
		CursorControl->grab();
	if (keyMapArray && keyMapSize)
	{
		// Intended: crash: clones read the caller's key-map array again, after it may have gone; the map is copied for them.
		for (u32 i = 0; i < keyMapSize; ++i)
			KeyMapSource.push_back(keyMapArray[i]);
		setKeyMap(keyMapArray, keyMapSize);
	}
	else
		installDefaultKeyMap();
}

CSceneNodeAnimatorCameraFPS::~CSceneNodeAnimatorCameraFPS()
{
	if (CursorControl)
		CursorControl->drop();
}

void CSceneNodeAnimatorCameraFPS::installDefaultKeyMap()
{
	KeyMap.clear();
	for (const SCameraKeyMap& row : DEFAULT_KEY_MAP)
		KeyMap.push_back(row);
}

// Rows with an action outside the range are dropped, because OnEvent uses the action as an index
// into ActionDown. A null map leaves no key mapped.
void CSceneNodeAnimatorCameraFPS::setKeyMap(const SCameraKeyMap* map, u32 count)
{
	KeyMap.clear();
	if (!map)
		return;
	for (u32 i = 0; i < count; ++i)
		if (map[i].Action >= EKA_MOVE_FORWARD && map[i].Action < EKA_COUNT)
			KeyMap.push_back(map[i]);
}

void CSceneNodeAnimatorCameraFPS::allKeysUp()
{
	for (bool& down : ActionDown)
		down = false;
}

bool CSceneNodeAnimatorCameraFPS::OnEvent(const SEvent& event)
{
	if (event.EventType == EET_MOUSE_INPUT_EVENT)
	{
		if (event.MouseInput.Event != EMIE_MOUSE_MOVED)
			return false;
		if (CursorControl)
			CursorPos = CursorControl->getRelativePosition();
		else
			CursorPos = relativeMousePosition(event.MouseInput);
		return true;
	}
	if (event.EventType == EET_KEY_INPUT_EVENT)
	{
		// The first row with the key wins, so a key mapped twice drives only the earlier action.
		for (u32 i = 0; i < KeyMap.size(); ++i)
			if (KeyMap[i].KeyCode == event.KeyInput.Key)
			{
				ActionDown[KeyMap[i].Action] = event.KeyInput.PressedDown;
				return true;
			}
	}
	return false;
}

// Pitches between m and 360 - m are beyond the limit and go to one of its ends, with 2m as the
// dividing point. With m = 80, 100 becomes 80, 200 becomes 280 and 300 stays.
f32 CSceneNodeAnimatorCameraFPS::limitPitch(f32 pitch) const
{
	const f32 m = MaxVerticalAngle;
	if (2.0f * m < pitch && pitch < 360.0f - m)
		return 360.0f - m;
	if (m < pitch && pitch < 360.0f - m)
		return m;
	return pitch;
}

void CSceneNodeAnimatorCameraFPS::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node || node->getType() != ESNT_CAMERA)
		return;
	ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);
	if (FirstUpdate)
	{
		if (CursorControl)
			CenterCursor = CursorPos = CursorControl->getRelativePosition();
		// The first frame gets a time step of 0, so keys already held don't make the camera jump.
		LastAnimationTime = timeMs;
		FirstUpdate = false;
	}
	const f32 timeDiff = f32(timeMs - LastAnimationTime);
	LastAnimationTime = timeMs;

	core::vector3df pos = camera->getPosition();
	const core::vector3df d = camera->getTarget() - camera->getAbsolutePosition();
	f32 yaw = f32(std::atan2(f64(d.X), f64(d.Z)) * core::RADTODEG64);
	// Level gives 0, straight down 90, and straight up -90, which wraps to 270.
	f32 pitch = f32(std::atan2(std::sqrt(f64(d.X) * d.X + f64(d.Z) * d.Z), f64(d.Y)) * core::RADTODEG64 - 90.0);
	yaw = wrapDegrees(yaw);
	pitch = wrapDegrees(pitch);

	// Turning follows the cursor's offset from the centre, not the time.
	const bool turn = !CursorControl || CursorPos.X != CenterCursor.X || CursorPos.Y != CenterCursor.Y;
	if (turn)
	{
		pitch = limitPitch(pitch + (CursorPos.Y - 0.5f) * RotateSpeed);
		yaw += (0.5f - CursorPos.X) * RotateSpeed;
		if (CursorControl)
		{
			CursorControl->setPosition(0.5f, 0.5f);
			// The position is read back rather than taken as 0.5, so a cursor that lands slightly
			// off the centre isn't seen as movement next frame.
			CursorPos = CursorControl->getRelativePosition();
		}
		CenterCursor = CursorPos;
	}

	const f64 yawRad = f64(yaw * core::DEGTORAD), pitchRad = f64(pitch * core::DEGTORAD);
	// The vector has length 100 whatever the angles, so the target ends up 100 units from the
	// camera. Yaw 90 with pitch 0 gives (100, 0, 0).
	const core::vector3df look(f32(100.0 * std::sin(yawRad) * std::cos(pitchRad)), f32(-100.0 * std::sin(pitchRad)),
	                           f32(100.0 * std::cos(yawRad) * std::cos(pitchRad)));
	// Taking the direction from yaw alone keeps its length at 1, so looking up or down doesn't
	// slow level movement.
	const core::vector3df forward = NoVerticalMovement
	                                    ? core::vector3df(f32(std::sin(yawRad)), 0.0f, f32(std::cos(yawRad)))
	                                    : normalizedOrZero(look);
	const f32 step = MoveSpeed * timeDiff;
	if (ActionDown[EKA_MOVE_FORWARD])
		pos += forward * step;
	if (ActionDown[EKA_MOVE_BACKWARD])
		pos -= forward * step;

	const core::vector3df up = camera->getUpVector();
	core::vector3df side = up.crossProduct(look);
	if (NoVerticalMovement)
		side.Y = 0.0f;
	// Normalising comes after Y is cleared, or a tilted up vector would shorten the sideways step.
	side = normalizedOrZero(side);
	if (ActionDown[EKA_STRAFE_LEFT])
		pos += side * step;
	if (ActionDown[EKA_STRAFE_RIGHT])
		pos -= side * step;
	if (ActionDown[EKA_JUMP_UP])
		pos += up * (JumpSpeed * timeDiff);

	camera->setPosition(pos);
	camera->setTarget(pos + look);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraFPS::createClone()
{
	// The constructor scales the move speed by 0.001, so it is scaled back here: 500 is stored as
	// 0.5 and passed on as 500. Without a source map the null pointer selects the default keys.
	return new CSceneNodeAnimatorCameraFPS(CursorControl, RotateSpeed, MoveSpeed * 1000.0f, JumpSpeed,
	                                       KeyMapSource.empty() ? nullptr : KeyMapSource.const_pointer(),
	                                       KeyMapSource.size(), NoVerticalMovement);
}
} // namespace scene
} // namespace zaz
