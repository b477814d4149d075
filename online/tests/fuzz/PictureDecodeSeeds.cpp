// Seeds of the picture fuzz target: every colour type, bit depth and interlacing, with a palette and its
// transparency, text chunks of every kind (compressed ones inflating far past their size), a colour profile,
// suggested palettes, unknown chunks, and image data past the last row split over chunks.
#include "FuzzSeeds.h"

#include "fixtures/PngWriter.h"

using fixtures::PngWriter;

namespace
{
//! A width x height picture of the format whose samples count up, wrapped within the bit depth.
std::vector<uint8_t> Picture(int width, int height, PngWriter::Format format, int channels,
                             const std::vector<PngWriter::Chunk>& before = {},
                             const std::vector<PngWriter::Chunk>& after = {})
{
	std::vector<uint16_t> samples;
	const uint32_t top = format.colourType == 3 ? 3u : (1u << format.bitDepth) - 1;
	for (int i = 0; i < width * height * channels; ++i)
		samples.push_back(uint16_t(uint32_t(i * 37) % (top + 1)));
	return PngWriter::picture(width, height, format, samples, before, after);
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	const std::vector<PngWriter::Chunk> palette = {{"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0}},
	                                               {"tRNS", {255, 128, 255, 0}}};
	const std::vector<PngWriter::Chunk> texts = {
		PngWriter::text("Title", "a picture"), PngWriter::compressedText("Comment", std::string(64 * 1024, 'a')),
		PngWriter::internationalText("XML", std::string(32 * 1024, 'x'), true),
		PngWriter::internationalText("Author", "someone", false)};
	return {
		{"rgba.png", Picture(5, 3, {6, 8, false, 0, 0}, 4)},
		{"rgb-texts.png", Picture(4, 4, {2, 8, false, 0, 0}, 3, texts, texts)},
		{"grey-2bit-interlaced.png", Picture(9, 10, {0, 2, true, 0, 0}, 1, {{"tRNS", {0, 3}}})},
		{"palette-4bit-interlaced.png", Picture(9, 10, {3, 4, true, 0, 0}, 1, palette)},
		{"rgba-16bit.png", Picture(3, 2, {6, 16, false, 0, 0}, 4)},
		{"grey-alpha.png", Picture(2, 2, {4, 8, false, 0, 0}, 2)},
		{"rgb-profile.png", Picture(2, 2, {2, 8, false, 0, 0}, 3, {PngWriter::colourProfile("icc", 100000)})},
		{"rgb-palettes-unknown.png",
		 Picture(2, 2, {2, 8, false, 0, 0}, 3, {PngWriter::suggestedPalette("some", 40), {"prVt", {1, 2, 3, 4}}})},
		{"rgb-data-past-rows.png", Picture(3, 3, {2, 8, false, 256 * 1024, 64}, 3)},
	};
}
