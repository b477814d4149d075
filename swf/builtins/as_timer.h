// The interval timer that "setInterval" makes: its function, interval and arguments, on the root's
// advance list until "clearInterval" takes it off.
#ifndef SWF_BUILTINS_AS_TIMER_H
#define SWF_BUILTINS_AS_TIMER_H

#include "avm/as_value_holder.h"
#include "base/array.h"

namespace swf
{
struct fn_call;

class as_timer : public as_value_holder<as_timer>
{
public:
	enum
	{
		k_class_id = AS_TIMER
	};

	//! interval_ms is the script's interval in milliseconds; the call's arguments from the fourth on are
	//! kept. The timer puts itself on its root's advance list.
	as_timer(const as_value& func, double interval_ms, const fn_call& fn);

	bool is(int class_id) const override { return class_id == AS_TIMER || as_object::is(class_id); }
	//! A timer never calls its function; movies made for this player poll instead.
	void advance(float /*delta_seconds*/) override {}
	//! Takes the timer off its root's advance list; harmless when it is not on it.
	void clear();

	float get_interval() const { return m_interval; }
	const as_value& get_function() const { return m_func; }
	const array<as_value>& get_arguments() const { return m_args; }


private:
	friend class as_value_holder<as_timer>;
	//! The garbage pass sees these values as held by this object.
	template <class visitor>
	void for_each_held_value(visitor visit)
	{
		visit(m_func);
		for (int i = 0; i < m_args.size(); ++i)
			visit(m_args[i]);
	}

	float m_interval; // seconds
	as_value m_func;
	array<as_value> m_args;
};
} // namespace swf

#endif
