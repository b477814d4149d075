// Logs: the game's diagnostics: information on standard output, warnings and errors on standard error.
#include "core/Logs.h"

#include <cstdio>

// Flushed at once: a line kept in the buffer of a redirected output would be seen only when the program ends.
void Logs::info(const char* msg)
{
	std::printf("%s\n", msg);
	std::fflush(stdout);
}

void Logs::warning(const char* msg)
{
	std::fprintf(stderr, "WARNING: %s\n", msg);
}

void Logs::error(const char* msg)
{
	std::fprintf(stderr, "ERROR: %s\n", msg);
}
