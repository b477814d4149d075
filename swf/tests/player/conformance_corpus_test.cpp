// Every movie of the shared conformance corpus (made by authoring tools we do not have) loads, or is
// refused with a log line, within a second, whatever its tags.
#include "movie_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
//! The corpus beside the checkout, or where SKATE_SWF_CONFORMANCE_DIR points.
std::filesystem::path corpus_folder()
{
	const char* from_environment = std::getenv("SKATE_SWF_CONFORMANCE_DIR");
	return from_environment != nullptr ? from_environment : SKATE_SWF_CONFORMANCE_DIR;
}

std::vector<uint8_t> read_file(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(ConformanceCorpus, EveryMovieLoadsOrIsRefusedWithALogLine)
{
	const std::filesystem::path folder = corpus_folder();
	if (!std::filesystem::is_directory(folder))
		GTEST_SKIP() << "no conformance corpus at " << folder;
	std::vector<std::filesystem::path> movies;
	for (const auto& entry : std::filesystem::directory_iterator(folder))
		if (entry.path().extension() == ".swf")
			movies.push_back(entry.path());
	std::sort(movies.begin(), movies.end());
	ASSERT_FALSE(movies.empty());

	int loaded = 0;
	for (const std::filesystem::path& path : movies)
	{
		const std::vector<uint8_t> bytes = read_file(path);
		movie_test::log_capture log;
		swf::ensure_loaders_registered();
		swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
		const auto start = std::chrono::steady_clock::now();
		const bool ok = movie->read(
			new swf::rt_file(swf::rt_file::memory_buffer, int(bytes.size()), const_cast<uint8_t*>(bytes.data())));
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		EXPECT_LT(seconds, 1.0) << path.filename();
		if (ok)
		{
			++loaded;
			EXPECT_GE(movie->get_frame_count(), 1) << path.filename();
		}
		else
			EXPECT_FALSE(log.lines().empty()) << path.filename() << " refused without a log line";
	}
	RecordProperty("movies", int(movies.size()));
	RecordProperty("loaded", loaded);
}
