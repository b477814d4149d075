// Disk read file over stdio, opened through the file system's name mapping.
#include "CReadFile.h"

#include "CFileSystem.h"

#include <climits>

namespace zaz
{
namespace io
{
CReadFile::CReadFile(const c8* name) : m_fileName(name)
{
	if (m_fileName.size() == 0)
		return;
	m_file = CFileSystem::open(m_fileName.c_str(), "rb");
	if (!m_file)
		return;
	fseek(m_file, 0, SEEK_END);
	m_fileSize = ftell(m_file);
	fseek(m_file, 0, SEEK_SET);
}

CReadFile::~CReadFile()
{
	if (m_file)
		fclose(m_file);
}

s32 CReadFile::read(void* buffer, u32 size)
{
	if (!m_file)
		return 0;
	// The count is reported as s32, so one call reads at most INT_MAX bytes.
	const size_t wanted = size > static_cast<u32>(INT_MAX) ? static_cast<size_t>(INT_MAX) : size;
	return static_cast<s32>(fread(buffer, 1, wanted, m_file));
}

bool CReadFile::seek(long position, bool relative)
{
	if (!m_file)
		return false;
	return fseek(m_file, position, relative ? SEEK_CUR : SEEK_SET) == 0;
}

long CReadFile::getPos() const
{
	return m_file ? ftell(m_file) : 0;
}

IReadFile* createReadFile(const c8* fileName)
{
	CReadFile* file = new CReadFile(fileName);
	if (file->isOpen())
		return file;
	file->drop();
	return nullptr;
}
} // namespace io
} // namespace zaz
