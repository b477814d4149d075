// The relative cursor position of a mouse event for animators that have no cursor control to ask.
#ifndef ZAZ_SCENE_ANIMATORS_RELATIVE_MOUSE_POSITION_H
#define ZAZ_SCENE_ANIMATORS_RELATIVE_MOUSE_POSITION_H

#include "SEvent.h"
#include "position2d.h"

namespace zaz
{
namespace scene
{
//! The event's pixels as a relative position (0 to 1) on a 640 x 480 area.
inline core::position2d<f32> relativeMousePosition(const SEvent::SMouseInput& mouse)
{
	return core::position2d<f32>(0.5f + f32(mouse.X - 320) * 0.0015625f, 0.5f + f32(mouse.Y - 240) * 0.0020833334f);
}
} // namespace scene
} // namespace zaz

#endif
