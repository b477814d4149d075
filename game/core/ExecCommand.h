// ExecCommand: runs a shell command line for the development tools.
#ifndef GAME_CORE_EXEC_COMMAND_H
#define GAME_CORE_EXEC_COMMAND_H

//! Runs the command line with the C library's system() and returns its status.
int ExecCommand(const char* commandLine);

#endif
