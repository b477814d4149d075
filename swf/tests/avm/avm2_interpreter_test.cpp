// AVM2 methods at work: a movie's document class constructed on its root clip, and method bodies run
// opcode by opcode with the scope chain, the pools, property lookups, calls and damaged code.
#include "abc_test_support.h"
#include "avm1_harness.h"

#include "../player/movie_test_support.h"

#include "avm/as_3_function.h"
#include "avm/fn_call.h"
#include "display/sprite_instance.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <fixtures/SwfWriter.h>

#include <gtest/gtest.h>

using namespace abc_test;
using fixtures::AbcAssembler;
using fixtures::Avm2Code;

namespace
{
//! Code that traces the value the given code pushes.
Avm2Code& trace(AbcAssembler& a, Avm2Code& code, const std::function<void(Avm2Code&)>& push)
{
	code.op(FINDPROPSTRICT, {a.qname("trace")});
	push(code);
	return code.op(CALLPROPVOID, {a.qname("trace"), 1});
}

// The lambda captures by reference, which holds because trace() calls it before returning and does
// not keep it.
Avm2Code& trace_text(AbcAssembler& a, Avm2Code& code, const std::string& text)
{
	return trace(a, code, [&](Avm2Code& c) { c.op(PUSHSTRING, {a.string(text)}); });
}

// The player is declared first and so destroyed last, after the root and the definition that were
// created with it.
class Avm2Document : public ::testing::Test
{
protected:
	void SetUp() override { swf::standard_method_map_init(); }
	void TearDown() override
	{
		// The fixture gives up its reference to the root before the player's heap is cleared; the
		// definition stays until the fixture is destroyed.
		m_root = nullptr;
		m_player->clear_heap();
	}

	swf::smart_ptr<swf::player> m_player = new swf::player();
	swf::smart_ptr<swf::movie_def_impl> m_def;
	swf::smart_ptr<swf::root> m_root;
};
} // namespace

TEST_F(Avm2Document, TheSymbolsClassIsConstructedOnTheRootClip)
{
	AbcAssembler a;
	Avm2Code other_ctor;
	// Gives the second class a visible constructor: "other" is missing from the expected trace, so
	// only the named class is constructed.
	trace_text(a, other_ctor, "other").op(RETURNVOID);
	// The constructor of the usual document class: scope, super constructor, then its own work.
	Avm2Code main_ctor;
	// Register 0 holds `this`. It is pushed once for the scope and once more as the object that
	// constructsuper takes from the stack.
	main_ctor.op(GETLOCAL_0).op(PUSHSCOPE).op(GETLOCAL_0).op(CONSTRUCTSUPER, {0});
	trace_text(a, main_ctor, "hi");
	main_ctor.op(GETLOCAL_0).op(PUSHBYTE).byte(7).op(INITPROPERTY, {a.qname("score")});
	// addFrameScript(0, this.onFrame), as compilers register a timeline's frame code.
	main_ctor.op(GETLOCAL_0).op(PUSHBYTE).byte(0).op(GETLOCAL_0).op(GETPROPERTY, {a.qname("onFrame")});
	// The count of 2 covers the frame number 0 and the function; the clip pushed before them is
	// the receiver.
	main_ctor.op(CALLPROPVOID, {a.qname("addFrameScript"), 2}).op(RETURNVOID);
	Avm2Code frame_code;
	trace_text(a, frame_code, "frame").op(RETURNVOID);
	// The returned indices are kept because the class entries refer to methods by index, and
	// on_frame later picks the same function out of m_method.
	const uint32_t other = a.method("Other", other_ctor);
	const uint32_t main = a.method("Main", main_ctor);
	const uint32_t on_frame = a.method("onFrame", frame_code);
	const uint32_t cinit = a.method("cinit", Avm2Code().op(RETURNVOID));
	// The root is character 0: its members come from the block's first instance entry.
	a.addClass("Main", "game", main, cinit,
	           {{a.qname("onFrame"), 1, 1, on_frame}, {a.qname("lives"), 0, 2, 0}, {a.qname("Kind"), 4, 3, 0}});
	a.addClass("Other", "", other, cinit, {{a.qname("others"), 0, 1, 0}});

	fixtures::SwfWriter movie(9, {0, 2000, 0, 2000}, 12.0, 1);
	// The symbol name joins package and class with a dot, so "game" and "Main" are looked up as
	// "game.Main". Character 0 stands for the main timeline.
	movie.fileAttributes(0x08).doAbc("main", a.block()).symbolClass({{0, "game.Main"}}).showFrame().end();
	// Capturing starts before the movie is loaded, so that lines from loading, instance creation
	// and the first advance are all seen.
	movie_test::log_capture log;
	m_def = movie_test::load_movie(movie.fws(), m_player.get_ptr());
	m_root = m_def->create_instance();
	ASSERT_NE(m_root, nullptr);
	m_root->advance(0.1f);

	// The order matters: the constructor has to register the frame script before the first frame's
	// code is due, and each of them runs once.
	EXPECT_EQ(log.traced(), (std::vector<std::string>{"hi", "frame"}));
	swf::as_object* clip = m_root->get_root_movie();
	swf::as_value value;
	ASSERT_TRUE(clip->get_member("score", &value)) << "`this` of the constructor is the clip";
	EXPECT_EQ(value.to_number(), 7);
	ASSERT_TRUE(clip->get_member("onFrame", &value));
	// Compares identity, not just type: the member must be the very function object that the block
	// holds for this method.
	EXPECT_EQ(value.to_function(), m_def->get_abc()->m_method[on_frame].get_ptr());
	ASSERT_TRUE(clip->get_member("lives", &value));
	// The slot was declared without a value and reads as the number 0, not as undefined.
	EXPECT_EQ(value.to_number(), 0);
	// A class trait, kind 4, does create a member, but its value is undefined; get_member
	// succeeding is what tells it from a missing name.
	ASSERT_TRUE(clip->get_member("Kind", &value));
	EXPECT_TRUE(value.is_undefined());
	EXPECT_FALSE(clip->get_member("others", &value)) << "the second entry's members stay off the root";
}

// Pins down two separate lookups. Character id 0 selects instance entry 0, First, for the members,
// while the symbol name "Second" selects the constructor. The root therefore has "firsts" but
// traces "second".
TEST_F(Avm2Document, MembersComeFromTheEntryAtTheCharacterIdAndTheConstructorFromTheName)
{
	AbcAssembler a;
	Avm2Code first_ctor, second_ctor;
	trace_text(a, first_ctor, "first").op(RETURNVOID);
	trace_text(a, second_ctor, "second").op(RETURNVOID);
	const uint32_t cinit = a.method("cinit", Avm2Code().op(RETURNVOID));
	a.addClass("First", "", a.method("First", first_ctor), cinit, {{a.qname("firsts"), 0, 1, 0}});
	a.addClass("Second", "", a.method("Second", second_ctor), cinit, {{a.qname("seconds"), 0, 1, 0}});
	fixtures::SwfWriter movie(9, {0, 2000, 0, 2000}, 12.0, 1);
	movie.doAbc("main", a.block()).symbolClass({{0, "Second"}}).showFrame().end();
	movie_test::log_capture log;
	m_def = movie_test::load_movie(movie.fws(), m_player.get_ptr());
	m_root = m_def->create_instance();
	m_root->advance(0.1f);

	EXPECT_EQ(log.traced(), (std::vector<std::string>{"second"}));
	swf::as_object* clip = m_root->get_root_movie();
	swf::as_value value;
	EXPECT_TRUE(clip->get_member("firsts", &value));
	EXPECT_FALSE(clip->get_member("seconds", &value));
}

// The class is bound to character 1, a sprite placed on the root under the name "clip". Its
// constructor must not run and its slot must not appear on the placed instance.
TEST_F(Avm2Document, ASpritesSymbolClassConstructsNothingOnItsClips)
{
	AbcAssembler a;
	Avm2Code ctor;
	trace_text(a, ctor, "constructed").op(RETURNVOID);
	a.addClass("Sprite1", "", a.method("Sprite1", ctor), a.method("cinit", Avm2Code().op(RETURNVOID)),
	           {{a.qname("slot"), 0, 1, 0}});
	fixtures::SwfWriter timeline(9, {}, 12.0, 1);
	timeline.showFrame();
	fixtures::SwfPlace place;
	place.characterId = 1;
	place.name = "clip";
	fixtures::SwfWriter movie(9, {0, 2000, 0, 2000}, 12.0, 1);
	movie.defineSprite(1, 1, timeline).doAbc("main", a.block()).symbolClass({{1, "Sprite1"}});
	movie.placeObject2(place).showFrame().end();
	movie_test::log_capture log;
	m_def = movie_test::load_movie(movie.fws(), m_player.get_ptr());
	m_root = m_def->create_instance();
	m_root->advance(0.1f);
	// A second advance also catches a construction that would be put off past the first one.
	m_root->advance(0.1f);

	swf::as_value clip;
	ASSERT_TRUE(m_root->get_root_movie()->get_member("clip", &clip));
	// The object is dereferenced below, so a clip value that holds no object has to stop the test
	// here.
	ASSERT_NE(clip.to_object(), nullptr);
	swf::as_value value;
	EXPECT_FALSE(clip.to_object()->get_member("slot", &value));
	EXPECT_FALSE(log.contains("constructed"));
}

// The block does hold a class, and its constructor would trace "hi". The name "Missing" matches
// nothing, and the test shows there is no fallback to the class at entry 0.
TEST_F(Avm2Document, ASymbolWithoutItsClassConstructsNothing)
{
	AbcAssembler a;
	Avm2Code ctor;
	trace_text(a, ctor, "hi").op(RETURNVOID);
	a.addClass("Main", "", a.method("Main", ctor), a.method("cinit", Avm2Code()));
	fixtures::SwfWriter movie(9, {0, 2000, 0, 2000}, 12.0, 1);
	movie.doAbc("main", a.block()).symbolClass({{0, "Missing"}}).showFrame().end();
	movie_test::log_capture log;
	m_def = movie_test::load_movie(movie.fws(), m_player.get_ptr());
	m_root = m_def->create_instance();
	m_root->advance(0.1f);
	EXPECT_FALSE(log.contains("hi"));
}

TEST_F(Avm2Document, ACharacterIdBeyondTheInstanceEntriesConstructsNothing)
{
	// Movies with several DoABC tags keep the last block, which may hold no class at all.
	AbcAssembler a;
	fixtures::SwfWriter movie(9, {0, 2000, 0, 2000}, 12.0, 1);
	movie.doAbc("main", a.block()).symbolClass({{0, "Main"}}).showFrame().end();
	movie_test::log_capture log;
	m_def = movie_test::load_movie(movie.fws(), m_player.get_ptr());
	m_root = m_def->create_instance();
	m_root->advance(0.1f);
	// The number in the message is the character id used as entry index: 0 is already out of range
	// in a block without classes.
	EXPECT_TRUE(log.contains("no ActionScript 3 instance entry 0 for the class 'Main'"));
}

namespace
{
//! Runs one method of a block read for the harness's player, with `this` an object whose member
//! "marker" is "me", and one argument.
struct method_run
{
	// Declared first because self is created with its player. The harness clears the trace and
	// error lists on construction, and those are static, so read one run's lines before creating
	// another method_run.
	swf_test::avm1_harness h;
	swf::smart_ptr<swf::as_object> self = new swf::as_object(h.m_player.get_ptr());
	// A value no body returns: 42 surviving the call means that the body wrote no result.
	swf::as_value result = swf::as_value(42);

	void run(const AbcAssembler& a, uint32_t method)
	{
		self->set_member("marker", swf::as_value("me"));
		// Held in a local smart pointer so that the block and its methods stay alive throughout
		// the call.
		const swf::smart_ptr<swf::abc_def> abc = read_block(a.block(), h.m_player.get_ptr());
		// Exposes the method as a member of its own `this`, which is how a body can call itself.
		self->set_member("again", swf::as_value(static_cast<swf::as_object*>(abc->m_method[method].get_ptr())));
		// The one argument sits on top of the environment's stack, and the call below is told its
		// count, 1, and its position, the top index.
		h.m_env.push(swf::as_value("argument"));
		const swf::as_value this_value(self.get_ptr());
		(*abc->m_method[method])(swf::fn_call(&result, self.get_ptr(), this_value, &h.m_env, 1, h.m_env.get_top_index()));
		// Removes the argument pushed above. With a balanced call the stack is then empty, which
		// callers check.
		h.m_env.drop(1);
		// Overwrites the member so that self no longer refers to the function when abc goes out of
		// scope.
		self->set_member("again", swf::as_value());
	}
};
} // namespace

TEST(Avm2Interpreter, BodiesRunTheirOpcodes)
{
	struct Case
	{
		const char* what;
		std::function<void(AbcAssembler&, Avm2Code&)> code;
		// Registers the method declares. With 1 only `this` in register 0 fits, so getlocal_3 is
		// out of range; reading register 1 needs a count of 2.
		uint32_t local_count;
		// Expected lines joined with '|', so each trace call in the code adds one part.
		const char* traced;
		// Part of an expected error line, or an empty string when no error at all may be logged.
		const char* error;
	};
	const Case cases[] = {
	    {"a constructor body leaves `this` as the third scope entry",
	     [](AbcAssembler& a, Avm2Code& c) {
		     // `this` becomes a scope entry only through pushscope; the getlex below then finds
		     // "marker" on it and traces "me".
		     c.op(GETLOCAL_0).op(PUSHSCOPE).op(GETLOCAL_0).op(CONSTRUCTSUPER, {0});
		     trace(a, c, [&](Avm2Code& p) { p.op(GETLEX, {a.qname("marker")}); });
	     },
	     1, "me", ""},
	    {"getlex of a name no scope has gives undefined",
	     [](AbcAssembler& a, Avm2Code& c) { trace(a, c, [&](Avm2Code& p) { p.op(GETLEX, {a.qname("nowhere")}); }); },
	     1, "undefined", ""},
	    {"findpropstrict of a name no scope has gives null",
	     [](AbcAssembler& a, Avm2Code& c) {
		     // Despite its name, the strict form behaves here like findproperty in the next case:
		     // null is pushed and no error is logged.
		     trace(a, c, [&](Avm2Code& p) { p.op(FINDPROPSTRICT, {a.qname("nowhere")}); });
	     },
	     1, "null", ""},
	    {"findproperty of a name no scope has gives null",
	     [](AbcAssembler& a, Avm2Code& c) {
		     trace(a, c, [&](Avm2Code& p) { p.op(FINDPROPERTY, {a.qname("nowhere")}); });
	     },
	     1, "null", ""},
	    {"pool and byte values",
	     [](AbcAssembler& a, Avm2Code& c) {
		     trace(a, c, [&](Avm2Code& p) { p.op(PUSHINT, {a.integer(-7)}); });
		     trace(a, c, [&](Avm2Code& p) { p.op(PUSHDOUBLE, {a.number(2.5)}); });
		     // pushbyte is signed: 0x7F stays 127, while 0xF0 is 240 - 256 = -16.
		     trace(a, c, [&](Avm2Code& p) { p.op(PUSHBYTE).byte(0x7F); });
		     trace(a, c, [&](Avm2Code& p) { p.op(PUSHBYTE).byte(0xF0); });
	     },
	     1, "-7|2.5|127|-16", ""},
	    {"getproperty of a number, of a missing member and of a member",
	     [](AbcAssembler& a, Avm2Code& c) {
		     // The receiver is the number 3, which has no members; the result is undefined and the
		     // body goes on to the next trace.
		     trace(a, c, [&](Avm2Code& p) { p.op(PUSHBYTE).byte(3).op(GETPROPERTY, {a.qname("marker")}); });
		     trace(a, c, [&](Avm2Code& p) { p.op(GETLOCAL_0).op(GETPROPERTY, {a.qname("nothing")}); });
		     // The member was set as "marker", so finding it as "MARKER" shows that the lookup
		     // ignores case.
		     trace(a, c, [&](Avm2Code& p) { p.op(GETLOCAL_0).op(GETPROPERTY, {a.qname("MARKER")}); });
	     },
	     1, "undefined|undefined|me", ""},
	    {"callpropvoid of a missing member calls nothing and pops its operands",
	     [](AbcAssembler& a, Avm2Code& c) {
		     // Two values are on the stack, `this` and "x". Both must go although nothing is
		     // called, and the trace without arguments that follows then prints "undefined".
		     c.op(GETLOCAL_0).op(PUSHSTRING, {a.string("x")}).op(CALLPROPVOID, {a.qname("nosuch"), 1});
		     // A stack left holding them would be found by the next callpropvoid.
		     c.op(FINDPROPERTY, {a.qname("trace")}).op(CALLPROPVOID, {a.qname("trace"), 0});
	     },
	     1, "undefined", ""},
	    {"the call's arguments are not in the registers",
	     [](AbcAssembler& a, Avm2Code& c) { trace(a, c, [&](Avm2Code& p) { p.op(GETLOCAL_1); }); }, 2, "undefined",
	     ""},
	    {"returnvoid ends the body",
	     [](AbcAssembler& a, Avm2Code& c) {
		     trace_text(a, c, "a").op(RETURNVOID);
		     trace_text(a, c, "b");
	     },
	     1, "a", ""},
	    {"an opcode it does not run ends the body with a line",
	     [](AbcAssembler& a, Avm2Code& c) {
		     // The line about the opcode arrives among the traces, not the errors, which is why it
		     // is part of the expected trace and the error text is empty. "b" is missing because
		     // the body stops there.
		     trace_text(a, c, "a").op(PUSHSHORT, {1});
		     trace_text(a, c, "b");
	     },
	     1, "a|TODO opcode 0x25", ""},
	    {"a register beyond the local count",
	     [](AbcAssembler& a, Avm2Code& c) { trace_text(a, c, "a").op(GETLOCAL_3); }, 1, "a", "getlocal_3"},
	    {"a string outside the pool", [](AbcAssembler&, Avm2Code& c) { c.op(PUSHSTRING, {200}); }, 1, "",
	     "string 200 is outside the pool"},
	    {"a multiname outside the pool", [](AbcAssembler&, Avm2Code& c) { c.op(GETLEX, {300}); }, 1, "",
	     "multiname 300 is outside the pool"},
	    {"an operand cut by the end of the code", [](AbcAssembler&, Avm2Code& c) { c.op(PUSHINT).byte(0x80); }, 1,
	     "", "runs past the end of the code"},
	    {"a pushbyte without its byte", [](AbcAssembler&, Avm2Code& c) { c.op(PUSHBYTE); }, 1, "",
	     "pushbyte without its byte"},
	    {"a pop of an empty stack", [](AbcAssembler&, Avm2Code& c) { c.op(PUSHSCOPE); }, 1, "",
	     "pops an empty stack"},
	    {"more arguments than the stack holds",
	     [](AbcAssembler& a, Avm2Code& c) { c.op(GETLOCAL_0).op(CALLPROPVOID, {a.qname("marker"), 5}); }, 1, "",
	     "callpropvoid of 5 arguments on a stack of 1"},
	    {"a method that calls itself ends at the depth limit",
	     [](AbcAssembler& a, Avm2Code& c) { c.op(GETLOCAL_0).op(CALLPROPVOID, {a.qname("again"), 0}); }, 1, "",
	     "nested deeper than"},
	};
	// Every case gets its own assembler, pools and harness, so that damage done by one body cannot
	// reach the next.
	for (const Case& c : cases)
	{
		AbcAssembler a;
		Avm2Code code;
		c.code(a, code);
		const uint32_t method = a.method("m", code, c.local_count);
		method_run run;
		run.run(a, method);
		EXPECT_EQ(run.h.trace_text(), c.traced) << c.what;
		// The empty text needs its own branch: logged("") would be true for any error line, since
		// every string contains the empty one.
		if (*c.error == 0)
			EXPECT_TRUE(run.h.errors().empty()) << c.what << ": " << (run.h.errors().empty() ? "" : run.h.errors()[0]);
		else
			EXPECT_TRUE(run.h.logged(c.error)) << c.what;
		// Holds for damaged bodies as well. The one with too few arguments stops with an object
		// still pushed, and the caller's stack must be empty all the same. Its message counts a
		// stack of 1, so the argument pushed by method_run is not included.
		EXPECT_EQ(run.h.m_env.stack_size(), 0) << c.what;
	}
}

TEST(Avm2Interpreter, ReturnvoidGivesUndefinedAndTheScopeChainReachesGlobalsAndEventClasses)
{
	AbcAssembler a;
	Avm2Code code;
	// getlex finds the global trace function through the first scope entry.
	code.op(GETLOCAL_0).op(GETLEX, {a.qname("trace")}).op(INITPROPERTY, {a.qname("found")});
	// The second scope entry (flash.Events) holds MouseEvent: the found object takes a new member.
	code.op(FINDPROPSTRICT, {a.qname("MouseEvent")}).op(PUSHSTRING, {a.string("tag")}).op(INITPROPERTY, {a.qname("seen")});
	code.op(RETURNVOID);
	method_run run;
	run.run(a, a.method("m", code));
	// The result began as 42, so returnvoid must have written undefined over it.
	EXPECT_TRUE(run.result.is_undefined());
	swf::as_value found, global_trace;
	ASSERT_TRUE(run.self->get_member("found", &found));
	ASSERT_TRUE(run.h.m_player->get_global()->get_member("trace", &global_trace));
	// Checked before the comparison, because two null functions would be equal as well.
	EXPECT_NE(found.to_function(), nullptr);
	EXPECT_EQ(found.to_function(), global_trace.to_function());
	swf::as_value flash, events, seen;
	ASSERT_TRUE(run.h.m_player->get_global()->get_member("flash", &flash));
	ASSERT_TRUE(flash.to_object()->get_member("Events", &events));
	// findpropstrict pushes the scope object that holds the name, not the value of the name.
	// "seen" therefore lands beside MouseEvent on flash.Events and not on MouseEvent itself.
	ASSERT_TRUE(events.to_object()->get_member("seen", &seen));
	EXPECT_STREQ(seen.to_string(), "tag");
	// Rules out the first scope entry: had the search stopped at the global object, the new member
	// would be there.
	EXPECT_FALSE(run.h.m_player->get_global()->has_own_member("seen"));

	// A body that ends without returnvoid writes no result.
	method_run silent;
	AbcAssembler b;
	// The body pushes a 1 and simply ends; the value left behind is not taken as a result, so 42
	// remains.
	silent.run(b, b.method("m", Avm2Code().op(PUSHBYTE).byte(1)));
	EXPECT_EQ(silent.result.to_number(), 42);
}
