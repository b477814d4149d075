// Loading a 2 MB compressed movie with many tags against inflating its body alone with zlib (what
// python3's zlib.decompress does), in one run: what the loader adds to the inflation is its reading of the tags,
// without and with the reading of the tags it keeps for each frame until that frame is reached.
// Loading movies of 10 and 50 MB of shapes, repeatedly in one process: the time a MB of the larger over the smaller's.
#include "base/rt_file.h"
#include "display/shape_character_def.h"
#include "player/movie_def_impl.h"
#include "player/tag_loaders.h"

#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

#include "PeerComparison.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

//! Whether every frame of the movie came in with its label and its three tags (the place, the move, the
//! removal), the last one too.
bool loaded_whole(swf::movie_def_impl& movie)
{
	const std::string last_label = "f" + std::to_string(k_frames - 1);
	int labelled = -1;
	const swf::array<swf::execute_tag*>* last_tags = movie.get_playlist(k_frames - 1);
	return movie.get_loading_frame() == k_frames && movie.get_labeled_frame(last_label.c_str(), &labelled) &&
	       labelled == k_frames - 1 && last_tags != nullptr && last_tags->size() == 3;
}

//! The compressed movie, its loading and, as the peer, the inflation of its body with zlib in one call, as
//! python3 -c "zlib.decompress(body)" does.
struct CompressedMovieAgainstInflate
{
	const std::vector<uint8_t>& file = compressed_movie();
	const uLong body_size = uLong(file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24) - 8;
	std::vector<uint8_t> body = std::vector<uint8_t>(body_size);

	CompressedMovieAgainstInflate() { swf::ensure_loaders_registered(); }

	swf::smart_ptr<swf::movie_def_impl> load() const
	{
		swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
		movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(file.size()), const_cast<uint8_t*>(file.data())));
		return movie;
	}
	bool inflate()
	{
		uLongf size = body_size;
		return uncompress(body.data(), &size, file.data() + 8, uLong(file.size() - 8)) == Z_OK && size == body_size;
	}
	//! Times `ours` against the inflation, once the movie was seen to load whole.
	template <class Ours> void compare(benchmark::State& state, Ours ours)
	{
		// Checked once before the timing: finding a label indexes them all, which loading itself does not do.
		if (!loaded_whole(*load()))
			return state.SkipWithError("the movie did not load whole");
		compareWithPeer(state, ours, [this] { return inflate(); });
		state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
		state.counters["compressed_bytes"] = double(file.size());
	}
};

//! Loads the movie and, in the same iterations, inflates its body; ours_per_peer is the loading time over the
//! inflation's. The load keeps the tags of frames that lie whole in the read-ahead as their bytes and reads them
//! when a frame is first reached: this row leaves that reading out (the next row counts it).
void LoadCompressedMovie(benchmark::State& state)
{
	CompressedMovieAgainstInflate run;
	run.compare(state, [&run] { return run.load()->get_loading_frame() == k_frames; });
}
BENCHMARK(LoadCompressedMovie)->Unit(benchmark::kMillisecond);

//! The same load with every frame then reached in order, as a movie played through reaches them: the tags kept
//! as bytes are read too, so that ours_per_peer counts the whole of the loader's work on the movie.
void LoadCompressedMovieAndReachEveryFrame(benchmark::State& state)
{
	CompressedMovieAgainstInflate run;
	run.compare(state, [&run] {
		swf::smart_ptr<swf::movie_def_impl> movie = run.load();
		for (int frame = 0; frame < k_frames; ++frame)
			if (movie->get_playlist(frame) == nullptr)
				return false;
		return movie->get_playlist(k_frames - 1)->size() == 3;
	});
}
BENCHMARK(LoadCompressedMovieAndReachEveryFrame)->Unit(benchmark::kMillisecond);
} // namespace

//! The body of a DefineShape tag with character id 1: a filled outline of 10,000 straight edges.
const std::vector<uint8_t>& shape_body()
{
	static std::vector<uint8_t> body;
	if (!body.empty())
		return body;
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
	body = shape.body(1);
	return body;
}

//! The shapes a movie of about megabytes MB holds, with ids from 1 up.
int shapes_in(int megabytes)
{
	return int((int64_t(megabytes) << 20) / int64_t(shape_body().size()));
}

//! An uncompressed movie of about megabytes MB of shapes.
const std::vector<uint8_t>& shape_movie(int megabytes)
{
	static std::map<int, std::vector<uint8_t>> files;
	std::vector<uint8_t>& file = files[megabytes];
	if (!file.empty())
		return file;
	fixtures::SwfWriter writer(8, {0, 9600, 0, 6400}, 30.0, 1);
	std::vector<uint8_t> body = shape_body();
	for (int id = 1; id <= shapes_in(megabytes); ++id)
	{
		body[0] = uint8_t(id);
		body[1] = uint8_t(id >> 8);
		writer.longTag(2, body);
	}
	file = writer.showFrame().end().fws();
	return file;
}

//! Whether the movie holds count shapes, the last with its outline of 10,000 edges, and nothing past it.
bool holds_shapes(swf::movie_def_impl& movie, int count)
{
	swf::shape_character_def* last = swf::cast_to<swf::shape_character_def>(movie.get_character_def(count));
	return movie.get_loading_frame() == 1 && last != nullptr && last->m_paths.size() == 1 &&
	       last->m_paths[0].m_edges.size() == 10000 && movie.get_character_def(count + 1) == nullptr;
}

//! One load of the movie of megabytes MB of shapes, on a heap that has first handed its free memory back as
//! before a movie's first load (the process keeps tens of MB for reuse, which would hold a 10 MB movie's
//! shapes from one load to the next but not a 50 MB one's). Adds the load's wall and process CPU seconds;
//! false when the movie did not load whole.
bool load_shape_movie(int megabytes, double* wall, double* cpu)
{
	const std::vector<uint8_t>& file = shape_movie(megabytes);
	malloc_trim(0);
	const auto start = std::chrono::steady_clock::now();
	const double cpu_start = peer_comparison::process_cpu_seconds();
	swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
	movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(file.size()), const_cast<uint8_t*>(file.data())));
	*cpu += peer_comparison::process_cpu_seconds() - cpu_start;
	*wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return holds_shapes(*movie, shapes_in(megabytes));
}

//! How the time a MB of loading a movie of 50 MB of shapes (each a filled outline of 10,000 straight edges)
//! compares with that of a 10 MB one, all loaded in one process: each iteration loads the 50 MB movie once and
//! the 10 MB one five times, two before and three after (1: the same cost a MB at both sizes). The row's time is the 50 MB load's; ours_per_peer (cpu_ours_per_peer)
//! is its wall (process CPU) time a MB over the 10 MB loads' (above 1: the larger movie costs more a MB);
//! ms_per_MB_50 and ms_per_MB_10 are the CPU times a MB.
void LoadShapeMovie50MBAgainst10MB(benchmark::State& state)
{
	swf::ensure_loaders_registered();
	const double large_mb = double(shape_movie(50).size()) / double(1 << 20);
	const double small_mb = double(shape_movie(10).size()) / double(1 << 20);
	double large_wall = 0.0, large_cpu = 0.0, small_wall = 0.0, small_cpu = 0.0;
	for (auto _ : state)
	{
		// The small loads stand on both sides of the large one, so that a change in the machine's load
		// falls on both.
		bool whole = load_shape_movie(10, &small_wall, &small_cpu) && load_shape_movie(10, &small_wall, &small_cpu);
		double wall = 0.0;
		whole = load_shape_movie(50, &wall, &large_cpu) && whole;
		state.SetIterationTime(wall);
		large_wall += wall;
		for (int load = 0; load < 3; ++load)
			whole = load_shape_movie(10, &small_wall, &small_cpu) && whole;
		if (!whole)
			return state.SkipWithError("a movie did not load whole");
	}
	const double large_loads = double(state.iterations()), small_loads = 5.0 * large_loads;
	state.counters["ours_per_peer"] = (large_wall / large_mb / large_loads) / (small_wall / small_mb / small_loads);
	state.counters["cpu_ours_per_peer"] = (large_cpu / large_mb / large_loads) / (small_cpu / small_mb / small_loads);
	state.counters["ms_per_MB_50"] = 1e3 * large_cpu / large_mb / large_loads;
	state.counters["ms_per_MB_10"] = 1e3 * small_cpu / small_mb / small_loads;
}
BENCHMARK(LoadShapeMovie50MBAgainst10MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

