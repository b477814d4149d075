// Throughput of the fixture writers that every binary-format test uses to build its input.
#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"

#include <benchmark/benchmark.h>

static void ByteWriterMixedRecords(benchmark::State& state)
{
	for (auto _ : state)
	{
		fixtures::ByteWriter w;
		for (int i = 0; i < 1000; ++i)
			w.u32be(static_cast<uint32_t>(i)).f32le(static_cast<float>(i)).cstring("record");
		benchmark::DoNotOptimize(w.data().data());
	}
}
BENCHMARK(ByteWriterMixedRecords);

static void BitWriterShapeRecords(benchmark::State& state)
{
	for (auto _ : state)
	{
		fixtures::BitWriter w;
		for (int i = 0; i < 1000; ++i)
			w.ub(1, 1).ub(1, 1).ub(14, 4).sb(i, 16).sb(-i, 16);
		benchmark::DoNotOptimize(w.bytes().data());
	}
}
BENCHMARK(BitWriterShapeRecords);
