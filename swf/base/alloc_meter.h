// alloc_meter: the bytes the scripts running now take from script memory (objects, member tables, text
// blocks). A frame's scripts have a budget of these beside their budget of actions: one action can make an
// array of 65,536 elements or double a member table of millions. Kept apart from the work meter, whose bytes
// are priced in actions. Each thread has its own count, as the work meter's.
#ifndef SWF_BASE_ALLOC_METER_H
#define SWF_BASE_ALLOC_METER_H

#include "base/work_meter.h"

namespace swf
{
class alloc_meter
{
public:
	//! Notes bytes taken; past the budget, the scripts running now are asked to stop.
	static void charge(long long bytes)
	{
		s_bytes += bytes;
		if (s_bytes > s_budget && !s_spent)
			spend();
	}

	//! Starts a count of at most budget bytes for the scripts that start now.
	static void start(long long budget)
	{
		s_bytes = 0;
		s_budget = budget;
		s_spent = false;
	}
	//! The bytes counted since the last start.
	static long long counted() { return s_bytes; }
	//! The count passed its budget (the scripts were asked to stop for it).
	static bool spent() { return s_spent; }

private:
	static void spend()
	{
		s_spent = true;
		work_meter::ask_to_stop();
	}

	// Until the first start, no budget: work done before any script runs stops none.
	static inline thread_local long long s_bytes = 0;
	static inline thread_local long long s_budget = 1LL << 62;
	static inline thread_local bool s_spent = false;
};
} // namespace swf

#endif
