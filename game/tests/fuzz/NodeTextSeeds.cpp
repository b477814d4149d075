// Seeds of the node text fuzz target: node texts with every kind of key, and an object map of spawn points.
#include "FuzzSeeds.h"

#include "fixtures/LevelFileWriter.h"

#include <string>

namespace
{
std::vector<uint8_t> bytesOf(const std::string& text)
{
	return std::vector<uint8_t>(text.begin(), text.end());
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	fixtures::ObjectMapWriter::Pose challenge;
	challenge.name = "start challengeid=7";
	fixtures::ObjectMapWriter::Pose roof = challenge;
	roof.name = "rooftop=3";
	fixtures::ObjectMapWriter::Pose heli = challenge;
	heli.name = "recoverMegaRamp";
	return {
		{"surface.txt", bytesOf("P=25\r\nDIRECTION=1,0,0\nPIPE_SWITCH\nhelicopter=2\nrooftop=4\nNOT_RIDEABLE")},
		{"lod.txt", bytesOf("parentlod\nlod=5\nmaxlod=40\nbillboard360\nzone=plaza\narea=north\ninvisible")},
		{"counters.txt", bytesOf("challengeid=7\nglow=3\ngrind=1\npart=2\nNPC=7\nattach=coin.bdae\nanim=spin")},
		{"spawns.gmap", fixtures::ObjectMapWriter().pose(challenge).pose(roof).pose(heli).bytes()},
	};
}
