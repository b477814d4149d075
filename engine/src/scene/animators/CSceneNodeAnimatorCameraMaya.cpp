// The orbit camera animator: drags turn the camera about its target, pan the target and zoom.
#include "CSceneNodeAnimatorCameraMaya.h"

#include "ICameraSceneNode.h"
#include "ICursorControl.h"
#include "SEvent.h"
#include "SViewFrustum.h"
#include "relativeMousePosition.h"
#include "zazMath.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
// Places a camera on a sphere around its target from two angles and a distance. OnEvent keeps only
// the button flags and the mouse position; animateNode reads them and handles zoom, then pan, then
// rotation. Each drag notes its start on the first frame, shows a provisional value while held,
// and is added to the stored value on release. Zoom must be settled first, since pan and rotation
// both wait while Zooming is set.
core::vector3df normalizedOrZero(core::vector3df v)
{
	return v.getLengthSQ() != 0.0f ? v.normalize() : v;
}

//! The far corner where the far and bottom planes meet the given side plane; the origin when they don't.
core::vector3df farDownCorner(const SViewFrustum& frustum, u32 sidePlane)
{
	core::vector3df corner;
	if (!frustum.planes[SViewFrustum::VF_FAR_PLANE].getIntersectionWithPlanes(
	        frustum.planes[SViewFrustum::VF_BOTTOM_PLANE], frustum.planes[sidePlane], corner))
		return core::vector3df(0, 0, 0);
	return corner;
}

//! The angle of the direction (a, b) in degrees, in the orbit camera's own convention.
f64 orbitAngle(f64 a, f64 b)
{
	// Angles run from +a towards -b: (1, 0) gives 0, (0, -1) gives 90, (-1, 0) gives 180 and (0,
	// 1) gives 270. The axes are answered first because b = 0 would make s zero and the division
	// below impossible. For (1, 1), t is 45 and the result 315.
	if (b == 0.0)
		return a < 0.0 ? 180.0 : 0.0;
	if (a == 0.0)
		return b < 0.0 ? 90.0 : 270.0;
	const f64 s = b / std::sqrt(a * a + b * b);
	const f64 t = std::atan(std::sqrt(1.0 - s * s) / s) * core::RADTODEG64;
	if (a > 0.0 && b > 0.0)
		return t + 270.0;
	if (a > 0.0)
		return t + 90.0;
	if (b < 0.0)
		return 90.0 - t;
	return 270.0 - t;
}
} // namespace

CSceneNodeAnimatorCameraMaya::CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                                           f32 zoomSpeed, f32 translationSpeed)
    : CursorControl(cursorControl), ZoomSpeed(zoomSpeed), RotateSpeed(rotateSpeed), MoveSpeed(translationSpeed)
{
	if (CursorControl)
	{
		CursorControl->grab();
		MousePos = CursorControl->getRelativePosition();
	}
}

CSceneNodeAnimatorCameraMaya::~CSceneNodeAnimatorCameraMaya()
{
	if (CursorControl)
		CursorControl->drop();
}

void CSceneNodeAnimatorCameraMaya::allKeysUp()
{
	for (bool& down : MouseKeys)
		down = false;
}

bool CSceneNodeAnimatorCameraMaya::OnEvent(const SEvent& event)
{
	if (event.EventType != EET_MOUSE_INPUT_EVENT)
		return false;
	switch (event.MouseInput.Event)
	{
	case EMIE_LMOUSE_PRESSED_DOWN:
		MouseKeys[0] = true;
		return true;
	case EMIE_RMOUSE_PRESSED_DOWN:
		MouseKeys[2] = true;
		return true;
	case EMIE_MMOUSE_PRESSED_DOWN:
		MouseKeys[1] = true;
		return true;
	case EMIE_LMOUSE_LEFT_UP:
		MouseKeys[0] = false;
		return true;
	case EMIE_RMOUSE_LEFT_UP:
		MouseKeys[2] = false;
		return true;
	case EMIE_MMOUSE_LEFT_UP:
		MouseKeys[1] = false;
		return true;
	case EMIE_MOUSE_MOVED:
		// Without a cursor control the event's own pixels give the position.
		MousePos = CursorControl ? CursorControl->getRelativePosition() : relativeMousePosition(event.MouseInput);
		return true;
	case EMIE_MOUSE_WHEEL:
	case EMIE_COUNT:
		return false;
	}
	// Mouse events without a case of their own are still reported as handled.
	return true;
}

void CSceneNodeAnimatorCameraMaya::animateNode(ISceneNode* node, u32)
{
	if (!node || node->getType() != ESNT_CAMERA)
		return;
	ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);
	// A new camera brings its own target as the starting point. For the same camera OldTarget
	// rules, so a target set on it from outside is overwritten at the end of the frame.
	if (node != OldCamera)
	{
		OldTarget = camera->getTarget();
		OldCamera = node;
	}
	Target = camera->getTarget();
	const core::vector3df up = camera->getUpVector();

	// Zoom: the middle button, or left and right together.
	const bool zoomKeys = (MouseKeys[0] && MouseKeys[2]) || MouseKeys[1];
	// While the drag is held, CurrentZoom stays as it was and the distance shown is kept at 0.1 or
	// more, so the camera never reaches the target.
	f32 zoom = CurrentZoom;
	if (zoomKeys)
	{
		if (!Zooming)
		{
			ZoomStart = MousePos;
			Zooming = true;
		}
		else
			zoom = core::max_(CurrentZoom + (ZoomStart.X - MousePos.X) * ZoomSpeed, 0.1f);
	}
	else if (Zooming)
	{
		const f32 released = CurrentZoom + (ZoomStart.X - MousePos.X) * ZoomSpeed;
		// A drag that ends below zero is discarded. From a zoom of 70, a change of -80 shows 0.1
		// while held and returns to 70 on release.
		if (released >= 0.0f)
			CurrentZoom = released;
		zoom = CurrentZoom;
		Zooming = false;
	}

	// Pan directions across the view.
	const core::vector3df toCamera = Pos - Target;
	const core::vector3df panX = normalizedOrZero(up.crossProduct(toCamera));
	core::vector3df farEdge;
	if (const SViewFrustum* frustum = camera->getViewFrustum())
		farEdge = farDownCorner(*frustum, SViewFrustum::VF_LEFT_PLANE) -
		          farDownCorner(*frustum, SViewFrustum::VF_RIGHT_PLANE);
	// Once the orbit has passed over the top, up.Y is no longer positive; reversing the vector
	// then reverses panY too.
	const core::vector3df e = up.Y > 0.0f ? toCamera : -toCamera;
	const core::vector3df panY = normalizedOrZero(e.crossProduct(farEdge));

	// When the second button turns a pan or rotation into a zoom, this flag goes false and the
	// branch below stores the drag so far. If one button stays down after the zoom, its drag
	// starts anew from the current mouse position.
	const bool panKeys = MouseKeys[2] && !Zooming;
	core::vector3df target = OldTarget;
	auto panOffset = [&]() {
		return (panX * (TranslateStart.X - MousePos.X) + panY * (TranslateStart.Y - MousePos.Y)) * MoveSpeed;
	};
	if (panKeys)
	{
		if (!Translating)
		{
			TranslateStart = MousePos;
			Translating = true;
		}
		else
			target = OldTarget + panOffset();
	}
	else if (Translating)
	{
		target = OldTarget + panOffset();
		OldTarget = target;
		Translating = false;
	}

	const bool rotKeys = MouseKeys[0] && !Zooming;
	f32 rotX = RotX, rotY = RotY;
	if (rotKeys)
	{
		if (!Rotating)
		{
			RotateStart = MousePos;
			Rotating = true;
		}
		else
		{
			// The offset is measured from the start of the drag, not from the last frame, so RotX
			// must not change until release. With RotX 10, speed 100 and a move from 0.5 to 0.4,
			// rotX is 20 on every frame held there.
			rotX = RotX + (RotateStart.X - MousePos.X) * RotateSpeed;
			rotY = RotY + (RotateStart.Y - MousePos.Y) * RotateSpeed;
		}
	}
	else if (Rotating)
	{
		RotX = rotX = RotX + (RotateStart.X - MousePos.X) * RotateSpeed;
		RotY = rotY = RotY + (RotateStart.Y - MousePos.Y) * RotateSpeed;
		Rotating = false;
	}

	// Placement: out along +X by the distance, turned about the target in XY by rotY, then in XZ by rotX.
	Target = target;
	// With a zoom of 70, angles of 0 put the camera at Target + (70, 0, 0) with up (0, 1, 0). With
	// rotY 90 it stands at Target + (0, 70, 0) with up (-1, 0, 0): up turns along and stays at
	// right angles to the view.
	const f64 ry = f64(rotY) * core::DEGTORAD64, rx = f64(rotX) * core::DEGTORAD64;
	const f64 dx0 = zoom;
	const f64 dx1 = std::cos(ry) * dx0, dy1 = std::sin(ry) * dx0;
	const f64 dx2 = std::cos(rx) * dx1, dz2 = std::sin(rx) * dx1;
	Pos = Target + core::vector3df(f32(dx2), f32(dy1), f32(dz2));
	const core::vector3df upVector(f32(-std::sin(ry) * std::cos(rx)), f32(std::cos(ry)),
	                               f32(-std::sin(ry) * std::sin(rx)));
	camera->setPosition(Pos);
	camera->setTarget(Target);
	camera->setUpVector(upVector);
}

void CSceneNodeAnimatorCameraMaya::updateAnimationState()
{
	const core::vector3df d = Pos - Target;
	RotX = f32(orbitAngle(d.X, d.Z));
	const f64 rx = f64(RotX) * core::DEGTORAD64;
	// Turning the offset by RotX leaves its horizontal length in x, from which the elevation
	// follows. An offset of (0, 3, 4) gives RotX 270, x = 4, a RotY of about -323.1, the same turn
	// as 36.9, and a zoom of 5.
	const f64 x = d.X * std::cos(rx) - d.Z * std::sin(rx);
	RotY = f32(-orbitAngle(x, d.Y));
	CurrentZoom = d.getLength();
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraMaya::createClone()
{
	// Only the cursor control and the speeds go over; angles, distance and drags in progress do
	// not.
	return new CSceneNodeAnimatorCameraMaya(CursorControl, RotateSpeed, ZoomSpeed, MoveSpeed);
}
} // namespace scene
} // namespace zaz
