// Action blocks: reading them from a movie, their constant pools, and the entry points of the interpreter.
#include "avm/action_buffer.h"

#include "avm/action_program.h"

#include "avm/as_environment.h"
#include "avm/as_object.h"
#include "avm/avm1_interpreter.h"
#include "base/log.h"
#include "base/stream.h"

#include <climits>
#include <cstring>

namespace swf
{
namespace
{
//! Enough for any menu script of the game; a loop that runs longer is a fault in the movie.
int s_instruction_budget = 1000000;
long long s_allocation_budget = 32LL << 20;

enum
{
	ACTION_END = 0x00,
	ACTION_CONSTANT_POOL = 0x88,
	LONG_ACTION_FIRST = 0x80
};
} // namespace

action_buffer::shared_data::~shared_data()
{
	for (int i = 0; i < m_pools.size(); ++i)
		delete m_pools[i];
	for (int i = 0; i < m_push_at.size(); ++i)
		delete m_push_at[i];
	for (int i = 0; i < m_sections.size(); ++i)
	{
		delete m_sections[i]->m_program;
		delete m_sections[i];
	}
}

action_buffer::action_buffer() : m_shared(new shared_data())
{
}

bool action_buffer::read(stream* in)
{
	membuf& bytes = m_shared->m_bytes;
	for (;;)
	{
		// Intended: unsafe input: a block cut short by its tag's end is logged and closed with End, not filled from past the tag.
		if (in->get_position() >= in->get_tag_end_position())
		{
			log_error("error: action block ends without an End action\n");
			bytes.append(ACTION_END);
			bytes.shrink();
			return false;
		}
		const int code_position = in->get_position();
		const int code = in->read_u8();
		if (m_first_action_position == 0 && code != ACTION_CONSTANT_POOL)
			m_first_action_position = code_position;
		if (code == ACTION_END)
		{
			bytes.append(ACTION_END);
			bytes.shrink();
			return true;
		}
		if (code < LONG_ACTION_FIRST)
		{
			bytes.append((unsigned char)code);
			continue;
		}
		const int length = in->read_u16();
		if (in->get_position() + length > in->get_tag_end_position())
		{
			log_error("error: action 0x%02X claims %d bytes past the end of its block\n", code, length);
			bytes.append(ACTION_END);
			bytes.shrink();
			return false;
		}
		bytes.append((unsigned char)code);
		bytes.append((unsigned char)(length & 0xFF));
		bytes.append((unsigned char)(length >> 8));
		for (int i = 0; i < length; ++i)
			bytes.append((unsigned char)in->read_u8());
	}
}

void action_buffer::set_bytes(const unsigned char* bytes, int size)
{
	m_shared = new shared_data();
	m_shared->m_bytes.append(bytes, size);
	m_pool_index = -1;
}

int action_buffer::process_decl_dict(int start_pc, int stop_pc)
{
	m_pool_index = find_or_build_pool(start_pc, stop_pc);
	return m_pool_index;
}

int action_buffer::find_or_build_pool(int start_pc, int stop_pc) const
{
	array<constant_pool*>& pools = m_shared->m_pools;
	for (int i = 0; i < pools.size(); ++i)
	{
		if (pools[i]->m_position == start_pc)
			return i;
	}
	// Intended: wrong result: a ConstantPool at another position becomes the pool in force instead of being ignored, which
	// pushed the first pool's strings for names of a body compiled with its own pool (compilers emit one per
	// function body). Earlier pools stay alive because pushed values point into them.
	constant_pool* pool = new constant_pool();
	pool->m_position = start_pc;
	const membuf& bytes = m_shared->m_bytes;
	const int end = stop_pc < bytes.size() ? stop_pc : bytes.size();
	int count = 0;
	if (start_pc + 5 <= end)
		count = bytes[start_pc + 3] | (bytes[start_pc + 4] << 8);
	pool->m_strings.resize(count);
	int pos = start_pc + 5;
	for (int i = 0; i < count; ++i)
	{
		int terminator = pos;
		while (terminator < end && bytes[terminator] != 0)
			++terminator;
		if (terminator >= end)
		{
			log_error("error: action buffer dict length exceeded\n");
			for (; i < count; ++i)
				pool->m_strings[i] = "<invalid>";
			break;
		}
		pool->m_strings[i] = reinterpret_cast<const char*>(bytes.data() + pos);
		pos = terminator + 1;
	}
	pools.push_back(pool);
	return pools.size() - 1;
}

namespace
{
enum push_kind
{
	PUSH_STRING,
	PUSH_FLOAT,
	PUSH_NULL,
	PUSH_UNDEFINED,
	PUSH_REGISTER,
	PUSH_BOOLEAN,
	PUSH_DOUBLE,
	PUSH_INTEGER,
	PUSH_CONSTANT8,
	PUSH_CONSTANT16,
	PUSH_KIND_COUNT
};

//! Bytes after the kind byte of each push item kind with a fixed size (a string's is found by its end).
const uint8_t k_push_item_bytes[PUSH_KIND_COUNT] = {0, 4, 0, 0, 1, 1, 8, 4, 1, 2};

uint32_t read_u32(const unsigned char* bytes)
{
	return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

double read_float(const unsigned char* bytes)
{
	const uint32_t bits = read_u32(bytes);
	float value;
	std::memcpy(&value, &bits, sizeof value);
	return value;
}

//! The high word comes first, each word little-endian.
double read_double(const unsigned char* bytes)
{
	const uint64_t bits = (uint64_t(read_u32(bytes)) << 32) | read_u32(bytes + 4);
	double value;
	std::memcpy(&value, &bits, sizeof value);
	return value;
}
} // namespace

const action_buffer::push_action& action_buffer::decode_push(int pc, int payload, int payload_end) const
{
	push_action* action = new push_action();
	const unsigned char* bytes = get_bytes();
	int position = payload;
	while (position < payload_end)
	{
		const int item_start = position;
		const int kind = bytes[position++];
		const int size = kind < PUSH_KIND_COUNT ? k_push_item_bytes[kind] : 0;
		if (payload_end - position < size)
		{
			action->m_cut_at = item_start;
			break;
		}
		const unsigned char* const data = bytes + position;
		position += size;
		push_item item;
		switch (kind)
		{
		case PUSH_STRING:
		{
			const void* terminator = std::memchr(data, 0, size_t(payload_end - item_start - 1));
			if (terminator == nullptr)
			{
				action->m_cut_at = item_start;
				position = payload_end;
				continue;
			}
			item.m_value = as_value(reinterpret_cast<const char*>(data));
			position = int(static_cast<const unsigned char*>(terminator) - bytes) + 1;
			break;
		}
		case PUSH_FLOAT:
			item.m_value = as_value(read_float(data));
			break;
		case PUSH_NULL:
			item.m_value = as_value(static_cast<as_object*>(nullptr));
			break;
		case PUSH_UNDEFINED:
			break;
		case PUSH_REGISTER:
			item.m_source = push_item::REGISTER;
			item.m_index = data[0];
			break;
		case PUSH_BOOLEAN:
			item.m_value = as_value(data[0] != 0);
			break;
		case PUSH_DOUBLE:
			item.m_value = as_value(read_double(data));
			break;
		case PUSH_INTEGER:
			item.m_value = as_value(double(int32_t(read_u32(data))));
			break;
		case PUSH_CONSTANT8:
		case PUSH_CONSTANT16:
			item.m_source = push_item::CONSTANT;
			item.m_index = kind == PUSH_CONSTANT8 ? data[0] : data[0] | (data[1] << 8);
			break;
		default:
			continue; // an unknown kind pushes nothing
		}
		if (item.m_source == push_item::VALUE && item.m_value.is_plain())
			item.m_source = push_item::PLAIN_VALUE;
		action->m_items.push_back(item);
	}
	action->m_whole_count = action->m_cut_at < 0 ? action->m_items.size() : INT_MAX;
	array<push_action*>& at = m_shared->m_push_at;
	if (at.size() < get_length())
		at.resize(get_length());
	at[pc] = action;
	return *action;
}

action_buffer::section_record& action_buffer::section_at(int start, int stop) const
{
	// Kept in order of position, found by halving: a block of many functions starts one run per call.
	array<section_record*>& sections = m_shared->m_sections;
	int low = 0;
	int high = sections.size();
	while (low < high)
	{
		const int middle = (low + high) / 2;
		const section_record& at = *sections[middle];
		if (at.m_start < start || (at.m_start == start && at.m_stop < stop))
			low = middle + 1;
		else
			high = middle;
	}
	if (low < sections.size() && sections[low]->m_start == start && sections[low]->m_stop == stop)
		return *sections[low];
	section_record* added = new section_record();
	added->m_start = start;
	added->m_stop = stop;
	sections.insert(low, added);
	return *added;
}

const array<rt_string>* action_buffer::get_dictionary() const
{
	return pool_strings(m_pool_index);
}

void action_buffer::execute(as_environment* env) const
{
	// Intended: unsafe input: a frame's actions start and end on the same stack depth, so unbalanced code in a movie
	// cannot grow the clip's stack frame after frame.
	const int depth = env->stack_size();
	execute(env, 0, get_length(), nullptr, with_stack(), false);
	if (env->stack_size() > depth)
		env->set_stack_size(depth);
}

void action_buffer::execute(as_environment* env, int start_pc, int byte_count, as_value* retval,
                            const with_stack& with, bool is_function2) const
{
	avm1_interpreter run(*this, env, start_pc, byte_count, retval, with, is_function2);
	run.run();
}

void action_buffer::enumerate(as_environment* env, as_object* obj)
{
	env->push(as_value(static_cast<as_object*>(nullptr)));
	if (obj != nullptr)
		obj->enumerate(env);
}

as_object* action_buffer::load_as_plugin(player* /*owner*/, const rt_string& /*class_name*/,
                                        const array<as_value>& /*args*/)
{
	// No plug-in library ever loads on this system, so no loader is made: a script that invents class
	// names cannot grow a table of failed loaders.
	return nullptr;
}

void action_buffer::set_instruction_budget(int actions)
{
	s_instruction_budget = actions > 0 ? actions : 1;
}

int action_buffer::get_instruction_budget()
{
	return s_instruction_budget;
}

void action_buffer::set_allocation_budget(long long bytes)
{
	s_allocation_budget = bytes > 0 ? bytes : 1;
}

long long action_buffer::get_allocation_budget()
{
	return s_allocation_budget;
}
} // namespace swf
