// The frame tag of a DoAction or DoInitAction block, and the loaders of those two tags.
#ifndef SWF_AVM_DO_ACTION_H
#define SWF_AVM_DO_ACTION_H

#include "avm/action_buffer.h"
#include "player/execute_tag.h"

namespace swf
{
class movie_definition_sub;
class stream;

class do_action : public execute_tag
{
public:
	//! Queues the block to run with the clip's frame actions.
	void execute(character* target) override;
	bool is_action_tag() const override { return true; }
	//! The movie-file position of the block's first action other than ConstantPool.
	int get_action_offset() const override { return m_buf.get_first_action_position(); }

	action_buffer m_buf;
};

//! DoAction (12): one action block, added to the frame being loaded.
void do_action_loader(stream* in, int tag_type, movie_definition_sub* movie);
//! DoInitAction (59): a sprite id and an action block, given to the definition as that sprite's init action.
void do_init_action_loader(stream* in, int tag_type, movie_definition_sub* movie);
} // namespace swf

#endif
