// SWF bit fields, number encodings and tag framing over the player's file.
#include "base/stream.h"

#include "base/log.h"
#include "base/membuf.h"
#include "base/rt_file.h"
#include "base/rt_string.h"

#include <climits>
#include <cstring>
#include <vector>

namespace swf
{
namespace
{
//! Eight bytes, the first the most significant (compilers make this one load and a byte swap).
uint64_t load_big_endian_64(const unsigned char* b)
{
	return uint64_t(b[0]) << 56 | uint64_t(b[1]) << 48 | uint64_t(b[2]) << 40 | uint64_t(b[3]) << 32 |
	       uint64_t(b[4]) << 24 | uint64_t(b[5]) << 16 | uint64_t(b[6]) << 8 | uint64_t(b[7]);
}
} // namespace

stream::stream(rt_file* input, int read_ahead_bytes)
	: m_input(input)
	, m_window_size(read_ahead_bytes > k_default_read_ahead_bytes ? read_ahead_bytes : k_default_read_ahead_bytes)
	, m_window_storage(new unsigned char[size_t(m_window_size)])
	, m_window(m_window_storage.get())
	, m_window_start(input->get_position())
{
}

stream::stream(const unsigned char* bytes, int length, int position)
	: m_input(nullptr)
	, m_window_size(length)
	, m_window(bytes)
	, m_window_start(position)
	, m_window_length(length)
	, m_readable_end(length)
{
}

int stream::bytes_readable(int count)
{
	if (m_tag_depth == 0)
		return count;
	const int room = m_tag_end - get_position();
	return room < count ? (room < 0 ? 0 : room) : count;
}

int stream::read_bytes(unsigned char* bytes, int count)
{
	// Most reads are a few bytes that the window already holds.
	if (window_holds(count))
	{
		std::memcpy(bytes, m_window + m_window_offset, count);
		m_window_offset += count;
		return count;
	}
	// Only the bytes that are not there are zeroed: a large block (an image) is written once.
	const int delivered = read_from_window(bytes, bytes_readable(count));
	if (delivered < count)
		std::memset(bytes + delivered, 0, size_t(count - delivered));
	return delivered;
}

int stream::read_from_window(unsigned char* bytes, int count)
{
	int delivered = 0;
	while (delivered < count)
	{
		if (m_window_offset == m_window_length)
		{
			if (m_input == nullptr)
				return delivered;
			m_window_start += m_window_length;
			m_window_length = 0;
			m_window_offset = 0;
			// Large blocks (images, sounds) go straight to their destination, which spares copying them
			// out of the window; small reads fill the window.
			if (count - delivered >= m_window_size / 4)
			{
				const int read = m_input->read_bytes(bytes + delivered, count - delivered);
				m_window_start += read;
				update_readable_end();
				return delivered + read;
			}
			m_window_length = m_input->read_bytes(m_window_storage.get(), m_window_size);
			update_readable_end();
			if (m_window_length == 0)
				return delivered;
		}
		const int held = m_window_length - m_window_offset;
		const int piece = held < count - delivered ? held : count - delivered;
		std::memcpy(bytes + delivered, m_window + m_window_offset, piece);
		m_window_offset += piece;
		delivered += piece;
	}
	return delivered;
}

uint64_t stream::read_little_endian(int byte_count)
{
	align();
	unsigned char copied[8];
	const unsigned char* bytes = copied;
	if (window_holds(byte_count))
	{
		bytes = m_window + m_window_offset;
		m_window_offset += byte_count;
	}
	else
		read_bytes(copied, byte_count);
	uint64_t value = 0;
	for (int i = byte_count - 1; i >= 0; --i)
		value = (value << 8) | bytes[i];
	return value;
}

uint8_t stream::next_bit_byte()
{
	if (window_holds(1))
		return m_window[m_window_offset++];
	unsigned char byte = 0;
	read_bytes(&byte, 1);
	return byte;
}

uint32_t stream::read_uint_across_bytes(int bit_count)
{
	if (bit_count <= 0)
		return 0;
	if (bit_count > 32)
		bit_count = 32;
	// Fewer than bit_count (at most 32) bits are held: the buffer has room for four more bytes at least.
	int held = m_unused_bits;
	uint64_t bits = m_bit_buffer;
	const int room = (64 - held) / 8;
	const int readable = m_readable_end - m_window_offset;
	const int gathered = room < readable ? room : readable;
	if (held + 8 * gathered >= bit_count)
	{
		// Gather as many bytes as the buffer takes, within the window and the tag. Away from the window's
		// end that is one eight-byte load, of which the bytes past the tag are shifted out.
		const unsigned char* bytes = m_window + m_window_offset;
		// Intended: unsafe input: a field wider than 32 bits at a tag's end, its bits already held, shifted the load by 64 bits and mixed bytes past the tag into them.
		if (gathered > 0 && m_window_length - m_window_offset >= 8)
		{
			const uint64_t next = load_big_endian_64(bytes);
			bits = gathered == 8 ? next : (bits << (8 * gathered)) | (next >> (64 - 8 * gathered));
		}
		else
			for (int i = 0; i < gathered; ++i)
				bits = (bits << 8) | bytes[i];
		m_window_offset += gathered;
		held += 8 * gathered;
	}
	else
	{
		// Near the end of the window or of the tag: hand the whole bytes back and go byte by byte, which
		// may refill the window (the held bits then lie in no window) and reads zeros past the tag.
		// The whole bytes are the last gathered, the lowest bits.
		m_window_offset -= held >> 3;
		bits >>= held & ~7;
		held &= 7;
		// The window offset alone now tells the position that bounds the reads to the tag.
		m_unused_bits = 0;
		while (held < bit_count)
		{
			bits = (bits << 8) | next_bit_byte();
			held += 8;
		}
	}
	const int left = held - bit_count;
	m_unused_bits = uint8_t(left);
	m_bit_buffer = bits;
	return static_cast<uint32_t>((bits >> left) & ((uint64_t(1) << bit_count) - 1));
}

int stream::read_s8()
{
	return static_cast<int8_t>(read_little_endian(1));
}

int stream::read_s16()
{
	return static_cast<int16_t>(read_little_endian(2));
}

uint32_t stream::read_u32()
{
	return static_cast<uint32_t>(read_little_endian(4));
}

int32_t stream::read_s32()
{
	return static_cast<int32_t>(read_u32());
}

float stream::read_fixed()
{
	return static_cast<float>(read_s32()) * (1.0f / 65536.0f);
}

float stream::read_float16()
{
	const uint32_t h = static_cast<uint32_t>(read_u16());
	const uint32_t sign = (h >> 15) & 1;
	const uint32_t exponent = (h >> 10) & 0x1F;
	const uint32_t mantissa = h & 0x3FF;
	// The SWF half float has an exponent bias of 16: 127 - 16 = 111 moves it to single precision.
	const uint32_t bits = (sign << 31) | ((exponent == 0 ? 0 : exponent + 111) << 23) | (mantissa << 13);
	float result;
	std::memcpy(&result, &bits, sizeof result);
	return result;
}

float stream::read_float()
{
	const uint32_t bits = read_u32();
	float result;
	std::memcpy(&result, &bits, sizeof result);
	return result;
}

double stream::read_double()
{
	const uint64_t bits = read_little_endian(8);
	double result;
	std::memcpy(&result, &bits, sizeof result);
	return result;
}

uint32_t stream::read_vu32()
{
	uint32_t value = 0;
	for (int shift = 0; shift < 35; shift += 7)
	{
		const uint32_t byte = static_cast<uint32_t>(read_u8());
		value |= (byte & 0x7F) << shift;
		if ((byte & 0x80) == 0)
			break;
	}
	return value;
}

int stream::read_block(void* out, int count)
{
	align();
	return count > 0 ? read_bytes(static_cast<unsigned char*>(out), count) : 0;
}

int stream::read_rest_of_tag(membuf* out, int limit)
{
	// The bytes go straight into out, in pieces that start at what the tag claims (at most a megabyte)
	// and then double: a true claim costs one allocation, a false one at most twice the bytes really read.
	const int64_t k_first_piece_limit = 1 << 20;
	const int start = out->size();
	int64_t piece = get_tag_bytes_left();
	if (piece > k_first_piece_limit)
		piece = k_first_piece_limit;
	int total = 0;
	while (total < limit)
	{
		const int wanted = static_cast<int>(piece < limit - total ? piece : limit - total);
		if (wanted <= 0 || int64_t(start) + total + wanted > INT_MAX || !out->resize(start + total + wanted))
			break;
		const int count = read_block(out->data() + start + total, wanted);
		total += count;
		if (count < wanted)
			break;
		piece *= 2;
	}
	out->resize(start + total);
	return total;
}

void stream::read_string(rt_string* out)
{
	// Names and labels mostly end inside the read-ahead and the tag: one copy.
	const char* text = nullptr;
	const int length = read_string_in_place(&text);
	if (length >= 0)
	{
		if (out->resize(length))
			std::memcpy(out->get_buffer(), text, size_t(length));
		else
			out->resize(0);
		return;
	}
	out->resize(0);
	// The text is appended a window's run at a time, up to its zero byte or the end of the tag.
	int left = bytes_readable(INT_MAX);
	while (left > 0)
	{
		if (m_window_offset == m_window_length)
		{
			unsigned char byte = 0;
			if (read_from_window(&byte, 1) != 1 || byte == 0)
				return;
			*out += static_cast<char>(byte);
			--left;
			continue;
		}
		const int held = m_window_length - m_window_offset;
		const int run = held < left ? held : left;
		const unsigned char* start = m_window + m_window_offset;
		const void* zero = std::memchr(start, 0, run);
		const int text = zero != nullptr ? int(static_cast<const unsigned char*>(zero) - start) : run;
		out->append_bytes(reinterpret_cast<const char*>(start), text);
		if (zero != nullptr)
		{
			m_window_offset += text + 1;
			return;
		}
		m_window_offset += run;
		left -= run;
	}
}

void stream::read_string_with_length(rt_string* out)
{
	read_string_with_length(read_u8(), out);
}

void stream::read_string_with_length(int length, rt_string* out)
{
	align();
	*out = "";
	// Gathered first and appended once: a string grown a byte at a time is copied again at every step of its
	// capacity, quadratic in the length of a long string. The text grows only as far as bytes really come.
	std::vector<char> text;
	unsigned char chunk[4096];
	for (int left = length; left > 0;)
	{
		const int wanted = left < int(sizeof chunk) ? left : int(sizeof chunk);
		const int got = read_bytes(chunk, wanted);
		for (int i = 0; i < got; ++i)
			if (chunk[i] != 0)
				text.push_back(static_cast<char>(chunk[i]));
		if (got < wanted)
			break;
		left -= got;
	}
	if (!text.empty())
		out->append_bytes(text.data(), static_cast<int>(text.size()));
}

void stream::set_position(int position)
{
	align();
	if (position >= m_window_start && position <= m_window_start + m_window_length)
	{
		m_window_offset = position - m_window_start;
		return;
	}
	if (m_input == nullptr)
	{
		// Bytes in memory are all there is: a position outside them stops at their nearer end.
		m_window_offset = position < m_window_start ? 0 : m_window_length;
		return;
	}
	m_input->set_position(position);
	m_window_start = m_input->get_position();
	m_window_length = 0;
	m_window_offset = 0;
	update_readable_end();
}

int stream::open_tag_across_reads()
{
	const int header = read_u16();
	int64_t length = header & 0x3F;
	if (length == 0x3F)
		length = read_u32();
	// A length near 2^32 must not wrap the end below the start; no tag reaches past its enclosing tag.
	enter_tag(int64_t(get_position()) + length);
	return header >> 6;
}

void stream::close_tag_across_reads()
{
	if (m_tag_depth == 0)
	{
		log_error("error: stream: close_tag without an open tag\n");
		return;
	}
	const int end = m_tag_end;
	--m_tag_depth;
	if (m_tag_depth > 0)
	{
		m_tag_end = m_enclosing_tag_ends.back();
		m_enclosing_tag_ends.pop_back();
	}
	else
		m_tag_end = INT_MAX;
	update_readable_end();
	set_position(end);
}

int64_t stream::get_tag_bytes_left()
{
	const int64_t left = int64_t(get_tag_end_position()) - get_position();
	return left > 0 ? left : 0;
}
} // namespace swf
