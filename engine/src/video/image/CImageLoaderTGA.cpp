// Loads Truevision TGA true-colour files (raw and run-length coded) into 16, 24 and 32-bit images.
#include "CImageLoaderTGA.h"

#include "CImage.h"
#include "imageFileReading.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace zaz
{
namespace video
{
namespace
{
const u32 HeaderSize = 18;
const u32 FooterSize = 26;
const c8 FooterSignature[] = "TRUEVISION-XFILE.";

struct STGAHeader
{
	u8 idLength;
	u8 colorMapType;
	u8 imageType;
	u16 colorMapLength;
	u8 colorMapEntrySize;
	u16 width;
	u16 height;
	u8 pixelDepth;
	u8 descriptor;
};

STGAHeader parseHeader(const u8* bytes)
{
	STGAHeader h;
	h.idLength = bytes[0];
	h.colorMapType = bytes[1];
	h.imageType = bytes[2];
	h.colorMapLength = readLE16(bytes + 5);
	h.colorMapEntrySize = bytes[7];
	h.width = readLE16(bytes + 12);
	h.height = readLE16(bytes + 14);
	h.pixelDepth = bytes[16];
	h.descriptor = bytes[17];
	return h;
}

//! Expands run-length packets into out (pixelCount pixels); false when the input ends first.
bool decodeRunLength(const u8* in, u32 inSize, u8* out, u32 pixelCount, u32 bytesPerPixel)
{
	u32 read = 0;
	u32 written = 0;
	while (written < pixelCount)
	{
		if (read >= inSize)
			return false;
		const u8 header = in[read++];
		const u32 count = (header & 0x7F) + 1u;
		const u32 take = count < pixelCount - written ? count : pixelCount - written;
		if (header < 128)
		{
			if (inSize - read < count * bytesPerPixel)
				return false;
			memcpy(out + written * bytesPerPixel, in + read, take * bytesPerPixel);
			read += count * bytesPerPixel;
		}
		else
		{
			if (inSize - read < bytesPerPixel)
				return false;
			for (u32 i = 0; i < take; ++i)
				memcpy(out + (written + i) * bytesPerPixel, in + read, bytesPerPixel);
			read += bytesPerPixel;
		}
		written += take;
	}
	return true;
}

//! The colour format of a pixel depth; ECF_UNKNOWN for depths not read.
ECOLOR_FORMAT formatOfDepth(u8 depth)
{
	switch (depth)
	{
	case 16:
		return ECF_A1R5G5B5;
	case 24:
		return ECF_R8G8B8;
	case 32:
		return ECF_A8R8G8B8;
	default:
		return ECF_UNKNOWN;
	}
}
//! Turns the rows upside down (flip) and swaps the first and third byte of every pixel (swapRedBlue), in
//! place, in one pass over the rows.
void putRowsInOrder(u8* pixels, u32 pitch, u32 height, u32 bytesPerPixel, bool flip, bool swapRedBlue)
{
	auto swapChannels = [&](u8* row) {
		if (swapRedBlue)
			for (u32 x = 0; x + 2 < pitch; x += bytesPerPixel)
				std::swap(row[x], row[x + 2]);
	};
	for (u32 top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
	{
		u8* upper = pixels + static_cast<size_t>(top) * pitch;
		u8* lower = pixels + static_cast<size_t>(bottom) * pitch;
		if (flip)
			std::swap_ranges(upper, upper + pitch, lower);
		swapChannels(upper);
		swapChannels(lower);
	}
	if (height % 2 == 1)
		swapChannels(pixels + static_cast<size_t>(height / 2) * pitch);
}
} // namespace

bool CImageLoaderTGA::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && (strstr(fileName, ".tga") || strstr(fileName, ".TGA"));
}

bool CImageLoaderTGA::isALoadableFileFormat(io::IReadFile* file) const
{
	if (!file || file->getSize() < static_cast<long>(FooterSize))
		return false;
	u8 footer[FooterSize];
	return file->seek(file->getSize() - FooterSize) && readExactly(file, footer, FooterSize) &&
	       memcmp(footer + 8, FooterSignature, sizeof(FooterSignature)) == 0;
}

IImage* CImageLoaderTGA::loadImage(io::IReadFile* file) const
{
	u8 headerBytes[HeaderSize];
	if (!file || !readExactly(file, headerBytes, HeaderSize))
		return nullptr;
	const STGAHeader header = parseHeader(headerBytes);
	const long colorMapBytes =
	    header.colorMapType ? static_cast<long>(header.colorMapEntrySize / 8) * header.colorMapLength : 0;
	if (!file->seek(header.idLength, true) || !file->seek(colorMapBytes, true))
	{
		logImageError("Could not read TGA image data", file);
		return nullptr;
	}
	if (header.imageType != 2 && header.imageType != 10)
	{
		logImageError("Unsupported TGA file type", file);
		return nullptr;
	}
	const ECOLOR_FORMAT format = formatOfDepth(header.pixelDepth);
	if (format == ECF_UNKNOWN)
	{
		logImageError("Unsupported TGA format", file);
		return nullptr;
	}
	// Intended: unsafe input: a hostile header's size made the loader allocate far more than its data could ever fill.
	if (!CImage::isReasonableSize(header.width, header.height))
	{
		logImageError("Unsupported TGA image size", file);
		return nullptr;
	}

	const u32 bytesPerPixel = header.pixelDepth / 8u;
	const u32 pixelCount = u32(header.width) * header.height;
	const u32 dataSize = pixelCount * bytesPerPixel;
	// A run-length packet of 1 + bytesPerPixel bytes gives at most 128 pixels.
	if (!fitsInData(dataSize, bytesLeft(file), header.imageType == 2 ? 1 : 128))
	{
		logImageError("Could not read TGA image data", file);
		return nullptr;
	}
	const s32 width = header.width;
	const s32 height = header.height;
	// The pixels are read straight into the image and put in order there: one full-size buffer per decode.
	CImage* image = new CImage(format, core::dimension2d<s32>(width, height));
	u8* pixels = static_cast<u8*>(image->lock());
	bool read = false;
	if (header.imageType == 2)
		read = readExactly(file, pixels, dataSize);
	else
	{
		u32 packedSize = 0;
		std::unique_ptr<u8[]> packed = readRestOfFile(file, packedSize);
		read = packed && decodeRunLength(packed.get(), packedSize, pixels, pixelCount, bytesPerPixel);
	}
	if (!read)
	{
		image->drop();
		logImageError("Could not read TGA image data", file);
		return nullptr;
	}
	// Rows are stored bottom-up unless the descriptor says the origin is the top-left corner; 24-bit
	// pixels are stored blue first.
	const bool flip = (header.descriptor & 0x20) == 0;
	putRowsInOrder(pixels, static_cast<u32>(width) * bytesPerPixel, static_cast<u32>(height), bytesPerPixel,
	               flip, format == ECF_R8G8B8);
	image->unlock();
	return image;
}

IImageLoader* createImageLoaderTGA() { return new CImageLoaderTGA(); }
} // namespace video
} // namespace zaz
