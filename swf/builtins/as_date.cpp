// Dates: the constructor, and getters that each convert the stored seconds to local time afresh.
#include "builtins/as_date.h"

#include "avm/fn_call.h"
#include "base/log.h"
#include "base/rt_timer.h"
#include "builtins/builtin_table.h"

namespace swf
{
namespace
{
const builtin_entry k_getters[] = {
	{"getDate", as_date_getdate, builtin_entry::HIDDEN},
	{"getDay", as_date_getday, builtin_entry::HIDDEN},
	{"getFullYear", as_date_getfullyear, builtin_entry::HIDDEN},
	{"getHours", as_date_gethours, builtin_entry::HIDDEN},
	{"getMilliseconds", as_date_getmilli, builtin_entry::HIDDEN},
	{"getMinutes", as_date_getminutes, builtin_entry::HIDDEN},
	{"getMonth", as_date_getmonth, builtin_entry::HIDDEN},
	{"getSeconds", as_date_getseconds, builtin_entry::HIDDEN},
	{"getTime", as_date_gettime, builtin_entry::HIDDEN},
	{"getYear", as_date_getyear, builtin_entry::HIDDEN},
};

//! Sets the result to one field of the date the getter is called on; nothing when `this` is no date.
template <class field>
void set_field(const fn_call& fn, field read)
{
	const as_date* date = cast_to<as_date>(fn.this_ptr);
	if (date != nullptr)
		fn.set_result(as_value(double(read(date->get_time()))));
}
} // namespace

as_date::as_date(const fn_call& fn) : as_object(fn.get_player()), m_time(rt_timer::get_systime())
{
	install_builtins(this, make_builtin_table(k_getters), fn.get_player());
}

void as_global_date_ctor(const fn_call& fn)
{
	if (fn.nargs > 0)
		log_error("Additional parameters are not supported yet\n");
	fn.set_result(as_value(static_cast<as_object*>(new as_date(fn))));
}

void as_date_getdate(const fn_call& fn)
{
	set_field(fn, rt_timer::get_date);
}

void as_date_getday(const fn_call& fn)
{
	set_field(fn, rt_timer::get_day);
}

void as_date_getfullyear(const fn_call& fn)
{
	set_field(fn, rt_timer::get_fullyear);
}

void as_date_gethours(const fn_call& fn)
{
	set_field(fn, rt_timer::get_hours);
}

// Dates hold whole seconds, so the milliseconds are always 0.
void as_date_getmilli(const fn_call& fn)
{
	set_field(fn, rt_timer::get_milli);
}

void as_date_getminutes(const fn_call& fn)
{
	set_field(fn, rt_timer::get_minutes);
}

void as_date_getmonth(const fn_call& fn)
{
	set_field(fn, rt_timer::get_month);
}

void as_date_getseconds(const fn_call& fn)
{
	set_field(fn, rt_timer::get_seconds);
}

void as_date_gettime(const fn_call& fn)
{
	set_field(fn, rt_timer::get_time);
}

void as_date_getyear(const fn_call& fn)
{
	set_field(fn, rt_timer::get_year);
}
} // namespace swf
