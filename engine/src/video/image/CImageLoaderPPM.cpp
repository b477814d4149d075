// Loads PBM, PGM and PPM files (P1 to P6) with values of at most 255.
#include "CImageLoaderPPM.h"

#include "CColorConverter.h"
#include "CImage.h"
#include "imageFileReading.h"

#include <cstring>
#include <memory>
#include <string>

namespace zaz
{
namespace video
{
namespace
{
//! Reads the whitespace-separated tokens of the text part; '#' starts a comment to the end of the line.
class CTokenReader
{
public:
	CTokenReader(const u8* data, u32 size) : m_data(data), m_size(size) {}

	//! The next token, empty at the end of the data.
	std::string next()
	{
		std::string token;
		while (m_pos < m_size)
		{
			const u8 c = m_data[m_pos];
			if (c == '#')
			{
				skipComment();
				continue;
			}
			if (isSpace(c))
			{
				++m_pos;
				if (!token.empty())
					break;
				continue;
			}
			token += static_cast<char>(c);
			++m_pos;
		}
		return token;
	}

	//! The next token as a decimal number; false when it is not one or exceeds limit.
	bool nextNumber(u32& value, u32 limit)
	{
		const std::string token = next();
		if (token.empty() || token.size() > 9)
			return false;
		value = 0;
		for (char c : token)
		{
			if (c < '0' || c > '9')
				return false;
			value = value * 10 + static_cast<u32>(c - '0');
		}
		return value <= limit;
	}

	const u8* rest() const { return m_data + m_pos; }
	u32 left() const { return m_size - m_pos; }

private:
	static bool isSpace(u8 c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
	void skipComment()
	{
		while (m_pos < m_size && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
			++m_pos;
	}

	const u8* m_data;
	u32 m_size;
	u32 m_pos = 0;
};

CImage* loadBitmap(CTokenReader& reader, s32 width, s32 height, bool raw)
{
	const u32 rowBytes = (static_cast<u32>(width) + 7) / 8;
	const u32 pixels = static_cast<u32>(width) * static_cast<u32>(height);
	if (reader.left() < (raw ? rowBytes * static_cast<u32>(height) : 2 * pixels))
		return nullptr;
	std::unique_ptr<u8[]> bits(new u8[rowBytes * static_cast<u32>(height)]());
	// In PBM files 1 is black and 0 white; the bit expansion below makes set bits white, so every bit is
	// stored inverted.
	// Intended: wrong result: set bits read as white, so every bitmap came out as its negative.
	if (raw)
		for (u32 i = 0; i < rowBytes * static_cast<u32>(height); ++i)
			bits[i] = static_cast<u8>(~reader.rest()[i]);
	else
		for (s32 y = 0; y < height; ++y)
			for (s32 x = 0; x < width; ++x)
				if (reader.next() != "1")
					bits[static_cast<u32>(y) * rowBytes + static_cast<u32>(x) / 8] |= static_cast<u8>(0x80 >> (x & 7));
	CImage* image = new CImage(ECF_A1R5G5B5, core::dimension2d<s32>(width, height));
	CColorConverter::convert1BitTo16Bit(bits.get(), static_cast<u16*>(image->lock()), width, height);
	image->unlock();
	return image;
}

//! Gray or colour samples, raw bytes or text numbers, into an opaque A8R8G8B8 image.
CImage* loadSamples(CTokenReader& reader, s32 width, s32 height, u32 channels, bool raw)
{
	const u32 samples = static_cast<u32>(width) * static_cast<u32>(height) * channels;
	if (reader.left() < (raw ? samples : 2 * samples))
		return nullptr;
	CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(width, height));
	u32* out = static_cast<u32*>(image->lock());
	const u8* bytes = reader.rest();
	const u32 pixelCount = static_cast<u32>(width) * static_cast<u32>(height);
	for (u32 i = 0; i < pixelCount; ++i)
	{
		u32 value[3] = {0, 0, 0};
		for (u32 c = 0; c < channels; ++c)
		{
			if (raw)
				value[c] = *bytes++;
			else if (!reader.nextNumber(value[c], 0xFFFFFFFFu))
				value[c] = 0;
			value[c] &= 0xFF;
		}
		const u32 r = value[0], g = channels == 3 ? value[1] : r, b = channels == 3 ? value[2] : r;
		out[i] = 0xFF000000u | r << 16 | g << 8 | b;
	}
	image->unlock();
	return image;
}
} // namespace

bool CImageLoaderPPM::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && (strstr(fileName, ".ppm") || strstr(fileName, ".pgm") || strstr(fileName, ".pbm"));
}

bool CImageLoaderPPM::isALoadableFileFormat(io::IReadFile* file) const
{
	u8 magic[2];
	return file && readExactly(file, magic, 2) && magic[0] == 'P' && magic[1] >= '1' && magic[1] <= '6';
}

IImage* CImageLoaderPPM::loadImage(io::IReadFile* file) const
{
	if (!file || file->getSize() < 12)
		return nullptr;
	u32 size = 0;
	std::unique_ptr<u8[]> data = readRestOfFile(file, size);
	if (!data || size < 2 || data[0] != 'P' || data[1] < '1' || data[1] > '6')
		return nullptr;
	const u8 kind = data[1];
	CTokenReader reader(data.get() + 2, size - 2);
	u32 width = 0;
	u32 height = 0;
	// Intended: unsafe input: a hostile header's size made the loader allocate far more than its data could ever fill.
	if (!reader.nextNumber(width, 0x7FFFFFFF) || !reader.nextNumber(height, 0x7FFFFFFF) ||
	    !CImage::isReasonableSize(static_cast<s32>(width), static_cast<s32>(height)))
	{
		logImageError("Unsupported PPM image size", file);
		return nullptr;
	}
	CImage* image = nullptr;
	if (kind == '1' || kind == '4')
		image = loadBitmap(reader, static_cast<s32>(width), static_cast<s32>(height), kind == '4');
	else
	{
		u32 maxValue = 0;
		if (!reader.nextNumber(maxValue, 255))
			return nullptr;
		const bool gray = kind == '2' || kind == '5';
		image = loadSamples(reader, static_cast<s32>(width), static_cast<s32>(height), gray ? 1 : 3,
		                    kind == '5' || kind == '6');
	}
	if (!image)
		logImageError("Could not read PPM image data", file);
	return image;
}

IImageLoader* createImageLoaderPPM() { return new CImageLoaderPPM(); }
} // namespace video
} // namespace zaz
