// A movie evaluates a table of expressions over the String, Number, Boolean, Math and Array builtins and
// the global number functions, reporting each result through an FS command.
#include "script_movie.h"

#include "../avm/avm1_harness.h"

#include <gtest/gtest.h>

using namespace builtin_test;

namespace
{
// One row of the table. The label in expression is printed when a row fails and nothing compares
// it with code, so a change to one needs the same change to the other.
struct expression_case
{
	const char* expression;
	// Rows are emitted in table order into one movie, so a row may rely on a variable that an
	// earlier row assigned, as the rows about a do.
	value code;
	// Compared as exact text, so formatting counts. A row built with summary reads as the element
	// count, a colon and the elements: "3:a,,b" is three elements with an empty one in the middle.
	const char* expected;
};

value math(const std::string& name, const std::vector<value>& args)
{
	// Math is looked up by name when the movie runs, so the row tests the global object as well as
	// the method.
	return call(variable("Math"), name, args);
}

value instance_of(const value& v, const std::string& class_name)
{
	// The lambda runs when the movie is assembled, after this function has returned, so it keeps
	// its own copies of v and class_name.
	return value([v, class_name](A& a) {
		v.emit(a);
		// INSTANCE_OF takes the constructor from the top of the stack and the value beneath it, so
		// the value has to be emitted before the constructor is looked up.
		a.push({A::str(class_name)}).op(swf_test::GET_VARIABLE).op(swf_test::INSTANCE_OF);
	});
}

// Eleven elements are the fewest that give an index of two digits. As text "10" sorts between "1"
// and "2", which is why the join expects 0,1,10,2 and would look like numeric order with one
// element fewer.
std::vector<value> zero_to_ten()
{
	std::vector<value> numbers;
	// The bound is inclusive, so that index 10 exists and holds the number 10; index and element
	// being equal makes the order of the join readable from its result.
	for (int i = 0; i <= 10; ++i)
		numbers.push_back(integer(i));
	return numbers;
}

// Expected texts follow from the rules by hand: numbers print with 14 significant digits, NaN as NaN.
std::vector<expression_case> cases()
{
	// Both search directions take the offset as the lowest position that may match. In "abcabc" an
	// a stands at 0 and 3, so lastIndexOf('a') gives 3, while a start of 4 leaves no a to find and
	// gives -1. A negative offset acts as 0.
	const value abcabc = text("abcabc");
	// The range rows on this text treat negative numbers differently. slice(-2) counts from the
	// end and gives "bc", while substr(-2) starts at 0 and gives "abc". substring(2, 0) swaps its
	// ends and gives "ab"; slice(2, 1) does not swap and gives an empty text.
	const value abc = text("abc");
	// The two units disagree on this text: length gives 3 bytes, yet charAt(1) gives the whole
	// two-byte character and index 2 is already past the end, where charAt gives undefined and
	// charCodeAt gives NaN.
	const value two_byte = text("a\xC3\xA9"); // a, then U+00E9 in two bytes
	// Some rows pin rounding and comparison order. Math.round fits floor(x + 0.5): -2.5 becomes
	// -2, and 0.49999999999999994 becomes 1 because adding 0.5 already rounds to 1.0 in a double.
	// Math.min and Math.max give back their first argument when a NaN makes the comparison false,
	// so min(NaN, 1) is NaN but min(1, NaN) is 1. parseInt stops at the 32-bit limits: 2147483648
	// reads 2147483647.
	return {
		// Array: the join orders the element names as text.
		{"[0..10].toString()", call(array_literal(zero_to_ten()), "toString"), "0,1,10,2,3,4,5,6,7,8,9"},
		{"new Array(3)", summary(construct("Array", {integer(3)})), "3:undefined,undefined,undefined"},
		{"Array(3, 4)", summary(call_function("Array", {integer(3), integer(4)})), "2:3,4"},
		{"new Array('abc')", summary(construct("Array", {text("abc")})), "0:"},
		{"new Array(-1)", summary(construct("Array", {integer(-1)})), "0:"},
		{"a = [1,2,3]; a.push(9, 8)", after(assign("a", array_literal({integer(1), integer(2), integer(3)})),
		                                   call(variable("a"), "push", {integer(9), integer(8)})),
		 "4"},
		{"a after the push", as_text(variable("a")), "1,2,3,9"},
		{"a.pop()", call(variable("a"), "pop"), "9"},
		{"a.length = 10; a.length", after(value([](A& a) {
			                                  // The rows about a form a chain and must keep their
			                                  // order. From 1,2,3 the push of 9 and 8 appends just
			                                  // the 9 and returns 4, the pop takes the 9 off
			                                  // again, and three elements remain when this row
			                                  // runs.
			                                  a.push({A::str("a")}).op(swf_test::GET_VARIABLE);
			                                  // SET_MEMBER consumes the object, the name and the
			                                  // value, so nothing is left on the stack before the
			                                  // length is read. The expected 3 shows that writing
			                                  // 10 did not resize the array.
			                                  a.push({A::str("length"), A::s32(10)}).op(swf_test::SET_MEMBER);
		                                  }),
		                                  member(variable("a"), "length")),
		 "3"},
		{"[].pop()", call(array_literal({}), "pop"), "undefined"},
		// String searches: offsets are bytes from the start, results characters.
		{"'abcabc'.indexOf('c', 3)", call(abcabc, "indexOf", {text("c"), integer(3)}), "5"},
		{"'abcabc'.lastIndexOf('a')", call(abcabc, "lastIndexOf", {text("a")}), "3"},
		{"'abcabc'.lastIndexOf('a', 4)", call(abcabc, "lastIndexOf", {text("a"), integer(4)}), "-1"},
		{"'abc'.indexOf('c', 99)", call(abc, "indexOf", {text("c"), integer(99)}), "-1"},
		{"'abc'.indexOf('a', -5)", call(abc, "indexOf", {text("a"), integer(-5)}), "0"},
		{"'abc'.lastIndexOf('a', -5)", call(abc, "lastIndexOf", {text("a"), integer(-5)}), "0"},
		{"'abc'.lastIndexOf('c', 2147483647)", call(abc, "lastIndexOf", {text("c"), integer(2147483647)}), "-1"},
		{"'abc'.lastIndexOf('')", call(abc, "lastIndexOf", {text("")}), "3"},
		{"'h\xC3\xA9llo'.indexOf('l')", call(text("h\xC3\xA9llo"), "indexOf", {text("l")}), "2"},
		{"'abc'.indexOf()", call(abc, "indexOf"), "-1"},
		// Characters of a string whose second character takes two bytes.
		{"length in bytes", member(two_byte, "length"), "3"},
		{"charAt(1)", call(two_byte, "charAt", {integer(1)}), "\xC3\xA9"},
		{"charCodeAt(1)", call(two_byte, "charCodeAt", {integer(1)}), "233"},
		{"charAt(2)", call(two_byte, "charAt", {integer(2)}), "undefined"},
		{"charCodeAt(2)", call(two_byte, "charCodeAt", {integer(2)}), "NaN"},
		{"charAt()", call(two_byte, "charAt"), "a"},
		// Ranges.
		{"'abc'.substring(2, 0)", call(abc, "substring", {integer(2), integer(0)}), "ab"},
		{"'abc'.slice(-2)", call(abc, "slice", {integer(-2)}), "bc"},
		{"'abc'.slice(2, 1)", call(abc, "slice", {integer(2), integer(1)}), ""},
		{"'abc'.slice(0, -10)", call(abc, "slice", {integer(0), integer(-10)}), ""},
		{"'abc'.substr(-2)", call(abc, "substr", {integer(-2)}), "abc"},
		{"'abc'.substr(3)", call(abc, "substr", {integer(3)}), "undefined"},
		{"'abc'.substr(1, 1)", call(abc, "substr", {integer(1), integer(1)}), "b"},
		{"'abc'.substr()", call(abc, "substr"), "undefined"},
		// Split.
		{"'a,,b'.split(',')", summary(call(text("a,,b"), "split", {text(",")})), "3:a,,b"},
		{"'a,b,'.split(',')", summary(call(text("a,b,"), "split", {text(",")})), "2:a,b"},
		{"','.split(',')", summary(call(text(","), "split", {text(",")})), "1:"},
		{"'a,b,c'.split(',', 2)", summary(call(text("a,b,c"), "split", {text(","), integer(2)})), "2:a,b"},
		{"'abc'.split()", summary(call(abc, "split")), "3:a,b,c"},
		{"'a--b'.split('--')", summary(call(text("a--b"), "split", {text("--")})), "2:a,b"},
		{"''.split(',')", summary(call(text(""), "split", {text(",")})), "0:"},
		{"'abc'.split('', -1)", summary(call(abc, "split", {text(""), integer(-1)})), "0:"},
		// Other string methods.
		{"'ab'.concat()", call(text("ab"), "concat"), "ab"},
		{"'ab'.concat(1, true)", call(text("ab"), "concat", {integer(1), A::boolean(true)}), "ab1true"},
		{"'aBc'.toUpperCase()", call(text("aBc"), "toUpperCase"), "ABC"},
		{"'aBc'.toLowerCase()", call(text("aBc"), "toLowerCase"), "abc"},
		{"''.fromCharCode(72, 0, 105)", call(text(""), "fromCharCode", {integer(72), integer(0), integer(105)}), "Hi"},
		{"''.fromCharCode(233)", call(text(""), "fromCharCode", {integer(233)}), "\xC3\xA9"},
		// Global conversions and parsing.
		{"String(1, 2)", call_function("String", {integer(1), integer(2)}), ""},
		{"String(12)", call_function("String", {integer(12)}), "12"},
		{"Number()", call_function("Number"), "0"},
		{"Number('2.5')", call_function("Number", {text("2.5")}), "2.5"},
		{"Boolean()", call_function("Boolean"), "false"},
		{"Boolean(2)", call_function("Boolean", {integer(2)}), "true"},
		{"isNaN()", call_function("isNaN"), "true"},
		{"isNaN(0 / 0)", call_function("isNaN", {nan_value()}), "true"},
		{"isNaN('abc')", call_function("isNaN", {text("abc")}), "false"},
		{"parseInt(' 42')", call_function("parseInt", {text(" 42")}), "42"},
		{"parseInt('42px')", call_function("parseInt", {text("42px")}), "NaN"},
		{"parseInt('42 ')", call_function("parseInt", {text("42 ")}), "NaN"},
		{"parseInt('0x1A')", call_function("parseInt", {text("0x1A")}), "NaN"},
		{"parseInt('2147483648')", call_function("parseInt", {text("2147483648")}), "2147483647"},
		{"parseInt('-99999999999')", call_function("parseInt", {text("-99999999999")}), "-2147483648"},
		{"parseInt('12', 16)", call_function("parseInt", {text("12"), integer(16)}), "12"},
		{"parseInt()", call_function("parseInt"), "NaN"},
		{"parseFloat('1.5e3')", call_function("parseFloat", {text("1.5e3")}), "1500"},
		{"parseFloat('1.5ab')", call_function("parseFloat", {text("1.5ab")}), "NaN"},
		{"parseFloat('1', '2')", call_function("parseFloat", {text("1"), text("2")}), "NaN"},
		// Plain values are instances of Object and of their own kind's constructor only.
		{"'a' instanceof String", instance_of(text("a"), "String"), "true"},
		{"5 instanceof Number", instance_of(integer(5), "Number"), "true"},
		{"true instanceof Boolean", instance_of(A::boolean(true), "Boolean"), "true"},
		{"5 instanceof Object", instance_of(integer(5), "Object"), "true"},
		{"5 instanceof String", instance_of(integer(5), "String"), "false"},
		{"'a' instanceof Array", instance_of(text("a"), "Array"), "false"},
		{"[] instanceof Array", instance_of(array_literal({}), "Array"), "true"},
		// Number and Boolean methods.
		{"(255).toString(16)", call(integer(255), "toString", {integer(16)}), "FF"},
		{"(255).toString(2)", call(integer(255), "toString", {integer(2)}), "11111111"},
		{"(35).toString(36)", call(integer(35), "toString", {integer(36)}), "Z"},
		{"(0).toString(2)", call(integer(0), "toString", {integer(2)}), "0"},
		{"(2.9).toString(10)", call(number(2.9), "toString", {integer(10)}), "2"},
		{"(-255).toString(16)", call(integer(-255), "toString", {integer(16)}), "-FF"},
		{"(-2147483648).toString(2)", call(number(-2147483648.0), "toString", {integer(2)}),
		 "-10000000000000000000000000000000"},
		{"(5).toString(1)", call(integer(5), "toString", {integer(1)}), ""},
		{"(5).toString(37)", call(integer(5), "toString", {integer(37)}), ""},
		{"(0.1 + 0.2).toString()", call(number(0.1 + 0.2), "toString"), "0.3"},
		{"(0 / 0).toString()", call(nan_value(), "toString"), "NaN"},
		{"(5).valueOf()", call(integer(5), "valueOf"), "undefined"},
		{"(true).valueOf()", call(A::boolean(true), "valueOf"), "undefined"},
		{"(false).toString()", call(A::boolean(false), "toString"), "false"},
		// Math.
		{"Math.round(-2.5)", math("round", {number(-2.5)}), "-2"},
		{"Math.round(2.5)", math("round", {number(2.5)}), "3"},
		{"Math.round(-0.5)", math("round", {number(-0.5)}), "0"},
		{"Math.round(0.49999999999999994)", math("round", {number(0.49999999999999994)}), "1"},
		{"Math.min(NaN, 1)", math("min", {nan_value(), integer(1)}), "NaN"},
		{"Math.min(1, NaN)", math("min", {integer(1), nan_value()}), "1"},
		{"Math.max(NaN, 1)", math("max", {nan_value(), integer(1)}), "NaN"},
		{"Math.max(1, NaN)", math("max", {integer(1), nan_value()}), "1"},
		{"Math.min(3, 2)", math("min", {integer(3), integer(2)}), "2"},
		{"Math.max(3, 5)", math("max", {integer(3), integer(5)}), "5"},
		{"Math.sqrt(-1)", math("sqrt", {integer(-1)}), "NaN"},
		{"Math.log(0)", math("log", {integer(0)}), "-inf"},
		{"Math.abs(-0)", math("abs", {number(-0.0)}), "0"},
		{"Math.atan2(1, 0)", math("atan2", {integer(1), integer(0)}), "1.5707963267949"},
		{"Math.pow(2, 10)", math("pow", {integer(2), integer(10)}), "1024"},
		{"Math.floor(-1.5)", math("floor", {number(-1.5)}), "-2"},
		{"Math.abs()", math("abs", {}), "NaN"},
		{"Math.PI", member(variable("Math"), "PI"), "3.1415926535898"},
		{"Math.SQRT1_2", member(variable("Math"), "SQRT1_2"), "0.70710678118655"},
	};
}
} // namespace

// The whole table runs as a single movie, and a result is matched to its row by position alone.
TEST(Expressions, AMovieReportsTheResultOfEachExpression)
{
	// The table is built once and kept, because the code to run and the texts to compare both come
	// from it and must line up.
	const std::vector<expression_case> table = cases();
	std::vector<value> values;
	// Table order is kept here; reports[i] belongs to table[i] for no other reason.
	for (const expression_case& c : table)
		values.push_back(c.code);
	const std::vector<std::string> reports = report_values(values);
	// This has to stop the test, since the loop below indexes reports by the table's size. A
	// missing report would also shift the later results onto the wrong rows.
	ASSERT_EQ(reports.size(), table.size()) << "every expression reports once";
	// EXPECT_EQ lets the loop go on after a mismatch, so one run names all failing rows by their
	// label.
	for (size_t i = 0; i < table.size(); ++i)
		EXPECT_EQ(reports[i], table[i].expected) << table[i].expression;
}

// The String table's "length" as any reader of a text's members finds it, not through the interpreter's own
// reading of "length": a property whose getter counts bytes.
TEST(StringTable, LengthIsAPropertyCountingBytes)
{
	swf_test::avm1_harness h;
	const swf::as_value text("a\xC3\xA9"); // two characters, three bytes
	swf::as_value length;
	// The lookup yields the property itself and not a number, so the getter has not run yet at
	// this point.
	ASSERT_TRUE(text.get_member("length", &length));
	// get_property below makes sense just for a property value, so the test stops here if the
	// member is anything else.
	ASSERT_TRUE(length.is_property());
	swf::as_value counted;
	// The getter needs to know whose length to count, so the text is passed in as the object it
	// runs on.
	length.get_property(text, &counted);
	// One byte for the a and two for U+00E9 make 3; a count of characters would give 2.
	EXPECT_EQ(counted.to_number(), 3.0);
}
