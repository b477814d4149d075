// The interval timer: made on the root's advance list, taken off by clearInterval, and its held values
// seen by the garbage pass.
#include "builtins/as_timer.h"

#include "avm/fn_call.h"
#include "player/player.h"
#include "player/root.h"

namespace swf
{
namespace
{
//! Arguments of setInterval before the ones the timer keeps: object or function, name, interval.
const int k_first_kept_argument = 3;
} // namespace

as_timer::as_timer(const as_value& func, double interval_ms, const fn_call& fn)
	: as_value_holder(fn.get_player())
	, m_interval(float(interval_ms * 0.001))
	, m_func(func)
{
	for (int i = k_first_kept_argument; i < fn.nargs; ++i)
	{
		m_args.push_back(fn.arg(i));
		m_args.back().own_text();
	}
	if (root* r = get_root())
		r->get_advance_listener().add(this);
}

void as_timer::clear()
{
	if (root* r = get_root())
		r->get_advance_listener().remove(this);
}
} // namespace swf
