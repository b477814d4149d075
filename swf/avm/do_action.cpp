// DoAction and DoInitAction: reading their action blocks and queueing them on the clip that plays them.
#include "avm/do_action.h"

#include "base/stream.h"
#include "display/character.h"
#include "player/movie_definition_sub.h"

namespace swf
{
void do_action::execute(character* target)
{
	target->add_action_buffer(&m_buf);
}

void do_action_loader(stream* in, int /*tag_type*/, movie_definition_sub* movie)
{
	do_action* tag = new (movie->get_tag_arena()) do_action();
	tag->m_buf.read(in);
	movie->add_execute_tag(tag);
}

void do_init_action_loader(stream* in, int /*tag_type*/, movie_definition_sub* movie)
{
	const int sprite_id = in->read_u16();
	do_action* tag = new (movie->get_tag_arena()) do_action();
	tag->m_buf.read(in);
	movie->add_init_action(sprite_id, tag);
}
} // namespace swf
