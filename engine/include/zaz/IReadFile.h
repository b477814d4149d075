// zaz::io::IReadFile: the interface through which the engine reads every file, and its creation functions.
#ifndef ZAZ_I_READ_FILE_H
#define ZAZ_I_READ_FILE_H

#include "IReferenceCounted.h"

namespace zaz
{
namespace io
{
class IReadFile : public virtual IReferenceCounted
{
public:
	//! Reads up to size bytes into buffer; returns the number of bytes read (0 at the end or on error).
	virtual s32 read(void* buffer, u32 size) = 0;

	//! Moves to position, counted from the start or, when relative, from the current position.
	//! False when the position cannot be reached; the position is then unchanged.
	virtual bool seek(long position, bool relative = false) = 0;

	//! Size of the file in bytes.
	virtual long getSize() const = 0;

	//! Current position in bytes from the start.
	virtual long getPos() const = 0;

	//! The name the file was opened under.
	virtual const c8* getFileName() const = 0;

	//! The whole content when the file is held in memory, else null. A memory file stores its
	//! current position in *position when position is not null.
	virtual void* getBuffer(long* position)
	{
		(void)position;
		return nullptr;
	}

	//! A buffer embedded under name; no file kind of the engine has one.
	virtual void* getExternalBuffer(const c8* name, long* size)
	{
		(void)name;
		(void)size;
		return nullptr;
	}

	//! True for files whose whole content is in memory (getBuffer answers).
	virtual bool isAllInMemory() const { return false; }
};

//! Opens a disk file for reading through the file system's name mapping; null when it cannot be opened.
IReadFile* createReadFile(const c8* fileName);

//! A window of size bytes onto alreadyOpenedFile from its current position, named fileName; never null.
//! The window holds its own reference to the file.
IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, long size);

//! A read file over size bytes at memory, named fileName; never null. With deleteMemoryWhenDropped the
//! file frees the block (allocated with new[]) when it is destroyed; otherwise the block stays the caller's.
IReadFile* createMemoryReadFile(void* memory, long size, const c8* fileName, bool deleteMemoryWhenDropped);
} // namespace io
} // namespace zaz

#endif
