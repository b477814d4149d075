// The player's growable array: contiguous elements moved by raw reallocation, optionally on storage of its user.
#ifndef SWF_BASE_ARRAY_H
#define SWF_BASE_ARRAY_H

#include "base/log.h"
#include "base/swf_alloc.h"
#include "base/work_meter.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace swf
{
//! Elements are relocated bytewise when the storage grows: T must hold no pointer into itself.
template <class T>
class array
{
public:
	array() {}
	//! An array on storage owned by the caller: it is never reallocated or freed, so the array cannot
	//! grow past capacity elements.
	array(T* user_storage, int capacity)
		: m_buffer(user_storage)
		, m_buffer_size(capacity)
		, m_stack(true)
	{
	}
	//! The same, holding the size elements already constructed at the start of the storage.
	array(T* user_storage, int capacity, int size)
		: m_buffer(user_storage)
		, m_size(size < 0 ? 0 : size > capacity ? capacity : size)
		, m_buffer_size(capacity)
		, m_stack(true)
	{
	}
	array(const array& other) { *this = other; }
	//! Takes other's storage, which other gives up (left empty); user storage, which cannot move, is copied.
	array(array&& other) noexcept { take(other); }
	array& operator=(array&& other) noexcept
	{
		if (this != &other)
		{
			release_buffer();
			take(other);
		}
		return *this;
	}
	array& operator=(const array& other)
	{
		if (this == &other)
			return *this;
		resize(0);
		reserve(other.m_size);
		for (int i = 0; i < other.m_size; ++i)
			push_back(other[i]);
		return *this;
	}
	~array() { release_buffer(); }

	int size() const { return m_size; }
	bool empty() const { return m_size == 0; }
	int capacity() const { return m_buffer_size; }
	// No bounds check: the index must be below the size.
	T& operator[](int index) { return m_buffer[index]; }
	const T& operator[](int index) const { return m_buffer[index]; }
	T& back() { return m_buffer[m_size - 1]; }
	const T& back() const { return m_buffer[m_size - 1]; }
	T* data() { return m_buffer; }
	const T* data() const { return m_buffer; }

	//! Destroys or default-constructs elements to reach n; grows the storage to 1.5 n when n does not fit
	//! (unchanged when it cannot grow). Storage is never given back here.
	void resize(int n)
	{
		if (n < 0)
			n = 0;
		if (!fits_user_storage(n))
			return;
		if (n > m_buffer_size && !grow_to_hold(n))
			return;
		for (int i = n; i < m_size; ++i)
			m_buffer[i].~T();
		for (int i = m_size; i < n; ++i)
			new (m_buffer + i) T();
		m_size = n;
	}

	//! Sets the storage to exactly n elements (0 frees it); nothing for user storage. Callers ask for no
	//! fewer elements than the array holds; a smaller request keeps room for them. False (logged) when the
	//! storage cannot be had: the elements and their storage are then as they were.
	bool reserve(int n)
	{
		if (m_stack)
			return n <= m_buffer_size;
		if (n < m_size)
			n = m_size;
		// Intended: crash: a count past what 32 bits of bytes hold wrapped small, or the allocation failed, and elements were then written past the storage.
		if (unsigned(n) > 0xFFFFFFFFu / sizeof(T))
		{
			log_error("array: can't hold %d elements\n", n);
			return false;
		}
		if (n == 0)
		{
			SwfFree(m_buffer);
			m_buffer = nullptr;
			m_buffer_size = 0;
			return true;
		}
		T* grown = static_cast<T*>(SwfRealloc(m_buffer, unsigned(n) * sizeof(T), unsigned(m_buffer_size) * sizeof(T), MEMHINT_NONE));
		if (grown == nullptr)
		{
			log_error("array: out of memory for %d elements\n", n);
			return false;
		}
		m_buffer = grown;
		m_buffer_size = n;
		return true;
	}

	//! v must not be an element of this array: growing moves the storage before v is read.
	void push_back(const T& v)
	{
		if (!make_room(1))
			return;
		new (m_buffer + m_size) T();
		m_buffer[m_size] = v;
		++m_size;
	}

	//! Appends copies of count elements, which must not lie inside this array; growth as make_room's.
	void append(const T* items, int count)
	{
		if (count <= 0 || !make_room(count))
			return;
		T* end = m_buffer + m_size;
		if (std::is_trivially_copyable<T>::value)
			std::memcpy(static_cast<void*>(end), items, sizeof(T) * size_t(count));
		else
			for (int i = 0; i < count; ++i)
				new (end + i) T(items[i]);
		m_size += count;
	}

	//! Takes v's contents instead of copying them; v must not be an element of this array.
	void push_back(T&& v)
	{
		if (!make_room(1))
			return;
		new (m_buffer + m_size) T(static_cast<T&&>(v));
		++m_size;
	}

	//! Constructs the new last element from the arguments, which must not refer into this array.
	template <class... Args>
	void emplace_back(Args&&... args)
	{
		if (!make_room(1))
			return;
		new (m_buffer + m_size) T(static_cast<Args&&>(args)...);
		++m_size;
	}

	//! Makes room for n (at least 0) more elements, so that that many emplace_in_room calls need no check of
	//! their own; false (logged) when the array cannot grow that far.
	bool make_room(int n)
	{
		if (n <= m_buffer_size - m_size)
			return true;
		if (n > 0x7FFFFFFF - m_size)
		{
			log_error("array: can't hold %d more elements\n", n);
			return false;
		}
		const int needed = m_size + n;
		return fits_user_storage(needed) && grow_to_hold(needed);
	}
	//! Constructs the new last element in the room that make_room made.
	template <class... Args>
	void emplace_in_room(Args&&... args)
	{
		new (m_buffer + m_size) T(static_cast<Args&&>(args)...);
		++m_size;
	}

	//! Shrinks to n (at most the size) without destroying the elements cut off: only for elements whose
	//! destructors would do nothing.
	void resize_plain(int n) { m_size = n; }
	//! Counts as elements the n that were built in place, past the last one, in the room make_room made.
	void commit_room(int n) { m_size += n; }

	void pop_back()
	{
		if (m_size > 0)
			m_buffer[--m_size].~T();
	}

	//! Inserts before index (0 .. size), moving the later elements up one place.
	void insert(int index, const T& v)
	{
		if (index < 0 || index > m_size)
			return;
		const T copy = v; // v may live in this array
		const int old_size = m_size;
		push_back(copy);
		if (m_size == old_size)
			return;
		for (int i = m_size - 1; i > index; --i)
			m_buffer[i] = m_buffer[i - 1];
		m_buffer[index] = copy;
		charge_moves(m_size - 1 - index);
	}

	//! Removes the element at index, moving the later elements down one place.
	void remove(int index)
	{
		if (index < 0 || index >= m_size)
			return;
		for (int i = index; i + 1 < m_size; ++i)
			m_buffer[i] = m_buffer[i + 1];
		charge_moves(m_size - 1 - index);
		resize(m_size - 1);
	}

	//! Destroys the elements; keeps the storage for the next use unless it has room for more than max_kept,
	//! so that a scratch array reused for one job after another allocates rarely yet does not hold on to
	//! the memory of an unusually large job.
	void clear_keeping_storage_up_to(int max_kept)
	{
		if (m_buffer_size > max_kept)
			release_buffer();
		else
			resize(0);
	}

	//! Destroys the elements and frees the storage unless it is the user's.
	void release_buffer()
	{
		resize(0);
		if (m_stack)
			return;
		SwfFree(m_buffer);
		m_buffer = nullptr;
		m_buffer_size = 0;
	}

private:
	//! Storage for needed elements and half as many again, as far as an int counts.
	bool grow_to_hold(int needed)
	{
		// Intended: crash: needed + needed / 2 overflowed past 1.4 billion elements, and resize then built a byte array's elements past the storage it kept.
		const int spare = 0x7FFFFFFF - needed;
		return reserve(needed + (needed / 2 < spare ? needed / 2 : spare));
	}

	//! This array, empty and holding no storage of its own, takes other's.
	void take(array& other)
	{
		if (other.m_stack)
		{
			*this = other;
			return;
		}
		m_buffer = other.m_buffer;
		m_size = other.m_size;
		m_buffer_size = other.m_buffer_size;
		other.m_buffer = nullptr;
		other.m_size = 0;
		other.m_buffer_size = 0;
	}

	//! Moving elements inside the array is copying work: a script that keeps inserting or removing near
	//! the front of a long array pays for it from its budget.
	static void charge_moves(int count) { work_meter::charge((long long)count * sizeof(T)); }

	//! User storage cannot grow: a request past it is refused rather than written beyond the storage.
	bool fits_user_storage(int n) const
	{
		if (!m_stack || n <= m_buffer_size)
			return true;
		log_error("array: %d elements do not fit the caller's storage of %d\n", n, m_buffer_size);
		return false;
	}

	T* m_buffer = nullptr;
	int m_size = 0;
	int m_buffer_size = 0;
	bool m_stack = false;
};
} // namespace swf

#endif
