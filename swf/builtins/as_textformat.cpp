// The TextFormat constructor and the names its arguments take.
#include "builtins/as_textformat.h"

#include "avm/fn_call.h"

namespace swf
{
namespace
{
// Constructor arguments are matched to members by position alone, so the order of this table is
// the script's argument order, and a short call leaves the later members unset.
const char* const k_parameter_names[] = {"font",  "size",   "color",     "bold",       "italic",
                                         "underline", "url", "target", "align", "leftMargin",
                                         "rightMargin", "indent", "leading"};
const int k_parameter_count = int(sizeof k_parameter_names / sizeof k_parameter_names[0]);
} // namespace

void as_global_textformat_ctor(const fn_call& fn)
{
	// The counted reference holds the new object until the result has taken it.
	const smart_ptr<as_textformat> format = new as_textformat(fn.get_player());
	for (int i = 0; i < fn.nargs && i < k_parameter_count; ++i)
		format->set_member(k_parameter_names[i], fn.arg(i));
	fn.set_result(as_value(static_cast<as_object*>(format.get_ptr())));
}
} // namespace swf
