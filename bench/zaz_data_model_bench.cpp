// Engine data model speeds: material comparison and hash refresh, and welding large mesh buffers.
#include "CMeshBuffer.h"
#include "CMeshManipulator.h"
#include "SMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
using namespace zaz;

// Equal materials: the hashes match, so every field is compared.
void BM_MaterialEqualityOfEqualMaterials(benchmark::State& state)
{
	video::SMaterial a, b;
	a.setShininess(4.f);
	b.setShininess(4.f);
	for (auto _ : state)
		benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_MaterialEqualityOfEqualMaterials);

// Materials whose hashes differ: the hash word decides at once.
void BM_MaterialOrderingByHash(benchmark::State& state)
{
	video::SMaterial a, b;
	a.setShininess(4.f);
	b.setShininess(8.f);
	for (auto _ : state)
		benchmark::DoNotOptimize(a < b);
}
BENCHMARK(BM_MaterialOrderingByHash);

// Equal hashes and flags: the ordering falls through to the byte comparison of the fields.
void BM_MaterialOrderingToTheFieldBytes(benchmark::State& state)
{
	video::SMaterial a, b;
	for (auto _ : state)
		benchmark::DoNotOptimize(a < b);
}
BENCHMARK(BM_MaterialOrderingToTheFieldBytes);

// One full refresh: all three parts of the hash stale.
void BM_MaterialHashRefresh(benchmark::State& state)
{
	video::SMaterial m;
	for (auto _ : state)
	{
		m.Flags |= video::SMaterial::ECM_STALE_PARTS;
		benchmark::DoNotOptimize(m.getHashValue());
	}
}
BENCHMARK(BM_MaterialHashRefresh);

//! A buffer of count unique-primitive vertices on a grid where each position appears about six times,
//! as a mesh rebuilt from its triangles has them.
scene::IMesh* makeWeldSource(u32 count)
{
	scene::CMeshBuffer<video::S3DVertex>* b = new scene::CMeshBuffer<video::S3DVertex>();
	std::mt19937 random(11);
	const u32 side = static_cast<u32>(std::sqrt(count / 6.0)) + 1;
	std::uniform_int_distribution<u32> cell(0, side - 1);
	for (u32 i = 0; i < count; ++i)
	{
		const f32 x = static_cast<f32>(cell(random));
		const f32 z = static_cast<f32>(cell(random));
		const video::SColor white(0xFFFFFFFF);
		b->Vertices.push_back(video::S3DVertex(x, 0.f, z, 0.f, 1.f, 0.f, white, x / side, z / side));
		b->Indices.push_back(static_cast<u16>(i));
	}
	b->recalculateBoundingBox();
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(b);
	b->drop();
	return mesh;
}

void BM_WeldBuffer(benchmark::State& state)
{
	const scene::CMeshManipulator manipulator;
	scene::IMesh* source = makeWeldSource(static_cast<u32>(state.range(0)));
	for (auto _ : state)
	{
		scene::IMesh* welded = manipulator.createMeshWelded(source, 0.001f);
		benchmark::DoNotOptimize(welded->getMeshBuffer(0u)->getVertexCount());
		welded->drop();
	}
	source->drop();
	state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WeldBuffer)->Arg(4096)->Arg(16384)->Arg(65535)->Unit(benchmark::kMillisecond)->Complexity();

// The search as first designed, every vertex against every earlier one, for comparison with the grid.
void BM_WeldExhaustiveSearchReference(benchmark::State& state)
{
	scene::IMesh* source = makeWeldSource(static_cast<u32>(state.range(0)));
	const scene::IMeshBuffer* b = source->getMeshBuffer(0u);
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(b->getVertices());
	const u32 count = b->getVertexCount();
	const f32 t = 0.001f;
	for (auto _ : state)
	{
		u32 kept = 0;
		for (u32 i = 0; i < count; ++i)
		{
			u32 j = 0;
			while (j < i && !(std::fabs(v[j].Pos.X - v[i].Pos.X) <= t && std::fabs(v[j].Pos.Y - v[i].Pos.Y) <= t &&
			                  std::fabs(v[j].Pos.Z - v[i].Pos.Z) <= t && v[j].Color == v[i].Color))
				++j;
			kept += j == i;
		}
		benchmark::DoNotOptimize(kept);
	}
	source->drop();
	state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WeldExhaustiveSearchReference)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
} // namespace
