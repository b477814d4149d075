// The SWF reader: bit fields, the SWF number encodings and a stack of open tags over a file.
#ifndef SWF_BASE_STREAM_H
#define SWF_BASE_STREAM_H

#include "base/array.h"
#include "base/bit_record.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

namespace swf
{
class membuf;
class rt_file;
class rt_string;

//! Bytes past the end of the file or of the innermost open tag read as zero and leave the file where it is.
// Intended: unsafe input: a loader that reads too far gets zeros instead of the next tag's bytes.
class stream
{
public:
	//! The read-ahead of a stream made without a size.
	static constexpr int k_default_read_ahead_bytes = 16384;

	//! The file stays the caller's. read_ahead_bytes sizes the read-ahead (never below the default): a
	//! long compressed body read in larger pieces costs the inflater fewer calls and fewer copies into its
	//! history window.
	explicit stream(rt_file* input, int read_ahead_bytes = k_default_read_ahead_bytes);
	//! Reads the length bytes at bytes (they stay the caller's and must outlive the stream) as the piece of a
	//! file that starts at position: they are read in place, and nothing lies before or after them.
	stream(const unsigned char* bytes, int length, int position);
	stream(const stream&) = delete;
	stream& operator=(const stream&) = delete;

	// Bit fields, most significant bit first.
	//! An n-bit field (1 to 32); 0 for n of 0 or less.
	uint32_t read_uint(int bit_count)
	{
		// Flags and fields mostly lie within the bits already gathered.
		if (bit_count > 0 && bit_count <= m_unused_bits && bit_count <= 32)
		{
			m_unused_bits = uint8_t(m_unused_bits - bit_count);
			return static_cast<uint32_t>((m_bit_buffer >> m_unused_bits) & ((uint64_t(1) << bit_count) - 1));
		}
		return read_uint_across_bytes(bit_count);
	}
	//! An n-bit field sign-extended from its top bit.
	int32_t read_sint(int bit_count) { return bit_record::sign_extended(read_uint(bit_count), bit_count); }
	bool read_bool() { return read_uint(1) != 0; }
	//! Aligns, then, when the read-ahead holds max_bytes (at most 64) from here, sets up *record to read
	//! them in place (where the innermost tag ends sooner, its fields read zeros past it, as here) and
	//! returns true; the caller then leaves it with end_bit_record. False when the record must be read
	//! field by field from the stream.
	bool begin_bit_record(int max_bytes, bit_record* record)
	{
		align();
		if (max_bytes > 64 || m_window_length - m_window_offset < max_bytes ||
		    m_window_offset > m_window_size - max_bytes - 8)
			return false;
		*record = bit_record(m_window + m_window_offset, 8 * (m_readable_end - m_window_offset));
		return true;
	}
	//! Moves past the record begun with begin_bit_record, leaving the rest of a begun byte for the next
	//! field; a record read past its tag leaves the stream at the tag's end.
	void end_bit_record(const bit_record& record)
	{
		const int bits = record.get_bits_read();
		const int readable_bytes = m_readable_end - m_window_offset;
		const int bytes = (bits + 7) >> 3;
		m_unused_bits = uint8_t((8 - (bits & 7)) & 7);
		if (bytes > readable_bytes)
		{
			// The bits past the tag were zeros that lie in no byte of the window.
			m_window_offset += readable_bytes;
			m_bit_buffer = 0;
			return;
		}
		m_window_offset += bytes;
		m_bit_buffer = m_unused_bits != 0 ? m_window[m_window_offset - 1] : 0;
	}
	//! Drops the unread bits of the current byte; whole bytes gathered ahead go back to the window.
	void align()
	{
		// Mostly nothing is held: byte fields and tags follow byte fields and tags.
		if (m_unused_bits == 0)
			return;
		m_window_offset -= m_unused_bits >> 3;
		m_unused_bits = 0;
	}

	// Byte-aligned little-endian fields.
	int read_u8()
	{
		// Tag headers and record fields mostly lie in the read-ahead.
		if (window_holds(1))
		{
			align();
			return m_window[m_window_offset++];
		}
		return static_cast<int>(read_little_endian(1));
	}
	int read_s8();
	//! Aligns; the next count bytes when they lie in the read-ahead and the innermost tag, left in place
	//! (skip_bytes_in_place moves past those used), else null.
	const unsigned char* get_bytes_in_place(int count)
	{
		align();
		return window_holds(count) ? m_window + m_window_offset : nullptr;
	}
	//! Moves past count of the bytes get_bytes_in_place or get_readable_in_place handed out.
	void skip_bytes_in_place(int count) { m_window_offset += count; }
	//! Aligns; the bytes from here to the end of the read-ahead or of the innermost open tag, whichever
	//! comes first, left in place as get_bytes_in_place leaves them; their count in *count.
	const unsigned char* get_readable_in_place(int* count)
	{
		align();
		*count = m_readable_end - m_window_offset;
		return m_window + m_window_offset;
	}
	//! Whether a tag, its header and its body, lies whole in the count bytes at bytes; its number then in
	//! *tag and its byte count, header included, in *length.
	static bool whole_tag_at(const unsigned char* bytes, int count, int* tag, int* length)
	{
		if (count < 2)
			return false;
		const int header = bytes[0] | bytes[1] << 8;
		uint32_t body = header & 0x3F;
		int header_bytes = 2;
		if (body == 0x3F)
		{
			if (count < 6)
				return false;
			body = uint32_t(bytes[2]) | uint32_t(bytes[3]) << 8 | uint32_t(bytes[4]) << 16 | uint32_t(bytes[5]) << 24;
			header_bytes = 6;
		}
		if (body > uint32_t(count - header_bytes))
			return false;
		*tag = header >> 6;
		*length = header_bytes + int(body);
		return true;
	}
	//! Aligns; the bytes from here to the end of the innermost tag when they all lie in the read-ahead
	//! (their count in *count), left in place as get_bytes_in_place leaves them, else null.
	const unsigned char* get_rest_of_tag_in_place(int* count)
	{
		align();
		// The readable end stops at the tag's end only when the tag ends inside the window.
		if (m_tag_depth == 0 || m_window_start + m_readable_end != m_tag_end)
			return nullptr;
		*count = m_readable_end - m_window_offset;
		return m_window + m_window_offset;
	}
	int read_u16()
	{
		if (window_holds(2))
		{
			align();
			const int value = m_window[m_window_offset] | m_window[m_window_offset + 1] << 8;
			m_window_offset += 2;
			return value;
		}
		return static_cast<int>(read_little_endian(2));
	}
	int read_s16();
	uint32_t read_u32();
	int32_t read_s32();
	//! 16.16 fixed point.
	float read_fixed();
	//! The SWF half float (exponent bias 16).
	float read_float16();
	float read_float();
	double read_double();
	//! One to five bytes, 7 bits each from the lowest.
	uint32_t read_vu32();
	//! Up to count bytes from the next byte boundary, within the innermost tag; the rest of out is zeroed.
	//! The bytes read.
	int read_block(void* out, int count);
	//! Appends the bytes from here to the end of the innermost tag, at most limit of them, to out. A tag
	//! may claim far more bytes than the data holds: out ends holding only the bytes really read. The count.
	int read_rest_of_tag(membuf* out, int limit);

	// Strings; the counted ones skip zero bytes.
	//! Bytes up to a zero byte (or the end of the data).
	void read_string(rt_string* out);
	//! The text up to the next zero byte, left in place, when it and its zero lie in the read-ahead and the
	//! tag: the stream moves past the zero and *text points at the NUL-terminated bytes until the next
	//! read. Its length, or -1 (nothing read) when the text must be read with read_string.
	int read_string_in_place(const char** text)
	{
		// Inline: every name and label of a timeline comes through here.
		align();
		const int readable = m_readable_end - m_window_offset;
		const unsigned char* start = m_window + m_window_offset;
		const void* zero = readable > 0 ? std::memchr(start, 0, size_t(readable)) : nullptr;
		if (zero == nullptr)
			return -1;
		const int length = int(static_cast<const unsigned char*>(zero) - start);
		*text = reinterpret_cast<const char*>(start);
		m_window_offset += length + 1;
		return length;
	}
	//! A u8 count, then that many bytes.
	void read_string_with_length(rt_string* out);
	void read_string_with_length(int length, rt_string* out);

	//! The byte after the current bit field's byte.
	int get_position() const { return m_window_start + m_window_offset - (m_unused_bits >> 3); }
	void set_position(int position);

	// Tags.
	//! Reads a tag header, enters the tag and returns its number.
	int open_tag()
	{
		// A timeline's tags, a movie's or a sprite's, open one after another, their headers in the
		// read-ahead and inside the enclosing tag.
		align();
		if (m_readable_end - m_window_offset >= 6)
		{
			const unsigned char* bytes = m_window + m_window_offset;
			const int header = bytes[0] | bytes[1] << 8;
			uint32_t length = header & 0x3F;
			int body = m_window_offset + 2;
			if (length == 0x3F)
			{
				length = uint32_t(bytes[2]) | uint32_t(bytes[3]) << 8 | uint32_t(bytes[4]) << 16 | uint32_t(bytes[5]) << 24;
				body += 4;
			}
			m_window_offset = body;
			if (length <= uint32_t(m_readable_end - body))
			{
				// Most tags end inside the read-ahead and the enclosing tag too: readable up to their end,
				// no clamping needed.
				if (m_tag_depth != 0)
					m_enclosing_tag_ends.push_back(m_tag_end);
				++m_tag_depth;
				m_readable_end = body + int(length);
				m_tag_end = m_window_start + m_readable_end;
			}
			else
				enter_tag(int64_t(m_window_start) + body + length);
			return header >> 6;
		}
		return open_tag_across_reads();
	}
	//! Leaves the innermost tag: the file moves to its end whatever the loader read. The position then.
	int close_tag()
	{
		// A tag that ends in the read-ahead is left by moving the offset. Tag ends and the window's start
		// are both file positions (0 to INT_MAX): the difference cannot overflow.
		const int end = m_tag_end;
		const int end_in_window = end - m_window_start;
		if (m_tag_depth != 0 && unsigned(end_in_window) <= unsigned(m_window_length))
		{
			m_unused_bits = 0;
			m_window_offset = end_in_window;
			if (--m_tag_depth == 0)
			{
				m_tag_end = INT_MAX;
				m_readable_end = m_window_length;
				return end;
			}
			m_tag_end = m_enclosing_tag_ends.back();
			m_enclosing_tag_ends.pop_back();
			update_readable_end();
			return end;
		}
		close_tag_across_reads();
		return get_position();
	}
	//! End of the innermost open tag (the largest position when none is open).
	int get_tag_end_position() const { return m_tag_end; }
	//! Bytes from the position to the end of the innermost open tag (0 once past it).
	int64_t get_tag_bytes_left();
	//! Number of tags entered and not yet left.
	int get_tag_depth() const { return m_tag_depth; }

private:
	uint32_t read_uint_across_bytes(int bit_count);
	int open_tag_across_reads();
	void close_tag_across_reads();
	//! Enters a tag that ends at end, cut to the enclosing tag's end (the largest position at the top
	//! level).
	void enter_tag(int64_t end)
	{
		if (m_tag_depth != 0)
			m_enclosing_tag_ends.push_back(m_tag_end);
		++m_tag_depth;
		m_tag_end = end > m_tag_end ? m_tag_end : int(end);
		update_readable_end();
	}
	//! The next byte for the bit reader (0 past the end of the data or of the innermost tag).
	uint8_t next_bit_byte();
	//! Reads up to count bytes, within the innermost tag; bytes not delivered are zero. The bytes read.
	int read_bytes(unsigned char* bytes, int count);
	//! count, cut to the bytes left in the innermost open tag.
	int bytes_readable(int count);
	//! Whether the next count bytes are in the window and inside the innermost open tag.
	bool window_holds(int count) const { return m_readable_end - m_window_offset >= count; }
	//! Recomputes m_readable_end after the window or the innermost tag changed.
	void update_readable_end()
	{
		m_readable_end = m_window_length;
		if (m_tag_depth == 0)
			return;
		const int64_t tag_end = int64_t(m_tag_end) - m_window_start;
		if (tag_end < m_readable_end)
			m_readable_end = tag_end < 0 ? 0 : int(tag_end);
	}
	//! Delivers up to count bytes from the window and the file behind it, ignoring tags.
	int read_from_window(unsigned char* bytes, int count);
	uint64_t read_little_endian(int byte_count);

	// The bit stream reads a byte or two at a time: it reads the file ahead into a window so that those
	// reads cost no call into the file (a compressed body would otherwise run the inflater per byte).
	// The file stands at m_window_start + m_window_length. A stream over bytes in memory has no file: its
	// window is those bytes.
	rt_file* m_input;
	int m_window_size; // bytes the window can hold
	std::unique_ptr<unsigned char[]> m_window_storage;
	const unsigned char* m_window;
	int m_window_start = 0;  // file position of m_window[0]
	int m_window_length = 0; // bytes held
	int m_window_offset = 0; // next byte to deliver
	int m_readable_end = 0;  // window offset where the window or the innermost open tag ends
	// The bit reader gathers up to eight bytes from the window at a time: a record's fields then read from
	// the register. The unread bits are the low m_unused_bits of m_bit_buffer; their whole bytes still
	// lie in the window just before m_window_offset, and align() hands them back.
	uint64_t m_bit_buffer = 0;
	uint8_t m_unused_bits = 0;
	// The innermost open tag's end sits apart from the enclosing ones: a movie's tags, opened and closed
	// one after another at depth one, never touch the list.
	int m_tag_depth = 0;
	int m_tag_end = INT_MAX;         // INT_MAX while no tag is open
	array<int> m_enclosing_tag_ends; // the ends of the open tags around the innermost, outermost first
};
} // namespace swf

#endif
