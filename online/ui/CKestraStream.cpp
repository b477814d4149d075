// Typed little- and big-endian reads and writes of the online UI's byte streams.
#include "CKestraStream.h"

#include <cstdint>

namespace kestra
{

// Gathers the bytes through Read and puts the number together by hand, so the result does not
// depend on the machine's byte order. The buffer holds four bytes, so byteCount must stay within 0
// to 4; the typed readers pass 1, 2 or 4.
unsigned CKestraStream::ReadUnsigned(int byteCount, bool bigEndian)
{
	// Read's count is not looked at, so these zeros stand in for bytes it did not deliver: a
	// 2-byte read that gets just 0x34 gives 0x0034 little-endian and 0x3400 big-endian.
	uint8_t bytes[4] = {0, 0, 0, 0};
	Read(bytes, byteCount);
	unsigned value = 0;
	for (int i = 0; i < byteCount; ++i)
	{
		// The bytes 12 34 take shifts 0 and 8 little-endian, giving 0x3412, and 8 and 0
		// big-endian, giving 0x1234.
		const int shift = bigEndian ? 8 * (byteCount - 1 - i) : 8 * i;
		value |= static_cast<unsigned>(bytes[i]) << shift;
	}
	return value;
}

// Returns Write's own count, which is how a caller notices a short write.
int CKestraStream::WriteUnsigned(unsigned value, int byteCount, bool bigEndian)
{
	uint8_t bytes[4];
	for (int i = 0; i < byteCount; ++i)
	{
		const int shift = bigEndian ? 8 * (byteCount - 1 - i) : 8 * i;
		bytes[i] = static_cast<uint8_t>(value >> shift);
	}
	return Write(bytes, byteCount);
}

// The narrowing cast brings the sign in: byte 0xFF gives -1 here and 255 from ReadUByte.
int CKestraStream::ReadByte() { return static_cast<int8_t>(ReadUnsigned(1, false)); }
int CKestraStream::ReadUByte() { return static_cast<int>(ReadUnsigned(1, false)); }
int CKestraStream::ReadShortLE() { return static_cast<int16_t>(ReadUnsigned(2, false)); }
int CKestraStream::ReadUShortLE() { return static_cast<int>(ReadUnsigned(2, false)); }
int CKestraStream::ReadIntLE() { return static_cast<int32_t>(ReadUnsigned(4, false)); }
int CKestraStream::ReadUIntLE() { return static_cast<int32_t>(ReadUnsigned(4, false)); }
int CKestraStream::ReadShortBE() { return static_cast<int16_t>(ReadUnsigned(2, true)); }
int CKestraStream::ReadUShortBE() { return static_cast<int>(ReadUnsigned(2, true)); }
int CKestraStream::ReadIntBE() { return static_cast<int32_t>(ReadUnsigned(4, true)); }
int CKestraStream::ReadUIntBE() { return static_cast<int32_t>(ReadUnsigned(4, true)); }

int CKestraStream::WriteByte(int value) { return WriteUnsigned(static_cast<unsigned>(value), 1, false); }
int CKestraStream::WriteShortLE(int value) { return WriteUnsigned(static_cast<unsigned>(value), 2, false); }
int CKestraStream::WriteIntLE(int value) { return WriteUnsigned(static_cast<unsigned>(value), 4, false); }
int CKestraStream::WriteShortBE(int value) { return WriteUnsigned(static_cast<unsigned>(value), 2, true); }
int CKestraStream::WriteIntBE(int value) { return WriteUnsigned(static_cast<unsigned>(value), 4, true); }

} // namespace kestra
