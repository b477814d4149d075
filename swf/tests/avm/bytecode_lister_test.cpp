// The bytecode listers: AVM1 actions and AVM2 bodies as golden text (AVM2 names on standard output), the AVM2 table rebuilt after clearing,
// and listings of damaged bytes that stop at their end.
#include "abc_test_support.h"
#include "log_capture.h"

#include "avm/disasm.h"
#include "base/membuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace abc_test;
using fixtures::AbcAssembler;
using fixtures::Avm2Code;

namespace
{
typedef std::vector<uint8_t> bytes;

std::string joined(const swf_test::log_capture& log)
{
	std::string out;
	for (const std::string& piece : log.get())
		out += piece;
	return out;
}

std::string list_avm1(const bytes& action)
{
	swf_test::log_capture log;
	swf::log_disasm(action.data(), int(action.size()));
	return joined(log);
}

//! An AVM2 listing: the instruction-name lines written to standard output, the rest to the log.
struct avm2_listing
{
	std::string names, log;
};

avm2_listing list_avm2(const bytes& code, const swf::abc_def* block)
{
	avm2_listing out;
	std::fflush(stdout);
	FILE* captured = std::tmpfile();
	const int saved = dup(fileno(stdout));
	dup2(fileno(captured), fileno(stdout));
	{
		swf_test::log_capture log;
		swf::log_disasm_avm2(swf::membuf(code.data(), int(code.size())), block);
		out.log = joined(log);
	}
	std::fflush(stdout);
	dup2(saved, fileno(stdout));
	close(saved);
	std::rewind(captured);
	for (int c = std::fgetc(captured); c != EOF; c = std::fgetc(captured))
		out.names += char(c);
	std::fclose(captured);
	return out;
}

//! A whole listing split as the lister writes it: name lines (":\t" and a name) apart from the others.
avm2_listing split(const std::string& text)
{
	avm2_listing out;
	size_t start = 0;
	while (start < text.size())
	{
		const size_t end = text.find('\n', start) + 1;
		const std::string line = text.substr(start, end - start);
		const bool name = line.compare(0, 2, ":\t") == 0 && line.find("unknown opcode") == std::string::npos;
		(name ? out.names : out.log) += line;
		start = end;
	}
	return out;
}
} // namespace

TEST(BytecodeLister, Avm1ActionsAsText)
{
	struct Case
	{
		bytes action;
		std::string text;
	};
	const Case cases[] = {
	    {{0x07}, "stop           \n"},
	    {{0x00}, "<end>          \n"},
	    {{0x81, 0x02, 0x00, 0x05, 0x01}, "goto_frame      261\n"},
	    {{0x99, 0x02, 0x00, 0xFB, 0xFF}, "goto            -5\n"},
	    {{0x87, 0x01, 0x00, 0x03}, "store_register  3\n"},
	    {{0x8B, 0x03, 0x00, 't', 'g', 0x00}, "set_target      \"tg\"\n"},
	    {{0xA0, 0x02, 0x00, 0x01, 0xFE}, "<unknown>[0xA0] 0x01 0xFE\n"},
	    {{0x9A, 0x01, 0x00, 0x40}, "get_url2        0x40\n"},
	    // A string, a register and a double stored high word first (1.5).
	    {{0x96, 0x0F, 0x00, 0x00, 'a', 'b', 0x00, 0x04, 0x03, 0x06, 0x00, 0x00, 0xF8, 0x3F, 0x00, 0x00, 0x00, 0x00},
	     "push_data      \n\t\t\"ab\"\n\t\treg[3]\n\t\t(double) 1.500000\n"},
	    {{0x96, 0x0E, 0x00, 0x01, 0x00, 0x00, 0x20, 0xC0, 0x02, 0x03, 0x05, 0x01, 0x07, 0xFE, 0xFF, 0xFF, 0xFF},
	     "push_data      \n\t\t(float) -2.500000\n\t\tNULL\n\t\tundef\n\t\tbool(1)\n\t\t(int) -2\n"},
	    {{0x96, 0x05, 0x00, 0x08, 0x07, 0x09, 0x00, 0x01}, "push_data      \n\t\tdict_lookup[7]\n\t\tdict_lookup_lg[256]\n"},
	    {{0x88, 0x07, 0x00, 0x02, 0x00, 'x', 0x00, 'y', 'z', 0x00}, "decl_dict       [2]\n\t\t\"x\"\n\t\t\"yz\"\n"},
	    // function2 "f" of one argument x in register 1, three registers, flags 0x105, 16 bytes of code.
	    {{0x8E, 0x0C, 0x00, 'f', 0x00, 0x01, 0x00, 0x03, 0x05, 0x01, 0x01, 'x', 0x00, 0x10, 0x00},
	     "function2      \n\t\tname = 'f', arg_count = 1, reg_count = 3\n\t\t        pg = 1\n\t\t        pp = 0\n"
	     "\t\t        pr = 0\n\t\tss = 0, ps = 0\n\t\tsa = 0, pa = 1\n\t\tst = 0, pt = 1\n"
	     "\t\targ[0] - reg[1] - 'x'\n\t\tfunction length = 16\n"},
	    // Damage: a dictionary string without its end, a payload longer than the bytes, an item cut short.
	    {{0x88, 0x04, 0x00, 0x01, 0x00, 'a', 'b'}, "decl_dict       [1]\n\t\t\"ab<disasm error -- length exceeded>\n"},
	    {{0x9A, 0x0A, 0x00, 0x01, 0x02}, "get_url2        0x01 0x02\n<disasm error -- length exceeded>\n"},
	    {{0x96, 0x03, 0x00, 0x07, 0x01, 0x02}, "push_data      \n\t\t<disasm error -- length exceeded>\n"},
	    {{0x8E, 0x02, 0x00, 'f', 0x00}, "function2      <disasm error -- length exceeded>\n"},
	    {{0x99, 0x01}, "goto           <disasm error -- length exceeded>\n"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(list_avm1(c.action), c.text) << std::hex << int(c.action[0]);
}

namespace
{
//! A body using every operand kind, in a block whose pools it names.
struct golden_body
{
	AbcAssembler a;
	bytes code;

	golden_body()
	{
		const uint32_t callee = a.method("helper", Avm2Code().op(RETURNVOID));
		Avm2Code c;
		c.op(GETLOCAL_0).op(PUSHSCOPE).op(FINDPROPSTRICT, {a.qname("trace")}).op(PUSHSTRING, {a.string("hi")});
		c.op(PUSHINT, {a.integer(-7)}).op(PUSHUINT, {a.uinteger(4000000000u)}).op(PUSHDOUBLE, {a.number(2.5)});
		c.op(PUSHBYTE).byte(0xF0).op(CALLPROPVOID, {a.qname("trace"), 1});
		// lookupswitch: the default offset, the case count (1) and its two offsets.
		c.op(JUMP).s24(-3).op(LOOKUPSWITCH).s24(4).byte(0x01).s24(5).s24(-6);
		c.op(NEWFUNCTION, {callee}).op(GETPROPERTY, {99}).op(0x31, {a.package("game")});
		c.op(0x32, {2, 3}).op(0xEF).byte(1).byte(0).byte(4).byte(9);
		c.op(LESSEQUALS).byte(0xFF).op(RETURNVOID);
		code = c.bytes();
	}
};

const char k_golden_avm2[] =
    ":\tgetlocal_0\n"
    ":\tpushscope\n"
    ":\tfindpropstrict\n\t\tmultiname: trace\n"
    ":\tpushstring\n\t\tstring: hi\n"
    ":\tpushint\n\t\tvalue: -7\n"
    ":\tpushuint\n\t\tvalue: 4000000000\n"
    ":\tpushdouble\n\t\tvalue: 2.5\n"
    ":\tpushbyte\n\t\tvalue: 240\n"
    ":\tcallpropvoid\n\t\tmultiname: trace\n\t\tcount: 1\n"
    ":\tjump\n\t\toffset: -3\n"
    ":\tlookupswitch\n\t\tdefault offset: 4\n\t\toffset 0: 5\n\t\toffset 1: -6\n"
    ":\tnewfunction\n\t\tfunction: helper\n"
    ":\tgetproperty\n\t\tmultiname: runtime 99\n"
    ":\tpushnamespace\n\t\tnamespace: game\n"
    ":\thasnext2\n\t\tregister: 2\n\t\tregister: 3\n"
    ":\tdebug\n\t\tvalue: 1\n\t\tstring: \n\t\tvalue: 4\n\t\tvalue: 9\n"
    ":\tlessequals\n"
    ":\tunknown opcode 0xFF\n"
    ":\treturnvoid\n";
} // namespace

TEST(BytecodeLister, Avm2BodyAsTextAndAgainAfterClearing)
{
	golden_body body;
	const swf::smart_ptr<swf::abc_def> abc = read_block(body.a.block());
	const avm2_listing first = list_avm2(body.code, abc.get_ptr());
	const avm2_listing golden = split(k_golden_avm2);
	EXPECT_EQ(first.names, golden.names);
	EXPECT_EQ(first.log, golden.log);

	swf::clear_disasm();
	swf::clear_disasm(); // with no table: nothing
	const avm2_listing again = list_avm2(body.code, abc.get_ptr());
	EXPECT_EQ(again.names, first.names);
	EXPECT_EQ(again.log, first.log);
}

TEST(BytecodeLister, DamagedAvm2BodiesStopAtTheirEnd)
{
	AbcAssembler a;
	a.string("only");
	const swf::smart_ptr<swf::abc_def> abc = read_block(a.block());
	struct Case
	{
		bytes code;
		std::string text;
	};
	const Case cases[] = {
	    {{CALLPROPVOID, 0x03}, ":\tcallpropvoid\n\t\tmultiname: runtime 3\n<disasm error -- length exceeded>\n"},
	    {{JUMP, 0xFD, 0xFF}, ":\tjump\n<disasm error -- length exceeded>\n"},
	    // A switch claiming 2^28 cases in a few bytes.
	    {{LOOKUPSWITCH, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x01, 1, 0, 0},
	     ":\tlookupswitch\n\t\tdefault offset: 0\n\t\toffset 0: 1\n<disasm error -- length exceeded>\n"},
	    {{PUSHSTRING, 0x05, PUSHINT, 0x01, NEWFUNCTION, 0x00},
	     ":\tpushstring\n\t\tstring: invalid index 5\n:\tpushint\n\t\tvalue: invalid index 1\n"
	     ":\tnewfunction\n\t\tfunction: invalid index 0\n"},
	    {{PUSHSTRING, 0x01}, ":\tpushstring\n\t\tstring: only\n"},
	};
	for (const Case& c : cases)
	{
		const avm2_listing got = list_avm2(c.code, abc.get_ptr());
		const avm2_listing expected = split(c.text);
		EXPECT_EQ(got.names, expected.names) << c.text;
		EXPECT_EQ(got.log, expected.log) << c.text;
	}
}
