// The Selection object and its one method.
#include "builtins/as_selection.h"

#include "avm/as_environment.h"
#include "avm/event_id.h"
#include "avm/fn_call.h"
#include "builtins/builtin_table.h"

namespace swf
{
namespace
{
// Selection has a single native, which resolves its argument through the call's environment and
// sends the focus event straight to the character it finds.
const builtin_entry k_methods[] = {
	{"setFocus", as_selection_setfocus, builtin_entry::HIDDEN},
};
} // namespace

as_selection::as_selection(player* owner) : as_object(owner)
{
	install_builtins(this, make_builtin_table(k_methods), owner);
}

as_object* selection_init(player* owner)
{
	return new as_selection(owner);
}

void as_selection_setfocus(const fn_call& fn)
{
	bool focused = false;
	if (cast_to<as_selection>(fn.this_ptr) != nullptr && fn.nargs >= 1 && fn.env != nullptr)
	{
		// The counted reference keeps the target alive while on_event runs, even if the handler
		// drops the other references to it.
		const smart_ptr<as_object> target = fn.env->find_target(fn.arg(0));
		if (target != nullptr && target->is(CHARACTER))
		{
			target->on_event(event_id(event_id::SETFOCUS));
			focused = true;
		}
	}
	fn.set_result(as_value(focused));
}
} // namespace swf
