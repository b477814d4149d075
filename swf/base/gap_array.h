// gap_array: an array whose free slots form one gap that moves to where the last change was made.
#ifndef SWF_BASE_GAP_ARRAY_H
#define SWF_BASE_GAP_ARRAY_H

#include "base/work_meter.h"

#include <vector>

namespace swf
{
//! An insertion or removal moves only the entries between the gap and its place, so a run of changes next
//! to one another (a list emptied front to back, or entries added at rising places) moves each entry at
//! most once instead of every later entry each time. The entries it moves or copies are charged to the
//! work meter as the bytes they take. Free slots hold default values, so they keep nothing alive.
template <class T>
class gap_array
{
public:
	int size() const { return int(m_slots.size()) - m_gap_size; }
	bool empty() const { return size() == 0; }
	// No bounds check: the index must be below the size.
	T& operator[](int index) { return m_slots[slot_of(index)]; }
	const T& operator[](int index) const { return m_slots[slot_of(index)]; }
	const T& back() const { return (*this)[size() - 1]; }
	//! The slots held, entries and gap together.
	int capacity() const { return int(m_slots.size()); }

	//! Inserts before index (0 .. size); nothing for an index outside that.
	void insert(int index, const T& value)
	{
		if (index < 0 || index > size())
			return;
		const T copy = value; // value may live in this array
		// Filling the gap from the side the insertions come from keeps it next to the following one: from
		// its start for rising places, from its end for places that keep coming before the last.
		const bool falling = index < m_gap_begin || (index == m_gap_begin && m_filled_from_end);
		if (m_gap_size == 0)
			grow_with_gap_at(index);
		else
			move_gap_to(index);
		m_filled_from_end = falling;
		--m_gap_size;
		if (falling)
			m_slots[m_gap_begin + m_gap_size] = copy;
		else
			m_slots[m_gap_begin++] = copy;
	}

	//! Removes the entry at index; nothing for an index outside the array.
	void remove(int index)
	{
		if (index < 0 || index >= size())
			return;
		// The gap takes in the entry from whichever side it lies on, so that removals running either way
		// move nothing.
		const bool below_gap = index < m_gap_begin;
		move_gap_to(below_gap ? index + 1 : index);
		T& slot = m_slots[below_gap ? index : m_gap_begin + m_gap_size];
		[[maybe_unused]] const T leaving = slot; // released last, when the array is whole again
		slot = T();
		if (below_gap)
			--m_gap_begin;
		++m_gap_size;
	}

private:
	int slot_of(int index) const { return index < m_gap_begin ? index : index + m_gap_size; }

	void move_gap_to(int index)
	{
		if (m_gap_size == 0)
		{
			m_gap_begin = index; // an empty gap is anywhere
			return;
		}
		const int moved = index < m_gap_begin ? m_gap_begin - index : index - m_gap_begin;
		// The entries before index go below the gap; those after it go above.
		for (; m_gap_begin > index; --m_gap_begin)
			shift(m_gap_begin - 1, m_gap_begin - 1 + m_gap_size);
		for (; m_gap_begin < index; ++m_gap_begin)
			shift(m_gap_begin + m_gap_size, m_gap_begin);
		work_meter::charge((long long)moved * sizeof(T));
	}

	void shift(int from, int to)
	{
		m_slots[to] = m_slots[from];
		m_slots[from] = T();
	}

	//! Doubles the slots, leaving the new gap at index.
	void grow_with_gap_at(int index)
	{
		const int count = size();
		const int gap = count < k_first_gap ? k_first_gap : count;
		std::vector<T> slots(count + gap);
		for (int i = 0; i < count; ++i)
			slots[i < index ? i : i + gap] = (*this)[i];
		m_slots.swap(slots);
		m_gap_begin = index;
		m_gap_size = gap;
		work_meter::charge((long long)count * sizeof(T));
	}

	static const int k_first_gap = 8;

	std::vector<T> m_slots;
	int m_gap_begin = 0;
	int m_gap_size = 0;
	//! Whether the last insertion filled the gap from its end.
	bool m_filled_from_end = false;
};
} // namespace swf

#endif
