// The online UI's abstract byte stream with little- and big-endian typed readers and writers.
#ifndef KESTRA_C_KESTRA_STREAM_H
#define KESTRA_C_KESTRA_STREAM_H

namespace kestra
{

//! A seekable byte stream. The typed operations are built on Read and Write: a typed read that runs out of
//! bytes takes the missing ones as zero, so its value is always defined.
class CKestraStream
{
public:
	virtual ~CKestraStream() {}

	// Position and size, in bytes.
	virtual int GetLength() = 0;
	virtual int GetPosition() = 0;
	//! 1 when the position moved, 0 when it was refused.
	virtual int SetPosition(int position) = 0;
	//! Moves by count bytes (negative moves back); 1 when the position moved, 0 when it was refused.
	virtual int Skip(int count) = 0;
	virtual bool IsReadOnly() = 0;

	// Reads: Read returns the number of bytes copied into dst.
	virtual int Read(void* dst, int count) = 0;
	virtual int ReadByte();
	virtual int ReadUByte();
	virtual int ReadShortLE();
	virtual int ReadUShortLE();
	virtual int ReadIntLE();
	virtual int ReadUIntLE();
	virtual int ReadShortBE();
	virtual int ReadUShortBE();
	virtual int ReadIntBE();
	virtual int ReadUIntBE();

	// Writes of the low bits of the value: Write returns the number of bytes written.
	virtual int Write(const void* src, int count) = 0;
	virtual int WriteByte(int value);
	virtual int WriteShortLE(int value);
	virtual int WriteIntLE(int value);
	virtual int WriteShortBE(int value);
	virtual int WriteIntBE(int value);

	virtual void Close() = 0;

private:
	unsigned ReadUnsigned(int byteCount, bool bigEndian);
	int WriteUnsigned(unsigned value, int byteCount, bool bigEndian);
};

} // namespace kestra

#endif
