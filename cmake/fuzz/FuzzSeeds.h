// The seed inputs of one fuzz target: each target's seeds file defines fuzzSeeds(), written with the
// fixtures writers, so the seeds follow the formats as the writers change.
#ifndef SKATE_FUZZ_SEEDS_H
#define SKATE_FUZZ_SEEDS_H

#include <cstdint>
#include <string>
#include <vector>

struct FuzzSeed
{
	std::string name;
	std::vector<uint8_t> bytes;
};

std::vector<FuzzSeed> fuzzSeeds();

#endif
