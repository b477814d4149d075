// The process-wide counters of the driver's OpenGL ES calls.
#include "CGLCallRecorder.h"

namespace zaz
{
namespace video
{
u32 CGLCallRecorder::Counts[EGC_COUNT] = {};
u32 CGLCallRecorder::Total = 0;

void CGLCallRecorder::reset()
{
	for (u32& count : Counts)
		count = 0;
	Total = 0;
}
} // namespace video
} // namespace zaz
