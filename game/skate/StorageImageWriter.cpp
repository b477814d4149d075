// StorageImageWriter: lays a save record's fields, in their on-disk order, into its little-endian file image.
#include "skate/StorageImageWriter.h"

#include "io/LittleEndian.h"

#include <cstddef>

// Each call appends its bytes at the end of the image, so call order alone fixes every field's
// offset.
void StorageImageWriter::UInt32(const zaz::u32& value)
{
	zaz::u8 bytes[4];
	writeLE32(bytes, value);
	m_image.insert(m_image.end(), bytes, bytes + 4);
}

void StorageImageWriter::Int32(const zaz::s32& value)
{
	// The cast keeps the bit pattern: -2 becomes 0xFFFFFFFE, stored as FE FF FF FF.
	UInt32(static_cast<zaz::u32>(value));
}

void StorageImageWriter::Int8(const zaz::s8& value)
{
	m_image.push_back(static_cast<zaz::u8>(value));
}

void StorageImageWriter::Bool(const bool& value)
{
	m_image.push_back(value ? 1 : 0);
}

void StorageImageWriter::Chars(const char* text, int count)
{
	// Copies exactly `count` bytes without stopping at a NUL, so `text` must hold that many.
	m_image.insert(m_image.end(), text, text + count);
}

void StorageImageWriter::Padding(int count)
{
	m_image.insert(m_image.end(), static_cast<std::size_t>(count), 0);
}
