// Writes a fuzz target's seeds into a folder, one file each, as the libFuzzer build's starting corpus.
//   NAME_seeds FOLDER
#include "FuzzSeeds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
		return 2;
	}
	std::filesystem::create_directories(argv[1]);
	for (const FuzzSeed& seed : fuzzSeeds())
	{
		std::ofstream out(std::filesystem::path(argv[1]) / seed.name, std::ios::binary);
		out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
		if (!out)
		{
			std::fprintf(stderr, "%s: cannot write %s\n", argv[0], seed.name.c_str());
			return 1;
		}
	}
	return 0;
}
