// Default host services and their replacement.
#include "OvrinHost.h"

#include <chrono>

namespace
{
// The maker's web service; the game may point the SDK elsewhere through SetServiceHost.
const char* const kDefaultServiceHost = "ovrin.plankora.example";

// Intended: wrong result: durations come from a monotonic clock; on the wall clock a time sync or the player setting the clock timed every pending request out at once.
uint32_t monotonicMilliseconds()
{
	using namespace std::chrono;
	return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string unchangedPath(const char* name)
{
	return name ? name : "";
}

struct Hooks
{
	OvrinHost::PathMapper path = unchangedPath;
	OvrinHost::Clock clock = monotonicMilliseconds;
	std::string serviceHost = kDefaultServiceHost;
};

Hooks& hooks()
{
	static Hooks instance;
	return instance;
}
} // namespace

void OvrinHost::SetCurrentPath(PathMapper mapper)
{
	hooks().path = mapper ? std::move(mapper) : PathMapper(unchangedPath);
}

std::string OvrinHost::CurrentPath(const char* name)
{
	return hooks().path(name);
}

void OvrinHost::SetClock(Clock clock)
{
	hooks().clock = clock ? std::move(clock) : Clock(monotonicMilliseconds);
}

uint32_t OvrinHost::Now()
{
	return hooks().clock();
}

void OvrinHost::SetServiceHost(const std::string& host)
{
	hooks().serviceHost = host;
}

const std::string& OvrinHost::ServiceHost()
{
	return hooks().serviceHost;
}

void OvrinHost::Reset()
{
	hooks() = Hooks();
}
