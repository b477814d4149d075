// Runs a piece of the system and its peer (the library the system stands beside: libpng, libjpeg, zlib,
// libxml2) on the same input in this process, one after the other in every iteration, and reports how
// many times the peer's time ours takes.
#ifndef BENCH_PEER_COMPARISON_H
#define BENCH_PEER_COMPARISON_H

#include <benchmark/benchmark.h>

#include <chrono>

//! The benchmark's own time is ours; the counter "ours_per_peer" is our wall time over the peer's, both
//! measured over the same iterations (above 1: ours is slower). Ours and peer return false on a failure,
//! which ends the benchmark with an error.
template <class Ours, class Peer>
void compareWithPeer(benchmark::State& state, Ours ours, Peer peer)
{
	using Clock = std::chrono::steady_clock;
	Clock::duration oursTime{}, peerTime{};
	for (auto _ : state)
	{
		const Clock::time_point start = Clock::now();
		const bool oursDone = ours();
		const Clock::time_point middle = Clock::now();
		state.PauseTiming();
		const Clock::time_point peerStart = Clock::now();
		const bool peerDone = peer();
		peerTime += Clock::now() - peerStart;
		state.ResumeTiming();
		oursTime += middle - start;
		if (!oursDone || !peerDone)
		{
			state.SkipWithError(oursDone ? "the peer failed" : "ours failed");
			return;
		}
	}
	if (peerTime.count() > 0)
		state.counters["ours_per_peer"] =
			std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(peerTime).count();
}

#endif
