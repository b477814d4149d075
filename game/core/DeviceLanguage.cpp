// The device language from the PDK.
#include "core/DeviceLanguage.h"

#include "platform/pdk.h"

#include <cstdio>
#include <cstdlib>

// Reads the platform's language into a stack buffer and formats two characters of it into a heap
// block; returns null when that allocation fails.
char* GetDeviceLanguage()
{
	const int LanguageBufferSize = 8;
	// Two letters plus the terminating zero, so "en_us" becomes "en".
	const int ResultSize = 3;
	char language[LanguageBufferSize] = {};
	char* result = static_cast<char*>(std::malloc(ResultSize));
	if (!result)
		return nullptr;
	if (PDL_GetLanguage(language, LanguageBufferSize) != PDL_OK)
		std::snprintf(result, ResultSize, "xx");
	else
		std::snprintf(result, ResultSize, "%c%c", language[0], language[1]);
	return result;
}
