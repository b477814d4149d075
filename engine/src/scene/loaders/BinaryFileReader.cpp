// Little-endian fields of a Cartography Shop level, read one by one from its file.
#include "BinaryFileReader.h"

#include "IReadFile.h"

#include <cstring>
#include <string>

namespace zaz
{
namespace scene
{
BinaryFileReader::BinaryFileReader(io::IReadFile* file, bool dropFile) : m_File(file), m_DropFile(dropFile) {}

BinaryFileReader::~BinaryFileReader()
{
	if (m_DropFile && m_File)
		m_File->drop();
}

void BinaryFileReader::readBuffer(void* buffer, s32 size)
{
	if (m_File && size > 0)
		m_File->read(buffer, u32(size));
}

s32 BinaryFileReader::readLong()
{
	u8 bytes[4] = {0, 0, 0, 0};
	readBuffer(bytes, 4);
	return s32(u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24);
}

f32 BinaryFileReader::readFloat()
{
	const u32 bits = u32(readLong());
	f32 value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

u8 BinaryFileReader::readByte()
{
	u8 value = 0;
	readBuffer(&value, 1);
	return value;
}

core::stringc BinaryFileReader::readString()
{
	// The bytes gather in a buffer that doubles: the engine string grows by one byte per append, copying the
	// whole text each time.
	std::string bytes;
	for (u8 c = readByte(); c != 0; c = readByte())
		bytes += c8(c);
	return core::stringc(bytes.c_str(), u32(bytes.size()));
}

void BinaryFileReader::readVec3f(core::vector3df* v)
{
	v->X = readFloat();
	v->Y = readFloat();
	v->Z = readFloat();
}

void BinaryFileReader::readVec2f(core::vector2df* v)
{
	v->X = readFloat();
	v->Y = readFloat();
}

void BinaryFileReader::readColorRGB(color_rgb_t* color)
{
	color->red = readLong();
	color->green = readLong();
	color->blue = readLong();
}

u32 BinaryFileReader::boundedCount(s32 count, size_t leastRecordBytes) const
{
	if (count <= 0)
		return 0;
	const size_t fits = bytesLeft() / leastRecordBytes;
	return size_t(count) < fits ? u32(count) : u32(fits);
}

size_t BinaryFileReader::bytesLeft() const
{
	if (!m_File)
		return 0;
	const long left = m_File->getSize() - m_File->getPos();
	return left > 0 ? size_t(left) : 0;
}

void BinaryFileReader::skipToEnd()
{
	if (m_File)
		m_File->seek(m_File->getSize());
}
} // namespace scene
} // namespace zaz
