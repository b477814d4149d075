// The table of the two SDK copies.
#include "OvrinEdition.h"

#include "OvrinFileTable.h"
#include "OvrinHostCache.h"

#include "platform/debug_log.h"

#include <cstdarg>
#include <cstdio>

void OvrinEdition::progress(const char* format, ...) const
{
	if (!printsSocketProgress)
		return;
	char line[256];
	std::va_list arguments;
	va_start(arguments, format);
	std::vsnprintf(line, sizeof line, format, arguments);
	va_end(arguments);
	// Intended: the socket's progress lines are a developer's trace, not the player's console at every connection.
	platform::debugLog("%s", line);
}

OvrinEdition& OvrinEdition::Game()
{
	static OvrinFileTable files;
	static OvrinHostCache hosts;
	static OvrinEdition edition{"game", true, false, 2048, 2047, true, true, files, hosts};
	return edition;
}

OvrinEdition& OvrinEdition::Kestra()
{
	static OvrinFileTable files;
	static OvrinHostCache hosts;
	static OvrinEdition edition{"kestra", false, true, 0, 1023, false, false, files, hosts};
	return edition;
}
