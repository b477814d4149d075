// Everything callable from script: a script object with a call operator.
#ifndef SWF_AVM_AS_FUNCTION_H
#define SWF_AVM_AS_FUNCTION_H

#include "avm/as_object.h"

namespace swf
{
struct fn_call;

class as_function : public as_object
{
public:
	enum
	{
		k_class_id = AS_FUNCTION
	};

	explicit as_function(player* owner) : as_object(owner) {}

	bool is(int class_id) const override { return class_id == AS_FUNCTION || class_id == AS_OBJECT; }
	//! "<function 0x...>" in one buffer shared by all functions, valid until the next call.
	const char* to_string() override;
	const char* _typeof() override { return "function"; }

	//! Runs the function; the result goes through fn.result when it is set.
	virtual void operator()(const fn_call& fn) = 0;
};
} // namespace swf

#endif
