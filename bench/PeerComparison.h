// Runs a piece of the system and its peer (the library the system stands beside: libpng, libjpeg, zlib,
// libxml2) on the same input in this process, one after the other in every iteration, and reports how
// many times the peer's time ours takes, in wall time and in the CPU time of the whole process; or reports
// that ratio for a peer timed in a process of its own.
#ifndef BENCH_PEER_COMPARISON_H
#define BENCH_PEER_COMPARISON_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace peer_comparison
{
//! CPU time of every thread of the process so far, in seconds: work moved to a helper thread still counts.
inline double process_cpu_seconds()
{
	timespec now{};
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
} // namespace peer_comparison

//! For a peer that runs in another process (a JavaScript library under node), timed apart from ours: sets
//! "ours_per_peer" to our time over the peer's for the same work, both in the same unit.
inline void reportRatioToPeer(benchmark::State& state, double ours, double peer)
{
	if (peer > 0.0)
		state.counters["ours_per_peer"] = ours / peer;
}

//! The benchmark's own time is ours; the counter "ours_per_peer" is our wall time over the peer's and
//! "cpu_ours_per_peer" our process CPU time over the peer's, all measured over the same iterations (above
//! 1: ours is slower). Ours and peer return false on a failure, which ends the benchmark with an error.
template <class Ours, class Peer>
void compareWithPeer(benchmark::State& state, Ours ours, Peer peer)
{
	using Clock = std::chrono::steady_clock;
	using peer_comparison::process_cpu_seconds;
	Clock::duration oursTime{}, peerTime{};
	double oursCpu = 0.0, peerCpu = 0.0;
	for (auto _ : state)
	{
		const double cpuStart = process_cpu_seconds();
		const Clock::time_point start = Clock::now();
		const bool oursDone = ours();
		const Clock::time_point middle = Clock::now();
		const double cpuMiddle = process_cpu_seconds();
		state.PauseTiming();
		const double peerCpuStart = process_cpu_seconds();
		const Clock::time_point peerStart = Clock::now();
		const bool peerDone = peer();
		peerTime += Clock::now() - peerStart;
		peerCpu += process_cpu_seconds() - peerCpuStart;
		state.ResumeTiming();
		oursTime += middle - start;
		oursCpu += cpuMiddle - cpuStart;
		if (!oursDone || !peerDone)
		{
			state.SkipWithError(oursDone ? "the peer failed" : "ours failed");
			return;
		}
	}
	if (peerTime.count() > 0)
		state.counters["ours_per_peer"] =
			std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(peerTime).count();
	if (peerCpu > 0.0)
		state.counters["cpu_ours_per_peer"] = oursCpu / peerCpu;
}

#endif
