// libFuzzer target: any bytes as a binary scene file, in place and through a reader, every record read.
#include "../collada/HostileSceneLoad.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	zaz::test::hostile::loadHostileScene(data, size);
	return 0;
}
