// Script values: text and number forms, truth, type names, the equality rules, member flags and the
// string kinds.
#include "avm/as_object.h"
#include "avm/as_value.h"
#include "avm/fn_call.h"
#include "base/smart_ptr.h"
#include "builtins/string_to_number.h"
#include "player/standard_method_map.h"

#include "../base/python_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using swf::as_object;
using swf::as_value;

namespace
{
// Builds script values of each kind and compares their text, number, truth and equality results
// with tables, or with python for number text. Further tests follow a value through copying,
// moving and storage in an object, and watch reference counts, flags and text pointers to see what
// is shared and what is taken. An object made with new is handed to a value, whose reference keeps
// it alive until the test's locals go. The last test drives the number parser both directly and
// through a value.
const double k_nan = std::numeric_limits<double>::quiet_NaN();
const double k_inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(ValueText, NumbersPrintAsPythonsPercentPoint14g)
{
	// Fourteen significant digits decide the form: 99999999999999 still prints whole, while 1e14
	// has fifteen digits and becomes 1e+14. Negative zero keeps its sign.
	const std::vector<double> numbers = {0.1, 1.0 / 3.0, 1e21, -0.0, 9007199254740993.0 /* 2^53 + 1 */, 3, -2.5,
	                                     123456789012345678.0, 1e-7, 100, 1e15, 123456.789, k_inf, -k_inf,
	                                     99999999999999.0, 1e14, -99999999999999.0, -7, 4503599627370497.0,
	                                     // whole numbers across the digit-pair boundaries of the fast path
	                                     0, 9, 10, 99, 101, 1000, 12345, -10, -100, -1001, 1234567890123.0};
	std::string script = "for h in [";
	for (double d : numbers)
	{
		char hex[64];
		// The hexadecimal form carries the double exactly, so python formats the very same number;
		// a decimal form could add a rounding of its own. Infinities come out as inf, which
		// float.fromhex reads too.
		std::snprintf(hex, sizeof hex, "\"%a\",", d);
		script += hex;
	}
	// The list still ends in a comma here, which python allows.
	script += "]: print(\"%.14g\" % float.fromhex(h))";
	std::istringstream expected(swf_test::run_python(script));
	for (double d : numbers)
	{
		std::string line;
		// A missing line ends the test; otherwise each number left would be compared with an empty
		// string.
		ASSERT_TRUE(std::getline(expected, line)) << "python3 printed too little";
		EXPECT_EQ(as_value(d).to_tu_string(), line.c_str()) << d;
	}
	EXPECT_EQ(as_value(k_nan).to_tu_string(), "NaN"); // python prints "nan"; the player prints NaN
}

TEST(ValueText, KindsTable)
{
	struct text_case
	{
		as_value value;
		const char* text;
		double number; // NaN checked with isnan
		bool truth;
		const char* type_name;
	};
	// Declared before the table so that it outlives the row built from its address.
	const swf::rt_string pooled("pool");
	// Among the string rows only the empty one is false: "0" and "false" are true although their
	// number is 0. Truth therefore cannot be worked out from to_number() for strings, nor for NaN.
	const text_case cases[] = {
		{as_value(), "undefined", k_nan, false, "undefined"},
		{as_value(true), "true", 1, true, "boolean"},
		{as_value(false), "false", 0, false, "boolean"},
		{as_value(k_nan), "NaN", k_nan, true, "number"}, // NaN is true: it is not equal to 0
		{as_value(0), "0", 0, false, "number"},
		{as_value("12abc"), "12abc", 0, true, "string"}, // not a whole number gives 0, not NaN
		{as_value(" 12"), " 12", 12, true, "string"},
		{as_value(""), "", 0, false, "string"},
		{as_value("0"), "0", 0, true, "string"},
		{as_value("false"), "false", 0, true, "string"},
		{as_value("1e3"), "1e3", 1000, true, "string"},
		{as_value(&pooled), "pool", 0, true, "string"},
		{as_value(static_cast<as_object*>(nullptr)), "null", 0, false, "null"},
		{as_value(L"\u00e9t\u00e9"), "\xc3\xa9t\xc3\xa9", 0, true, "string"},
	};
	for (const text_case& c : cases)
	{
		SCOPED_TRACE(c.text);
		EXPECT_EQ(c.value.to_tu_string(), c.text);
		// NaN is unequal to itself, so a plain comparison would fail even on the right result.
		if (std::isnan(c.number))
			EXPECT_TRUE(std::isnan(c.value.to_number()));
		else
			EXPECT_EQ(c.value.to_number(), c.number);
		EXPECT_EQ(c.value.to_bool(), c.truth);
		EXPECT_STREQ(c.value._typeof(), c.type_name);
	}
	// Undefined enters arithmetic as NaN, so the sum is NaN and not 1.
	EXPECT_TRUE(std::isnan(as_value().to_number() + 1));
}

TEST(ValueNumbers, ToIntTruncatesAndSaturates)
{
	// Truncation goes toward zero: -2.9 gives -2, where rounding down would give -3.
	EXPECT_EQ(as_value(-2.9).to_int(), -2);
	EXPECT_EQ(as_value(1e12).to_int(), 2147483647);
	// The lowest int is written as a subtraction because 2147483648 does not fit an int, which
	// would give the plain literal a wider type.
	EXPECT_EQ(as_value(-1e12).to_int(), -2147483647 - 1);
	EXPECT_EQ(as_value(k_nan).to_int(), 0);
	EXPECT_EQ(as_value("42").to_int(), 42);
}

TEST(ValueEquality, EdgeCasesTable)
{
	as_object* plain = new as_object(nullptr);
	// This value keeps the object alive. The row "object == itself" makes a second value from the
	// same pointer, so the identity of the object is compared, not one value with itself.
	const as_value object(plain);
	const as_value null_value(static_cast<as_object*>(nullptr));
	const swf::rt_string pooled("1");
	struct equality_case
	{
		const char* name;
		as_value a;
		as_value b;
		bool equal;
	};
	// Equality is not symmetric, which is why mirrored pairs have rows of their own: 0 equals the
	// empty string, but the empty string does not equal 0. Swapping the operands of a comparison
	// can change its result.
	const equality_case cases[] = {
		{"null == undefined", null_value, as_value(), false},
		{"undefined == null", as_value(), null_value, false},
		{"undefined == undefined", as_value(), as_value(), true},
		{"null == any string (intended)", null_value, as_value("anything"), true},
		{"null == pooled string (intended)", null_value, as_value(&pooled), true},
		{"strings differ in case", as_value("Abc"), as_value("abc"), false},
		{"1 == '1'", as_value(1), as_value("1"), true},
		{"'1' == 1", as_value("1"), as_value(1), true},
		{"pooled '1' == 1", as_value(&pooled), as_value(1), true},
		{"true == 1 (different kinds)", as_value(true), as_value(1), false},
		{"1 == true (different kinds)", as_value(1), as_value(true), false},
		{"true == 'true'", as_value(true), as_value("true"), true},
		{"NaN == NaN", as_value(k_nan), as_value(k_nan), false},
		{"object == its text", object, as_value("[object Object]"), false},
		{"object == itself", object, as_value(plain), true},
		{"0 == ''", as_value(0), as_value(""), true},
		{"'' == 0", as_value(""), as_value(0), false},
	};
	for (const equality_case& c : cases)
	{
		EXPECT_EQ(c.a == c.b, c.equal) << c.name;
		// Checked apart from == so that the two stay exact opposites, also for NaN, where == gives
		// false and != must give true.
		EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
	}
}

TEST(ValueFlags, CopiesCarryFlagsAndUndefinedClearsThem)
{
	as_value flagged(5);
	flagged.set_flags(as_value::READ_ONLY | as_value::DONT_ENUM);
	as_value copy;
	// Assigns to a value that already exists and has no flags, so the marks found next must come
	// from flagged. Construction from a value is tested separately below.
	copy = flagged;
	EXPECT_TRUE(copy.is_readonly());
	EXPECT_FALSE(copy.is_enum());
	copy.set_double(7); // setters keep the flags
	EXPECT_TRUE(copy.is_readonly());
	// The read-only mark set above does not stop this assignment, and none of the flags outlive
	// it.
	copy = as_value();
	EXPECT_EQ(copy.get_flags(), 0);
}

TEST(ValueFlags, AValueReadFromAReadOnlyMemberDoesNotMakeItsNextMemberReadOnly)
{
	as_object* source = new as_object(nullptr);
	as_value hold_source(source);
	as_value locked("locked");
	locked.set_flags(as_value::READ_ONLY);
	source->set_member("a", locked);
	as_value read;
	ASSERT_TRUE(source->get_member("a", &read));
	EXPECT_FALSE(read.is_readonly());

	as_object* other = new as_object(nullptr);
	as_value hold_other(other);
	other->set_member("b", read);
	// The first write creates the member. Had the read-only mark come along with it, this second
	// one would be refused and b would still read "locked".
	other->set_member("b", as_value("changed"));
	as_value b;
	other->get_member("b", &b);
	EXPECT_EQ(b.to_tu_string(), "changed");
	// The source member itself stays read-only.
	source->set_member("a", as_value("again"));
	source->get_member("a", &read);
	EXPECT_EQ(read.to_tu_string(), "locked");
}

TEST(ValueFlags, ACopyMadeFromAValueFollowsTheRulesOfAssignment)
{
	as_object* object = new as_object(nullptr);
	as_value hold(object);
	// The plus sign turns the lambda, which captures nothing, into a plain function pointer.
	const as_value getter(+[](const swf::fn_call& fn) { fn.set_result(as_value(42)); });
	as_value bound(getter, as_value());
	bound.set_property_target(object);
	as_value undefined;
	const struct
	{
		const char* name;
		as_value source;
		const char* text;
	} cases[] = {
		{"number", as_value(5), "5"},
		{"undefined", undefined, "undefined"},
		{"string", as_value("a text well past the fifteen inline bytes"), "a text well past the fifteen inline bytes"},
		{"object", as_value(object), "[object Object]"},
		{"bound property", bound, "42"},
	};
	for (const auto& c : cases)
	{
		// The table is const, so the flag is set on a value taken from the row.
		as_value source = c.source;
		source.set_flags(as_value::READ_ONLY);
		const as_value copy(source);
		EXPECT_EQ(copy.to_tu_string(), c.text) << c.name;
		// Flags travel with every copy but an undefined one.
		EXPECT_EQ(copy.is_readonly(), !source.is_undefined()) << c.name;
		EXPECT_FALSE(copy.is_property()) << c.name; // a bound property gives its getter's value
	}
	// A copy of an object value holds a reference of its own, which goes with it.
	const int before = object->get_ref_count();
	{
		// The count is measured against before, not a fixed number, because hold and the table's
		// object row have references of their own. The inner braces end the life of this copy
		// before the last check.
		const as_value copy(hold);
		EXPECT_EQ(object->get_ref_count(), before + 1);
	}
	EXPECT_EQ(object->get_ref_count(), before);
}

TEST(ValueMoves, TakeReferencesAndTextAndKeepTheRulesOfCopies)
{
	as_object* object = new as_object(nullptr);
	as_value holder(object);
	// The counts below start from this single reference, the one of holder.
	ASSERT_EQ(object->get_ref_count(), 1);
	as_value moved(static_cast<as_value&&>(holder));
	EXPECT_EQ(moved.to_object(), object);
	EXPECT_EQ(object->get_ref_count(), 1); // taken, not added
	// The source has given its reference up, so its destruction cannot lower the count a second
	// time.
	EXPECT_EQ(holder.to_object(), nullptr);

	// Into a value that holds the last reference of another object, which goes.
	as_object* other = new as_object(nullptr);
	as_value target(other);
	// Raises the count of other to two, so the object survives when target lets go of it. Without
	// this pointer the count read below would be that of a deleted object.
	const swf::smart_ptr<as_object> watch_other(other);
	target = static_cast<as_value&&>(moved);
	EXPECT_EQ(target.to_object(), object);
	EXPECT_EQ(object->get_ref_count(), 1);
	EXPECT_EQ(other->get_ref_count(), 1); // only watch_other is left

	as_value text("a text well past the fifteen inline bytes");
	text.set_flags(as_value::DONT_ENUM);
	as_value text_target(2.5);
	// The target began as a number without flags, so both the text and the DONT_ENUM mark it ends
	// with came from the source.
	text_target = static_cast<as_value&&>(text);
	EXPECT_EQ(text_target.to_tu_string(), "a text well past the fifteen inline bytes");
	EXPECT_FALSE(text_target.is_enum());

	// An undefined source clears the flags, as a copy of it does.
	as_value flagged(1);
	flagged.set_flags(as_value::READ_ONLY);
	flagged = as_value();
	EXPECT_EQ(flagged.get_flags(), 0);
	EXPECT_TRUE(flagged.is_undefined());
}

TEST(ValueMoves, ABoundPropertyIsReadThroughItsGetter)
{
	as_object* object = new as_object(nullptr);
	as_value hold(object);
	const as_value getter(+[](const swf::fn_call& fn) { fn.set_result(as_value(42)); });
	as_value property(getter, as_value());
	property.set_property_target(object);
	// The new value must answer as a number and give the 42 that the getter set as its result, not
	// remain a property.
	const as_value moved(static_cast<as_value&&>(property));
	EXPECT_TRUE(moved.is_number());
	EXPECT_EQ(moved.to_number(), 42);
}

TEST(ValueStrings, SetStringWithNullKeepsTheLastBuiltText)
{
	const struct
	{
		as_value value;
		const char* text;
	} cases[] = {
		{as_value(12.5), "12.5"}, {as_value(k_nan), "NaN"},   {as_value(), "undefined"},
		{as_value(true), "true"}, {as_value(false), "false"},
	};
	for (const auto& c : cases)
	{
		as_value v = c.value;
		// The returned text is not used. The call is made for the text it leaves in the value,
		// which set_string(nullptr) then makes the value's string: the number 12.5 becomes the
		// string "12.5".
		v.to_tu_string();
		v.set_string(nullptr);
		EXPECT_TRUE(v.is_string()) << c.text;
		EXPECT_EQ(v.to_tu_string(), c.text);
	}
}

TEST(ValueStrings, CopiesShareTextThatNoWriteToOneOfThemChanges)
{
	// At 41 characters the text is too long for inline storage, so the copies below have a block
	// to share.
	const char* long_text = "a text well past the fifteen inline bytes";
	as_value a(long_text);
	const as_value b = a;
	const char* held = b.to_string();
	a.set_string("changed");
	EXPECT_STREQ(a.to_string(), "changed");
	// This compares addresses, not characters, so an equal text that had moved elsewhere would
	// fail.
	EXPECT_EQ(b.to_string(), held); // the copy's text stayed where it was
	EXPECT_STREQ(held, long_text);

	// Writing a value's own text, or a part of it, into itself.
	as_value c = b;
	c.set_tu_string(c.to_tu_string());
	EXPECT_STREQ(c.to_string(), long_text);
	// The argument points two bytes into c's own text, so the new text must be taken before the
	// old one is overwritten or released. c ends up starting at "text well", while b keeps the
	// whole.
	c.set_string(c.to_string() + 2);
	EXPECT_STREQ(c.to_string(), long_text + 2);
	EXPECT_STREQ(b.to_string(), long_text);

	// A string made of a number's text form is not changed through the number's later conversions.
	as_value n(7);
	n.to_tu_string();
	n.set_string(nullptr);
	const as_value shared = n;
	// Makes n a number again, whose next conversion gives "9". Written into the block that shared
	// still holds, it would turn that "7" into "9" as well.
	n.set_double(9);
	EXPECT_EQ(n.to_tu_string(), "9");
	EXPECT_EQ(shared.to_tu_string(), "7");
	EXPECT_TRUE(shared.is_string());
}

TEST(ValueStrings, TextsMadeAfterOthersWereDroppedLeaveTheTextsStillHeldAlone)
{
	// Far more texts than are kept for reuse, each shared by a survivor and a copy that goes, then as many
	// new texts: a block handed out again while a value still holds it would change a survivor's text.
	std::vector<as_value> survivors;
	for (int i = 0; i < 300; ++i)
	{
		// The vector reallocates as it fills, so earlier survivors are also moved or copied to new
		// places during the loop.
		survivors.push_back(as_value(("kept " + std::to_string(i)).c_str()));
		const as_value copy = survivors.back();
		as_value number(i);
		number.to_tu_string(); // a number's text form takes a block too
	}
	std::vector<as_value> made;
	for (int i = 0; i < 300; ++i)
		made.push_back(as_value(("made " + std::to_string(i)).c_str()));
	// Checked only after all the texts are made, since a block handed out twice shows once the
	// later text has been written.
	for (int i = 0; i < 300; ++i)
	{
		EXPECT_EQ(survivors[i].to_tu_string(), ("kept " + std::to_string(i)).c_str());
		EXPECT_EQ(made[i].to_tu_string(), ("made " + std::to_string(i)).c_str());
	}
}

TEST(ValueStrings, EachValueKeepsItsOwnTextFormWhileOthersConvert)
{
	const as_value seven(7), eight(8.5), yes(true), none;
	// Held as a reference, not a copy: if values converted into one common buffer, the later "8.5"
	// or "undefined" would show through it.
	const swf::rt_string& seven_text = seven.to_tu_string();
	const swf::rt_string& yes_text = yes.to_tu_string();
	EXPECT_EQ(eight.to_tu_string(), "8.5");
	EXPECT_EQ(none.to_tu_string(), "undefined");
	EXPECT_EQ(as_value(false).to_tu_string(), "false");
	EXPECT_EQ(seven_text, "7");
	EXPECT_EQ(yes_text, "true");
	// A copy made after the conversion converts for itself.
	as_value copy = seven;
	copy.set_double(1);
	EXPECT_EQ(copy.to_tu_string(), "1");
	EXPECT_EQ(seven_text, "7");
}

TEST(ValueStrings, TextReadFromAnObjectOutlivesTheObject)
{
	// Declared outside the block so that it outlives hold, whose end deletes the object.
	as_value read;
	{
		as_object* object = new as_object(nullptr);
		as_value hold(object);
		object->set_member("s", as_value("a text well past the fifteen inline bytes"));
		object->get_member("s", &read);
	} // the object goes with its last reference
	EXPECT_EQ(read.to_tu_string(), "a text well past the fifteen inline bytes");
}

TEST(ValueStrings, PooledStringsStoredInAnObjectGetTheirOwnCopy)
{
	as_object* object = new as_object(nullptr);
	as_value hold(object);
	{
		// Gone before the member is read back, so a member that still pointed at it would read
		// freed text.
		swf::rt_string pool_entry("a constant longer than fourteen bytes");
		object->set_member("s", as_value(&pool_entry));
		object->watch("w", nullptr, as_value(&pool_entry)); // refused: no callback
	}
	as_value s;
	object->get_member("s", &s);
	EXPECT_EQ(s.get_type(), as_value::STRING);
	EXPECT_EQ(s.to_tu_string(), "a constant longer than fourteen bytes");
}

TEST(ValueStrings, ObjectAddressesPrintWhole)
{
	as_object* object = new as_object(nullptr);
	const as_value v(object);
	char expected[64];
	// Built at run time with the same %p, because the address changes between runs and its printed
	// form depends on the C library.
	std::snprintf(expected, sizeof expected, "0x%p", static_cast<void*>(object));
	EXPECT_STREQ(v.to_xstring(), expected);
	EXPECT_STREQ(as_value(2).to_xstring(), "2");
}

TEST(ValueText, FunctionsPrintTheirAddressInTheSharedFunctionText)
{
	const as_value f(+[](const swf::fn_call&) {});
	char expected[64];
	// The address is that of the function object the value holds, not of the C++ function it was
	// made from.
	std::snprintf(expected, sizeof expected, "<function 0x%p>", static_cast<void*>(f.to_object()));
	EXPECT_EQ(f.to_tu_string(), expected);
	EXPECT_STREQ(f._typeof(), "function");
	EXPECT_EQ(f.to_number(), 0); // its text does not start with a number
	EXPECT_TRUE(f.to_bool());
}

TEST(ValueMembers, PrimitivesFindTheirStandardMethodsOnly)
{
	swf::standard_method_map_init();
	as_value out;
	EXPECT_FALSE(as_value(1).get_member("watch", &out)); // Object methods are not Number methods
	EXPECT_FALSE(as_value().get_member("toString", &out));
	as_object* object = new as_object(nullptr);
	const as_value v(object);
	// Found although the name is in capitals, while the lower case name is not found on a number
	// above.
	EXPECT_TRUE(v.get_member("WATCH", &out));
	EXPECT_TRUE(out.is_function());
}

TEST(StringToNumber, WholeTextTable)
{
	struct parse_case
	{
		const char* text;
		bool parsed;
		double number;
	};
	// A leading blank is accepted but a trailing one is not, and an unfinished exponent or a lone
	// sign fails the whole text. Hexadecimal works too: 0x1A is 16 + 10 = 26.
	const parse_case cases[] = {
		{"12", true, 12},     {" 12", true, 12},    {"12 ", false, 0},   {"12abc", false, 0}, {"", false, 0},
		{"-0.5", true, -0.5}, {".5", true, 0.5},    {"+3", true, 3},     {"1e3", true, 1000}, {"1e", false, 0},
		{"0x1A", true, 26},   {"abc", false, 0},    {"-", false, 0},
	};
	for (const parse_case& c : cases)
	{
		// A marker that no row parses to, which shows that a failed parse leaves the output
		// untouched.
		double out = -99;
		EXPECT_EQ(swf::string_to_number(&out, c.text), c.parsed) << c.text;
		EXPECT_EQ(out, c.parsed ? c.number : -99) << c.text;
		// Through a value a failed parse reads as 0: "12abc" leaves -99 in out but gives 0 here.
		EXPECT_EQ(as_value(c.text).to_number(), c.number) << c.text;
	}
}
