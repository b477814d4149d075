// The movie's character cache file: written and read back through the player's switch, and every damage
// that stops the reading; the host object, the MovieClip constructor, the root movie's version member and the
// library's leak report.
#include "movie_test_support.h"
#include "../display/shape_fixtures.h"

#include "avm/as_c_function.h"
#include "avm/as_value.h"
#include "display/cached_data_io.h"
#include "display/cxform.h"
#include "display/mesh_set.h"
#include "display/sprite_instance.h"
#include "player/root.h"

#include "fixtures/SwfWriter.h"

#include "CapturedOutput.h"

#include <gtest/gtest.h>

using fixtures::SwfWriter;
using movie_test::log_capture;
using movie_test::memory_files;

namespace
{
//! Shapes 1 (a square) and 2 (a circle) in a one-frame movie.
std::vector<uint8_t> two_shapes()
{
	// Tags 2 and 22 are DefineShape and DefineShape2. The id each shape gets comes from its body,
	// and the tests look the shapes up by those ids.
	SwfWriter writer(8, {0, 4000, 0, 4000}, 12.0, 1);
	writer.tag(2, shape_test::square_body()).tag(22, shape_test::circle_body()).showFrame().end();
	return writer.fws();
}

swf::shape_character_def* shape_of(swf::movie_def_impl* movie, int id)
{
	return swf::cast_to<swf::shape_character_def>(movie->get_character_def(id));
}

std::vector<uint8_t> bytes_of(swf::rt_file& file)
{
	// The position right after writing is taken as the length, so call this before anything else
	// moves the file; bytes beyond the position would be left out.
	std::vector<uint8_t> bytes(size_t(file.get_position()));
	file.set_position(0);
	file.read_bytes(bytes.data(), int(bytes.size()));
	return bytes;
}

//! The cache of the two-shape movie after the square was drawn once (the circle keeps no meshes).
std::vector<uint8_t> cache_with_square_meshes()
{
	swf::smart_ptr<swf::movie_def_impl> movie = movie_test::load_movie(two_shapes());
	swf::shape_character_def* square = shape_of(movie.get_ptr(), 1);
	// Drawing is what makes the meshes: one display at pixel scale 1 leaves one mesh set, and the
	// check below stops an empty cache from passing unnoticed.
	square->display(swf::matrix(), swf::cxform(), 1.0f, square->m_fill_styles, square->m_line_styles);
	EXPECT_EQ(square->m_cached_meshes.size(), 1);
	swf::rt_file out(swf::rt_file::memory_buffer);
	movie->output_cached_data(&out);
	return bytes_of(out);
}

// Turns the process-wide switch on or off for one scope. The destructor sets it to off rather than
// to its earlier value, so a failed ASSERT, which returns early, cannot leave it on for later
// tests.
struct cache_switch
{
	explicit cache_switch(bool on) { swf::player::set_use_cache_files(on); }
	~cache_switch() { swf::player::set_use_cache_files(false); }
};
} // namespace

TEST(CacheFile, MeshesComeBackThroughThePlayersSwitch)
{
	const std::vector<uint8_t> cache = cache_with_square_meshes();
	// Guards the iterator arithmetic below, which needs at least four bytes at the front and two
	// at the back.
	ASSERT_EQ(cache.size() > 8, true);
	EXPECT_EQ(std::string(cache.begin(), cache.begin() + 4), std::string("gsc\x06"));
	// The two 0xFF bytes close the list of characters; the "cut short" case below removes exactly
	// these.
	EXPECT_EQ(std::vector<uint8_t>(cache.end() - 2, cache.end()), (std::vector<uint8_t>{0xFF, 0xFF}));

	// The run with the switch off shows that loading alone makes no meshes, so the one found in
	// the other run came from the cache.
	for (bool on : {false, true})
	{
		memory_files files;
		files.files()["m.swf"] = two_shapes();
		files.files()["m.swf.gsc"] = cache;
		// Set before create_movie, which looks at the switch while loading.
		cache_switch use(on);
		swf::smart_ptr<swf::player> owner(new swf::player());
		swf::movie_def_impl* movie = owner->create_movie("m.swf");
		ASSERT_NE(movie, nullptr);
		EXPECT_EQ(shape_of(movie, 1)->m_cached_meshes.size(), on ? 1 : 0) << on;
		EXPECT_EQ(shape_of(movie, 2)->m_cached_meshes.size(), 0);
		// With the switch off only m.swf is asked for; with it on, m.swf.gsc is the second
		// request.
		EXPECT_EQ(files.requests().size(), on ? 2u : 1u);
	}
}

TEST(CacheFile, DamageIsLoggedAndStopsTheReading)
{
	const std::vector<uint8_t> good = cache_with_square_meshes();
	// Overwrites bytes in a copy and never lengthens it: what would fall past the end is dropped.
	auto patched = [&](size_t at, const std::vector<uint8_t>& bytes) {
		std::vector<uint8_t> out = good;
		for (size_t i = 0; i < bytes.size() && at + i < out.size(); ++i)
			out[at + i] = bytes[i];
		return out;
	};
	// The record of the first character written starts at 4 with its id; its mesh-set count follows.
	struct Case
	{
		const char* what;
		std::vector<uint8_t> file;
		const char* line;
	};
	// Offsets 0 to 2 hold the letters and 3 the version. At 4, {99, 0} is id 99, which the movie
	// lacks; at 6, the four bytes make the little-endian count 0x7FFFFFFF, or 2147483647. Three
	// bytes alone lack the version, yet are reported as a wrong format.
	const Case cases[] = {
		{"magic", patched(0, {'x'}), "cache file does not have the correct format; skipping\n"},
		{"version", patched(3, {5}), "cached data is version 5, but we require version 6; skipping\n"},
		{"short header", std::vector<uint8_t>(good.begin(), good.begin() + 3),
		 "cache file does not have the correct format; skipping\n"},
		{"cut short", std::vector<uint8_t>(good.begin(), good.end() - 2),
		 "unexpected eof reading cache file (characters); skipping\n"},
		{"unknown id", patched(4, {99, 0}), "sync error in cache file (reading characters)!  Skipping rest of cache data.\n"},
		{"huge mesh-set count", patched(6, {0xFF, 0xFF, 0xFF, 0x7F}), "is damaged; skipping the rest\n"},
	};
	for (const Case& c : cases)
	{
		// A fresh movie for each case, so no meshes or state from an earlier reading can affect
		// the result.
		swf::smart_ptr<swf::movie_def_impl> movie = movie_test::load_movie(two_shapes());
		std::vector<uint8_t> bytes = c.file;
		swf::rt_file in(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data());
		log_capture log;
		EXPECT_FALSE(movie->input_cached_data(&in)) << c.what;
		EXPECT_TRUE(log.contains(c.line)) << c.what;
	}
	// The undamaged bytes take the same path and are accepted, so the refusals above come from the
	// damage.
	swf::smart_ptr<swf::movie_def_impl> movie = movie_test::load_movie(two_shapes());
	std::vector<uint8_t> bytes = good;
	swf::rt_file in(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data());
	EXPECT_TRUE(movie->input_cached_data(&in));
}

TEST(PlayerHost, RootMovieCarriesTheVersionAndTheHostObjectIsKept)
{
	memory_files files;
	files.files()["m.swf"] = two_shapes();
	swf::smart_ptr<swf::player> owner(new swf::player());
	EXPECT_EQ(owner->get_host_object(), nullptr);
	int host = 0;
	owner->set_host_object(&host);
	EXPECT_EQ(owner->get_host_object(), &host);
	swf::smart_ptr<swf::root> r = owner->load_file("m.swf");
	ASSERT_NE(r, nullptr);
	swf::as_value version;
	ASSERT_TRUE(r->get_root_movie()->get_member("$version", &version));
	EXPECT_STREQ(version.to_string(), "SwfPlayer");
}

TEST(PlayerLibrary, DefinitionsHeldPastThePlayerAreReported)
{
	memory_files files;
	files.files()["m.swf"] = two_shapes();
	files.files()["n.swf"] = two_shapes();
	swf::smart_ptr<swf::movie_def_impl> held;
	// Capturing starts before the player exists and covers its destruction at the inner closing
	// brace, where the report is printed.
	CapturedOutput printed(CapturedOutput::Stdout);
	{
		swf::smart_ptr<swf::player> owner(new swf::player());
		held = owner->create_movie("m.swf");
		// Nothing here keeps a reference to n.swf's definition, so the exact comparison below also
		// proves that it is not reported.
		ASSERT_NE(owner->create_movie("n.swf"), nullptr);
	}
	const std::string out = printed.text();
	char expected[128];
	// The count of 2 is the library's reference plus held. The address differs from run to run, so
	// the line is built here.
	std::snprintf(expected, sizeof expected, "this = 0x%p, ref_count = 2\n", static_cast<void*>(held.get_ptr()));
	EXPECT_EQ(out, "memory leaks is found out: on exit movie_definition_sub ref_count > 1\n" + std::string(expected));
	EXPECT_EQ(held->get_ref_count(), 1) << "the library let its reference go";
}

TEST(PlayerHost, NewClipsTakeThePlayersMovieClipConstructor)
{
	memory_files files;
	files.files()["m.swf"] = two_shapes();
	swf::smart_ptr<swf::player> owner(new swf::player());
	swf::smart_ptr<swf::root> before = owner->load_file("m.swf");
	ASSERT_NE(before, nullptr);
	swf::as_value ctor;
	swf::as_value global_movieclip;
	ASSERT_TRUE(owner->get_global()->get_member(swf::rt_stringi("MovieClip"), &global_movieclip));
	ASSERT_TRUE(before->get_root_movie()->get_ctor(&ctor)) << "a new player holds the script's MovieClip";
	// Compares object identity: the clip's constructor is the very object that the global
	// MovieClip names.
	EXPECT_EQ(ctor.to_object(), global_movieclip.to_object());

	// An empty function serves as a constructor distinct from the default one; only its address
	// matters, and the smart pointer keeps it alive for the last comparison.
	swf::smart_ptr<swf::as_object> movieclip(new swf::as_c_function(owner.get_ptr(), [](const swf::fn_call&) {}));
	owner->set_movieclip_ctor(movieclip.get_ptr());
	// The constructor is set between two loads of the same file, so only the player's setting
	// differs. ctor still holds the global MovieClip from the first check, so the final comparison
	// fails unless the new root clip supplies the replacement.
	swf::smart_ptr<swf::root> after = owner->load_file("m.swf");
	ASSERT_TRUE(after->get_root_movie()->get_ctor(&ctor));
	EXPECT_EQ(ctor.to_object(), movieclip.get_ptr());
}
