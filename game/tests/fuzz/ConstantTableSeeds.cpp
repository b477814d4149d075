// Seeds of the constant table fuzz target: tables with groups given twice, negative values and long names.
#include "FuzzSeeds.h"

#include "fixtures/ConstantTableWriter.h"

using fixtures::ConstantTableWriter;

std::vector<FuzzSeed> fuzzSeeds()
{
	return {
		{"system_pycst.bin", ConstantTableWriter()
		                         .group("GameLoop", {{"FramePerSecond", 30}, {"MenuFramePerSecond", 20}})
		                         .group("Player", {{"Jump", 1}, {"Jump", -2}})
		                         .group("GameLoop", {{"FramePerSecond", 60}})
		                         .bytes()},
		{"long_pycst.bin", ConstantTableWriter().group(std::string(200, 'g'), {{std::string(255, 'k'), 0x7fffffff}}).bytes()},
		{"empty_pycst.bin", ConstantTableWriter().bytes()},
	};
}
