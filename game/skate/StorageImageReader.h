// StorageImageReader: takes a save record's fields, in their on-disk order, from its little-endian file image.
#ifndef GAME_SKATE_STORAGE_IMAGE_READER_H
#define GAME_SKATE_STORAGE_IMAGE_READER_H

#include "zazTypes.h"

#include <cstddef>
#include <vector>

//! The visitor a record's field layout is walked with to load it (see StorageImageWriter). Only
//! fields that lie wholly within the image's first `limit` bytes are read; the others keep their
//! values, so a record cut short gives up what it holds whole and nothing half-read.
class StorageImageReader
{
public:
	explicit StorageImageReader(const std::vector<zaz::u8>& image);
	StorageImageReader(const std::vector<zaz::u8>& image, std::size_t limit);

	void Int32(zaz::s32& value);
	void UInt32(zaz::u32& value);
	void Int8(zaz::s8& value);
	//! Any non-zero byte is true, so a stored 2 to 255 is never kept as an out-of-range bool.
	void Bool(bool& value);
	void Chars(char* text, int count);
	void Padding(int count);

private:
	//! Whether the next `width` bytes lie within the readable part; the position moves past them.
	bool fieldFits(std::size_t width);
	zaz::u8 next();

	const std::vector<zaz::u8>& m_image;
	const std::size_t m_limit;
	std::size_t m_position = 0;
};

#endif
