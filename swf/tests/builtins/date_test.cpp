// Dates: whole seconds of the system clock, and calendar fields that follow the local time zone while the
// time itself does not.
#include "script_movie.h"

#include "../avm/avm1_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace builtin_test;
using swf_test::avm1_harness;

namespace
{
//! Sets TZ for as long as it lives, then puts the old value back.
class time_zone
{
public:
	explicit time_zone(const char* zone)
	{
		const char* old = std::getenv("TZ");
		m_had_old = old != nullptr;
		if (m_had_old)
			m_old = old;
		set(zone);
	}
	~time_zone()
	{
		if (m_had_old)
			set(m_old.c_str());
		else
		{
			unsetenv("TZ");
			tzset();
		}
	}
	static void set(const char* zone)
	{
		setenv("TZ", zone, 1);
		tzset();
	}

private:
	bool m_had_old = false;
	std::string m_old;
};

const char* const k_getters[] = {"getTime", "getFullYear", "getYear", "getMonth", "getDate",
                                 "getDay",  "getHours",    "getMinutes", "getSeconds", "getMilliseconds"};

//! The getters of the date in d, in the order above, joined with '|'.
std::string fields(avm1_harness& h)
{
	h.traces().clear();
	std::vector<value> traces;
	for (const char* getter : k_getters)
		traces.push_back(trace(call(variable("d"), getter)));
	h.run(script(traces));
	return h.trace_text();
}

//! The same fields computed with gmtime from seconds since 1970 and an offset east of UTC.
std::string expected_fields(double milliseconds, int offset_seconds)
{
	const time_t seconds = time_t(milliseconds / 1000) + offset_seconds;
	std::tm t{};
	gmtime_r(&seconds, &t);
	char text[200];
	std::snprintf(text, sizeof text, "%.0f|%d|%d|%d|%d|%d|%d|%d|%d|0", milliseconds, t.tm_year + 1900, t.tm_year,
	              t.tm_mon, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec);
	return text;
}
} // namespace

TEST(Date, FieldsFollowTheTimeZoneAndTheTimeDoesNot)
{
	avm1_harness h;
	{
		const time_zone utc("UTC");
		h.run(script({assign("d", construct("Date"))}));
	}
	h.run(script({trace(call(variable("d"), "getTime"))}));
	const double milliseconds = std::atof(h.trace_text().c_str());
	EXPECT_EQ(std::fmod(milliseconds, 1000.0), 0.0) << "whole seconds";
	EXPECT_NEAR(milliseconds / 1000, double(std::time(nullptr)), 5.0);

	{
		const time_zone utc("UTC");
		EXPECT_EQ(fields(h), expected_fields(milliseconds, 0));
	}
	{
		// Tokyo keeps no daylight saving time: always nine hours east.
		const time_zone tokyo("Asia/Tokyo");
		EXPECT_EQ(fields(h), expected_fields(milliseconds, 9 * 3600));
	}
}

TEST(Date, ArgumentsAreLoggedOnceAndTheDateIsStillNow)
{
	avm1_harness h;
	h.run(script({assign("d", construct("Date", {integer(2010), integer(1), integer(1)})),
	              trace(call(variable("d"), "getFullYear"))}));
	EXPECT_EQ(h.errors(), std::vector<std::string>{"Additional parameters are not supported yet\n"});
	EXPECT_GT(std::atoi(h.traces()[0].c_str()), 2020);

	h.traces().clear();
	h.run(script({assign("other", construct("Object")), assign_member(variable("other"), "g", member(variable("d"), "getHours")),
	              trace(call(variable("other"), "g")), trace(as_text(call_function("Date")))}));
	EXPECT_EQ(h.trace_text(), "undefined|[object Object]") << "a getter called on an object that is no date";
}
