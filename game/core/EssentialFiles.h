// EssentialFiles: the data files the game cannot play without, checked whole before anything else starts.
#ifndef GAME_CORE_ESSENTIAL_FILES_H
#define GAME_CORE_ESSENTIAL_FILES_H

#include <string>

class EssentialFiles
{
public:
	//! Checks each file of the table in the application folder, in order: it must be there and readable, and a
	//! movie must be a whole Flash movie (its signature, and as many bytes as its header declares, inflated when
	//! it is compressed). The first that is not gives false with "<path>: <reason>" in `problem`.
	static bool check(std::string& problem);
};

#endif
