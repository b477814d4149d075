// Read file over a block of memory: archive entries inflated into memory and resources already held.
#include "CMemoryReadFile.h"

#include <cstring>

namespace zaz
{
namespace io
{
CMemoryReadFile::CMemoryReadFile(void* memory, long length, const c8* fileName, bool deleteMemoryWhenDropped)
    : m_memory(memory), m_length(length), m_fileName(fileName), m_deleteMemoryWhenDropped(deleteMemoryWhenDropped)
{
}

CMemoryReadFile::~CMemoryReadFile()
{
	if (m_deleteMemoryWhenDropped && m_memory)
		delete[] static_cast<c8*>(m_memory);
}

s32 CMemoryReadFile::read(void* buffer, u32 size)
{
	long amount = static_cast<long>(size);
	if (m_position + amount > m_length)
		amount = m_length - m_position;
	if (amount <= 0)
		return 0;
	memcpy(buffer, static_cast<const c8*>(m_memory) + m_position, static_cast<size_t>(amount));
	m_position += amount;
	return static_cast<s32>(amount);
}

bool CMemoryReadFile::seek(long position, bool relative)
{
	const long target = relative ? m_position + position : position;
	// A position before the start would turn the next read into an access outside the block.
	if (target < 0 || target > m_length)
		return false;
	m_position = target;
	return true;
}

void* CMemoryReadFile::getBuffer(long* position)
{
	if (position)
		*position = m_position;
	return m_memory;
}

void CMemoryReadFile::set(void* memory, long length, const c8* fileName)
{
	m_memory = memory;
	m_length = length;
	m_position = 0;
	m_fileName = fileName;
}

IReadFile* createMemoryReadFile(void* memory, long size, const c8* fileName, bool deleteMemoryWhenDropped)
{
	return new CMemoryReadFile(memory, size, fileName, deleteMemoryWhenDropped);
}
} // namespace io
} // namespace zaz
