// RemoveObject and RemoveObject2: take the object at a depth off the display list.
#ifndef SWF_PLAYER_REMOVE_OBJECT_2_H
#define SWF_PLAYER_REMOVE_OBJECT_2_H

#include "player/execute_tag.h"

namespace swf
{
class movie_definition_sub;
class stream;

class remove_object_2 : public execute_tag
{
public:
	remove_object_2(int depth, int id) : m_depth(depth), m_id(id) {}

	void execute(character* target) override;
	void execute_state(character* target) override { execute(target); }
	//! Puts back what the latest earlier add or replace at the depth placed.
	void execute_state_reverse(character* target, int frame) override;
	bool is_remove_tag() const override { return true; }
	bool needs_destructor() const override { return false; }

	int m_depth;
	int m_id; // -1 when the record has none
};

//! Tags 5 (id, depth) and 28 (depth only).
void remove_object_2_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
