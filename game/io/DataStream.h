// DataStream: typed values (integers, floats, length-prefixed strings) over another stream.
#ifndef GAME_IO_DATA_STREAM_H
#define GAME_IO_DATA_STREAM_H

#include "io/Stream.h"

#include "zazTypes.h"

class DataStream : public Stream
{
public:
	enum endian
	{
		LITTLE_END = 0,
		BIG_END = 1
	};

	//! Neither owns nor closes `stream`, which must outlive the data stream.
	DataStream(Stream& stream, endian order);

	// Byte operations pass straight through to the underlying stream.
	using Stream::Read;
	using Stream::Write;
	int Read(void* buffer, int size) override;
	int Write(const void* buffer, int size) override;
	void Seek(int offset, int origin) override;
	int Tell() const override;
	void Skip(int count) { Seek(count, ORIGIN_CURRENT); }

	// Typed reads. Bytes the stream cannot deliver read as zero, and the failure is kept (Failed()).
	//! Sign-extended, -128 to 127.
	int ReadByte();
	//! Also sign-extended: stored data relies on the same result as ReadByte.
	int ReadUnsignedByte();
	bool ReadBoolean();
	int ReadShort();
	int ReadUnsignedShort();
	int ReadInt();
	float ReadFloat();
	//! The next 1, 2 or 4 bytes without moving; 2 and 4 in the stream's byte order, unsigned.
	int Peek1();
	int Peek2();
	int Peek4();

	//! A 32-bit length and that many bytes, in a new NUL-terminated block (release it with
	//! delete[]). Only the bytes actually there are kept, so a hostile length costs no memory.
	char* ReadAndAllocateString();
	//! A 32-bit length and the bytes into `buffer`; a longer string is cut to `capacity` - 1
	//! characters and its remaining bytes skipped. Returns `buffer`.
	char* ReadString(char* buffer, int capacity);
	//! As ReadString with an unsigned 16-bit length (the length WriteUTF stores).
	char* ReadUTF(char* buffer, int capacity);

	void WriteByte(int v);
	void WriteBoolean(bool v);
	void WriteShort(int v);
	void WriteInt(int v);
	//! The text's length in 16 bits, then its bytes without the terminator.
	void WriteUTF(const char* text);

	//! True once any typed read or peek could not get all of its bytes.
	bool Failed() const { return m_failed; }
	void ClearFailure() { m_failed = false; }

private:
	//! Reads `size` bytes into a zeroed buffer, marking a failure when fewer come.
	void readExactly(void* buffer, int size);
	void peekExactly(void* buffer, int size);
	zaz::u32 toHost32(const zaz::u8* bytes) const;
	zaz::u16 toHost16(const zaz::u8* bytes) const;
	void fromHost(zaz::u32 value, zaz::u8* bytes, int width) const;
	char* readCutString(zaz::u32 length, char* buffer, int capacity);

	Stream& m_stream;
	bool m_bigEndian; // most significant byte first
	bool m_failed = false;
};

#endif
