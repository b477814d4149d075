// StorageImageReader: takes a save record's fields, in their on-disk order, from its little-endian file image.
#include "skate/StorageImageReader.h"

#include "io/LittleEndian.h"

#include <algorithm>

StorageImageReader::StorageImageReader(const std::vector<zaz::u8>& image)
	: StorageImageReader(image, image.size())
{
}

StorageImageReader::StorageImageReader(const std::vector<zaz::u8>& image, std::size_t limit)
	: m_image(image)
	, m_limit(std::min(limit, image.size()))
{
}

bool StorageImageReader::fieldFits(std::size_t width)
{
	// Intended: corrupted data: a stored size ending inside a field joined half a stored value to half of the record's own.
	const bool fits = m_position + width <= m_limit;
	if (!fits)
		m_position += width;
	return fits;
}

zaz::u8 StorageImageReader::next()
{
	return m_image[m_position++];
}

void StorageImageReader::UInt32(zaz::u32& value)
{
	if (!fieldFits(4))
		return;
	zaz::u8 bytes[4];
	for (zaz::u8& byte : bytes)
		byte = next();
	value = readLE32(bytes);
}

void StorageImageReader::Int32(zaz::s32& value)
{
	zaz::u32 bits = static_cast<zaz::u32>(value);
	UInt32(bits);
	value = static_cast<zaz::s32>(bits);
}

void StorageImageReader::Int8(zaz::s8& value)
{
	if (fieldFits(1))
		value = static_cast<zaz::s8>(next());
}

void StorageImageReader::Bool(bool& value)
{
	if (fieldFits(1))
		value = next() != 0;
}

void StorageImageReader::Chars(char* text, int count)
{
	if (!fieldFits(static_cast<std::size_t>(count)))
		return;
	for (int i = 0; i < count; ++i)
		text[i] = static_cast<char>(next());
}

void StorageImageReader::Padding(int count)
{
	m_position += static_cast<size_t>(count);
}
