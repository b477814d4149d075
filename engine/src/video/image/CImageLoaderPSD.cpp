// Loads Photoshop files in RGB mode with 8 bits per channel, raw or PackBits coded, into A8R8G8B8 images.
#include "CImageLoaderPSD.h"

#include "CImage.h"
#include "imageFileReading.h"

#include <cstring>
#include <memory>

namespace zaz
{
namespace video
{
namespace
{
const u32 HeaderSize = 26;
//! Photoshop allows at most 56 channels.
const u16 MaxChannels = 56;

struct SPSDHeader
{
	u8 signature[4];
	u16 version;
	u16 channels;
	u32 height;
	u32 width;
	u16 depth;
	u16 mode;
};

SPSDHeader parseHeader(const u8* bytes)
{
	SPSDHeader h;
	memcpy(h.signature, bytes, 4);
	h.version = readBE16(bytes + 4);
	h.channels = readBE16(bytes + 12);
	h.height = readBE32(bytes + 14);
	h.width = readBE32(bytes + 18);
	h.depth = readBE16(bytes + 22);
	h.mode = readBE16(bytes + 24);
	return h;
}

//! Bit position of a channel in the A8R8G8B8 word, or -1 for channels that are not kept.
s32 channelShift(u16 channel, u16 channels)
{
	switch (channel)
	{
	case 0:
		return 16;
	case 1:
		return 8;
	case 2:
		return 0;
	case 3:
		return channels == 4 ? 24 : -1;
	case 4:
		return 24;
	default:
		return -1;
	}
}

//! Puts one channel's row of bytes into the pixel words.
void storeChannelRow(u32* pixels, const u8* row, u32 count, s32 shift)
{
	const u32 keep = ~(0xFFu << shift);
	for (u32 x = 0; x < count; ++x)
		pixels[x] = (pixels[x] & keep) | u32(row[x]) << shift;
}

//! Skips one section that starts with its 4-byte length.
bool skipSection(io::IReadFile* file)
{
	u8 length[4];
	return readExactly(file, length, 4) && readBE32(length) <= bytesLeft(file) &&
	       file->seek(static_cast<long>(readBE32(length)), true);
}

//! Planes follow each other whole; those after the last kept channel are not read.
bool readRawChannels(io::IReadFile* file, const SPSDHeader& header, u32* pixels)
{
	const u32 planeSize = header.width * header.height;
	const u16 usedChannels = header.channels < 5 ? header.channels : 5;
	std::unique_ptr<u8[]> plane(new u8[planeSize]);
	for (u16 channel = 0; channel < usedChannels; ++channel)
	{
		if (!readExactly(file, plane.get(), planeSize))
			return false;
		const s32 shift = channelShift(channel, header.channels);
		if (shift >= 0)
			storeChannelRow(pixels, plane.get(), planeSize, shift);
	}
	return true;
}

//! Decodes one PackBits row of count input bytes into at most width output bytes.
void unpackRow(const u8* in, u32 count, u8* out, u32 width)
{
	u32 read = 0;
	u32 written = 0;
	while (read < count && written < width)
	{
		const s8 header = static_cast<s8>(in[read++]);
		if (header >= 0)
		{
			const u32 length = static_cast<u32>(header) + 1;
			for (u32 i = 0; i < length && read < count && written < width; ++i)
				out[written++] = in[read++];
		}
		else if (header != -128)
		{
			const u32 length = static_cast<u32>(1 - header);
			if (read >= count)
				break;
			const u8 value = in[read++];
			for (u32 i = 0; i < length && written < width; ++i)
				out[written++] = value;
		}
	}
}

bool readRunLengthChannels(io::IReadFile* file, const SPSDHeader& header, u32* pixels)
{
	// The caller made sure the counts fit in the file.
	const u32 rowCount = u32(header.height) * header.channels;
	std::unique_ptr<u8[]> countBytes(new u8[size_t(rowCount) * 2]);
	if (!readExactly(file, countBytes.get(), rowCount * 2))
		return false;
	u64 total = 0;
	for (u32 i = 0; i < rowCount; ++i)
		total += readBE16(countBytes.get() + size_t(i) * 2);
	if (total > bytesLeft(file))
		return false;
	std::unique_ptr<u8[]> packed(new u8[total ? total : 1]);
	if (!readExactly(file, packed.get(), static_cast<u32>(total)))
		return false;

	std::unique_ptr<u8[]> row(new u8[header.width]);
	const u8* in = packed.get();
	for (u16 channel = 0; channel < header.channels; ++channel)
	{
		const s32 shift = channelShift(channel, header.channels);
		for (u32 y = 0; y < header.height; ++y)
		{
			const u32 count = readBE16(countBytes.get() + (size_t(channel) * header.height + y) * 2);
			if (shift >= 0)
			{
				memset(row.get(), 0, header.width);
				unpackRow(in, count, row.get(), header.width);
				storeChannelRow(pixels + y * header.width, row.get(), header.width, shift);
			}
			in += count;
		}
	}
	return true;
}
} // namespace

bool CImageLoaderPSD::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && (strstr(fileName, ".psd") || strstr(fileName, ".PSD"));
}

bool CImageLoaderPSD::isALoadableFileFormat(io::IReadFile* file) const
{
	u8 signature[4];
	return file && readExactly(file, signature, 4) && memcmp(signature, "8BPS", 4) == 0;
}

IImage* CImageLoaderPSD::loadImage(io::IReadFile* file) const
{
	u8 headerBytes[HeaderSize];
	if (!file || !readExactly(file, headerBytes, HeaderSize))
		return nullptr;
	const SPSDHeader header = parseHeader(headerBytes);
	if (memcmp(header.signature, "8BPS", 4) != 0)
		return nullptr;
	if (header.version != 1)
	{
		logImageError("Unsupported PSD file version", file);
		return nullptr;
	}
	if (header.mode != 3 || header.depth != 8)
	{
		logImageError("Unsupported PSD color mode or depth.\n", file);
		return nullptr;
	}
	// Intended: unsafe input: a hostile header's size made the loader allocate far more than its data could ever fill.
	if (header.width > 0x7FFFFFFF || header.height > 0x7FFFFFFF || header.channels == 0 ||
	    header.channels > MaxChannels ||
	    !CImage::isReasonableSize(static_cast<s32>(header.width), static_cast<s32>(header.height)))
	{
		logImageError("Unsupported PSD image size", file);
		return nullptr;
	}
	static const c8* const SectionErrors[3] = {"Error seeking file pos to image resources.\n",
	                                           "Error seeking file pos to layer and mask.\n",
	                                           "Error seeking file pos to image data section.\n"};
	for (const c8* error : SectionErrors)
		if (!skipSection(file))
		{
			logImageError(error, file);
			return nullptr;
		}
	u8 compressionBytes[2];
	if (!readExactly(file, compressionBytes, 2) || readBE16(compressionBytes) > 1)
	{
		logImageError("Unsupported psd compression mode.\n", file);
		return nullptr;
	}

	const bool raw = readBE16(compressionBytes) == 0;
	const c8* const readError = raw ? "Error reading color channel\n" : "Error reading rle rows\n";
	// Raw planes are stored whole; a PackBits pair of bytes gives at most 128, after two bytes of count for
	// every row of every channel.
	// Intended: unsafe input: the row counts and their sum wrapped in 32 bits, so a small block was read and the rows were taken from far past it; the counts must fit in the file and are summed in 64 bits.
	const u16 storedChannels = header.channels < 3 ? header.channels : 3;
	const u64 rowCountBytes = raw ? 0 : u64(header.height) * header.channels * 2;
	if (!fitsInData(u64(header.width) * header.height * storedChannels, bytesLeft(file), raw ? 1 : 64) ||
	    rowCountBytes > bytesLeft(file))
	{
		logImageError(readError, file);
		return nullptr;
	}
	CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(static_cast<s32>(header.width),
	                                                                  static_cast<s32>(header.height)));
	u32* pixels = static_cast<u32*>(image->lock());
	// Files without an alpha channel are opaque.
	for (u32 i = 0; i < header.width * header.height; ++i)
		pixels[i] = 0xFF000000u;
	const bool read = raw ? readRawChannels(file, header, pixels) : readRunLengthChannels(file, header, pixels);
	image->unlock();
	if (!read)
	{
		logImageError(readError, file);
		image->drop();
		return nullptr;
	}
	return image;
}

IImageLoader* createImageLoaderPSD() { return new CImageLoaderPSD(); }
} // namespace video
} // namespace zaz
