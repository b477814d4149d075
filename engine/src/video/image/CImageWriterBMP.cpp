// Writes images as uncompressed 24-bit bottom-up Windows bitmaps.
#include "CImageWriterBMP.h"

#include "imageFileWriting.h"

#include <cstring>
#include <memory>

namespace zaz
{
namespace video
{
namespace
{
// writeImage looks up a converter for the image's colour format, writes the header, then streams
// the pixels row by row through one reusable buffer. A format without a converter is refused
// before anything reaches the file. The first failed write ends the loop, and the result becomes
// false.
const u32 HeaderSize = 54;

typedef void (*RowToBlueFirst)(const void* source, s32 count, void* destination);

//! The row conversion that gives the file's blue-green-red bytes, or null for formats not written.
RowToBlueFirst rowConversion(ECOLOR_FORMAT format)
{
	// Choose by byte order, not by name: the A1R5G5B5 converter ending in R8G8B8 serves the same
	// blue-first output as those ending in B8G8R8.
	switch (format)
	{
	case ECF_A1R5G5B5:
		return CColorConverter::convert_A1R5G5B5toR8G8B8;
	case ECF_R5G6B5:
		return CColorConverter::convert_R5G6B5toB8G8R8;
	case ECF_R8G8B8:
		return convertR8G8B8ToBlueFirst;
	case ECF_A8R8G8B8:
		return CColorConverter::convert_A8R8G8B8toB8G8R8;
	default:
		return nullptr;
	}
}

void fillHeader(u8* header, u32 width, u32 height, u32 dataSize)
{
	// Fields not set below stay zero, including the compression field, where zero means
	// uncompressed.
	memset(header, 0, HeaderSize);
	header[0] = 'B';
	header[1] = 'M';
	putLE32(header + 2, HeaderSize + dataSize);
	putLE32(header + 10, HeaderSize);
	putLE32(header + 14, 40);
	putLE32(header + 18, width);
	putLE32(header + 22, height);
	putLE16(header + 26, 1);
	putLE16(header + 28, 24);
	putLE32(header + 34, dataSize);
}
} // namespace

bool CImageWriterBMP::isAWriteableFileExtension(const c8* fileName) const
{
	return fileName && (strstr(fileName, ".bmp") || strstr(fileName, ".BMP"));
}

bool CImageWriterBMP::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
	if (!file || !image)
		return false;
	const RowToBlueFirst convert = rowConversion(image->getColorFormat());
	if (!convert)
		return false;
	const u32 width = static_cast<u32>(image->getDimension().Width);
	const u32 height = static_cast<u32>(image->getDimension().Height);
	// Rows are padded to a multiple of four bytes: width 5 gives 15 + 3 = 18, cut down to 16,
	// while width 4 stays at 12.
	const u32 rowSize = (width * 3 + 3) & ~3u;
	u8 header[HeaderSize];
	fillHeader(header, width, height, rowSize * height);
	if (!writeExactly(file, header, HeaderSize))
		return false;

	const u8* pixels = static_cast<const u8*>(image->lock());
	if (!pixels)
		return false;
	// The closing () zeroes the buffer, so the padding bytes go out as zeros.
	std::unique_ptr<u8[]> row(new u8[rowSize ? rowSize : 1]());
	bool written = true;
	// The test comes before the decrement, so the unsigned y runs from height - 1 down to 0, and a
	// height of 0 skips the loop.
	for (u32 y = height; y-- > 0 && written;)
	{
		convert(pixels + static_cast<size_t>(y) * image->getPitch(), static_cast<s32>(width), row.get());
		written = writeExactly(file, row.get(), rowSize);
	}
	image->unlock();
	return written;
}

IImageWriter* createImageWriterBMP() { return new CImageWriterBMP(); }
} // namespace video
} // namespace zaz
