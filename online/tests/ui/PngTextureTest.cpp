// PNG pictures made by ImageMagick and the fixtures writer to square power-of-two textures, read back: every stored
// format; the warning for pictures that are not truecolour; undecodable and huge ones.
#include "CGLImage.h"
#include "TestFolder.h"
#include "TextureView.h"

#include "fixtures/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using kestra::CGLImage;
using kestra_tests::Rgb;

namespace
{

const Rgb kYellow{255, 255, 0};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

class PngTexture : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(view.create()) << view.error(); }

	//! Runs ImageMagick's convert with the arguments, writing the file as the PNG kind ("PNG32:", "PNG8:" or
	//! "" for ImageMagick's choice); the file's bytes.
	std::vector<char> Convert(const std::string& arguments, const std::string& kind)
	{
		const std::string path = folder.path("picture.png");
		const std::string command = "convert " + arguments + " '" + kind + path + "'";
		EXPECT_EQ(std::system(command.c_str()), 0) << command;
		std::ifstream in(path, std::ios::binary);
		return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	kestra_tests::TestFolder folder;
	kestra_tests::TextureView view;
};

//! A 48 x 48 picture: top-left quarter red, top-right quarter green, bottom half blue.
const char* const kQuarters =
	"-size 48x48 xc:blue -fill red -draw 'rectangle 0,0 23,23' -fill lime -draw 'rectangle 24,0 47,23'";

} // namespace

TEST_F(PngTexture, PictureSitsInTheLastRowsOfTheSquare)
{
	for (const char* kind : {"PNG32", "PNG24"})
	{
		std::vector<char> png = Convert(kQuarters, std::string(kind) + ":");
		testing::internal::CaptureStdout();
		CGLImage image(png.data(), static_cast<int>(png.size()));
		std::fflush(stdout);
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a truecolour picture gives no warning";
		ASSERT_FALSE(image.IsNull()) << kind;
		EXPECT_EQ(image.GetWidth(), 64);
		EXPECT_EQ(image.GetHeight(), 64);
		EXPECT_EQ(image.GetRowLength(), 256);

		view.draw(image.GetTextureName(), kYellow);
		// Upload row 16 + k holds picture row k; columns 0 to 47 hold the picture.
		EXPECT_EQ(view.texel(10, 16 + 10, 64, 64), kRed) << kind;
		EXPECT_EQ(view.texel(36, 16 + 10, 64, 64), kGreen) << kind;
		EXPECT_EQ(view.texel(10, 16 + 40, 64, 64), kBlue) << kind;
		EXPECT_EQ(view.texel(40, 62, 64, 64), kBlue) << kind;
		// Outside the picture the texture is zero: transparent with alpha, black without.
		const Rgb outside = std::string(kind) == "PNG32" ? kYellow : Rgb{0, 0, 0};
		EXPECT_EQ(view.texel(10, 6, 64, 64), outside) << kind;
		EXPECT_EQ(view.texel(58, 40, 64, 64), outside) << kind;
	}
}

TEST_F(PngTexture, SideIsThePowerOfTwoThatHoldsBothSizes)
{
	const struct
	{
		const char* size;
		int side;
	} cases[] = {{"65x10", 128}, {"1x1", 64}, {"64x64", 64}, {"20x300", 512}};
	for (const auto& c : cases)
	{
		std::vector<char> png = Convert(std::string("-size ") + c.size + " xc:red", "PNG32:");
		CGLImage image(png.data(), static_cast<int>(png.size()));
		ASSERT_FALSE(image.IsNull()) << c.size;
		EXPECT_EQ(image.GetWidth(), c.side) << c.size;
		EXPECT_EQ(image.GetHeight(), c.side) << c.size;
	}
}

TEST_F(PngTexture, GreyAndPalettePicturesBecomeRgba)
{
	std::vector<char> grey = Convert("-size 48x48 xc:white -fill black -draw 'rectangle 0,0 23,47' "
	                                 "-define png:color-type=0 -depth 8",
	                                 "");
	ASSERT_EQ(grey[25], 0) << "ImageMagick wrote a greyscale PNG";
	testing::internal::CaptureStdout();
	CGLImage greyImage(grey.data(), static_cast<int>(grey.size()));
	std::fflush(stdout);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "warning: the image is not truecolor..  this will probably break\n");
	ASSERT_FALSE(greyImage.IsNull());
	view.draw(greyImage.GetTextureName(), kYellow);
	EXPECT_EQ(view.texel(10, 30, 64, 64), (Rgb{0, 0, 0}));
	EXPECT_EQ(view.texel(40, 30, 64, 64), (Rgb{255, 255, 255}));
	EXPECT_EQ(view.texel(10, 5, 64, 64), kYellow);

	std::vector<char> palette = Convert("-size 48x48 xc:none -fill red -draw 'rectangle 0,0 23,47'", "PNG8:");
	ASSERT_EQ(palette[25], 3) << "ImageMagick wrote a palette PNG";
	testing::internal::CaptureStdout();
	CGLImage paletteImage(palette.data(), static_cast<int>(palette.size()));
	std::fflush(stdout);
	EXPECT_NE(testing::internal::GetCapturedStdout().find("not truecolor"), std::string::npos);
	ASSERT_FALSE(paletteImage.IsNull());
	view.draw(paletteImage.GetTextureName(), kYellow);
	EXPECT_EQ(view.texel(10, 30, 64, 64), kRed);
	EXPECT_EQ(view.texel(40, 30, 64, 64), kYellow) << "the transparent palette entry stays transparent";
}

TEST_F(PngTexture, UndecodableOrHugePicturesGiveNullImages)
{
	std::vector<char> png = Convert("-size 48x48 xc:red", "PNG32:");
	std::vector<char> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
	std::vector<char> huge = png;
	// IHDR width and height (big-endian at 16 and 20) claim 100000 x 100000 pixels.
	for (int at : {16, 20})
	{
		huge[at] = 0;
		huge[at + 1] = 0x01;
		huge[at + 2] = static_cast<char>(0x86);
		huge[at + 3] = static_cast<char>(0xA0);
	}
	std::vector<char> wideOnly = png;
	wideOnly[18] = 0x10; // 4096 + 48 wide: past any texture this layer makes
	std::vector<char> notPng(100, 'x');
	const struct
	{
		const char* what;
		std::vector<char> bytes;
	} cases[] = {{"truncated", truncated}, {"huge", huge}, {"too wide", wideOnly}, {"not a PNG", notPng}, {"empty", {}}};
	for (const auto& c : cases)
	{
		std::vector<char> bytes = c.bytes;
		CGLImage image(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()));
		EXPECT_TRUE(image.IsNull()) << c.what;
		int width = -1, height = -1;
		EXPECT_EQ(kestra::GenTextureFromPNGBuf(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()),
		                                       width, height),
		          0u)
			<< c.what;
		EXPECT_EQ(width, -1) << c.what;
	}
}

// The screens draw a picture's region (0, 0, 64, 64), which lies in the square's last rows and first columns: a
// 2048 x 2048 avatar keeps a 64 x 64 texture showing that region as the full texture did.
TEST_F(PngTexture, LargePictureKeepsOnlyTheSquareOfItsDrawnRegion)
{
	// The drawn region is the picture's bottom-left 64 x 64: red above green in its left half, blue on the right;
	// everything else yellow.
	std::vector<char> png = Convert("-size 2048x2048 xc:yellow -fill red -draw 'rectangle 0,1984 31,2015' "
	                                "-fill lime -draw 'rectangle 0,2016 31,2047' -fill blue -draw 'rectangle 32,1984 63,2047'",
	                                "PNG24:");
	const int64_t before = CGLImage::PictureBytes();
	CGLImage image(png.data(), static_cast<int>(png.size()), 64);
	ASSERT_FALSE(image.IsNull());
	EXPECT_EQ(image.GetWidth(), 64);
	EXPECT_EQ(image.GetHeight(), 64);
	EXPECT_EQ(CGLImage::PictureBytes() - before, 64 * 64 * 4);
	view.draw(image.GetTextureName(), Rgb{255, 0, 255});
	// Upload row k holds the picture's row 1984 + k.
	EXPECT_EQ(view.texel(10, 10, 64, 64), kRed);
	EXPECT_EQ(view.texel(10, 50, 64, 64), kGreen);
	EXPECT_EQ(view.texel(50, 10, 64, 64), kBlue);
	EXPECT_EQ(view.texel(50, 60, 64, 64), kBlue);

	// A picture smaller than the drawn square is placed as before.
	std::vector<char> small = Convert(kQuarters, "PNG32:");
	CGLImage smallImage(small.data(), static_cast<int>(small.size()), 64);
	ASSERT_FALSE(smallImage.IsNull());
	view.draw(smallImage.GetTextureName(), kYellow);
	EXPECT_EQ(view.texel(10, 16 + 10, 64, 64), kRed);
	EXPECT_EQ(view.texel(10, 6, 64, 64), kYellow);
}

TEST_F(PngTexture, PicturesAliveTogetherStayWithinTheirCountAndBytes)
{
	// Pictures an earlier test left alive count too.
	const int countBefore = CGLImage::PictureCount();
	const int64_t bytesBefore = CGLImage::PictureBytes();
	std::vector<std::unique_ptr<CGLImage>> held;
	{
		std::vector<char> small = Convert("-size 8x8 xc:red", "PNG32:");
		for (int i = countBefore; i < CGLImage::kMaxPictures; ++i)
		{
			held.emplace_back(new CGLImage(small.data(), static_cast<int>(small.size()), 64));
			ASSERT_FALSE(held.back()->IsNull()) << i;
		}
		EXPECT_EQ(CGLImage::PictureBytes() - bytesBefore, int64_t(held.size()) * 64 * 64 * 4);
		CGLImage refused(small.data(), static_cast<int>(small.size()), 64);
		EXPECT_TRUE(refused.IsNull()) << "one past the count";
		held.pop_back();
		CGLImage allowed(small.data(), static_cast<int>(small.size()), 64);
		EXPECT_FALSE(allowed.IsNull()) << "room again once one is gone";
		held.clear();
	}
	EXPECT_EQ(CGLImage::PictureCount(), countBefore);

	// 2048 x 2048 textures fill the bytes; one more has no room, whatever its count.
	std::vector<char> large = Convert("-size 2048x2048 xc:red", "PNG24:");
	const int64_t largeBytes = int64_t(2048) * 2048 * 4;
	const int64_t fitting = (CGLImage::kMaxPictureBytes - bytesBefore) / largeBytes;
	ASSERT_GE(fitting, 2);
	for (int64_t i = 0; i < fitting; ++i)
	{
		held.emplace_back(new CGLImage(large.data(), static_cast<int>(large.size())));
		ASSERT_FALSE(held.back()->IsNull()) << i;
	}
	EXPECT_EQ(CGLImage::PictureBytes() - bytesBefore, fitting * largeBytes);
	CGLImage tooMany(large.data(), static_cast<int>(large.size()));
	EXPECT_TRUE(tooMany.IsNull()) << "past the bytes";
	held.clear();
	EXPECT_EQ(CGLImage::PictureBytes(), bytesBefore);
}

namespace
{

//! A 16 x 8 picture whose quarters (top-left, top-right, bottom-left, bottom-right) each hold one pixel's samples.
std::vector<uint8_t> Quarters16x8(const fixtures::PngWriter::Format& format, const std::vector<uint16_t> (&quarter)[4],
                                  const std::vector<fixtures::PngWriter::Chunk>& chunks = {})
{
	std::vector<uint16_t> samples;
	for (int y = 0; y < 8; ++y)
		for (int x = 0; x < 16; ++x)
		{
			const std::vector<uint16_t>& pixel = quarter[(y < 4 ? 0 : 2) + (x < 8 ? 0 : 1)];
			samples.insert(samples.end(), pixel.begin(), pixel.end());
		}
	return fixtures::PngWriter::picture(16, 8, format, samples, chunks);
}

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes)
{
	return bytes;
}

} // namespace

// Every colour type, bit depth and interlacing the decoder meets shows its pixels: transparency becomes alpha,
// 16-bit samples keep their high byte, grey stays grey, and only RGB without transparency stays RGB.
TEST_F(PngTexture, EveryStoredFormatShowsItsPixels)
{
	const Rgb kMagenta{255, 0, 255}; // the background, seen through transparent texels
	const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};
	const std::vector<fixtures::PngWriter::Chunk> fourColours = {
		{"PLTE", Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0})}, {"tRNS", Bytes({255, 255, 255, 0})}};
	const std::vector<fixtures::PngWriter::Chunk> opaqueColours = {
		{"PLTE", Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255})}};
	const struct
	{
		const char* what;
		fixtures::PngWriter::Format format;
		std::vector<uint16_t> quarter[4];
		std::vector<fixtures::PngWriter::Chunk> chunks;
		Rgb shown[4];
		Rgb outside;
	} cases[] = {
		{"8-bit RGB", {2, 8, false, 0, 0}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, {},
		 {kRed, kGreen, kBlue, kWhite}, kBlack},
		{"8-bit RGB, interlaced", {2, 8, true, 0, 0}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, {},
		 {kRed, kGreen, kBlue, kWhite}, kBlack},
		{"16-bit RGBA",
		 {6, 16, false, 0, 0},
		 {{0xFFFF, 0, 0, 0xFFFF}, {0, 0xFFFF, 0, 0xFFFF}, {0, 0, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0, 0}},
		 {},
		 {kRed, kGreen, kBlue, kMagenta},
		 kMagenta},
		{"16-bit RGB with a transparent colour",
		 {2, 16, false, 0, 0},
		 {{0xFFFF, 0, 0}, {0, 0xFFFF, 0}, {0, 0, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF}},
		 {{"tRNS", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}},
		 {kRed, kGreen, kBlue, kMagenta},
		 kMagenta},
		{"8-bit grey and alpha", {4, 8, false, 0, 0}, {{0x20, 255}, {0xE0, 255}, {0x80, 255}, {0x80, 0}}, {},
		 {{0x20, 0x20, 0x20}, {0xE0, 0xE0, 0xE0}, {0x80, 0x80, 0x80}, kMagenta}, kMagenta},
		{"2-bit grey with a transparent level, interlaced", {0, 2, true, 0, 0}, {{0}, {1}, {2}, {3}},
		 {{"tRNS", Bytes({0, 3})}}, {kBlack, {85, 85, 85}, {170, 170, 170}, kMagenta}, kMagenta},
		{"16-bit grey", {0, 16, false, 0, 0}, {{0}, {0xFFFF}, {0x8080}, {0x4040}}, {},
		 {kBlack, kWhite, {0x80, 0x80, 0x80}, {0x40, 0x40, 0x40}}, kMagenta},
		{"4-bit palette with transparency, interlaced", {3, 4, true, 0, 0}, {{0}, {1}, {2}, {3}}, fourColours,
		 {kRed, kGreen, kBlue, kMagenta}, kMagenta},
		{"8-bit palette", {3, 8, false, 0, 0}, {{0}, {1}, {2}, {3}}, opaqueColours, {kRed, kGreen, kBlue, kWhite},
		 kMagenta},
	};
	for (const auto& c : cases)
	{
		std::vector<uint8_t> png = Quarters16x8(c.format, c.quarter, c.chunks);
		ASSERT_FALSE(png.empty()) << c.what;
		testing::internal::CaptureStdout(); // grey and palette pictures are said not to be truecolour
		CGLImage image(reinterpret_cast<char*>(png.data()), static_cast<int>(png.size()));
		testing::internal::GetCapturedStdout();
		ASSERT_FALSE(image.IsNull()) << c.what;
		ASSERT_EQ(image.GetWidth(), 64) << c.what;
		view.draw(image.GetTextureName(), kMagenta);
		// The picture's rows are the square's last eight: quarters of 8 x 4 texels.
		EXPECT_EQ(view.texel(3, 57, 64, 64), c.shown[0]) << c.what << " top left";
		EXPECT_EQ(view.texel(12, 57, 64, 64), c.shown[1]) << c.what << " top right";
		EXPECT_EQ(view.texel(3, 61, 64, 64), c.shown[2]) << c.what << " bottom left";
		EXPECT_EQ(view.texel(12, 61, 64, 64), c.shown[3]) << c.what << " bottom right";
		EXPECT_EQ(view.texel(3, 40, 64, 64), c.outside) << c.what << " outside";
	}
}
