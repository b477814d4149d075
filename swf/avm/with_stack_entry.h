// One entry of a with-stack: the object of a with-block and the offset at which the block ends.
#ifndef SWF_AVM_WITH_STACK_ENTRY_H
#define SWF_AVM_WITH_STACK_ENTRY_H

#include "avm/as_object.h"
#include "base/array.h"
#include "base/smart_ptr.h"

namespace swf
{
struct with_stack_entry
{
	with_stack_entry() {}
	with_stack_entry(as_object* object, int block_end_pc) : m_object(object), m_block_end_pc(block_end_pc) {}

	smart_ptr<as_object> m_object; // null when the block was opened on a value that is not an object
	int m_block_end_pc = 0;
};

typedef array<with_stack_entry> with_stack;
} // namespace swf

#endif
