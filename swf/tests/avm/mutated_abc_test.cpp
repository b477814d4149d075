// Hostile ActionScript 3 blocks: seeded mutations of valid blocks (truncations, flipped bytes, huge
// variable-length counts, spliced bytes) are read, their classes looked up, their methods run and listed,
// and whole movies holding them played, within a memory limit: nothing faults and nothing allocates more
// than the block's size can justify.
#include "abc_test_support.h"
#include "avm1_harness.h"

#include "../player/movie_test_support.h"
#include "fixtures/address_space_limit.h"

#include "avm/as_3_function.h"
#include "avm/disasm.h"
#include "avm/fn_call.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <fixtures/SwfWriter.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

using namespace abc_test;
using fixtures::AbcAssembler;
using fixtures::Avm2Code;

namespace
{
typedef std::vector<uint8_t> bytes;

std::vector<bytes> seed_blocks()
{
	AbcAssembler doc;
	Avm2Code ctor;
	ctor.op(GETLOCAL_0).op(PUSHSCOPE).op(GETLOCAL_0).op(CONSTRUCTSUPER, {0});
	ctor.op(FINDPROPSTRICT, {doc.qname("trace")}).op(PUSHSTRING, {doc.string("hi")});
	ctor.op(CALLPROPVOID, {doc.qname("trace"), 1}).op(GETLOCAL_0).op(PUSHINT, {doc.integer(-70000)});
	ctor.op(INITPROPERTY, {doc.qname("score")}).op(GETLEX, {doc.qname("MouseEvent")}).op(RETURNVOID);
	const uint32_t main = doc.method("Main", ctor, 2);
	const uint32_t helper = doc.method("helper", Avm2Code().op(PUSHDOUBLE, {doc.number(0.5)}).op(RETURNVOID));
	doc.addClass("Main", "", main, doc.methodWithoutBody("cinit"),
	             {{doc.qname("helper"), 1, 1, helper}, {doc.qname("count"), 0, 2, 0}});
	doc.addScript(main);

	AbcAssembler branches;
	Avm2Code code;
	code.op(JUMP).s24(-3).op(LOOKUPSWITCH).s24(4).byte(2).s24(1).s24(2).s24(3);
	code.op(PUSHUINT, {branches.uinteger(7)}).op(0xEF).byte(1).byte(1).byte(2).byte(3).op(0x32, {1, 2});
	branches.addClass("Switch", "pkg", branches.method("Switch", code), branches.method("c", Avm2Code()));

	// A method record with options and parameter names, metadata, and a trait with metadata.
	const bytes raw = {
	    0x10, 0x00, 0x2E, 0x00, 2, 3, 0, 0, 2, 1, 'a', 2, 0x16, 1, 0, 2, 0x07, 1, 1, // pools
	    2, 2, 0, 1, 1, 1, 0x88, 1, 1, 3, 1, 1, 0, 0, 1, 0,                     // methods
	    1, 1, 1, 1, 1,                                                         // metadata
	    1, 1, 0, 0, 0, 1, 1, 1, 0x41, 0, 0, 1, 0, 0, 0,                        // one class
	    1, 1, 0,                                                               // one script
	    1, 1, 2, 1, 0, 1, 2, 0xD0, 0x47, 0, 0,                                 // one body
	};
	return {doc.block(), branches.block(), raw};
}

bytes mutate(bytes data, std::mt19937& rng)
{
	auto pick = [&rng](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
	switch (pick(4))
	{
	case 0:
		data.resize(pick(data.size()));
		break;
	case 1:
		for (int i = 0; i < 3 && !data.empty(); ++i)
			data[pick(data.size())] = uint8_t(rng());
		break;
	case 2: // a huge variable-length value in place of a count, a length or an index
	{
		const bytes huge = u30(0xFFFFFFF0u - uint32_t(pick(256)));
		data.insert(data.begin() + long(pick(data.size() + 1)), huge.begin(), huge.end());
		break;
	}
	default:
		for (int i = 0; i < 4; ++i)
			data.insert(data.begin() + long(pick(data.size() + 1)), uint8_t(rng()));
		break;
	}
	return data;
}

//! Standard output sent nowhere while it lives: the AVM2 lister writes its name lines there.
struct quiet_stdout
{
	quiet_stdout()
	{
		std::fflush(stdout);
		saved = dup(fileno(stdout));
		const int null_device = open("/dev/null", O_WRONLY);
		dup2(null_device, fileno(stdout));
		close(null_device);
	}
	~quiet_stdout()
	{
		std::fflush(stdout);
		dup2(saved, fileno(stdout));
		close(saved);
	}
	int saved;
};

//! Reads the block and uses every part of it as the player would.
void exercise(const bytes& block)
{
	const quiet_stdout quiet;
	swf_test::avm1_harness h;
	const swf::smart_ptr<swf::abc_def> abc = read_block(block, h.m_player.get_ptr());
	for (const char* name : {"Main", "pkg.Switch", "Switch"})
		abc->get_class_constructor(name);
	const swf::smart_ptr<swf::as_object> self = new swf::as_object(h.m_player.get_ptr());
	const swf::as_value this_value(self.get_ptr());
	for (int i = 0; i < abc->m_method.size(); ++i)
	{
		swf::as_3_function* method = abc->m_method[i].get_ptr();
		swf::log_disasm_avm2(method->m_code, abc.get_ptr());
		swf::as_value result;
		(*method)(swf::fn_call(&result, self.get_ptr(), this_value, &h.m_env, 0, h.m_env.get_top_index()));
	}
	h.m_player->clear_heap();
}

//! The block as a movie's document class, loaded and played for two frames.
void play(const bytes& block)
{
	const swf::smart_ptr<swf::player> owner = new swf::player();
	{
		fixtures::SwfWriter movie(9, {0, 2000, 0, 2000}, 12.0, 1);
		movie.doAbc("m", block).symbolClass({{0, "Main"}}).showFrame().end();
		const swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), owner.get_ptr());
		swf::smart_ptr<swf::root> r = def->create_instance();
		for (int frame = 0; frame < 2 && r != nullptr; ++frame)
			r->advance(0.1f);
	}
	owner->clear_heap();
}

void run_mutations()
{
	swf::standard_method_map_init();
	swf::register_log_callback(nullptr);
	std::mt19937 rng(20261212);
	const std::vector<bytes> seeds = seed_blocks();
	for (int i = 0; i < 3000; ++i)
	{
		const bytes mutant = mutate(seeds[size_t(i) % seeds.size()], rng);
		exercise(mutant);
		if (i % 10 == 0)
			play(mutant);
	}
}
} // namespace

TEST(MutatedAbc, SeededMutationsAreReadRunAndListedWithinSixtyFourMegabytes)
{
#ifdef __SANITIZE_ADDRESS__
	run_mutations(); // the sanitizer reports faults and oversized allocations itself
#else
	address_space_limit::fresh_child fresh;
	EXPECT_EXIT(
	    {
		    // What the process holds now, plus 64 MiB: an allocation beyond that fails and ends the child.
		    address_space_limit::cap_at_current_plus(64u << 20);
		    run_mutations();
		    exit(0);
	    },
	    ::testing::ExitedWithCode(0), "");
#endif
}
