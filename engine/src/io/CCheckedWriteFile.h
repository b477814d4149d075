// zaz::io::CCheckedWriteFile: passes writes on to another write file and remembers whether any fell short.
#ifndef ZAZ_C_CHECKED_WRITE_FILE_H
#define ZAZ_C_CHECKED_WRITE_FILE_H

#include "IWriteFile.h"

namespace zaz
{
namespace io
{
//! Writers that ignore what write returns (the XML writer) go through this, so that their caller can
//! still tell a full disk from a complete file.
class CCheckedWriteFile : public IWriteFile
{
public:
	explicit CCheckedWriteFile(IWriteFile* file) : File(file) { File->grab(); }
	~CCheckedWriteFile() override { File->drop(); }

	s32 write(const void* buffer, u32 size) override
	{
		const s32 written = File->write(buffer, size);
		if (written < 0 || static_cast<u32>(written) != size)
			Failed = true;
		return written;
	}
	bool seek(long position, bool relative = false) override { return File->seek(position, relative); }
	long getPos() const override { return File->getPos(); }
	const c8* getFileName() const override { return File->getFileName(); }
	bool flush() override
	{
		if (!File->flush())
			Failed = true;
		return !Failed;
	}

	//! Whether every write so far stored all its bytes.
	bool allWritten() const { return !Failed; }

private:
	IWriteFile* File;
	bool Failed = false;
};
} // namespace io
} // namespace zaz

#endif
