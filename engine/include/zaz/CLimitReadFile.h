// zaz::io::CLimitReadFile: a read window onto a range of another read file (a stored archive entry).
#ifndef ZAZ_C_LIMIT_READ_FILE_H
#define ZAZ_C_LIMIT_READ_FILE_H

#include "IReadFile.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
//! The window keeps its own position and moves the underlying file there before each read, so
//! several windows onto one archive file (and anybody else moving it) never disturb each other.
class CLimitReadFile : public IReadFile
{
public:
	//! A window of size bytes from the file's current position, cut where the file ends. A null
	//! file gives an empty window.
	CLimitReadFile(IReadFile* file, long size, const c8* fileName);
	~CLimitReadFile() override;

	s32 read(void* buffer, u32 size) override;
	//! Positions from 0 to the window size; a relative seek past the end stops at the end.
	bool seek(long position, bool relative = false) override;
	long getSize() const override { return m_areaSize; }
	long getPos() const override { return m_position; }
	const c8* getFileName() const override { return m_fileName.c_str(); }

private:
	core::stringc m_fileName;
	long m_areaSize = 0;
	long m_areaStart = 0;
	//! The window's own position, where each read first moves the file it shares with other windows.
	long m_position = 0;
	IReadFile* m_file;
};
} // namespace io
} // namespace zaz

#endif
