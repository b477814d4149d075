// The player's standard vocabulary: member names to ids, property numbers to member names, and the
// builtin method tables.
#include "avm/as_object.h"
#include "avm/as_value.h"
#include "player/player.h"
#include "player/standard_member.h"
#include "player/standard_method_map.h"

#include "movie_test_support.h"

#include <gtest/gtest.h>

using movie_test::log_capture;

// The array index is the expected id, so the names have to stand in the order of the ids: "_x" at
// index 0 must answer 0. A member added to the enumeration needs its name at the matching place
// here.
TEST(StandardVocabulary, EveryStandardMemberHasItsIdWhateverTheCase)
{
	const char* const names[] = {
		"_x",        "_y",         "_xscale",       "_yscale",     "_currentframe", "_totalframes", "_alpha",
		"_visible",  "_width",     "_height",       "_rotation",   "_target",       "_framesloaded", "_name",
		"_droptarget", "_url",     "_highquality",  "_focusrect",  "_soundbuftime", "_xmouse",      "_ymouse",
		"_parent",   "text",       "htmlText",      "textWidth",   "textHeight",    "textColor",    "border",
		"multiline", "wordWrap",   "type",          "backgroundColor", "_this",     "this",         "_root",
		".",         "..",         "_level0",       "_global",     "enabled"};
	// This check is fatal because the loop below indexes the array by id; with fewer names than
	// ids it would read past the end.
	ASSERT_EQ(int(sizeof names / sizeof names[0]), int(swf::AS_STANDARD_MEMBER_COUNT));
	for (int id = 0; id < swf::AS_STANDARD_MEMBER_COUNT; ++id)
		EXPECT_EQ(swf::get_standard_member(names[id]), id) << names[id];
	EXPECT_EQ(swf::get_standard_member("_X"), swf::M_X);
	EXPECT_EQ(swf::get_standard_member("_ROOT"), swf::M_ROOT);
	EXPECT_EQ(swf::get_standard_member("EnAbLeD"), swf::M_ENABLED);
	// Of the level names only "_level0" is in the vocabulary. "_level1" gets the same answer as a
	// name nobody knows.
	EXPECT_EQ(swf::get_standard_member("_level1"), swf::M_INVALID_MEMBER);
	EXPECT_EQ(swf::get_standard_member("@@ mystery"), swf::M_INVALID_MEMBER);
	// Cleared at shutdown and built again on the next use.
	swf::clear_standard_property_map();
	EXPECT_EQ(swf::get_standard_member("enabled"), swf::M_ENABLED);
}

TEST(StandardVocabulary, PropertyNumbersNameTheirMembers)
{
	// Entry 19 is a name the vocabulary does not know, as the test above shows, yet the property
	// table maps its number to that name, and a value stored through it must come back.
	const char* const names[] = {"_x",           "_y",       "_xscale",    "_yscale",       "_currentframe", "_totalframes",
	                             "_alpha",       "_visible", "_width",     "_height",       "_rotation",     "_target",
	                             "_framesloaded", "_name",   "_droptarget", "_url",         "_highquality",  "_focusrect",
	                             "_soundbuftime", "@@ mystery", "_xmouse", "_ymouse"};
	swf::smart_ptr<swf::player> owner(new swf::player());
	swf::smart_ptr<swf::as_object> object(new swf::as_object(owner.get_ptr()));
	for (int number = 0; number < 22; ++number)
	{
		SCOPED_TRACE(names[number]);
		// Each property gets its own number as value, so two swapped table entries show up: number
		// 4 must store 4 under "_currentframe" and nowhere else.
		swf::set_property(object.get_ptr(), number, swf::as_value(double(number)));
		swf::as_value stored;
		ASSERT_TRUE(object->get_member(names[number], &stored));
		EXPECT_EQ(stored.to_number(), double(number));
		EXPECT_EQ(swf::get_property(object.get_ptr(), number).to_number(), double(number));
	}
	owner->clear_heap();
}

TEST(StandardVocabulary, PropertyNumbersOutsideTheTableLogAndChangeNothing)
{
	swf::smart_ptr<swf::player> owner(new swf::player());
	swf::smart_ptr<swf::as_object> object(new swf::as_object(owner.get_ptr()));
	// The valid numbers are 0 to 21, so 22 and -1 are the nearest ones outside on either side.
	for (int number : {22, -1})
	{
		log_capture log;
		swf::set_property(object.get_ptr(), number, swf::as_value(5.0));
		EXPECT_TRUE(swf::get_property(object.get_ptr(), number).is_undefined());
		// The whole list is compared, so each call must log exactly one line, the store's before
		// the query's.
		EXPECT_EQ(log.lines(), (std::vector<std::string>{
		                           "error: invalid set_property, property number " + std::to_string(number) + "\n",
		                           "error: invalid property query, property number " + std::to_string(number) + "\n"}));
	}
	owner->clear_heap();
}

TEST(StandardVocabulary, MethodTablesAnswerByClassWhateverTheCase)
{
	swf::standard_method_map_init();
	struct lookup
	{
		swf::builtin_object table;
		const char* name;
		bool found;
	};
	// "watch" is found in the object table but not in the function table, and "call" the other way
	// round: a lookup stays in the table it is given and does not fall back to another.
	const lookup cases[] = {
		{swf::BUILTIN_OBJECT_METHOD, "ADDPROPERTY", true},  {swf::BUILTIN_OBJECT_METHOD, "registerClass", true},
		{swf::BUILTIN_OBJECT_METHOD, "hasOwnProperty", true}, {swf::BUILTIN_OBJECT_METHOD, "watch", true},
		{swf::BUILTIN_OBJECT_METHOD, "unwatch", true},      {swf::BUILTIN_OBJECT_METHOD, "addEventListener", true},
		{swf::BUILTIN_FUNCTION_METHOD, "Call", true},       {swf::BUILTIN_FUNCTION_METHOD, "watch", false},
		{swf::BUILTIN_NUMBER_METHOD, "charAt", false},      {swf::BUILTIN_OBJECT_METHOD, "call", false},
	};
	for (const lookup& c : cases)
	{
		swf::as_value value;
		EXPECT_EQ(swf::get_builtin(c.table, c.name, &value), c.found) << c.table << " " << c.name;
		// The value starts undefined for each case, and a miss must not put a function into it.
		EXPECT_EQ(value.is_function(), c.found) << c.name;
	}
	// Table number 8 must answer false even for a name that another table holds, and without an
	// out value to write to.
	EXPECT_FALSE(swf::get_builtin(swf::builtin_object(8), "watch", nullptr));
	// A caller that only asks whether the name is there gives no out value.
	EXPECT_TRUE(swf::get_builtin(swf::BUILTIN_OBJECT_METHOD, "watch", nullptr));
}
