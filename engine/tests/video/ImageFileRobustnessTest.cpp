// Hostile image files: truncated and bit-flipped variants of every fixture load whole or are refused; a
// cut file that loads keeps the size its header gives.
#include "IImageLoader.h"
#include "ImageFixtures.h"
#include "../LogCapture.h"

#include <gtest/gtest.h>

#include <random>

namespace zaz
{
namespace test
{
namespace
{
//! Loads bytes through the fixture's loader and through the content test: the size of the picture that
//! loads, which must be whole (the sanitizers see a block smaller than its size says when its last pixel
//! is read), or 0 x 0 for a refusal.
core::dimension2d<s32> loadVariant(video::IImageLoader& loader, std::vector<u8> bytes, const char* name,
                                   const std::string& variant)
{
	LogCapture quiet;
	io::IReadFile* file = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), name, false);
	loader.isALoadableFileFormat(file);
	file->seek(0);
	core::dimension2d<s32> size(0, 0);
	if (video::IImage* image = loader.loadImage(file))
	{
		size = image->getDimension();
		EXPECT_GT(size.Width, 0) << name << " " << variant;
		EXPECT_GT(size.Height, 0) << name << " " << variant;
		image->getPixel(static_cast<u32>(size.Width - 1), static_cast<u32>(size.Height - 1));
		image->drop();
	}
	file->drop();
	return size;
}

TEST(ImageFileRobustness, TruncatedAndBitFlippedFixturesLoadOrAreRefused)
{
	const std::string folder = fixtureFolder();
	std::mt19937 random(20261212);
	const core::dimension2d<s32> fixtureSize(FixtureWidth, FixtureHeight);
	for (const ImageFixture& fixture : ImageFixtures)
	{
		const std::string path = makeFixture(folder, fixture);
		ASSERT_FALSE(path.empty()) << fixture.file;
		const std::string content = readWholeFile(path);
		const std::vector<u8> original(content.begin(), content.end());
		video::IImageLoader* loader = fixture.createLoader();
		EXPECT_EQ(loadVariant(*loader, original, fixture.file, "whole"), fixtureSize) << fixture.file;

		// Every cut in the first 200 bytes, then cuts spread over the rest: refused, or the header's size.
		for (size_t cut = 0; cut < original.size(); cut += cut < 200 ? 1 : original.size() / 50 + 1)
		{
			const std::string variant = "cut at " + std::to_string(cut);
			const core::dimension2d<s32> size = loadVariant(
			    *loader, std::vector<u8>(original.begin(), original.begin() + static_cast<long>(cut)), fixture.file,
			    variant);
			if (size.Width != 0)
			{
				EXPECT_EQ(size, fixtureSize) << fixture.file << " " << variant;
			}
		}
		// Flips concentrated on the headers, where sizes and offsets live, and some anywhere.
		for (int variant = 0; variant < 150; ++variant)
		{
			std::vector<u8> flipped(original);
			const size_t span = variant % 2 ? flipped.size() : std::min<size_t>(flipped.size(), 64);
			for (int flips = 1 + variant % 4; flips > 0; --flips)
				flipped[random() % span] ^= static_cast<u8>(1u << (random() % 8));
			loadVariant(*loader, flipped, fixture.file, "flipped " + std::to_string(variant));
		}
		loader->drop();
	}
}
} // namespace
} // namespace test
} // namespace zaz
