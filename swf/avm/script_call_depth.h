// The nesting of script calls on the C stack, shared by every kind of script function, so that runaway
// recursion (through one kind or across kinds) ends in order instead of overflowing the stack.
#ifndef SWF_AVM_SCRIPT_CALL_DEPTH_H
#define SWF_AVM_SCRIPT_CALL_DEPTH_H

namespace swf
{
//! Counts one call for its lifetime; a call that would nest deeper than the limit is refused (with a log
//! line) and not counted.
class script_call_depth
{
public:
	enum
	{
		MAX_DEPTH = 200
	};

	script_call_depth();
	~script_call_depth();
	script_call_depth(const script_call_depth&) = delete;
	script_call_depth& operator=(const script_call_depth&) = delete;

	bool refused() const { return m_refused; }

private:
	bool m_refused;
};
} // namespace swf

#endif
