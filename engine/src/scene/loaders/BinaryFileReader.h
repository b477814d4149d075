// zaz::scene::BinaryFileReader: little-endian fields of a Cartography Shop level read straight from its file.
#ifndef ZAZ_BINARY_FILE_READER_H
#define ZAZ_BINARY_FILE_READER_H

#include "vector2d.h"
#include "vector3d.h"
#include "zazString.h"

#include <cstddef>

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace scene
{
//! A colour of three 32-bit channels, as a level stores it.
struct color_rgb_t
{
	s32 red = 0;
	s32 green = 0;
	s32 blue = 0;
};

//! Every scalar read starts from 0, so a field past the end of the file reads as 0 and a string the file
//! ends inside of ends there. Nothing is ever reported.
class BinaryFileReader
{
public:
	//! The file is not grabbed; with dropFile the reader drops it when it goes.
	BinaryFileReader(io::IReadFile* file, bool dropFile);
	virtual ~BinaryFileReader();
	BinaryFileReader(const BinaryFileReader&) = delete;
	BinaryFileReader& operator=(const BinaryFileReader&) = delete;

	//! One read of size bytes into buffer; how many arrived is not looked at.
	virtual void readBuffer(void* buffer, s32 size);

	s32 readLong();
	f32 readFloat();
	u8 readByte();
	//! Bytes up to a zero byte, which is read and not kept.
	core::stringc readString();
	void readVec3f(core::vector3df* v);
	void readVec2f(core::vector2df* v);
	void readColorRGB(color_rgb_t* color);

	//! A count read from the file, cut to the records of at least leastRecordBytes bytes that the rest of
	//! the file can hold, so a hostile count never asks for more memory than the file has. Negative is none.
	u32 boundedCount(s32 count, size_t leastRecordBytes) const;
	//! Bytes between the read position and the end of the file.
	size_t bytesLeft() const;
	//! Moves to the end: everything read afterwards is 0.
	void skipToEnd();

private:
	io::IReadFile* m_File;
	bool m_DropFile;
};
} // namespace scene
} // namespace zaz

#endif
