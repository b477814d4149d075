// Logs: the game's diagnostics: information on standard output, warnings and errors on standard error.
#ifndef GAME_CORE_LOGS_H
#define GAME_CORE_LOGS_H

class Logs
{
public:
	//! The message and a line break on standard output.
	static void info(const char* msg);
	//! "WARNING: <msg>" on standard error.
	static void warning(const char* msg);
	//! "ERROR: <msg>" on standard error.
	static void error(const char* msg);
	// Development traces; silent in the shipped game.
	static void debug(const char*) {}
	static void trace(const char*, const char*) {}
	static void newPointer(void*, const char*, const char*, int) {}
};

#endif
