// Bounded field reads of an ActionScript 3 block.
#include "avm/abc_reader.h"

#include "base/log.h"
#include "base/rt_string.h"
#include "base/stream.h"

namespace swf
{
// Reads fields from the tag's stream and notices when its data runs out. The integer and double
// reads compare the stream's position before and after; too short a move sets m_exhausted for
// good, though the value is still returned. String lengths and record counts pass through bound
// first, which cuts them to what the tag has left.
uint32_t abc_reader::u30()
{
	const int before = m_in->get_position();
	const uint32_t value = m_in->read_vu32();
	expect(before, 1);
	return value;
}

int abc_reader::u8()
{
	const int before = m_in->get_position();
	const int value = m_in->read_u8();
	expect(before, 1);
	return value;
}

int abc_reader::u16()
{
	const int before = m_in->get_position();
	const int value = m_in->read_u16();
	expect(before, 2);
	return value;
}

double abc_reader::d64()
{
	const int before = m_in->get_position();
	const double value = m_in->read_double();
	expect(before, 8);
	return value;
}

void abc_reader::string(rt_string* out)
{
	const int length = bound(u30(), 1);
	const int before = m_in->get_position();
	m_in->read_string_with_length(length, out);
	expect(before, length);
}

void abc_reader::bytes(membuf* out, int length)
{
	if (m_in->read_rest_of_tag(out, length) < length)
		note_end();
}

int abc_reader::count(int min_record_bytes)
{
	return bound(u30(), min_record_bytes);
}

int abc_reader::bound(uint32_t count, int min_record_bytes)
{
	// With 10 bytes left and records of 4, room is 2, so a count of 5 comes back as 2. A size of
	// zero counts as one, which keeps the division defined.
	const int64_t room = bytes_left() / (min_record_bytes > 0 ? min_record_bytes : 1);
	if (int64_t(count) <= room)
		return static_cast<int>(count);
	log_error("error: abc: count %u runs past the end of the block; cut to %d\n", count, int(room));
	return static_cast<int>(room);
}

int64_t abc_reader::bytes_left() const
{
	return m_in->get_tag_bytes_left();
}

void abc_reader::expect(int before, int bytes)
{
	if (m_in->get_position() - before < bytes)
		note_end();
}

void abc_reader::note_end()
{
	// Logged on the first short read alone, since later ones find the flag set.
	if (!m_exhausted)
		log_error("error: abc: the block's data ends before its records do\n");
	m_exhausted = true;
}
} // namespace swf
