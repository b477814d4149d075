// zaz::res::FileReader: the byte source the stream loader of a binary scene image reads from.
#ifndef ZAZ_RES_FILE_READER_H
#define ZAZ_RES_FILE_READER_H

#include "zazTypes.h"

namespace zaz
{
namespace res
{
class FileReader
{
public:
	virtual ~FileReader() = default;
	//! Reads up to length bytes; returns how many were read.
	virtual s32 read(void* buffer, u32 length) = 0;
	virtual bool seek(long position, bool relative) = 0;
	//! The total length in bytes.
	virtual long getSize() = 0;
};
} // namespace res
} // namespace zaz

#endif
