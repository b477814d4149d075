// StorageImageReader: takes a save record's fields, in their on-disk order, from its little-endian file image.
#include "skate/StorageImageReader.h"

#include "io/LittleEndian.h"

StorageImageReader::StorageImageReader(const std::vector<zaz::u8>& image)
	: m_image(image)
{
}

zaz::u8 StorageImageReader::next()
{
	const zaz::u8 byte = m_position < m_image.size() ? m_image[m_position] : 0;
	++m_position;
	return byte;
}

void StorageImageReader::UInt32(zaz::u32& value)
{
	zaz::u8 bytes[4];
	for (zaz::u8& byte : bytes)
		byte = next();
	value = readLE32(bytes);
}

void StorageImageReader::Int32(zaz::s32& value)
{
	zaz::u32 bits;
	UInt32(bits);
	value = static_cast<zaz::s32>(bits);
}

void StorageImageReader::Int8(zaz::s8& value)
{
	value = static_cast<zaz::s8>(next());
}

void StorageImageReader::Bool(bool& value)
{
	value = next() != 0;
}

void StorageImageReader::Chars(char* text, int count)
{
	for (int i = 0; i < count; ++i)
		text[i] = static_cast<char>(next());
}

void StorageImageReader::Padding(int count)
{
	m_position += static_cast<size_t>(count);
}
