// WorldFileList: the world list file, which areas make up the world, the sky and the skater's start.
#ifndef GAME_WORLD_WORLD_FILE_LIST_H
#define GAME_WORLD_WORLD_FILE_LIST_H

#include "world/LevelRecords.h"

class WorldFileList : public Structs::WorldFileList
{
public:
	//! The most areas a world may have.
	static constexpr int MAX_AREAS = 12;

	//! Reads the list; a missing or damaged file, more than MAX_AREAS areas or a name longer than
	//! Structs::MAX_NAME_LENGTH leave it empty (no areas) with a log line.
	explicit WorldFileList(const char* fileName);

	//! False when the file was refused.
	bool IsValid() const { return m_valid; }

private:
	bool m_valid = false;
};

#endif
