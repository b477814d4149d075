// Every movie of the conformance corpus (made by authoring tools we do not have) loads, or is
// refused with a log line, whatever its tags; and so do damaged copies of them. The movies (and damaged
// copies) listed beside this test load today and must go on loading. Loading must end: ctest's time-out
// stops a hang; how fast it ends is the benchmarks' business.
#include "corpus_lists.h"
#include "movie_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

namespace
{
const std::string k_loading_list = std::string(SKATE_SWF_TESTS_DIR) + "/player/conformance_loads.txt";
const std::string k_damaged_loading_list = std::string(SKATE_SWF_TESTS_DIR) + "/player/conformance_damaged_loads.txt";

std::filesystem::path corpus_movie_folder()
{
	return std::filesystem::path(corpus_lists::corpus_folder()) / "swf";
}

std::vector<uint8_t> read_file(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> corpus_movies()
{
	std::vector<std::filesystem::path> movies;
	const std::filesystem::path folder = corpus_movie_folder();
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

//! Reads the bytes as a movie: true when it loads with at least one frame; a movie refused must say why
//! in the log.
bool loads(const std::vector<uint8_t>& bytes, const std::string& name)
{
	movie_test::log_capture log;
	swf::ensure_loaders_registered();
	swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
	const bool ok =
		movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(bytes.size()), const_cast<uint8_t*>(bytes.data())));
	if (!ok)
	{
		EXPECT_FALSE(log.lines().empty()) << name << " refused without a log line";
		return false;
	}
	EXPECT_GE(movie->get_frame_count(), 1) << name;
	return movie->get_frame_count() >= 1;
}
} // namespace

TEST(ConformanceCorpus, EveryMovieLoadsOrIsRefusedWithALogLine)
{
	const std::vector<std::filesystem::path> movies = corpus_movies();
	SKIP_OR_FAIL_WITHOUT_CORPUS(!movies.empty());
	std::set<std::string> loading;
	for (const std::filesystem::path& path : movies)
		if (loads(read_file(path), path.stem().string()))
			loading.insert(path.stem().string());
	corpus_lists::check_against_list(loading, k_loading_list, "loads");
}

TEST(ConformanceCorpus, DamagedMoviesLoadOrAreRefusedWithALogLine)
{
	const std::vector<std::filesystem::path> movies = corpus_movies();
	SKIP_OR_FAIL_WITHOUT_CORPUS(!movies.empty());
	// One damaged copy of each movie, the same on every run: the seed and the movie order are fixed.
	std::mt19937 random(2026);
	std::set<std::string> loading;
	for (const std::filesystem::path& path : movies)
		if (loads(damaged(read_file(path), random), "damaged " + path.stem().string()))
			loading.insert(path.stem().string());
	corpus_lists::check_against_list(loading, k_damaged_loading_list, "loads when damaged");
}
