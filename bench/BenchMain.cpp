// Every benchmark program's main: the benchmarks measure under the heap policy the game runs with.
#include "platform/process_heap.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
	platform::keepFreedMemoryInHeap();
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
