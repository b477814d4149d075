// The script date: a moment in whole seconds taken from the system clock when made, read through ten
// getters as local calendar fields.
#ifndef SWF_BUILTINS_AS_DATE_H
#define SWF_BUILTINS_AS_DATE_H

#include "avm/as_object.h"

#include <cstdint>

namespace swf
{
struct fn_call;

class as_date : public as_object
{
public:
	enum
	{
		k_class_id = AS_DATE
	};

	//! Now, in whole seconds; the getters become the date's own hidden members.
	explicit as_date(const fn_call& fn);

	bool is(int class_id) const override { return class_id == AS_DATE || as_object::is(class_id); }
	//! Seconds since 1970-01-01 00:00:00 UTC.
	uint64_t get_time() const { return m_time; }

private:
	uint64_t m_time;
};

//! "Date": a new date of the current time; arguments are reported and ignored.
void as_global_date_ctor(const fn_call& fn);

void as_date_getdate(const fn_call& fn);
void as_date_getday(const fn_call& fn);
void as_date_getfullyear(const fn_call& fn);
void as_date_gethours(const fn_call& fn);
void as_date_getmilli(const fn_call& fn);
void as_date_getminutes(const fn_call& fn);
void as_date_getmonth(const fn_call& fn);
void as_date_getseconds(const fn_call& fn);
void as_date_gettime(const fn_call& fn);
void as_date_getyear(const fn_call& fn);
} // namespace swf

#endif
