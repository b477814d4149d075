// Pictures carrying hostile chunks (hundreds of text chunks, compressed text, profile and image-data bombs)
// decode to their pixels, read back through the texture, while the decoder's memory and reading stay bounded;
// damaged pictures are refused with a line on standard error.
#include "CGLImage.h"
#include "CKestraPngDecoder.h"
#include "TextureView.h"

#include "fixtures/PngWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

using fixtures::PngWriter;
using kestra::CGLImage;
using kestra::CKestraPngDecoder;
using kestra_tests::Rgb;

namespace
{

//! What libpng may hold while it decodes any of these pictures: a twentieth of what the least of their chunks take.
const size_t kLibraryBound = 128 * 1024;

//! A 48 x 48 RGB picture: top-left quarter red, top-right quarter green, bottom half blue.
std::vector<uint16_t> QuarterSamples()
{
	std::vector<uint16_t> samples;
	for (int y = 0; y < 48; ++y)
		for (int x = 0; x < 48; ++x)
		{
			const bool top = y < 24, left = x < 24;
			samples.insert(samples.end(), {uint16_t(top && left ? 255 : 0), uint16_t(top && !left ? 255 : 0),
			                               uint16_t(top ? 0 : 255)});
		}
	return samples;
}

std::vector<uint8_t> Quarters(const std::vector<PngWriter::Chunk>& before, const std::vector<PngWriter::Chunk>& after,
                              PngWriter::Format format = {2, 8, false, 0, 0})
{
	return PngWriter::picture(48, 48, format, QuarterSamples(), before, after);
}

std::vector<PngWriter::Chunk> Copies(const PngWriter::Chunk& chunk, int count)
{
	return std::vector<PngWriter::Chunk>(size_t(count), chunk);
}

//! Chunks that libpng's defaults keep or inflate: each case holds at least 2.3 MB once read.
struct HostileCase
{
	const char* what;
	std::vector<PngWriter::Chunk> before;
	std::vector<PngWriter::Chunk> after;
};

std::vector<HostileCase> HostileCases()
{
	const std::string page(7800, 'x');
	const std::string megabytes(7900000, 'a'); // under libpng's default limit of 8,000,000 bytes a chunk
	const PngWriter::Chunk bomb = PngWriter::compressedText("Comment", megabytes);
	return {
		{"300 iTXt chunks", Copies(PngWriter::internationalText("Comment", page, false), 300), {}},
		{"400 zTXt bombs", Copies(bomb, 400), {}},
		{"100 compressed iTXt bombs", Copies(PngWriter::internationalText("XML", megabytes, true), 100), {}},
		{"1000 tEXt chunks", Copies(PngWriter::text("Title", page), 1000), {}},
		{"an iCCP profile bomb", {PngWriter::colourProfile("icc", 7900000)}, {}},
		{"100 sPLT chunks", Copies(PngWriter::suggestedPalette("many", 10000), 100), {}},
		{"300 unknown chunks", Copies({"huGe", std::vector<uint8_t>(8000, 7)}, 300), {}},
		{"400 zTXt bombs after the image", {}, Copies(bomb, 400)},
	};
}

class PictureChunks : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(view.create()) << view.error(); }

	//! The picture's texture shows the quarters in its last 48 rows; the RGB texture is black elsewhere.
	void ExpectQuarters(const std::vector<uint8_t>& png, const std::string& what)
	{
		std::vector<uint8_t> bytes = png;
		CGLImage image(reinterpret_cast<char*>(bytes.data()), int(bytes.size()));
		ASSERT_FALSE(image.IsNull()) << what;
		ASSERT_EQ(image.GetWidth(), 64) << what;
		view.draw(image.GetTextureName(), Rgb{255, 0, 255});
		EXPECT_EQ(view.texel(10, 16 + 10, 64, 64), (Rgb{255, 0, 0})) << what;
		EXPECT_EQ(view.texel(36, 16 + 10, 64, 64), (Rgb{0, 255, 0})) << what;
		EXPECT_EQ(view.texel(10, 16 + 40, 64, 64), (Rgb{0, 0, 255})) << what;
		EXPECT_EQ(view.texel(56, 16 + 40, 64, 64), (Rgb{0, 0, 0})) << what;
	}

	kestra_tests::TextureView view;
};

} // namespace

TEST_F(PictureChunks, ChunksThePictureDoesNotNeedAreNeitherInflatedNorKept)
{
	for (const HostileCase& c : HostileCases())
	{
		const std::vector<uint8_t> png = Quarters(c.before, c.after);
		CKestraPngDecoder::Picture picture;
		ASSERT_TRUE(CKestraPngDecoder::Decode(png.data(), png.size(), 2048, 64, picture)) << c.what;
		EXPECT_LT(picture.libraryPeakBytes, kLibraryBound) << c.what;
		ExpectQuarters(png, c.what);
	}
}

TEST_F(PictureChunks, NothingAfterTheLastRowIsRead)
{
	// The chunks after the image data, and image data past the last row split over chunks of 4 KiB whose
	// zeros would inflate to 64 MiB, are never handed to libpng.
	const std::vector<uint8_t> plain = Quarters({}, {});
	const size_t end = plain.size() - 12; // the end chunk's place
	const PngWriter::Chunk text = PngWriter::compressedText("Comment", std::string(1 << 20, 'a'));
	const std::vector<uint8_t> trailing = Quarters({}, Copies(text, 50));
	CKestraPngDecoder::Picture picture;
	ASSERT_TRUE(CKestraPngDecoder::Decode(trailing.data(), trailing.size(), 2048, 64, picture));
	EXPECT_LE(picture.bytesRead, end);
	ExpectQuarters(trailing, "text after the image");

	const size_t firstImageChunkEnd = 8 + 25 + 12 + 4096;
	const std::vector<uint8_t> bomb = Quarters({}, {}, {2, 8, false, size_t(64) << 20, 4096});
	ASSERT_GT(bomb.size(), 10 * firstImageChunkEnd);
	ASSERT_TRUE(CKestraPngDecoder::Decode(bomb.data(), bomb.size(), 2048, 64, picture));
	EXPECT_LE(picture.bytesRead, firstImageChunkEnd);
	EXPECT_LT(picture.libraryPeakBytes, kLibraryBound);
	ExpectQuarters(bomb, "image data past the last row");
}

TEST_F(PictureChunks, TheWidestPictureDecodesWithinLibpngsMemory)
{
	// 2048 pixels of 16-bit RGBA, interlaced: the widest rows libpng works on.
	std::vector<uint16_t> samples;
	for (int y = 0; y < 4; ++y)
		for (int x = 0; x < 2048; ++x)
			samples.insert(samples.end(), {uint16_t(x < 1024 ? 0xFFFF : 0), 0, uint16_t(y < 2 ? 0 : 0xFFFF), 0xFFFF});
	const std::vector<uint8_t> png = PngWriter::picture(2048, 4, {6, 16, true, 0, 0}, samples);
	CKestraPngDecoder::Picture picture;
	ASSERT_TRUE(CKestraPngDecoder::Decode(png.data(), png.size(), 2048, 4, picture));
	EXPECT_LT(picture.libraryPeakBytes, kLibraryBound);
	ASSERT_EQ(picture.bytesPerPixel, 4);
	ASSERT_EQ(picture.rows.size(), size_t(4) * 2048 * 4);
	const uint8_t* lastRow = picture.rows.data() + size_t(3) * 2048 * 4;
	EXPECT_EQ(std::vector<uint8_t>(lastRow, lastRow + 4), (std::vector<uint8_t>{0xFF, 0, 0xFF, 0xFF}));
	EXPECT_EQ(std::vector<uint8_t>(lastRow + 2047 * 4, lastRow + 2048 * 4), (std::vector<uint8_t>{0, 0, 0xFF, 0xFF}));
	EXPECT_EQ(picture.rows[4 * 1500 + 2], 0) << "the first row's blue";
}

TEST_F(PictureChunks, DamagedPicturesAreRefusedAndSaid)
{
	const std::vector<uint8_t> good = Quarters({}, {});
	const size_t imageData = 8 + 25 + 8; // the first byte of the image data
	const size_t crcOfLastImageData = good.size() - 12 - 4; // before the end chunk
	auto damaged = [&](size_t at, uint8_t value) {
		std::vector<uint8_t> bytes = good;
		bytes[at] = value;
		return bytes;
	};
	// Rows the stream does not hold: a header that claims 60 rows for 48 rows of data.
	std::vector<uint8_t> taller = PngWriter::picture(48, 48, {2, 8, false, 0, 0}, QuarterSamples());
	taller[23] = 60;
	const uint32_t crc = uint32_t(crc32(0, taller.data() + 12, 17));
	for (int i = 0; i < 4; ++i)
		taller[29 + i] = uint8_t(crc >> (24 - 8 * i));
	const struct
	{
		const char* what;
		std::vector<uint8_t> bytes;
	} cases[] = {
		{"a damaged header", damaged(29, uint8_t(good[29] ^ 1))},
		{"damaged image data", damaged(imageData + 20, uint8_t(good[imageData + 20] ^ 0x55))},
		{"rows the data does not hold", taller},
		{"an unknown critical chunk", Quarters({{"HUGE", {1, 2, 3}}}, {})},
		{"no pixels", damaged(19, 0)},
		{"cut in its image data", std::vector<uint8_t>(good.begin(), good.begin() + long(imageData + 30))},
		{"a damaged CRC of the image data that holds the last row",
		 damaged(crcOfLastImageData, uint8_t(good[crcOfLastImageData] ^ 1))},
	};
	for (const auto& c : cases)
	{
		CKestraPngDecoder::Picture picture;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(CKestraPngDecoder::Decode(c.bytes.data(), c.bytes.size(), 2048, 64, picture)) << c.what;
		EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("kestra: PNG picture refused: ", 0), 0u) << c.what;
		EXPECT_TRUE(picture.rows.empty()) << c.what;
	}

	// A damaged text chunk is dropped; the picture stays.
	std::vector<uint8_t> text = Quarters({PngWriter::text("Title", "hello")}, {});
	text[8 + 25 + 8 + 7] ^= 1;
	ExpectQuarters(text, "a damaged text chunk");
}
