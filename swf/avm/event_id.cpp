// The handler names of the script events, built once as case-free strings.
#include "avm/event_id.h"

namespace swf
{
namespace
{
// The mouse events carry the names scripts give their handlers ("onRollOver", not "onRoll_Over"): clip
// events are stored under these names too, so both kinds of handler answer the root's mouse events.
const char* const k_handler_names[event_id::EVENT_COUNT] = {
	"INVALID",       "onPress",       "onRelease",   "onReleaseOutside",  "onRollOver",     "onRollOut",
	"onDragOver",    "onDragOut",    "onKeyPress",  "onInitialize",      "onLoad",         "onUnload",
	"onEnterFrame",  "onMouseDown",   "onMouseUp",   "onMouseMove",       "onKeyDown",      "onKeyUp",
	"onData",        "onConstruct",   "onSetFocus",  "onKillFocus",       "onLoadComplete", "onLoadError",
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
