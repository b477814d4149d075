// Read window onto a range of another read file, with its own position.
#include "CLimitReadFile.h"

namespace zaz
{
namespace io
{
CLimitReadFile::CLimitReadFile(IReadFile* file, long size, const c8* fileName)
    : m_fileName(fileName), m_file(file)
{
	if (!m_file)
		return;
	m_file->grab();
	m_areaStart = m_file->getPos();
	// Intended: unsafe input: a window past the end of its file (a damaged archive's size) promised bytes that do
	// not exist, which a caller reading getSize() bytes took from an unread buffer; it ends with the file.
	const long available = m_file->getSize() - m_areaStart;
	m_areaSize = size < 0 ? 0 : size;
	if (m_areaSize > available)
		m_areaSize = available > 0 ? available : 0;
}

CLimitReadFile::~CLimitReadFile()
{
	if (m_file)
		m_file->drop();
}

// Intended: wrong result: two windows onto one archive file read each other's bytes when their reads
// interleaved; each window keeps its own position and seeks the file to it before each read.
s32 CLimitReadFile::read(void* buffer, u32 size)
{
	if (!m_file || m_position >= m_areaSize)
		return 0;
	long amount = static_cast<long>(size);
	if (amount > m_areaSize - m_position)
		amount = m_areaSize - m_position;
	const long underlying = m_areaStart + m_position;
	if (m_file->getPos() != underlying && !m_file->seek(underlying, false))
		return 0;
	const s32 got = m_file->read(buffer, static_cast<u32>(amount));
	if (got > 0)
		m_position += got;
	return got;
}

bool CLimitReadFile::seek(long position, bool relative)
{
	long target = relative ? m_position + position : position;
	if (relative && target > m_areaSize)
		target = m_areaSize;
	if (target < 0 || target > m_areaSize)
		return false;
	m_position = target;
	return true;
}

IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, long size)
{
	return new CLimitReadFile(alreadyOpenedFile, size, fileName);
}
} // namespace io
} // namespace zaz
