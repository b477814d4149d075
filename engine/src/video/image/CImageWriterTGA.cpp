// Writes images as uncompressed true-colour TGA files, top row first, with the version-2 footer.
#include "CImageWriterTGA.h"

#include "imageFileWriting.h"

#include <cstring>
#include <memory>

namespace zaz
{
namespace video
{
namespace
{
// writeImage finds the table entry for the image's colour format and takes from it the header's
// depth and descriptor, the row size and the row converter. Header, rows and footer are then
// written in that order, and a failure at one step keeps the later ones from being written. A
// format missing from the table is refused before any output.
const u32 HeaderSize = 18;
const u32 FooterSize = 26;

typedef void (*RowConversion)(const void* source, s32 count, void* destination);

//! How each format is stored: pixel depth, descriptor (0x20 top-left origin, low bits alpha bits), rows.
struct STGALayout
{
	ECOLOR_FORMAT format;
	u8 depth;
	u8 descriptor;
	RowConversion convert;
};

// 0x21 is the top-left origin plus one alpha bit, 0x28 the origin plus eight. R5G6B5 is stored as
// A1R5G5B5, so green drops from six bits to five.
const STGALayout Layouts[] = {
    {ECF_A1R5G5B5, 16, 0x21, CColorConverter::convert_A1R5G5B5toA1R5G5B5},
    {ECF_R5G6B5, 16, 0x21, CColorConverter::convert_R5G6B5toA1R5G5B5},
    {ECF_R8G8B8, 24, 0x20, convertR8G8B8ToBlueFirst},
    {ECF_A8R8G8B8, 32, 0x28, CColorConverter::convert_A8R8G8B8toA8R8G8B8},
};

const STGALayout* layoutOf(ECOLOR_FORMAT format)
{
	for (const STGALayout& layout : Layouts)
		if (layout.format == format)
			return &layout;
	return nullptr;
}
} // namespace

bool CImageWriterTGA::isAWriteableFileExtension(const c8* fileName) const
{
	return fileName && (strstr(fileName, ".tga") || strstr(fileName, ".TGA"));
}

bool CImageWriterTGA::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
	if (!file || !image)
		return false;
	const STGALayout* layout = layoutOf(image->getColorFormat());
	if (!layout)
		return false;
	const u32 width = static_cast<u32>(image->getDimension().Width);
	const u32 height = static_cast<u32>(image->getDimension().Height);
	u8 header[HeaderSize] = {};
	header[2] = 2;
	putLE16(header + 12, width);
	putLE16(header + 14, height);
	header[16] = layout->depth;
	header[17] = layout->descriptor;
	if (!writeExactly(file, header, HeaderSize))
		return false;

	const u8* pixels = static_cast<const u8*>(image->lock());
	if (!pixels)
		return false;
	// Rows have no padding: 10 pixels at depth 24 take 10 * 24 / 8 = 30 bytes.
	const u32 rowSize = width * layout->depth / 8;
	std::unique_ptr<u8[]> row(new u8[rowSize ? rowSize : 1]);
	bool written = true;
	// Rows go out from the top down, which the 0x20 bit in each descriptor announces; the two must
	// change together.
	for (u32 y = 0; y < height && written; ++y)
	{
		layout->convert(pixels + static_cast<size_t>(y) * image->getPitch(), static_cast<s32>(width), row.get());
		written = writeExactly(file, row.get(), rowSize);
	}
	image->unlock();

	u8 footer[FooterSize] = {};
	// The 18 bytes are 17 characters plus the terminating zero, which fill the footer exactly
	// after its 8 leading bytes. Those stay zero, meaning no extension or developer area.
	memcpy(footer + 8, "TRUEVISION-XFILE.", 18);
	return written && writeExactly(file, footer, FooterSize);
}

IImageWriter* createImageWriterTGA() { return new CImageWriterTGA(); }
} // namespace video
} // namespace zaz
