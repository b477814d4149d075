// Software indexed images from texture records: palettes, indices, the mask record, palette edits, and
// records too short for what they announce.
#include "CKestraIndexedImage.h"
#include "CKestraMemoryStream.h"

#include "fixtures/GtxWriter.h"

#include <gtest/gtest.h>

using fixtures::GtxWriter;
using kestra::CKestraIndexedImage;
using kestra::CKestraMemoryStream;

namespace
{

//! A 3 x 2 record with two palettes: palette 0 entry i = 0x100 + i, palette 1 entry i = 0x200 + i.
std::vector<uint8_t> Record(const std::vector<uint8_t>& indices)
{
	// The palettes lie one after the other, 256 entries each, and p starts at 1 so that no value
	// occurs twice: palette 0 ends at 0x1FF and palette 1 starts at 0x200. A read from the wrong
	// palette therefore shows.
	std::vector<uint16_t> palettes;
	for (int p = 1; p <= 2; ++p)
		for (int i = 0; i < 256; ++i)
			palettes.push_back(static_cast<uint16_t>(p * 0x100 + i));
	return GtxWriter::record(0x8B97, 0, 3, 2, GtxWriter::palettedData(palettes, indices), 2);
}

} // namespace

TEST(IndexedImage, ReadsPalettesAndIndicesAndItsMask)
{
	std::vector<uint8_t> bytes = Record({1, 2, 3, 4, 5, 6});
	// The mask is a second whole record behind the first. The image's constructor must leave the
	// stream at its start, since LoadMaskBitmap goes on reading from there.
	const std::vector<uint8_t> mask = Record({9, 8, 7, 6, 5, 4});
	bytes.insert(bytes.end(), mask.begin(), mask.end());
	CKestraMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
	CKestraIndexedImage image(stream);
	// A failed read leaves no pixels, so this stops the test before GetPixels() is indexed below.
	ASSERT_EQ(image.GetWidth(), 3);
	EXPECT_EQ(image.GetHeight(), 2);
	EXPECT_EQ(image.GetBitsPerPixel(), 8);
	EXPECT_EQ(image.GetPaletteCount(), 2);
	EXPECT_EQ(image.GetPaletteSize(), 512);
	EXPECT_EQ(image.GetPixels()[4], 5);
	EXPECT_EQ(image.GetPaletteEntry(1, 7), 0x207);
	EXPECT_EQ(image.GetPaletteEntry(2, 0), 0) << "no third palette";

	ASSERT_TRUE(image.LoadMaskBitmap(stream));
	EXPECT_EQ(std::vector<uint8_t>(image.GetMask(), image.GetMask() + 6), (std::vector<uint8_t>{9, 8, 7, 6, 5, 4}));

	// 0xRRGGBB is packed to 565 in palette 0: 31 << 11 | 32 << 5 | 8 = 0xFC08.
	image.SetPaletteColor(0xFF8040, 3);
	EXPECT_EQ(image.GetPaletteEntry(0, 3), (0xFF >> 3) << 11 | (0x80 >> 2) << 5 | 0x40 >> 3);
	const uint16_t entries[3] = {0xAAAA, 0xBBBB, 0xCCCC};
	image.MergePal(254, entries, 3); // the third would fall past palette 0
	EXPECT_EQ(image.GetPaletteEntry(0, 255), 0xBBBB);
	EXPECT_EQ(image.GetPaletteEntry(1, 0), 0x200);
}

TEST(IndexedImage, RecordsShorterThanTheirDataGiveAnEmptyImage)
{
	const std::vector<uint8_t> bytes = Record({1, 2, 3, 4, 5, 6});
	// The cuts fall before the first byte, one short of the 12-byte header, one short of the 1024
	// palette bytes (2 x 256 x 2), and one short of the whole record.
	for (size_t length : {size_t(0), size_t(11), size_t(12 + 1023), bytes.size() - 1})
	{
		CKestraMemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<int>(length));
		CKestraIndexedImage image(stream);
		EXPECT_EQ(image.GetWidth(), 0) << length;
		EXPECT_EQ(image.GetPixels(), nullptr) << length;
		EXPECT_EQ(image.GetPalette(), nullptr) << length;
	}
	// The whole record does load, so the failure below comes from the mask's empty stream alone.
	CKestraMemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
	CKestraIndexedImage image(stream);
	CKestraMemoryStream none(nullptr, 0);
	EXPECT_FALSE(image.LoadMaskBitmap(none));
	EXPECT_EQ(image.GetMask(), nullptr);
}
