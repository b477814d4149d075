// Batch node frame cost: registering and drawing 2,000 segments in 4 solid batches, with every segment visible,
// with a fixed hidden set drawn from the index cache, with a set that changes every frame, and without a cache.
#include "video/batch/BatchNodeTestSupport.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace zaz;

const u32 BATCHES = 4;
const u32 SEGMENTS_PER_BATCH = 500;

enum EVisibility
{
	ALL_VISIBLE,
	FIXED_HIDDEN_SET,
	CHANGING_HIDDEN_SET,
	NO_CACHE
};

void BM_BatchNodeFrame(benchmark::State& state)
{
	const EVisibility visibility = EVisibility(state.range(0));
	test::BatchNodeScene scene;
	scene.Driver->Record = false;
	std::vector<f32> offsets;
	for (u32 s = 0; s < SEGMENTS_PER_BATCH; ++s)
		offsets.push_back(f32(s) * 2);
	for (u32 b = 0; b < BATCHES; ++b)
		test::addQuadBatch(scene.Mesh, scene.Driver, video::EMT_SOLID, offsets);
	test::ProbedBatchNode* node = scene.attach();
	node->setVisibleIndexCache(visibility != NO_CACHE);
	if (visibility != ALL_VISIBLE)
		for (u32 b = 0; b < BATCHES; ++b)
			for (u32 s = 0; s < SEGMENTS_PER_BATCH; s += 10)
				node->segment(b, s).setVisible(false);
	u32 hidden = 1;
	for (auto _ : state)
	{
		if (visibility == CHANGING_HIDDEN_SET)
		{
			// Every batch shows its last hidden segment again and hides the next: every list is rebuilt.
			const u32 next = hidden % (SEGMENTS_PER_BATCH - 1) + 1;
			for (u32 b = 0; b < BATCHES; ++b)
			{
				node->segment(b, hidden).setVisible(true);
				node->segment(b, next).setVisible(false);
			}
			hidden = next;
		}
		scene.frame();
	}
	state.SetItemsProcessed(state.iterations() * BATCHES * SEGMENTS_PER_BATCH);
}
BENCHMARK(BM_BatchNodeFrame)
    ->Arg(ALL_VISIBLE)
    ->Arg(FIXED_HIDDEN_SET)
    ->Arg(CHANGING_HIDDEN_SET)
    ->Arg(NO_CACHE)
    ->ArgName("visibility");
} // namespace
