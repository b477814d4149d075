// Frames per second and primitive statistics over windows of 1.5 seconds.
#include "CFPSCounter.h"

#include <cmath>

namespace zaz
{
namespace video
{
namespace
{
// A window closes once more than this has elapsed, so at 1500 ms or later.
const u32 WindowMilliseconds = 1499;
} // namespace

void CFPSCounter::registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D, u32 textureBindings)
{
	Primitive = primitives;
	DrawCalls = drawCalls;
	DrawCalls2D = drawCalls2D;
	TextureBindings = textureBindings;
	PrimitiveTotal += primitives;
	++FramesCounted;
	PrimitivesCounted += primitives;

	// Unsigned subtraction stays right when the millisecond clock wraps past zero between
	// StartTime and now.
	const u32 elapsed = now - StartTime;
	if (elapsed <= WindowMilliseconds)
		return;
	const f32 inverse = 1.f / static_cast<f32>(elapsed);
	// Rounded up: 100 frames in 1600 ms are 62.5 per second and give 63. Until a window closes,
	// the previous figures stand.
	FPS = static_cast<s32>(std::ceil(static_cast<f32>(FramesCounted * 1000u) * inverse));
	PrimitiveAverage = static_cast<u32>(std::ceil(static_cast<f32>(PrimitivesCounted * 1000u) * inverse));
	StartTime = now;
	FramesCounted = 0;
	PrimitivesCounted = 0;
}
} // namespace video
} // namespace zaz
