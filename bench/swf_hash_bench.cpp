// The player's hash with case-free string keys against std::unordered_map doing the same case-free work.
#include "base/hash.h"
#include "base/rt_stringi.h"
#include "PeerComparison.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

namespace
{
//! Member names as movies use them, in mixed case.
std::vector<std::string> make_names(int count)
{
	std::vector<std::string> names;
	for (int i = 0; i < count; ++i)
		names.push_back((i % 3 == 0 ? "onRelease" : i % 3 == 1 ? "gotoAndPlay_" : "Btn_") + std::to_string(i));
	return names;
}

struct case_free_hash
{
	// Lower-cases each byte before mixing it in, so "A" and "a" both give 5381 * 33 ^ 97 = 177604.
	// The loop variable is unsigned char because std::tolower is undefined for negative values
	// other than EOF; overflow of h simply wraps.
	size_t operator()(const std::string& key) const
	{
		size_t h = 5381;
		for (unsigned char c : key)
			h = h * 33 ^ size_t(std::tolower(c));
		return h;
	}
};

// Has to ignore case just as case_free_hash does: std::unordered_map needs keys that compare equal
// to hash equal, or lookups would miss.
struct case_free_equal
{
	bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) == 0; }
};

void PlayerHashAddFind(benchmark::State& state)
{
	const std::vector<std::string> names = make_names(int(state.range(0)));
	std::vector<swf::rt_stringi> keys;
	for (const std::string& name : names)
		keys.emplace_back(name.c_str());
	for (const swf::rt_stringi& key : keys)
		key.get_hashi(); // keys carry their hash, as member names do
	for (auto _ : state)
	{
		// A new table for each iteration, so growing from empty and tearing down are part of the
		// time.
		swf::hash<swf::rt_stringi, int, swf::stringi_hash_functor> table;
		for (size_t i = 0; i < keys.size(); ++i)
			table.add(keys[i], int(i));
		int found = 0;
		for (const swf::rt_stringi& key : keys)
			found += table.get(key, nullptr) ? 1 : 0;
		benchmark::DoNotOptimize(found);
	}
	// One add and one find per name: 16 names count as 32 items per iteration.
	state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(PlayerHashAddFind)->Arg(16)->Arg(256)->Arg(4096);

void StdUnorderedMapAddFind(benchmark::State& state)
{
	const std::vector<std::string> keys = make_names(int(state.range(0)));
	for (auto _ : state)
	{
		// The keys are plain strings without a stored hash, so case_free_hash runs inside the
		// timed loop here.
		std::unordered_map<std::string, int, case_free_hash, case_free_equal> table;
		for (size_t i = 0; i < keys.size(); ++i)
			table.emplace(keys[i], int(i));
		int found = 0;
		for (const std::string& key : keys)
			found += table.count(key) != 0 ? 1 : 0;
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(StdUnorderedMapAddFind)->Arg(16)->Arg(256)->Arg(4096);
} // namespace

namespace
{
//! Keys as scripts make them: array indices ("0", "1", ...) and numbered names ("item0", "item1", ...).
std::vector<std::string> numbered_keys(int count, const char* prefix)
{
	std::vector<std::string> keys;
	for (int i = 0; i < count; ++i)
		keys.push_back(prefix + std::to_string(i));
	return keys;
}

//! Adds then finds every key in a fresh table of each, ours against std::unordered_map with the same
//! case-free hashing and comparison.
void numberedKeysAddFind(benchmark::State& state, const char* prefix)
{
	const std::vector<std::string> names = numbered_keys(int(state.range(0)), prefix);
	std::vector<swf::rt_stringi> keys;
	for (const std::string& name : names)
		keys.emplace_back(name.c_str());
	// Asks for the hashes before timing, as PlayerHashAddFind does, so a first computation is not
	// charged to the table.
	for (const swf::rt_stringi& key : keys)
		key.get_hashi();
	// Both callables work through the same names in the same order and report whether every key
	// was found again, so a table that loses a key returns false instead of just looking fast.
	compareWithPeer(
		state,
		[&] {
			swf::hash<swf::rt_stringi, int, swf::stringi_hash_functor> table;
			for (size_t i = 0; i < keys.size(); ++i)
				table.add(keys[i], int(i));
			int found = 0;
			for (const swf::rt_stringi& key : keys)
				found += table.get(key, nullptr) ? 1 : 0;
			benchmark::DoNotOptimize(found);
			// The names are distinct, so a full set of hits equals the number of keys.
			return found == int(keys.size());
		},
		[&] {
			std::unordered_map<std::string, int, case_free_hash, case_free_equal> table;
			for (size_t i = 0; i < names.size(); ++i)
				table.emplace(names[i], int(i));
			int found = 0;
			for (const std::string& key : names)
				found += table.count(key) != 0 ? 1 : 0;
			benchmark::DoNotOptimize(found);
			return found == int(names.size());
		});
	state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void DecimalKeysAddFind(benchmark::State& state) { numberedKeysAddFind(state, ""); }
void SequentialNamesAddFind(benchmark::State& state) { numberedKeysAddFind(state, "item"); }
// Steps by a factor of 16, giving 16, 256, 4096 and 65536 keys, which shows whether the cost per
// key holds as the table grows.
BENCHMARK(DecimalKeysAddFind)->RangeMultiplier(16)->Range(16, 65536);
BENCHMARK(SequentialNamesAddFind)->RangeMultiplier(16)->Range(16, 65536);
} // namespace
