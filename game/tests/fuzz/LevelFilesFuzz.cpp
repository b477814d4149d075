// Fuzz target: any bytes as the level data files: a world list, an area descriptor and an object map in
// which a named pose is looked up.
#include "FuzzAppFolder.h"

#include "world/LevelObject.h"
#include "world/WorldDescriptor.h"
#include "world/WorldFileList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	return fuzz_app_folder::useFreshFolder() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzz_app_folder::write("level.bin", data, size);
	const WorldFileList list("level.bin");
	const WorldDescriptor area("level.bin");
	LevelObject object(0);
	object.Init("level.bin", "Start");
	// The position is read as it lies (any float, NaN and negatives included): a conversion to an integer
	// would itself be undefined for most of them.
	volatile size_t sink = list.fileList.size() + area.physicalMap.size();
	volatile float position = object.m_position.X;
	(void)sink;
	(void)position;
	return 0;
}
