// Stream: the abstract byte source and sink of the game's own data (memory, files, typed views).
#ifndef GAME_IO_STREAM_H
#define GAME_IO_STREAM_H

class Stream
{
public:
	//! Open-mode bits of memory and file streams.
	enum OpenMode
	{
		MODE_READ = 1,
		MODE_WRITE = 2,
		MODE_APPEND = 8,
		MODE_CREATE = 0x20
	};
	//! Seek origins.
	enum Origin
	{
		ORIGIN_START = 0,
		ORIGIN_CURRENT = 1,
		ORIGIN_END = 2
	};
	//! Chunk size of stream-to-stream copies.
	static constexpr int COPY_CHUNK = 1024;

	Stream() = default;
	Stream(const Stream&) = delete;
	Stream& operator=(const Stream&) = delete;
	virtual ~Stream() = default;

	virtual void Close() { m_isOpen = false; }
	//! Returns the number of bytes delivered (0 at the end).
	virtual int Read(void* buffer, int size) = 0;
	//! Returns the number of bytes taken.
	virtual int Write(const void* buffer, int size) = 0;
	virtual void Seek(int offset, int origin) = 0;
	virtual int Tell() const = 0;
	//! Copies up to `size` bytes from `source` in chunks of COPY_CHUNK; stops early when the source runs
	//! dry or this stream takes less than offered. Returns the number of bytes copied.
	virtual int Write(Stream& source, int size);
	//! Reads without moving the position; returns the count read.
	virtual int Peek(void* buffer, int size);

	//! One byte, sign-extended; 0 when nothing could be read.
	int Read();
	void Write(char c);

protected:
	bool m_isOpen = false;
};

#endif
