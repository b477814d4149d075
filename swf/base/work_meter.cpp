// work_meter: the bytes the player allocates or copies for whatever runs now.
#include "base/work_meter.h"

namespace swf
{
std::atomic<long long> work_meter::s_bytes{0};
} // namespace swf
