// work_meter: the bytes the player allocates, copies or looks through for whatever runs now, so that a
// script's budget can count work and not only actions.
#ifndef SWF_BASE_WORK_METER_H
#define SWF_BASE_WORK_METER_H

#include <atomic>

namespace swf
{
class work_meter
{
public:
	//! Notes bytes allocated, copied or looked through (text grown, joined or copied; list entries read).
	static void charge(long long bytes) { s_bytes.fetch_add(bytes, std::memory_order_relaxed); }
	//! The bytes noted since the last take.
	static long long pending() { return s_bytes.load(std::memory_order_relaxed); }
	//! The bytes noted since the last take, which starts a new count.
	static long long take() { return s_bytes.exchange(0, std::memory_order_relaxed); }

private:
	static std::atomic<long long> s_bytes;
};
} // namespace swf

#endif
