// Every movie of the shared conformance corpus (made by authoring tools we do not have) loads, or is
// refused with a log line, within a second, whatever its tags; and so do damaged copies of them.
#include "movie_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace
{
//! The corpus movies beside the checkout, or under the folder SKATE_CONFORMANCE_DIR names.
std::filesystem::path corpus_folder()
{
	const char* from_environment = std::getenv("SKATE_CONFORMANCE_DIR");
	return std::filesystem::path(from_environment != nullptr ? from_environment : SKATE_CONFORMANCE_DIR) / "swf";
}

std::vector<uint8_t> read_file(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> corpus_movies()
{
	std::vector<std::filesystem::path> movies;
	const std::filesystem::path folder = corpus_folder();
	if (!std::filesystem::is_directory(folder))
		return movies;
	for (const auto& entry : std::filesystem::directory_iterator(folder))
		if (entry.path().extension() == ".swf")
			movies.push_back(entry.path());
	std::sort(movies.begin(), movies.end());
	return movies;
}

//! A few bytes after the header overwritten, and sometimes the file cut short.
std::vector<uint8_t> damaged(std::vector<uint8_t> bytes, std::mt19937& random)
{
	if (bytes.size() <= 8)
		return bytes;
	const int changes = 1 + int(random() % 8);
	for (int i = 0; i < changes; ++i)
		bytes[8 + random() % (bytes.size() - 8)] = static_cast<uint8_t>(random());
	if (random() % 3 == 0)
		bytes.resize(8 + random() % (bytes.size() - 8));
	return bytes;
}
} // namespace

TEST(ConformanceCorpus, EveryMovieLoadsOrIsRefusedWithALogLine)
{
	const std::vector<std::filesystem::path> movies = corpus_movies();
	if (movies.empty())
		GTEST_SKIP() << "no conformance corpus at " << corpus_folder();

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

TEST(ConformanceCorpus, DamagedMoviesLoadOrAreRefusedQuickly)
{
	const std::vector<std::filesystem::path> movies = corpus_movies();
	if (movies.empty())
		GTEST_SKIP() << "no conformance corpus at " << corpus_folder();
	std::mt19937 random(2026);
	movie_test::log_capture quiet;
	for (const std::filesystem::path& path : movies)
	{
		const std::vector<uint8_t> bytes = damaged(read_file(path), random);
		const auto start = std::chrono::steady_clock::now();
		movie_test::load_movie(bytes);
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		EXPECT_LT(seconds, 1.0) << path.filename();
	}
}
