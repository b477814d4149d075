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
	// Unsigned: the values are the file's, any of them.
	volatile unsigned sink = unsigned(table.getConstant("GameLoop", "FramePerSecond"));
	sink = sink + unsigned(table.getConstant("Player", "Jump")) + unsigned(table.getConstant("", ""));
	return 0;
}
