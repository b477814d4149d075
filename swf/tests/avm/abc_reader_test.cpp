// Reading ActionScript 3 blocks: the constant pools and their encodings, method records, metadata,
// classes and bodies, finding a class's constructor by its name, and damaged counts and indexes.
#include "abc_test_support.h"
#include "log_capture.h"

#include "avm/as_3_function.h"
#include "avm/fn_call.h"
#include "base/weak_ptr.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using abc_test::read_block;
using fixtures::AbcAssembler;
using fixtures::Avm2Code;

namespace
{
typedef std::vector<uint8_t> bytes;

bytes cat(std::initializer_list<bytes> parts)
{
	bytes out;
	for (const bytes& p : parts)
		out.insert(out.end(), p.begin(), p.end());
	return out;
}

const bytes k_version = {0x10, 0x00, 0x2E, 0x00};
//! Methods, metadata, classes, scripts and bodies: none.
const bytes k_no_records = {0, 0, 0, 0, 0};

//! The seven pools, each given whole (count and entries); an empty pool is the count 0.
struct pools
{
	bytes integers = {0}, uintegers = {0}, doubles = {0}, strings = {0}, namespaces = {0}, ns_sets = {0},
	      multinames = {0};
	bytes all() const { return cat({integers, uintegers, doubles, strings, namespaces, ns_sets, multinames}); }
};

//! The pools as text, one table per line, for comparing with values written out by hand.
std::string dump(const swf::abc_def& abc)
{
	std::ostringstream out;
	out << "int";
	for (int i = 0; i < abc.m_integer.size(); ++i)
		out << ' ' << abc.m_integer[i];
	out << "|uint";
	for (int i = 0; i < abc.m_uinteger.size(); ++i)
		out << ' ' << abc.m_uinteger[i];
	out << "|double";
	for (int i = 0; i < abc.m_double.size(); ++i)
		out << ' ' << abc.m_double[i];
	out << "|string";
	for (int i = 0; i < abc.m_string.size(); ++i)
		out << " '" << abc.m_string[i].c_str() << "'";
	out << "|ns";
	for (int i = 0; i < abc.m_namespace.size(); ++i)
		out << ' ' << abc.m_namespace[i].m_kind << ':' << abc.m_namespace[i].m_name;
	out << "|set";
	for (int i = 0; i < abc.m_ns_set.size(); ++i)
	{
		out << " [";
		for (int j = 0; j < abc.m_ns_set[i].size(); ++j)
			out << (j ? "," : "") << abc.m_ns_set[i][j];
		out << ']';
	}
	out << "|mn";
	for (int i = 0; i < abc.m_multiname.size(); ++i)
	{
		const swf::multiname& m = abc.m_multiname[i];
		out << ' ' << m.m_kind << ':' << m.m_ns << ':' << m.m_ns_set << ':' << m.m_name;
	}
	return out.str();
}
} // namespace

TEST(AbcReader, ConstantPoolsDecodeEveryEncoding)
{
	struct Case
	{
		const char* what;
		pools p;
		std::string expected;
	};
	const std::string empty = "int|uint|double|string|ns|set|mn";
	auto with = [](void (*fill)(pools&)) {
		pools p;
		fill(p);
		return p;
	};
	const Case cases[] = {
	    {"all pools empty", pools(), empty},
	    {"a count of 1 is the implicit entry alone", with([](pools& p) { p.integers = {1}; p.strings = {1}; }),
	     "int 0|uint|double|string ''|ns|set|mn"},
	    // 127 in one byte; -1 in five (FF FF FF FF 0F); 128 in two; 2^28 needs the fifth byte's low bits.
	    {"signed integers, no sign extension from short encodings",
	     with([](pools& p) { p.integers = {5, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x80, 0x01, 0x80, 0x80, 0x80, 0x80, 0x01}; }),
	     "int 0 127 -1 128 268435456|uint|double|string|ns|set|mn"},
	    {"unsigned integers up to 2^32 - 1",
	     with([](pools& p) { p.uintegers = {3, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x81, 0x80, 0x01}; }),
	     "int|uint 0 4294967295 16385|double|string|ns|set|mn"},
	    {"doubles little-endian", with([](pools& p) { p.doubles = {2, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}; }),
	     "int|uint|double 0 1.5|string|ns|set|mn"},
	    {"strings lose their NUL bytes", with([](pools& p) { p.strings = {3, 4, 'a', 0, 'b', 'c', 2, 'h', 'i'}; }),
	     "int|uint|double|string '' 'abc' 'hi'|ns|set|mn"},
	    {"namespaces and namespace sets",
	     with([](pools& p) {
		     p.namespaces = {3, 0x16, 1, 0x08, 2};
		     p.ns_sets = {3, 2, 1, 2, 0};
	     }),
	     "int|uint|double|string|ns 0:0 22:1 8:2|set [] [1,2] []"
	     "|mn"},
	    // QName: namespace then name; Multiname: name then set; MultinameL: set; RTQName: name;
	    // RTQNameL and unknown kinds: nothing.
	    {"multinames of every kind",
	     with([](pools& p) {
		     p.multinames = {8, 0x07, 3, 6, 0x09, 5, 2, 0x1B, 4, 0x0F, 7, 0x11, 0x55, 0x0D, 1, 1};
	     }),
	     "int|uint|double|string|ns|set|mn 0:0:0:0 7:3:0:6 9:0:2:5 27:0:4:0 15:0:0:7 17:0:0:0 85:0:0:0 13:1:0:1"},
	};
	for (const Case& c : cases)
	{
		const swf::smart_ptr<swf::abc_def> abc = read_block(cat({k_version, c.p.all(), k_no_records}));
		EXPECT_EQ(dump(*abc), c.expected) << c.what;
	}
}

TEST(AbcReader, MethodRecordsSkipParameterNamesAndBodiesFillTheirMethods)
{
	const bytes methods = {
	    3,                      // methods
	    3, 0, 1, 2, 3, 4, 0x88, // three parameters of types 1 2 3, name 4, options and names follow
	    1, 5, 6,                // one option: value 5 of kind 6
	    7, 8, 9,                // the parameter names, dropped
	    0, 0, 10, 0x00,         // the next record starts right after them: name 10
	    0, 0, 11, 0x00,         // a method without a body
	};
	const bytes metadata = {2, 1, 1, 2, 3, 1, 1, 4, 5}; // two entries of one pair each
	const bytes classes = {
	    2,                          // one count for both tables
	    1, 0, 0x08, 9, 0, 0, 0,     // instance: protected namespace 9, no interfaces, iinit 0, no traits
	    2, 0, 0x00, 1, 7, 1, 1,     // instance: one interface (7), iinit 1, one trait:
	    3, 0x41, 2, 1, 1, 6,        //   name 3, method (kind 1) with metadata, id 2, method 1, metadata [6]
	    4, 0, 5, 0,                 // class records: cinit 4, cinit 5
	};
	const bytes scripts = {1, 2, 0};
	const bytes bodies = {
	    3,
	    1, 4, 2, 0, 1, 3, 0xD0, 0x30, 0x47, 1, 0, 1, 2, 3, 4, 0, // method 1: code, one exception range
	    9, 1, 1, 0, 1, 1, 0x47, 0, 0,                       // no method 9: skipped whole
	    0, 1, 1, 0, 1, 1, 0x47, 0, 0,                       // method 0 still gets its body
	};
	swf_test::log_capture log;
	const swf::smart_ptr<swf::abc_def> abc =
	    read_block(cat({k_version, pools().all(), methods, metadata, classes, scripts, bodies}));

	ASSERT_EQ(abc->m_method.size(), 3);
	const swf::as_3_function& first = *abc->m_method[0];
	EXPECT_EQ(first.m_name, 4);
	ASSERT_EQ(first.m_param_type.size(), 3);
	EXPECT_EQ(first.m_param_type[2], 3);
	ASSERT_EQ(first.m_options.size(), 1);
	EXPECT_EQ(first.m_options[0].m_value, 5);
	EXPECT_EQ(first.m_options[0].m_kind, 6);
	EXPECT_EQ(abc->m_method[1]->m_name, 10);
	EXPECT_EQ(abc->m_method[2]->m_name, 11);
	EXPECT_EQ(abc->m_method[2]->m_code.size(), 0);
	EXPECT_EQ(abc->m_method[2]->m_exception.size(), 0);

	EXPECT_EQ(abc->m_metadata.size(), 2);
	ASSERT_EQ(abc->m_instance.size(), 2);
	ASSERT_EQ(abc->m_class.size(), 2);
	EXPECT_EQ(abc->m_instance[0]->m_protected_ns, 9);
	ASSERT_EQ(abc->m_instance[1]->m_interface.size(), 1);
	EXPECT_EQ(abc->m_instance[1]->m_iinit, 1);
	ASSERT_EQ(abc->m_instance[1]->m_trait.size(), 1);
	const swf::traits_info& trait = *abc->m_instance[1]->m_trait[0];
	EXPECT_EQ(trait.m_kind, 1);
	EXPECT_EQ(trait.m_attr, 4);
	EXPECT_EQ(trait.m_index, 1);
	ASSERT_EQ(trait.m_metadata.size(), 1);
	EXPECT_EQ(trait.m_metadata[0], 6);
	EXPECT_EQ(abc->m_class[1]->m_cinit, 5);
	ASSERT_EQ(abc->m_script.size(), 1);
	EXPECT_EQ(abc->m_script[0]->m_init, 2);

	const swf::as_3_function& second = *abc->m_method[1];
	EXPECT_EQ(second.m_max_stack, 4);
	EXPECT_EQ(second.m_local_count, 2);
	EXPECT_EQ(second.m_code, swf::membuf(bytes{0xD0, 0x30, 0x47}.data(), 3));
	ASSERT_EQ(second.m_exception.size(), 1);
	EXPECT_EQ(second.m_exception[0]->m_var_name, 4);
	EXPECT_EQ(first.m_code, swf::membuf(bytes{0x47}.data(), 1));
	bool reported = false;
	for (const std::string& line : log.get())
		reported |= line.find("body for method 9") != std::string::npos;
	EXPECT_TRUE(reported);
}

// A slot or const trait carries its value kind byte only when it has a value index: reading one too many or
// too few bytes there would shift every trait and record after it.
TEST(AbcReader, SlotTraitsCarryAValueKindOnlyWithAValueIndex)
{
	const bytes scripts = {
	    2,                         // scripts
	    1, 4,                      // init 1, four traits:
	    5, 0x00, 1, 2, 0,          //   name 5, slot 1 of type 2 with no value: no kind byte
	    6, 0x06, 3, 4, 7, 0x0A,    //   name 6, const 3 of type 4 with value 7 of kind 0x0A
	    8, 0x40, 0, 0, 0, 1, 9,    //   name 8, slot with metadata and no value: the metadata [9] follows at once
	    10, 0x00, 4, 11, 12, 0x03, //   name 10, slot 4 of type 11 with value 12 of kind 3
	    13, 0,                     // the next script: init 13, no traits
	};
	const swf::smart_ptr<swf::abc_def> abc = read_block(cat({k_version, pools().all(), {0, 0, 0}, scripts, {0}}));

	ASSERT_EQ(abc->m_script.size(), 2);
	EXPECT_EQ(abc->m_script[1]->m_init, 13) << "the next record starts right after the traits";
	const swf::trait_table& traits = abc->m_script[0]->m_trait;
	ASSERT_EQ(traits.size(), 4);
	const struct
	{
		int name, kind, slot_id, type, vindex, vkind;
	} expected[] = {
	    {5, 0, 1, 2, 0, 0},
	    {6, 6, 3, 4, 7, 0x0A},
	    {8, 0, 0, 0, 0, 0},
	    {10, 0, 4, 11, 12, 3},
	};
	for (int i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(traits[i]->m_name, expected[i].name);
		EXPECT_EQ(traits[i]->m_kind, expected[i].kind);
		EXPECT_EQ(traits[i]->m_slot_id, expected[i].slot_id);
		EXPECT_EQ(traits[i]->m_index, expected[i].type);
		EXPECT_EQ(traits[i]->m_vindex, expected[i].vindex);
		EXPECT_EQ(traits[i]->m_vkind, expected[i].vkind);
	}
	ASSERT_EQ(traits[2]->m_metadata.size(), 1);
	EXPECT_EQ(traits[2]->m_metadata[0], 9);
}

TEST(AbcReader, ClassConstructorsAreFoundByQualifiedName)
{
	AbcAssembler a;
	const uint32_t other = a.method("Other", Avm2Code().op(0x47));
	const uint32_t main = a.method("Main", Avm2Code().op(0x47));
	const uint32_t cinit = a.method("cinit", Avm2Code().op(0x47));
	a.addClass("Other", "", other, cinit);
	a.addClass("Main", "game", main, cinit);
	const swf::smart_ptr<swf::abc_def> abc = read_block(a.block());

	EXPECT_EQ(abc->get_class_constructor("game.Main"), abc->m_method[main].get_ptr());
	EXPECT_EQ(abc->get_class_constructor("Other"), abc->m_method[other].get_ptr());
	EXPECT_EQ(abc->find_instance("game.Main"), abc->m_instance[1].get_ptr());
	for (const char* absent : {"Main", "game.Other", "", "GAME.MAIN"})
		EXPECT_EQ(abc->get_class_constructor(absent), nullptr) << absent;

	// No class at all; a class whose initializer names no method.
	EXPECT_EQ(read_block(cat({k_version, pools().all(), k_no_records}))->get_class_constructor("Main"), nullptr);
	AbcAssembler broken;
	broken.addClass("Main", "", 7, 8);
	EXPECT_EQ(read_block(broken.block())->get_class_constructor("Main"), nullptr);
}

TEST(AbcReader, CountsBeyondTheDataAreCutToIt)
{
	struct Case
	{
		const char* what;
		bytes block;
	};
	const bytes huge = abc_test::u30(0xFFFFFFFF);
	const Case cases[] = {
	    {"string pool", cat({k_version, {0, 0, 0}, huge, {1, 'a'}})},
	    {"string length", cat({k_version, {0, 0, 0, 2}, huge, {'a'}})},
	    {"multiname pool", cat({k_version, {0, 0, 0, 0, 0, 0}, huge, {0x07, 1}})},
	    {"methods", cat({k_version, pools().all(), huge, {0, 0, 0}})},
	    {"parameters", cat({k_version, pools().all(), {1}, huge, {0}})},
	    {"classes", cat({k_version, pools().all(), {0, 0}, huge, {1, 0}})},
	    {"traits", cat({k_version, pools().all(), {0, 0, 1, 1, 0, 0, 0, 0}, huge, {1, 1}})},
	    {"code length", cat({k_version, pools().all(), {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1}, huge, {0x47}})},
	};
	// The tag's true length, and a tag that claims far more bytes than the file holds.
	for (const Case& c : cases)
		for (uint32_t claimed : {0u, 0x7FFFFFF0u})
		{
			swf_test::log_capture log;
			const swf::smart_ptr<swf::abc_def> abc = read_block(c.block, nullptr, claimed);
			// Nothing larger than the block itself was made of it.
			const int limit = int(c.block.size());
			EXPECT_LE(abc->m_string.size(), limit) << c.what;
			EXPECT_LE(abc->m_multiname.size(), limit) << c.what;
			EXPECT_LE(abc->m_method.size(), limit) << c.what;
			EXPECT_LE(abc->m_instance.size(), limit) << c.what;
			for (int i = 0; i < abc->m_method.size(); ++i)
				EXPECT_LE(abc->m_method[i]->m_code.size(), limit) << c.what;
			EXPECT_FALSE(log.get().empty()) << c.what << ": the cut count is reported";
		}
}

TEST(AbcReader, ABlockIsFreedWithItsLastHolderAndItsMethodsOutliveItSafely)
{
	AbcAssembler a;
	const uint32_t m = a.method("m", Avm2Code().op(abc_test::RETURNVOID));
	swf::smart_ptr<swf::abc_def> abc = read_block(a.block());
	const swf::weak_ptr<swf::abc_def> watch(abc.get_ptr());
	const swf::smart_ptr<swf::as_3_function> method = abc->m_method[m];
	abc = nullptr;
	EXPECT_EQ(watch.get_ptr(), nullptr) << "the methods do not keep their block alive";

	swf_test::log_capture log;
	swf::as_value result(5);
	const swf::as_value no_this;
	(*method)(swf::fn_call(&result, nullptr, no_this, nullptr, 0, -1));
	EXPECT_EQ(result.to_number(), 5);
	ASSERT_EQ(log.get().size(), 1u);
	EXPECT_NE(log.get()[0].find("after its block was freed"), std::string::npos);
}
