// The handler names of the script events, built once as case-free strings.
#include "avm/event_id.h"

namespace swf
{
namespace
{
// The root's mouse events 3 to 7 name their handlers with an underscore ("onRoll_Over"): clip events are
// stored under these names, while the menu layer calls a script's "onRollOver" and the like by name itself.
const char* const k_handler_names[event_id::EVENT_COUNT] = {
	"INVALID",       "onPress",        "onRelease",   "onRelease_Outside", "onRoll_Over",    "onRoll_Out",
	"onDrag_Over",   "onDrag_Out",     "onKeyPress",  "onInitialize",      "onLoad",         "onUnload",
	"onEnterFrame",  "onMouseDown",    "onMouseUp",   "onMouseMove",       "onKeyDown",      "onKeyUp",
	"onData",        "onConstruct",    "onSetFocus",  "onKillFocus",       "onLoadComplete", "onLoadError",
	"onLoadInit",    "onLoadProgress", "onLoadStart"};

array<rt_stringi>& name_table()
{
	static array<rt_stringi> s_names;
	return s_names;
}
} // namespace

const rt_stringi& event_id::get_function_name() const
{
	static const rt_stringi s_no_name;
	array<rt_stringi>& names = name_table();
	if (names.empty())
	{
		names.reserve(EVENT_COUNT);
		for (const char* name : k_handler_names)
			names.push_back(rt_stringi(name));
	}
	return m_id < names.size() ? names[m_id] : s_no_name;
}

void clear_standard_fnames()
{
	name_table().release_buffer();
}
} // namespace swf
