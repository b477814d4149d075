// zaz::core::array: the engine's growable array with lazy heap sort and binary search.
#ifndef ZAZ_ARRAY_H
#define ZAZ_ARRAY_H

#include "zazAllocator.h"
#include "zazTypes.h"

#include <cstring>
#include <type_traits>

namespace zaz
{
namespace core
{
//! A growable array. Indices are the caller's responsibility and are not checked.
//! It owns its storage and elements while free_when_destroyed is set (the default).
template <class T, typename TAlloc = zazAllocator<T>>
class array : private TAlloc
{
public:
	array() = default;

	//! An empty array with room for start_count elements.
	explicit array(u32 start_count) { reallocate(start_count); }

	array(const array& other) { *this = other; }

	~array()
	{
		if (free_when_destroyed)
			releaseStorage();
	}

	//! Copies every element and every setting of other; assigning an array to itself changes nothing.
	array& operator=(const array& other)
	{
		if (this == &other)
			return *this;
		if (data)
			releaseStorage();
		data = other.allocated ? TAlloc::allocate(other.allocated) : nullptr;
		used = other.used;
		free_when_destroyed = other.free_when_destroyed;
		is_sorted = other.is_sorted;
		allocated = other.allocated;
		alloc_chunk_count = other.alloc_chunk_count;
		for (u32 i = 0; i < used; ++i)
			TAlloc::construct(&data[i], other.data[i]);
		return *this;
	}

	// ---- capacity

	//! Changes the capacity to new_size rounded up to the chunk granularity; elements beyond it are destroyed.
	void reallocate(u32 new_size)
	{
		new_size = roundToChunk(new_size);
		if (new_size == allocated)
			return;
		T* old = data;
		const u32 oldUsed = used;
		data = TAlloc::allocate(new_size);
		allocated = new_size;
		const u32 kept = oldUsed < new_size ? oldUsed : new_size;
		if constexpr (std::is_trivially_copyable_v<T>)
		{
			if (kept)
				memcpy(static_cast<void*>(data), old, kept * sizeof(T));
		}
		else
		{
			for (u32 i = 0; i < kept; ++i)
				TAlloc::construct(&data[i], old[i]);
			for (u32 i = 0; i < oldUsed; ++i)
				TAlloc::destruct(&old[i]);
		}
		if (allocated < used)
			used = allocated;
		TAlloc::deallocate(old);
	}

	//! Sets the number of elements. Plain records gain slots of unset content (what the storage holds)
	//! that the caller fills.
	// Intended: crash: raw storage of elements with a destructor (strings, arrays) was assigned to or destroyed
	// as a live object; such elements are default-constructed or destroyed instead.
	void set_used(u32 usedNow)
	{
		if (allocated < usedNow)
			reallocate(usedNow);
		if constexpr (!std::is_trivially_destructible_v<T>)
		{
			for (u32 i = used; i < usedNow; ++i)
				new (static_cast<void*>(&data[i])) T();
			for (u32 i = usedNow; i < used; ++i)
				TAlloc::destruct(&data[i]);
		}
		used = usedNow;
	}

	//! Capacity granularity: capacities are rounded up to a multiple of it; 1 or less means none.
	void set_alloc_chunk_count(s32 chunk) { alloc_chunk_count = chunk; }

	//! Destroys every element and frees the storage, whatever free_when_destroyed says.
	void clear()
	{
		releaseStorage();
		data = nullptr;
		used = 0;
		allocated = 0;
		is_sorted = true;
	}

	//! Adopts size elements at newPointer as the array's storage, after clearing the array.
	void set_pointer(T* newPointer, u32 size, bool sorted = false, bool freeWhenDestroyed = true)
	{
		clear();
		data = newPointer;
		allocated = size;
		used = size;
		is_sorted = sorted;
		free_when_destroyed = freeWhenDestroyed;
	}

	void set_free_when_destroyed(bool f) { free_when_destroyed = f; }
	void set_sorted(bool sorted) { is_sorted = sorted; }

	// ---- adding and removing

	//! Appends a copy of element, which may be an element of this array.
	void push_back(const T& element)
	{
		const u32 n = used;
		if (n + 1 > allocated)
			growAndAppend(element);
		else
			TAlloc::construct(data + n, element);
		used = n + 1;
		if (is_sorted)
			is_sorted = false;
	}

	void push_front(const T& element) { insert(element, 0); }

	//! Inserts a copy of element before index (index at most size()); later elements move up by one.
	void insert(const T& element, u32 index = 0)
	{
		const T copy(element);
		if (used + 1 > allocated)
			reallocate(grownCapacity());
		if (index < used)
		{
			TAlloc::construct(&data[used], data[used - 1]);
			for (u32 i = used - 1; i > index; --i)
				data[i] = data[i - 1];
			data[index] = copy;
		}
		else
			TAlloc::construct(&data[used], copy);
		++used;
		is_sorted = false;
	}

	//! Removes the element at index; the order of the others is kept and the capacity stays.
	void erase(u32 index) { erase(index, 1); }

	//! Removes count elements from index on (fewer when the array ends first).
	void erase(u32 index, s32 count)
	{
		if (count < 1 || index >= used)
			return;
		const u32 removed = static_cast<u32>(count) < used - index ? static_cast<u32>(count) : used - index;
		for (u32 i = index + removed; i < used; ++i)
		{
			TAlloc::destruct(&data[i - removed]);
			TAlloc::construct(&data[i - removed], data[i]);
		}
		for (u32 i = used - removed; i < used; ++i)
			TAlloc::destruct(&data[i]);
		used -= removed;
	}

	// ---- access

	T& operator[](u32 index) { return data[index]; }
	const T& operator[](u32 index) const { return data[index]; }

	//! The last element; the array must not be empty.
	T& getLast() { return data[used - 1]; }
	const T& getLast() const { return data[used - 1]; }

	T* pointer() { return data; }
	const T* const_pointer() const { return data; }

	u32 size() const { return used; }
	u32 allocated_size() const { return allocated; }
	bool empty() const { return used == 0; }

	bool operator==(const array& other) const
	{
		if (used != other.used)
			return false;
		for (u32 i = 0; i < used; ++i)
			if (!(data[i] == other.data[i]))
				return false;
		return true;
	}
	bool operator!=(const array& other) const { return !(*this == other); }

	// ---- ordering and searching

	//! Sorts ascending by the element's < with an in-place heap sort, unless the array is known sorted.
	void sort()
	{
		if (is_sorted || used < 2)
			return;
		const s32 n = static_cast<s32>(used);
		for (s32 i = (n - 1) / 2; i >= 0; --i)
			sinkHeapPosition(i + 1, n + 1);
		for (s32 i = n - 1; i >= 0; --i)
		{
			exchange(data[0], data[i]);
			sinkHeapPosition(1, i + 1);
		}
		is_sorted = true;
	}

	//! Index of an element equal to element, or -1. Sorts first (when not known sorted).
	s32 binary_search(const T& element)
	{
		sort();
		return binary_search_const(element);
	}

	//! Binary search of the elements as they stand, without sorting.
	s32 binary_search_const(const T& element) const
	{
		if (used == 0)
			return -1;
		return binary_search(element, 0, static_cast<s32>(used) - 1);
	}

	//! Binary search between left and right inclusive, without sorting.
	s32 binary_search(const T& element, s32 left, s32 right) const
	{
		if (used == 0 || left > right)
			return -1;
		s32 m;
		do
		{
			m = (left + right) >> 1;
			if (element < data[m])
				right = m - 1;
			else
				left = m + 1;
		} while ((element < data[m] || data[m] < element) && left <= right);
		if (!(element < data[m]) && !(data[m] < element))
			return m;
		return -1;
	}

	//! First index holding an element equal to element, or -1.
	s32 linear_search(const T& element) const
	{
		for (u32 i = 0; i < used; ++i)
			if (element == data[i])
				return static_cast<s32>(i);
		return -1;
	}

	//! Last index holding an element equal to element, or -1.
	s32 linear_reverse_search(const T& element) const
	{
		for (s32 i = static_cast<s32>(used) - 1; i >= 0; --i)
			if (data[i] == element)
				return i;
		return -1;
	}

private:
	u32 roundToChunk(u32 n) const
	{
		if (alloc_chunk_count <= 1)
			return n;
		const u32 chunk = static_cast<u32>(alloc_chunk_count);
		return n % chunk == 0 ? n : (n / chunk + 1) * chunk;
	}

	//! Growth on a full array: 2n + 1 keeps appending amortised constant.
	u32 grownCapacity() const { return 2 * used + 1; }

	//! The slow path of push_back. element may lie in the storage that is about to move, so it is
	//! copied first; growth is rare enough that the extra copy does not count.
	void growAndAppend(const T& element)
	{
		const T copy(element);
		reallocate(grownCapacity());
		TAlloc::construct(data + used, copy);
	}

	void releaseStorage()
	{
		for (u32 i = 0; i < used; ++i)
			TAlloc::destruct(&data[i]);
		TAlloc::deallocate(data);
	}

	static void exchange(T& a, T& b)
	{
		const T t = a;
		a = b;
		b = t;
	}

	//! Heap positions count from 1 (position k is element k - 1); sinks position k within limit.
	void sinkHeapPosition(s32 k, s32 limit)
	{
		while (2 * k < limit)
		{
			s32 j = 2 * k;
			if (j + 1 < limit && data[j - 1] < data[j])
				j = j + 1;
			if (!(data[k - 1] < data[j - 1]))
				return;
			exchange(data[k - 1], data[j - 1]);
			k = j;
		}
	}

	T* data = nullptr;
	u32 allocated = 0;
	u32 used = 0;
	bool free_when_destroyed = true;
	bool is_sorted = true;
	s32 alloc_chunk_count = 1;
};
} // namespace core
} // namespace zaz

#endif
