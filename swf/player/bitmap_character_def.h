// A dictionary entry that is a bitmap: what shapes fill with and what the export tag can re-texture.
#ifndef SWF_PLAYER_BITMAP_CHARACTER_DEF_H
#define SWF_PLAYER_BITMAP_CHARACTER_DEF_H

#include "player/character_def.h"

namespace swf
{
class bitmap_info;

class bitmap_character_def : public character_def
{
public:
	enum
	{
		k_class_id = BITMAP_CHARACTER
	};

	explicit bitmap_character_def(player* owner) : character_def(owner) {}

	virtual bitmap_info* get_bitmap_info() = 0;
};
} // namespace swf

#endif
