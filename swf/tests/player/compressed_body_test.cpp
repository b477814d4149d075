// A large compressed movie read on the reading thread and on the definition's loader thread: the definition that
// was written, and for truncated and damaged files the same definition and the same log either way.
#include "movie_test_support.h"

#include "display/matrix.h"
#include "player/place_object_2.h"
#include "player/remove_object_2.h"

#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using fixtures::SwfPlace;
using fixtures::SwfWriter;

namespace
{
const int k_frames = 6000;
const int k_images = 16;

struct placement
{
	int depth, x, y;
};

//! A tag without loader, sixteen native images of 64 KB random bytes, then frames that each place a named clip at a random spot and
//! remove the one placed before: about 1.3 MB inflated, so the worker's ring turns over several times.
//! What was placed is kept for the checks.
std::vector<uint8_t> busy_movie(std::vector<placement>* placed)
{
	std::mt19937 random(29);
	SwfWriter writer(10, {0, 9600, 0, 6400}, 30.0, k_frames);
	writer.tag(255, {1, 2, 3}); // logged by the loader before any inflation failure is met
	for (int image = 0; image < k_images; ++image)
	{
		std::vector<uint8_t> pixels(64 * 1024);
		for (uint8_t& p : pixels)
			p = static_cast<uint8_t>(random());
		writer.nativeImage(static_cast<uint16_t>(1000 + image), 128, 128, false, pixels);
	}
	for (int frame = 0; frame < k_frames; ++frame)
	{
		SwfPlace place;
		place.depth = static_cast<uint16_t>(1 + frame % 40);
		place.characterId = 1000 + frame % k_images;
		place.hasMatrix = true;
		place.matrix.translateX = static_cast<int32_t>(random() % 9600);
		place.matrix.translateY = static_cast<int32_t>(random() % 6400);
		const std::string name = "clip" + std::to_string(frame);
		place.name = name.c_str();
		placed->push_back({place.depth, place.matrix.translateX, place.matrix.translateY});
		writer.placeObject2(place).frameLabel("f" + std::to_string(frame));
		if (frame > 0)
			writer.removeObject2(placed->at(size_t(frame - 1)).depth);
		writer.showFrame();
	}
	return writer.end().cws();
}

//! The definition as lines: header values, every frame's tags, labels and images.
std::vector<std::string> describe(swf::movie_def_impl* movie)
{
	std::vector<std::string> lines;
	lines.push_back("frames " + std::to_string(movie->get_frame_count()) + " loaded " +
	                std::to_string(movie->get_loading_frame()) + " bytes " + std::to_string(movie->get_loaded_bytes()));
	for (int frame = 0; frame < movie->get_loading_frame(); ++frame)
	{
		const swf::array<swf::execute_tag*>& tags = *movie->get_playlist(frame);
		std::string line = std::to_string(frame) + ":";
		for (int i = 0; i < tags.size(); ++i)
		{
			if (tags[i]->is_remove_tag())
			{
				line += " remove " + std::to_string(static_cast<swf::remove_object_2*>(tags[i])->m_depth);
				continue;
			}
			const swf::place_object_2* place = static_cast<const swf::place_object_2*>(tags[i]);
			const swf::matrix* m = place->get_matrix();
			line += " place " + std::to_string(place->get_depth()) + " " + std::to_string(place->get_character_id()) +
			        " " + (m != nullptr ? std::to_string(int(m->m_[0][2])) + "," + std::to_string(int(m->m_[1][2])) : "-") +
			        " " + (place->get_name() != nullptr ? place->get_name() : "-");
		}
		int labelled = -1;
		line += movie->get_labeled_frame(("f" + std::to_string(frame)).c_str(), &labelled) ? " label " + std::to_string(labelled) : "";
		lines.push_back(line);
	}
	for (int image = 0; image < k_images; ++image)
		lines.push_back("image " + std::to_string(image) + (movie->get_bitmap_character(1000 + image) != nullptr ? " yes" : " no"));
	return lines;
}

struct load_result
{
	std::vector<std::string> definition;
	std::vector<std::string> log;
};

//! Loads the file in memory, in place or on the loader thread.
load_result load(const std::vector<uint8_t>& file, bool on_loader_thread)
{
	swf::ensure_loaders_registered();
	movie_test::log_capture log;
	swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
	swf::rt_file* in = new swf::rt_file(swf::rt_file::memory_buffer, int(file.size()), const_cast<uint8_t*>(file.data()));
	if (on_loader_thread)
	{
		movie->read_on_loader_thread(in);
		movie->wait_until_loaded();
	}
	else
		movie->read(in);
	return {describe(movie.get_ptr()), log.lines()};
}

class CompressedBody : public testing::Test
{
protected:
	static void SetUpTestSuite() { s_file = busy_movie(&s_placed); }
	static std::vector<uint8_t> s_file;
	static std::vector<placement> s_placed;
};
std::vector<uint8_t> CompressedBody::s_file;
std::vector<placement> CompressedBody::s_placed;
} // namespace

TEST_F(CompressedBody, TheBodyGivesTheDefinitionThatWasWritten)
{
	const load_result here = load(s_file, false);
	EXPECT_EQ(here.log, std::vector<std::string>{"*** no tag loader for type 255\n"});
	ASSERT_EQ(here.definition.size(), size_t(1 + k_frames + k_images));
	EXPECT_EQ(here.definition[0], "frames 6000 loaded 6000 bytes " +
	                                   std::to_string((s_file[4] | s_file[5] << 8 | s_file[6] << 16) - 8));
	for (int frame : {0, 1, 2999, k_frames - 1})
	{
		const placement& p = s_placed[size_t(frame)];
		std::string expected = std::to_string(frame) + ": place " + std::to_string(p.depth) + " " +
		                       std::to_string(1000 + frame % k_images) + " " + std::to_string(p.x) + "," +
		                       std::to_string(p.y) + " clip" + std::to_string(frame);
		if (frame > 0)
			expected += " remove " + std::to_string(s_placed[size_t(frame - 1)].depth);
		EXPECT_EQ(here.definition[size_t(1 + frame)], expected + " label " + std::to_string(frame));
	}
	EXPECT_EQ(here.definition.back(), "image 15 yes");

	const load_result on_loader_thread = load(s_file, true);
	EXPECT_EQ(on_loader_thread.definition, here.definition);
	EXPECT_EQ(on_loader_thread.log, here.log);
}

TEST_F(CompressedBody, DamagedBodiesGiveTheSameDefinitionAndLogEitherWay)
{
	std::vector<uint8_t> truncated(s_file.begin(), s_file.begin() + std::ptrdiff_t(s_file.size() * 3 / 4));
	std::vector<uint8_t> damaged = s_file;
	for (size_t i = damaged.size() - 3000; i < damaged.size() - 2960; ++i)
		damaged[i] = 0xFF; // in the compressed tags after the images
	std::vector<uint8_t> damaged_start = s_file;
	for (size_t i = 12; i < 52; ++i)
		damaged_start[i] = 0xFF; // the first block, which holds the frame header
	std::vector<uint8_t> bad_check = s_file;
	bad_check.back() ^= 0x01;
	const struct
	{
		const char* what;
		const std::vector<uint8_t>* file;
		const char* error;
		size_t error_line; // after the loader's line for the tag it met first, or before it
	} cases[] = {
		{"truncated", &truncated, "error: zlib_adapter: compressed stream is truncated\n", 1},
		{"damaged tags", &damaged, "error: zlib_adapter: incorrect data check\n", 1},
		{"damaged first block", &damaged_start, "error: zlib_adapter: ", 0},
		{"bad data check", &bad_check, "error: zlib_adapter: incorrect data check\n", 1},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const load_result here = load(*c.file, false);
		const load_result on_loader_thread = load(*c.file, true);
		ASSERT_GE(here.log.size(), 2u);
		EXPECT_EQ(here.log[c.error_line].rfind(c.error, 0), 0u) << here.log[c.error_line];
		if (c.error_line == 1)
		{
			EXPECT_EQ(here.log[0], "*** no tag loader for type 255\n");
		}
		EXPECT_EQ(on_loader_thread.log, here.log);
		EXPECT_EQ(on_loader_thread.definition, here.definition);
	}
}

TEST_F(CompressedBody, DestroyedWhileItsLoaderThreadReadsStopsIt)
{
	swf::ensure_loaders_registered();
	for (int round = 0; round < 20; ++round)
	{
		swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
		ASSERT_TRUE(movie->read_on_loader_thread(
			new swf::rt_file(swf::rt_file::memory_buffer, int(s_file.size()), s_file.data())));
	}
}
