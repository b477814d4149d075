// The bytecode listers. Both read only inside the bytes they are given: a length, count or string that
// runs past them ends the listing of that action or body with an error line.
#include "avm/disasm.h"

#include "avm/abc_def.h"
#include "avm/as_3_function.h"
#include "base/hash.h"
#include "base/log.h"
#include "base/membuf.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace swf
{
namespace
{
// Turns bytecode into readable lines, one action per call for AVM1 and a whole body per call for
// AVM2. log_disasm finds the action in a static table, limits the payload to the bytes given and
// hands a payload_cursor to the decoder for that format. log_disasm_avm2 walks the code, looks
// each opcode up in a hash built on first use, and advances by the length that
// inst_info_avm2::process returns. The decoders report an overrun as false or 0, and the two
// listers turn that into the error text below. The hash is shared between calls until clear_disasm
// frees it.
const char k_length_exceeded[] = "<disasm error -- length exceeded>\n";

// ---- AVM1 ----

enum action_format
{
	// The rows with this format all have codes below 0x80, for which log_disasm returns before it
	// looks at a payload.
	FMT_NONE,
	FMT_STRING,
	// Raw bytes; log_disasm also falls back to this for a code that has no row.
	FMT_HEX,
	FMT_BYTE,
	FMT_U16,
	FMT_S16,
	FMT_PUSH_DATA,
	FMT_DICTIONARY,
	FMT_FUNCTION
};

struct action_row
{
	int code;
	const char* name;
	action_format format;
};

//! Ends with the end row (code 0), which a scan includes.
const action_row s_instruction_table[] = {
	{0x04, "next_frame", FMT_NONE}, {0x05, "prev_frame", FMT_NONE}, {0x06, "play", FMT_NONE},
	{0x07, "stop", FMT_NONE}, {0x08, "toggle_qlty", FMT_NONE}, {0x09, "stop_sounds", FMT_NONE},
	{0x0A, "add", FMT_NONE}, {0x0B, "sub", FMT_NONE}, {0x0C, "mul", FMT_NONE}, {0x0D, "div", FMT_NONE},
	{0x0E, "equ", FMT_NONE}, {0x0F, "lt", FMT_NONE}, {0x10, "and", FMT_NONE}, {0x11, "or", FMT_NONE},
	{0x12, "not", FMT_NONE}, {0x13, "str_eq", FMT_NONE}, {0x14, "str_len", FMT_NONE},
	{0x15, "substr", FMT_NONE}, {0x17, "pop", FMT_NONE}, {0x18, "floor", FMT_NONE},
	{0x1C, "get_var", FMT_NONE}, {0x1D, "set_var", FMT_NONE}, {0x20, "set_target_exp", FMT_NONE},
	{0x21, "str_cat", FMT_NONE}, {0x22, "get_prop", FMT_NONE}, {0x23, "set_prop", FMT_NONE},
	{0x24, "dup_sprite", FMT_NONE}, {0x25, "rem_sprite", FMT_NONE}, {0x26, "trace", FMT_NONE},
	{0x27, "start_drag", FMT_NONE}, {0x28, "stop_drag", FMT_NONE}, {0x29, "str_lt", FMT_NONE},
	{0x2B, "cast_object", FMT_NONE}, {0x30, "random", FMT_NONE}, {0x31, "mb_length", FMT_NONE},
	{0x32, "ord", FMT_NONE}, {0x33, "chr", FMT_NONE}, {0x34, "get_timer", FMT_NONE},
	{0x35, "substr_mb", FMT_NONE}, {0x36, "ord_mb", FMT_NONE}, {0x37, "chr_mb", FMT_NONE},
	{0x3A, "delete", FMT_NONE}, {0x3B, "delete_all", FMT_NONE}, {0x3C, "set_local", FMT_NONE},
	{0x3D, "call_func", FMT_NONE}, {0x3E, "return", FMT_NONE}, {0x3F, "mod", FMT_NONE},
	{0x40, "swfnew", FMT_NONE}, {0x41, "decl_local", FMT_NONE}, {0x42, "decl_array", FMT_NONE},
	{0x43, "decl_obj", FMT_NONE}, {0x44, "type_of", FMT_NONE}, {0x45, "get_target", FMT_NONE},
	{0x46, "enumerate", FMT_NONE}, {0x47, "add_t", FMT_NONE}, {0x48, "lt_t", FMT_NONE},
	{0x49, "eq_t", FMT_NONE}, {0x4A, "number", FMT_NONE}, {0x4B, "string", FMT_NONE},
	{0x4C, "dup", FMT_NONE}, {0x4D, "swap", FMT_NONE}, {0x4E, "get_member", FMT_NONE},
	{0x4F, "set_member", FMT_NONE}, {0x50, "inc", FMT_NONE}, {0x51, "dec", FMT_NONE},
	{0x52, "call_method", FMT_NONE}, {0x53, "new_method", FMT_NONE}, {0x54, "is_inst_of", FMT_NONE},
	{0x55, "enum_object", FMT_NONE}, {0x60, "bit_and", FMT_NONE}, {0x61, "bit_or", FMT_NONE},
	{0x62, "bit_xor", FMT_NONE}, {0x63, "shl", FMT_NONE}, {0x64, "asr", FMT_NONE}, {0x65, "lsr", FMT_NONE},
	{0x66, "eq_strict", FMT_NONE}, {0x67, "gt_t", FMT_NONE}, {0x68, "gt_str", FMT_NONE},
	{0x69, "extends", FMT_NONE},
	{0x81, "goto_frame", FMT_U16}, {0x83, "get_url", FMT_STRING}, {0x87, "store_register", FMT_BYTE},
	{0x88, "decl_dict", FMT_DICTIONARY}, {0x8A, "wait_for_frame", FMT_HEX}, {0x8B, "set_target", FMT_STRING},
	{0x8C, "goto_frame_lbl", FMT_STRING}, {0x8D, "wait_for_fr_exp", FMT_HEX}, {0x8E, "function2", FMT_FUNCTION},
	{0x94, "with", FMT_U16}, {0x96, "push_data", FMT_PUSH_DATA}, {0x99, "goto", FMT_S16},
	{0x9A, "get_url2", FMT_HEX}, {0x9B, "func", FMT_HEX}, {0x9D, "branch_if_true", FMT_S16},
	{0x9E, "call_frame", FMT_HEX}, {0x9F, "goto_frame_exp", FMT_HEX},
	{0x00, "<end>", FMT_NONE},
};

//! A read cursor over one payload: every read past its end fails and leaves the cursor there.
class payload_cursor
{
public:
	payload_cursor(const unsigned char* data, int size) : m_data(data), m_size(size) {}

	bool more() const { return m_at < m_size; }
	bool u8(int* out) { return little_endian(1, out); }
	bool u16(int* out) { return little_endian(2, out); }
	// Built from two 16-bit reads because little_endian assembles its value in a signed int, where
	// a fourth byte could reach the sign bit. Bytes 00 00 80 3F give low 0 and high 0x3F80, so the
	// result is 0x3F800000.
	bool u32(uint32_t* out)
	{
		int low = 0, high = 0;
		if (!little_endian(2, &low) || !little_endian(2, &high))
			return false;
		*out = uint32_t(low) | (uint32_t(high) << 16);
		return true;
	}
	//! Logs the characters up to the NUL (which is passed); false when the payload ends first.
	bool log_string()
	{
		// Characters are logged as they are met, so a string without its NUL still shows what was
		// there before the failure is returned.
		while (m_at < m_size && m_data[m_at] != 0)
			log_msg("%c", m_data[m_at++]);
		if (m_at >= m_size)
			return false;
		++m_at;
		return true;
	}
	//! The NUL-terminated text here, at most out_size - 1 bytes of it kept; false when the payload ends first.
	bool text(char* out, int out_size)
	{
		int kept = 0;
		while (m_at < m_size && m_data[m_at] != 0)
		{
			// Bytes that do not fit are dropped but still walked over, so the next field is read
			// from the right place. A 300-character name in a 256-byte buffer keeps 255
			// characters.
			if (kept < out_size - 1)
				out[kept++] = char(m_data[m_at]);
			++m_at;
		}
		// kept is at most out_size - 1, so the terminator has room as long as out_size is at least
		// 1.
		out[kept] = 0;
		if (m_at >= m_size)
			return false;
		++m_at;
		return true;
	}

private:
	// Assembles from the highest byte down: bytes 34 12 make value 0x12 and then 0x1234. Callers
	// ask for one or two bytes, so the result is never negative.
	bool little_endian(int bytes, int* out)
	{
		if (m_size - m_at < bytes)
		{
			// Going to the end makes more() false and later reads fail too, so leftover bytes are
			// not taken for another field.
			m_at = m_size;
			return false;
		}
		int value = 0;
		for (int i = bytes - 1; i >= 0; --i)
			value = (value << 8) | m_data[m_at + i];
		m_at += bytes;
		*out = value;
		return true;
	}

	// Borrowed from the caller, so the bytes must outlive the cursor.
	const unsigned char* m_data;
	int m_size;
	// Stays between 0 and m_size, because each advance follows a check against m_size.
	int m_at = 0;
};

// Reinterprets the bits instead of converting the number: 0x3F800000 becomes 1.0, where a cast
// would give 1065353216.
float float_of(uint32_t bits)
{
	float value;
	std::memcpy(&value, &bits, sizeof value);
	return value;
}

// The 64-bit counterpart of float_of; memcpy keeps within the aliasing rules that a pointer cast
// would break.
double double_of(uint64_t bits)
{
	double value;
	std::memcpy(&value, &bits, sizeof value);
	return value;
}

//! One push-data item; false when its bytes run past the payload.
bool log_push_item(payload_cursor& in)
{
	int type = 0;
	int value = 0;
	uint32_t word = 0;
	uint32_t high = 0;
	log_msg("\t\t");
	// The result needs no check: log_push_data calls this only while more() holds, so the type
	// byte is there.
	in.u8(&type);
	switch (type)
	{
	case 0:
		log_msg("\"");
		if (!in.log_string())
			return false;
		log_msg("\"\n");
		return true;
	case 1:
		if (!in.u32(&word))
			return false;
		log_msg("(float) %f\n", double(float_of(word)));
		return true;
	case 2:
		log_msg("NULL\n");
		return true;
	case 3:
		log_msg("undef\n");
		return true;
	case 4:
		if (!in.u8(&value))
			return false;
		log_msg("reg[%d]\n", value);
		return true;
	case 5:
		if (!in.u8(&value))
			return false;
		log_msg("bool(%d)\n", value);
		return true;
	case 6:
		// The high word first, each word little-endian.
		if (!in.u32(&high) || !in.u32(&word))
			return false;
		// Bytes 00 00 F0 3F 00 00 00 00 give high 0x3FF00000 and word 0, which is 1.0. high is
		// widened before the shift because shifting a 32-bit value by 32 is undefined.
		log_msg("(double) %f\n", double_of((uint64_t(high) << 32) | word));
		return true;
	case 7:
		if (!in.u32(&word))
			return false;
		// The word is read unsigned and reinterpreted here, so FF FF FF FF prints as -1.
		log_msg("(int) %d\n", int32_t(word));
		return true;
	case 8:
		if (!in.u8(&value))
			return false;
		log_msg("dict_lookup[%d]\n", value);
		return true;
	case 9:
		if (!in.u16(&value))
			return false;
		log_msg("dict_lookup_lg[%d]\n", value);
		return true;
	default:
		return true;
	}
}

// The items carry no count, so the end of the payload is what ends the list; an empty payload logs
// just the newline.
bool log_push_data(payload_cursor& in)
{
	log_msg("\n");
	while (in.more())
		if (!log_push_item(in))
			return false;
	return true;
}

// The stored count is not trusted to match the payload: the first string without a NUL before the
// end stops the loop, so a count of 65535 costs no more than the bytes present.
bool log_dictionary(payload_cursor& in)
{
	int count = 0;
	if (!in.u16(&count))
		return false;
	log_msg(" [%d]\n", count);
	for (int i = 0; i < count; ++i)
	{
		log_msg("\t\t\"");
		if (!in.log_string())
			return false;
		log_msg("\"\n");
	}
	return true;
}

// Prints the function's header only; the body is represented by its length, and its bytes are not
// read here.
bool log_function(payload_cursor& in)
{
	char name[256];
	int arg_count = 0, reg_count = 0, flags = 0;
	// The chain fixes the read order (name, argument count, register count, flags) and stops at
	// the first field that is cut short. Reordering it would misread all the fields after the
	// change.
	if (!in.text(name, sizeof name) || !in.u16(&arg_count) || !in.u8(&reg_count) || !in.u16(&flags))
		return false;
	log_msg("\n\t\tname = '%s', arg_count = %d, reg_count = %d\n", name, arg_count, reg_count);
	// One bit per value, from bit 8 down to bit 0: flags 0x0181 prints pg, pp and pt as 1 and the
	// other six as 0.
	log_msg("\t\t        pg = %d\n\t\t        pp = %d\n\t\t        pr = %d\n\t\tss = %d, ps = %d\n\t\tsa = %d, pa = %d\n"
	        "\t\tst = %d, pt = %d\n",
	        (flags >> 8) & 1, (flags >> 7) & 1, (flags >> 6) & 1, (flags >> 5) & 1, (flags >> 4) & 1, (flags >> 3) & 1,
	        (flags >> 2) & 1, (flags >> 1) & 1, flags & 1);
	// The function's name has been logged by now, so its buffer is reused for each argument's
	// name.
	for (int i = 0; i < arg_count; ++i)
	{
		int reg = 0;
		if (!in.u8(&reg) || !in.text(name, sizeof name))
			return false;
		log_msg("\t\targ[%d] - reg[%d] - '%s'\n", i, reg, name);
	}
	int length = 0;
	if (!in.u16(&length))
		return false;
	log_msg("\t\tfunction length = %d\n", length);
	return true;
}

//! The payload by its format; false when it runs past its end.
bool log_payload(action_format format, payload_cursor& in, const unsigned char* payload, int length)
{
	int value = 0;
	// String and hex output run on length, which log_disasm has already limited to the bytes
	// given, so they cannot fail. The other formats read through the cursor and can.
	switch (format)
	{
	case FMT_STRING:
		log_msg(" \"");
		for (int i = 0; i < length; ++i)
			log_msg("%c", payload[i]);
		log_msg("\"\n");
		return true;
	case FMT_BYTE:
		if (!in.u8(&value))
			return false;
		log_msg(" %d\n", value);
		return true;
	case FMT_U16:
		if (!in.u16(&value))
			return false;
		log_msg(" %d\n", value);
		return true;
	case FMT_S16:
		if (!in.u16(&value))
			return false;
		// The cast to 16 bits restores the sign of a backward branch: bytes FB FF are read as
		// 65531 and print as -5.
		log_msg(" %d\n", int(int16_t(value)));
		return true;
	case FMT_PUSH_DATA:
		return log_push_data(in);
	case FMT_DICTIONARY:
		return log_dictionary(in);
	case FMT_FUNCTION:
		return log_function(in);
	default: // hex, and the unknown actions
		for (int i = 0; i < length; ++i)
			log_msg(" 0x%02X", payload[i]);
		log_msg("\n");
		return true;
	}
}

// ---- AVM2 ----

struct avm2_row
{
	int opcode;
	const char* name;
	// How many entries of formats are in use. The rest are zero-filled, so they must not be read
	// as operand kinds.
	int format_count;
	// Four is the longest operand list in the table, needed by the debug row.
	arg_format_avm2 formats[4];
};

// Row order has no meaning, since the rows are hashed by opcode. The formats must match the
// operands' real encoding, because process derives the instruction's length from them and a wrong
// one would misplace everything listed after it.
const avm2_row k_avm2_rows[] = {
	{0x03, "throw", 0, {}}, {0x07, "dxnslate", 0, {}}, {0x09, "label", 0, {}}, {0x1C, "pushwith", 0, {}},
	{0x1D, "popscope", 0, {}}, {0x1E, "nextname", 0, {}}, {0x1F, "hasnext", 0, {}}, {0x20, "pushnull", 0, {}},
	{0x21, "pushundefined", 0, {}}, {0x23, "nextvalue", 0, {}}, {0x26, "pushtrue", 0, {}},
	{0x27, "pushfalse", 0, {}}, {0x28, "pushnan", 0, {}}, {0x29, "pop", 0, {}}, {0x2A, "dup", 0, {}},
	{0x2B, "swap", 0, {}}, {0x30, "pushscope", 0, {}}, {0x47, "returnvoid", 0, {}},
	{0x48, "returnvalue", 0, {}}, {0x57, "newactivation", 0, {}}, {0x64, "getglobalscope", 0, {}},
	{0x70, "convert_s", 0, {}}, {0x71, "esc_xelem", 0, {}}, {0x72, "esc_xattr", 0, {}},
	{0x73, "convert_i", 0, {}}, {0x74, "convert_u", 0, {}}, {0x75, "convert_d", 0, {}},
	{0x76, "convert_b", 0, {}}, {0x77, "convert_o", 0, {}}, {0x78, "checkfilter", 0, {}},
	{0x82, "coerce_a", 0, {}}, {0x85, "coerce_s", 0, {}}, {0x87, "astypelate", 0, {}}, {0x90, "negate", 0, {}},
	{0x91, "increment", 0, {}}, {0x93, "decrement", 0, {}}, {0x95, "typeof", 0, {}}, {0x96, "not", 0, {}},
	{0x97, "bitnot", 0, {}}, {0xA0, "add", 0, {}}, {0xA1, "subtract", 0, {}}, {0xA2, "multiply", 0, {}},
	{0xA3, "divide", 0, {}}, {0xA4, "modulo", 0, {}}, {0xA5, "lshift", 0, {}}, {0xA6, "rshift", 0, {}},
	{0xA7, "urshift", 0, {}}, {0xA8, "bitand", 0, {}}, {0xA9, "bitor", 0, {}}, {0xAA, "bitxor", 0, {}},
	{0xAB, "equals", 0, {}}, {0xAC, "strictequals", 0, {}}, {0xAD, "lessthan", 0, {}},
	{0xAE, "lessequals", 0, {}}, {0xAF, "greaterthan", 0, {}}, {0xB0, "greaterequals", 0, {}},
	{0xB1, "instanceof", 0, {}}, {0xB3, "istypelate", 0, {}}, {0xB4, "in", 0, {}},
	{0xC0, "increment_i", 0, {}}, {0xC1, "decrement_i", 0, {}}, {0xC4, "negate_i", 0, {}},
	{0xC5, "add_i", 0, {}}, {0xC6, "subtract_i", 0, {}}, {0xC7, "multiply_i", 0, {}},
	{0xD0, "getlocal_0", 0, {}}, {0xD1, "getlocal_1", 0, {}}, {0xD2, "getlocal_2", 0, {}},
	{0xD3, "getlocal_3", 0, {}}, {0xD4, "setlocal_0", 0, {}}, {0xD5, "setlocal_1", 0, {}},
	{0xD6, "setlocal_2", 0, {}}, {0xD7, "setlocal_3", 0, {}},
	{0x04, "getsuper", 1, {ARG_MULTINAME}}, {0x05, "setsuper", 1, {ARG_MULTINAME}}, {0x06, "dxns", 1, {ARG_STRING}},
	{0x08, "kill", 1, {ARG_REGISTER}}, {0x0C, "ifnlt", 1, {ARG_OFFSET}}, {0x0D, "ifnle", 1, {ARG_OFFSET}},
	{0x0E, "ifngt", 1, {ARG_OFFSET}}, {0x0F, "ifnge", 1, {ARG_OFFSET}}, {0x10, "jump", 1, {ARG_OFFSET}},
	{0x11, "iftrue", 1, {ARG_OFFSET}}, {0x12, "iffalse", 1, {ARG_OFFSET}}, {0x13, "ifeq", 1, {ARG_OFFSET}},
	{0x14, "ifne", 1, {ARG_OFFSET}}, {0x15, "iflt", 1, {ARG_OFFSET}}, {0x16, "ifle", 1, {ARG_OFFSET}},
	{0x17, "ifgt", 1, {ARG_OFFSET}}, {0x18, "ifge", 1, {ARG_OFFSET}}, {0x19, "ifstricteq", 1, {ARG_OFFSET}},
	{0x1A, "ifstrictne", 1, {ARG_OFFSET}}, {0x1B, "lookupswitch", 1, {ARG_SWITCH}},
	{0x24, "pushbyte", 1, {ARG_BYTE}}, {0x25, "pushshort", 1, {ARG_INTEGER}}, {0x2C, "pushstring", 1, {ARG_STRING}},
	{0x2D, "pushint", 1, {ARG_INTEGER_POOL}}, {0x2E, "pushuint", 1, {ARG_UNSIGNED_POOL}},
	{0x2F, "pushdouble", 1, {ARG_DOUBLE_POOL}}, {0x31, "pushnamespace", 1, {ARG_NAMESPACE}},
	{0x32, "hasnext2", 2, {ARG_REGISTER, ARG_REGISTER}}, {0x40, "newfunction", 1, {ARG_METHOD}},
	{0x41, "call", 1, {ARG_COUNT}}, {0x42, "construct", 1, {ARG_COUNT}},
	{0x43, "callmethod", 2, {ARG_INTEGER, ARG_COUNT}}, {0x44, "callstatic", 2, {ARG_METHOD, ARG_COUNT}},
	{0x45, "callsuper", 2, {ARG_MULTINAME, ARG_COUNT}}, {0x46, "callproperty", 2, {ARG_MULTINAME, ARG_COUNT}},
	{0x49, "constructsuper", 1, {ARG_COUNT}}, {0x4A, "constructprop", 2, {ARG_MULTINAME, ARG_COUNT}},
	{0x4C, "callproplex", 2, {ARG_MULTINAME, ARG_COUNT}}, {0x4E, "callsupervoid", 2, {ARG_MULTINAME, ARG_COUNT}},
	{0x4F, "callpropvoid", 2, {ARG_MULTINAME, ARG_COUNT}}, {0x55, "newobject", 1, {ARG_COUNT}},
	{0x56, "newarray", 1, {ARG_COUNT}}, {0x58, "newclass", 1, {ARG_CLASS}},
	{0x59, "getdescendants", 1, {ARG_MULTINAME}}, {0x5A, "newcatch", 1, {ARG_EXCEPTION}},
	{0x5D, "findpropstrict", 1, {ARG_MULTINAME}}, {0x5E, "findproperty", 1, {ARG_MULTINAME}},
	{0x60, "getlex", 1, {ARG_MULTINAME}}, {0x61, "setproperty", 1, {ARG_MULTINAME}},
	{0x62, "getlocal", 1, {ARG_REGISTER}}, {0x63, "setlocal", 1, {ARG_REGISTER}},
	{0x65, "getscopeobject", 1, {ARG_BYTE}}, {0x66, "getproperty", 1, {ARG_MULTINAME}},
	{0x68, "initproperty", 1, {ARG_MULTINAME}}, {0x6A, "deleteproperty", 1, {ARG_MULTINAME}},
	{0x6C, "getslot", 1, {ARG_SLOT}}, {0x6D, "setslot", 1, {ARG_SLOT}}, {0x6E, "getglobalslot", 1, {ARG_SLOT}},
	{0x6F, "setglobalslot", 1, {ARG_SLOT}}, {0x80, "coerce", 1, {ARG_MULTINAME}},
	{0x86, "astype", 1, {ARG_MULTINAME}}, {0x92, "inclocal", 1, {ARG_REGISTER}},
	{0x94, "declocal", 1, {ARG_REGISTER}}, {0xB2, "istype", 1, {ARG_MULTINAME}},
	{0xC2, "inclocal_i", 1, {ARG_REGISTER}}, {0xC3, "declocal_i", 1, {ARG_REGISTER}},
	{0xEF, "debug", 4, {ARG_BYTE, ARG_STRING, ARG_BYTE, ARG_INTEGER}}, {0xF0, "debugline", 1, {ARG_INTEGER}},
	{0xF1, "debugfile", 1, {ARG_STRING}},
};

// Holds plain pointers to objects made in build_avm2_table; clear_disasm is what deletes them.
typedef hash<int, inst_info_avm2*> avm2_table;

// Null before the first AVM2 listing and again after clear_disasm; a later listing then builds it
// anew.
avm2_table* s_instr = nullptr;

//! Frees the table at exit when clear_disasm was not called.
struct avm2_table_releaser
{
	~avm2_table_releaser() { clear_disasm(); }
} s_releaser;

// To be called only when the table is missing or empty, as log_disasm_avm2 does: on a filled table
// it would allocate an object for each row again.
void build_avm2_table()
{
	if (s_instr == nullptr)
		s_instr = new avm2_table();
	for (const avm2_row& row : k_avm2_rows)
		s_instr->add(row.opcode, new inst_info_avm2(row.name, row.formats, row.format_count));
}

//! A signed 24-bit little-endian offset; false when its bytes run past end.
bool read_s24(const unsigned char*& p, const unsigned char* end, int* out)
{
	// Checked before anything is read, so a failure leaves p where it was.
	if (end - p < 3)
		return false;
	int32_t value = int32_t(p[0]) | (int32_t(p[1]) << 8) | (int32_t(p[2]) << 16);
	// Bit 23 is the sign. Bytes FE FF FF make 16777214, and taking off 16777216 gives -2.
	if (value & 0x800000)
		value -= 0x1000000;
	*out = value;
	p += 3;
	return true;
}

// read_vu30 reports the number of bytes it took; zero counts as failure and leaves p unmoved.
bool read_u30(const unsigned char*& p, const unsigned char* end, int* out)
{
	const int taken = read_vu30(*out, p, end);
	p += taken;
	return taken > 0;
}

//! A pool entry's line: the text when the index lies inside the pool, else the index marked as invalid.
void log_pool_text(const char* label, const rt_string* text, int index)
{
	if (text != nullptr)
		log_msg("\t\t%s: %s\n", label, text->c_str());
	else
		log_msg("\t\t%s: invalid index %i\n", label, index);
}

bool log_switch(const unsigned char*& p, const unsigned char* end)
{
	int default_offset = 0;
	int cases = 0;
	if (!read_s24(p, end, &default_offset) || !read_u30(p, end, &cases))
		return false;
	log_msg("\t\tdefault offset: %i\n", default_offset);
	// The offsets that follow are cases + 1; a count beyond the code stops at its end.
	for (int64_t i = 0; i <= int64_t(uint32_t(cases)); ++i)
	{
		// A count of 2 reads offsets 0, 1 and 2, and a count of 0 still reads one. The 64-bit
		// counter lets the inclusive bound work for the largest 32-bit count, where a 32-bit
		// counter would wrap.
		int offset = 0;
		if (!read_s24(p, end, &offset))
			return false;
		log_msg("\t\toffset %i: %i\n", int(i), offset);
	}
	return true;
}

//! One operand's line; false when the operand runs past end.
bool log_operand(arg_format_avm2 format, const abc_def* block, const unsigned char*& p, const unsigned char* end)
{
	// Offsets, switches and single bytes are dealt with first because they do not begin with the
	// variable-length number read further down. Sending them through read_u30 could take the wrong
	// number of bytes and shift the rest of the listing.
	if (format == ARG_OFFSET)
	{
		int offset = 0;
		if (!read_s24(p, end, &offset))
			return false;
		log_msg("\t\toffset: %i\n", offset);
		return true;
	}
	if (format == ARG_SWITCH)
		return log_switch(p, end);
	if (format == ARG_BYTE)
	{
		if (p >= end)
			return false;
		log_msg("\t\tvalue: %i\n", int(*p++));
		return true;
	}
	// Each remaining format is exactly one variable-length number, so it is read once here and the
	// switch decides only how to print it. An index outside its pool is therefore no failure: p
	// has moved on correctly and the listing continues.
	int value = 0;
	if (!read_u30(p, end, &value))
		return false;
	int32_t integer = 0;
	uint32_t uinteger = 0;
	double number = 0;
	const as_3_function* method = nullptr;
	switch (format)
	{
	case ARG_MULTINAME:
		// A null name is not treated as an error; the index is printed in its place.
		if (block->get_multiname_name(value) != nullptr)
			log_msg("\t\tmultiname: %s\n", block->get_multiname_name(value)->c_str());
		else
			log_msg("\t\tmultiname: runtime %i\n", value);
		break;
	case ARG_NAMESPACE:
		log_pool_text("namespace", block->get_namespace_name(value), value);
		break;
	case ARG_INTEGER_POOL:
		if (block->get_integer(value, &integer))
			log_msg("\t\tvalue: %i\n", integer);
		else
			log_msg("\t\tvalue: invalid index %i\n", value);
		break;
	case ARG_UNSIGNED_POOL:
		// Intended: wrong result: the unsigned value is printed alone; "%ui" printed a stray "i" after every one.
		if (block->get_uinteger(value, &uinteger))
			log_msg("\t\tvalue: %u\n", uinteger);
		else
			log_msg("\t\tvalue: invalid index %i\n", value);
		break;
	case ARG_DOUBLE_POOL:
		if (block->get_double(value, &number))
			log_msg("\t\tvalue: %.15g\n", number);
		else
			log_msg("\t\tvalue: invalid index %i\n", value);
		break;
	case ARG_STRING:
		log_pool_text("string", block->get_string(value), value);
		break;
	case ARG_METHOD:
		method = block->get_method(value);
		// m_name is itself an index into the string pool, hence the second lookup. A missing
		// method and a missing name both end in the invalid-index line, which shows the method's
		// index.
		log_pool_text("function", method != nullptr ? block->get_string(method->m_name) : nullptr, value);
		break;
	case ARG_COUNT:
		log_msg("\t\tcount: %i\n", value);
		break;
	case ARG_CLASS:
		log_msg("\t\tclass: %i\n", value);
		break;
	case ARG_EXCEPTION:
		log_msg("\t\texception: %i\n", value);
		break;
	case ARG_REGISTER:
		log_msg("\t\tregister: %i\n", value);
		break;
	case ARG_SLOT:
		log_msg("\t\tslot index: %i\n", value);
		break;
	default: // ARG_INTEGER
		log_msg("\t\tvalue: %i\n", value);
		break;
	}
	return true;
}
} // namespace

// Copies the formats into the object's own array, in the order in which process will read the
// operands.
inst_info_avm2::inst_info_avm2(const char* name, const arg_format_avm2* formats, int format_count) : m_name(name)
{
	m_formats.resize(format_count);
	for (int i = 0; i < format_count; ++i)
		m_formats[i] = formats[i];
}

// Returns the length of the whole instruction with its opcode byte, so success is at least 1 and 0
// is free to mean that an operand ran past end. An iftrue, with its three-byte offset, gives 4.
int inst_info_avm2::process(const abc_def* block, const unsigned char* instruction, const unsigned char* end) const
{
	const unsigned char* p = instruction + 1;
	for (int i = 0; i < m_formats.size(); ++i)
		if (!log_operand(m_formats[i], block, p, end))
			return 0;
	return int(p - instruction);
}

// size limits what may be read from action on. Codes from 0x80 up are followed by a two-byte
// length, low byte first, and then the payload.
void log_disasm(const unsigned char* action, int size)
{
	if (action == nullptr || size < 1)
		return;
	const int code = action[0];
	const action_row* row = nullptr;
	// Code 0 matches the end row and prints its name; row stays null only for a code in no row.
	for (const action_row& r : s_instruction_table)
	{
		if (r.code == code)
		{
			row = &r;
			break;
		}
	}
	if (row != nullptr)
		log_msg("%-15s", row->name);
	else
		log_msg("<unknown>[0x%02X]", code);
	// These codes have no length field: the action is its single byte, and what follows belongs to
	// the next one.
	if (code < 0x80)
	{
		log_msg("\n");
		return;
	}
	// The length stated in the action, or 0 when the field itself is cut off. With size 5 and
	// length bytes 04 00, claimed is 4 but only 2 bytes remain, so length becomes 2; those are
	// listed and the error line follows.
	const int claimed = size >= 3 ? action[1] | (action[2] << 8) : 0;
	const int length = size >= 3 && claimed <= size - 3 ? claimed : (size >= 3 ? size - 3 : 0);
	payload_cursor in(action + 3, length);
	const bool whole = log_payload(row != nullptr ? row->format : FMT_HEX, in, action + 3, length);
	// Three separate cases: fields that overrun the payload, a stated length beyond the bytes
	// given, and an action too short to hold its length field.
	if (!whole || length < claimed || size < 3)
		log_msg(k_length_exceeded);
}

// A null block lists nothing, since operands are resolved through its pools.
void log_disasm_avm2(const membuf& code, const abc_def* block)
{
	if (block == nullptr)
		return;
	if (s_instr == nullptr || s_instr->is_empty())
		build_avm2_table();
	const unsigned char* begin = code.data();
	const unsigned char* end = begin + code.size();
	int offset = 0;
	while (offset < code.size())
	{
		const int opcode = begin[offset];
		inst_info_avm2* row = nullptr;
		if (!s_instr->get(opcode, &row))
		{
			// The operand layout of an unknown opcode is not known either, so just its one byte is
			// skipped and any operand bytes it has are then read as opcodes.
			log_msg(":\tunknown opcode 0x%02X\n", opcode);
			++offset;
			continue;
		}
		std::printf(":\t%s\n", row->m_name); // the name line goes to standard output, its operands to the log
		// Without operands the opcode byte is the whole instruction.
		if (row->m_formats.empty())
		{
			++offset;
			continue;
		}
		const int length = row->process(block, begin + offset, end);
		if (length == 0)
		{
			// After a cut operand there is no telling where the next instruction starts, so the
			// listing ends here instead of skipping a byte.
			log_msg(k_length_exceeded);
			return;
		}
		offset += length;
	}
}

void clear_disasm()
{
	if (s_instr == nullptr)
		return;
	// The entries go first, while the table can still be walked; deleting the table alone would
	// leak them, as it holds plain pointers.
	for (const auto& entry : *s_instr)
		delete entry.second;
	delete s_instr;
	// Lets a later listing rebuild the table, and makes a repeated call, such as the releaser's at
	// exit, return at the check above.
	s_instr = nullptr;
}
} // namespace swf
