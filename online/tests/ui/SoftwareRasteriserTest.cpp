// The software back end: blitters, fills, lines and textured spans on small buffers with values worked out
// by hand, and the drawing interface's rasteriser drawing through them into a 16-bit landscape buffer.
#include "CKestraGraphics.h"
#include "CKestraMutableImage.h"
#include "KestraBlitters.h"

#include <gtest/gtest.h>

#include <cstring>

#include <map>
#include <string>
#include <vector>

using kestra::BlitParam;

namespace
{

//! One row of width pixels of the given size: copies forward.
BlitParam Row(int width, int pixelBytes)
{
	BlitParam p = {};
	p.width = static_cast<uint16_t>(width);
	p.height = 1;
	p.srcStride = static_cast<int16_t>(width * pixelBytes);
	p.dstPixelStep = static_cast<int16_t>(pixelBytes);
	p.dstRowStep = static_cast<int16_t>(width * pixelBytes);
	return p;
}

const std::vector<uint16_t> kPalette16 = [] {
	std::vector<uint16_t> palette(256, 0);
	palette[1] = 0xF800;
	palette[2] = 0x07E0;
	palette[3] = 0x001F;
	palette[5] = 0x07E0; // the same colour as entry 2
	return palette;
}();
const std::vector<uint32_t> kPalette32 = [] {
	std::vector<uint32_t> palette(256, 0);
	palette[1] = 0xFF0000;
	palette[2] = 0x00FF00;
	palette[3] = 0x0000FF;
	return palette;
}();

} // namespace

TEST(Blitters, SixteenBitDestinationsByRule)
{
	const std::vector<uint8_t> indices = {1, 2, 5, 3};
	const struct
	{
		const char* name;
		kestra::BlitFunction blit;
		int opacity, key, brightness;
		uint16_t before;
		std::vector<uint16_t> after;
	} cases[] = {
		{"palette", kestra::BlitD16S8P, 0, 0, 0, 0x1111, {0xF800, 0x07E0, 0x07E0, 0x001F}},
		{"key is a colour", kestra::BlitD16S8PK, 0, 0x07E0, 0, 0x1111, {0xF800, 0x1111, 0x1111, 0x001F}},
		{"opacity 256", kestra::BlitD16S8PO, 256, 0, 0, 0x1111, {0xF800, 0x07E0, 0x07E0, 0x001F}},
		{"opacity 0", kestra::BlitD16S8PO, 0, 0, 0, 0x1111, {0x1111, 0x1111, 0x1111, 0x1111}},
		{"opacity 128", kestra::BlitD16S8PO, 128, 0, 0, 0x0000, {0x7800, 0x03E0, 0x03E0, 0x000F}},
		{"keyed opacity", kestra::BlitD16S8PKO, 128, 0xF800, 0, 0x0000, {0x0000, 0x03E0, 0x03E0, 0x000F}},
		{"brighter", kestra::BlitD16S8PK, 0, 0x001F, 16, 0x1111, {0xFFFF, 0xFFFF, 0xFFFF, 0x1111}},
		{"darker", kestra::BlitD16S8PB, 0, 0x001F, -8, 0x1111, {0x7800, 0x0400, 0x0400, 0x1111}}, // 63 - 504 / 16
	};
	for (const auto& c : cases)
	{
		std::vector<uint16_t> dst(4, c.before);
		BlitParam p = Row(4, 2);
		p.srcStride = 4;
		p.palette = kPalette16.data();
		p.opacity = static_cast<uint16_t>(c.opacity);
		p.key = c.key;
		p.brightness = c.brightness;
		c.blit(dst.data(), indices.data(), &p);
		EXPECT_EQ(dst, c.after) << c.name;
	}
}

TEST(Blitters, OtherDestinationsAndSources)
{
	const std::vector<uint8_t> indices = {1, 2, 3};
	BlitParam p = Row(3, 1);
	p.key = 2;
	std::vector<uint8_t> bytes(3, 9);
	kestra::BlitD8S8K(bytes.data(), indices.data(), &p);
	EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 9, 3}));

	p = Row(3, 4);
	p.srcStride = 3;
	p.palette = kPalette32.data();
	p.key = 2; // an index for 24-bit destinations
	std::vector<uint32_t> words(3, 0x123456);
	kestra::BlitD24S8PK(words.data(), indices.data(), &p);
	EXPECT_EQ(words, (std::vector<uint32_t>{0xFF0000, 0x123456, 0x0000FF}));

	// Alpha sources: 255 moves 255/256 of the way, so a full red gives 30 of 31.
	const std::vector<uint32_t> argb = {0xFFFF0000, 0x00FFFFFF, 0x8000FF00};
	p = Row(3, 2);
	p.srcStride = 12;
	std::vector<uint16_t> dst(3, 0);
	kestra::BlitD16S32A(dst.data(), argb.data(), &p);
	EXPECT_EQ(dst, (std::vector<uint16_t>{0xF000, 0x0000, 0x03E0}));
	p = Row(3, 4);
	p.srcStride = 12;
	std::vector<uint32_t> dst24(3, 0);
	kestra::BlitD24S32A(dst24.data(), argb.data(), &p);
	EXPECT_EQ(dst24, (std::vector<uint32_t>{0xFE0000, 0x000000, 0x007F00}));

	// Four-bit alpha: 15 of 15 replaces, 0 keeps.
	const std::vector<uint16_t> argb4444 = {0xF00F, 0x0F00};
	p = Row(2, 2);
	dst.assign(2, 0x001F);
	kestra::BlitD16S16A(dst.data(), argb4444.data(), &p);
	EXPECT_EQ(dst, (std::vector<uint16_t>{0xF000, 0x001F}));

	// The key of same-format sources is a pixel.
	const std::vector<uint16_t> pixels = {0xAAAA, 0xBBBB};
	p.key = 0xBBBB;
	dst.assign(2, 0);
	kestra::BlitD16S16K(dst.data(), pixels.data(), &p);
	EXPECT_EQ(dst, (std::vector<uint16_t>{0xAAAA, 0}));
}

TEST(Blitters, KeysOpacityAndRounding)
{
	// Each case blits two pixels of its source over two destination pixels; values worked out by hand.
	const std::vector<uint8_t> indices = {2, 5}; // both green in the 16-bit palette
	const std::vector<uint8_t> redGreen = {1, 2};
	const std::vector<uint16_t> blues = {0x0000, 0x001F};
	const std::vector<uint16_t> keyed12 = {0x0F00, 0x0ABC};
	const std::vector<uint32_t> argb = {0x80FF0000, 0xFF00FF00};
	const std::vector<uint16_t> argb4444 = {0x0008, 0x000F};
	const std::vector<uint8_t> green = {2, 2};
	const struct
	{
		const char* name;
		kestra::BlitFunction blit;
		const void* source;
		int sourceBytes, destinationBytes, opacity, key, brightness;
		uint32_t before0, before1;
		uint32_t after0, after1;
	} cases[] = {
		{"12-bit keyed opacity keys on the index", kestra::BlitD12S8PKO, indices.data(), 1, 2, 256, 2, 0, 0, 0, 0x0000, 0x07E0},
		{"24-bit keyed opacity keys on the index", kestra::BlitD24S8PKO, redGreen.data(), 1, 4, 256, 2, 0, 0x123456, 0x123456, 0xFF0000, 0x123456},
		{"same-format keyed opacity skips the key pixel", kestra::BlitD12S12KO, keyed12.data(), 2, 2, 128, 0x0ABC, 0, 0, 0, 0x0700, 0x0000},
		{"a blend toward less rounds toward minus infinity", kestra::BlitD16S16O, blues.data(), 2, 2, 128, 0, 0, 0x001F, 0, 0x000F, 0x000F},
		{"24-bit opacity", kestra::BlitD24S24O, argb.data(), 4, 4, 64, 0, 0, 0xFF000000, 0, 0x3F0000, 0x003F00},
		{"alpha and opacity multiply", kestra::BlitD16S32AO, argb.data(), 4, 2, 128, 0, 0, 0, 0, 0x3800, 0x03E0},
		{"a 4-bit alpha blend rounds toward zero", kestra::BlitD16S16A, argb4444.data(), 2, 2, 0, 0, 0, 0xF800, 0xF800, 0x7800, 0x0000},
		{"brightness rounds toward zero", kestra::BlitD16S8PB, green.data(), 1, 2, 0, 0xFFFF, -3, 0, 0, 0x0680, 0x0680},
	};
	for (const auto& c : cases)
	{
		uint8_t dst[8] = {};
		std::memcpy(dst, &c.before0, static_cast<size_t>(c.destinationBytes));
		std::memcpy(dst + c.destinationBytes, &c.before1, static_cast<size_t>(c.destinationBytes));
		BlitParam p = Row(2, c.destinationBytes);
		p.srcStride = static_cast<int16_t>(2 * c.sourceBytes);
		p.palette = c.destinationBytes == 4 ? static_cast<const void*>(kPalette32.data()) : kPalette16.data();
		p.opacity = static_cast<uint16_t>(c.opacity);
		p.key = c.key;
		p.brightness = c.brightness;
		c.blit(dst, c.source, &p);
		uint32_t after0 = 0, after1 = 0;
		std::memcpy(&after0, dst, static_cast<size_t>(c.destinationBytes));
		std::memcpy(&after1, dst + c.destinationBytes, static_cast<size_t>(c.destinationBytes));
		EXPECT_EQ(after0, c.after0) << c.name;
		EXPECT_EQ(after1, c.after1) << c.name;
	}
}

TEST(Blitters, DestinationStepsMirrorAndTurn)
{
	// A 2 x 2 source into a 4 x 4 destination (rows of 8 bytes).
	const std::vector<uint16_t> source = {1, 2, 3, 4};
	BlitParam p = {};
	p.width = p.height = 2;
	p.srcStride = 4;
	std::vector<uint16_t> dst(16, 0);
	// Mirrored: each row written backward from its first pixel.
	p.dstPixelStep = -2;
	p.dstRowStep = 8;
	kestra::BlitD16S16(&dst[1], source.data(), &p);
	EXPECT_EQ(std::vector<uint16_t>(dst.begin(), dst.begin() + 6), (std::vector<uint16_t>{2, 1, 0, 0, 4, 3}));
	// A quarter turn: source rows become destination columns.
	dst.assign(16, 0);
	p.dstPixelStep = 8;
	p.dstRowStep = -2;
	kestra::BlitD16S16In2Byte(&dst[1], source.data(), &p);
	EXPECT_EQ(std::vector<uint16_t>(dst.begin(), dst.begin() + 6), (std::vector<uint16_t>{3, 1, 0, 0, 4, 2}));

	// Whole words: an odd width leaves the last pixel of each row; a backward step writes nothing.
	const std::vector<uint16_t> wide = {1, 2, 3, 4, 5, 6};
	p = Row(3, 2);
	p.height = 2;
	p.srcStride = 6;
	p.dstRowStep = 8;
	dst.assign(16, 0);
	kestra::BlitD16S16In4Byte(dst.data(), wide.data(), &p);
	EXPECT_EQ(std::vector<uint16_t>(dst.begin(), dst.begin() + 8), (std::vector<uint16_t>{1, 2, 0, 0, 4, 5, 0, 0}));
	p.dstPixelStep = -2;
	dst.assign(16, 0);
	kestra::BlitD16S16In4Byte(&dst[7], wide.data(), &p);
	EXPECT_EQ(dst, std::vector<uint16_t>(16, 0));
}

TEST(Fills, RectanglesAndColourBlends)
{
	std::vector<uint16_t> dst(9, 7);
	kestra::FillRect16(&dst[4], 2, 2, 6, 0x1234);
	EXPECT_EQ(dst, (std::vector<uint16_t>{7, 7, 7, 7, 0x1234, 0x1234, 7, 0x1234, 0x1234}));

	const struct
	{
		unsigned argb;
		uint16_t before, after;
	} cases16[] = {
		{0x00FFFFFF, 0x1234, 0x1234}, // alpha 0 keeps the destination
		{0xFFFFFFFF, 0x0000, 0xFFFF}, // full white over black
		{0x80FF0000, 0x0000, 0x7800}, // half red over black: 15 of 31
		{0x80000000, 0xFFFF, 0x7BEF}, // half black over white
	};
	for (const auto& c : cases16)
	{
		uint16_t pixel = c.before;
		kestra::FillRectARGB16(&pixel, 1, 1, 2, c.argb);
		EXPECT_EQ(pixel, c.after) << std::hex << c.argb;
	}
	uint16_t pixel12 = 0;
	kestra::FillRectARGB12(&pixel12, 1, 1, 2, 0xFF00FF00);
	EXPECT_EQ(pixel12, 0x00F0);
	uint32_t pixel24 = 0x0000FF;
	kestra::FillRectARGB24(&pixel24, 1, 1, 4, 0x80FF0000);
	EXPECT_EQ(pixel24, 0x7F007Fu);
}

TEST(Lines, BresenhamWritesBothEnds)
{
	const struct
	{
		int dx, dy;
		std::vector<std::string> rows; // the 6 x 4 buffer as drawn
		int startX, startY;
	} cases[] = {
		{0, 0, {"......", ".#....", "......", "......"}, 1, 1},
		{3, -3, {"....#.", "...#..", "..#...", ".#...."}, 1, 3},
		{5, 2, {"##....", "..##..", "....##", "......"}, 0, 0},
		{-2, 3, {"..#...", ".#....", ".#....", "#....."}, 2, 0},
		{2, 1, {"#.....", ".##...", "......", "......"}, 0, 0}, // an error of 0 takes the minor step
		{1, 2, {"#.....", ".#....", ".#....", "......"}, 0, 0},
	};
	for (const auto& c : cases)
	{
		std::vector<uint16_t> buffer(6 * 4, 0);
		kestra::DrawLine16(&buffer[c.startY * 6 + c.startX], c.dx, c.dy, 12, 1);
		std::vector<std::string> drawn(4, std::string(6, '.'));
		for (int i = 0; i < 24; ++i)
			if (buffer[i])
				drawn[i / 6][i % 6] = '#';
		EXPECT_EQ(drawn, c.rows) << c.dx << ", " << c.dy;
	}
	uint32_t one = 0;
	kestra::DrawLine24(&one, 0, 0, 4, 0xABCDEF);
	EXPECT_EQ(one, 0xABCDEFu);
}

TEST(TexturedSpans, TexelsStepByTheirIncrementsAndSkipWhatTheyCannotShow)
{
	// A 4 x 2 indexed texture: row 0 = 1 2 0 3, row 1 = 3 3 3 3; index 0 transparent.
	uint8_t texels[8] = {1, 2, 0, 3, 3, 3, 3, 3};
	kestra::CKestraMutableImage texture(4, 2, 4, 8, texels);
	texture.SetPalette(kPalette16.data(), 256);
	texture.SetTransparentColor(0);
	std::vector<uint16_t> row(8, 0x1111);
	// From texel (0, 0) a texel a pixel for six pixels: the last two fall off the texture.
	kestra::FillHLineTD16S8PK(0, 4096, 0, 0, &texture, row.data(), 1, 6, 0);
	EXPECT_EQ(row, (std::vector<uint16_t>{0x1111, 0xF800, 0x07E0, 0x1111, 0x001F, 0x1111, 0x1111, 0x1111}));
	// Half a texel a pixel down the second row, backward.
	row.assign(8, 0);
	kestra::FillHLineTD16S8PK(3 * 4096 + 2048, -2048, 4096, 0, &texture, row.data(), 0, 4, 0);
	EXPECT_EQ(row, (std::vector<uint16_t>{0x001F, 0x001F, 0x001F, 0x001F, 0, 0, 0, 0}));
	// A palette offset that runs past the palette shows nothing.
	row.assign(8, 0);
	kestra::FillHLineTD16S8PK(0, 4096, 0, 0, &texture, row.data(), 0, 4, 255);
	EXPECT_EQ(row, std::vector<uint16_t>(8, 0));

	// 32-bit texels blended by their alpha.
	uint32_t argb[2] = {0xFF0000FF, 0x00FFFFFF};
	kestra::CKestraMutableImage colours(2, 1, 8, 32, argb);
	row.assign(8, 0);
	kestra::FillHLineTD16S32A(0, 4096, 0, 0, &colours, row.data(), 0, 2);
	EXPECT_EQ(row[0], 0x001E);
	EXPECT_EQ(row[1], 0);
}

namespace
{

//! A drawing object that renders into a 480 x 320 RGB565 buffer through the software back end.
class SoftwareCanvas : public kestra::CKestraGraphics
{
public:
	SoftwareCanvas() { SetImage(&m_screen); }

	unsigned ToNativeColor(unsigned c) override { return (c >> 8 & 0xF800) | (c >> 5 & 0x07E0) | (c >> 3 & 0x1F); }
	unsigned ToRGB24Color(unsigned c) override { return c & 0xFFFFFF; }
	void SetPixel(int x, int y, unsigned color) override { Pixel(x, y) = static_cast<uint16_t>(color); }
	void DrawRegion_NoClip_NoTranslat(kestra::CKestraImage*, int, int, int, int, int, int, int, unsigned) override {}
	void FillRect(int x, int y, int w, int h) override
	{
		if (ClipToRect(x, y, w, h))
			kestra::FillRect16(&Pixel(x, y), w, h, m_screen.GetRowLength(), ToNativeColor(m_color));
	}
	void DrawArc(int, int, int, int) override {}
	void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override
	{
		kestra::DrawLine16(&Pixel(x1, y1), x2 - x1, y2 - y1, m_screen.GetRowLength(), ToNativeColor(m_color));
	}
	void DrawCircle(int, int, int) override {}
	void FillCircle(int, int, int) override {}
	void FillHLineT(int u, int du, int v, int dv, kestra::CKestraImage* texture, void* row, int x, int count,
	                unsigned palette) override
	{
		kestra::FillHLineTD16S8PK(u, du, v, dv, texture, row, x, count, palette);
	}

	uint16_t& Pixel(int x, int y) { return reinterpret_cast<uint16_t*>(m_screen.GetPixels())[y * 480 + x]; }

	//! Each letter is the colour expected at the centre of one block x block cell from (x, y).
	::testing::AssertionResult Shows(int x, int y, int block, const std::vector<std::string>& rows)
	{
		std::string failures;
		for (size_t row = 0; row < rows.size(); ++row)
			for (size_t column = 0; column < rows[row].size(); ++column)
			{
				const int px = x + static_cast<int>(column) * block + block / 2, py = y + static_cast<int>(row) * block + block / 2;
				if (Pixel(px, py) != kLetters.at(rows[row][column]))
					failures += " (" + std::to_string(px) + ", " + std::to_string(py) + ") for " + rows[row][column];
			}
		return failures.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << failures;
	}

	const std::map<char, uint16_t> kLetters = {{'R', 0xF800}, {'G', 0x07E0}, {'B', 0x001F},
	                                           {'Y', 0xFFE0}, {'C', 0x07FF}, {'M', 0xF81F}, {'.', 0}};

private:
	kestra::CKestraMutableImage m_screen{480, 320, 16};
};

} // namespace

TEST(SoftwareRasteriser, TrianglesAsTallAsTheScreenAreFilledAndOutlined)
{
	SoftwareCanvas canvas;
	canvas.m_color = 0xFFFF0000;
	canvas.FillTriangle(0, 0, 100, 0, 0, 320);
	EXPECT_EQ(canvas.Pixel(0, 319), 0xF800) << "the last row";
	EXPECT_EQ(canvas.Pixel(50, 10), 0xF800);
	EXPECT_EQ(canvas.Pixel(60, 160), 0) << "right of the slanted edge";
	// Row y spans to x = ceil(100 (320 - y) / 320): row 160 ends before x 50.
	EXPECT_EQ(canvas.Pixel(49, 160), 0xF800);
	EXPECT_EQ(canvas.Pixel(51, 160), 0);
	// A triangle outside the clip's rows draws nothing.
	canvas.SetClip(0, 0, 480, 100);
	canvas.m_color = 0xFF00FF00;
	canvas.FillTriangle(200, 150, 300, 150, 250, 300);
	EXPECT_EQ(canvas.Pixel(250, 200), 0);
}

TEST(SoftwareRasteriser, TurnedRegionsDrawThePictureAsTheOpenGLRendererDoes)
{
	// Six blocks of 4 x 4 texels at (2, 4) of a 16 x 16 indexed picture: R G B over Y C M.
	const char* letters[2] = {"RGB", "YCM"};
	std::vector<uint16_t> palette = {0, 0xF800, 0x07E0, 0x001F, 0xFFE0, 0x07FF, 0xF81F};
	palette.resize(256, 0);
	std::vector<uint8_t> texels(16 * 16, 0);
	for (int y = 0; y < 8; ++y)
		for (int x = 0; x < 12; ++x)
			texels[(4 + y) * 16 + 2 + x] = static_cast<uint8_t>(std::string(" RGBYCM").find(letters[y / 4][x / 4]));
	kestra::CKestraMutableImage picture(16, 16, 16, 8, texels.data());
	picture.SetPalette(palette.data(), 256);

	const std::vector<std::string> expected[8] = {
		{"RGB", "YCM"}, {"YCM", "RGB"}, {"BGR", "MCY"}, {"MCY", "BGR"},
		{"MB", "CG", "YR"}, {"BM", "GC", "RY"}, {"YR", "CG", "MB"}, {"RY", "GC", "BM"}};
	SoftwareCanvas canvas;
	for (int transform = 0; transform < 8; ++transform)
	{
		const int x = 20 + 40 * transform, y = 100;
		canvas.DrawRegion(&picture, 2, 4, 12, 8, transform, x, y, 12, 8, 0, 0, 0, 0);
		// A turned region keeps its centre (x + 6, y + 4): 8 wide and 12 high from (x + 2, y - 2).
		const bool turned = transform >= 4;
		EXPECT_TRUE(canvas.Shows(turned ? x + 2 : x, turned ? y - 2 : y, 4, expected[transform])) << "transform " << transform;
	}
	// Stretched twice as large and turned a quarter (1024 steps) about its own top-left corner.
	canvas.DrawRegion(&picture, 2, 4, 12, 8, 0, 100, 200, 24, 16, 100, 200, 1024, 0);
	EXPECT_TRUE(canvas.Shows(100 - 16, 200, 8, {"YR", "CG", "MB"}));
}

TEST(SoftwareRasteriser, ASpanTakesItsFirstTexelAtItsLeftEdgeAndABackwardSpanStartsInsideItsTexel)
{
	// An 8 x 1 picture whose texels are palette entries 1 2 3 1 2 3 1 2: red, green, blue repeating.
	uint8_t texels[8] = {1, 2, 3, 1, 2, 3, 1, 2};
	kestra::CKestraMutableImage picture(8, 1, 8, 8, texels);
	picture.SetPalette(kPalette16.data(), 256);
	const uint16_t colourOf[4] = {0, 0xF800, 0x07E0, 0x001F};
	kestra::CFMath math;
	SoftwareCanvas canvas;
	const struct
	{
		int uLeft, uRight;
		int texels[4];
	} cases[] = {
		{0, 8 * 4096, {0, 2, 4, 6}},     // two texels a pixel, from texel 0
		{8 * 4096, 0, {7, 5, 3, 1}},     // backward from the right edge: the first pixel shows the last texel
		{4 * 4096, 0, {3, 2, 1, 0}},     // backward, a texel a pixel
	};
	for (const auto& c : cases)
	{
		kestra::CKestraGraphics::SpanT span{10, 14, c.uLeft, c.uRight, 0, 0};
		canvas.DrawSpanT(20, &span, &picture, 0, &math);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(canvas.Pixel(10 + i, 20), colourOf[texels[c.texels[i]]]) << c.uLeft << " to " << c.uRight << ", pixel " << i;
	}
}
