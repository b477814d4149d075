// WorldDescriptor: one area descriptor file, the scenes and object maps of an area and how it streams.
#ifndef GAME_WORLD_WORLD_DESCRIPTOR_H
#define GAME_WORLD_WORLD_DESCRIPTOR_H

#include "world/LevelRecords.h"

class WorldDescriptor : public Structs::WorldDescriptor
{
public:
	//! The longest area name, type and loading group the area status holds.
	static constexpr int MAX_AREA_TEXT = 15;

	//! Reads the descriptor; a missing or damaged file, or a name longer than the field that holds
	//! it, leaves every field empty (an area without scenes) with a log line.
	explicit WorldDescriptor(const char* fileName);

	bool IsValid() const { return m_valid; }

private:
	bool m_valid = false;
};

#endif
