// The Math object: its constants and its natives over the C library's maths and the shared random
// generator.
#include "builtins/math_object.h"

#include "avm/as_object.h"
#include "avm/fn_call.h"
#include "base/rt_random.h"
#include "builtins/builtin_table.h"

#include <cmath>

namespace swf
{
namespace
{
// One row of the constants table; math_init makes one member of the Math object from each row.
struct math_constant
{
	const char* m_name;
	double m_value;
};

const math_constant k_constants[] = {
	{"e", 2.718281828459045},
	{"ln2", 0.6931471805599453},
	{"log2e", 1.4426950408889634},
	{"ln10", 2.302585092994046},
	{"log10e", 0.4342944819032518},
	{"pi", 3.141592653589793},
	{"sqrt1_2", 0.7071067811865476},
	{"sqrt2", 1.4142135623730951},
};

// Pairs each script name with its native; "abs" is the one whose native has a different name,
// math_fabs. The natives are declared in the header, so the table can stand before their
// definitions.
const builtin_entry k_functions[] = {
	{"abs", math_fabs, builtin_entry::HIDDEN},
	{"acos", math_acos, builtin_entry::HIDDEN},
	{"asin", math_asin, builtin_entry::HIDDEN},
	{"atan", math_atan, builtin_entry::HIDDEN},
	{"ceil", math_ceil, builtin_entry::HIDDEN},
	{"cos", math_cos, builtin_entry::HIDDEN},
	{"exp", math_exp, builtin_entry::HIDDEN},
	{"floor", math_floor, builtin_entry::HIDDEN},
	{"log", math_log, builtin_entry::HIDDEN},
	{"random", math_random, builtin_entry::HIDDEN},
	{"round", math_round, builtin_entry::HIDDEN},
	{"sin", math_sin, builtin_entry::HIDDEN},
	{"sqrt", math_sqrt, builtin_entry::HIDDEN},
	{"tan", math_tan, builtin_entry::HIDDEN},
	{"atan2", math_atan2, builtin_entry::HIDDEN},
	{"max", math_max, builtin_entry::HIDDEN},
	{"min", math_min, builtin_entry::HIDDEN},
	{"pow", math_pow, builtin_entry::HIDDEN},
};

//! The double nearest 1 / 4294967295: a generator value of 4294967295 gives exactly 1.
const double k_unit_scale = 2.3283064370807974e-10;

void set_number(const fn_call& fn, double value)
{
	fn.set_result(as_value(value));
}

// Argument 0 as a double. For math_atan2 this is the vertical coordinate, in spite of the name.
double x_of(const fn_call& fn)
{
	return fn.arg(0).to_number();
}

// Argument 1 as a double, read only by atan2, max, min and pow.
double y_of(const fn_call& fn)
{
	return fn.arg(1).to_number();
}
} // namespace

// Builds a new object on each call, with the constants added before the functions.
as_object* math_init(player* owner)
{
	as_object* math = new as_object(owner);
	for (const math_constant& constant : k_constants)
		math->builtin_member(constant.m_name, as_value(constant.m_value));
	install_builtins(math, make_builtin_table(k_functions), owner);
	return math;
}

void math_fabs(const fn_call& fn)
{
	set_number(fn, std::fabs(x_of(fn)));
}

// Radians from 0 to pi; an argument outside -1 to 1 gives NaN.
void math_acos(const fn_call& fn)
{
	set_number(fn, std::acos(x_of(fn)));
}

// Radians from -pi/2 to pi/2; an argument outside -1 to 1 gives NaN.
void math_asin(const fn_call& fn)
{
	set_number(fn, std::asin(x_of(fn)));
}

void math_atan(const fn_call& fn)
{
	set_number(fn, std::atan(x_of(fn)));
}

void math_ceil(const fn_call& fn)
{
	set_number(fn, std::ceil(x_of(fn)));
}

void math_cos(const fn_call& fn)
{
	set_number(fn, std::cos(x_of(fn)));
}

void math_exp(const fn_call& fn)
{
	set_number(fn, std::exp(x_of(fn)));
}

// Rounds towards negative infinity, so -1.5 gives -2, not -1.
void math_floor(const fn_call& fn)
{
	set_number(fn, std::floor(x_of(fn)));
}

// The natural logarithm: 0 gives negative infinity and a negative number gives NaN.
void math_log(const fn_call& fn)
{
	set_number(fn, std::log(x_of(fn)));
}

void math_random(const fn_call& fn)
{
	// Scales the generator's integer down to the unit range: 2147483648 gives about 0.5.
	set_number(fn, double(rt_random::next_random()) * k_unit_scale);
}

// Halves round up: -2.5 gives -2 and 2.5 gives 3.
void math_round(const fn_call& fn)
{
	// std::round would take -2.5 to -3, away from zero; adding a half and flooring is what sends
	// halves up.
	set_number(fn, std::floor(x_of(fn) + 0.5));
}

void math_sin(const fn_call& fn)
{
	set_number(fn, std::sin(x_of(fn)));
}

// A negative argument gives NaN.
void math_sqrt(const fn_call& fn)
{
	set_number(fn, std::sqrt(x_of(fn)));
}

void math_tan(const fn_call& fn)
{
	set_number(fn, std::tan(x_of(fn)));
}

void math_atan2(const fn_call& fn)
{
	// Both signs count, so the angle covers the full circle: (1, -1) gives about 2.356, where
	// atan(1 / -1) would give about -0.785.
	set_number(fn, std::atan2(x_of(fn), y_of(fn)));
}

// A NaN on either side gives argument 0, not NaN, as the comparison decides.
void math_max(const fn_call& fn)
{
	const double a = x_of(fn);
	const double b = y_of(fn);
	// On a tie argument 1 is returned, which shows only between zeros of different sign.
	set_number(fn, b >= a ? b : a);
}

// As max, a NaN on either side gives argument 0.
void math_min(const fn_call& fn)
{
	const double a = x_of(fn);
	const double b = y_of(fn);
	set_number(fn, b <= a ? b : a);
}

// An exponent of 0 gives 1 even for a NaN base; a negative finite base with a finite fractional
// exponent gives NaN.
void math_pow(const fn_call& fn)
{
	set_number(fn, std::pow(x_of(fn), y_of(fn)));
}
} // namespace swf
