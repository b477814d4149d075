// The count of script memory, its limit and the one line that says the limit stopped the scripts.
#include "base/script_memory.h"

#include "base/alloc_meter.h"
#include "base/log.h"
#include "base/work_meter.h"

#include <atomic>

namespace swf
{
namespace
{
std::atomic<long long> s_in_use{0};
std::atomic<long long> s_limit{256LL << 20};
//! The bytes held when the limit was last reported; 0 once memory fell a quarter below that. A script that
//! keeps pressing at the limit frame after frame is reported once, and again only after it let go of much.
std::atomic<long long> s_reported_at{0};

void limit_reached()
{
	work_meter::ask_to_stop();
	const long long held = s_in_use.load() > 0 ? s_in_use.load() : 1;
	long long unreported = 0;
	if (s_reported_at.compare_exchange_strong(unreported, held))
		log_error("error: script objects hold %lld bytes (script memory limit); the scripts are stopped\n", held);
}
} // namespace

void script_memory::charge(long long bytes)
{
	alloc_meter::charge(bytes);
	if (s_in_use.fetch_add(bytes) + bytes > s_limit.load())
		limit_reached();
}

bool script_memory::try_charge(long long bytes)
{
	if (s_in_use.fetch_add(bytes) + bytes > s_limit.load())
	{
		// A refused block is never made: the frame's allocation count does not take it.
		s_in_use.fetch_sub(bytes);
		limit_reached();
		return false;
	}
	alloc_meter::charge(bytes);
	return true;
}

void script_memory::release(long long bytes)
{
	const long long held = s_in_use.fetch_sub(bytes) - bytes;
	long long reported_at = s_reported_at.load();
	if (reported_at != 0 && held < reported_at / 4 * 3)
		s_reported_at.compare_exchange_strong(reported_at, 0);
}

void script_memory::set_limit(long long bytes)
{
	s_limit = bytes;
}

long long script_memory::limit()
{
	return s_limit.load();
}

long long script_memory::in_use()
{
	return s_in_use.load();
}
} // namespace swf
