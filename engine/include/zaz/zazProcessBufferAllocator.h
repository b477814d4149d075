// Container allocator that takes its storage from the process-buffer heap.
#ifndef ZAZ_PROCESS_BUFFER_ALLOCATOR_H
#define ZAZ_PROCESS_BUFFER_ALLOCATOR_H

#include "CProcessBufferHeap.h"
#include "zazTypes.h"

#include <cstddef>
#include <new>

namespace zaz
{
//! For temporary per-frame lists (index lists of the batching sort) that should stay off the general heap.
//! Stateless; storage is raw, elements are built and destroyed by construct and destruct.
template <typename T>
class zazProcessBufferAllocator
{
public:
	//! Raw storage for cnt elements.
	T* allocate(size_t cnt)
	{
		return static_cast<T*>(allocProcessBuffer(static_cast<s32>(cnt * sizeof(T))));
	}

	//! Gives storage back; null is ignored.
	void deallocate(T* ptr)
	{
		if (ptr)
			releaseProcessBuffer(ptr);
	}

	//! Copy-constructs one element in place; nothing when ptr is null.
	void construct(T* ptr, const T& e)
	{
		if (ptr)
			new (static_cast<void*>(ptr)) T(e);
	}

	void destruct(T* ptr) { ptr->~T(); }
};
} // namespace zaz

#endif
