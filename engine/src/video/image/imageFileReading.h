// Small helpers the image loaders share: exact reads, whole-file reads and byte-order fields.
#ifndef ZAZ_IMAGE_FILE_READING_H
#define ZAZ_IMAGE_FILE_READING_H

#include "IReadFile.h"
#include "osPrinter.h"

#include <memory>

namespace zaz
{
namespace video
{
//! True when exactly size bytes were read.
inline bool readExactly(io::IReadFile* file, void* buffer, u32 size)
{
	return size == 0 || (file->read(buffer, size) == static_cast<s32>(size));
}

//! Bytes from the current position to the end of the file.
inline u32 bytesLeft(const io::IReadFile* file)
{
	const long left = file->getSize() - file->getPos();
	return left > 0 ? static_cast<u32>(left) : 0;
}

//! Everything from the current position to the end, or null when it cannot be read; size receives the count.
inline std::unique_ptr<u8[]> readRestOfFile(io::IReadFile* file, u32& size)
{
	size = bytesLeft(file);
	std::unique_ptr<u8[]> buffer(new u8[size ? size : 1]);
	if (!readExactly(file, buffer.get(), size))
		return nullptr;
	return buffer;
}

//! True when a block of needed bytes can come from available bytes of file data that expand at most
//! ratio times. Loaders ask before allocating, so a hostile header cannot demand memory its file cannot fill.
inline bool fitsInData(u64 needed, u32 available, u32 ratio)
{
	return needed <= static_cast<u64>(available) * ratio;
}

inline u16 readLE16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
inline u32 readLE32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }
inline u16 readBE16(const u8* p) { return static_cast<u16>(p[0] << 8 | p[1]); }
inline u32 readBE32(const u8* p) { return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | u32(p[3]); }

//! Logs an image file error with the file's name as the second text.
inline void logImageError(const c8* text, const io::IReadFile* file, ELOG_LEVEL level = ELL_ERROR)
{
	os::Printer::log(text, file ? file->getFileName() : "", level);
}
} // namespace video
} // namespace zaz

#endif
