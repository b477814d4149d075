// work_meter: the bytes the player allocates, copies or looks through for whatever runs now, so that a
// script's budget can count work and not only actions. Each thread has its own count: a movie loading on
// its own thread does not spend the budget of the scripts running meanwhile, and a charge is a plain add.
#ifndef SWF_BASE_WORK_METER_H
#define SWF_BASE_WORK_METER_H

namespace swf
{
class work_meter
{
public:
	//! Notes bytes allocated, copied or looked through (text grown, joined or copied; list entries read).
	static void charge(long long bytes) { s_bytes += bytes; }
	//! The bytes noted since the last take.
	static long long pending() { return s_bytes; }
	//! The bytes noted since the last take, which starts a new count.
	static long long take()
	{
		const long long bytes = s_bytes;
		s_bytes = 0;
		return bytes;
	}

private:
	// Initialised in place, so that reads need no call to set it up.
	static inline thread_local long long s_bytes = 0;
};
} // namespace swf

#endif
