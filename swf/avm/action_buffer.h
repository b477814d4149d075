// One block of AVM1 byte code with its constant pool, shared by the frame tag that read it and every
// script function defined in it; execute runs it with the interpreter.
#ifndef SWF_AVM_ACTION_BUFFER_H
#define SWF_AVM_ACTION_BUFFER_H

#include "avm/as_value.h"
#include "avm/with_stack_entry.h"
#include "base/array.h"
#include "base/membuf.h"
#include "base/ref_counted.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"

namespace swf
{
class action_program;
class as_environment;
class as_object;
class player;
class stream;

class action_buffer
{
public:
	action_buffer();

	//! Reads one action block from the movie stream up to and including its End action; false when the
	//! stream ends first (the bytes read so far are kept and end with an End action).
	bool read(stream* in);
	//! A block made from bytes in memory (tests, button actions built by hand).
	void set_bytes(const unsigned char* bytes, int size);

	//! Builds (once) the constant pool of the ConstantPool record at start_pc and makes it the pool of
	//! this buffer; returns its index in the shared pool list.
	int process_decl_dict(int start_pc, int stop_pc);

	//! Runs the whole block: frame and init actions. The stack is brought back to its depth at the start.
	void execute(as_environment* env) const;
	//! The interpreter: runs byte_count bytes from start_pc. retval receives a Return's value (null drops
	//! it); with is the with-stack in force where the code was defined.
	void execute(as_environment* env, int start_pc, int byte_count, as_value* retval, const with_stack& with,
	             bool is_function2) const;

	//! Pushes the end sentinel of a for-in loop (null), then the enumerable member names of obj.
	static void enumerate(as_environment* env, as_object* obj);
	//! The object of a plug-in class; this player loads no plug-ins, so always null.
	static as_object* load_as_plugin(player* owner, const rt_string& class_name, const array<as_value>& args);

	//! Actions one outermost run (with everything it calls) may execute before it is stopped.
	static void set_instruction_budget(int actions);
	static int get_instruction_budget();
	//! Bytes one outermost run (or one frame advance) may take from script memory (alloc_meter) before it
	//! is stopped.
	static void set_allocation_budget(long long bytes);
	static long long get_allocation_budget();

	int get_length() const { return m_shared->m_bytes.size(); }
	const unsigned char* get_bytes() const { return m_shared->m_bytes.data(); }
	//! The stream position of the first action other than ConstantPool, 0 when none.
	int get_first_action_position() const { return m_first_action_position; }
	//! The constant pool in force when this copy runs; null before a ConstantPool action has run.
	const array<rt_string>* get_dictionary() const;
	//! The file position of the record the code came from (a clip event's), 0 when it came from elsewhere.
	int get_code_offset() const { return m_code_offset; }
	void set_code_offset(int offset) { m_code_offset = offset; }
	//! True when both buffers share the same bytes.
	bool shares_data_with(const action_buffer& other) const { return m_shared == other.m_shared; }

private:
	//! The strings of one ConstantPool record. Pushed pool strings refer to these, so a pool never
	//! changes once built and lives as long as the bytes.
	struct constant_pool
	{
		int m_position = 0;
		array<rt_string> m_strings;
	};

	//! One item of a push action, read from the bytes once: a value ready to push, or a register or a
	//! constant pool entry, which the run reads (the pool in force can differ between runs).
	struct push_item
	{
		enum source
		{
			VALUE,
			PLAIN_VALUE, // a value with no reference and no text, copied as its bits
			REGISTER,
			CONSTANT
		};
		source m_source = VALUE;
		int m_index = 0; // REGISTER: its number; CONSTANT: the index in the pool
		as_value m_value; // VALUE: the value pushed (text values share their text with every push)
	};
	//! The items of one push action. An item running past the action's end is not kept; its position
	//! is, for the error each run logs.
	struct push_action
	{
		array<push_item> m_items;
		int m_cut_at = -1;
		//! The item count when no item was cut, else a count that no stack has room for: the short way of
		//! the run never takes a cut action.
		int m_whole_count = 0;
	};

	//! What the runs of one section (the whole block or a function body) keep: how often it started, and
	//! its decoded instructions (owned) once it runs again or loops, or null.
	struct section_record
	{
		int m_start = 0;
		int m_stop = 0;
		int m_runs = 0; // counted until the section is decoded
		action_program* m_program = nullptr;
	};

	//! The bytes and every constant pool and push action built from them, shared by every copy of the buffer.
	struct shared_data : public ref_counted
	{
		~shared_data() override;
		membuf m_bytes;
		array<constant_pool*> m_pools;
		//! For each byte position, the push action decoded there (owned), or null. Empty until the first
		//! push runs.
		array<push_action*> m_push_at;
		array<section_record*> m_sections;
	};

	//! The items of the push action at pc, whose payload runs from payload to payload_end (inside the bytes),
	//! decoded on the first run that reaches it.
	const push_action& push_items_at(int pc, int payload, int payload_end) const
	{
		if (pc < decoded_push_positions() && decoded_pushes()[pc] != nullptr)
			return *decoded_pushes()[pc];
		return decode_push(pc, payload, payload_end);
	}
	//! The push actions decoded so far by position (null where none is), and how many positions that
	//! covers: none before the first decode, every position after it. The storage never moves once it
	//! covers them, so a run may keep both until a decode of its own.
	push_action* const* decoded_pushes() const { return m_shared->m_push_at.data(); }
	int decoded_push_positions() const { return m_shared->m_push_at.size(); }
	const push_action& decode_push(int pc, int payload, int payload_end) const;

	//! The record of the section from start to stop, added on its first run.
	section_record& section_at(int start, int stop) const;

	//! The index of the pool of the ConstantPool record at start_pc, built on its first use.
	int find_or_build_pool(int start_pc, int stop_pc) const;
	const array<rt_string>* pool_strings(int pool_index) const
	{
		const array<constant_pool*>& pools = m_shared->m_pools;
		return pool_index < 0 || pool_index >= pools.size() ? nullptr : &pools[pool_index]->m_strings;
	}

	smart_ptr<shared_data> m_shared;
	int m_pool_index = -1; // the pool in force for runs of this copy
	int m_first_action_position = 0;
	int m_code_offset = 0;

	friend class avm1_interpreter;
	friend class action_program;
};
} // namespace swf

#endif
