// Image loaders on small files the tests write themselves: run-length BMPs, odd headers, hostile sizes,
// truncation, the content and extension tests and the log lines of refused files.
#include "CImage.h"
#include "IImageLoader.h"
#include "ImageTestSupport.h"
#include "../LogCapture.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/ImageFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace zaz
{
namespace test
{
namespace
{
using fixtures::ImageFileWriter;
using video::SColor;

//! The loader's image of bytes served as a file named name; null when it refuses.
video::IImage* loadBytes(video::IImageLoader* (*createLoader)(), const std::vector<u8>& bytes,
                         const char* name = "test.bin")
{
	// The array has one byte more than the input, so an empty vector still gets storage, but the
	// file is given the real size. The unique_ptr keeps the bytes until the function returns,
	// after the file has been dropped.
	std::unique_ptr<u8[]> copy(new u8[bytes.size() + 1]);
	memcpy(copy.get(), bytes.data(), bytes.size());
	io::IReadFile* file = io::createMemoryReadFile(copy.get(), static_cast<long>(bytes.size()), name, false);
	video::IImageLoader* loader = createLoader();
	video::IImage* image = loader->loadImage(file);
	// The image must stay usable once its loader and file are gone. The caller takes over the
	// returned reference and has to drop it.
	loader->drop();
	file->drop();
	return image;
}

bool recognises(video::IImageLoader* (*createLoader)(), const std::vector<u8>& bytes)
{
	// The name "x" carries no extension, so the answer can rest only on the bytes.
	std::vector<u8> copy(bytes);
	io::IReadFile* file = io::createMemoryReadFile(copy.data(), static_cast<long>(copy.size()), "x", false);
	video::IImageLoader* loader = createLoader();
	const bool result = loader->isALoadableFileFormat(file);
	loader->drop();
	file->drop();
	return result;
}

// Matches any part of a captured line, so a test names only the telling words. The LogCapture has
// to exist before the load whose message is wanted.
bool logged(const LogCapture& log, const std::string& text)
{
	for (const std::string& line : log.Lines)
		if (line.find(text) != std::string::npos)
			return true;
	return false;
}

// Entries are 0xRRGGBB. Sixteen of them cover every value a four-bit index can take, and entry 0
// is black.
const std::vector<u32> Palette16 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                    0xFF00FF, 0xFFFFFF, 0x808080, 0x800000, 0x008000, 0x000080,
                                    0x808000, 0x008080, 0x800080, 0xC0C0C0};

// Gives the colour a palette pixel should read back as. These pictures are kept with five bits per
// channel, so a channel such as 0x80 has to go through the same reduction before it is compared.
// The index is not checked and must be below 16.
SColor paletteColour(u32 index)
{
	const u32 c = Palette16[index];
	return quantised(video::ECF_A1R5G5B5, SColor(255, c >> 16, (c >> 8) & 0xFF, c & 0xFF));
}

TEST(ImageLoaderEdgeCases, RunLengthFourBitBitmapFollowsEveryCode)
{
	ImageFileWriter::Bmp bmp;
	bmp.width = 5;
	bmp.height = 3;
	bmp.bitsPerPixel = 4;
	// Compression 2 is four-bit run-length coding. A non-zero first byte is a pixel count whose
	// colours alternate between the high and low half of the next byte; a zero first byte starts
	// an escape code.
	bmp.compression = 2;
	bmp.palette = Palette16;
	bmp.data = {
	    5, 0x12,          // bottom row: 1 2 1 2 1
	    0, 0,             // end of line
	    0, 3, 0x34, 0x50, // absolute 3 4 5, padded to an even count
	    0, 2, 1, 1,       // move one right and one row up (rows are stored bottom-up)
	    2, 0x77,          // 7 7 at columns 4 and 5 (column 5 lies outside and is dropped)
	    0, 1,             // end of bitmap
	};
	video::IImage* image = loadBytes(video::createImageLoaderBMP, ImageFileWriter::bmp(bmp).take());
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), video::ECF_A1R5G5B5);
	const u32 bottom[] = {1, 2, 1, 2, 1};
	for (u32 x = 0; x < 5; ++x)
		EXPECT_EQ(image->getPixel(x, 2), paletteColour(bottom[x])) << x;
	// The absolute run fills columns 0 to 2 of the middle row and leaves the position at column 3.
	// The move then goes to column 4 of the top row, so column 3 is never written and must show
	// palette entry 0.
	EXPECT_EQ(image->getPixel(0, 1), paletteColour(3));
	EXPECT_EQ(image->getPixel(2, 1), paletteColour(5));
	EXPECT_EQ(image->getPixel(3, 1), paletteColour(0));
	EXPECT_EQ(image->getPixel(4, 0), paletteColour(7));
	image->drop();
}

TEST(ImageLoaderEdgeCases, BitmapRowsArePaddedAndStoredBottomUpUnlessHeightIsNegative)
{
	ImageFileWriter::Bmp bmp;
	bmp.width = 3;
	bmp.height = 2;
	// A row has 3 x 3 = 9 bytes of pixels and is padded to 12, a multiple of four. If the padding
	// were not skipped, the second row would start three bytes early.
	bmp.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
	video::IImage* bottomUp = loadBytes(video::createImageLoaderBMP, ImageFileWriter::bmp(bmp).take());
	ASSERT_NE(bottomUp, nullptr);
	EXPECT_EQ(bottomUp->getColorFormat(), video::ECF_R8G8B8);
	// The second stored row is the top one, and its first pixel 11, 12, 13 is blue, green, red,
	// hence red 13. The bottom right pixel comes from 7, 8, 9 in the first stored row.
	EXPECT_EQ(bottomUp->getPixel(0, 0), SColor(255, 13, 12, 11));
	EXPECT_EQ(bottomUp->getPixel(2, 1), SColor(255, 9, 8, 7));
	bottomUp->drop();

	// The same bytes with a negative height now begin with the top row, so 1, 2, 3 moves to the
	// upper left corner.
	bmp.height = -2;
	video::IImage* topDown = loadBytes(video::createImageLoaderBMP, ImageFileWriter::bmp(bmp).take());
	ASSERT_NE(topDown, nullptr);
	EXPECT_EQ(topDown->getPixel(0, 0), SColor(255, 3, 2, 1));
	topDown->drop();
}

TEST(ImageLoaderEdgeCases, BitmapPaletteIndicesOutsideThePaletteGiveBlack)
{
	ImageFileWriter::Bmp bmp;
	bmp.width = 2;
	bmp.height = 1;
	bmp.bitsPerPixel = 8;
	// With a single palette entry, index 0 is the last valid one, and the 200 in the data points
	// far past it. Such a pixel turns opaque black and the rest of the picture still loads. The
	// two trailing zeros pad the row to four bytes.
	bmp.palette = {0x0000FF};
	bmp.data = {0, 200, 0, 0};
	video::IImage* image = loadBytes(video::createImageLoaderBMP, ImageFileWriter::bmp(bmp).take());
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getPixel(0, 0), SColor(255, 0, 0, 255));
	EXPECT_EQ(image->getPixel(1, 0), SColor(255, 0, 0, 0));
	image->drop();
}

TEST(ImageLoaderEdgeCases, RefusedBitmapsSayWhy)
{
	struct Case
	{
		const char* name;
		s32 width;
		s32 height;
		u16 bitsPerPixel;
		u32 compression;
		size_t dataBytes;
		const char* logLine;
	};
	// Each case should fail for its own reason only. Four rows of 4 x 3 = 12 bytes need 48, so the
	// 48-byte cases have enough data and the 20-byte one does not. The size 0x10000 x 0x10000 x 3
	// is 3 x 2^32, which wraps to 0 in 32 bits and would make 16 bytes look sufficient.
	const Case cases[] = {
	    {"bit fields", 2, 2, 32, 3, 16, "Compression mode not supported."},
	    {"data shorter than the rows", 4, 4, 24, 0, 20, "Could not read BMP image data"},
	    {"dimensions overflowing 32 bits", 0x10000, 0x10000, 24, 0, 16, "Unsupported BMP image layout"},
	    {"negative width", -4, 4, 24, 0, 48, "Unsupported BMP image layout"},
	    // The most negative height (top-down) has no positive counterpart.
	    {"top-down height of -2^31", 4, INT32_MIN, 24, 0, 48, "Unsupported BMP image layout"},
	    {"depth 7", 4, 4, 7, 0, 48, "Unsupported BMP image layout"},
	};
	for (const Case& c : cases)
	{
		// A fresh capture for each case keeps the line of an earlier refusal from satisfying a
		// later check, since three cases share one message.
		LogCapture log;
		ImageFileWriter::Bmp bmp;
		bmp.width = c.width;
		bmp.height = c.height;
		bmp.bitsPerPixel = c.bitsPerPixel;
		bmp.compression = c.compression;
		bmp.data.assign(c.dataBytes, 0x55);
		EXPECT_EQ(loadBytes(video::createImageLoaderBMP, ImageFileWriter::bmp(bmp).take()), nullptr) << c.name;
		EXPECT_TRUE(logged(log, c.logLine)) << c.name;
	}
}

TEST(ImageLoaderEdgeCases, TargaOriginsTypesAndTruncation)
{
	ImageFileWriter::Tga tga;
	tga.width = 1;
	tga.height = 2;
	tga.depth = 32;
	// 0x20 puts the origin at the top left and the low bits announce eight alpha bits. Pixels are
	// stored blue, green, red, alpha, so 1, 2, 3, 4 reads back as alpha 4, red 3, green 2, blue 1.
	tga.descriptor = 0x28;
	tga.data = {1, 2, 3, 4, 5, 6, 7, 8};
	video::IImage* topLeft = loadBytes(video::createImageLoaderTGA, ImageFileWriter::tga(tga).take());
	ASSERT_NE(topLeft, nullptr);
	EXPECT_EQ(topLeft->getPixel(0, 0), SColor(4, 3, 2, 1));
	topLeft->drop();
	EXPECT_TRUE(recognises(video::createImageLoaderTGA, ImageFileWriter::tga(tga).take()));

	tga.descriptor = 0x08;
	tga.imageType = 10;
	// In 0x81 the high bit marks a run and the low seven bits hold the count less one, so one
	// packet gives two pixels. The picture is one pixel wide, so the run must carry on from one
	// row into the next.
	tga.data = {0x81, 9, 8, 7, 6};
	video::IImage* runLength = loadBytes(video::createImageLoaderTGA, ImageFileWriter::tga(tga).take());
	ASSERT_NE(runLength, nullptr);
	EXPECT_EQ(runLength->getPixel(0, 1), SColor(6, 7, 8, 9));
	runLength->drop();

	{
		LogCapture log;
		tga.imageType = 1;
		tga.colorMapEntryBits = 24;
		tga.colorMap = {0, 0, 0};
		EXPECT_EQ(loadBytes(video::createImageLoaderTGA, ImageFileWriter::tga(tga).take()), nullptr);
		EXPECT_TRUE(logged(log, "Unsupported TGA file type"));
	}
	{
		LogCapture log;
		tga.imageType = 2;
		tga.colorMap.clear();
		// Two 32-bit pixels need eight bytes and only five are given. A footer would follow them
		// directly, and its bytes could pass for the three missing ones.
		tga.footer = false;
		tga.data = {1, 2, 3, 4, 5};
		EXPECT_EQ(loadBytes(video::createImageLoaderTGA, ImageFileWriter::tga(tga).take()), nullptr);
		EXPECT_TRUE(logged(log, "Could not read TGA image data"));
		tga.imageType = 10;
		// 0x05 announces six literal pixels, but the picture has room for two and the data holds
		// just one.
		tga.data = {0x05, 1, 2, 3, 4};
		EXPECT_EQ(loadBytes(video::createImageLoaderTGA, ImageFileWriter::tga(tga).take()), nullptr);
	}
}

// 24-bit pixels are stored blue first and, by default, bottom row first: every pixel of an odd number of rows
// (the middle row stays in place) lands where it belongs with its channels in order.
TEST(ImageLoaderEdgeCases, TargaTrueColourRowsTurnAndChannelsSwapForOddHeights)
{
	ImageFileWriter::Tga tga;
	tga.width = 2;
	tga.height = 3;
	tga.depth = 24;
	tga.descriptor = 0x00;
	// Every byte gets a different value, so a swapped channel or a misplaced row shows up. Stored
	// pixel 3 holds 30, 31, 32.
	for (int i = 0; i < 6; ++i)
		for (int channel = 0; channel < 3; ++channel) // blue, green, red of stored pixel i
			tga.data.push_back(static_cast<uint8_t>(10 * i + channel));
	video::IImage* image = loadBytes(video::createImageLoaderTGA, ImageFileWriter::tga(tga).take());
	ASSERT_NE(image, nullptr);
	for (int stored = 0; stored < 6; ++stored)
	{
		// Undoes the bottom-up order: stored pixel 3 lands at x = 1, y = 2 - 1 = 1, the middle
		// row, and reads as red 32, green 31, blue 30.
		const int x = stored % 2;
		const int y = 2 - stored / 2;
		const uint8_t base = static_cast<uint8_t>(10 * stored);
		EXPECT_EQ(image->getPixel(x, y), SColor(255, base + 2, base + 1, base)) << "stored pixel " << stored;
	}
	image->drop();
}

TEST(ImageLoaderEdgeCases, PhotoshopRawFilesAreOpaqueAndShortOnesRefused)
{
	ImageFileWriter::Psd psd;
	psd.width = 2;
	psd.height = 1;
	// Channels are stored one whole plane after another, so pixel 1 takes the second byte of each
	// plane: 11, 21, 31. With no fourth plane, alpha is 255.
	psd.planes = {{10, 11}, {20, 21}, {30, 31}};
	video::IImage* image = loadBytes(video::createImageLoaderPSD, ImageFileWriter::psd(psd).take());
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getPixel(1, 0), SColor(255, 11, 21, 31));
	image->drop();

	// A fourth plane becomes alpha, which SColor takes as its first argument.
	psd.planes.push_back({40, 41});
	video::IImage* withAlpha = loadBytes(video::createImageLoaderPSD, ImageFileWriter::psd(psd).take());
	ASSERT_NE(withAlpha, nullptr);
	EXPECT_EQ(withAlpha->getPixel(0, 0), SColor(40, 10, 20, 30));
	withAlpha->drop();

	LogCapture log;
	std::vector<u8> truncated = ImageFileWriter::psd(psd).take();
	// The picture data ends the file with four planes of two bytes. Cutting three leaves five, so
	// red and green are complete and blue is one byte short.
	truncated.resize(truncated.size() - 3);
	EXPECT_EQ(loadBytes(video::createImageLoaderPSD, truncated), nullptr);
	EXPECT_TRUE(logged(log, "Error reading color channel"));
	psd.version = 2;
	EXPECT_EQ(loadBytes(video::createImageLoaderPSD, ImageFileWriter::psd(psd).take()), nullptr);
	EXPECT_TRUE(logged(log, "Unsupported PSD file version"));
}

//! A Photoshop file of PackBits rows: the header, three empty sections, the compression, then body.
std::vector<u8> packBitsPsd(u32 width, u32 height, u16 channels, const std::vector<u8>& body)
{
	fixtures::ByteWriter out;
	// Height comes before width in this header. The body must begin with the row counts, two bytes
	// for each row of each channel; nothing here checks that it does.
	out.text("8BPS").u16be(1).zeros(6).u16be(channels).u32be(height).u32be(width).u16be(8).u16be(3);
	out.zeros(12).u16be(1).bytes(body);
	return out.take();
}

TEST(ImageLoaderEdgeCases, PhotoshopRowCountsThatWrapThirtyTwoBitsAreRefused)
{
	// 65,538 rows of 65,535 bytes each sum to 2^32 + 65,534; the file holds 65,534 bytes after the counts.
	std::vector<u8> sumWraps;
	// Each pair is one row count of 65,535. A 32-bit sum of them would wrap to 65,534, exactly the
	// number of bytes that follow, and the file would look complete.
	for (int row = 0; row < 65538; ++row)
		sumWraps.insert(sumWraps.end(), {0xFF, 0xFF});
	sumWraps.resize(sumWraps.size() + 65534, 0);
	// 2^26 rows of 32 channels have 2^32 bytes of counts; the file holds enough data for the pixels alone.
	const std::vector<u8> countsWrap(3300000, 0);
	const struct
	{
		const char* what;
		std::vector<u8> bytes;
	} cases[] = {
	    {"the sum of the row counts", packBitsPsd(1, 65538, 1, sumWraps)},
	    {"the bytes of the row counts", packBitsPsd(1, 1u << 26, 32, countsWrap)},
	};
	for (const auto& c : cases)
	{
		LogCapture log;
		EXPECT_EQ(loadBytes(video::createImageLoaderPSD, c.bytes), nullptr) << c.what;
		EXPECT_TRUE(logged(log, "Error reading rle rows")) << c.what;
	}
}

// The string made from a literal ends at its first zero byte, so binary samples passed through
// here must not contain one.
std::vector<u8> textBytes(const std::string& text) { return std::vector<u8>(text.begin(), text.end()); }

TEST(ImageLoaderEdgeCases, PortableMapsReadTokensCommentsAndRefuseDeepValues)
{
	video::IImage* red = loadBytes(video::createImageLoaderPPM, textBytes("P3\n# a comment\n1 1\n255\n255 0 0\n"));
	ASSERT_NE(red, nullptr);
	EXPECT_EQ(red->getPixel(0, 0), SColor(255, 255, 0, 0));
	red->drop();

	// A maximum of 65535 means two bytes per sample, so the six bytes are one complete pixel and
	// only the depth can cause the refusal. The next file has 12 of the 48 bytes it needs, and the
	// one after has a width that does not fit in 32 bits.
	EXPECT_EQ(loadBytes(video::createImageLoaderPPM, textBytes("P6\n1 1\n65535\n\x01\x02\x03\x04\x05\x06")), nullptr);
	EXPECT_EQ(loadBytes(video::createImageLoaderPPM, textBytes("P6\n4 4\n255\nshort data  ")), nullptr);
	EXPECT_EQ(loadBytes(video::createImageLoaderPPM, textBytes("P6\n99999999999 1\n255\n000000")), nullptr);

	video::IImage* bits = loadBytes(video::createImageLoaderPPM, textBytes("P1\n3 1\n1 0 1       \n"));
	ASSERT_NE(bits, nullptr);
	EXPECT_EQ(bits->getPixel(0, 0), SColor(255, 0, 0, 0)) << "1 is black in PBM files";
	EXPECT_EQ(bits->getPixel(1, 0), SColor(255, 255, 255, 255));
	bits->drop();
}

TEST(ImageLoaderEdgeCases, PcxIsRefusedOnlyWhenBothSignatureBytesAreWrong)
{
	// One pixel in three 8-bit planes: red 1, green 2, blue 3.
	std::vector<u8> file(128, 0);
	file[3] = 8;
	file[65] = 3;
	file[66] = 1;
	// Values below 0xC0 stand for themselves in PCX run coding, so these three bytes mean the same
	// whichever encoding byte a case sets.
	file.insert(file.end(), {1, 2, 3});
	const struct
	{
		u8 manufacturer, encoding;
		bool loads;
	} cases[] = {{0x0A, 1, true}, {0x0A, 0, true}, {0x05, 1, true}, {0x05, 0, false}};
	for (const auto& c : cases)
	{
		file[0] = c.manufacturer;
		file[2] = c.encoding;
		video::IImage* image = loadBytes(video::createImageLoaderPCX, file);
		ASSERT_EQ(image != nullptr, c.loads) << int(c.manufacturer) << " " << int(c.encoding);
		// The assertion above has already matched the result to the case, so a null image here is
		// an expected refusal with nothing to look at or drop.
		if (!image)
			continue;
		EXPECT_EQ(image->getColorFormat(), video::ECF_R8G8B8);
		EXPECT_EQ(image->getPixel(0, 0), SColor(255, 1, 2, 3));
		image->drop();
	}
	// Planes that are neither one palette index nor colour channels are no picture this loader can read.
	file[0] = 0x0A;
	// The encoding byte is still 0 from the last case. Together with 0x0A that pair loaded above,
	// so the plane count is the only reason left to refuse.
	for (const u8 planes : {0, 2})
	{
		file[65] = planes;
		EXPECT_EQ(loadBytes(video::createImageLoaderPCX, file), nullptr) << int(planes);
	}
}

TEST(ImageLoaderEdgeCases, PcxLinesWhoseSizeWrapsThirtyTwoBitsAreRefused)
{
	// One pixel wide, 16,385 rows of four planes of 65,535 bytes: 2^32 + 196,604 bytes, of which the run
	// codes after the header give the 196,604.
	std::vector<u8> file(128, 0);
	file[0] = 0x0A;
	file[2] = 1;
	file[3] = 8;
	file[10] = 0x00; // ymax 16384
	file[11] = 0x40;
	file[65] = 4;
	file[66] = 0xFF;
	file[67] = 0xFF;
	// 0xFF is a run of 63 and 0x80 the repeated value. 196,604 / 63 rounds down to 3,120, so one
	// more run is added: 3,121 x 63 = 196,623 bytes, enough to satisfy a size that had wrapped.
	for (int run = 0; run < 196604 / 63 + 1; ++run)
		file.insert(file.end(), {0xFF, 0x80});
	LogCapture log;
	EXPECT_EQ(loadBytes(video::createImageLoaderPCX, file), nullptr);
	EXPECT_TRUE(logged(log, "Could not read PCX image data"));
}

TEST(ImageLoaderEdgeCases, ExifJpegLoadsByExtensionButIsNotRecognisedByContent)
{
	ScratchFolder folder;
	const std::string jfif = folder / "jfif.jpg";
	ASSERT_TRUE(runCommand(MagickConvert + " -size 9x7 gradient:red-blue -quality 95 '" + jfif + "'"));
	const std::string bytes = readWholeFile(jfif);
	const std::vector<u8> exif = ImageFileWriter::withExifInsteadOfJfif(std::vector<u8>(bytes.begin(), bytes.end()));
	EXPECT_TRUE(recognises(video::createImageLoaderJPG, std::vector<u8>(bytes.begin(), bytes.end())));
	EXPECT_FALSE(recognises(video::createImageLoaderJPG, exif));
	// The same bytes that fail the content test must still decode when the loader is called
	// directly.
	video::IImage* image = loadBytes(video::createImageLoaderJPG, exif, "exif.jpg");
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(9, 7));
	// The gradient starts with red at the top. JPEG is lossy, so the check is a lower bound and
	// not an exact colour.
	EXPECT_GT(image->getPixel(0, 0).getRed(), 200u);
	image->drop();

	LogCapture log;
	std::vector<u8> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
	// Half a JPEG may give a picture or a refusal, and both are accepted; the call only has to
	// return normally.
	video::IImage* half = loadBytes(video::createImageLoaderJPG, truncated, "half.jpg");
	if (half)
		half->drop();
	// The text follows a valid start-of-image marker, so the decoder gets past the first two bytes
	// before it fails.
	EXPECT_EQ(loadBytes(video::createImageLoaderJPG, textBytes("\xFF\xD8 not a jpeg at all")), nullptr);
	EXPECT_TRUE(logged(log, "JPEG FATAL ERROR"));
}

TEST(ImageLoaderEdgeCases, JpegRowsWiderThanSixteenBitsOfBytesDecode)
{
	ScratchFolder folder;
	// ImageMagick refuses images this wide; libjpeg's own encoder makes it from a python3 pixmap.
	ASSERT_TRUE(
	    runPython(folder, "open('wide.ppm', 'wb').write(b'P6\\n22000 2\\n255\\n' + b'\\xff\\x00\\x00' * 44000)\n"));
	const std::string wide = folder / "wide.jpg";
	ASSERT_TRUE(runCommand("cjpeg -quality 90 '" + (folder / "wide.ppm") + "' > '" + wide + "'"));
	video::IImageLoader* loader = video::createImageLoaderJPG();
	video::IImage* image = loadWith(*loader, wide);
	loader->drop();
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(22000, 2));
	// The last pixel of the last row lies beyond byte 65,535 of its row, so a row length cut to
	// sixteen bits would show here.
	EXPECT_GT(image->getPixel(21999, 1).getRed(), 240u);
	EXPECT_LT(image->getPixel(21999, 1).getGreen(), 16u);
	image->drop();
}

TEST(ImageLoaderEdgeCases, ProgressiveJpegsLoadUnlessTheirScansRunPastTheLimit)
{
	ScratchFolder folder;
	// A 64 x 48 picture, red on the left and blue on the right, made progressive by libjpeg's own encoder;
	// then the same with its last scan repeated 200 times before the end marker.
	ASSERT_TRUE(runPython(folder, R"(
rows = b''.join((b'\xff\x00\x00' * 32 + b'\x00\x00\xff' * 32) for y in range(48))
open('picture.ppm', 'wb').write(b'P6\n64 48\n255\n' + rows)
)"));
	ASSERT_TRUE(runCommand("cd '" + folder.Path + "' && cjpeg -progressive -quality 95 picture.ppm > progressive.jpg"));
	// Removes the two-byte end marker, appends everything from the last start-of-scan marker 200
	// times, then puts the end marker back. The file stays well formed, so the number of scans is
	// what gets it refused.
	ASSERT_TRUE(runPython(folder, R"(
data = open('progressive.jpg', 'rb').read()
last_scan = data.rindex(b'\xff\xda')
assert data.endswith(b'\xff\xd9')
open('scans.jpg', 'wb').write(data[:-2] + data[last_scan:-2] * 200 + b'\xff\xd9')
)"));
	video::IImageLoader* loader = video::createImageLoaderJPG();
	video::IImage* image = loadWith(*loader, folder / "progressive.jpg");
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(64, 48));
	// The samples lie near opposite corners, far from the colour change at column 32, where
	// compression may blend red into blue.
	EXPECT_GT(image->getPixel(2, 2).getRed(), 240u);
	EXPECT_LT(image->getPixel(2, 2).getBlue(), 16u);
	EXPECT_GT(image->getPixel(61, 45).getBlue(), 240u);
	EXPECT_LT(image->getPixel(61, 45).getRed(), 16u);
	image->drop();

	// Capturing starts after the good picture has loaded, so the message can come only from the
	// file with repeated scans. The same loader is used again, and its failure must leave it fit
	// to be dropped.
	LogCapture log;
	EXPECT_EQ(loadWith(*loader, folder / "scans.jpg"), nullptr);
	EXPECT_TRUE(logged(log, "Too many scans"));
	loader->drop();
}

TEST(ImageLoaderEdgeCases, FlatOneBitPngsDecodeHoweverFewBytesTheyTake)
{
	ScratchFolder folder;
	// 8192 x 1024 white pixels at one bit each: about 3300 pixels to a byte of file, while each stored row
	// of 1024 bytes still stays within what deflate can expand its share of the file to.
	const std::string flat = folder / "flat.png";
	// A limit on pixels per byte of file would refuse this picture, so a plausibility check has to
	// count stored bytes. About 2,500 bytes of file over 1,024 rows is some 2.5 bytes a row, and
	// deflate can expand that to roughly 2,500 bytes, above the 1,024 needed.
	ASSERT_TRUE(
	    runCommand(MagickConvert + " -size 8192x1024 xc:white -type bilevel -depth 1 -quality 90 '" + flat + "'"));
	video::IImageLoader* loader = video::createImageLoaderPNG();
	video::IImage* image = loadWith(*loader, flat);
	loader->drop();
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(8192, 1024));
	EXPECT_EQ(image->getPixel(8191, 1023), video::SColor(255, 255, 255, 255));
	image->drop();
}

TEST(ImageLoaderEdgeCases, ExtensionTests)
{
	struct Case
	{
		video::IImageLoader* (*createLoader)();
		const char* name;
		bool accepted;
	};
	// The rules differ between loaders and are fixed here as they are. BMP accepts its extension
	// in the middle of a name while PNG wants it at the end with its dot. Upper case passes for
	// JPG and PSD but not for PPM, and the mixed case "Bmp" is refused.
	const Case cases[] = {
	    {video::createImageLoaderBMP, "picture.bmp.bak", true},  {video::createImageLoaderBMP, "picture.Bmp", false},
	    {video::createImageLoaderPNG, "picture.png", true},      {video::createImageLoaderPNG, "picture.png.bak", false},
	    {video::createImageLoaderPNG, "png", false},             {video::createImageLoaderJPG, "photo.JPG", true},
	    {video::createImageLoaderPPM, "map.PPM", false},         {video::createImageLoaderPPM, "map.pgm", true},
	    {video::createImageLoaderTGA, "logoZel.tga", true},      {video::createImageLoaderPSD, "layers.PSD", true},
	    {video::createImageLoaderPCX, "old.pcx", true},
	};
	for (const Case& c : cases)
	{
		video::IImageLoader* loader = c.createLoader();
		EXPECT_EQ(loader->isALoadableFileExtension(c.name), c.accepted) << c.name;
		loader->drop();
	}
}
} // namespace
} // namespace test
} // namespace zaz
