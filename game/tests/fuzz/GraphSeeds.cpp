// Seeds of the script graph fuzz target: the graph that uses every kind of state, operation and built-in.
#include "FuzzSeeds.h"

#include "SeedGraph.h"

std::vector<FuzzSeed> fuzzSeeds()
{
	return {{"Fuzz.graphml", seedGraph().bytes()}};
}
