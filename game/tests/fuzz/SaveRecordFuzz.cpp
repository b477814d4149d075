// Fuzz target: any bytes as each kind of save file, loaded over a record that must then still write a
// whole image of its size.
#include "FuzzAppFolder.h"

#include "skate/GameProfile.h"
#include "skate/SkaterConfiguration.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	return fuzz_app_folder::useFreshFolder() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzz_app_folder::write("fuzz.sav", data, size);
	GameProfile profile;
	profile.Load("fuzz.sav");
	SkaterConfiguration configuration;
	configuration.Load("fuzz.sav");
	volatile size_t sink = profile.ToImage().size() + configuration.ToImage().size();
	(void)sink;
	return 0;
}
