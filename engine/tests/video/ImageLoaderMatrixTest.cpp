// Every loader against ImageMagick: files it made from one odd-sized source decode to its own pixels.
#include "CImage.h"
#include "ImageFixtures.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
// Runs the same check for each entry of ImageFixtures, with makeFixture supplying the file. The
// entry's loader is first asked about the file's name and content, then decodes it, and the image
// is compared with the pixels ImageMagick reads. Lossless fixtures must match pixel for pixel,
// lossy ones only to 40 dB.
class ImageLoaderMatrix : public ::testing::TestWithParam<ImageFixture>
{
};

TEST_P(ImageLoaderMatrix, DecodesWhatImageMagickDecodes)
{
	const ImageFixture& fixture = GetParam();
	const std::string folder = fixtureFolder();
	const std::string path = makeFixture(folder, fixture);
	ASSERT_FALSE(path.empty()) << "ImageMagick could not make " << fixture.file;

	video::IImageLoader* loader = fixture.createLoader();
	EXPECT_TRUE(loader->isALoadableFileExtension(fixture.file));
	io::IReadFile* file = io::createReadFile(path.c_str());
	ASSERT_NE(file, nullptr);
	// loadWith opens the path again, so the position this content test leaves in the file cannot
	// affect the decoding.
	EXPECT_EQ(loader->isALoadableFileFormat(file), fixture.recognisedByContent);
	file->drop();

	video::IImage* image = loadWith(*loader, path);
	loader->drop();
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), fixture.format);
	ASSERT_EQ(image->getDimension(), core::dimension2d<s32>(FixtureWidth, FixtureHeight));

	const RGBAPixels reference =
	    magickPixels(fixture.compareWithSource ? fixtureSource(folder, fixture) : path, FixtureWidth, FixtureHeight);
	// A failed conversion gives another byte count, and RGBAPixels::at would then index past the
	// vector.
	ASSERT_EQ(reference.bytes.size(), size_t(FixtureWidth * FixtureHeight * 4));
	if (fixture.lossy)
		EXPECT_GE(psnr(image, reference), 40.0);
	else
	{
		std::string firstDifference;
		EXPECT_EQ(countDifferences(image, reference, &firstDifference), 0) << firstDifference;
	}
	image->drop();
}

INSTANTIATE_TEST_SUITE_P(ImageMagickFiles, ImageLoaderMatrix, ::testing::ValuesIn(ImageFixtures),
                         [](const ::testing::TestParamInfo<ImageFixture>& info) {
	                         // GoogleTest allows only letters, digits and underscores in parameter
	                         // names, so a.png has to become a_png.
	                         std::string name = info.param.file;
	                         for (char& c : name)
		                         if (c == '.')
			                         c = '_';
	                         return name;
                         });
} // namespace
} // namespace test
} // namespace zaz
