// Seeds of the equipment catalogue fuzz target: a library, a performance table, a skater inventory naming
// "items.gmap" for each kind, and an item list, each as every catalogue file.
#include "FuzzSeeds.h"

#include "fixtures/EquipmentFileWriter.h"

using fixtures::EquipmentFileWriter;

std::vector<FuzzSeed> fuzzSeeds()
{
	EquipmentFileWriter::PerformanceRow row;
	row.characterVoices = "v1;v2";
	row.hangTimeStars = 3;
	row.name = "Plank";
	row.numCharacterVoice = 2;
	return {
		{"library.bin", EquipmentFileWriter::library({{"a.anim", "a.tga", "a.bdae", "Plank", 0, {1, 2, 3}},
		                                              {"b.anim", "b.tga", "b.bdae", "plank", 1, {}}})},
		{"performance.bin", EquipmentFileWriter::performanceTable({row, row})},
		{"inventory.bin", EquipmentFileWriter::skaterInventory({{"items.gmap", "items.gmap", "items.gmap", {}},
		                                                        {"items.gmap", "missing.gmap", "items.gmap", {9}}})},
		{"items.bin", EquipmentFileWriter::itemList({{1, "PLANK", 1, -1, {}}, {0, "nothing", 0, 4, {}}})},
	};
}
