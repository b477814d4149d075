// Engine base speeds: process-buffer heap against malloc/free, and 4x4 matrix product and inverse.
#include "CProcessBufferHeap.h"
#include "matrix4.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
using zaz::core::matrix4;
using zaz::core::vector3df;

// The nested benchmark makes the largest demand, eight sizes that add up to 8224 bytes held at
// once, so the arena is about sixteen times what is requested of it.
const zaz::s32 ArenaBytes = 128 * 1024;

// One buffer at a time, as a draw call takes and returns its scratch copy.
void BM_ProcessBufferAllocReleasePair(benchmark::State& state)
{
	// The heap is built and sized before the loop, so only alloc and release are timed.
	zaz::CProcessBufferHeap heap(0);
	heap.setSize(ArenaBytes);
	const zaz::s32 size = static_cast<zaz::s32>(state.range(0));
	for (auto _ : state)
	{
		void* p = heap.alloc(size);
		benchmark::DoNotOptimize(p);
		heap.release(p);
	}
}
BENCHMARK(BM_ProcessBufferAllocReleasePair)->Arg(64)->Arg(4096);

void BM_MallocFreePair(benchmark::State& state)
{
	const size_t size = static_cast<size_t>(state.range(0));
	for (auto _ : state)
	{
		void* p = std::malloc(size);
		// Without this the compiler may drop a malloc and free pair whose memory is never used.
		benchmark::DoNotOptimize(p);
		std::free(p);
	}
}
BENCHMARK(BM_MallocFreePair)->Arg(64)->Arg(4096);

// Eight nested buffers of mixed sizes released in reverse, as a frame's preparation does.
const zaz::s32 NestedSizes[8] = {48, 1024, 96, 4096, 16, 640, 2048, 256};

void BM_ProcessBufferNested(benchmark::State& state)
{
	zaz::CProcessBufferHeap heap(0);
	heap.setSize(ArenaBytes);
	void* buffers[8];
	for (auto _ : state)
	{
		for (int i = 0; i < 8; ++i)
			buffers[i] = heap.alloc(NestedSizes[i]);
		benchmark::DoNotOptimize(buffers);
		for (int i = 7; i >= 0; --i)
			heap.release(buffers[i]);
	}
}
BENCHMARK(BM_ProcessBufferNested);

void BM_MallocNested(benchmark::State& state)
{
	void* buffers[8];
	for (auto _ : state)
	{
		// Sizes and release order match the heap's nested run, so the two times differ by the
		// allocator alone.
		for (int i = 0; i < 8; ++i)
			buffers[i] = std::malloc(static_cast<size_t>(NestedSizes[i]));
		benchmark::DoNotOptimize(buffers);
		for (int i = 7; i >= 0; --i)
			std::free(buffers[i]);
	}
}
BENCHMARK(BM_MallocNested);

// A seed of 10 gives rotations of 10, 20 and 30 degrees, a scale of 1.5, 0.5 and 2, and a
// translation of 10, -10 and 5.
matrix4 sceneMatrix(zaz::f32 seed)
{
	matrix4 m;
	m.setRotationDegrees(vector3df(seed, 2 * seed, 3 * seed));
	m.postScale(vector3df(1.5f, 0.5f, 2.f));
	m.setTranslation(vector3df(seed, -seed, 0.5f * seed));
	return m;
}

void BM_MatrixMultiply(benchmark::State& state)
{
	matrix4 a = sceneMatrix(10.f);
	const matrix4 b = sceneMatrix(20.f);
	for (auto _ : state)
	{
		// Handing over the writable matrix makes the compiler assume it has changed, so the
		// product is worked out on each pass instead of once before the loop.
		benchmark::DoNotOptimize(a);
		matrix4 product = a * b;
		benchmark::DoNotOptimize(product);
	}
}
BENCHMARK(BM_MatrixMultiply);

void BM_MatrixMultiplyByFlaggedIdentity(benchmark::State& state)
{
	matrix4 a = sceneMatrix(10.f);
	// Only the right operand differs from BM_MatrixMultiply, so the gap between the two times is
	// what an identity operand changes.
	const matrix4 identity;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(a);
		matrix4 product = a * identity;
		benchmark::DoNotOptimize(product);
	}
}
BENCHMARK(BM_MatrixMultiplyByFlaggedIdentity);

void BM_MatrixInverse(benchmark::State& state)
{
	matrix4 a = sceneMatrix(10.f);
	// Made once, outside the timing; each getInverse call writes its result here.
	matrix4 inverse(matrix4::EM4CONST_NOTHING);
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(a);
		const bool ok = a.getInverse(inverse);
		benchmark::DoNotOptimize(ok);
		benchmark::DoNotOptimize(inverse);
	}
}
BENCHMARK(BM_MatrixInverse);
} // namespace
