// The interval timer that "setInterval" makes: its function, interval and arguments, on the root's
// advance list until "clearInterval" takes it off.
#ifndef SWF_BUILTINS_AS_TIMER_H
#define SWF_BUILTINS_AS_TIMER_H

#include "avm/as_object.h"
#include "base/array.h"

namespace swf
{
struct fn_call;

class as_timer : public as_object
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
	//! Intended: a timer never calls its function; movies made for this player poll instead.
	void advance(float /*delta_seconds*/) override {}
	//! Takes the timer off its root's advance list; harmless when it is not on it.
	void clear();

	float get_interval() const { return m_interval; }
	const as_value& get_function() const { return m_func; }
	const array<as_value>& get_arguments() const { return m_args; }

	// The garbage pass sees the function and arguments as held by the timer.
	void this_alive() override;
	void count_held_objects(hash<as_object*, int>* counts) const override;
	void release_refs_to(const hash<as_object*, int>& doomed) override;
	void clear_refs(hash<as_object*, bool>* visited, as_object* target) override;

private:
	template <class visitor>
	void for_each_held_value(visitor visit);

	float m_interval; // seconds
	as_value m_func;
	array<as_value> m_args;
};
} // namespace swf

#endif
