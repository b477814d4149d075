// StorageImageReader: takes a save record's fields, in their on-disk order, from its little-endian file image.
#ifndef GAME_SKATE_STORAGE_IMAGE_READER_H
#define GAME_SKATE_STORAGE_IMAGE_READER_H

#include "zazTypes.h"

#include <cstddef>
#include <vector>

//! The visitor a record's field layout is walked with to load it (see StorageImageWriter). Bytes
//! past the end of the image read as zero.
class StorageImageReader
{
public:
	explicit StorageImageReader(const std::vector<zaz::u8>& image);

	void Int32(zaz::s32& value);
	void UInt32(zaz::u32& value);
	void Int8(zaz::s8& value);
	//! Any non-zero byte is true, so a stored 2 to 255 is never kept as an out-of-range bool.
	void Bool(bool& value);
	void Chars(char* text, int count);
	void Padding(int count);

private:
	zaz::u8 next();

	const std::vector<zaz::u8>& m_image;
	std::size_t m_position = 0;
};

#endif
