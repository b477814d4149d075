// Bounded field reads of an ActionScript 3 block.
#include "avm/abc_reader.h"

#include "base/log.h"
#include "base/rt_string.h"
#include "base/stream.h"

namespace swf
{
uint32_t abc_reader::u30()
{
	return m_in->read_vu32();
}

int abc_reader::u8()
{
	return m_in->read_u8();
}

int abc_reader::u16()
{
	return m_in->read_u16();
}

double abc_reader::d64()
{
	return m_in->read_double();
}

void abc_reader::string(rt_string* out)
{
	const int length = bound(u30(), 1);
	m_in->read_string_with_length(length, out);
}

int abc_reader::count(int min_record_bytes)
{
	return bound(u30(), min_record_bytes);
}

int abc_reader::bound(uint32_t count, int min_record_bytes)
{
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
} // namespace swf
