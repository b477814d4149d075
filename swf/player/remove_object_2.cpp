// Removal tags.
#include "player/remove_object_2.h"

#include "base/log.h"
#include "base/stream.h"
#include "display/character.h"
#include "player/movie_definition_sub.h"

namespace swf
{
// The loader builds each removal tag in the movie's tag arena and hands it to the movie; played
// forward the tag removes by depth and id, played backward it re-runs an earlier placement tag.
void remove_object_2::execute(character* target)
{
	target->remove_display_object(m_depth, m_id);
}

void remove_object_2::execute_state_reverse(character* target, int frame)
{
	execute_tag* previous = target->find_previous_replace_or_add_tag(frame, m_depth, m_id);
	if (previous == nullptr)
	{
		log_error("reverse REMOVE can't find previous replace or add tag(%d, %d)\n", frame, m_depth);
		return;
	}
	previous->execute_state(target);
}

void remove_object_2_loader(stream* in, int tag, movie_definition_sub* movie)
{
	int id = -1;
	// Tag 5 stores the id ahead of the depth, so it must be read first; otherwise the id stays -1.
	if (tag == 5)
		id = in->read_u16();
	const int depth = in->read_u16();
	remove_object_2* removal = new (movie->get_tag_arena()) remove_object_2(depth, id);
	// The qualified call skips virtual dispatch; it yields false, as the tag holds just two ints.
	movie->add_execute_tag(removal, removal->remove_object_2::needs_destructor());
}
} // namespace swf
