// StorageImageWriter: lays a save record's fields, in their on-disk order, into its little-endian file image.
#ifndef GAME_SKATE_STORAGE_IMAGE_WRITER_H
#define GAME_SKATE_STORAGE_IMAGE_WRITER_H

#include "zazTypes.h"

#include <vector>

//! The visitor a record's field layout is walked with to save it; StorageImageReader walks the same
//! layout to load it, so the layout is written once per record.
class StorageImageWriter
{
public:
	void Int32(const zaz::s32& value);
	void UInt32(const zaz::u32& value);
	void Int8(const zaz::s8& value);
	//! One byte, 1 or 0.
	void Bool(const bool& value);
	void Chars(const char* text, int count);
	//! Bytes no reader looks at; written as zeros.
	void Padding(int count);

	const std::vector<zaz::u8>& GetImage() const { return m_image; }

private:
	std::vector<zaz::u8> m_image;
};

#endif
