// Fuzz target: any bytes as a constant table file, loaded and merged, then looked up by names the seeds
// hold and names they do not.
#include "FuzzAppFolder.h"

#include "data/DataReloaderManager.h"
#include "data/PyDataConstants.h"
#include "io/FileSystemSDL.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	return fuzz_app_folder::useFreshFolder() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzz_app_folder::write("system_pycst.bin", data, size);
	FileSystemSDL fileSystem;
	DataReloaderManager reloader(fileSystem);
	PyDataConstants table(fileSystem, reloader);
	volatile int sink = table.getConstant("GameLoop", "FramePerSecond");
	sink = sink + table.getConstant("Player", "Jump") + table.getConstant("", "");
	return 0;
}
