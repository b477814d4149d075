// ExecCommand: the hook through which development tools ran shell commands.
#ifndef GAME_CORE_EXEC_COMMAND_H
#define GAME_CORE_EXEC_COMMAND_H

//! Runs nothing and returns -1: the game never starts shell commands (a data build is the
//! developer's job, and a command line taken from data would be a way in for hostile input).
int ExecCommand(const char* commandLine);

#endif
