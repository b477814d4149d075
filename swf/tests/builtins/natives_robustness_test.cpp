// Every native of the builtin classes called with no arguments, with arguments of every wrong kind and on
// every kind of `this`: each call returns with the caller's stack as it was (the sanitizer build checks
// that no call reads or writes outside what it owns).
#include "script_movie.h"

#include "../avm/avm1_harness.h"
#include "avm/as_c_function.h"
#include "avm/as_object_natives.h"
#include "avm/as_property.h"
#include "avm/as_s_function.h"
#include "avm/fn_call.h"
#include "builtins/as_array.h"
#include "builtins/number_methods.h"
#include "builtins/string_methods.h"
#include "text/edit_text_character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace builtin_test;
using swf_test::avm1_harness;

namespace
{
//! The natives that the object's members hold.
void collect_members(swf::as_object* object, std::set<swf::as_c_function_ptr>* natives)
{
	for (const auto& member : object->m_members)
	{
		swf::as_value value = member.second;
		if (value.is_property() && value.to_property()->m_getter != nullptr)
			value = swf::as_value(static_cast<swf::as_object*>(value.to_property()->m_getter.get_ptr()));
		if (swf::as_c_function* native = swf::cast_to<swf::as_c_function>(value.to_object()))
			natives->insert(native->m_func);
	}
}

void collect_table(const swf::builtin_table& table, std::set<swf::as_c_function_ptr>* natives)
{
	for (int i = 0; i < table.m_count; ++i)
		natives->insert(table.m_entries[i].m_native);
}

swf::as_object* global_object(avm1_harness& h, const char* name)
{
	return h.m_env.get_variable(name, swf::with_stack()).to_object();
}
} // namespace

TEST(NativesRobustness, EveryNativeRunsCleanWithMissingAndWrongArguments)
{
	avm1_harness h;
	// Objects of every builtin class, a broadcaster and a script function, kept in variables.
	h.run(script({assign("arr", array_literal({integer(1), text("two")})), assign("date", construct("Date")),
	              assign("b", construct("Object")), discard(call(variable("AsBroadcaster"), "initialize", {variable("b")})),
	              assign("format", construct("TextFormat", {text("Arial")})), assign("field", construct("TextField")),
	              assign("f", value([](A& a) { a.defineFunction("", {"x"}, A().push({A::str("x")}).op(swf_test::GET_VARIABLE).op(swf_test::RETURN)); })),
	              assign("timer", call_function("setInterval", {variable("f"), integer(10), integer(1)})),
	              assign("timer", call_function("setInterval", {variable("b"), text("addListener"), integer(10)}))}));

	std::set<swf::as_c_function_ptr> natives;
	collect_members(h.m_player->get_global(), &natives);
	for (const char* singleton : {"Math", "Key", "Selection", "AsBroadcaster", "date", "b"})
		collect_members(global_object(h, singleton), &natives);
	for (const swf::builtin_table& table : {swf::object_methods(), swf::string_methods(), swf::number_methods(),
	                                         swf::boolean_methods(), swf::function_methods(), swf::as_array::methods(),
	                                         swf::edit_text_methods()})
		collect_table(table, &natives);
	natives.insert(swf::as_array_length);
	ASSERT_GT(natives.size(), 70u);

	std::vector<swf::as_value> thises = {swf::as_value(), swf::as_value(static_cast<swf::as_object*>(nullptr)),
	                                     swf::as_value(-1.5), swf::as_value("a\xC3\xA9z"), swf::as_value(true),
	                                     swf::as_value(std::nan(""))};
	for (const char* name : {"arr", "date", "b", "format", "f", "timer", "Key", "Selection", "Math", "this", "field"})
		thises.push_back(h.m_env.get_variable(name, swf::with_stack()));

	const swf::as_value wrong[] = {swf::as_value(), swf::as_value(static_cast<swf::as_object*>(nullptr)),
	                               swf::as_value(std::nan("")), swf::as_value(-2147483648.0), swf::as_value(1e300),
	                               swf::as_value(""), swf::as_value("\xFF\xFE"), swf::as_value(false),
	                               thises[6], thises[7], thises[9], thises[10]};
	const int wrong_count = int(sizeof wrong / sizeof wrong[0]);

	const int depth = h.m_env.stack_size();
	int calls = 0;
	for (swf::as_c_function_ptr native : natives)
	{
		for (const swf::as_value& this_value : thises)
		{
			// No arguments, each wrong value alone, and all of them at once (more than any native reads).
			for (int first = -1; first <= wrong_count; ++first)
			{
				const int begin = first < 0 ? 0 : (first == wrong_count ? 0 : first);
				const int end = first < 0 ? 0 : (first == wrong_count ? wrong_count : first + 1);
				for (int i = end - 1; i >= begin; --i)
					h.m_env.push(wrong[i]);
				swf::as_value result;
				native(swf::fn_call(&result, this_value.to_object(), this_value, &h.m_env, end - begin,
				                    h.m_env.get_top_index()));
				h.m_env.set_stack_size(depth);
				swf::as_value ignored(result);
				++calls;
			}
			// A call without a result slot, as a property setter makes it.
			native(swf::fn_call(nullptr, this_value.to_object(), this_value, &h.m_env, 0, h.m_env.get_top_index()));
			EXPECT_EQ(h.m_env.stack_size(), depth);
		}
	}
	EXPECT_GT(calls, 10000);
}
