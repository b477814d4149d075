// Seeds of the level files fuzz target: a world list, an area descriptor and an object map of poses.
#include "FuzzSeeds.h"

#include "fixtures/LevelFileWriter.h"

std::vector<FuzzSeed> fuzzSeeds()
{
	fixtures::AreaDescriptor area;
	area.areaName = "PARK";
	area.physicalMap = "park_phys.bdae";
	area.gameplayMap = "park.gmap";
	fixtures::ObjectMapWriter::Pose start;
	start.name = "START";
	start.position = {1, 2, 3};
	fixtures::ObjectMapWriter::Pose padded = start;
	padded.name = "other";
	padded.trailing = {1, 2, 3};
	return {
		{"skateworld.array", fixtures::worldListFile({{"a.array", "b.array"}, "sky.bdae", "START", "park.gmap", ""})},
		{"area.array", fixtures::areaDescriptorFile(area)},
		{"park.gmap", fixtures::ObjectMapWriter().pose(padded).other(5, {0, 0, 0, 1}).pose(start).bytes()},
	};
}
