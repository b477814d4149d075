// Small helpers the image writers share: exact writes and little-endian fields.
#ifndef ZAZ_IMAGE_FILE_WRITING_H
#define ZAZ_IMAGE_FILE_WRITING_H

#include "CColorConverter.h"
#include "IWriteFile.h"

namespace zaz
{
namespace video
{
//! True when exactly size bytes were written.
inline bool writeExactly(io::IWriteFile* file, const void* buffer, u32 size)
{
	return size == 0 || file->write(buffer, size) == static_cast<s32>(size);
}

inline void putLE16(u8* p, u32 value)
{
	p[0] = static_cast<u8>(value);
	p[1] = static_cast<u8>(value >> 8);
}

inline void putLE32(u8* p, u32 value)
{
	putLE16(p, value);
	putLE16(p + 2, value >> 16);
}
//! One row of R8G8B8 pixels as the blue-first bytes BMP and TGA files hold.
inline void convertR8G8B8ToBlueFirst(const void* source, s32 count, void* destination)
{
	CColorConverter::convert24BitTo24Bit(static_cast<const u8*>(source), static_cast<u8*>(destination), count, 1, 0,
	                                     false, true);
}
} // namespace video
} // namespace zaz

#endif
