// One method of an ActionScript 3 block, callable like any script function: its signature and body as
// read, and the small stack interpreter that runs the body.
#ifndef SWF_AVM_AS_3_FUNCTION_H
#define SWF_AVM_AS_3_FUNCTION_H

#include "avm/abc_records.h"
#include "avm/as_function.h"
#include "base/array.h"
#include "base/membuf.h"
#include "base/weak_ptr.h"

#include <cstdint>

namespace swf
{
class abc_def;
class abc_reader;

class as_3_function : public as_function
{
public:
	enum
	{
		k_class_id = AS_3_FUNCTION
	};

	//! Method flag: parameter names follow the options.
	enum flag
	{
		HAS_OPTIONAL = 0x08,
		HAS_PARAM_NAMES = 0x80
	};

	//! An empty method of the block (no signature, no code) with a "prototype" object of the player.
	as_3_function(abc_def* block, int method_index, player* owner);
	~as_3_function() override;

	bool is(int class_id) const override { return class_id == AS_3_FUNCTION || as_function::is(class_id); }
	//! Runs the body with `this` in register 0; the call's arguments are not passed to the body.
	void operator()(const fn_call& fn) override;

	//! Reads the method record (signature, name, flags, options; parameter names are skipped).
	void read(abc_reader& in);
	//! Reads the body after its method index.
	void read_body(abc_reader& in);

	//! The interpreter loop over the code. Stops at the end of the code, at returnvoid (which writes
	//! undefined through result when it is set), and at an opcode it does not run or an operand that
	//! breaks the code's limits, with a log line.
	void execute(array<as_value>& registers, array<as_value>& stack, array<as_value>& scope, as_value* result);

	//! The block of the method; null once the block is gone.
	abc_def* get_abc() const { return m_abc.get_ptr(); }
	int get_method_index() const { return m_method_index; }

	// The method record.
	int32_t m_return_type = 0;     // multiname index
	array<int32_t> m_param_type;   // multiname indexes
	int32_t m_name = 0;            // string index
	uint8_t m_flags = 0;
	array<option_detail> m_options;

	// The body.
	int32_t m_max_stack = 0;
	int32_t m_local_count = 0;
	int32_t m_init_scope_depth = 0;
	int32_t m_max_scope_depth = 0;
	membuf m_code;
	array<smart_ptr<except_info> > m_exception;
	trait_table m_trait;

private:
	struct frame;
	typedef bool (as_3_function::*handler)(frame& f);
	struct opcode_row
	{
		int opcode;
		handler run;
	};
	static const opcode_row s_opcodes[];

	bool read_operand(frame& f, int* out);
	bool pop(frame& f, as_value* out);
	const rt_string* operand_name(frame& f);

	bool op_pushbyte(frame& f);
	bool op_pushstring(frame& f);
	bool op_pushint(frame& f);
	bool op_pushdouble(frame& f);
	//! Pushes the number of the pool (read through get) that the next operand names; a log line when absent.
	template <class T>
	bool push_pool_number(frame& f, bool (abc_def::*get)(int, T*) const, const char* kind);
	bool op_pushscope(frame& f);
	bool op_returnvoid(frame& f);
	bool op_constructsuper(frame& f);
	bool op_callpropvoid(frame& f);
	bool op_findproperty(frame& f);
	bool op_getlex(frame& f);
	bool op_getproperty(frame& f);
	bool op_initproperty(frame& f);
	bool op_getlocal_n(frame& f);

	//! Weak: the block holds its methods, and a strong reference back would keep both alive forever.
	weak_ptr<abc_def> m_abc;
	int m_method_index;
};

//! Decodes the variable-length integer at p, reading no byte at or past end; the bytes it took (1 to 5),
//! or 0 when it runs past end.
int read_vu30(int& value, const unsigned char* p, const unsigned char* end);
} // namespace swf

#endif
