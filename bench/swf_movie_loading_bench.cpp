// Loading a 2 MB compressed movie with many tags against inflating its body alone with zlib (what
// python3's zlib.decompress does), in one run: what the loader adds to the inflation is its reading of the tags.
#include "base/rt_file.h"
#include "player/movie_def_impl.h"
#include "player/tag_loaders.h"

#include "fixtures/SwfWriter.h"

#include "PeerComparison.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <utility>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{
const int k_frames = 30000;
const int k_image_tags = 30;
const int k_image_bytes = 64 * 1024;

//! frames frames of placements, moves, removals and labels, and images native images of 64 KB random
//! bytes; the full movie (30000 frames, 30 images) compresses to near 2.4 MB.
const std::vector<uint8_t>& compressed_movie(int frames = k_frames, int images = k_image_tags)
{
	static std::map<std::pair<int, int>, std::vector<uint8_t>> files;
	std::vector<uint8_t>& file = files[{frames, images}];
	if (!file.empty())
		return file;
	std::mt19937 random(11);
	fixtures::SwfWriter writer(10, {0, 9600, 0, 6400}, 30.0, uint16_t(frames));
	for (int image = 0; image < images; ++image)
	{
		std::vector<uint8_t> pixels(k_image_bytes);
		for (uint8_t& p : pixels)
			p = static_cast<uint8_t>(random());
		writer.nativeImage(static_cast<uint16_t>(1000 + image), 128, 128, false, pixels);
	}
	for (int frame = 0; frame < frames; ++frame)
	{
		fixtures::SwfPlace place;
		place.depth = static_cast<uint16_t>(1 + frame % 50);
		place.characterId = 1000 + frame % images;
		place.hasMatrix = true;
		place.matrix.translateX = static_cast<int32_t>(random() % 9600);
		place.matrix.translateY = static_cast<int32_t>(random() % 6400);
		const std::string name = "clip" + std::to_string(frame);
		place.name = name.c_str();
		fixtures::SwfPlace move;
		move.depth = place.depth;
		move.move = true;
		move.hasCxform = true;
		move.cxform.hasMult = true;
		move.cxform.mult[3] = static_cast<int32_t>(random() % 256);
		writer.placeObject2(place).placeObject2(move).frameLabel("f" + std::to_string(frame)).removeObject2(place.depth).showFrame();
	}
	file = writer.end().cws();
	return file;
}

//! Loads the movie and, in the same iterations, inflates its body with zlib in one call, as
//! python3 -c "zlib.decompress(body)" does; ours_per_peer is the loading time over the inflation's.
void LoadCompressedMovie(benchmark::State& state)
{
	const std::vector<uint8_t>& file = compressed_movie();
	swf::ensure_loaders_registered();
	const uLong body_size = uLong(file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24) - 8;
	std::vector<uint8_t> body(body_size);
	compareWithPeer(
		state,
		[&] {
			swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
			movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(file.size()), const_cast<uint8_t*>(file.data())));
			return movie->get_loading_frame() == k_frames;
		},
		[&] {
			uLongf size = body_size;
			return uncompress(body.data(), &size, file.data() + 8, uLong(file.size() - 8)) == Z_OK && size == body_size;
		});
	state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
	state.counters["compressed_bytes"] = double(file.size());
}
BENCHMARK(LoadCompressedMovie)->Unit(benchmark::kMillisecond);
} // namespace

//! The same mix at a fraction of its size, inflated on the reading thread (second argument 0) or read
//! ahead on a worker (1): where the worker starts paying for itself sets the default threshold.
void LoadSmallerCompressedMovieEachWay(benchmark::State& state)
{
	const int parts = int(state.range(0));
	const std::vector<uint8_t>& file = compressed_movie(k_frames / parts, k_image_tags / parts);
	swf::ensure_loaders_registered();
	for (auto _ : state)
	{
		swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
		movie->set_read_ahead_min_bytes(state.range(1) != 0 ? 0 : INT64_MAX);
		movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(file.size()), const_cast<uint8_t*>(file.data())));
		benchmark::DoNotOptimize(movie->get_loading_frame());
	}
	state.counters["body_bytes"] = double(file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24) - 8;
}
BENCHMARK(LoadSmallerCompressedMovieEachWay)
	->ArgsProduct({{30, 15, 10, 6, 5, 3, 2, 1}, {0, 1}})
	->Unit(benchmark::kMicrosecond);
