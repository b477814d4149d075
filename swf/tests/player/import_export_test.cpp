// Movies through the player: the definition library, exports, imports through the opener with the
// working-folder fallback, import cycles, and movies that fail to load.
#include "movie_test_support.h"

#include "player/root.h"
#include "player/sprite_definition.h"
#include "text/font.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

using fixtures::SwfWriter;
using movie_test::log_capture;
using movie_test::memory_files;

namespace
{
// A source movie with one good export, the empty sprite 1 as "Runner", and one bad one: id 99 is
// never defined, so exporting "Nothing" must log an error without spoiling the rest of the movie.
std::vector<uint8_t> library_movie()
{
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	writer.defineSprite(1, 1, SwfWriter(8, {}, 0, 0)).exportAssets({{1, "Runner"}, {99, "Nothing"}}).showFrame().end();
	return writer.fws();
}

// Asks for "runner" as id 20, which differs from the exported "Runner" in case only, and for
// "Missing" as id 21, which library_movie does not export. The result is compressed, so loading it
// goes through decompression too.
std::vector<uint8_t> importing_movie(const std::string& url)
{
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	writer.importAssets(url, {{20, "runner"}, {21, "Missing"}}).showFrame().end();
	return writer.cws();
}
//! A DefineFont2 body with no glyphs.
std::vector<uint8_t> empty_font(uint16_t id)
{
	fixtures::ByteWriter w;
	// The byte 4 is the length of "Sans", and the closing zero is the glyph count. The 0x80 flag
	// announces layout data, so the metrics and the kerning count below have to be present.
	w.u16le(id).u8(0x80).u8(0).u8(4).text("Sans").u16le(0);
	// The offset counts from the start of the offset table. With no glyphs that table is just this
	// 2-byte field, hence 2.
	w.u16le(2); // the code table right after the (empty) offset table
	w.s16le(800).s16le(200).s16le(0);
	w.u16le(0); // no kerning
	return w.data();
}
} // namespace

TEST(ImportExport, FontsHaveTheirOwnDictionaryAndAreExportedBeforeCharacters)
{
	// Id 1 is both a font and a sprite: the export takes the font, and the import puts it in the
	// importing movie's font dictionary under the importing id. A font defined inside a sprite is refused.
	SwfWriter inner(8, {}, 0, 0);
	// Tag 48 is DefineFont2. Placed among the tags of a sprite, it must be refused and leave id 7
	// empty in the movie's dictionary as well.
	inner.tag(48, empty_font(7)).showFrame();
	SwfWriter library(8, {0, 2000, 0, 2000}, 12.0, 1);
	library.tag(48, empty_font(1))
		.defineSprite(1, 1, SwfWriter(8, {}, 0, 0))
		.defineSprite(2, 1, inner)
		.exportAssets({{1, "Face"}})
		.showFrame()
		.end();
	SwfWriter importing(8, {0, 2000, 0, 2000}, 12.0, 1);
	importing.importAssets("lib.swf", {{20, "face"}}).showFrame().end();
	memory_files files;
	files.files()["lib.swf"] = library.fws();
	files.files()["main.swf"] = importing.fws();
	swf::smart_ptr<swf::player> owner(new swf::player());
	log_capture log;
	swf::movie_def_impl* main_movie = owner->create_movie("main.swf");
	// The import has already loaded this movie, so the call returns the definition that main.swf
	// took its font from. That is why the font pointers can be compared below.
	swf::movie_def_impl* source = owner->create_movie("lib.swf");
	ASSERT_NE(main_movie, nullptr);
	ASSERT_NE(source, nullptr);

	ASSERT_NE(source->get_font(1), nullptr);
	// A font is also a character_def, and the cast lets both pointers be compared as the same
	// type. They must differ, because id 1 names a separate object in each dictionary.
	EXPECT_NE(static_cast<swf::character_def*>(source->get_font(1)), source->get_character_def(1));
	EXPECT_EQ(source->get_exported_resource("Face"), source->get_font(1));
	EXPECT_EQ(main_movie->get_font(20), source->get_font(1));
	EXPECT_EQ(main_movie->get_character_def(20), nullptr);
	EXPECT_EQ(main_movie->get_font(1), nullptr);
	EXPECT_EQ(source->get_font(7), nullptr);
	EXPECT_TRUE(log.contains("add_font tag appears in sprite tags!\n"));
}

TEST(ImportExport, OwnedFontsLeaveImportedOnesOutAndAreSortedById)
{
	SwfWriter library(8, {0, 2000, 0, 2000}, 12.0, 1);
	library.tag(48, empty_font(1)).exportAssets({{1, "Face"}}).showFrame().end();
	SwfWriter main(8, {0, 2000, 0, 2000}, 12.0, 1);
	// The fonts are defined in the order 40000, 1234, 7, with the imported id 4 between them. The
	// expected 7, 1234, 40000 can therefore come only from sorting, not from the order of
	// definition.
	main.tag(48, empty_font(40000)).importAssets("lib.swf", {{4, "face"}}).tag(48, empty_font(1234)).tag(48, empty_font(7))
		.showFrame().end();
	memory_files files;
	files.files()["lib.swf"] = library.fws();
	files.files()["main.swf"] = main.fws();
	swf::smart_ptr<swf::player> owner(new swf::player());
	swf::movie_def_impl* main_movie = owner->create_movie("main.swf");
	ASSERT_NE(main_movie, nullptr);
	ASSERT_NE(main_movie->get_font(4), nullptr) << "the import arrived";

	swf::array<swf::font*> owned;
	// If the array were not cleared first, this imported font would stay at the front and the size
	// would be 4 instead of 3.
	owned.push_back(main_movie->get_font(4)); // emptied first
	main_movie->get_owned_fonts(&owned);
	ASSERT_EQ(owned.size(), 3);
	EXPECT_EQ(owned[0], main_movie->get_font(7));
	EXPECT_EQ(owned[1], main_movie->get_font(1234));
	EXPECT_EQ(owned[2], main_movie->get_font(40000));
}

TEST(ImportExport, ImportsAnExportedSymbolThroughTheOpener)
{
	memory_files files;
	files.files()["lib.swf"] = library_movie();
	files.files()["main.swf"] = importing_movie("lib.swf");
	swf::smart_ptr<swf::player> owner(new swf::player());
	log_capture log;
	swf::movie_def_impl* main_movie = owner->create_movie("main.swf");
	ASSERT_NE(main_movie, nullptr);
	swf::movie_def_impl* library = owner->create_movie("LIB.SWF"); // from the library, without opening
	ASSERT_NE(library, nullptr);
	// The main movie is opened first, and its import opens the library while it loads. The
	// "LIB.SWF" call adds no third request, since loaded movies are found by name in any case.
	EXPECT_EQ(files.requests(), (std::vector<std::string>{"main.swf", "lib.swf"}));
	EXPECT_EQ(main_movie->get_character_def(20), library->get_exported_resource("Runner"));
	EXPECT_NE(main_movie->get_character_def(20), nullptr);
	EXPECT_EQ(main_movie->get_character_def(21), nullptr);
	EXPECT_EQ(main_movie->get_player(), owner.get_ptr());
	EXPECT_TRUE(log.contains("export error: don't know how to export resource 'Nothing'"));
	EXPECT_EQ(owner->create_movie("Main.swf"), main_movie);
	EXPECT_EQ(files.requests().size(), 2u);
}

TEST(ImportExport, FallsBackToTheWorkingFolder)
{
	memory_files files;
	files.files()["assets/lib.swf"] = library_movie();
	files.files()["main.swf"] = importing_movie("lib.swf");
	swf::smart_ptr<swf::player> owner(new swf::player());
	owner->set_workdir("assets/");
	// A null folder is ignored, so the earlier "assets/" stays in force.
	owner->set_workdir(nullptr);
	EXPECT_STREQ(owner->get_workdir(), "assets/");
	swf::movie_def_impl* main_movie = owner->create_movie("main.swf");
	ASSERT_NE(main_movie, nullptr);
	// The url is tried as written first. Only when that fails is the working folder put in front
	// of it and the opener asked again.
	EXPECT_EQ(files.requests(), (std::vector<std::string>{"main.swf", "lib.swf", "assets/lib.swf"}));
	EXPECT_NE(main_movie->get_character_def(20), nullptr);
}

TEST(ImportExport, UnreachableSourceIsLoggedOnce)
{
	memory_files files;
	files.files()["main.swf"] = importing_movie("gone.swf");
	swf::smart_ptr<swf::player> owner(new swf::player());
	log_capture log;
	// A failed import costs the movie only the imported characters: the movie itself still loads,
	// and id 20 stays empty.
	swf::movie_def_impl* main_movie = owner->create_movie("main.swf");
	ASSERT_NE(main_movie, nullptr);
	EXPECT_TRUE(log.contains("failed to open 'gone.swf'; can't create movie."));
	EXPECT_TRUE(log.contains("can't import movie from url gone.swf"));
	EXPECT_EQ(main_movie->get_character_def(20), nullptr);
}

TEST(ImportExport, ImportCyclesEnd)
{
	memory_files files;
	files.files()["self.swf"] = importing_movie("self.swf");
	files.files()["a.swf"] = importing_movie("b.swf");
	// The capital A makes the cycle close only if the check for movies still loading ignores case,
	// as the library lookup does.
	files.files()["b.swf"] = importing_movie("A.swf");
	swf::smart_ptr<swf::player> owner(new swf::player());
	log_capture log;
	EXPECT_NE(owner->create_movie("self.swf"), nullptr);
	EXPECT_TRUE(log.contains("'self.swf' is already being loaded"));
	log.lines().clear();
	// Loading a.swf starts b.swf, which asks for A.swf while that is still loading. The inner
	// request is refused and logged, and both movies still come back non-null.
	EXPECT_NE(owner->create_movie("a.swf"), nullptr);
	EXPECT_TRUE(log.contains("'A.swf' is already being loaded"));
	EXPECT_NE(owner->create_movie("b.swf"), nullptr);
}

TEST(ImportExport, AFileThatIsNoMovieIsKeptAsAnEmptyOneAndPlaysNothing)
{
	memory_files files;
	files.files()["menu.swf"] = {'n', 'o', 't', ' ', 'a', ' ', 's', 'w', 'f'};
	swf::smart_ptr<swf::player> owner(new swf::player());
	log_capture log;
	swf::movie_def_impl* empty = owner->create_movie("menu.swf");
	ASSERT_NE(empty, nullptr);
	EXPECT_TRUE(log.contains("does not start with a SWF header"));
	EXPECT_EQ(empty->get_frame_count(), 0);
	// The name now leads to a valid movie. Getting the same empty definition back, with still one
	// request, shows that a failed parse is remembered and the file is not read again.
	files.files()["menu.swf"] = library_movie();
	EXPECT_EQ(owner->create_movie("MENU.swf"), empty) << "taken from the library";
	EXPECT_EQ(files.requests().size(), 1u);

	// The root is built on a definition with zero frames. Advancing it and pressing the mouse must
	// not move the playhead past frame 0 or touch a frame that does not exist.
	swf::smart_ptr<swf::root> root = owner->load_file("menu.swf");
	ASSERT_NE(root, nullptr);
	for (int frame = 0; frame < 3; ++frame)
		root->advance(0.1f);
	root->notify_mouse_state(10, 10, 1);
	root->advance(0.1f);
	EXPECT_EQ(root->get_root_movie()->get_current_frame(), 0);
	EXPECT_EQ(root->get_root_movie()->get_frame_count(), 0);
}

TEST(ImportExport, MissingOpenerIsReported)
{
	// Without an opener no bytes can be read, so create_movie returns null. This differs from a
	// file that opens but is no movie, which yields an empty definition.
	swf::register_file_opener_callback(nullptr);
	swf::smart_ptr<swf::player> owner(new swf::player());
	log_capture log;
	EXPECT_EQ(owner->create_movie("any.swf"), nullptr);
	EXPECT_TRUE(log.contains("no file opener function"));
}
