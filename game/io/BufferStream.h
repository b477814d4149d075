// BufferStream: a byte stream in memory, on an inline buffer, a growing heap block or a caller's block.
#ifndef GAME_IO_BUFFER_STREAM_H
#define GAME_IO_BUFFER_STREAM_H

#include "io/Stream.h"

class BufferStream : public Stream
{
public:
	//! Size of the buffer inside the object, used until more room is needed.
	static constexpr int DEFAULT_CAPACITY = 1024;

	//! Not open: it must be opened before use.
	BufferStream() = default;
	BufferStream(int openMode, int size, void* buffer);
	BufferStream(int openMode, int size, void* buffer, bool owns);
	~BufferStream() override;

	//! With `buffer`: reads and writes the caller's block of `size` bytes, which never grows.
	//! Without: owns its storage and starts with `size` bytes of uncleared data.
	void Open(int openMode, int size, void* buffer);
	//! As above, then `owns` says whether the stream may grow and free its storage: true hands a caller's block
	//! (allocated with new[]) to the stream; false keeps even a stream without a caller's block to the room it
	//! opened with.
	void Open(int openMode, int size, void* buffer, bool owns);
	//! An owner frees its heap block and returns to the inline buffer with no data; the position stays.
	void Close() override;

	using Stream::Read;
	using Stream::Write;
	int Read(void* buffer, int size) override;
	//! Grows an owned buffer as needed; a caller's block takes only what fits.
	int Write(const void* buffer, int size) override;
	//! Reads straight from `source` into the buffer; returns the count the source delivered.
	int Write(Stream& source, int size) override;
	void Seek(int offset, int origin) override;
	int Tell() const override { return m_offset; }

	//! Address of the byte at the current position.
	char* GetPtr() const { return m_buffer ? m_buffer + m_offset : nullptr; }
	//! Moves past `size` bytes and returns their address; null when fewer remain.
	char* GetBytes(int size);
	//! Reads a one-byte length n (0 to 255) and the n bytes after it into a new NUL-terminated block
	//! (release it with delete[]). Returns the number of bytes consumed; a string cut short by the
	//! end of the data keeps the bytes that were there.
	int ReadString(char** out);
	//! Makes room for `capacity` bytes (at least twice that, at least DEFAULT_CAPACITY) when the
	//! stream owns its buffer; false when the room is not there afterwards.
	bool ReserveBuffer(int capacity);

	int Size() const { return m_size; }
	int Capacity() const { return m_capacity; }

private:
	bool isOnHeap() const { return m_buffer && m_buffer != m_defaultBuffer; }
	void freeHeapBlock();
	//! Prepares room for `size` bytes at the position and returns how many fit.
	int makeRoom(int size);

	char m_defaultBuffer[DEFAULT_CAPACITY];
	int m_openMode = 0;
	char* m_buffer = nullptr;
	int m_size = 0;
	int m_capacity = 0;
	int m_offset = 0;
	bool m_ownsBuffer = false;
};

#endif
