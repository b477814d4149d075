// zaz::io::CWriteFile: a disk file written or appended through stdio.
#ifndef ZAZ_C_WRITE_FILE_H
#define ZAZ_C_WRITE_FILE_H

#include "IWriteFile.h"
#include "zazString.h"

#include <cstdio>

namespace zaz
{
namespace io
{
class CWriteFile : public IWriteFile
{
public:
	//! Creates or truncates name ("wb"), or opens it for appending ("ab"); an empty name stays closed.
	CWriteFile(const c8* name, bool append);
	~CWriteFile() override;

	s32 write(const void* buffer, u32 size) override;
	bool seek(long position, bool relative = false) override;
	long getPos() const override;
	const c8* getFileName() const override { return m_fileName.c_str(); }
	bool flush() override;

	bool isOpen() const { return m_file != nullptr; }

private:
	core::stringc m_fileName;
	FILE* m_file = nullptr;
	//! Size of the file when it was opened; kept, not refreshed.
	long m_fileSize = 0;
};
} // namespace io
} // namespace zaz

#endif
