// Image writers: files that ImageMagick reads back as the image written, the exact BMP and PPM layouts,
// JPEG through djpeg, refused formats and writes that fail half-way.
#include "CImage.h"
#include "IImageWriter.h"
#include "ImageTestSupport.h"
#include "../LogCapture.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
using video::CImage;
using video::SColor;

//! A write file into memory that fails once limit bytes are reached.
class MemoryWriteFile : public io::IWriteFile
{
public:
	// The default limit is the largest size_t, so writes are then taken whole.
	explicit MemoryWriteFile(size_t limit = static_cast<size_t>(-1)) : Limit(limit) {}
	s32 write(const void* buffer, u32 size) override
	{
		// Only write appends to Bytes and it stops at Limit, so the subtraction cannot wrap. With
		// a limit of 10 and 8 bytes held, a write of 4 takes 2 and returns 2, the short count a
		// writer has to notice.
		const size_t room = Limit - Bytes.size();
		const size_t taken = size < room ? size : room;
		Bytes.append(static_cast<const char*>(buffer), taken);
		return static_cast<s32>(taken);
	}
	// Data can only be appended, so a writer that wanted to go back and patch its header would be
	// refused here.
	bool seek(long, bool) override { return false; }
	long getPos() const override { return static_cast<long>(Bytes.size()); }
	const c8* getFileName() const override { return "memory"; }

	std::string Bytes;
	size_t Limit;
};

//! An image of the format with varied colours and alpha: each pixel set through setPixel.
CImage* testImage(video::ECOLOR_FORMAT format, s32 width = 11, s32 height = 5)
{
	// The caller gets the single reference from new and has to drop it.
	CImage* image = new CImage(format, core::dimension2d<s32>(width, height));
	// Alpha is 0 in every third column and 255 elsewhere, so a single alpha bit holds it without
	// loss. The colours step by different amounts and wrap at 256; pixel (2, 1) gets alpha 255,
	// red 46, green 61 and blue 111.
	for (s32 y = 0; y < height; ++y)
		for (s32 x = 0; x < width; ++x)
			image->setPixel(static_cast<u32>(x), static_cast<u32>(y),
			                SColor(x % 3 == 0 ? 0 : 255, (x * 23) & 0xFF, (y * 61) & 0xFF, ((x + y) * 37) & 0xFF));
	return image;
}

// Runs a new writer over an unlimited memory file and returns the bytes that arrived, even when
// the writer reports failure; its verdict goes to written. The image stays the caller's.
std::string writeWith(video::IImageWriter* (*createWriter)(), video::IImage* image, u32 param = 0,
                      bool* written = nullptr)
{
	MemoryWriteFile file;
	video::IImageWriter* writer = createWriter();
	const bool ok = writer->writeImage(&file, image, param);
	writer->drop();
	if (written)
		*written = ok;
	return file.Bytes;
}

//! The image's own pixels as a PNG made by ImageMagick from raw bytes (RGBA, or RGB when alpha is dropped).
std::string referencePng(const ScratchFolder& folder, video::IImage* image, bool withAlpha)
{
	// Pixels are read back with getPixel, so the reference holds the values after the image format
	// has narrowed them, not those given to setPixel.
	std::string raw;
	const core::dimension2d<s32> size = image->getDimension();
	for (s32 y = 0; y < size.Height; ++y)
		for (s32 x = 0; x < size.Width; ++x)
		{
			const SColor c = image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
			raw += static_cast<char>(c.getRed());
			raw += static_cast<char>(c.getGreen());
			raw += static_cast<char>(c.getBlue());
			if (withAlpha)
				raw += static_cast<char>(c.getAlpha());
		}
	writeWholeFile(folder / "reference.raw", raw);
	const std::string png = folder / "reference.png";
	const std::string kind = withAlpha ? "rgba:" : "rgb:";
	runCommand(MagickConvert + " -size " + std::to_string(size.Width) + "x" + std::to_string(size.Height) +
	           " -depth 8 " + kind + "'" + (folder / "reference.raw") + "' '" + png + "'");
	return png;
}

//! ImageMagick's count of differing pixels, or -1 when it cannot compare.
long differingPixels(const std::string& a, const std::string& b, const std::string& fuzz)
{
	bool ok = false;
	// The count is printed to standard error, which 2>&1 brings into the captured output; null:
	// discards the difference image.
	const std::string count = runAndCapture(MagickCompare + " -metric AE " + fuzz + " '" + a + "' '" + b +
	                                            "' null: 2>&1",
	                                        &ok);
	// Empty output becomes -1, so silence fails the callers' check for 0 instead of passing as no
	// difference.
	return count.empty() ? -1 : std::stol(count);
}

// One writer with its file extension; keepsAlpha decides whether the reference may be built with
// alpha.
struct WriterCase
{
	const char* extension;
	video::IImageWriter* (*createWriter)();
	bool keepsAlpha;
};

TEST(ImageWriter, ImageMagickReadsBackWhatWasWritten)
{
	const WriterCase writers[] = {{"bmp", video::createImageWriterBMP, false},
	                              {"png", video::createImageWriterPNG, true},
	                              {"tga", video::createImageWriterTGA, true},
	                              {"ppm", video::createImageWriterPPM, false}};
	const video::ECOLOR_FORMAT formats[] = {video::ECF_A1R5G5B5, video::ECF_R5G6B5, video::ECF_R8G8B8,
	                                        video::ECF_A8R8G8B8};
	// Shared by all 16 combinations of writer and format; the reference is made anew for each of
	// them.
	ScratchFolder folder;
	for (const WriterCase& writer : writers)
		for (video::ECOLOR_FORMAT format : formats)
		{
			CImage* image = testImage(format);
			bool written = false;
			const std::string path = folder / (std::string("written.") + writer.extension);
			writeWholeFile(path, writeWith(writer.createWriter, image, 0, &written));
			EXPECT_TRUE(written) << writer.extension << " format " << format;
			// Only these two of the four formats carry alpha. In the other cases the reference is
			// plain RGB, since a transparent pixel against an opaque one would count as a
			// difference.
			const bool alpha = writer.keepsAlpha && (format == video::ECF_A1R5G5B5 || format == video::ECF_A8R8G8B8);
			// 5 and 6-bit channels are widened by shifting in some writers and by ImageMagick's scaling in
			// others; the two differ by up to 7 levels. Wider channels must match exactly.
			const bool narrow = format == video::ECF_A1R5G5B5 || format == video::ECF_R5G6B5;
			EXPECT_EQ(differingPixels(path, referencePng(folder, image, alpha), narrow ? "-fuzz 3%" : ""), 0)
			    << writer.extension << " format " << format;
			image->drop();
		}
}

TEST(ImageWriter, BitmapLayoutIsPaddedBlueFirstBottomUp)
{
	CImage* image = new CImage(video::ECF_R8G8B8, core::dimension2d<s32>(5, 1));
	image->setPixel(0, 0, SColor(255, 1, 2, 3));
	const std::string bytes = writeWith(video::createImageWriterBMP, image);
	image->drop();
	// 54 header bytes and one row of 5 x 3 = 15 bytes, padded to 16, make 70.
	ASSERT_EQ(bytes.size(), 70u);
	EXPECT_EQ(bytes.substr(0, 2), "BM");
	// Byte 2 starts the little-endian file size and byte 34 the size of the pixel data, padding
	// included; both values fit in their lowest byte.
	EXPECT_EQ(static_cast<u8>(bytes[2]), 70);
	EXPECT_EQ(static_cast<u8>(bytes[34]), 16);
	// The pixel was set as red 1, green 2, blue 3.
	EXPECT_EQ(bytes.substr(54, 3), std::string("\x03\x02\x01", 3));
	// The last byte is the padding that takes the row from 15 to 16 bytes.
	EXPECT_EQ(bytes[69], 0);

	CImage* rgb565 = new CImage(video::ECF_R5G6B5, core::dimension2d<s32>(1, 1));
	rgb565->setPixel(0, 0, SColor(255, 255, 0, 0));
	// Red 255 is held as the 5-bit value 31; shifted up by 3 it becomes 248, or 0xF8, with the low
	// bits left at 0.
	const std::string red = writeWith(video::createImageWriterBMP, rgb565);
	rgb565->drop();
	EXPECT_EQ(red.substr(54, 3), std::string("\x00\x00\xF8", 3)) << "the red channel is the third byte";
}

TEST(ImageWriter, PortablePixmapSeparatesFivePixelsToALine)
{
	// Six pixels put five on the first line and one on the next, so the break follows the pixel
	// count and not the width of 2. Two spaces follow each pixel, except the fifth, which is
	// followed by the line break.
	CImage* image = new CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 3));
	image->setPixel(0, 0, SColor(255, 1, 20, 255));
	const std::string text = writeWith(video::createImageWriterPPM, image);
	image->drop();
	EXPECT_EQ(text, "P3\n2 3\n255\n001 020 255  000 000 000  000 000 000  000 000 000  000 000 000\n"
	                "000 000 000  ");
}

TEST(ImageWriter, TargaOfR5G6B5IsOpaqueA1R5G5B5TopDown)
{
	CImage* image = new CImage(video::ECF_R5G6B5, core::dimension2d<s32>(1, 2));
	image->setPixel(0, 0, SColor(255, 255, 0, 0));
	const std::string bytes = writeWith(video::createImageWriterTGA, image);
	image->drop();
	// An 18-byte header, two pixels of 2 bytes each and a 26-byte footer.
	ASSERT_EQ(bytes.size(), 18u + 4 + 26);
	EXPECT_EQ(static_cast<u8>(bytes[16]), 16);
	// The low four bits give 1 bit of alpha, and 0x20 says that the top row comes first.
	EXPECT_EQ(static_cast<u8>(bytes[17]), 0x21);
	// Opaque red is 0x8000 | 31 << 10 = 0xFC00, stored low byte first. The untouched black pixel
	// below it is 0x8000, the alpha bit alone.
	EXPECT_EQ(bytes.substr(18, 4), std::string("\x00\xFC\x00\x80", 4));
	// The explicit length of 18 takes in the closing zero byte, at which a string built from the
	// literal alone would stop.
	EXPECT_EQ(bytes.substr(bytes.size() - 18), std::string("TRUEVISION-XFILE.\0", 18));
}

TEST(ImageWriter, JpegDecodesWithDjpegAndHonoursQuality)
{
	ScratchFolder folder;
	CImage* image = testImage(video::ECF_R8G8B8, 40, 30);
	// Parameter 0 selects the writer's default quality. The same image at 100 must come out
	// larger, which shows that the parameter reaches the encoder.
	const std::string defaultQuality = writeWith(video::createImageWriterJPG, image, 0);
	const std::string high = writeWith(video::createImageWriterJPG, image, 100);
	EXPECT_GT(high.size(), defaultQuality.size());
	writeWholeFile(folder / "written.jpg", defaultQuality);
	bool ok = false;
	const std::string ppm = runAndCapture("djpeg -pnm '" + (folder / "written.jpg") + "'", &ok);
	ASSERT_TRUE(ok);
	// Only the header is compared, because JPEG is lossy and does not return the exact pixels.
	EXPECT_EQ(ppm.substr(0, 9), "P6\n40 30\n");
	image->drop();
}

TEST(ImageWriter, RefusedFormatsWriteNothing)
{
	LogCapture log;
	CImage* image = testImage(video::ECF_A8R8G8B8);
	// Starts as true, so the false expected below must come from the writer.
	bool written = true;
	EXPECT_TRUE(writeWith(video::createImageWriterPCX, image, 0, &written).empty());
	EXPECT_FALSE(written);
	EXPECT_TRUE(writeWith(video::createImageWriterPSD, image, 0, &written).empty());
	EXPECT_FALSE(written);
	// Each refusal logs one line, so index 0 belongs to PCX and index 1 to PSD.
	ASSERT_EQ(log.Lines.size(), 2u);
	EXPECT_EQ(log.Lines[0], "PCX writer not yet implemented. Image not written.");
	EXPECT_EQ(log.Levels[1], ELL_WARNING);
	image->drop();

	CImage* alphaOnly = testImage(video::ECF_A8);
	for (auto create : {video::createImageWriterBMP, video::createImageWriterJPG, video::createImageWriterTGA})
	{
		EXPECT_TRUE(writeWith(create, alphaOnly, 0, &written).empty());
		EXPECT_FALSE(written);
	}
	alphaOnly->drop();
}

TEST(ImageWriter, PngWritesFormatsWithoutRowConversionPixelByPixel)
{
	ScratchFolder folder;
	CImage* image = testImage(video::ECF_R8G8B8A8);
	bool written = false;
	writeWholeFile(folder / "rgba.png", writeWith(video::createImageWriterPNG, image, 0, &written));
	EXPECT_TRUE(written);
	// There is no fuzz here: with 8 bits in each channel, colours and alpha must come back
	// exactly.
	EXPECT_EQ(differingPixels(folder / "rgba.png", referencePng(folder, image, true), ""), 0);
	image->drop();
}

TEST(ImageWriter, ShortWritesAreReportedAsFailures)
{
	// Large enough that a limit of 100 bytes cuts into the file of each writer tried below.
	CImage* image = testImage(video::ECF_A8R8G8B8, 64, 64);
	for (auto create : {video::createImageWriterBMP, video::createImageWriterJPG, video::createImageWriterPNG,
	                    video::createImageWriterPPM, video::createImageWriterTGA})
	{
		// An unlimited run gives the full size, from which the last two limits are derived.
		const size_t whole = writeWith(create, image).size();
		// The limits run from nothing written at all to a single missing byte, so a writer that
		// checks its first writes but not its last one is caught by whole - 1.
		for (size_t limit : {size_t(0), size_t(10), size_t(100), whole / 2, whole - 1})
		{
			LogCapture log;
			MemoryWriteFile file(limit);
			video::IImageWriter* writer = create();
			EXPECT_FALSE(writer->writeImage(&file, image, 0)) << "limit " << limit << " of " << whole;
			writer->drop();
		}
	}
	image->drop();
}

TEST(ImageWriter, ExtensionTests)
{
	struct Case
	{
		video::IImageWriter* (*createWriter)();
		const char* name;
		bool accepted;
	};
	// The writers do not share one rule: bmp is accepted with .tmp after it while jpeg is not, and
	// upper case passes for JPG and PNG but not for PPM and PCX.
	const Case cases[] = {
	    {video::createImageWriterJPG, "shot.jpeg", true},   {video::createImageWriterJPG, "shot.jpeg.tmp", false},
	    {video::createImageWriterJPG, "shot.JPG", true},    {video::createImageWriterBMP, "shot.bmp.tmp", true},
	    {video::createImageWriterPPM, "shot.PPM", false},   {video::createImageWriterPCX, "shot.PCX", false},
	    {video::createImageWriterPNG, "shot.PNG", true},    {video::createImageWriterTGA, "shot.tga", true},
	};
	for (const Case& c : cases)
	{
		video::IImageWriter* writer = c.createWriter();
		EXPECT_EQ(writer->isAWriteableFileExtension(c.name), c.accepted) << c.name;
		writer->drop();
	}
}
} // namespace
} // namespace test
} // namespace zaz
