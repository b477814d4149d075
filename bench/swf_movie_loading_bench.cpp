// Loading a 2 MB compressed movie with many tags against inflating its body alone with zlib (what
// python3's zlib.decompress does), in one run: what the loader adds to the inflation is its reading of the tags.
#include "base/rt_file.h"
#include "player/movie_def_impl.h"
#include "player/tag_loaders.h"

#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

#include "PeerComparison.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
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

//! An uncompressed movie of about megabytes MB of shapes, each a filled outline of 10,000 straight edges.
const std::vector<uint8_t>& shape_movie(int megabytes)
{
	static std::map<int, std::vector<uint8_t>> files;
	std::vector<uint8_t>& file = files[megabytes];
	if (!file.empty())
		return file;
	fixtures::ShapeWriter shape(2);
	fixtures::SwfFillStyle fill;
	fill.color = {200, 40, 40, 255};
	shape.bounds({0, 9600, 0, 6400}).fill(fill);
	fixtures::SwfStyleChange start;
	start.moveTo = true;
	start.x = 100;
	start.y = 100;
	start.fill0 = 1;
	shape.records().change(start);
	for (int edge = 0; edge < 10000; ++edge)
		shape.records().lineBy(edge % 2 == 0 ? 37 : -29, edge % 3 == 0 ? 23 : -11);
	const std::vector<uint8_t> first = shape.body(1);
	const int shapes = int((int64_t(megabytes) << 20) / int64_t(first.size()));
	fixtures::SwfWriter writer(8, {0, 9600, 0, 6400}, 30.0, 1);
	for (int id = 1; id <= shapes; ++id)
	{
		std::vector<uint8_t> body = first;
		body[0] = uint8_t(id);
		body[1] = uint8_t(id >> 8);
		writer.longTag(2, body);
	}
	file = writer.showFrame().end().fws();
	return file;
}

//! Loading a movie of 10 and of 50 MB of shapes: the time per MB stays the same when loading is linear.
//! Each load starts on a heap that has handed its free memory back, as a movie's first load does (the
//! process keeps tens of MB for reuse, which would hold a 10 MB movie's shapes between iterations but not
//! a 50 MB one's).
void LoadShapeMovie(benchmark::State& state)
{
	const int megabytes = int(state.range(0));
	const std::vector<uint8_t>& file = shape_movie(megabytes);
	swf::ensure_loaders_registered();
	for (auto _ : state)
	{
		swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
		movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(file.size()), const_cast<uint8_t*>(file.data())));
		if (movie->get_loading_frame() != 1)
			return state.SkipWithError("the movie did not load");
		state.PauseTiming();
		movie = nullptr;
		malloc_trim(0);
		state.ResumeTiming();
	}
	state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
	// Seconds over (iterations x MB / 1000): milliseconds a MB.
	state.counters["ms_per_MB"] = benchmark::Counter(double(state.iterations()) * double(file.size()) / double(1 << 20) / 1e3,
	                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LoadShapeMovie)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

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
