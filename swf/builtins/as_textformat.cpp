// The TextFormat constructor and its parameter names.
#include "builtins/as_textformat.h"

#include "avm/fn_call.h"

namespace swf
{
namespace
{
const char* const k_parameter_names[] = {"font",      "size",       "color",       "bold",   "italic",
                                         "underline", "url",        "target",      "align",  "leftMargin",
                                         "rightMargin", "indent",   "leading"};
const int k_parameter_count = int(sizeof(k_parameter_names) / sizeof(k_parameter_names[0]));
} // namespace

void as_global_textformat_ctor(const fn_call& fn)
{
	as_textformat* format = new as_textformat(fn.get_player());
	as_value held(static_cast<as_object*>(format));
	for (int i = 0; i < fn.nargs && i < k_parameter_count; ++i)
		format->set_member(k_parameter_names[i], fn.arg(i));
	if (fn.result != nullptr)
		*fn.result = held;
}
} // namespace swf
