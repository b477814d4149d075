// Frame labels: one text buffer, entries with their case-free hashes, and a linear-probing index built
// on demand.
#include "player/frame_name_table.h"

#include "base/log.h"
#include "base/rt_string.h"

#include <cstring>

namespace swf
{
namespace
{
const int k_first_index_size = 16;
//! The text and the entries double as they fill, so their sizes stay far enough below 2^31 to do so;
//! a timeline has at most 65535 frames, and a million labels (28 MB with the index) is far beyond any.
const int k_max_text = 1 << 30;
const int k_max_labels = 1 << 20;
} // namespace

void frame_name_table::set(const char* name, int length, int frame)
{
	if (length < 0 || length > k_max_text - m_text.size())
	{
		log_error("error: frame labels beyond %d bytes of text are dropped\n", k_max_text);
		return;
	}
	if (m_entries.size() >= k_max_labels)
	{
		log_error("error: frame labels beyond %d are dropped\n", k_max_labels);
		return;
	}
	// A long timeline labels thousands of frames while it loads: doubling copies the lists fewer times as
	// they grow, and the label and its entry go into the room made.
	const int offset = m_text.size();
	if (offset + length > m_text.capacity() &&
	    !m_text.reserve(offset + length < k_max_text / 2 ? 2 * (offset + length) : k_max_text))
		return;
	if (m_entries.size() == m_entries.capacity() && !m_entries.reserve(2 * m_entries.size() + k_first_index_size))
		return;
	// An empty name may find the text without storage.
	if (length > 0)
		std::memcpy(m_text.data() + offset, name, size_t(length));
	m_text.commit_room(length);
	m_entries.emplace_in_room(entry{offset, length, frame});
}

bool frame_name_table::get(const char* name, int* frame) const
{
	if (m_indexed < m_entries.size())
		index_new_entries();
	const size_t length = std::strlen(name);
	if (m_index.empty() || length > size_t(k_max_text))
		return false;
	const slot& found = m_index[find_slot(name, int(length), rt_string::compute_hashi(name, int(length)))];
	if (found.number == 0)
		return false;
	if (frame != nullptr)
		*frame = m_entries[found.number - 1].frame;
	return true;
}

void frame_name_table::index_new_entries() const
{
	for (; m_indexed < m_entries.size(); ++m_indexed)
	{
		if ((m_indexed + 1) * 2 > m_index.size())
			grow_index();
		const entry& e = m_entries[m_indexed];
		const char* name = m_text.data() + e.offset;
		const int32_t hash = rt_string::compute_hashi(name, e.length);
		slot& s = m_index[find_slot(name, e.length, hash)];
		s.number = m_indexed + 1;
		s.hash = hash;
	}
}

void frame_name_table::grow_index() const
{
	const int size = m_index.empty() ? k_first_index_size : m_index.size() * 2;
	const array<slot> old = m_index;
	m_index.resize(0);
	m_index.reserve(size);
	m_index.resize(size);
	const int mask = size - 1;
	for (int i = 0; i < old.size(); ++i)
	{
		if (old[i].number == 0)
			continue;
		int at = slot_of_hash(old[i].hash);
		while (m_index[at].number != 0)
			at = (at + 1) & mask;
		m_index[at] = old[i];
	}
}

int frame_name_table::slot_of_hash(int32_t hash) const
{
	// The case-free hash varies mostly in its low bits for names that differ in a digit or two:
	// multiplying spreads them before the index takes its top bits.
	const uint32_t mixed = uint32_t(hash) * 0x9E3779B1u;
	return int((uint64_t(mixed) * uint32_t(m_index.size())) >> 32);
}

int frame_name_table::find_slot(const char* name, int length, int32_t hash) const
{
	const int mask = m_index.size() - 1;
	for (int at = slot_of_hash(hash);; at = (at + 1) & mask)
	{
		const slot& s = m_index[at];
		if (s.number == 0)
			return at;
		if (s.hash != hash)
			continue;
		const entry& e = m_entries[s.number - 1];
		if (e.length == length && rt_string::bytes_equal_ignoring_case(m_text.data() + e.offset, name, length))
			return at;
	}
}
} // namespace swf
