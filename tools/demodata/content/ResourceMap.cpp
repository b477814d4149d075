// The resource map: every file of the folder by id, in path order, with its size.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/ResourceMapWriter.h"

namespace
{
const char* const MAP_FILE = "zzzz_mapping.bin";
} // namespace

void addResourceMap(DemoFolder& folder)
{
	std::vector<std::pair<std::string, int32_t>> files;
	for (const auto& file : folder.files())
		files.emplace_back(file.first, static_cast<int32_t>(file.second.size()));
	folder.add(MAP_FILE, fixtures::ResourceMapWriter::fromFiles(files).bytes());
}
