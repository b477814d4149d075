// Fuzz target: any bytes as every file of the equipment catalogue (the part libraries, the performance tables,
// the skater inventory and an item list it may name), read as the game reads them at start-up, then every
// character's items asked for their library positions.
#include "FuzzAppFolder.h"

#include "skate/SkateInventoryConfiguration.h"

#include <cstddef>
#include <cstdint>

namespace
{
//! Characters and items asked: past the demo's eight characters and any list a small input frames.
const int k_characters_asked = 10;
const int k_items_asked = 40;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	return fuzz_app_folder::useFreshFolder() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	for (const char* file : {SkateInventoryConfiguration::DECK_LIBRARY_FILE, SkateInventoryConfiguration::TRUCK_LIBRARY_FILE,
	                         SkateInventoryConfiguration::WHEEL_LIBRARY_FILE, SkateInventoryConfiguration::DECK_PERFORMANCE_FILE,
	                         SkateInventoryConfiguration::TRUCK_PERFORMANCE_FILE,
	                         SkateInventoryConfiguration::WHEEL_PERFORMANCE_FILE,
	                         SkateInventoryConfiguration::SKATER_INVENTORY_FILE, "items.gmap"})
		fuzz_app_folder::write(file, data, size);
	const SkateInventoryConfiguration catalogue;
	volatile int sink = 0;
	for (int skater = -1; skater < k_characters_asked; ++skater)
		for (int kind = 0; kind < 4; ++kind)
			for (int item = -1; item < k_items_asked; ++item)
				sink = sink + catalogue.GetMapId(skater, kind, item);
	return 0;
}
