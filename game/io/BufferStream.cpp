// BufferStream: a byte stream in memory, on an inline buffer, a growing heap block or a caller's block.
#include "io/BufferStream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace
{
int clampToInt(int64_t value)
{
	return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value)));
}
} // namespace

BufferStream::BufferStream(int openMode, int size, void* buffer)
{
	Open(openMode, size, buffer);
}

BufferStream::BufferStream(int openMode, int size, void* buffer, bool owns)
{
	Open(openMode, size, buffer, owns);
}

BufferStream::~BufferStream()
{
	if (m_ownsBuffer)
		freeHeapBlock();
}

void BufferStream::Open(int openMode, int size, void* buffer)
{
	Close();
	m_openMode = openMode;
	m_offset = 0;
	m_size = 0;
	size = std::max(size, 0);
	if (buffer)
	{
		m_buffer = static_cast<char*>(buffer);
		m_capacity = size;
		m_size = size;
		m_ownsBuffer = false;
	}
	else
	{
		m_ownsBuffer = true;
		m_buffer = m_defaultBuffer;
		m_capacity = DEFAULT_CAPACITY;
		ReserveBuffer(size);
		m_size = std::min(size, m_capacity);
	}
	m_isOpen = true;
}

void BufferStream::Open(int openMode, int size, void* buffer, bool owns)
{
	Open(openMode, size, buffer);
	m_ownsBuffer = owns;
}

void BufferStream::Close()
{
	if (m_ownsBuffer)
	{
		freeHeapBlock();
		m_buffer = m_defaultBuffer;
		m_size = 0;
		m_capacity = DEFAULT_CAPACITY;
	}
	Stream::Close();
}

void BufferStream::freeHeapBlock()
{
	if (isOnHeap())
		delete[] m_buffer;
	m_buffer = nullptr;
}

bool BufferStream::ReserveBuffer(int capacity)
{
	if (m_capacity >= capacity)
		return true;
	if (!m_ownsBuffer)
		return false;
	const int newCapacity = std::max(clampToInt(2 * static_cast<int64_t>(capacity)), DEFAULT_CAPACITY);
	char* block = new (std::nothrow) char[newCapacity];
	if (!block)
		return false;
	if (m_size > 0)
		std::memcpy(block, m_buffer, m_size);
	freeHeapBlock();
	m_buffer = block;
	m_capacity = newCapacity;
	return true;
}

int BufferStream::makeRoom(int size)
{
	if (size <= 0 || !m_buffer)
		return 0;
	const int end = clampToInt(static_cast<int64_t>(m_offset) + size);
	if (end > m_capacity)
		ReserveBuffer(end);
	return std::min(size, m_capacity - m_offset);
}

int BufferStream::Read(void* buffer, int size)
{
	const int count = std::min(size, m_size - m_offset);
	if (count <= 0)
		return 0;
	std::memcpy(buffer, m_buffer + m_offset, count);
	m_offset += count;
	return count;
}

int BufferStream::Write(const void* buffer, int size)
{
	const int count = makeRoom(size);
	if (count <= 0)
		return 0;
	std::memcpy(m_buffer + m_offset, buffer, count);
	m_offset += count;
	m_size = std::max(m_size, m_offset);
	return count;
}

// Intended: corrupted data: the position and size advance by what the source delivered, not by the size asked for, so no
// bytes that were never written become part of the data.
int BufferStream::Write(Stream& source, int size)
{
	const int room = makeRoom(size);
	if (room <= 0)
		return 0;
	const int delivered = std::max(source.Read(m_buffer + m_offset, room), 0);
	m_offset += delivered;
	m_size = std::max(m_size, m_offset);
	return delivered;
}

void BufferStream::Seek(int offset, int origin)
{
	int64_t target = m_offset;
	if (origin == ORIGIN_START)
		target = offset;
	else if (origin == ORIGIN_CURRENT)
		target = static_cast<int64_t>(m_offset) + offset;
	else if (origin == ORIGIN_END)
		target = static_cast<int64_t>(m_size) + offset;
	target = std::max<int64_t>(target, 0);

	if (target <= m_size)
	{
		m_offset = static_cast<int>(target);
		return;
	}
	// Seeking past the end of a writable owned stream prepares room but does not extend the data.
	if (m_ownsBuffer && (m_openMode & MODE_WRITE))
	{
		ReserveBuffer(clampToInt(target));
		m_offset = m_size;
	}
}

// Intended: unsafe input: a request for more bytes than remain gives null instead of a pointer past the data.
char* BufferStream::GetBytes(int size)
{
	if (size < 0 || size > m_size - m_offset)
		return nullptr;
	char* bytes = GetPtr();
	Seek(size, ORIGIN_CURRENT);
	return bytes;
}

// Intended: unsafe input: a length byte that passes the data copies only the bytes there, instead of reading past the buffer.
int BufferStream::ReadString(char** out)
{
	unsigned char length = 0;
	const int lengthBytes = Read(&length, 1);
	const int available = std::min<int>(length, m_size - m_offset);
	char* text = new char[available + 1];
	Read(text, available);
	text[available] = '\0';
	*out = text;
	return lengthBytes + available;
}
