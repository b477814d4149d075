// Bit fields of a short record read in place from bytes known to hold it, with the stream's reading rules.
#ifndef SWF_BASE_BIT_RECORD_H
#define SWF_BASE_BIT_RECORD_H

#include <cstdint>

namespace swf
{
//! A matrix or colour transform is a run of bit fields a few bytes long: when the stream's read-ahead
//! holds the longest such record (stream::begin_bit_record), its fields are read here, several from
//! each eight-byte load, instead of through the stream's state. Bits past the end of the tag read as zero, as
//! they do from the stream. Every field's eight bytes must be readable memory; begin_bit_record sees to it.
class bit_record
{
public:
	bit_record() {}
	//! A record at bytes of which the first readable_bits bits (whole bytes) lie inside the tag.
	bit_record(const unsigned char* bytes, int readable_bits) : m_bytes(bytes), m_readable_bytes(readable_bits >> 3) {}

	// The same fields as the stream's: most significant bit first; 0 for a width of 0 or less.
	uint32_t read_uint(int bit_count)
	{
		if (bit_count <= 0)
			return 0;
		if (bit_count > 32)
			bit_count = 32;
		// A record's fields mostly come out of one or two loads: the word keeps the bits not yet read.
		if (bit_count > m_bits_held)
			load_word();
		const uint32_t value = static_cast<uint32_t>(m_word >> (64 - bit_count));
		m_word <<= bit_count;
		m_bits_held -= bit_count;
		m_bits_read += bit_count;
		return value;
	}
	int32_t read_sint(int bit_count) { return sign_extended(read_uint(bit_count), bit_count); }
	//! An n-bit field's value (n from 1 to 31) with its top bit copied into the bits above it; other widths
	//! leave the value as it is.
	static int32_t sign_extended(uint32_t value, int bit_count)
	{
		if (unsigned(bit_count - 1) >= 31u)
			return static_cast<int32_t>(value);
		const int unused = 32 - bit_count;
		return static_cast<int32_t>(value << unused) >> unused;
	}
	bool read_bool() { return read_uint(1) != 0; }
	//! The bits read so far, from the record's first byte.
	int get_bits_read() const { return m_bits_read; }

private:
	//! The eight bytes from the one holding the next bit, that bit moved to the top; the bytes past the tag
	//! load as zeros, so that no field needs to look at the tag's end.
	void load_word()
	{
		const int first = m_bits_read >> 3;
		const unsigned char* b = m_bytes + first;
		uint64_t bytes = uint64_t(b[0]) << 56 | uint64_t(b[1]) << 48 | uint64_t(b[2]) << 40 | uint64_t(b[3]) << 32 |
		                 uint64_t(b[4]) << 24 | uint64_t(b[5]) << 16 | uint64_t(b[6]) << 8 | uint64_t(b[7]);
		const int inside = m_readable_bytes - first;
		if (inside < 8)
			bytes = inside <= 0 ? 0 : bytes & ~(~uint64_t(0) >> (8 * inside));
		m_word = bytes << (m_bits_read & 7);
		m_bits_held = 64 - (m_bits_read & 7);
	}

	const unsigned char* m_bytes = nullptr;
	int m_readable_bytes = 0;
	int m_bits_read = 0;
	uint64_t m_word = 0;
	int m_bits_held = 0; // the top bits of m_word still to read (at least 57 after a load)
};
} // namespace swf

#endif
