// PNG files carrying hostile chunks (hundreds of text chunks of every kind, profile bombs, image data past the
// last row) load to their pixels while libpng's memory and the bytes read stay bounded; every colour type,
// depth and size, plain or interlaced, keeps its pixels; damaged files are refused and said.
#include "CImageLoaderPng.h"
#include "IReadFile.h"
#include "../LogCapture.h"
#include "fixtures/PngWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using fixtures::PngWriter;
using video::CImageLoaderPng;
using video::SColor;

//! A memory file that counts the bytes read from it.
class CountingFile : public io::IReadFile
{
public:
	explicit CountingFile(const std::vector<u8>& bytes) : m_bytes(bytes) {}

	s32 read(void* buffer, u32 size) override
	{
		const size_t count = std::min<size_t>(size, m_bytes.size() - m_pos);
		memcpy(buffer, m_bytes.data() + m_pos, count);
		m_pos += count;
		BytesRead += count;
		return static_cast<s32>(count);
	}
	bool seek(long position, bool relative) override
	{
		const long target = relative ? static_cast<long>(m_pos) + position : position;
		if (target < 0 || target > static_cast<long>(m_bytes.size()))
			return false;
		m_pos = static_cast<size_t>(target);
		return true;
	}
	long getSize() const override { return static_cast<long>(m_bytes.size()); }
	long getPos() const override { return static_cast<long>(m_pos); }
	const c8* getFileName() const override { return "counted.png"; }

	size_t BytesRead = 0;

private:
	std::vector<u8> m_bytes;
	size_t m_pos = 0;
};

//! What one load gave: the image (null when refused), libpng's peak and the bytes read.
struct Load
{
	video::IImage* image = nullptr;
	size_t libraryPeak = 0;
	size_t bytesRead = 0;

	~Load()
	{
		if (image)
			image->drop();
	}
};

void load(const std::vector<u8>& bytes, Load& result)
{
	CountingFile* file = new CountingFile(bytes);
	CImageLoaderPng loader;
	CImageLoaderPng::SDecodeCost cost;
	result.image = loader.loadImage(file, cost);
	result.libraryPeak = cost.LibraryPeakBytes;
	result.bytesRead = file->BytesRead;
	file->drop();
}

//! A 48 x 48 RGB picture: top-left quarter red, top-right quarter green, bottom half blue.
std::vector<u16> quarterSamples()
{
	std::vector<u16> samples;
	for (int y = 0; y < 48; ++y)
		for (int x = 0; x < 48; ++x)
		{
			const bool top = y < 24, left = x < 24;
			samples.insert(samples.end(), {u16(top && left ? 255 : 0), u16(top && !left ? 255 : 0), u16(top ? 0 : 255)});
		}
	return samples;
}

std::vector<u8> quarters(const std::vector<PngWriter::Chunk>& before, const std::vector<PngWriter::Chunk>& after,
                         PngWriter::Format format = {2, 8, false, 0, 0})
{
	return PngWriter::picture(48, 48, format, quarterSamples(), before, after);
}

void expectQuarters(const Load& loaded, const std::string& what)
{
	ASSERT_NE(loaded.image, nullptr) << what;
	ASSERT_EQ(loaded.image->getDimension(), core::dimension2d<s32>(48, 48)) << what;
	EXPECT_EQ(loaded.image->getColorFormat(), video::ECF_R8G8B8) << what;
	EXPECT_EQ(loaded.image->getPixel(10, 10), SColor(255, 255, 0, 0)) << what;
	EXPECT_EQ(loaded.image->getPixel(37, 10), SColor(255, 0, 255, 0)) << what;
	EXPECT_EQ(loaded.image->getPixel(3, 40), SColor(255, 0, 0, 255)) << what;
	EXPECT_EQ(loaded.image->getPixel(47, 47), SColor(255, 0, 0, 255)) << what;
}

std::vector<PngWriter::Chunk> copies(const PngWriter::Chunk& chunk, int count)
{
	return std::vector<PngWriter::Chunk>(size_t(count), chunk);
}

TEST(PngLoaderBounds, ChunksThePictureDoesNotNeedAreNeitherInflatedNorKept)
{
	Load plain;
	load(quarters({}, {}), plain);
	expectQuarters(plain, "no extra chunks");

	// Each case holds at least 2.3 MB once read or inflated; libpng's defaults keep 1,000 chunks of up to
	// 8,000,000 bytes each.
	const std::string page(7800, 'x');
	const std::string megabytes(7900000, 'a');
	const PngWriter::Chunk bomb = PngWriter::compressedText("Comment", megabytes);
	const struct
	{
		const char* what;
		std::vector<PngWriter::Chunk> before;
		std::vector<PngWriter::Chunk> after;
	} cases[] = {
	    {"1000 tEXt chunks", copies(PngWriter::text("Title", page), 1000), {}},
	    {"400 zTXt bombs", copies(bomb, 400), {}},
	    {"300 iTXt chunks", copies(PngWriter::internationalText("Comment", page, false), 300), {}},
	    {"100 compressed iTXt bombs", copies(PngWriter::internationalText("XML", megabytes, true), 100), {}},
	    {"an iCCP profile bomb", {PngWriter::colourProfile("icc", 7900000)}, {}},
	    {"100 sPLT chunks", copies(PngWriter::suggestedPalette("many", 10000), 100), {}},
	    {"300 unknown chunks", copies({"huGe", std::vector<u8>(8000, 7)}, 300), {}},
	    {"400 zTXt bombs after the image", {}, copies(bomb, 400)},
	};
	for (const auto& c : cases)
	{
		Load hostile;
		load(quarters(c.before, c.after), hostile);
		expectQuarters(hostile, c.what);
		// The chunks add nothing to what libpng holds for the picture itself.
		EXPECT_LE(hostile.libraryPeak, plain.libraryPeak) << c.what;
	}
	EXPECT_GT(plain.libraryPeak, 0u);
	EXPECT_LT(plain.libraryPeak, CImageLoaderPng::LibraryBaseBytes);
}

TEST(PngLoaderBounds, NothingAfterTheChunkThatCompletesTheLastRowIsRead)
{
	const std::vector<u8> plain = quarters({}, {});
	const size_t endChunk = plain.size() - 12;
	Load text;
	load(quarters({}, copies(PngWriter::compressedText("Comment", std::string(1 << 20, 'a')), 50)), text);
	expectQuarters(text, "text after the image");
	EXPECT_LE(text.bytesRead, endChunk);

	// Zeros after the rows in the same stream, split over image-data chunks of 4 KiB, that would inflate to
	// 64 MiB.
	const size_t firstImageChunkEnd = 8 + 25 + 12 + 4096;
	const std::vector<u8> bomb = quarters({}, {}, {2, 8, false, size_t(64) << 20, 4096});
	ASSERT_GT(bomb.size(), 10 * firstImageChunkEnd);
	Load extra;
	load(bomb, extra);
	expectQuarters(extra, "image data past the last row");
	EXPECT_LE(extra.bytesRead, firstImageChunkEnd);

	// Zeros in the one chunk that holds the rows, longer than the 64 KiB pieces libpng is handed: the chunk is read
	// to its end, for its CRC, and the end chunk after it is not.
	const std::vector<u8> oneChunk = quarters({}, {}, {2, 8, false, size_t(128) << 20, 0});
	ASSERT_GT(oneChunk.size(), size_t(64) << 10);
	Load one;
	load(oneChunk, one);
	expectQuarters(one, "image data past the last row in the same chunk");
	EXPECT_EQ(one.bytesRead, oneChunk.size() - 12);
}

//! A colour type and depth as the file stores them, with the chunks before the image data.
struct StoredFormat
{
	const char* what;
	u8 colourType;
	u8 bitDepth;
	std::vector<PngWriter::Chunk> chunks;
	video::ECOLOR_FORMAT loadedAs;
};

const std::vector<u8> Palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 200, 100, 50, 10, 20, 30, 255, 255, 255};

std::vector<StoredFormat> storedFormats()
{
	return {
	    {"1-bit grey", 0, 1, {}, video::ECF_R8G8B8},
	    {"4-bit grey", 0, 4, {}, video::ECF_R8G8B8},
	    {"16-bit grey with a transparent level", 0, 16, {{"tRNS", {0x12, 0x34}}}, video::ECF_A8R8G8B8},
	    {"8-bit RGB", 2, 8, {}, video::ECF_R8G8B8},
	    {"16-bit RGB with a transparent colour", 2, 16, {{"tRNS", {0, 5, 0, 6, 0, 7}}}, video::ECF_A8R8G8B8},
	    {"4-bit palette", 3, 4, {{"PLTE", Palette}}, video::ECF_R8G8B8},
	    {"8-bit palette with transparency", 3, 8, {{"PLTE", Palette}, {"tRNS", {0, 128}}}, video::ECF_A8R8G8B8},
	    {"8-bit grey and alpha", 4, 8, {}, video::ECF_A8R8G8B8},
	    {"16-bit RGBA", 6, 16, {}, video::ECF_A8R8G8B8},
	};
}

u32 channelsOf(u8 colourType) { return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1; }

//! Samples that differ from pixel to pixel and channel to channel, within the depth; palette indices within
//! the palette. Every tenth pixel takes the transparent values of the formats above.
std::vector<u16> varyingSamples(const StoredFormat& format, int width, int height)
{
	const u32 channels = channelsOf(format.colourType);
	const u32 top = (1u << format.bitDepth) - 1;
	std::vector<u16> samples;
	for (int i = 0; i < width * height; ++i)
		for (u32 c = 0; c < channels; ++c)
		{
			u32 value = (u32(i) * 2654435761u + c * 40503u) >> 7;
			if (format.colourType == 3)
				value %= Palette.size() / 3;
			else if (i % 10 == 3 && format.bitDepth == 16 && channels == 1)
				value = 0x1234;
			else if (i % 10 == 3 && format.bitDepth == 16 && channels == 3)
				value = 5 + c;
			samples.push_back(u16(value & top));
		}
	return samples;
}

//! The pixel the loader must give, worked out from the stored samples: low depths scaled to 8 bits, 16-bit
//! samples cut to their high byte, grey spread to RGB, palette indices looked up, transparency to alpha.
SColor expectedPixel(const StoredFormat& format, const std::vector<u16>& samples, size_t pixel)
{
	const u32 channels = channelsOf(format.colourType);
	const u16* s = &samples[pixel * channels];
	const auto eight = [&](u16 v) {
		return format.bitDepth == 16 ? u32(v >> 8) : u32(v) * 255 / ((1u << format.bitDepth) - 1);
	};
	const bool transparencyChunk = !format.chunks.empty() && format.chunks.back().type == "tRNS";
	switch (format.colourType)
	{
	case 0:
		return SColor(transparencyChunk && s[0] == 0x1234 ? 0 : 255, eight(s[0]), eight(s[0]), eight(s[0]));
	case 2:
		return SColor(transparencyChunk && s[0] == 5 && s[1] == 6 && s[2] == 7 ? 0 : 255, eight(s[0]), eight(s[1]),
		              eight(s[2]));
	case 3:
		return SColor(transparencyChunk && s[0] < 2 ? (s[0] == 0 ? 0 : 128) : 255, Palette[s[0] * 3],
		              Palette[s[0] * 3 + 1], Palette[s[0] * 3 + 2]);
	case 4:
		return SColor(eight(s[1]), eight(s[0]), eight(s[0]), eight(s[0]));
	default:
		return SColor(eight(s[3]), eight(s[0]), eight(s[1]), eight(s[2]));
	}
}

TEST(PngLoaderBounds, EveryStoredFormatAndSizeKeepsItsPixelsPlainOrInterlaced)
{
	// Sizes around Adam7's 8 x 8 blocks, where passes have no columns or no rows.
	const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {5, 4}, {8, 8}, {9, 10}, {17, 6}};
	for (const StoredFormat& format : storedFormats())
		for (const auto& size : sizes)
			for (const bool interlaced : {false, true})
			{
				const int width = size[0], height = size[1];
				const std::string what = std::string(format.what) + " " + std::to_string(width) + "x" +
				                         std::to_string(height) + (interlaced ? " interlaced" : "");
				const std::vector<u16> samples = varyingSamples(format, width, height);
				Load loaded;
				load(PngWriter::picture(width, height, {format.colourType, format.bitDepth, interlaced, 0, 0}, samples,
				                        format.chunks),
				     loaded);
				ASSERT_NE(loaded.image, nullptr) << what;
				ASSERT_EQ(loaded.image->getDimension(), core::dimension2d<s32>(width, height)) << what;
				EXPECT_EQ(loaded.image->getColorFormat(), format.loadedAs) << what;
				int differences = 0;
				for (int y = 0; y < height; ++y)
					for (int x = 0; x < width; ++x)
						if (loaded.image->getPixel(u32(x), u32(y)) !=
						    expectedPixel(format, samples, size_t(y) * width + x))
							++differences;
				EXPECT_EQ(differences, 0) << what;
			}
}

TEST(PngLoaderBounds, TheWidestRowsDecodeWithinLibpngsMemory)
{
	// 20,000 pixels of 16-bit RGBA, interlaced, with a transparent column near the right edge: the widest
	// rows libpng works on, at 8 bytes a pixel.
	const int width = 20000;
	std::vector<u16> samples;
	for (int y = 0; y < 3; ++y)
		for (int x = 0; x < width; ++x)
			samples.insert(samples.end(), {u16(x < 10000 ? 0xFFFF : 0), u16(y * 0x4000), 0x8000, u16(x == 19998 ? 0 : 0xFFFF)});
	Load wide;
	load(PngWriter::picture(width, 3, {6, 16, true, 0, 0}, samples), wide);
	ASSERT_NE(wide.image, nullptr);
	EXPECT_EQ(wide.image->getPixel(0, 0), SColor(255, 255, 0, 128));
	EXPECT_EQ(wide.image->getPixel(19998, 2), SColor(0, 0, 128, 128));
	EXPECT_EQ(wide.image->getPixel(19999, 2), SColor(255, 0, 128, 128));
	EXPECT_GT(wide.libraryPeak, size_t(width) * 8) << "the rows are libpng's";
}

TEST(PngLoaderBounds, DamagedFilesAreRefusedAndSaid)
{
	const std::vector<u8> good = quarters({}, {});
	const size_t imageData = 8 + 25 + 8; // the first byte of the image data
	const size_t imageDataCrc = good.size() - 12 - 4;
	const auto damaged = [&](size_t at) {
		std::vector<u8> bytes = good;
		bytes[at] ^= 0x55;
		return bytes;
	};
	// The image data of a shorter picture under this picture's header, then the end chunk.
	std::vector<u16> fortyRows = quarterSamples();
	fortyRows.resize(48 * 40 * 3);
	const std::vector<u8> shorter = PngWriter::picture(48, 40, {2, 8, false, 0, 0}, fortyRows);
	std::vector<u8> early = shorter;
	memcpy(&early[16], &good[16], 13 + 4); // the taller header and its CRC
	std::vector<u8> beyond = good;
	beyond[imageData - 8] = 0x7F; // an image-data chunk running 2 GB past the end
	const struct
	{
		const char* what;
		std::vector<u8> bytes;
		const char* message;
	} cases[] = {
	    {"a damaged header", damaged(20), "CRC error"},
	    {"damaged image data", damaged(imageData + 20), nullptr},
	    {"a damaged CRC of the image data that completes the last row", damaged(imageDataCrc), "CRC error"},
	    {"image data that ends before the last row", early, "Not enough"},
	    {"an image-data chunk longer than the file", beyond, "Read Error"},
	    {"cut in its image data", std::vector<u8>(good.begin(), good.begin() + long(imageData + 30)), "Read Error"},
	    {"an unknown critical chunk", quarters({{"HUGE", {1, 2, 3}}}, {}), "HUGE"},
	};
	for (const auto& c : cases)
	{
		LogCapture log;
		Load loaded;
		load(c.bytes, loaded);
		EXPECT_EQ(loaded.image, nullptr) << c.what;
		ASSERT_EQ(log.Lines.size(), 1u) << c.what;
		EXPECT_NE(log.Lines[0].find("PNG FATAL ERROR"), std::string::npos) << c.what << ": " << log.Lines[0];
		if (c.message)
		{
			EXPECT_NE(log.Lines[0].find(c.message), std::string::npos) << c.what << ": " << log.Lines[0];
		}
	}

	// A damaged text chunk is dropped; the picture stays.
	std::vector<u8> text = quarters({PngWriter::text("Title", "hello")}, {});
	text[8 + 25 + 8 + 7] ^= 1;
	Load loaded;
	load(text, loaded);
	expectQuarters(loaded, "a damaged text chunk");
}
} // namespace
} // namespace test
} // namespace zaz
