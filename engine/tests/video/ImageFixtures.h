// The image files of the loader tests: one odd-sized source converted by ImageMagick into every format
// and variant the loaders read.
#ifndef ZAZ_TESTS_IMAGE_FIXTURES_H
#define ZAZ_TESTS_IMAGE_FIXTURES_H

#include "ImageTestSupport.h"

#include <functional>
#include <ostream>

#include <unistd.h>

namespace zaz
{
namespace test
{
const s32 FixtureWidth = 37;
const s32 FixtureHeight = 23;

struct ImageFixture
{
	const char* file;
	//! ImageMagick arguments between the source and the output name; "srca" sources have alpha.
	const char* conversion;
	bool alphaSource;
	video::IImageLoader* (*createLoader)();
	video::ECOLOR_FORMAT format;
	bool lossy;
	//! False for files without the signature the content test looks for (TGA without footer).
	bool recognisedByContent = true;
	//! Compare with ImageMagick's reading of the source instead of the file: its reading of the merged
	//! image of a PSD with alpha does not give back the stored colours.
	bool compareWithSource = false;
};

inline std::ostream& operator<<(std::ostream& out, const ImageFixture& fixture) { return out << fixture.file; }

const ImageFixture ImageFixtures[] = {
    {"b1.bmp", "-monochrome bmp3:", false, video::createImageLoaderBMP, video::ECF_A1R5G5B5, false},
    {"b4.bmp", "-colors 16 -type palette bmp3:", false, video::createImageLoaderBMP, video::ECF_A1R5G5B5, false},
    {"b8.bmp", "-colors 200 -type palette bmp3:", false, video::createImageLoaderBMP, video::ECF_A1R5G5B5, false},
    {"b8rle.bmp", "-colors 200 -type palette -compress RLE bmp3:", false, video::createImageLoaderBMP,
     video::ECF_A1R5G5B5, false},
    {"b24.bmp", "-type truecolor bmp3:", false, video::createImageLoaderBMP, video::ECF_R8G8B8, false},
    {"b32.bmp", "-define bmp3:alpha=true bmp3:", true, video::createImageLoaderBMP, video::ECF_A8R8G8B8, false},
    {"p24.pcx", "-type truecolor pcx:", false, video::createImageLoaderPCX, video::ECF_R8G8B8, false},
    {"p8.pcx", "-colors 200 -type palette pcx:", false, video::createImageLoaderPCX, video::ECF_A1R5G5B5, false},
    {"grey.png", "-colorspace gray -type grayscale png:", false, video::createImageLoaderPNG, video::ECF_R8G8B8,
     false},
    {"palette.png", "-colors 60 png8:", true, video::createImageLoaderPNG, video::ECF_A8R8G8B8, false},
    {"rgba.png", "png32:", true, video::createImageLoaderPNG, video::ECF_A8R8G8B8, false},
    {"deep.png", "-depth 16 png64:", true, video::createImageLoaderPNG, video::ECF_A8R8G8B8, false},
    {"photo.jpg", "-quality 95 jpg:", false, video::createImageLoaderJPG, video::ECF_R8G8B8, true},
    {"p1.pbm", "-monochrome -compress none pbm:", false, video::createImageLoaderPPM, video::ECF_A1R5G5B5, false},
    {"p2.pgm", "-colorspace gray -depth 8 -compress none pgm:", false, video::createImageLoaderPPM,
     video::ECF_A8R8G8B8, false},
    {"p3.ppm", "-depth 8 -compress none ppm:", false, video::createImageLoaderPPM, video::ECF_A8R8G8B8, false},
    {"p4.pbm", "-monochrome pbm:", false, video::createImageLoaderPPM, video::ECF_A1R5G5B5, false},
    {"p5.pgm", "-colorspace gray -depth 8 pgm:", false, video::createImageLoaderPPM, video::ECF_A8R8G8B8, false},
    {"p6.ppm", "-depth 8 ppm:", false, video::createImageLoaderPPM, video::ECF_A8R8G8B8, false},
    {"raw.psd", "-type truecolor -compress none psd:", false, video::createImageLoaderPSD, video::ECF_A8R8G8B8,
     false},
    {"rle.psd", "-type truecolor -compress RLE psd:", false, video::createImageLoaderPSD, video::ECF_A8R8G8B8, false},
    {"rlealpha.psd", "-compress RLE psd:", true, video::createImageLoaderPSD, video::ECF_A8R8G8B8, false, true, true},
    {"t2.tga", "-type truecolor tga:", false, video::createImageLoaderTGA, video::ECF_R8G8B8, false, false},
    {"t2top.tga", "-type truecolor -orient TopLeft tga:", false, video::createImageLoaderTGA, video::ECF_R8G8B8,
     false, false},
    {"t10.tga", "-type truecolor -compress RLE tga:", false, video::createImageLoaderTGA, video::ECF_R8G8B8, false,
     false},
    {"t10top.tga", "-compress RLE -orient TopLeft tga:", true, video::createImageLoaderTGA, video::ECF_A8R8G8B8,
     false, false},
};

//! The folder the fixtures are kept in between test runs (ImageMagick is slow at palette reduction): under
//! the working folder, named by a hash of every conversion, so a changed table makes a new folder.
inline std::string fixtureFolder()
{
	std::string recipe = std::to_string(FixtureWidth) + "x" + std::to_string(FixtureHeight);
	for (const ImageFixture& fixture : ImageFixtures)
		recipe += std::string(fixture.file) + fixture.conversion;
	const std::string folder = "image-fixtures-" + std::to_string(std::hash<std::string>()(recipe) % 1000000007u);
	std::filesystem::create_directories(folder);
	return std::filesystem::absolute(folder).string();
}

//! Runs one ImageMagick conversion (its arguments end with the output format prefix) into target through a
//! temporary name, so that test processes running at the same time never see a half-written file.
inline bool convertOnce(const std::string& arguments, const std::string& target)
{
	if (std::filesystem::exists(target))
		return true;
	const std::string partial = target + ".part" + std::to_string(::getpid());
	if (!runCommand(MagickConvert + " " + arguments + "'" + partial + "'"))
		return false;
	std::filesystem::rename(partial, target);
	return true;
}

//! The two sources: an opaque plasma and the same with a vertical alpha ramp.
inline bool makeFixtureSources(const std::string& folder)
{
	const std::string size = std::to_string(FixtureWidth) + "x" + std::to_string(FixtureHeight);
	return convertOnce("-size " + size + " -seed 7 plasma:red-blue -depth 8 -type TrueColor png:", folder + "/src.png") &&
	       convertOnce("'" + folder + "/src.png' \\( -size " + size +
	                       " gradient:white-gray20 \\) -alpha off -compose copy_opacity -composite"
	                       " -type TrueColorAlpha png:",
	                   folder + "/srca.png");
}

inline std::string fixtureSource(const std::string& folder, const ImageFixture& fixture)
{
	return folder + (fixture.alphaSource ? "/srca.png" : "/src.png");
}

//! The fixture's file, converted from its source when not made before; empty when ImageMagick fails.
inline std::string makeFixture(const std::string& folder, const ImageFixture& fixture)
{
	const std::string target = folder + "/" + fixture.file;
	if (!makeFixtureSources(folder) ||
	    !convertOnce("'" + fixtureSource(folder, fixture) + "' " + fixture.conversion, target))
		return std::string();
	return target;
}
} // namespace test
} // namespace zaz

#endif
