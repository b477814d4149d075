// The bytecode listers: one AVM1 action, or a whole AVM2 method body, as text in the player's log.
#ifndef SWF_AVM_DISASM_H
#define SWF_AVM_DISASM_H

#include "base/array.h"

namespace swf
{
class abc_def;
class membuf;

//! The operand kinds of AVM2 instructions.
enum arg_format_avm2
{
	ARG_MULTINAME,
	ARG_NAMESPACE,
	ARG_BYTE,
	ARG_INTEGER,
	ARG_INTEGER_POOL,
	ARG_UNSIGNED_POOL,
	ARG_DOUBLE_POOL,
	ARG_STRING,
	ARG_COUNT,
	ARG_CLASS,
	ARG_METHOD,
	ARG_EXCEPTION,
	ARG_REGISTER,
	ARG_SLOT,
	ARG_OFFSET,
	ARG_SWITCH
};

//! One row of the AVM2 instruction table: the name and the operand kinds in operand order.
class inst_info_avm2
{
public:
	inst_info_avm2(const char* name, const arg_format_avm2* formats, int format_count);

	//! Logs one line per operand of the instruction at `instruction` (its opcode byte), resolving pool
	//! indexes through the block, and returns the instruction's length with its opcode. 0 when the
	//! operands run past end (nothing is read there).
	int process(const abc_def* block, const unsigned char* instruction, const unsigned char* end) const;

	const char* m_name;
	array<arg_format_avm2> m_formats;
};

//! Logs the AVM1 action at `action`, of which size bytes are readable; a payload that claims more than
//! that is listed as far as it goes, with an error line.
void log_disasm(const unsigned char* action, int size);
//! Logs every instruction of an AVM2 method body; block is the method's block (pool lookups).
void log_disasm_avm2(const membuf& code, const abc_def* block);
//! Frees the AVM2 instruction table; the next listing builds it again.
void clear_disasm();
} // namespace swf

#endif
