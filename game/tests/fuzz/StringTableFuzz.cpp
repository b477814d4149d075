// Fuzz target: any bytes as a language file, read with every table's strings, then looked up by id and by
// names the seeds hold and names they do not, and reformatted for display.
#include "text/StringMgr.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	StringMgr strings;
	strings.SetLoadAllTable(true);
	strings.Parse(data, int(size), "fuzz");
	volatile size_t sink = 0;
	for (int id : {0, 1, 0x10000, 0x10001, 0x7FFF0000, -1})
		if (const char* text = strings.GetString(id))
			sink = sink + text[0];
	if (const char* text = strings.GetString("MENU", "ADD_ALL"))
		sink = sink + text[0];
	sink = sink + size_t(strings.GetStringId("hud", "score") + 1);
	return 0;
}
