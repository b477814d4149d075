// zaz::io::IWriteFile: the interface through which the engine writes files, and its creation function.
#ifndef ZAZ_I_WRITE_FILE_H
#define ZAZ_I_WRITE_FILE_H

#include "IReferenceCounted.h"

namespace zaz
{
namespace io
{
class IWriteFile : public virtual IReferenceCounted
{
public:
	//! Writes size bytes from buffer; returns the number of bytes written (short on a full disk).
	virtual s32 write(const void* buffer, u32 size) = 0;

	//! Moves to position, counted from the start or, when relative, from the current position.
	virtual bool seek(long position, bool relative = false) = 0;

	//! Current position in bytes from the start.
	virtual long getPos() const = 0;

	//! The name the file was opened under.
	virtual const c8* getFileName() const = 0;
	//! Hands bytes held back in memory on to the disk; false when they could not be written. Files that
	//! hold nothing back have nothing to do.
	virtual bool flush() { return true; }
};

//! Creates (or truncates) a disk file for writing, or opens it for appending; null when that fails.
IWriteFile* createWriteFile(const c8* fileName, bool append);
} // namespace io
} // namespace zaz

#endif
