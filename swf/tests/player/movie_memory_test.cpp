// A movie's memory stays in proportion to its bytes: movies of many small things (sprites, clips, shapes,
// texts, fonts, buttons, bitmaps, frames), each thing a few bytes of the file, take a few hundred bytes of
// heap for each, never a fixed large block.
#include "heap_bytes.h"
#include "movie_test_support.h"

#include "base/log.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <fixtures/ShapeWriter.h>
#include <fixtures/SwfWriter.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fixtures::SwfPlace;
using fixtures::SwfWriter;

namespace
{
//! The heap a movie may take for each byte of its file, and for the player's own start (its root, its first
//! clip, its tables). A placement of a few bytes makes a clip of some hundreds: the ordinary movies of this
//! system stay under a hundred.
const long long k_heap_bytes_per_file_byte = 256;
const long long k_heap_bytes_at_start = 256 * 1024;

//! An empty shape (character 1 of every movie is one).
std::vector<uint8_t> shape_body(uint16_t id)
{
	return fixtures::ShapeWriter(2).bounds({0, 20, 0, 20}).body(id);
}

std::vector<uint8_t> with_id(uint16_t id, std::vector<uint8_t> rest)
{
	rest.insert(rest.begin(), {uint8_t(id), uint8_t(id >> 8)});
	return rest;
}

SwfPlace placed(int id, int depth)
{
	SwfPlace p;
	p.characterId = id;
	p.depth = uint16_t(depth);
	return p;
}

//! Drops the log lines while it lives: thousands of them would take heap of their own.
struct quiet_log
{
	quiet_log() { swf::register_log_callback([](bool, const char*) {}); }
	~quiet_log() { swf::register_log_callback(swf::standard_logger); }
};

struct hostile_movie
{
	const char* what;
	int count;
	//! Writes thing i (from 0) into the movie, its characters from id 2 up.
	void (*write)(SwfWriter& movie, int i);
	//! Whether the root plays the frame the things are in: clips are made and the first frames read.
	bool played;
	//! One frame a thing, else all of them in one.
	bool frame_each;
};

const hostile_movie k_movies[] = {
	{"sprites placing one clip", 2000,
	 [](SwfWriter& m, int i) {
		 SwfWriter timeline(6, {}, 12.0, 1);
		 timeline.placeObject2(placed(1, 1)).showFrame();
		 m.defineSprite(uint16_t(i + 2), 1, timeline);
	 },
	 false, false},
	{"sprites of two frames placing at the deepest depth, played", 100,
	 [](SwfWriter& m, int i) {
		 SwfWriter timeline(6, {}, 12.0, 2);
		 timeline.placeObject2(placed(1, 65535)).showFrame().showFrame();
		 m.defineSprite(uint16_t(i + 2), 2, timeline).placeObject2(placed(i + 2, i + 1));
	 },
	 true, false},
	{"clips of a sprite claiming 65535 frames", 1000,
	 [](SwfWriter& m, int i) {
		 if (i == 0)
			 m.defineSprite(2, 65535, SwfWriter(6, {}, 12.0, 1).showFrame());
		 m.placeObject2(placed(2, i + 1));
	 },
	 true, false},
	{"empty sprites claiming 65535 frames", 2000,
	 [](SwfWriter& m, int i) { m.defineSprite(uint16_t(i + 2), 65535, SwfWriter(6, {}, 12.0, 1)); }, false, false},
	{"clips of a shape", 2000, [](SwfWriter& m, int i) { m.placeObject2(placed(1, i + 1)); }, true, false},
	{"shapes", 2000, [](SwfWriter& m, int i) { m.tag(2, shape_body(uint16_t(i + 2))); }, false, false},
	{"morph shapes", 2000, [](SwfWriter& m, int i) { m.tag(46, fixtures::MorphShapeWriter(46).body(uint16_t(i + 2))); },
	 false, false},
	{"buttons, placed", 2000,
	 [](SwfWriter& m, int i) { m.tag(34, with_id(uint16_t(i + 2), {0, 0, 0, 0})).placeObject2(placed(i + 2, i + 1)); },
	 true, false},
	{"fonts claiming 65535 glyphs", 2000,
	 [](SwfWriter& m, int i) { m.tag(48, with_id(uint16_t(i + 2), {0x88, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0})); }, false,
	 false},
	{"text fields, placed", 2000,
	 [](SwfWriter& m, int i) { m.tag(37, with_id(uint16_t(i + 2), {0, 0, 0, 0})).placeObject2(placed(i + 2, i + 1)); },
	 true, false},
	{"static texts, placed", 2000,
	 [](SwfWriter& m, int i) { m.tag(11, with_id(uint16_t(i + 2), {0, 0, 8, 8, 0})).placeObject2(placed(i + 2, i + 1)); },
	 true, false},
	{"bitmaps of one pixel", 2000,
	 [](SwfWriter& m, int i) {
		 fixtures::SwfLossless pixel;
		 pixel.id = uint16_t(i + 2);
		 pixel.data = {255, 10, 20, 30};
		 m.defineBitsLossless(pixel);
	 },
	 false, false},
	{"frames with a label, a script and an init action", 2000,
	 [](SwfWriter& m, int i) { m.frameLabel("f" + std::to_string(i)).tag(12, {0}).tag(59, with_id(uint16_t(i), {0})); },
	 true, true},
};
} // namespace

TEST(MovieMemory, MoviesOfManySmallThingsTakeHeapInProportionToTheirBytes)
{
	swf::standard_method_map_init();
	for (const hostile_movie& kind : k_movies)
	{
		SCOPED_TRACE(kind.what);
		SwfWriter movie(8, {0, 2000, 0, 2000}, 12.0, uint16_t(kind.frame_each ? kind.count : 1));
		movie.tag(2, shape_body(1));
		for (int i = 0; i < kind.count; ++i)
		{
			kind.write(movie, i);
			if (kind.frame_each)
				movie.showFrame();
		}
		if (!kind.frame_each)
			movie.showFrame();
		const std::vector<uint8_t> file = movie.end().fws();

		swf::smart_ptr<swf::player> owner = new swf::player();
		quiet_log quiet;
		const long long before = movie_test::heap_bytes_in_use();
		{
			swf::smart_ptr<swf::movie_def_impl> definition = movie_test::load_movie(file, owner.get_ptr());
			ASSERT_EQ(definition->get_loading_frame(), kind.frame_each ? kind.count : 1);
			swf::smart_ptr<swf::root> played;
			if (kind.played)
				played = definition->create_instance();
			const long long taken = movie_test::heap_bytes_in_use() - before;
			EXPECT_LE(taken, k_heap_bytes_per_file_byte * (long long)file.size() + k_heap_bytes_at_start)
				<< taken / kind.count << " bytes of heap for each thing of " << file.size() / kind.count << " bytes";
		}
		owner->clear_heap();
	}
}
