// Reading SWF files into movie definitions: plain and compressed files, header values, frame lists, frame
// names, sprites, the small tables of the tag-loader table, and malformed movies that must end quickly.
#include "movie_test_support.h"

#include "player/place_object_2.h"
#include "player/remove_object_2.h"
#include "player/root.h"
#include "player/sound_handler.h"
#include "player/sprite_definition.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <random>

using fixtures::SwfPlace;
using fixtures::SwfWriter;
using movie_test::load_movie;
using movie_test::log_capture;

namespace
{
//! The stage 9600 x 6400 twips at 24 fps, 3 frames: background, labels, a placement and its removal, a
//! two-frame sprite with a label of its own, an export and a tag without loader.
SwfWriter sample_movie()
{
	// The header values given here don't matter. Only the tags go into the DefineSprite body, and
	// the sprite's two frames come from the count passed to defineSprite below.
	SwfWriter sprite(10, {}, 0, 0);
	SwfPlace in_sprite;
	in_sprite.depth = 1;
	in_sprite.characterId = 7;
	// The label follows the first ShowFrame, so it names frame 1, the same frame that holds the
	// removal.
	sprite.placeObject2(in_sprite).showFrame().frameLabel("Idle").removeObject2(1).showFrame().end();

	SwfWriter movie(10, {0, 9600, 0, 6400}, 24.0, 3);
	SwfPlace place;
	place.depth = 2;
	place.characterId = 5;
	// The sprite is defined before the tags that refer to id 5. Of everything written here, only
	// the background, the placement and the removal end up in frame lists; labels, definitions,
	// exports and the unknown tag 255 do not.
	movie.setBackgroundColor(10, 20, 30)
		.frameLabel("Start")
		.defineSprite(5, 2, sprite)
		.placeObject2(place)
		.exportAssets({{5, "Runner"}})
		.showFrame()
		.tag(255, {1, 2, 3})
		.frameLabel("Middle")
		.showFrame()
		.removeObject2(2)
		.showFrame()
		.end();
	return movie;
}

// The list is dereferenced unchecked, so the frame must lie within the timeline: get_playlist
// gives null for a frame outside it.
int tags_in(swf::movie_definition_sub* movie, int frame)
{
	return movie->get_playlist(frame)->size();
}
} // namespace

TEST(MovieLoading, PlainAndCompressedFilesGiveTheSameDefinition)
{
	const SwfWriter writer = sample_movie();
	for (const std::vector<uint8_t>& file : {writer.fws(), writer.cws()})
	{
		log_capture log;
		swf::smart_ptr<swf::movie_def_impl> movie = load_movie(file);
		EXPECT_EQ(movie->get_version(), 10);
		// 20 twips make a pixel: 9600 / 20 = 480 and 6400 / 20 = 320.
		EXPECT_EQ(movie->get_width_pixels(), 480.0f);
		EXPECT_EQ(movie->get_height_pixels(), 320.0f);
		EXPECT_EQ(movie->get_frame_rate(), 24.0f);
		ASSERT_EQ(movie->get_frame_count(), 3);
		// Counts the ShowFrame tags read, so a fully read movie of three frames answers 3, one
		// past its last frame index.
		EXPECT_EQ(movie->get_loading_frame(), 3);
		EXPECT_EQ(tags_in(movie.get_ptr(), 0), 2); // background, placement
		// The second frame has only a label and the tag without a loader, and neither leaves an
		// entry.
		EXPECT_EQ(tags_in(movie.get_ptr(), 1), 0);
		EXPECT_EQ(tags_in(movie.get_ptr(), 2), 1); // removal
		EXPECT_EQ(movie->get_playlist(3), nullptr);
		EXPECT_EQ(movie->get_playlist(-1), nullptr);
		EXPECT_EQ(movie->get_loaded_bytes(), movie->get_file_bytes());
		EXPECT_TRUE(log.contains("*** no tag loader for type 255"));

		int frame = -1;
		// Written as "Start" and "Middle": label lookups ignore case.
		EXPECT_TRUE(movie->get_labeled_frame("start", &frame));
		EXPECT_EQ(frame, 0);
		EXPECT_TRUE(movie->get_labeled_frame("MIDDLE", &frame));
		EXPECT_EQ(frame, 1);
		// 42 is a marker: a failed lookup must leave the caller's variable alone. "Idle" exists,
		// but only in the sprite's timeline, which the movie's lookup does not search.
		frame = 42;
		EXPECT_FALSE(movie->get_labeled_frame("Idle", &frame));
		EXPECT_EQ(frame, 42);

		swf::sprite_definition* sprite = swf::cast_to<swf::sprite_definition>(movie->get_character_def(5));
		ASSERT_NE(sprite, nullptr);
		EXPECT_EQ(movie->get_exported_resource("runner"), sprite);
		EXPECT_EQ(sprite->get_frame_count(), 2);
		EXPECT_EQ(tags_in(sprite, 0), 1);
		// The removal alone; the sprite's label is kept apart from its frame list, as in the
		// movie.
		EXPECT_EQ(tags_in(sprite, 1), 1);
		EXPECT_TRUE(sprite->get_labeled_frame("IDLE", &frame));
		EXPECT_EQ(frame, 1);
		// A DefineSprite tag has no version field, so the sprite's version is that of the movie
		// around it.
		EXPECT_EQ(sprite->get_version(), 10);
		// Character ids belong to the whole movie: asked through the sprite, id 5 finds the
		// movie's entry, which is the sprite itself.
		EXPECT_EQ(sprite->get_character_def(5), sprite);
	}
}

TEST(MovieLoading, HeaderEdgeCases)
{
	// Frame count 0 is one frame; a frame rate of 0 keeps the default rate; an empty stage has no pixels, and a
	// part of a pixel counts whole.
	log_capture log;
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(SwfWriter(6, {0, 0, 0, 0}, 0.0, 0).end().fws());
	EXPECT_EQ(movie->get_frame_count(), 1);
	EXPECT_EQ(movie->get_frame_rate(), 30.0f);
	EXPECT_EQ(movie->get_width_pixels(), 0.0f);
	EXPECT_EQ(movie->get_height_pixels(), 0.0f);
	EXPECT_TRUE(log.contains("frame rate is 0"));
	// 201 twips are 10.05 pixels and round up to 11; 20 twips are exactly one pixel and stay 1.
	movie = load_movie(SwfWriter(6, {0, 201, 0, 20}, 12.0, 1).end().fws());
	EXPECT_EQ(movie->get_width_pixels(), 11.0f);
	EXPECT_EQ(movie->get_height_pixels(), 1.0f);
}

TEST(MovieLoading, AMovieWithAFrameRateOfZeroPlaysAtTheDefaultRate)
{
	swf::smart_ptr<swf::player> owner(new swf::player());
	swf::smart_ptr<swf::movie_def_impl> movie =
		load_movie(SwfWriter(6, {0, 2000, 0, 2000}, 0.0, 3).showFrame().showFrame().showFrame().end().fws(), owner.get_ptr());
	swf::smart_ptr<swf::root> r = movie->create_instance();
	ASSERT_NE(r, nullptr);
	// Each step lasts one frame at the default 30 fps. The first shows frame 0, the next two reach
	// frames 1 and 2.
	for (int i = 0; i < 3; ++i)
		r->advance(1.0f / 30.0f);
	EXPECT_EQ(r->get_root_movie()->get_current_frame(), 2) << "the first advance starts the movie, each later one plays a frame";
	// The test gives up its reference to the root before the heap is cleared, the same order as in
	// the other player tests.
	r = nullptr;
	owner->clear_heap();
}

TEST(MovieLoading, SpritesNestedFarDownAreRefusedWithoutReadingThem)
{
	// DefineSprite inside DefineSprite, 200,000 deep: each level's body is its id, its frame count, the next
	// level and an End tag. Read level by level, the nesting would go as deep as the file.
	const int levels = 200000;
	fixtures::ByteWriter nested;
	// Id and frame count of the outermost sprite. Its tag header is added by longTag below, which
	// is why the loop starts at level 1.
	nested.u16le(1).u16le(1);
	for (int level = 1; level < levels; ++level)
	{
		// A level has 6 bytes of its own (id, frame count, End tag), and each level below it adds
		// 12: a 6-byte long tag header and its own 6 bytes. The innermost level, 199999, gets 6,
		// the one around it 18.
		const uint32_t body = 6 + 12 * uint32_t(levels - 1 - level);
		// A length field of 0x3F in the tag header means that the real length follows as 32 bits.
		// The ids run from 2 to 1001, so no inner level reuses the outermost id 1.
		nested.u16le(uint16_t(39 << 6 | 0x3F)).u32le(body).u16le(uint16_t(2 + level % 1000)).u16le(1);
	}
	// One End tag, two zero bytes, per level. They all come last because a level closes only after
	// everything nested in it, and the outermost level needs one too.
	for (int level = 0; level < levels; ++level)
		nested.u16le(0);
	log_capture log;
	swf::smart_ptr<swf::movie_def_impl> movie =
		load_movie(SwfWriter(6, {0, 200, 0, 200}, 12.0, 1).longTag(39, nested.data()).showFrame().end().fws());
	ASSERT_NE(movie->get_character_def(1), nullptr);
	// Id 2 belongs to levels 1000, 2000 and so on, so finding it would mean that nested sprites
	// had been entered in the dictionary.
	EXPECT_EQ(movie->get_character_def(2), nullptr);
	EXPECT_TRUE(log.contains("add_character tag appears in sprite tags!"));
	EXPECT_EQ(movie->get_loading_frame(), 1) << "the movie's own ShowFrame after the sprite is read";
}

TEST(MovieLoading, PlainFileReadFromAnOffsetEndsAtItsLength)
{
	// Five bytes stand before the movie and three after it. Neither group may be read as part of
	// it.
	std::vector<uint8_t> file(5, 0xEE);
	const std::vector<uint8_t> movie_bytes = SwfWriter(6, {0, 200, 0, 200}, 12.0, 1).showFrame().end().fws();
	file.insert(file.end(), movie_bytes.begin(), movie_bytes.end());
	file.insert(file.end(), {0xFF, 0xFF, 0xFF});
	swf::rt_file* in = new swf::rt_file(swf::rt_file::memory_buffer, int(file.size()), file.data());
	// The read starts at the file's current position, which must be at the signature.
	in->set_position(5);
	// The movie is read here directly and not through load_movie, so the loader table has to be
	// filled first.
	swf::ensure_loaders_registered();
	swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
	ASSERT_TRUE(movie->read(in));
	// The end is a position in the file: the offset of 5 plus the movie's length. The three
	// trailing bytes are not counted.
	EXPECT_EQ(movie->get_file_bytes(), int(5 + movie_bytes.size()));
	EXPECT_EQ(movie->get_loaded_bytes(), movie->get_file_bytes());
	EXPECT_EQ(movie->get_loading_frame(), 1);
}

TEST(MovieLoading, EndTagBeforeTheEndStopsWithAWarning)
{
	log_capture log;
	swf::smart_ptr<swf::movie_def_impl> movie =
		load_movie(SwfWriter(6, {0, 200, 0, 200}, 12.0, 2).end().showFrame().frameLabel("late").end().fws());
	EXPECT_TRUE(log.contains("hit stream-end tag, but not at the end"));
	// The label stands after the first End tag and is not read. A null frame pointer asks only
	// whether the label exists.
	EXPECT_FALSE(movie->get_labeled_frame("late", nullptr));
	// The same log goes on recording, so it is emptied before checking that a well-formed movie
	// logs nothing.
	log.lines().clear();
	load_movie(SwfWriter(6, {0, 200, 0, 200}, 12.0, 1).showFrame().end().fws());
	EXPECT_TRUE(log.lines().empty());
}

TEST(MovieLoading, MalformedMoviesEndWithALogLine)
{
	struct malformed
	{
		const char* what;
		std::vector<uint8_t> file;
		const char* log_part;
	};
	// A frame label that claims 4 GB and has two bytes.
	SwfWriter huge_length(6, {0, 200, 0, 200}, 12.0, 1);
	huge_length.rawTagHeader(43, 0xFFFFFFFFu).raw({'a', 'b'});
	// A believable length of 100 with three bytes behind it and no terminating zero, so neither
	// the length nor the text ends within the file.
	SwfWriter unterminated_label(6, {0, 200, 0, 200}, 12.0, 1);
	unterminated_label.rawTagHeader(43, 100).raw({'a', 'b', 'c'});
	// Five frames' worth of tags under a header that announces two. Each frame has one removal, so
	// a list with two entries would show that surplus tags were piled onto an existing frame.
	SwfWriter extra_frames(6, {0, 200, 0, 200}, 12.0, 2);
	for (int i = 0; i < 5; ++i)
		extra_frames.removeObject2(1).showFrame();
	extra_frames.end();
	// Cut to 10 bytes below: the 8-byte file header and the 2-byte zlib header, with no compressed
	// data to unpack.
	const std::vector<uint8_t> cws = SwfWriter(6, {0, 200, 0, 200}, 12.0, 1).showFrame().end().cws();
	const malformed cases[] = {
		{"tag length 0xFFFFFFFF", huge_length.fws(), "runs past the end"},
		{"label without terminator at the end", unterminated_label.fws(), "runs past the end"},
		{"10-byte CWS", std::vector<uint8_t>(cws.begin(), cws.begin() + 10), "does not move the stream"},
		{"more ShowFrame tags than frames", extra_frames.fws(), "beyond the 2 frames"},
		{"not a SWF file", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "does not start with a SWF header"},
		{"shorter than a header", {'F', 'W'}, "does not start with a SWF header"},
	};
	for (const malformed& c : cases)
	{
		SCOPED_TRACE(c.what);
		log_capture log;
		swf::smart_ptr<swf::movie_def_impl> movie = load_movie(c.file);
		// A failure prints the last line logged. The empty check is needed because back() on an
		// empty list is undefined.
		EXPECT_TRUE(log.contains(c.log_part)) << (log.lines().empty() ? "" : log.lines().back());
		// Even a refused file yields a definition, and its frame lists must be usable up to its
		// own frame count.
		for (int frame = 0; frame < movie->get_frame_count(); ++frame)
			EXPECT_LE(movie->get_playlist(frame)->size(), 1);
	}
}

TEST(MovieLoading, SpriteTimelines)
{
	// Frame count 0 is one frame; ShowFrame, ShowFrame, End stops at the tag's end; a dictionary tag and a
	// nested sprite inside a sprite are refused; a label given twice names the later frame.
	SwfWriter inner(6, {}, 0, 0);
	inner.showFrame().end();
	SwfWriter body(6, {}, 0, 0);
	// The two labels differ only in case: "Loop" names frame 0, "loop" after the ShowFrame names
	// frame 1. The three tags after them are the ones a sprite must refuse, and the ShowFrame
	// behind them must still be counted.
	body.frameLabel("Loop")
		.showFrame()
		.frameLabel("loop")
		.defineBitsJpeg(6, 9)
		.defineSprite(11, 1, inner)
		.exportAssets({{3, "x"}})
		.showFrame()
		.end();
	// Sprites 3 and 5 have bodies without a single tag, not even an End tag, so reading them stops
	// at the tag's length.
	SwfWriter movie(6, {0, 200, 0, 200}, 12.0, 1);
	movie.defineSprite(3, 0, SwfWriter(6, {}, 0, 0))
		.defineSprite(4, 2, body)
		.defineSprite(5, 65535, SwfWriter(6, {}, 0, 0))
		.showFrame()
		.end();

	log_capture log;
	swf::smart_ptr<swf::movie_def_impl> loaded = load_movie(movie.fws());
	swf::sprite_definition* empty = swf::cast_to<swf::sprite_definition>(loaded->get_character_def(3));
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->get_frame_count(), 1);
	ASSERT_NE(empty->get_playlist(0), nullptr);
	EXPECT_EQ(empty->get_playlist(0)->size(), 0);
	EXPECT_EQ(empty->get_playlist(1), nullptr);
	// A sprite that claims 65535 frames in a few bytes answers for all of them without holding lists.
	swf::sprite_definition* long_claim = swf::cast_to<swf::sprite_definition>(loaded->get_character_def(5));
	ASSERT_NE(long_claim, nullptr);
	// The last index of 65535 frames, the most that the 16-bit frame count can claim.
	ASSERT_NE(long_claim->get_playlist(65534), nullptr);
	EXPECT_EQ(long_claim->get_playlist(65534)->size(), 0);
	swf::sprite_definition* sprite = swf::cast_to<swf::sprite_definition>(loaded->get_character_def(4));
	ASSERT_NE(sprite, nullptr);
	EXPECT_EQ(sprite->get_loading_frame(), 2);
	int frame = -1;
	EXPECT_TRUE(sprite->get_labeled_frame("LOOP", &frame));
	EXPECT_EQ(frame, 1);
	EXPECT_TRUE(log.contains("frame name already assigned to frame 0; overriding"));
	EXPECT_TRUE(log.contains("add_bc appears in sprite tags!"));
	EXPECT_TRUE(log.contains("add_character tag appears in sprite tags!"));
	EXPECT_TRUE(log.contains("can't export from sprite"));
	// A refused tag leaves nothing behind: neither the bitmap, the nested sprite nor the export
	// can be found in the movie.
	EXPECT_EQ(loaded->get_bitmap_character(9), nullptr);
	EXPECT_EQ(loaded->get_character_def(11), nullptr);
	EXPECT_EQ(loaded->get_exported_resource("x"), nullptr);
}

TEST(MovieLoading, ScriptMadeSpriteHasOneFrameThatChangesNothing)
{
	swf::smart_ptr<swf::sprite_definition> sprite(new swf::sprite_definition(nullptr, nullptr));
	EXPECT_EQ(sprite->get_frame_count(), 1);
	// The single frame is not empty. It holds one tag, and running it below must make no calls on
	// the character.
	ASSERT_EQ(sprite->get_playlist(0)->size(), 1);
	movie_test::recording_character timeline(sprite.get_ptr());
	timeline.run_frame(0, false);
	EXPECT_TRUE(timeline.m_calls.empty());
	// Without a movie there is no dictionary to search and no header to take a frame rate from.
	EXPECT_EQ(sprite->get_character_def(1), nullptr);
	EXPECT_EQ(sprite->get_frame_rate(), 0.0f);
}

TEST(TagLoaderTable, RegistersOnceAndClears)
{
	// The table is shared by the whole program, so the test starts by emptying whatever earlier
	// tests left in it.
	swf::clears_tag_loaders();
	EXPECT_FALSE(swf::get_tag_loader(26, nullptr));
	swf::ensure_loaders_registered();
	swf::loader_function place = nullptr;
	EXPECT_TRUE(swf::get_tag_loader(26, &place));
	EXPECT_EQ(place, &swf::place_object_2_loader);
	// Tag 1 is ShowFrame. It has no entry even in a filled table, though the movies above count
	// their frames by it.
	EXPECT_FALSE(swf::get_tag_loader(1, nullptr));
	// Tag 250 is not in the standard set, which makes it a mark: it survives a second
	// ensure_loaders_registered, and is gone once the table has been cleared and refilled.
	swf::register_tag_loader(250, &swf::null_loader);
	swf::ensure_loaders_registered(); // already filled: keeps what is there
	EXPECT_TRUE(swf::get_tag_loader(250, nullptr));
	swf::clears_tag_loaders();
	swf::ensure_loaders_registered();
	EXPECT_FALSE(swf::get_tag_loader(250, nullptr));
}

TEST(TagLoaderTable, TagNumbersAHeaderCannotHoldAreRefused)
{
	swf::ensure_loaders_registered();
	// A tag header is 16 bits, 6 for the length and 10 for the tag number, so 1023 is the highest
	// number a file can contain.
	swf::register_tag_loader(1023, &swf::null_loader);
	EXPECT_TRUE(swf::get_tag_loader(1023, nullptr));
	for (int tag : {-1, 1024, 70000})
	{
		swf::register_tag_loader(tag, &swf::null_loader);
		EXPECT_FALSE(swf::get_tag_loader(tag, nullptr)) << tag;
	}
	// Refills the shared table with the standard set, so that the loader for 1023 does not reach
	// later tests.
	swf::clears_tag_loaders();
	swf::ensure_loaders_registered();
}

TEST(TagLoaderTable, FileAttributesSetTheirFlags)
{
	struct flags_case
	{
		uint8_t flags;
		bool first, second, third;
	};
	// Attributes 0 and 2 both follow bit 0x10 and attribute 1 follows bit 0x08, so 0x10 alone
	// gives true, false, true.
	for (const flags_case& c : {flags_case{0x18, true, true, true}, flags_case{0x10, true, false, true},
	                            flags_case{0x08, false, true, false}, flags_case{0x00, false, false, false}})
	{
		swf::smart_ptr<swf::movie_def_impl> movie =
			load_movie(SwfWriter(9, {0, 200, 0, 200}, 12.0, 1).fileAttributes(c.flags).end().fws());
		EXPECT_EQ(movie->get_file_attribute(0), c.first) << int(c.flags);
		EXPECT_EQ(movie->get_file_attribute(1), c.second) << int(c.flags);
		EXPECT_EQ(movie->get_file_attribute(2), c.third) << int(c.flags);
	}
}

// A DefineScene tag may claim two gigabytes and four billion scenes in a file of a few bytes: the loader
// stops where the file's data ends instead of reading zeros a billion times.
TEST(TagLoaderTable, SceneCountsBeyondTheFilesDataEndWhereTheDataEnds)
{
	fixtures::ByteWriter body;
	// The scene count is stored seven bits to a byte, low bits first: four times 0xFF gives 28 set
	// bits and 0x0F four more, 4294967295 in all. Only one record follows, offset 0 with the name
	// "Only".
	body.u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x0F).u8(0).cstring("Only");
	SwfWriter writer(9, {0, 200, 0, 200}, 12.0, 1);
	// The label comes first to show that what was read before the damaged tag is kept. No End tag
	// is written: the data stops inside the claimed length.
	writer.frameLabel("before").rawTagHeader(86, 0x7FFFFFF0).raw(body.take());
	log_capture log;
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	ASSERT_TRUE(movie != nullptr);
	EXPECT_TRUE(movie->get_labeled_frame("before", nullptr));
}

TEST(TagLoaderTable, DefineSceneNamesScenesByTheirFirstFrameAndLabelsFrames)
{
	SwfWriter writer(9, {0, 200, 0, 200}, 12.0, 5);
	// The label at 300 lies far beyond the movie's five frames and is still kept under that
	// number.
	writer.defineScene({{0, "Scene 1"}, {3, "Finale"}}, {{0, "intro"}, {2, "loop"}, {300, "far"}}).end();
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	ASSERT_TRUE(movie != nullptr);
	const struct
	{
		int frame;
		const char* scene;
		const char* label;
	} frames[] = {{0, "Scene 1", "intro"}, {1, nullptr, nullptr}, {2, nullptr, "loop"}, {3, "Finale", nullptr},
	              {300, nullptr, "far"}};
	for (const auto& f : frames)
	{
		// New strings for every row: after a failed lookup they must still be empty, which the
		// comparisons with "" check.
		swf::rt_string scene, label;
		// Only a scene's first frame answers. Frames 1 and 2 lie inside "Scene 1" but have no
		// entry.
		EXPECT_EQ(movie->get_scene(f.frame, &scene), f.scene != nullptr) << f.frame;
		EXPECT_EQ(movie->get_frame_label(f.frame, &label), f.label != nullptr) << f.frame;
		EXPECT_STREQ(scene.c_str(), f.scene != nullptr ? f.scene : "") << f.frame;
		EXPECT_STREQ(label.c_str(), f.label != nullptr ? f.label : "") << f.frame;
	}

	swf::smart_ptr<swf::movie_def_impl> empty = load_movie(SwfWriter(9, {0, 200, 0, 200}, 12.0, 1).defineScene({}, {}).end().fws());
	EXPECT_FALSE(empty->get_scene(0, nullptr));
	EXPECT_FALSE(empty->get_frame_label(0, nullptr));
}

TEST(TagLoaderTable, SymbolClassesScenesAndDroppedTags)
{
	SwfWriter writer(9, {0, 200, 0, 200}, 12.0, 1);
	// Starts with a SymbolClass of no records. The tags given by number must be dropped in
	// silence: without a loader each would log a line, as tag 255 does in the sample movie, and
	// fail the check for an empty log.
	writer.symbolClass({})
		.symbolClass({{3, "Hero"}, {4, "Board"}})
		.defineScene({{0, "Scene 1"}}, {{0, "intro"}})
		.frameLabel("anchored", true)
		.tag(60, {1, 0})
		.tag(61, {1, 0})
		.tag(66, {1, 0, 2, 0})
		.tag(77, {'m', 0})
		.tag(58, {'p', 0})
		.tag(64, {0, 0, 'p', 0})
		.tag(24, {});
	// A SymbolClass whose count claims far more records than its bytes hold reads only what is there.
	fixtures::ByteWriter lying;
	// Claims 65535 records and holds one, id 5 named "Five".
	lying.u16le(0xFFFF).u16le(5).cstring("Five");
	writer.tag(76, lying.take()).end();
	log_capture log;
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	swf::rt_string name;
	// Id 3 comes from an earlier SymbolClass tag than id 5: later tags add to the table and do not
	// replace it.
	EXPECT_TRUE(movie->get_symbol_class(3, &name));
	EXPECT_EQ(name, "Hero");
	EXPECT_TRUE(movie->get_symbol_class(5, &name));
	EXPECT_EQ(name, "Five");
	EXPECT_TRUE(movie->get_labeled_frame("anchored", nullptr));
	EXPECT_EQ(movie->get_playlist(0)->size(), 0);
	// front() is reached only when the check fails, and then the log has at least one line.
	EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(MovieDefinition, TablesCompareNamesWithoutCase)
{
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(SwfWriter(6, {0, 200, 0, 200}, 12.0, 1).end().fws());
	// Made without a movie, the two sprites serve only as distinct pointers to tell the exports
	// apart.
	swf::smart_ptr<swf::sprite_definition> first(new swf::sprite_definition(nullptr, nullptr));
	swf::smart_ptr<swf::sprite_definition> second(new swf::sprite_definition(nullptr, nullptr));
	movie->export_resource("Symbol", first.get_ptr());
	// The same name in another case replaces the first export.
	movie->export_resource("SYMBOL", second.get_ptr());
	EXPECT_EQ(movie->get_exported_resource("symbol"), second.get_ptr());

	struct visitor : swf::import_visitor
	{
		std::vector<std::string> urls;
		void visit(const char* url) override { urls.push_back(url); }
	} v;
	movie->add_import("lib.swf", 1, "a");
	movie->add_import("other.swf", 2, "b");
	// Differs from the first URL only in case, so it is the same library: the visitor gets it
	// once, in the spelling added first.
	movie->add_import("LIB.SWF", 3, "c");
	movie->visit_imported_movies(&v);
	EXPECT_EQ(v.urls, (std::vector<std::string>{"lib.swf", "other.swf"}));

	log_capture log;
	// Id 2 was announced by an import that nobody has resolved, so the lookup gives null and logs
	// the reason.
	EXPECT_EQ(movie->get_character_def(2), nullptr);
	EXPECT_TRUE(log.contains("character_id 2 is still waiting to be imported"));
}

namespace
{
//! A back end that accepts everything, so that damaged sound tags are decoded too.
struct accepting_sound_handler : swf::sound_handler
{
	// Every sound gets the same number, as nothing is stored or played.
	int sound_create(const void*, int, int, int, int, bool) override { return 1; }
	void sound_append(int, const void*, int) override {}
	void sound_play(int, int) override {}
	void sound_stop(int) override {}
	void sound_release(int) override {}
	bool sound_ready() override { return true; }
};
} // namespace

TEST(MovieLoading, DamagedMoviesOfEveryTagKindEnd)
{
	SwfWriter writer = sample_movie();
	SwfPlace with_everything;
	with_everything.characterId = 3;
	with_everything.hasMatrix = true;
	with_everything.hasCxform = true;
	with_everything.name = "n";
	with_everything.ratio = 9;
	with_everything.clipDepth = 4;
	with_everything.blendMode = 2;
	with_everything.filterList = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8};
	with_everything.clipActions = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	fixtures::SwfLossless bitmap;
	bitmap.format = 3;
	bitmap.width = 3;
	bitmap.height = 2;
	bitmap.colorTableSize = 2;
	bitmap.data = std::vector<uint8_t>(14, 1);
	writer.placeObject2(with_everything, 70)
		.defineBitsLossless(bitmap, 36)
		.nativeImage(9, 2, 2, true, std::vector<uint8_t>(16, 5))
		.defineSound(4, 1, 0, true, true, 40, std::vector<uint8_t>(40, 0x5A))
		.startSound(4, false, 2)
		.soundStreamHead(2, 1, false, 100)
		.soundStreamBlock({1, 2, 3, 4, 5})
		.importAssets("nowhere.swf", {{1, "x"}})
		.symbolClass({{1, "A"}})
		.defineScene({{0, "s"}}, {{0, "l"}})
		.showFrame()
		.end();
	accepting_sound_handler sounds;
	// The handler is a local object and the setting is global, so it must be taken back before the
	// test returns.
	swf::set_sound_handler(&sounds);
	log_capture quiet;
	// A fixed seed: the standard defines this generator's sequence, so a failing round can be
	// repeated.
	std::mt19937 random(18);
	for (const std::vector<uint8_t>& original : {writer.fws(), writer.cws()})
		for (int round = 0; round < 300; ++round)
		{
			std::vector<uint8_t> bytes = original;
			const int changes = 1 + int(random() % 6);
			// One to six bytes are overwritten. The first 8 bytes (signature, version, file
			// length) are left alone so that the damage lands in the body, which in the compressed
			// file is the zlib data.
			for (int i = 0; i < changes; ++i)
				bytes[8 + random() % (bytes.size() - 8)] = static_cast<uint8_t>(random());
			// Every fourth round also cuts the file, to anything from the bare 8 bytes up to one
			// byte less than its full size.
			if (round % 4 == 0)
				bytes.resize(8 + random() % (bytes.size() - 8));
			swf::smart_ptr<swf::movie_def_impl> movie = load_movie(bytes);
			// The check itself asks little. What counts is that every load returns, without a
			// crash or an endless loop.
			EXPECT_GE(movie->get_frame_count(), 0);
		}
	swf::set_sound_handler(nullptr);
}

TEST(MovieLoading, FrameListsKeepEveryTagInOrderWhateverTheFrameSize)
{
	// Frame 0 holds seven placements, frame 1 none, frame 2 two removals without a ShowFrame before the
	// End tag; the sprite holds its tags in its second frame only.
	SwfWriter sprite(6, {}, 0, 0);
	sprite.showFrame().removeObject2(4).removeObject2(5).showFrame().end();
	SwfWriter writer(6, {0, 200, 0, 200}, 12.0, 3);
	writer.defineSprite(2, 2, sprite);
	for (uint16_t depth = 1; depth <= 7; ++depth)
	{
		SwfPlace place;
		place.depth = depth;
		place.characterId = 2;
		writer.placeObject2(place);
	}
	// The third frame's removals are followed directly by End and must still be listed under frame
	// 2.
	writer.showFrame().showFrame().removeObject2(3).removeObject2(1).end();
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());

	const struct
	{
		// Borrowed from the movie, which the smart pointer above keeps alive for the whole test.
		const swf::array<swf::execute_tag*>* list;
		std::vector<int> depths;
	} frames[] = {
		{movie->get_playlist(0), {1, 2, 3, 4, 5, 6, 7}},
		{movie->get_playlist(1), {}},
		{movie->get_playlist(2), {3, 1}},
	};
	for (size_t f = 0; f < 3; ++f)
	{
		ASSERT_NE(frames[f].list, nullptr) << f;
		std::vector<int> depths;
		// Checking is_remove_tag first is what makes the cast valid. The removals must come out as
		// 3, 1, in file order and not sorted by depth.
		for (int i = 0; i < frames[f].list->size(); ++i)
			depths.push_back((*frames[f].list)[i]->is_remove_tag()
			                     ? static_cast<swf::remove_object_2*>((*frames[f].list)[i])->m_depth
			                     : (*frames[f].list)[i]->get_depth());
		EXPECT_EQ(depths, frames[f].depths) << "frame " << f;
	}
	swf::sprite_definition* clip = swf::cast_to<swf::sprite_definition>(movie->get_character_def(2));
	ASSERT_NE(clip, nullptr);
	EXPECT_EQ(clip->get_playlist(0)->size(), 0);
	ASSERT_EQ(clip->get_playlist(1)->size(), 2);
	// The cast needs no check here, as this sprite holds nothing but removals. The second one in
	// the list has depth 5.
	EXPECT_EQ(static_cast<swf::remove_object_2*>((*clip->get_playlist(1))[1])->m_depth, 5);
}

TEST(MovieLoading, FrameLabelsAcrossTheReadAheadOrCutByTheirTagKeepTheirText)
{
	// Thousands of labelled frames: some labels straddle the reader's refills; the last label has no
	// terminating zero and ends with its tag. Both in the movie and in a sprite.
	const int frames = 3000;
	// Writes the same timeline for the movie and the sprite. The constant frames can be used
	// without a capture because its value is known at compile time.
	auto labelled = [](SwfWriter& timeline) {
		for (int frame = 0; frame < frames; ++frame)
			timeline.frameLabel("label_" + std::to_string(frame)).showFrame();
		// Written as a raw tag to leave out the terminating zero. Text read past the tag's four
		// bytes would run into the ShowFrame tag behind it.
		timeline.tag(43, {'T', 'a', 'i', 'l'}).showFrame().end();
	};
	SwfWriter sprite(10, {}, 0, 0);
	labelled(sprite);
	// One frame more than the loop labels: 0 to 2999 carry the numbered labels and 3000 the
	// unterminated one.
	SwfWriter movie(10, {0, 200, 0, 200}, 12.0, frames + 1);
	movie.defineSprite(3, frames + 1, sprite);
	labelled(movie);
	swf::smart_ptr<swf::movie_def_impl> loaded = load_movie(movie.fws());
	swf::sprite_definition* in_sprite = swf::cast_to<swf::sprite_definition>(loaded->get_character_def(3));
	ASSERT_NE(in_sprite, nullptr);
	// Both are searched through their common base, so movie and sprite must pass exactly the same
	// checks.
	for (swf::movie_definition_sub* timeline : {static_cast<swf::movie_definition_sub*>(loaded.get_ptr()),
	                                            static_cast<swf::movie_definition_sub*>(in_sprite)})
	{
		for (int frame = 0; frame < frames; ++frame)
		{
			int found = -1;
			ASSERT_TRUE(timeline->get_labeled_frame(("LABEL_" + std::to_string(frame)).c_str(), &found)) << frame;
			EXPECT_EQ(found, frame);
		}
		int tail = -1;
		EXPECT_TRUE(timeline->get_labeled_frame("tail", &tail));
		EXPECT_EQ(tail, frames);
	}
}
