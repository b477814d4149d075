// Number and Boolean methods, the global conversions and the number parsing functions.
#include "builtins/number_methods.h"

#include "avm/as_value.h"
#include "avm/fn_call.h"
#include "base/log.h"
#include "builtins/string_to_number.h"

#include <cmath>
#include <cstdint>

namespace swf
{
namespace
{
const int k_min_radix = 2;
// The ten digits and 26 letters of k_digits; a larger radix would index past them.
const int k_max_radix = 36;


double nan_value()
{
	return std::nan("");
}
} // namespace

builtin_table number_methods()
{
	static const builtin_entry k_methods[] = {
		{"toString", as_number_to_string, 0},
		{"valueOf", as_number_valueof, 0},
	};
	return make_builtin_table(k_methods);
}

builtin_table boolean_methods()
{
	static const builtin_entry k_methods[] = {
		{"toString", as_boolean_to_string, 0},
		{"valueOf", as_boolean_valueof, 0},
	};
	return make_builtin_table(k_methods);
}

// Fills the buffer from its end, since division yields the lowest digit first. For 255 in radix 16
// both remainders are 15, giving "FF"; -5 in radix 2 gives "-101".
rt_string number_to_radix_text(double number, int radix)
{
	static const char k_digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
	rt_string text;
	if (radix < k_min_radix || radix > k_max_radix)
		return text;
	// Held in 64 bits so that -2147483648 can be negated without overflow.
	const int64_t n = as_value(number).to_int();
	uint64_t magnitude = uint64_t(n < 0 ? -n : n);
	char digits[72];
	int first = sizeof digits;
	digits[--first] = 0;
	// The body runs at least once, so 0 gives "0" and not an empty text.
	do
	{
		digits[--first] = k_digits[magnitude % uint64_t(radix)];
		magnitude /= uint64_t(radix);
	} while (magnitude > 0);
	if (n < 0)
		digits[--first] = '-';
	text = digits + first;
	return text;
}

void as_global_number_ctor(const fn_call& fn)
{
	// Any argument count other than one gives 0.
	fn.set_result(as_value(fn.nargs == 1 ? fn.arg(0).to_number() : 0.0));
}

void as_global_boolean_ctor(const fn_call& fn)
{
	fn.set_result(as_value(fn.nargs == 1 && fn.arg(0).to_bool()));
}

void as_global_parse_int(const fn_call& fn)
{
	// A radix is only logged; parsing goes on as if it were not there.
	if (fn.nargs == 2)
		log_error("parseInt: radix is not yet supported\n");
	int value = 0;
	const bool parsed = fn.nargs > 0 && string_to_integer(&value, fn.arg(0).to_string());
	// Failed parsing and a missing argument both give NaN.
	fn.set_result(as_value(parsed ? double(value) : nan_value()));
}

void as_global_parse_float(const fn_call& fn)
{
	double value = 0.0;
	const bool parsed = fn.nargs == 1 && string_to_number(&value, fn.arg(0).to_string());
	fn.set_result(as_value(parsed ? value : nan_value()));
}

void as_global_isnan(const fn_call& fn)
{
	// Any argument count other than one answers true.
	fn.set_result(as_value(fn.nargs != 1 || std::isnan(fn.arg(0).to_number())));
}

void as_number_to_string(const fn_call& fn)
{
	const double number = fn.this_value.to_number();
	// Without a radix the value's usual text is kept, fraction included; with one, only the
	// integer part is written, so 3.7 in radix 10 gives "3".
	if (fn.nargs < 1)
		fn.set_result(as_value(as_value(number).to_tu_string()));
	else
		fn.set_result(as_value(number_to_radix_text(number, fn.arg(0).to_int())));
}

// "valueOf" gives no result; movies made for this player use the value itself.
void as_number_valueof(const fn_call&)
{
}

void as_boolean_to_string(const fn_call& fn)
{
	fn.set_result(as_value(fn.this_value.to_bool() ? "true" : "false"));
}

// Sets no result, like the Number version.
void as_boolean_valueof(const fn_call&)
{
}
} // namespace swf
