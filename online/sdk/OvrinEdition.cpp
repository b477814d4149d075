// The table of the two SDK copies.
#include "OvrinEdition.h"

#include "OvrinFileTable.h"
#include "OvrinHostCache.h"

#include <cstdarg>
#include <cstdio>

void OvrinEdition::progress(const char* format, ...) const
{
	if (!printsSocketProgress)
		return;
	std::va_list arguments;
	va_start(arguments, format);
	std::vprintf(format, arguments);
	va_end(arguments);
	// The connect worker prints too: each line reaches the console before the next one starts.
	std::fflush(stdout);
}

OvrinEdition& OvrinEdition::Game()
{
	static OvrinFileTable files;
	static OvrinHostCache hosts;
	static OvrinEdition edition{"game", true, false, 2048, 2047, true, true, false, files, hosts};
	return edition;
}

OvrinEdition& OvrinEdition::Kestra()
{
	static OvrinFileTable files;
	static OvrinHostCache hosts;
	static OvrinEdition edition{"kestra", false, true, 0, 1023, false, false, true, files, hosts};
	return edition;
}
