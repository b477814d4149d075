// EssentialFiles: the data files the game cannot play without, checked whole before anything else starts.
#ifndef GAME_CORE_ESSENTIAL_FILES_H
#define GAME_CORE_ESSENTIAL_FILES_H

#include <string>

class EssentialFiles
{
public:
	//! Checks each file of the table in the application folder, in order: it must be there and readable, and a
	//! movie must be a whole Flash movie (its signature, as many bytes as its header declares, inflated when it
	//! is compressed, and its tags and action blocks read whole: MovieStructure). Then the park: its list of areas, each area's description and the two scenes a run
	//! cannot do without, its ground and its picture, each a whole binary scene (its signature, and every
	//! pointer of its table within the file). The first that is not gives false with "<path>: <reason>" in
	//! `problem`.
	static bool check(std::string& problem);
};

#endif
