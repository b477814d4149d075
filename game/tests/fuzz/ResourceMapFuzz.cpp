// Fuzz target: any bytes as the resource map, read at start-up, then every entry asked for its names,
// size, offset and dependencies, and names looked up.
#include "FuzzAppFolder.h"

#include "data/FileManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
//! Enough entries to reach every path of the lookups without letting one input take long.
const int k_max_entries_asked = 256;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	return fuzz_app_folder::useFreshFolder() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzz_app_folder::write(FileManager::MAPPING_FILE, data, size);
	FileManager::Init();
	if (FileManager* map = FileManager::s_mgr)
	{
		volatile size_t sink = 0;
		for (int id = -1; id <= map->GetNumEntries() && id < k_max_entries_asked; ++id)
		{
			for (const char* name : {map->_GetName(id), map->_GetCstName(id), map->_GetDvdName(id)})
				sink = sink + (name != nullptr ? std::strlen(name) : 0);
			sink = sink + size_t(map->_GetFileSize(id)) + size_t(map->_GetFileOffset(id));
			for (int dep = -1; dep <= map->_GetDepCount(id); ++dep)
				sink = sink + size_t(map->_GetDep(id, dep));
		}
		sink = sink + size_t(FileManager::GetId("menu.swf")) + size_t(map->_GetIdFromDvdName("data/menu.swf"));
		int ids[8];
		sink = sink + size_t(map->_GetResIdsFromDvdFolder("data", ids, 8));
	}
	FileManager::Destroy();
	return 0;
}
