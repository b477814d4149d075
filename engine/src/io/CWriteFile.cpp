// Disk write file over stdio, opened through the file system's name mapping.
#include "CWriteFile.h"

#include "CFileSystem.h"

namespace zaz
{
namespace io
{
CWriteFile::CWriteFile(const c8* name, bool append) : m_fileName(name)
{
	if (m_fileName.size() == 0)
		return;
	m_file = CFileSystem::open(m_fileName.c_str(), append ? "ab" : "wb");
	if (!m_file)
		return;
	// In append mode every write still goes to the end, wherever the position stands.
	fseek(m_file, 0, SEEK_END);
	m_fileSize = ftell(m_file);
	fseek(m_file, 0, SEEK_SET);
}

CWriteFile::~CWriteFile()
{
	if (m_file)
		fclose(m_file);
}

s32 CWriteFile::write(const void* buffer, u32 size)
{
	if (!m_file)
		return 0;
	return static_cast<s32>(fwrite(buffer, 1, size, m_file));
}

bool CWriteFile::seek(long position, bool relative)
{
	if (!m_file)
		return false;
	return fseek(m_file, position, relative ? SEEK_CUR : SEEK_SET) == 0;
}

bool CWriteFile::flush()
{
	return m_file && fflush(m_file) == 0 && !ferror(m_file);
}

long CWriteFile::getPos() const
{
	return m_file ? ftell(m_file) : 0;
}

IWriteFile* createWriteFile(const c8* fileName, bool append)
{
	CWriteFile* file = new CWriteFile(fileName, append);
	if (file->isOpen())
		return file;
	file->drop();
	return nullptr;
}
} // namespace io
} // namespace zaz
