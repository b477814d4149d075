// The getter and setter pair behind a PROPERTY value (what addProperty creates).
#ifndef SWF_AVM_AS_PROPERTY_H
#define SWF_AVM_AS_PROPERTY_H

#include "avm/as_function.h"
#include "base/ref_counted.h"
#include "base/smart_ptr.h"

namespace swf
{
class as_object;
class as_value;

class as_property : public ref_counted
{
public:
	//! Keeps each value only when it is a function.
	as_property(const as_value& getter, const as_value& setter);

	//! Calls the getter with target as `this` in a temporary environment of the target's player; out is
	//! left alone without a getter.
	void get(as_object* target, as_value* out);
	//! Calls the getter with a primitive `this` and no environment.
	void get(const as_value& this_value, as_value* out);
	//! Calls the setter with the value as its one argument; without a setter the write has no effect.
	void set(as_object* target, const as_value& value);

	smart_ptr<as_function> m_getter;
	smart_ptr<as_function> m_setter;
};
} // namespace swf

#endif
