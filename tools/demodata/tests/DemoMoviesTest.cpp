// Every movie the demo data holds goes through the player's real loader without a single error line: a movie
// the loader refuses in part (a tag it cannot read, shapes with more styles than their tag holds) draws wrong.
// The one line expected is the extras screen's JPEG notice: the player keeps no JPEG pixels.
#include "DemoContent.h"

#include "base/log.h"
#include "base/rt_file.h"
#include "base/smart_ptr.h"
#include "player/movie_def_impl.h"
#include "player/tag_loaders.h"

#include <gtest/gtest.h>

#include <string>
#include <strings.h>
#include <vector>

namespace
{
//! The error lines the player logs while it lives.
class ErrorLines
{
public:
	ErrorLines()
	{
		lines().clear();
		swf::register_log_callback(&ErrorLines::collect);
	}
	~ErrorLines() { swf::register_log_callback(swf::standard_logger); }
	static std::string text()
	{
		std::string all;
		for (const std::string& line : lines())
			all += line;
		return all;
	}

private:
	static std::vector<std::string>& lines()
	{
		static std::vector<std::string> s_lines;
		return s_lines;
	}
	static void collect(bool isError, const char* line)
	{
		if (isError)
			lines().push_back(line);
	}
};

//! The error lines a movie's load is to log: the JPEG tag's notice for the extras screen's picture, none else.
std::string expectedLines(const std::string& movie)
{
	return movie == "extras.swf" ? "swf is not linked to jpeglib -- can't load jpeg image data!\n" : "";
}

bool isMovie(const std::string& path)
{
	return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".swf") == 0;
}

TEST(DemoMovies, EveryMovieLoadsWithoutALoaderError)
{
	const DemoFolder folder = DemoContent::build();
	int movies = 0;
	for (const auto& file : folder.files())
	{
		if (!isMovie(file.first))
			continue;
		++movies;
		std::vector<uint8_t> bytes = file.second;
		ErrorLines errors;
		swf::ensure_loaders_registered();
		swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
		const bool read =
			movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data()));
		EXPECT_TRUE(read) << file.first;
		EXPECT_GT(movie->get_frame_count(), 0) << file.first;
		EXPECT_EQ(movie->get_loading_frame(), movie->get_frame_count()) << file.first << " loads whole";
		EXPECT_EQ(expectedLines(file.first), ErrorLines::text()) << file.first;
	}
	EXPECT_GE(movies, 2) << "the loading screen's and the heads-up display's movies at least";
}
} // namespace
