// The NetConnection stand-in and the NetStream constructor that refuses.
#include "builtins/as_netconnection.h"

#include "avm/as_c_function.h"
#include "avm/fn_call.h"
#include "base/log.h"

namespace swf
{
// Scripts get a connection object whose connect method is a native function stored on each
// instance, and that native answers true or false without opening anything.
as_netconnection::as_netconnection(player* owner) : as_object(owner)
{
	set_member("connect", as_value(static_cast<as_object*>(new as_c_function(owner, as_netconnection_connect))));
}

void as_global_netconnection_ctor(const fn_call& fn)
{
	fn.set_result(as_value(static_cast<as_object*>(new as_netconnection(fn.get_player()))));
}

void as_netconnection_connect(const fn_call& fn)
{
	// The count is tested first, so the argument is read only when there is one.
	fn.set_result(as_value(fn.nargs == 1 && fn.arg(0).is_null()));
}

void as_global_netstream_ctor(const fn_call& /*fn*/)
{
	log_error("video requires FFMPEG library\n");
}
} // namespace swf
