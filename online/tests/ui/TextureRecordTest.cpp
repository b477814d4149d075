// Texture records (".gtx") to OpenGL ES textures: layouts, palette conversion, uploads read back, refusals.
#include "CGLImage.h"
#include "CKestraMemoryStream.h"
#include "TextureView.h"

#include "fixtures/GtxWriter.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using fixtures::GtxWriter;
using kestra::CGLImage;
using kestra::CKestraMemoryStream;
using kestra_tests::Rgb;

namespace
{

// Builds texture records in memory, loads them through CGLImage and checks both the reported
// layout and the colours that OpenGL shows. Pixels are checked by drawing the texture over yellow,
// a colour none of the records holds, so a yellow texel means a transparent one. Records that
// cannot be used must give a null image, a closed stream and no pending OpenGL error. The palette
// conversion and the empty image are tested without an OpenGL context.
const Rgb kYellow{255, 255, 0};

// Each test gets its own context, made before the body runs because loading an image creates a
// texture. The view is a fixture member, so it outlives the images local to a test body.
class TextureRecord : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(view.create()) << view.error(); }

	kestra_tests::TextureView view;
};

// The record is a 12-byte header, 256 palette entries of two bytes and one index byte per pixel:
// 12 + 512 + 256 bytes at 16 x 16. Indices repeat along the diagonals, so texel (3, 4) has index 7
// % 5 = 2, green.
std::vector<uint8_t> Palette8Record(int width, int height)
{
	// Entry 0 is the colour key; 1 to 4 are red, green, blue and white, each exact in RGB5551.
	std::vector<uint16_t> palette(256, 0x0000);
	palette[0] = 0xF81F;
	palette[1] = 0xF800;
	palette[2] = 0x07E0;
	palette[3] = 0x001F;
	palette[4] = 0xFFFF;
	std::vector<uint8_t> indices;
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			indices.push_back(static_cast<uint8_t>((x + y) % 5));
	return GtxWriter::record(GL_PALETTE8_R5_G6_B5_OES, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
	                         GtxWriter::palettedData(palette, indices));
}

} // namespace

TEST(TexturePalette, ConvertsRgb565ToRgb5551WithTheColourKeyTransparent)
{
	// Green loses its lowest bit and alpha becomes bit 0: 0x07E0 gives 0x07C0 | 1 = 0x07C1. The
	// colour key 0xF81F is the exception, turning into white with alpha 0.
	const uint16_t cases[][2] = {{0xF81F, 0xFFFE}, {0xFFFF, 0xFFFF}, {0x001F, 0x003F},
	                             {0xF800, 0xF801}, {0x07E0, 0x07C1}, {0x0000, 0x0001}};
	for (const auto& c : cases)
		EXPECT_EQ(CGLImage::ConvertPaletteEntry(c[0]), c[1]) << std::hex << c[0];
}

TEST_F(TextureRecord, Palette8UploadsItsPaletteColoursWithTheKeyTransparent)
{
	std::vector<uint8_t> bytes = Palette8Record(16, 16);
	bytes.push_back(0xEE); // one byte past the record stays unread
	CKestraMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
	CGLImage image(stream, false);
	ASSERT_FALSE(image.IsNull());
	EXPECT_EQ(stream.GetPosition(), 12 + 768);
	EXPECT_EQ(stream.GetData(), nullptr) << "the stream is closed";
	EXPECT_EQ(image.GetKind(), GL_PALETTE8_R5_G6_B5_OES);
	EXPECT_EQ(image.GetBitsPerPixel(), 8);
	EXPECT_EQ(image.GetRowLength(), 16);
	// The high digit is the base 2 logarithm of the height, the low digit that of the row length
	// in bytes: 16 rows of 16 bytes give 0x44.
	EXPECT_EQ(image.GetSizeCode(), 0x44);

	view.draw(image.GetTextureName(), kYellow);
	// Index 0 is the transparent key, so the background is expected in its place.
	const Rgb colours[5] = {kYellow, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
	for (int y = 0; y < 16; ++y)
		for (int x = 0; x < 16; ++x)
			ASSERT_EQ(view.texel(x, y, 16, 16), colours[(x + y) % 5])
				<< x << "," << y << " shows " << Describe(view.texel(x, y, 16, 16));
}

TEST_F(TextureRecord, Palette4ReadsHalfABytePerPixel)
{
	std::vector<uint16_t> palette(16, 0xFFFF);
	palette[1] = 0xF800;
	palette[2] = 0x001F;
	std::vector<uint8_t> indices;
	// A row of 32 pixels takes 16 bytes. Both halves of a byte hold the same index, so the first
	// four rows are red and the last four blue whichever half is read first.
	for (int y = 0; y < 8; ++y)
		indices.insert(indices.end(), 16, y < 4 ? 0x11 : 0x22);
	const std::vector<uint8_t> bytes =
		GtxWriter::record(GL_PALETTE4_R5_G6_B5_OES, 0, 32, 8, GtxWriter::palettedData(palette, indices));
	// 32 bytes of palette (16 entries) and 128 of indices (32 x 8 / 2) follow the header.
	ASSERT_EQ(bytes.size(), 12u + 160u);
	CKestraMemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
	CGLImage image(stream, true);
	ASSERT_FALSE(image.IsNull());
	EXPECT_EQ(image.GetRowLength(), 16);
	// 8 rows give 3 and 16 bytes per row give 4; the width of 32 pixels does not enter the code.
	EXPECT_EQ(image.GetSizeCode(), 0x34);
	view.draw(image.GetTextureName(), kYellow);
	EXPECT_EQ(view.texel(5, 0, 32, 8), (Rgb{0, 0, 255})) << "flipped: the last rows come first";
	EXPECT_EQ(view.texel(30, 7, 32, 8), (Rgb{255, 0, 0}));
}

TEST_F(TextureRecord, RgbaBytesUploadAsTheyAreAndFlipRows)
{
	std::vector<uint8_t> pixels;
	for (int i = 0; i < 4; ++i)
		pixels.insert(pixels.end(), {255, 0, 0, 255});
	for (int i = 0; i < 4; ++i)
		pixels.insert(pixels.end(), {0, 0, 255, 0}); // transparent
	const std::vector<uint8_t> bytes = GtxWriter::record(GL_RGBA, GL_UNSIGNED_BYTE, 4, 2, pixels);
	// The red row is first in the data, so it shows at y 0 unflipped and at y 1 flipped; the other
	// row has alpha 0 and shows the background.
	for (bool flip : {false, true})
	{
		CKestraMemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
		CGLImage image(stream, flip);
		ASSERT_FALSE(image.IsNull());
		EXPECT_EQ(stream.GetPosition(), 12 + 32);
		EXPECT_EQ(image.GetBitsPerPixel(), 32);
		EXPECT_EQ(image.GetSizeCode(), 0x14);
		view.draw(image.GetTextureName(), kYellow);
		EXPECT_EQ(view.texel(1, flip ? 1 : 0, 4, 2), (Rgb{255, 0, 0})) << flip;
		EXPECT_EQ(view.texel(1, flip ? 0 : 1, 4, 2), kYellow) << flip;
	}
}

TEST_F(TextureRecord, SixteenBitRowsOfAnyWidthUploadWhole)
{
	// 3 x 2 pixels of RGB565: rows of 6 bytes, not a multiple of four.
	const uint16_t pixels[6] = {0xF800, 0xF800, 0xF800, 0x001F, 0x001F, 0x07E0};
	std::vector<uint8_t> data;
	// Low byte first, the order in which the record holds its 16-bit pixels.
	for (uint16_t p : pixels)
		data.insert(data.end(), {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8)});
	const std::vector<uint8_t> bytes = GtxWriter::record(GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 3, 2, data);
	CKestraMemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
	CGLImage image(stream, false);
	ASSERT_FALSE(image.IsNull());
	EXPECT_EQ(image.GetBitsPerPixel(), 16);
	EXPECT_EQ(image.GetRowLength(), 6);
	EXPECT_EQ(image.GetSizeCode(), 255);
	view.draw(image.GetTextureName(), kYellow);
	EXPECT_EQ(view.texel(2, 0, 3, 2), (Rgb{255, 0, 0}));
	EXPECT_EQ(view.texel(0, 1, 3, 2), (Rgb{0, 0, 255}));
	// Green is the last pixel of the data. With rows padded to four bytes, OpenGL's default, the
	// second row would be read from byte 8 instead of 6 and green would land at x 1.
	EXPECT_EQ(view.texel(2, 1, 3, 2), (Rgb{0, 255, 0}));
}

TEST_F(TextureRecord, SizeCodes)
{
	struct Case
	{
		int format, type, width, height, rowLength, sizeCode;
	};
	// A row length or height that is no power of two gives 255: 12-byte rows in the first case, 3
	// rows in the last. 8 x 2 RGBA has 32-byte rows, hence 1 for the height and 5 for the row.
	const Case cases[] = {
		{GL_RGBA, GL_UNSIGNED_BYTE, 3, 4, 12, 255},
		{GL_RGBA, GL_BYTE, 8, 2, 32, 0x15},
		{GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 8, 16, 16, 0x44},
		{GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 4, 3, 8, 255},
	};
	for (const Case& c : cases)
	{
		// The byte types store four channels of one byte; the packed types put a pixel into two
		// bytes.
		const int bytesPerPixel = c.type == GL_UNSIGNED_BYTE || c.type == GL_BYTE ? 4 : 2;
		const std::vector<uint8_t> bytes =
			GtxWriter::record(static_cast<uint16_t>(c.format), static_cast<uint16_t>(c.type), static_cast<uint16_t>(c.width),
			                  static_cast<uint16_t>(c.height), std::vector<uint8_t>(c.width * c.height * bytesPerPixel, 0x7F));
		CKestraMemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
		CGLImage image(stream, false);
		EXPECT_EQ(image.GetRowLength(), c.rowLength) << c.width << "x" << c.height;
		EXPECT_EQ(image.GetSizeCode(), c.sizeCode) << c.width << "x" << c.height;
	}
}

TEST_F(TextureRecord, UnreadableRecordsGiveNullImages)
{
	const std::vector<uint8_t> good = Palette8Record(16, 16);
	std::vector<uint8_t> unknownFormat = good;
	// The format is the header's first field, low byte first, so these two bytes make it 0x1234.
	unknownFormat[0] = 0x34;
	unknownFormat[1] = 0x12;
	std::vector<uint8_t> hugeClaim = good;
	hugeClaim[4] = hugeClaim[5] = hugeClaim[6] = hugeClaim[7] = 0xFF; // 65535 x 65535 pixels in 768 bytes
	const struct
	{
		const char* what;
		std::vector<uint8_t> bytes;
	} cases[] = {
		{"unknown format", unknownFormat},
		{"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
		{"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
		{"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 5)},
		{"empty", {}},
		{"size far past the data", hugeClaim},
		{"type OpenGL refuses for RGB", GtxWriter::record(GL_RGB, GL_UNSIGNED_SHORT_4_4_4_4, 2, 2, std::vector<uint8_t>(8))},
	};
	for (const auto& c : cases)
	{
		// A copy, because the stream takes a pointer to writable bytes while the cases are const.
		std::vector<uint8_t> bytes = c.bytes;
		CKestraMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
		CGLImage image(stream, true);
		EXPECT_TRUE(image.IsNull()) << c.what;
		EXPECT_EQ(image.GetTextureName(), 0u) << c.what;
		EXPECT_EQ(stream.GetData(), nullptr) << c.what << ": the stream is closed";
	}
	// OpenGL keeps an error until it is asked for, so one left by any refused record above would
	// show here.
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// No fixture: an image built without a stream needs no context, neither to be made nor to be
// destroyed.
TEST(NullImage, HoldsNoTexture)
{
	CGLImage image;
	EXPECT_TRUE(image.IsNull());
	EXPECT_EQ(image.GetTextureName(), 0u);
}

TEST_F(TextureRecord, CreateImageGivesATextureOrNothing)
{
	std::vector<uint8_t> red;
	for (int i = 0; i < 4; ++i)
		red.insert(red.end(), {255, 0, 0, 255});
	std::vector<uint8_t> good = GtxWriter::record(GL_RGBA, GL_UNSIGNED_BYTE, 2, 2, red);
	CKestraMemoryStream stream(good.data(), static_cast<int>(good.size()));
	// The caller owns the returned image, hence the unique_ptr. One plain colour keeps the check
	// independent of row order.
	std::unique_ptr<CGLImage> image(CGLImage::CreateImage(stream));
	ASSERT_NE(image, nullptr);
	view.draw(image->GetTextureName(), kYellow);
	EXPECT_EQ(view.texel(0, 0, 2, 2), (Rgb{255, 0, 0}));

	std::vector<uint8_t> unknown = GtxWriter::record(0x1234, 0, 2, 2, red);
	CKestraMemoryStream other(unknown.data(), static_cast<int>(unknown.size()));
	// Where the constructor leaves a null image, CreateImage returns a null pointer, for an
	// unknown format as for a name that cannot be found.
	EXPECT_EQ(CGLImage::CreateImage(other), nullptr);
	EXPECT_EQ(CGLImage::CreateImage("no-such-record.gtx"), nullptr);
}
