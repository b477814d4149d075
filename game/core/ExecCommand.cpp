// ExecCommand: the hook through which development tools ran shell commands.
#include "core/ExecCommand.h"

int ExecCommand(const char*)
{
	return -1;
}
