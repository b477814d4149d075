// The player's hash table: open addressing with collision chains linked inside one block of slots.
#ifndef SWF_BASE_HASH_H
#define SWF_BASE_HASH_H

#include "base/hash_functors.h"
#include "base/swf_alloc.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace swf
{
//! Shape stamps (see hash::shape_stamp) never repeat: each thread counts within a range of its own, so that
//! the movie loader's thread and the player's need no lock and never hand out the same stamp.
inline std::atomic<uint64_t> g_hash_shape_stamp_ranges{0};
inline thread_local uint64_t g_last_hash_shape_stamp = 0;
inline uint64_t next_hash_shape_stamp()
{
	const int k_range_bits = 40;
	// 0 in the low bits: the thread's first stamp, or its range is used up.
	if ((g_last_hash_shape_stamp & ((uint64_t(1) << k_range_bits) - 1)) == 0)
		g_last_hash_shape_stamp = (g_hash_shape_stamp_ranges.fetch_add(1) + 1) << k_range_bits;
	return ++g_last_hash_shape_stamp;
}

//! Every key whose hash, masked, gives the same slot forms one chain whose head lives in that slot (its
//! natural slot); the others sit in any free slots and are reached through next-in-chain links.
//! A removed chain head that still links successors stays as a tombstone (hash value -1).
template <class K, class V, class H = fixed_size_hash<K> >
class hash
{
public:
	struct entry
	{
		int m_next_in_chain; // -2 empty, -1 end of chain, otherwise the next slot of the chain
		int m_hash_value;    // -1 for a removed entry that still links its chain
		K first;
		V second;

		bool is_empty() const { return m_next_in_chain == -2; }
		bool is_removed() const { return m_hash_value == -1; }
		bool is_live() const { return !is_empty() && !is_removed(); }
	};

	class const_iterator
	{
	public:
		const_iterator(const hash* owner, int index) : m_owner(owner), m_index(index) { skip_unused(); }
		const entry& operator*() const { return m_owner->entry_at(m_index); }
		const entry* operator->() const { return &m_owner->entry_at(m_index); }
		const_iterator& operator++()
		{
			++m_index;
			skip_unused();
			return *this;
		}
		bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
		bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }
		int get_index() const { return m_index; }

	private:
		void skip_unused()
		{
			const int end = m_owner->slot_count();
			while (m_index < end && !m_owner->entry_at(m_index).is_live())
				++m_index;
		}
		const hash* m_owner;
		int m_index;
	};

	hash() {}
	hash(const hash& other) { *this = other; }
	hash& operator=(const hash& other)
	{
		if (this == &other)
			return *this;
		clear();
		if (other.m_table != nullptr)
			set_raw_capacity(other.slot_count());
		for (const entry& e : other)
			add(e.first, e.second);
		return *this;
	}
	~hash() { clear(); }

	//! Number of live entries.
	int size() const { return m_table == nullptr ? 0 : m_table->m_entry_count; }
	bool is_empty() const { return size() == 0; }
	//! Slots of the table (0 without one).
	int slot_count() const { return m_table == nullptr ? 0 : m_table->m_size_mask + 1; }

	const_iterator begin() const { return const_iterator(this, 0); }
	const_iterator end() const { return const_iterator(this, slot_count()); }
	const_iterator find(const K& key) const
	{
		const int index = find_index(key);
		return index < 0 ? end() : const_iterator(this, index);
	}

	//! Slot of the key, or -1.
	int find_index(const K& key) const
	{
		if (m_table == nullptr)
			return -1;
		const int h = hash_of(key);
		int index = h & m_table->m_size_mask;
		const entry* e = &entry_at(index);
		if (e->is_empty() || (!e->is_removed() && natural_slot(*e) != index))
			return -1;
		for (;;)
		{
			if (e->m_hash_value == h && e->first == key)
				return index;
			index = e->m_next_in_chain;
			if (index < 0)
				return -1;
			e = &entry_at(index);
		}
	}

	//! Copies the key's value into *out (when out is set) and answers whether the key is present.
	bool get(const K& key, V* out) const
	{
		const int index = find_index(key);
		if (index < 0)
			return false;
		if (out != nullptr)
			*out = entry_at(index).second;
		return true;
	}

	//! The key's value, or null; valid until the table changes.
	V* get_value_pointer(const K& key)
	{
		const int index = find_index(key);
		return index < 0 ? nullptr : &entry_at(index).second;
	}

	//! Replaces the value of an existing key, or adds the key.
	void set(const K& key, const V& value)
	{
		const int index = find_index(key);
		if (index >= 0)
			entry_at(index).second = value;
		else
			add(key, value);
	}

	//! Inserts without looking for an equal key; the newest of equal keys is the one found.
	void add(const K& key, const V& value)
	{
		make_room_for_one();
		note_new_shape();
		++m_table->m_entry_count;
		const int h = hash_of(key);
		const int index = h & m_table->m_size_mask;
		entry& natural = entry_at(index);

		if (natural.is_empty())
		{
			construct(natural, -1, h, key, value);
			return;
		}
		if (natural.is_removed())
		{
			--m_table->m_removed_count;
			construct(natural, natural.m_next_in_chain, h, key, value);
			return;
		}

		const int blank = find_empty_slot_after(index);
		const int occupant_slot = natural_slot(natural);
		if (occupant_slot == index)
		{
			// The occupant heads this chain: it moves to the blank slot and the new entry becomes the head.
			move_entry(index, blank);
			construct(natural, blank, h, key, value);
			return;
		}
		// The occupant belongs to another chain: relink it from the blank slot and take its place.
		entry_at(predecessor_of(index, occupant_slot)).m_next_in_chain = blank;
		move_entry(index, blank);
		construct(natural, -1, h, key, value);
	}

	//! Removes the entry of the key; false when it is absent.
	bool erase(const K& key)
	{
		const int index = find_index(key);
		if (index < 0)
			return false;
		note_new_shape();
		entry& e = entry_at(index);
		const int home = natural_slot(e);
		if (home == index)
		{
			if (e.m_next_in_chain == -1)
				destroy_and_empty(e);
			else
				make_tombstone(e);
		}
		else
		{
			entry_at(predecessor_of(index, home)).m_next_in_chain = e.m_next_in_chain;
			destroy_and_empty(e);
		}
		--m_table->m_entry_count;
		return true;
	}

	//! Rebuilds the table with the smallest power-of-two capacity (at least 8) not below n; n <= 0 clears.
	void set_raw_capacity(int n)
	{
		if (n <= 0)
		{
			clear();
			return;
		}
		int capacity = 8;
		while (capacity < n)
			capacity *= 2;
		if (m_table != nullptr && slot_count() == capacity)
			return;
		rebuild(capacity);
	}

	//! Makes room for n entries without growing on the way.
	void resize(int n)
	{
		const int wanted = n > size() ? n : size();
		set_raw_capacity(wanted * 3 / 2);
	}

	//! Destroys every entry and frees the table.
	void clear()
	{
		if (m_table == nullptr)
			return;
		const int count = slot_count();
		for (int i = 0; i < count; ++i)
		{
			entry& e = entry_at(i);
			if (e.is_live())
				destroy(e);
		}
		SwfFree(m_table);
		m_table = nullptr;
		m_shape_stamp = 0;
	}

	//! A number that changes whenever entries are added, removed or moved, and that no other table ever
	//! has (0 without a table): a value pointer stays valid, and its slot holds the same key, for as long
	//! as the stamp stays the same.
	uint64_t shape_stamp() const { return m_shape_stamp; }

	//! Tombstones currently held (a measure of churn, kept so that add always finds an empty slot).
	int removed_count() const { return m_table == nullptr ? 0 : m_table->m_removed_count; }

	//! Bytes of the table's one block (0 without one).
	size_t block_size() const { return m_table == nullptr ? 0 : block_size_of(slot_count()); }
	//! Bytes of the table's block once one more entry is added: an add that finds no room grows it first.
	size_t block_size_after_add() const
	{
		if (m_table == nullptr)
			return block_size_of(8);
		return block_size_of(room_for_one() == GROW ? slot_count() * 2 : slot_count());
	}

private:
	struct table
	{
		int m_entry_count;
		int m_size_mask;
		int m_removed_count;
	};

	//! What an add must do first: nothing, rebuild at the same capacity (dropping tombstones), or grow.
	enum room
	{
		HAS_ROOM,
		REBUILD,
		GROW
	};
	//! Tombstones occupy slots like entries: counting them keeps an empty slot for the probe of add.
	// Intended: unsafe input: with entries and tombstones filling every slot, the probe of add for an empty slot never ended.
	room room_for_one() const
	{
		if (m_table == nullptr)
			return REBUILD;
		const int capacity = slot_count();
		if ((m_table->m_entry_count + m_table->m_removed_count) * 3 <= capacity * 2)
			return HAS_ROOM;
		return m_table->m_entry_count * 2 >= capacity ? GROW : REBUILD;
	}

	static size_t block_size_of(int capacity) { return size_t(entries_offset()) + size_t(capacity) * sizeof(entry); }

	void note_new_shape() { m_shape_stamp = next_hash_shape_stamp(); }

	static int hash_of(const K& key)
	{
		const int h = H()(key);
		// -1 marks removed entries; no live entry may carry it.
		return h == -1 ? -32769 : h;
	}

	static int entries_offset()
	{
		const int align = alignof(entry) > alignof(table) ? int(alignof(entry)) : int(alignof(table));
		return (int(sizeof(table)) + align - 1) / align * align;
	}

	entry& entry_at(int index) { return reinterpret_cast<entry*>(reinterpret_cast<char*>(m_table) + entries_offset())[index]; }
	const entry& entry_at(int index) const
	{
		return reinterpret_cast<const entry*>(reinterpret_cast<const char*>(m_table) + entries_offset())[index];
	}

	int natural_slot(const entry& e) const { return e.m_hash_value & m_table->m_size_mask; }

	//! Grows or rebuilds before an add; a rebuild drops the tombstones.
	void make_room_for_one()
	{
		switch (room_for_one())
		{
		case HAS_ROOM:
			return;
		case REBUILD:
			if (m_table == nullptr)
				set_raw_capacity(8);
			else
				rebuild(slot_count());
			return;
		case GROW:
			set_raw_capacity(slot_count() * 2);
			return;
		}
	}

	void rebuild(int capacity)
	{
		hash fresh;
		fresh.m_table = static_cast<table*>(SwfAlloc(unsigned(block_size_of(capacity)), MEMHINT_NONE));
		fresh.m_table->m_entry_count = 0;
		fresh.m_table->m_size_mask = capacity - 1;
		fresh.m_table->m_removed_count = 0;
		fresh.note_new_shape();
		for (int i = 0; i < capacity; ++i)
		{
			fresh.entry_at(i).m_next_in_chain = -2;
			fresh.entry_at(i).m_hash_value = 0;
		}
		for (const entry& e : *this)
			fresh.add(e.first, e.second);
		clear();
		m_table = fresh.m_table;
		m_shape_stamp = fresh.m_shape_stamp;
		fresh.m_table = nullptr;
	}

	int find_empty_slot_after(int index) const
	{
		int probe = (index + 1) & m_table->m_size_mask;
		while (!entry_at(probe).is_empty())
			probe = (probe + 1) & m_table->m_size_mask;
		return probe;
	}

	//! The slot of the chain starting at head whose next link is index.
	int predecessor_of(int index, int head) const
	{
		int slot = head;
		while (entry_at(slot).m_next_in_chain != index)
			slot = entry_at(slot).m_next_in_chain;
		return slot;
	}

	static void construct(entry& e, int next, int h, const K& key, const V& value)
	{
		e.m_next_in_chain = next;
		e.m_hash_value = h;
		new (&e.first) K(key);
		new (&e.second) V(value);
	}

	void move_entry(int from, int to)
	{
		entry& source = entry_at(from);
		construct(entry_at(to), source.m_next_in_chain, source.m_hash_value, source.first, source.second);
		destroy(source);
	}

	static void destroy(entry& e)
	{
		e.first.~K();
		e.second.~V();
	}

	static void destroy_and_empty(entry& e)
	{
		destroy(e);
		e.m_next_in_chain = -2;
		e.m_hash_value = 0;
	}

	void make_tombstone(entry& e)
	{
		destroy(e);
		e.m_hash_value = -1;
		++m_table->m_removed_count;
	}

	table* m_table = nullptr;
	//! Kept beside the table pointer rather than in the block: a cache check reads it with no load of the
	//! block and no test for a missing one.
	uint64_t m_shape_stamp = 0;
};

//! Tables keyed by names compared with case.
template <class V>
using string_hash = hash<rt_string, V, string_hash_functor>;
} // namespace swf

#endif
