// SkaterResource: the table of playable characters: name, model file and save file of each character id.
#ifndef GAME_SKATE_SKATER_RESOURCE_H
#define GAME_SKATE_SKATER_RESOURCE_H

struct SkaterResource
{
	static constexpr int NAME_CAPACITY = 32;
	//! Character ids run from 0 to MAX_SKATERS - 1; 6 and 7 are the two generic characters.
	static constexpr unsigned MAX_SKATERS = 8;

	char m_name[NAME_CAPACITY];     // the character-selection menu writes the display name over it
	char m_daeFile[NAME_CAPACITY];  // model file
	char m_saveFile[NAME_CAPACITY]; // configuration save file
};

//! The rows, writable, indexed by character id.
extern SkaterResource s_skaterResource[SkaterResource::MAX_SKATERS];

//! The row of character `id`; null for an id outside the table.
SkaterResource* GetSkaterResource(unsigned id);

#endif
