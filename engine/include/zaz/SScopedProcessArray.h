// zaz::SScopedProcessArray: a process-arena buffer of T that is given back when the holder goes.
#ifndef ZAZ_S_SCOPED_PROCESS_ARRAY_H
#define ZAZ_S_SCOPED_PROCESS_ARRAY_H

#include "CProcessBufferHeap.h"
#include "zazTypes.h"

namespace zaz
{
//! The arena aligns blocks to 32-bit words: T must not need more.
template <class T>
class SScopedProcessArray
{
	static_assert(alignof(T) <= 4, "process-arena blocks are aligned to 32-bit words");

public:
	SScopedProcessArray() = default;
	//! count elements of uninitialised storage; null for 0, for more bytes than an arena request can name,
	//! or when no memory is had.
	explicit SScopedProcessArray(u32 count) { reset(count); }
	SScopedProcessArray(const SScopedProcessArray&) = delete;
	SScopedProcessArray& operator=(const SScopedProcessArray&) = delete;
	~SScopedProcessArray() { releaseProcessBuffer(Data); }

	//! Gives back what is held and takes count elements.
	void reset(u32 count)
	{
		releaseProcessBuffer(Data);
		const u64 bytes = static_cast<u64>(count) * sizeof(T);
		Data = count && bytes <= 0x7FFFFFFF ? static_cast<T*>(allocProcessBuffer(static_cast<s32>(bytes))) : nullptr;
	}
	T* get() const { return Data; }

private:
	T* Data = nullptr;
};
} // namespace zaz

#endif
