// Hostile image files: truncated and bit-flipped variants of every fixture load or fail quickly.
#include "IImageLoader.h"
#include "ImageFixtures.h"
#include "../LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace zaz
{
namespace test
{
namespace
{
//! Loads bytes through the fixture's loader and through the content test; any image must be whole.
void loadVariant(video::IImageLoader& loader, std::vector<u8> bytes, const char* name)
{
	io::IReadFile* file = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), name, false);
	loader.isALoadableFileFormat(file);
	file->seek(0);
	if (video::IImage* image = loader.loadImage(file))
	{
		const core::dimension2d<s32> size = image->getDimension();
		EXPECT_GT(size.Width, 0);
		EXPECT_GT(size.Height, 0);
		// Touch the last pixel so the sanitizers see any block smaller than its size says.
		image->getPixel(static_cast<u32>(size.Width - 1), static_cast<u32>(size.Height - 1));
		image->drop();
	}
	file->drop();
}

TEST(ImageFileRobustness, TruncatedAndBitFlippedFixturesLoadOrFail)
{
	const std::string folder = fixtureFolder();
	std::mt19937 random(20261212);
	LogCapture quiet;
	const auto start = std::chrono::steady_clock::now();
	for (const ImageFixture& fixture : ImageFixtures)
	{
		const std::string path = makeFixture(folder, fixture);
		ASSERT_FALSE(path.empty()) << fixture.file;
		const std::string content = readWholeFile(path);
		const std::vector<u8> original(content.begin(), content.end());
		video::IImageLoader* loader = fixture.createLoader();

		// Every cut in the first 200 bytes, then cuts spread over the rest.
		for (size_t cut = 0; cut < original.size(); cut += cut < 200 ? 1 : original.size() / 50 + 1)
			loadVariant(*loader, std::vector<u8>(original.begin(), original.begin() + static_cast<long>(cut)),
			            fixture.file);
		// Flips concentrated on the headers, where sizes and offsets live, and some anywhere.
		for (int variant = 0; variant < 150; ++variant)
		{
			std::vector<u8> flipped(original);
			const size_t span = variant % 2 ? flipped.size() : std::min<size_t>(flipped.size(), 64);
			for (int flips = 1 + variant % 4; flips > 0; --flips)
				flipped[random() % span] ^= static_cast<u8>(1u << (random() % 8));
			loadVariant(*loader, flipped, fixture.file);
		}
		loader->drop();
	}
	const auto seconds =
	    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
	RecordProperty("seconds", static_cast<int>(seconds));
}
} // namespace
} // namespace test
} // namespace zaz
