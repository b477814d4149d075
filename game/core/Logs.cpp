// Logs: the game's diagnostics: information on standard output, warnings and errors on standard error.
#include "core/Logs.h"

#include <cstdio>

void Logs::info(const char* msg)
{
	std::printf("%s\n", msg);
}

void Logs::warning(const char* msg)
{
	std::fprintf(stderr, "WARNING: %s\n", msg);
}

void Logs::error(const char* msg)
{
	std::fprintf(stderr, "ERROR: %s\n", msg);
}
