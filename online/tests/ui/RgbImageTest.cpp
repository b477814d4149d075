// Software RGB images from texture records, the image factory and its type peek, the transparent colour.
#include "CKestraIndexedImage.h"
#include "CKestraMemoryStream.h"
#include "CKestraMutableImage.h"
#include "CKestraRgbImage.h"
#include "TestFolder.h"

#include "fixtures/GtxWriter.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using fixtures::GtxWriter;
using kestra::CKestraImage;
using kestra::CKestraMemoryStream;
using kestra::CKestraRgbImage;

namespace
{
// Checks how texture records become software images, what the factory makes of different formats,
// and how the transparent colour is kept. Bytes numbers the source data 1, 2, 3 and so on, so the
// expected arrays show where a source byte ended up after flipping or swapping. Pixels copies an
// image's rows out for comparison. Records reach the images through memory streams over local
// vectors, or by file name in the named resource test.
std::vector<uint8_t> Bytes(int count)
{
	std::vector<uint8_t> bytes;
	for (int i = 0; i < count; ++i)
		bytes.push_back(static_cast<uint8_t>(i + 1));
	return bytes;
}

// The image must have pixels: an empty one returns a null pointer, so the tests assert a width or
// height before calling this.
std::vector<uint8_t> Pixels(const CKestraImage& image)
{
	return std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + image.GetRowLength() * image.GetHeight());
}
} // namespace

TEST(RgbImage, ByteRecordsTurnUpsideDownWithRedAndBlueSwapped)
{
	// 2 x 2 pixels, record rows bottom first: bottom row pixels 1-4 and 5-8, top row 9-12 and 13-16.
	const std::vector<uint8_t> record = GtxWriter::record(GL_RGBA, GL_UNSIGNED_BYTE, 2, 2, Bytes(16));
	CKestraMemoryStream stream(const_cast<uint8_t*>(record.data()), static_cast<int>(record.size()));
	CKestraRgbImage image(stream);
	ASSERT_EQ(image.GetWidth(), 2);
	EXPECT_EQ(image.GetKind(), 1);
	EXPECT_EQ(image.GetBitsPerPixel(), 32);
	EXPECT_TRUE(image.HasAlpha());
	// A row is 2 pixels of 4 bytes, with no padding.
	EXPECT_EQ(image.GetRowLength(), 8);
	EXPECT_EQ(image.GetSizeCode(), 0x13);
	// The top row, last in the record, comes first. Its first pixel 9 10 11 12 becomes 11 10 9 12:
	// bytes one and three trade places and the alpha byte stays.
	EXPECT_EQ(Pixels(image), (std::vector<uint8_t>{11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST(RgbImage, SixteenBitRecordsKeepTheirBytes)
{
	struct Case
	{
		int format;
		int type;
		bool alpha;
		std::vector<uint8_t> pixels; // rows as kept
	};
	// Bytes inside a pixel stay as they are in both formats, but the row order differs: the 4444
	// rows are turned over, so 5 to 8 come first, while the 565 rows keep the record's order.
	const Case cases[] = {
		{GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, true, {5, 6, 7, 8, 1, 2, 3, 4}},
		{GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false, {1, 2, 3, 4, 5, 6, 7, 8}},
	};
	for (const Case& c : cases)
	{
		const std::vector<uint8_t> record = GtxWriter::record(static_cast<uint16_t>(c.format),
		                                                      static_cast<uint16_t>(c.type), 2, 2, Bytes(8));
		CKestraMemoryStream stream(const_cast<uint8_t*>(record.data()), static_cast<int>(record.size()));
		CKestraRgbImage image(stream);
		ASSERT_EQ(image.GetHeight(), 2) << std::hex << c.type;
		EXPECT_EQ(image.GetBitsPerPixel(), 16);
		EXPECT_EQ(image.HasAlpha(), c.alpha);
		EXPECT_EQ(Pixels(image), c.pixels) << std::hex << c.type;
	}
}

TEST(RgbImage, OtherKindsAndShortRecordsGiveAnEmptyImage)
{
	// The paletted record is complete (512 palette bytes and 4 indices) and is refused for its
	// kind. The third record has 15 of the 16 bytes that 2 x 2 pixels of 4 bytes need.
	std::vector<std::vector<uint8_t>> records = {
		GtxWriter::record(GL_RGBA, GL_FLOAT, 2, 2, Bytes(32)),
		GtxWriter::record(GL_PALETTE8_R5_G6_B5_OES, 0, 2, 2, Bytes(516)),
		GtxWriter::record(GL_RGBA, GL_UNSIGNED_BYTE, 2, 2, Bytes(15)),
		std::vector<uint8_t>(11, 0),
	};
	for (std::vector<uint8_t>& record : records)
	{
		CKestraMemoryStream stream(record.data(), static_cast<int>(record.size()));
		CKestraRgbImage image(stream);
		EXPECT_EQ(image.GetWidth(), 0);
		EXPECT_EQ(image.GetPixels(), nullptr);
	}
}

TEST(ImageFactory, PicksTheImageByTheRecordsFormat)
{
	std::vector<uint16_t> palette(256, 0x1234);
	struct Case
	{
		std::vector<uint8_t> record;
		int kind; // -1: no image
		int type;
	};
	// The peeked type and the created image are separate answers. RGB bytes peek as 4 yet give an
	// image of kind 1, while the 4 x 4 RGBA record peeks as 1 but gives none, having 8 of its 64
	// bytes. The 4-bit paletted record gives no image although its 32 palette bytes and one byte
	// of indices are complete.
	const Case cases[] = {
		{GtxWriter::record(GL_PALETTE8_R5_G6_B5_OES, 0, 2, 1, GtxWriter::palettedData(palette, {0, 1}), 1), 0, 0},
		{GtxWriter::record(GL_RGBA, GL_UNSIGNED_BYTE, 1, 1, Bytes(4)), 1, 1},
		{GtxWriter::record(GL_RGB, GL_UNSIGNED_BYTE, 1, 1, Bytes(4)), 1, 4},
		{GtxWriter::record(GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 1, 1, Bytes(2)), 1, 1},
		{GtxWriter::record(GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 1, 1, Bytes(2)), 1, 1},
		{GtxWriter::record(GL_PALETTE4_R5_G6_B5_OES, 0, 2, 1, Bytes(33)), -1, 4},
		{GtxWriter::record(GL_RGBA, GL_UNSIGNED_BYTE, 4, 4, Bytes(8)), -1, 1},
		{{0x08, 0x19}, -1, 4},
	};
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		std::vector<uint8_t> bytes = cases[i].record;
		CKestraMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
		EXPECT_EQ(CKestraImage::GetImageType(stream), cases[i].type) << i;
		// CreateImage reads the same stream next, so a peek that moved the position would make it
		// start in the wrong place.
		EXPECT_EQ(stream.GetPosition(), 0) << "the type is only peeked at";
		std::unique_ptr<CKestraImage> image(CKestraImage::CreateImage(stream));
		EXPECT_EQ(image ? image->GetKind() : -1, cases[i].kind) << i;
	}
	// The inner block ends the life of the stream and its bytes before the image is asked for its
	// palettes, so the answer must come from what the image holds itself.
	std::unique_ptr<CKestraImage> indexed;
	{
		std::vector<uint8_t> bytes = cases[0].record;
		CKestraMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
		indexed.reset(CKestraImage::CreateImage(stream));
	}
	ASSERT_NE(indexed, nullptr);
	EXPECT_EQ(indexed->GetPaletteCount(), 1);
}

TEST(ImageFactory, ReadsANamedResource)
{
	kestra_tests::TestFolder folder;
	folder.write("pic.gtx", GtxWriter::record(GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, 1, Bytes(4)));
	std::unique_ptr<CKestraImage> image(CKestraImage::CreateImage("pic.gtx"));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->GetWidth(), 2);
	// A name that cannot be found gives null, not an empty image.
	EXPECT_EQ(CKestraImage::CreateImage("missing.gtx"), nullptr);
}

TEST(ImageAttributes, TransparentColourSetsItsAttributeBit)
{
	kestra::CKestraMutableImage image(4, 4, 16);
	EXPECT_EQ(image.GetTransparentColor(), -1);
	EXPECT_EQ(image.GetAttributes(), 0);
	// Colour 0 is a real transparent colour; -1 is the value for none. Code that tests for
	// non-zero would miss this case.
	image.SetTransparentColor(0);
	EXPECT_EQ(image.GetAttributes(), CKestraImage::kHasTransparentColor);
	// Setting -1 must also clear the attribute bit, so that the two stay in step.
	image.SetTransparentColor(-1);
	EXPECT_EQ(image.GetAttributes(), 0);
	EXPECT_EQ(image.GetPaletteCount(), 0);
	EXPECT_FALSE(image.HasAlpha());
}
