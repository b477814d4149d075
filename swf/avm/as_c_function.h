// A native function of the player or of the builtin classes, wrapped as a script function object.
#ifndef SWF_AVM_AS_C_FUNCTION_H
#define SWF_AVM_AS_C_FUNCTION_H

#include "avm/as_function.h"

namespace swf
{
class as_c_function : public as_function
{
public:
	enum
	{
		k_class_id = AS_C_FUNCTION
	};

	//! Registered with the player when there is one; its "prototype" is a new plain object of that player.
	as_c_function(player* owner, as_c_function_ptr func);

	bool is(int class_id) const override { return class_id == AS_C_FUNCTION || as_function::is(class_id); }
	//! Calls the native function; nothing without one.
	void operator()(const fn_call& fn) override;

	as_c_function_ptr m_func;
};
} // namespace swf

#endif
