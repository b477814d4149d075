// Seeds of the ActionScript 3 block fuzz target: a document class with traits, a body of every operand
// kind, and a class initializer that no body follows.
#include "FuzzSeeds.h"

#include "fixtures/AbcAssembler.h"

using namespace fixtures;

std::vector<FuzzSeed> fuzzSeeds()
{
	AbcAssembler doc;
	Avm2Code ctor;
	ctor.op(0xD0).op(0x30).op(0xD0).op(0x49, {0}); // getlocal_0, pushscope, getlocal_0, constructsuper 0
	ctor.op(0x5D, {doc.qname("trace")}).op(0x2C, {doc.string("hi")}).op(0x4F, {doc.qname("trace"), 1});
	ctor.op(0xD0).op(0x2F, {doc.number(1.5)}).op(0x68, {doc.qname("score")}).op(0x60, {doc.qname("MouseEvent")});
	ctor.op(0x66, {doc.qname("CLICK")}).op(0x24).byte(0x80).op(0x2D, {doc.integer(-1)}).op(0x47);
	const uint32_t helper = doc.method("helper", Avm2Code().op(0x47));
	doc.addClass("Main", "", doc.method("Main", ctor, 2), doc.methodWithoutBody("cinit"),
	             {{doc.qname("helper"), 1, 1, helper}, {doc.qname("lives"), 6, 2, 0}});
	doc.addScript(helper);

	AbcAssembler listing;
	Avm2Code every;
	every.op(0x10).s24(-3).op(0x1B).s24(4).byte(1).s24(5).s24(-6).op(0x2E, {listing.uinteger(7)});
	every.op(0x31, {listing.package("game")}).op(0x32, {1, 2}).op(0x40, {0}).op(0xEF).byte(1).byte(1).byte(2).byte(3);
	every.op(0x25, {300}).op(0xFF).op(0x47);
	listing.addClass("Switch", "game", listing.method("Switch", every), listing.method("c", Avm2Code()));
	return {{"document-class.abc", doc.block()}, {"every-operand.abc", listing.block()}};
}
