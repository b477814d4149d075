// zaz::io::CReadFile: a disk file read through stdio.
#ifndef ZAZ_C_READ_FILE_H
#define ZAZ_C_READ_FILE_H

#include "IReadFile.h"
#include "zazString.h"

#include <cstdio>

namespace zaz
{
namespace io
{
class CReadFile : public IReadFile
{
public:
	//! Opens name through CFileSystem::open; an empty name stays closed without trying.
	explicit CReadFile(const c8* name);
	~CReadFile() override;

	s32 read(void* buffer, u32 size) override;
	bool seek(long position, bool relative = false) override;
	long getSize() const override { return m_fileSize; }
	long getPos() const override;
	const c8* getFileName() const override { return m_fileName.c_str(); }

	//! Whether the disk file is open.
	virtual bool isOpen() const { return m_file != nullptr; }

private:
	FILE* m_file = nullptr;
	long m_fileSize = 0;
	core::stringc m_fileName;
};
} // namespace io
} // namespace zaz

#endif
