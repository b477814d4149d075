// NewsPicture: the picture of the online menu's news as the picture cache keeps it, "ad.png" in its folder, where
// the menu reads it: 200 x 146 pixels of one orange, with the chunks a road gives it, and where the menu shows it.
#ifndef TESTS_NEWS_PICTURE_H
#define TESTS_NEWS_PICTURE_H

#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/PngWriter.h"

#include <cstdint>
#include <filesystem>
#include <vector>

//! The news picture's bytes: its orange rows stored as `format` says, `chunks` before them.
inline std::vector<uint8_t> newsPicture(const std::vector<fixtures::PngWriter::Chunk>& chunks,
                                        const fixtures::PngWriter::Format& format = {2, 8, false, 0, 0})
{
	std::vector<uint16_t> samples;
	for (int i = 0; i < 200 * 146; ++i)
		samples.insert(samples.end(), {240, 128, 8});
	return fixtures::PngWriter::picture(200, 146, format, samples, chunks);
}

//! Writes the bytes as the cache's news picture, its folder made first; false when they were not written.
inline bool cacheNewsPicture(const DemoDataGame& game, const std::vector<uint8_t>& bytes)
{
	std::filesystem::create_directory(game.cachePath(""));
	return fixtures::ByteWriter().bytes(bytes).saveTo(game.cachePath("ad.png"));
}

//! The online menu shows it below alice's avatar.
inline AreaExpectation newsPictureShown()
{
	return {"the news picture", {20, 200, 150, 100}, 240, 128, 8, 12, 5001};
}

#endif
