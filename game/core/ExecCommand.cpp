// ExecCommand: runs a shell command line for the development tools (the data reloader's build).
#include "core/ExecCommand.h"

#include <cstdlib>

int ExecCommand(const char* commandLine)
{
	return std::system(commandLine);
}
