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

	//! Asks the scripts running now to stop at their next action (a memory limit was reached): the meter
	//! then reads as pending work, which sends the interpreter to look at stop_asked.
	static void ask_to_stop()
	{
		s_stop_asked = true;
		s_bytes += k_stop_work;
	}
	static bool stop_asked() { return s_stop_asked; }
	//! Forgets the request: the scripts have stopped, or new scripts start.
	static void clear_stop() { s_stop_asked = false; }

private:
	//! Pending work large enough for any reader to look (the interpreter charges in steps of 64 bytes).
	static const long long k_stop_work = 1 << 20;
	// Initialised in place, so that reads need no call to set it up.
	static inline thread_local long long s_bytes = 0;
	static inline thread_local bool s_stop_asked = false;
};
} // namespace swf

#endif
