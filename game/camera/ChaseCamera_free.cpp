// ChaseCamera: the developer tools, an adjustment mode for the chase values and a free camera.
#include "camera/ChaseCamera.h"

#include "core/Application.h"
#include "events/GameEvents.h"
#include "camera/ITargetable.h"
#include "input/TouchScreenSDL.h"
#include "skate/Skater.h"

#include "ICameraSceneNode.h"
#include "Keycodes.h"

#include <algorithm>
#include <cmath>

using zaz::core::vector3df;

namespace
{
const int KEY_C = zaz::KEY_KEY_C, KEY_X = zaz::KEY_KEY_X, KEY_Z = zaz::KEY_KEY_Z;
//! The adjustment mode's item keys are the window system's arrow symbols, above every code the engine's keyboard
//! events carry.
const int KEY_UP = 273, KEY_DOWN = 274, KEY_RIGHT = 275, KEY_LEFT = 276;
const float HALF_DEGREE = 0.008726646f;
const float DEG_TO_RAD = 0.017453292f;
const float RAD_TO_DEG = 57.29578f;
} // namespace

// Returns false on every path, whether or not the event was used. Stick and button events only
// store state, which UpdateFreeCam reads on its next active step; keys act at once through onKey.
bool ChaseCamera::onEvent(const IEvent* event, const EventManager*)
{
	if (!event || Skater::s_skaterBeingModified || Application::GetInstance().m_bIsHUDShow)
		return false;
	switch (event->getEventID())
	{
	case EventId::EvKeyboard:
	{
		const auto* key = static_cast<const EvKeyboard*>(event);
		if (key->pressed)
			onKey(key->code);
		break;
	}
	case EventId::EvStickMove:
		if (m_bEnableFreeCamera)
		{
			const auto* stick = static_cast<const EvStickMove*>(event);
			m_angle = stick->angle;
			m_intensity = stick->intensity;
		}
		break;
	case EventId::EvStickReleased:
		if (m_bEnableFreeCamera)
			m_angle = m_intensity = 0.0f;
		break;
	case EventId::EvVirtualButton:
		if (m_bEnableFreeCamera)
		{
			const auto* button = static_cast<const EvVirtualButton*>(event);
			// Buttons other than A and B give a null pointer, which both state tests below pass
			// over.
			bool* held = button->type == EvVButton::ButtonType::A_BUTTON   ? &m_buttonAPressed
			             : button->type == EvVButton::ButtonType::B_BUTTON ? &m_buttonBPressed
			                                                                : nullptr;
			if (held && button->state == EvVButton::ButtonState::PRESSED)
				*held = true;
			else if (held && button->state == EvVButton::ButtonState::RELEASED)
				*held = false;
		}
		break;
	default:
		break;
	}
	return false;
}

// The free camera is tested first, then the adjustment mode, then neither. Each mode ends with a
// return, so keys cannot turn both on: X does nothing while adjusting and C does nothing in the
// free camera.
void ChaseCamera::onKey(int code)
{
	if (m_bEnableFreeCamera)
	{
		if (code == KEY_X)
		{
			m_bEnableFreeCamera = false;
			// The free camera's angles become the chase's current ones, so the chase turns back
			// from this view.
			m_currentYaw = m_freeCamYPR.X;
			m_currentPitch = m_freeCamYPR.Y;
			m_currentRoll = m_freeCamYPR.Z;
		}
		else if (code == KEY_Z)
		{
			m_bEnableUpdateFreeCamera = !m_bEnableUpdateFreeCamera;
		}
		return;
	}
	if (m_bEnableCameraAdjustment)
	{
		if (code == KEY_C)
		{
			m_bEnableCameraAdjustment = false;
			s_cameraBeingModified = false;
		}
		else if (code == KEY_RIGHT)
			m_bEnableCameraAdjustmentMode = std::min(m_bEnableCameraAdjustmentMode + 1, static_cast<int>(CAMERA_FOV));
		else if (code == KEY_LEFT)
			m_bEnableCameraAdjustmentMode = std::max(m_bEnableCameraAdjustmentMode - 1, 0);
		else if (code == KEY_UP)
			adjust(1.0f);
		else if (code == KEY_DOWN)
			adjust(-1.0f);
		return;
	}
	if (code == KEY_C)
	{
		m_bEnableCameraAdjustment = true;
		s_cameraBeingModified = true;
		m_bEnableCameraAdjustmentMode = CAMERA_POSITION_X;
	}
	else if (code == KEY_X)
	{
		m_bEnableFreeCamera = true;
		m_bEnableUpdateFreeCamera = true;
		m_freeCamYPR = vector3df(m_currentYaw, m_currentPitch, m_currentRoll);
		m_freeCamPosition = m_finalCameraSceneNodePosition;
	}
}

void ChaseCamera::adjust(float sign)
{
	// The order must match ECameraAdjustmentMode, since the mode is the index: in CAMERA_TARGET_Y,
	// 4, the up key adds 5 to m_cameraTargetOffset.Y. CAMERA_FOV has no entry here and goes
	// through SetFov, in radians.
	float* items[] = {&m_cameraPositionOffset.X, &m_cameraPositionOffset.Y, &m_cameraPositionOffset.Z,
		&m_cameraTargetOffset.X, &m_cameraTargetOffset.Y, &m_cameraTargetOffset.Z};
	if (m_bEnableCameraAdjustmentMode < CAMERA_FOV)
		*items[m_bEnableCameraAdjustmentMode] += 5.0f * sign;
	else
		SetFov(m_fov + HALF_DEGREE * sign);
}

void ChaseCamera::UpdateFreeCam()
{
	// Has to run first, because its collision step writes the same final position and target that
	// are overwritten below.
	AntiShakeChase(); // the chase state keeps going under the free camera
	if (!m_bEnableUpdateFreeCamera)
	{
		m_finalCameraSceneNodePosition = m_freeCamPosition;
		m_finalCameraSceneNodeTarget = m_freeCamPosition + m_freeCamDirection;
		return;
	}
	const float speed = Constant("freeCamSpeed");
	const float step = m_intensity * dt() * speed;
	float& yaw = m_freeCamYPR.X;
	float& pitch = m_freeCamYPR.Y;

	if (m_cameraSceneNode)
	{
		vector3df look = m_cameraSceneNode->getTarget() - m_freeCamPosition;
		// A look of zero length has no direction, so the old pitch stays. The clamp keeps rounding
		// from taking asin out of its range; a look of (3, 0, 3) has a unit Z of 0.707 and gives
		// 45 degrees.
		if (look.getLength() > 0.0f)
			pitch = std::asin(std::max(-1.0f, std::min(1.0f, look.normalize().Z))) * RAD_TO_DEG;
	}
	m_freeCamPosition.Z += std::cos(m_angle) * step;

	// Dragging on the upper part of the screen turns the camera.
	const zaz::core::rect<float> region(0, 0, 480, 170);
	const TouchScreenBase* touch = Application::GetInstance().m_touchScreen;
	if (touch && touch->isRegionPressed(region))
	{
		const TouchScreenBase::Point* point = touch->getTouchPoint(touch->getTouchIDInRegion(region));
		if (point) // a press the tracker cannot place keeps the previous point
		{
			// -1 marks that there is no earlier point, so the first step of a drag only records
			// where it began. After that, moving 12 to the right in 1/60 second turns the yaw by
			// 12 * -10 / 60 = -2 degrees.
			if (m_prevTpX > 0)
			{
				yaw += (point->x - m_prevTpX) * -10.0f * dt();
				pitch += (point->y - m_prevTpY) * -10.0f * dt();
				pitch = std::max(-80.0f, std::min(80.0f, pitch));
			}
			m_prevTpX = point->x;
			m_prevTpY = point->y;
		}
	}
	else
	{
		m_prevTpX = m_prevTpY = -1;
	}

	const float y = yaw * DEG_TO_RAD, p = pitch * DEG_TO_RAD;
	vector3df dir(std::cos(y) * std::cos(p), std::sin(y) * std::cos(p), std::sin(p));
	dir.normalize();
	m_freeCamDirection = dir;
	// The sine part of the stick slides the camera sideways; the cosine part already went into its
	// height. The slide shrinks with cos(p), so at a pitch of 60 degrees it is half as long.
	m_freeCamPosition.X += -dir.Y * std::sin(m_angle) * step;
	m_freeCamPosition.Y += dir.X * std::sin(m_angle) * step;
	if (m_buttonAPressed)
		m_freeCamPosition += dir * (dt() * speed);
	if (m_buttonBPressed)
		m_freeCamPosition -= dir * (dt() * speed);
	if (m_cameraSceneNode)
		m_cameraSceneNode->setPosition(m_freeCamPosition);
	m_position = m_freeCamPosition;
	m_finalCameraSceneNodePosition = m_freeCamPosition;
	m_finalCameraSceneNodeTarget = m_freeCamPosition + dir;
	const vector3df& o = m_currentCameraPositionOffset;
	const vector3df& at = m_freeCamPosition;
	// UpdateTargetReferencePosition moves on from this point. With dir (1, 0, 0) and offsets (10,
	// 300, 50) it is the camera position plus (300, 10, 50).
	m_currentTargetReferencePos = vector3df(at.X + o.Y * dir.X - o.X * dir.Y, at.Y + o.Y * dir.Y + o.X * dir.X,
		at.Z + o.Z + o.Y * dir.Z);
}
