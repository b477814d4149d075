// A frame tag of a timeline: played forward, as state when jumping, and backwards when jumping back.
#ifndef SWF_PLAYER_EXECUTE_TAG_H
#define SWF_PLAYER_EXECUTE_TAG_H

#include "base/arena.h"

#include <cstddef>

namespace swf
{
class character;

//! The base does nothing at all: an empty frame of a script-made clip holds one. Made in a timeline's tag
//! arena (new (definition->get_tag_arena()) ...) and kept by the timeline: a long movie holds tens of
//! thousands of them. The arena keeps the memory until the timeline goes; the timeline runs the
//! destructors of the tags that need one then, and skips the others without touching them.
class execute_tag
{
public:
	virtual ~execute_tag() {}

	static void* operator new(size_t size, arena& region) { return region.allocate(size); }
	static void operator delete(void*, arena&) {}
	static void operator delete(void*) {}

	virtual void execute(character* /*target*/) {}
	virtual void execute_state(character* /*target*/) {}
	virtual void execute_state_reverse(character* target, int /*frame*/) { execute_state(target); }
	virtual bool is_remove_tag() const { return false; }
	virtual bool is_action_tag() const { return false; }
	//! Depth in the high 16 bits and the character id (or all ones) in the low ones; -1 for other tags.
	virtual int get_depth_id_of_replace_or_add_tag() const { return -1; }
	virtual int get_depth() const { return -1; }
	virtual int get_action_offset() const { return -1; }
	virtual bool is_place_tag() const { return false; }
	//! Whether the destructor frees anything; a tag that answers false is dropped with its arena unseen.
	virtual bool needs_destructor() const { return true; }
};
} // namespace swf

#endif
