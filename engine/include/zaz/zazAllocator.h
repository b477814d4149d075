// The general-heap allocator behind the engine's containers and strings.
#ifndef ZAZ_ALLOCATOR_H
#define ZAZ_ALLOCATOR_H

#include "zazTypes.h"

#include <cstddef>
#include <new>

namespace zaz
{
namespace core
{
//! Hands out raw storage from the general heap and constructs or destroys single elements in it.
//! Stateless, so an array holding it as its base pays no space for it.
template <typename T>
class zazAllocator
{
public:
	//! Raw storage for cnt elements; nothing is constructed.
	T* allocate(size_t cnt) { return static_cast<T*>(internal_new(cnt * sizeof(T))); }

	//! Gives storage from allocate back; null is ignored.
	void deallocate(T* ptr) { internal_delete(ptr); }

	//! Copy-constructs one element in place; a null place is ignored.
	void construct(T* ptr, const T& e)
	{
		if (ptr)
			new (static_cast<void*>(ptr)) T(e);
	}

	//! Runs one element's destructor; the storage stays.
	void destruct(T* ptr) { ptr->~T(); }

	//! Same as destruct, under the name standard allocators use.
	void destroy(T* ptr) { destruct(ptr); }

	T* address(T& e) const { return &e; }
	const T* address(const T& e) const { return &e; }

	//! The largest element count whose byte size still fits a size_t.
	size_t max_size() const { return static_cast<size_t>(-1) / sizeof(T); }

protected:
	static void* internal_new(size_t bytes) { return ::operator new(bytes); }
	static void internal_delete(void* ptr) { ::operator delete(ptr); }
};
} // namespace core
} // namespace zaz

#endif
