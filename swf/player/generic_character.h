// The display-list instance of a definition without an instance class of its own (shapes, bitmaps, texts).
#ifndef SWF_PLAYER_GENERIC_CHARACTER_H
#define SWF_PLAYER_GENERIC_CHARACTER_H

#include "base/smart_ptr.h"
#include "display/character.h"
#include "player/character_def.h"

namespace swf
{
class generic_character : public character
{
public:
	generic_character(player* owner, character_def* definition, character* parent, int id)
		: character(owner, parent, id)
		, m_definition(definition)
	{
	}

	character_def* get_character_def() override { return m_definition.get_ptr(); }
	//! The definition draws itself, then the host's display callback runs; nothing while hidden.
	void display() override;
	//! This character when the point (parent coordinates) lies on the definition in its own coordinates.
	character* get_topmost_mouse_entity(float x, float y) override;
	bool hit_test(float x, float y) override { return get_topmost_mouse_entity(x, y) != nullptr; }

private:
	smart_ptr<character_def> m_definition;
};
} // namespace swf

#endif
