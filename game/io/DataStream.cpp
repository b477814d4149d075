// DataStream: typed values (integers, floats, length-prefixed strings) over another stream.
#include "io/DataStream.h"

#include "io/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <vector>

using zaz::u16;
using zaz::u32;
using zaz::u8;

// Turns the bytes of another stream into typed values and back, in the byte order chosen at
// construction. Multi-byte reads fetch raw bytes first and then assemble them; writes split the
// value before passing it on. The position belongs to the wrapped stream, so raw and typed calls
// advance the same place. A short typed read sets a flag that later good reads leave set, so a
// caller can read a whole record and test once.
DataStream::DataStream(Stream& stream, endian order)
	: m_stream(stream)
	, m_bigEndian(order == BIG_END)
{
}

int DataStream::Read(void* buffer, int size)
{
	return m_stream.Read(buffer, size);
}

int DataStream::Write(const void* buffer, int size)
{
	return m_stream.Write(buffer, size);
}

void DataStream::Seek(int offset, int origin)
{
	m_stream.Seek(offset, origin);
}

int DataStream::Tell() const
{
	return m_stream.Tell();
}

void DataStream::readExactly(void* buffer, int size)
{
	// Clearing first gives missing bytes a defined value: if only 0x12 of two bytes arrives, the
	// result is 0x1200 in big-endian order and 0x0012 in little-endian.
	std::memset(buffer, 0, size);
	if (m_stream.Read(buffer, size) != size)
		m_failed = true;
}

void DataStream::peekExactly(void* buffer, int size)
{
	std::memset(buffer, 0, size);
	if (m_stream.Peek(buffer, size) != size)
		m_failed = true;
}

u32 DataStream::toHost32(const u8* b) const
{
	if (m_bigEndian)
		return (u32(b[0]) << 24) | (u32(b[1]) << 16) | (u32(b[2]) << 8) | u32(b[3]);
	return readLE32(b);
}

u16 DataStream::toHost16(const u8* b) const
{
	return m_bigEndian ? u16((b[0] << 8) | b[1]) : readLE16(b);
}

void DataStream::fromHost(u32 value, u8* bytes, int width) const
{
	for (int i = 0; i < width; ++i)
	{
		// For 0x1234 at width 2 the shifts are 8, 0 in big-endian order (12 34) and 0, 8 otherwise
		// (34 12). Bits above the width are dropped.
		const int shift = m_bigEndian ? 8 * (width - 1 - i) : 8 * i;
		bytes[i] = u8(value >> shift);
	}
}

int DataStream::ReadByte()
{
	zaz::s8 byte;
	readExactly(&byte, 1);
	return byte;
}

int DataStream::ReadUnsignedByte()
{
	return ReadByte();
}

bool DataStream::ReadBoolean()
{
	return ReadByte() != 0;
}

int DataStream::ReadShort()
{
	// The cast restores the sign: 0xFFFE comes back as -2, not 65534.
	return static_cast<zaz::s16>(ReadUnsignedShort());
}

int DataStream::ReadUnsignedShort()
{
	u8 bytes[2];
	readExactly(bytes, 2);
	return toHost16(bytes);
}

int DataStream::ReadInt()
{
	u8 bytes[4];
	readExactly(bytes, 4);
	return static_cast<zaz::s32>(toHost32(bytes));
}

float DataStream::ReadFloat()
{
	const u32 bits = static_cast<u32>(ReadInt());
	float value;
	// Copies the bit pattern; a plain conversion would turn the integer's value into a float
	// instead.
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

int DataStream::Peek1()
{
	u8 byte;
	peekExactly(&byte, 1);
	// Unsigned, unlike ReadByte: a byte 0xFF peeks as 255 but reads as -1.
	return byte;
}

int DataStream::Peek2()
{
	u8 bytes[2];
	peekExactly(bytes, 2);
	return toHost16(bytes);
}

int DataStream::Peek4()
{
	u8 bytes[4];
	peekExactly(bytes, 4);
	return static_cast<zaz::s32>(toHost32(bytes));
}

char* DataStream::ReadAndAllocateString()
{
	// Taken as unsigned, so a stored -1 asks for 4294967295 bytes and the loop ends when the data
	// does.
	u32 remaining = static_cast<u32>(ReadInt());
	// Intended: unsafe input: read in chunks, so that memory grows only with the bytes the stream really holds and a
	// hostile length cannot claim gigabytes.
	std::vector<char> text;
	char chunk[COPY_CHUNK];
	while (remaining > 0)
	{
		const int wanted = static_cast<int>(std::min<u32>(remaining, COPY_CHUNK));
		const int got = std::max(m_stream.Read(chunk, wanted), 0);
		text.insert(text.end(), chunk, chunk + got);
		remaining -= got;
		if (got < wanted)
		{
			m_failed = true;
			break;
		}
	}
	char* block = new char[text.size() + 1];
	std::copy(text.begin(), text.end(), block);
	block[text.size()] = '\0';
	return block;
}

char* DataStream::readCutString(u32 length, char* buffer, int capacity)
{
	// One byte is kept for the terminator: length 10 with capacity 8 keeps 7 and skips 3. With
	// capacity 0 the buffer is left untouched and the whole string is skipped.
	const u32 kept = capacity > 0 ? std::min<u32>(length, u32(capacity - 1)) : 0;
	int got = 0;
	if (kept > 0)
		got = std::max(m_stream.Read(buffer, static_cast<int>(kept)), 0);
	if (capacity > 0)
		buffer[got] = '\0';
	bool complete = u32(got) == kept;
	// The rest of a string that did not fit is skipped, so the next value is read from its place.
	u32 rest = length - kept;
	char chunk[COPY_CHUNK];
	while (rest > 0 && complete)
	{
		const int wanted = static_cast<int>(std::min<u32>(rest, COPY_CHUNK));
		// Reading the rest rather than seeking over it reveals whether those bytes exist.
		complete = m_stream.Read(chunk, wanted) == wanted;
		rest -= wanted;
	}
	if (!complete)
		m_failed = true;
	return buffer;
}

char* DataStream::ReadString(char* buffer, int capacity)
{
	return readCutString(static_cast<u32>(ReadInt()), buffer, capacity);
}

char* DataStream::ReadUTF(char* buffer, int capacity)
{
	return readCutString(static_cast<u32>(ReadUnsignedShort()), buffer, capacity);
}

void DataStream::WriteByte(int v)
{
	m_stream.Write(static_cast<char>(v));
}

void DataStream::WriteBoolean(bool v)
{
	WriteByte(v ? 1 : 0);
}

void DataStream::WriteShort(int v)
{
	u8 bytes[2];
	fromHost(static_cast<u32>(v), bytes, 2);
	m_stream.Write(bytes, 2);
}

void DataStream::WriteInt(int v)
{
	u8 bytes[4];
	fromHost(static_cast<u32>(v), bytes, 4);
	m_stream.Write(bytes, 4);
}

void DataStream::WriteUTF(const char* text)
{
	const int length = text ? static_cast<int>(std::strlen(text)) : 0;
	// Only the low 16 bits are stored: a length of 70000 is written as 4464. Null text is stored
	// as length 0.
	WriteShort(length);
	// Intended: corrupted data: only as many bytes as the stored 16-bit length counts, so a longer text cannot leave a record
	// whose length and bytes disagree.
	m_stream.Write(text, length & 0xFFFF);
}
