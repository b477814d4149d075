// Timeline speed: one advance of 1,000 clips with enter-frame handlers and frame actions, the garbage pass
// over 10,000 objects, and AVM1 actions per second in a tight loop of a movie played as the headless
// runner plays it.
#include "avm/as_object.h"
#include "avm/as_value.h"
#include "base/log.h"
#include "base/rt_file.h"
#include "player/movie_def_impl.h"
#include "player/player.h"
#include "player/root.h"
#include "player/standard_method_map.h"
#include "player/tag_loaders.h"

#include <fixtures/Avm1Assembler.h>
#include <fixtures/SwfWriter.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using fixtures::Avm1Assembler;
using fixtures::SwfPlace;
using fixtures::SwfWriter;
typedef Avm1Assembler A;

namespace
{
void quiet_logger(bool, const char*) {}

//! A movie whose first frame places `clips` clips of a two-frame sprite; each clip sets an empty
//! onEnterFrame and each of its frames runs a short action block.
std::vector<uint8_t> many_clips_movie(int clips)
{
	A handler;
	handler.push({A::str("this")}).op(0x1C).push({A::str("onEnterFrame")});
	handler.defineFunction("", {}, A().push({A::s32(1)}).op(0x17)).op(0x4F);
	const std::vector<uint8_t> frame_action = A().push({A::s32(1), A::s32(2)}).op(0x0A).op(0x17).block();
	SwfWriter sprite(8, {}, 24.0, 2);
	sprite.tag(12, handler.block()).tag(12, frame_action).showFrame().tag(12, frame_action).showFrame();
	SwfWriter movie(8, {0, 9600, 0, 6400}, 24.0, 1);
	movie.defineSprite(1, 2, sprite);
	for (int depth = 1; depth <= clips; ++depth)
	{
		SwfPlace p;
		p.characterId = 1;
		p.depth = uint16_t(depth);
		movie.placeObject2(p);
	}
	movie.showFrame().end();
	return movie.fws();
}

void BM_AdvanceThousandClips(benchmark::State& state)
{
	swf::register_log_callback(quiet_logger);
	swf::standard_method_map_init();
	swf::ensure_loaders_registered();
	swf::smart_ptr<swf::player> owner = new swf::player();
	std::vector<uint8_t> bytes = many_clips_movie(1000);
	swf::smart_ptr<swf::movie_def_impl> movie = new swf::movie_def_impl(owner.get_ptr());
	movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data()));
	swf::smart_ptr<swf::root> root = movie->create_instance();
	const float period = 1.0f / 24.0f;
	root->advance(period); // first advances: onLoad and the first frames
	for (auto _ : state)
		root->advance(period);
	root = nullptr;
	owner->clear_heap();
	swf::register_log_callback(swf::standard_logger);
}
//! Reported time: microseconds per advance.
BENCHMARK(BM_AdvanceThousandClips)->Unit(benchmark::kMicrosecond);

void BM_GarbagePassTenThousandObjects(benchmark::State& state)
{
	swf::smart_ptr<swf::player> owner = new swf::player();
	swf::smart_ptr<swf::as_object> kept = new swf::as_object(owner.get_ptr());
	owner->get_global()->set_member("kept", swf::as_value(kept.get_ptr()));
	swf::as_object* previous = kept.get_ptr();
	for (int i = 1; i < 10000; ++i)
	{
		swf::as_object* next = new swf::as_object(owner.get_ptr());
		previous->set_member("next", swf::as_value(next));
		previous = next;
	}
	for (auto _ : state)
	{
		owner->set_as_garbage();
		owner->clear_garbage();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * owner->get_heap_size());
	owner->clear_heap();
}
BENCHMARK(BM_GarbagePassTenThousandObjects)->Unit(benchmark::kMicrosecond);

//! A one-frame movie counting r0 up to `turns` (about 12 actions a turn) and tracing the sum.
std::vector<uint8_t> loop_movie(int turns)
{
	A code;
	code.push({A::s32(0)}).storeRegister(0).op(0x17).push({A::s32(0)}).storeRegister(1).op(0x17).label("top");
	code.push({A::reg(1), A::reg(0)}).op(0x0A).storeRegister(1).op(0x17).push({A::reg(0)}).op(0x50).storeRegister(0);
	code.push({A::s32(turns)}).op(0x0F).branchIfTrue("top").push({A::reg(1)}).op(0x26);
	SwfWriter movie(8, {0, 2000, 0, 2000}, 24.0, 1);
	movie.tag(12, code.block()).showFrame().end();
	return movie.fws();
}

//! The movie loaded from memory and its one frame played, as the headless runner plays it, in this
//! process: the rate counts the actions of the loop.
void BM_TightLoopMovie(benchmark::State& state)
{
	const int turns = 50000; // 600,000 actions, within one run's instruction budget
	swf::register_log_callback(quiet_logger);
	swf::standard_method_map_init();
	swf::ensure_loaders_registered();
	std::vector<uint8_t> bytes = loop_movie(turns);
	for (auto _ : state)
	{
		swf::smart_ptr<swf::player> owner = new swf::player();
		{
			swf::smart_ptr<swf::movie_def_impl> movie = new swf::movie_def_impl(owner.get_ptr());
			if (!movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data())))
				return state.SkipWithError("the movie did not load");
			swf::smart_ptr<swf::root> root = movie->create_instance();
			root->advance(1.0f / 24.0f);
		}
		owner->clear_heap();
	}
	state.counters["actions_per_second"] =
		benchmark::Counter(double(state.iterations()) * turns * 12.0, benchmark::Counter::kIsRate);
	swf::register_log_callback(swf::standard_logger);
}
BENCHMARK(BM_TightLoopMovie)->Unit(benchmark::kMillisecond);
} // namespace
