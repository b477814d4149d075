// zaz::video::CFPSCounter: frames per second and primitive statistics over windows of 1.5 seconds.
#ifndef ZAZ_C_FPS_COUNTER_H
#define ZAZ_C_FPS_COUNTER_H

#include "zazTypes.h"

namespace zaz
{
namespace video
{
class CFPSCounter
{
public:
	//! Records one frame at now (milliseconds) with its counters; recomputes the rates once more than
	//! 1499 ms have passed since the window started.
	void registerFrame(u32 now, u32 primitives, u32 drawCalls, u32 drawCalls2D, u32 textureBindings);

	s32 getFPS() const { return FPS; }
	//! Primitives of the last frame.
	u32 getPrimitive() const { return Primitive; }
	//! Primitives per second over the last window.
	u32 getPrimitiveAverage() const { return PrimitiveAverage; }
	u32 getPrimitiveTotal() const { return PrimitiveTotal; }
	u32 getDrawCalls() const { return DrawCalls; }
	u32 getDrawCalls2D() const { return DrawCalls2D; }
	u32 getTextureBindings() const { return TextureBindings; }

private:
	s32 FPS = 60;
	u32 Primitive = 0;
	u32 StartTime = 0;
	u32 FramesCounted = 0;
	u32 PrimitivesCounted = 0;
	u32 PrimitiveAverage = 0;
	u32 PrimitiveTotal = 0;
	u32 DrawCalls = 0;
	u32 DrawCalls2D = 0;
	u32 TextureBindings = 0;
};
} // namespace video
} // namespace zaz

#endif
