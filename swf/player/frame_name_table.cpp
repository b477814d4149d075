// Frame labels: one text buffer, entries with their case-free hashes, and a linear-probing index.
#include "player/frame_name_table.h"

#include "base/log.h"
#include "base/rt_string.h"

#include <cstring>

namespace swf
{
namespace
{
const int k_first_index_size = 16;
const int k_max_text = 1 << 30;
} // namespace

int frame_name_table::slot_of_hash(int32_t hash) const
{
	// The case-free hash varies mostly in its low bits for names that differ in a digit or two:
	// multiplying spreads them before the index takes its top bits.
	const uint32_t mixed = uint32_t(hash) * 0x9E3779B1u;
	return int((uint64_t(mixed) * uint32_t(m_index.size())) >> 32);
}

int frame_name_table::find_slot(const char* name, int length, int32_t hash) const
{
	if (m_index.empty())
		return -1;
	const int mask = m_index.size() - 1;
	for (int slot = slot_of_hash(hash);; slot = (slot + 1) & mask)
	{
		const int32_t number = m_index[slot];
		if (number == 0)
			return slot;
		const entry& e = m_entries[number - 1];
		if (e.hash == hash && e.length == length &&
		    rt_string::bytes_equal_ignoring_case(m_text.data() + e.offset, name, length))
			return slot;
	}
}

void frame_name_table::grow_index()
{
	const int size = m_index.empty() ? k_first_index_size : m_index.size() * 2;
	m_index.resize(0);
	m_index.reserve(size);
	m_index.resize(size);
	const int mask = size - 1;
	for (int i = 0; i < m_entries.size(); ++i)
	{
		int slot = slot_of_hash(m_entries[i].hash);
		while (m_index[slot] != 0)
			slot = (slot + 1) & mask;
		m_index[slot] = i + 1;
	}
}

bool frame_name_table::set(const char* name, int frame, int* previous)
{
	const size_t length = std::strlen(name);
	// The buffer grows by half again: its size must stay far enough below 2^31 to do so.
	if (length > size_t(k_max_text) - size_t(m_text.size()))
	{
		log_error("error: frame labels beyond %d bytes of text are dropped\n", k_max_text);
		return false;
	}
	const int32_t hash = rt_string::compute_hashi(name, int(length));
	// The index stays at most half full, so probes stay short and always meet an empty slot.
	if ((m_entries.size() + 1) * 2 > m_index.size())
		grow_index();
	const int slot = find_slot(name, int(length), hash);
	if (m_index[slot] != 0)
	{
		entry& e = m_entries[m_index[slot] - 1];
		if (previous != nullptr)
			*previous = e.frame;
		e.frame = frame;
		return true;
	}
	const int offset = m_text.size();
	m_text.resize(offset + int(length));
	std::memcpy(m_text.data() + offset, name, length);
	m_entries.push_back(entry{offset, int32_t(length), hash, int32_t(frame)});
	m_index[slot] = m_entries.size();
	return false;
}

bool frame_name_table::get(const char* name, int* frame) const
{
	const size_t length = std::strlen(name);
	if (length > size_t(k_max_text))
		return false;
	const int slot = find_slot(name, int(length), rt_string::compute_hashi(name, int(length)));
	if (slot < 0 || m_index[slot] == 0)
		return false;
	if (frame != nullptr)
		*frame = m_entries[m_index[slot] - 1].frame;
	return true;
}
} // namespace swf
