// Fuzz target: any bytes as a ZIP and as a PAK archive: the directory read, then every entry found by
// name and opened, and its bytes read to the end (which checks each entry's CRC-32).
#include "CPakReader.h"
#include "CZipReader.h"
#include "IReadFile.h"

#include <cstddef>
#include <cstdint>

namespace
{
using namespace zaz;

//! Enough entries to reach every path of the readers without letting one input take long.
const u32 k_max_entries_opened = 64;

void readToTheEnd(io::IReadFile* entry)
{
	if (entry == nullptr)
		return;
	char buffer[4096];
	while (entry->read(buffer, sizeof buffer) > 0)
	{
	}
	entry->drop();
}

template <class Reader>
void openEveryEntry(const uint8_t* data, size_t size)
{
	io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz", false);
	Reader* reader = new Reader(file, true, true);
	for (u32 i = 0; i < reader->getFileCount() && i < k_max_entries_opened; ++i)
	{
		readToTheEnd(reader->openFile(static_cast<s32>(i)));
		readToTheEnd(reader->openFile(reader->getFileInfo(static_cast<s32>(i))->simpleFileName.c_str()));
	}
	reader->drop();
	file->drop();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	openEveryEntry<io::CZipReader>(data, size);
	openEveryEntry<io::CPakReader>(data, size);
	return 0;
}
