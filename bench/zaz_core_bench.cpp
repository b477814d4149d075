// Engine containers and number reading against the standard library: array push, map
// insert/find/erase, fast_atof.
#include "fast_atof.h"
#include "zazArray.h"
#include "zazMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
const int ElementCount = 10000;

// Keys are distinct multiples of 7 from 0 to 69,993. The fixed seed gives both map benchmarks the
// same order, and shuffling keeps them from inserting in sorted order.
std::vector<int> shuffledKeys()
{
	std::vector<int> keys(ElementCount);
	for (int i = 0; i < ElementCount; ++i)
		keys[i] = i * 7;
	std::shuffle(keys.begin(), keys.end(), std::mt19937(99));
	return keys;
}

std::vector<std::string> decimalTexts()
{
	std::mt19937 random(5);
	std::vector<std::string> texts;
	char text[64];
	for (int i = 0; i < 1000; ++i)
	{
		// The whole part runs from -10000 to 9999 and the fraction is padded to six digits: draws
		// of 12345 and 678 give "2345.000678".
		snprintf(text, sizeof(text), "%d.%06u", static_cast<int>(random() % 20000) - 10000,
		         static_cast<unsigned>(random() % 1000000));
		texts.push_back(text);
	}
	return texts;
}
} // namespace

static void ArrayPushBack(benchmark::State& state)
{
	for (auto _ : state)
	{
		// A new array on each pass, with no space reserved, so the time includes its growth and
		// its release.
		zaz::core::array<int> a;
		for (int i = 0; i < ElementCount; ++i)
			a.push_back(i);
		benchmark::DoNotOptimize(a.pointer());
	}
	state.SetItemsProcessed(state.iterations() * ElementCount);
}
BENCHMARK(ArrayPushBack);

static void StdVectorPushBack(benchmark::State& state)
{
	for (auto _ : state)
	{
		// Built inside the loop and left unreserved like the engine's array, so both pay for
		// growth.
		std::vector<int> v;
		for (int i = 0; i < ElementCount; ++i)
			v.push_back(i);
		benchmark::DoNotOptimize(v.data());
	}
	state.SetItemsProcessed(state.iterations() * ElementCount);
}
BENCHMARK(StdVectorPushBack);

static void MapInsertFindErase(benchmark::State& state)
{
	const std::vector<int> keys = shuffledKeys();
	for (auto _ : state)
	{
		zaz::core::map<int, int> m;
		for (int k : keys)
			m[k] = k;
		long sum = 0;
		// The result of find is used unchecked because the loop above has just inserted every one
		// of these keys.
		for (int k : keys)
			sum += m.find(k)->getValue();
		// Removal follows the insertion order, not the sorted order, and leaves the map empty
		// before it is destroyed.
		for (int k : keys)
			m.remove(k);
		benchmark::DoNotOptimize(sum);
	}
	// Each key counts three times, for its insert, find and erase: 30,000 items a pass.
	state.SetItemsProcessed(state.iterations() * ElementCount * 3);
}
BENCHMARK(MapInsertFindErase);

static void StdMapInsertFindErase(benchmark::State& state)
{
	const std::vector<int> keys = shuffledKeys();
	for (auto _ : state)
	{
		std::map<int, int> m;
		for (int k : keys)
			m[k] = k;
		// The sum uses each value found, so the lookups cannot be optimised away.
		long sum = 0;
		for (int k : keys)
			sum += m.find(k)->second;
		for (int k : keys)
			m.erase(k);
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * ElementCount * 3);
}
BENCHMARK(StdMapInsertFindErase);

static void FastAtof(benchmark::State& state)
{
	const std::vector<std::string> texts = decimalTexts();
	for (auto _ : state)
	{
		// Adding up the results makes every conversion count; the sum itself has no meaning.
		float sum = 0;
		for (const std::string& t : texts)
			sum += zaz::core::fast_atof(t.c_str());
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(FastAtof);

static void Strtof(benchmark::State& state)
{
	// The generator's fixed seed gives the same thousand texts that FastAtof reads.
	const std::vector<std::string> texts = decimalTexts();
	for (auto _ : state)
	{
		float sum = 0;
		for (const std::string& t : texts)
			sum += strtof(t.c_str(), nullptr);
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(Strtof);
