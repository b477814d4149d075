// Seeds of the image fuzz target: a small asymmetric picture in every format the engine writes, and the
// fixtures writers' run-length, palette and top-down variants the engine's writers do not make.
#include "FuzzSeeds.h"

#include "CImage.h"
#include "IImageWriter.h"
#include "IWriteFile.h"

#include "fixtures/ImageFileWriter.h"
#include "fixtures/PngWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace zaz;
using fixtures::ImageFileWriter;
using fixtures::PngWriter;

namespace
{
const s32 k_width = 5;
const s32 k_height = 3;

video::CImage* asymmetricPicture()
{
	video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(k_width, k_height));
	for (s32 y = 0; y < k_height; ++y)
		for (s32 x = 0; x < k_width; ++x)
			image->setPixel(u32(x), u32(y), video::SColor(u32(0x80 + 0x10 * y), u32(40 * x), u32(80 * y), u32(x * y * 9)));
	return image;
}

//! The picture as the engine's writer stores it, through a file in a folder of this process's own.
std::vector<uint8_t> written(video::IImageWriter* (*create)(), const char* extension)
{
	const std::filesystem::path path =
		std::filesystem::temp_directory_path() / ("zaz-image-seed-" + std::to_string(getpid()) + extension);
	video::IImageWriter* writer = create();
	video::CImage* image = asymmetricPicture();
	if (io::IWriteFile* file = io::createWriteFile(path.c_str(), false))
	{
		writer->writeImage(file, image, 90);
		file->drop();
	}
	image->drop();
	writer->drop();
	std::ifstream in(path, std::ios::binary);
	std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::filesystem::remove(path);
	return bytes;
}

std::vector<uint8_t> bmpRle8()
{
	ImageFileWriter::Bmp bmp;
	bmp.width = 4;
	bmp.height = -2;
	bmp.bitsPerPixel = 8;
	bmp.compression = 1;
	bmp.palette = {0x000000, 0xff0000, 0x00ff00, 0x0000ff};
	// A run of three, a literal pair, end of line; a delta, a run, end of picture.
	bmp.data = {3, 1, 0, 2, 2, 3, 0, 0, 0, 2, 1, 0, 2, 3, 0, 1};
	return ImageFileWriter::bmp(bmp).take();
}

std::vector<uint8_t> tgaPaletteRle()
{
	ImageFileWriter::Tga tga;
	tga.imageType = 9;
	tga.depth = 8;
	tga.width = 4;
	tga.height = 2;
	tga.descriptor = 0x20; // top-down
	tga.colorMapEntryBits = 24;
	tga.colorMap = {0, 0, 255, 0, 255, 0, 255, 0, 0};
	tga.data = {0x83, 1, 0x03, 0, 1, 2, 0};
	return ImageFileWriter::tga(tga).take();
}

//! A 5 x 3 PNG of samples that differ, stored as format says, with the chunks before and after its image data.
std::vector<uint8_t> pngWith(const PngWriter::Format& format, const std::vector<PngWriter::Chunk>& before,
                             const std::vector<PngWriter::Chunk>& after = {})
{
	const size_t channels = format.colourType == 2 ? 3 : format.colourType == 4 ? 2 : format.colourType == 6 ? 4 : 1;
	std::vector<uint16_t> samples(k_width * k_height * channels);
	const uint16_t top = uint16_t((1u << format.bitDepth) - 1);
	for (size_t i = 0; i < samples.size(); ++i)
		samples[i] = uint16_t(format.colourType == 3 ? i % 2 : (i * 40503u) & top);
	return PngWriter::picture(k_width, k_height, format, samples, before, after);
}

//! Text chunks of every kind, a profile, a suggested palette and unknown chunks, before and after the image
//! data: what the loader must skip without inflating or keeping it.
std::vector<uint8_t> pngWithTextChunks()
{
	const std::vector<PngWriter::Chunk> before = {
		PngWriter::text("Title", "a picture"),
		PngWriter::compressedText("Comment", std::string(20000, 'a')),
		PngWriter::internationalText("XML", std::string(20000, 'x'), true),
		PngWriter::internationalText("Author", "plain", false),
		PngWriter::colourProfile("icc", 100000),
		PngWriter::suggestedPalette("few", 40),
		{"huGe", std::vector<uint8_t>(64, 7)},
	};
	return pngWith({2, 8, false, 0, 0}, before, {PngWriter::compressedText("Comment", std::string(20000, 'b'))});
}

std::vector<uint8_t> psdPackBits()
{
	ImageFileWriter::Psd psd;
	psd.width = 3;
	psd.height = 2;
	psd.compression = 1;
	psd.planes = {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}, {9, 9, 9, 0, 0, 0}};
	return ImageFileWriter::psd(psd).take();
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	return {
		{"picture.bmp", written(video::createImageWriterBMP, ".bmp")},
		{"picture.jpg", written(video::createImageWriterJPG, ".jpg")},
		{"picture.pcx", written(video::createImageWriterPCX, ".pcx")},
		{"picture.png", written(video::createImageWriterPNG, ".png")},
		{"picture.ppm", written(video::createImageWriterPPM, ".ppm")},
		{"picture.psd", written(video::createImageWriterPSD, ".psd")},
		{"picture.tga", written(video::createImageWriterTGA, ".tga")},
		{"rle8.bmp", bmpRle8()},
		{"palette-rle.tga", tgaPaletteRle()},
		{"packbits.psd", psdPackBits()},
		{"alpha.png", PngWriter::rgba(2, 2, {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF102030})},
		{"text-chunks.png", pngWithTextChunks()},
		// A megabyte of zeros after the last row, in image-data chunks of 256 bytes.
		{"data-past-last-row.png", pngWith({2, 8, false, 1 << 20, 256}, {})},
		{"interlaced-palette.png",
		 pngWith({3, 4, true, 0, 0}, {{"PLTE", {255, 0, 0, 0, 0, 255}}, {"tRNS", {128}}})},
		{"interlaced-grey-alpha.png", pngWith({4, 16, true, 0, 0}, {})},
		{"grey.pgm", {'P', '5', '\n', '#', 'c', '\n', '2', ' ', '2', '\n', '2', '5', '5', '\n', 0, 80, 160, 255}},
	};
}
