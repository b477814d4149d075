// script_memory: the heap bytes that script objects hold (the objects themselves, their member and watch
// tables, the blocks of their texts), held within one limit for the whole process as heap text is held
// within rt_string's. Reaching the limit stops the scripts running then, with one log line.
#ifndef SWF_BASE_SCRIPT_MEMORY_H
#define SWF_BASE_SCRIPT_MEMORY_H

#include <cstddef>

namespace swf
{
class script_memory
{
public:
	//! Charges a block that is made whatever the limit (an object): past the limit, the scripts running
	//! now are asked to stop (work_meter::ask_to_stop).
	static void charge(long long bytes);
	//! Charges a block that can be done without (a member table's growth): false, with nothing charged and
	//! the running scripts asked to stop, when it would pass the limit.
	static bool try_charge(long long bytes);
	static void release(long long bytes);

	//! 256 MiB unless set.
	static void set_limit(long long bytes);
	static long long limit();
	static long long in_use();

	//! The bytes the C library's heap takes for a block of that size: its header, its rounding to 16 and
	//! its smallest block.
	static long long block_bytes(std::size_t size)
	{
		const std::size_t k_smallest_block = 32;
		const std::size_t block = (size + 8 + 15) & ~std::size_t(15);
		return size == 0 ? 0 : (long long)(block < k_smallest_block ? k_smallest_block : block);
	}
};
} // namespace swf

#endif
