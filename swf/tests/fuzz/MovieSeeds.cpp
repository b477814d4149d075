// Seeds of the movie fuzz target: small movies, plain and compressed, with shapes of every fill kind, a
// morph shape, a bitmap, a sprite timeline, placements and removals, frame scripts and clip events.
#include "FuzzSeeds.h"

#include "fixtures/AbcAssembler.h"
#include "fixtures/Avm1Assembler.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

#include <functional>

using namespace fixtures;

namespace
{
// Each builder assembles one movie in memory with the fixture writers, and fuzzSeeds at the end
// turns them into named files. The timeline movie joins the shape, morph and frame script
// builders, whose character ids must agree: shape 1, morph 2, bitmap 3, sprite 4. The script
// movies go through endlessFrames, which wraps a short piece of stack code in a loop that never
// ends. Hand-written opcodes consume what earlier pushes left, so the order of pushes matters
// throughout.
SwfRect box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
	SwfRect r;
	r.xMin = x0;
	r.yMin = y0;
	r.xMax = x1;
	r.yMax = y1;
	return r;
}

// Fill and line numbers count from 1 in the order the styles were added to the shape. Only one
// side of the edge gets a fill.
SwfStyleChange moveWithFill(int32_t x, int32_t y, int32_t fill)
{
	SwfStyleChange c;
	c.moveTo = true;
	c.x = x;
	c.y = y;
	c.fill1 = fill;
	c.line = 1;
	return c;
}

std::vector<uint8_t> shapes(int tag)
{
	// The caller wraps this body in a tag with the same code, so the two numbers have to match.
	ShapeWriter w(tag);
	w.bounds(box(0, 0, 400, 300));
	SwfFillStyle solid;
	solid.color = {200, 10, 10, 255};
	SwfFillStyle linear;
	linear.type = 0x10;
	linear.stops = {{0, {0, 0, 0, 255}}, {128, {0, 255, 0, 128}}, {255, {255, 255, 255, 255}}};
	SwfFillStyle bitmap;
	bitmap.type = 0x41;
	bitmap.bitmapId = 3;
	// This order fixes the numbers used below: solid is 1, linear is 2 and bitmap is 3.
	w.fill(solid).fill(linear).fill(bitmap).line(SwfLineStyle());
	// Each outline returns to its start. Here the path runs (10, 10), (210, 10), curves to (210,
	// 110), then goes to (10, 110) and back.
	w.records().change(moveWithFill(10, 10, 1)).lineBy(200, 0).curveBy(50, 50, -50, 50).lineBy(-200, 0).lineBy(0, -100);
	w.records().change(moveWithFill(250, 20, 2)).lineBy(100, 0).lineBy(0, 100).lineBy(-100, -100);
	w.records().change(moveWithFill(20, 200, 3)).generalLineBy(80, 60).lineBy(-80, 0).lineBy(0, -60);
	return w.body(1);
}

std::vector<uint8_t> morph()
{
	MorphShapeWriter w(46);
	w.bounds(box(0, 0, 100, 100), box(0, 0, 200, 200));
	SwfMorphFill fill;
	fill.start.color = {255, 0, 0, 255};
	fill.end.color = {0, 0, 255, 255};
	w.fill(fill);
	w.startRecords().change(moveWithFill(0, 0, 1)).lineBy(100, 0).lineBy(0, 100).lineBy(-100, -100);
	// A morph pairs edges one to one, so the end outline has the same three lines as the start, at
	// twice the size. It names no styles, because those come from the start records.
	w.endRecords().moveTo(0, 0).lineBy(200, 0).lineBy(0, 200).lineBy(-200, -200);
	return w.body(2);
}

std::vector<uint8_t> frameScript()
{
	Avm1Assembler code;
	code.constantPool({"i", "trace", "n"});
	code.push({Avm1Assembler::str("i"), Avm1Assembler::s32(0)}).op(0x1D); // i = 0
	code.label("loop");
	code.push({Avm1Assembler::str("i")}).op(0x1C).op(0x26); // trace(i)
	// The first "i" stays on the stack as the name to assign to, while the second is replaced by
	// its value and incremented.
	code.push({Avm1Assembler::str("i"), Avm1Assembler::str("i")}).op(0x1C).op(0x50).op(0x1D); // i++
	// The test comes after the body, so the loop traces 0, 1 and 2 and stops when i reaches 3.
	code.push({Avm1Assembler::str("i")}).op(0x1C).push({Avm1Assembler::s32(3)}).op(0x48).branchIfTrue("loop");
	code.defineFunction("f", {"a"}, Avm1Assembler().push({Avm1Assembler::str("a")}).op(0x1C).op(0x3E));
	// A call takes the function name from the top, then the argument count, then the arguments, so
	// they are pushed in reverse. This traces f(7), which is 7.
	code.push({Avm1Assembler::s32(7), Avm1Assembler::s32(1), Avm1Assembler::str("f")}).op(0x3D).op(0x26);
	code.gotoFrame2(true);
	return code.block();
}

SwfWriter timeline()
{
	SwfLossless bitmap;
	bitmap.id = 3;
	bitmap.format = 5;
	bitmap.width = 2;
	bitmap.height = 2;
	// Four pixels of four bytes, alpha first: opaque red, green and blue, then a half-transparent
	// grey.
	bitmap.data = {255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 9, 9, 9};

	// The sprite has its own two frames: shape 1 is placed in the first and removed in the second.
	// The count of 2 is repeated in defineSprite.
	SwfWriter sprite(6, SwfRect(), 12.0, 2);
	SwfMatrix turned;
	turned.hasRotate = true;
	turned.rotateSkew0 = 0.5;
	turned.rotateSkew1 = -0.5;
	turned.translateX = 100;
	sprite.placeObject(1, 1, turned).showFrame().removeObject2(1).showFrame().end();

	SwfWriter movie(6, box(0, 0, 8000, 6000), 12.0, 3);
	// Definitions precede their users: the bitmap comes before the shape that fills with it, and
	// the shape before the sprite that places it.
	movie.setBackgroundColor(10, 20, 30)
		.defineBitsLossless(bitmap, 36)
		.tag(22, shapes(22))
		.tag(46, morph())
		.defineSprite(4, 2, sprite)
		.frameLabel("start")
		.tag(12, frameScript());
	SwfPlace place;
	place.characterId = 4;
	place.hasMatrix = true;
	place.matrix.translateX = 300;
	place.name = "clip";
	SwfClipEvent load;
	load.flags = 0x1; // onClipEvent(load)
	load.code = Avm1Assembler().push({Avm1Assembler::str("loaded")}).op(0x26).block();
	// The version given here matches the movie's, because the width of the event flags in the file
	// depends on it.
	place.clipActions = SwfWriter::clipActions(6, {load});
	movie.placeObject2(place);
	SwfPlace morphed;
	morphed.depth = 2;
	morphed.characterId = 2;
	// The ratio runs from 0 to 65535, so 30000 shows the morph a little under halfway.
	morphed.ratio = 30000;
	movie.placeObject2(morphed).showFrame();
	// Shape 1 is present only in the second frame. These two showFrame calls and the one above
	// make up the three frames in the header.
	movie.placeObject(1, 3, SwfMatrix()).showFrame().removeObject(1, 3).showFrame().end();
	return movie;
}
//! A movie whose document class traces from its constructor and stores a member on the root clip.
SwfWriter documentClass()
{
	AbcAssembler abc;
	Avm2Code ctor;
	ctor.op(0xD0).op(0x30).op(0xD0).op(0x49, {0}); // getlocal_0, pushscope, getlocal_0, constructsuper 0
	ctor.op(0x5D, {abc.qname("trace")}).op(0x2C, {abc.string("hi")}).op(0x4F, {abc.qname("trace"), 1});
	// This stores -3 in score, a name that is not among the traits declared for the class below.
	ctor.op(0xD0).op(0x2D, {abc.integer(-3)}).op(0x68, {abc.qname("score")}).op(0x47);
	const uint32_t onFrame = abc.method("onFrame", Avm2Code().op(0x60, {abc.qname("MouseEvent")}).op(0x47));
	// In each trait the second number is the kind: 1 is a method, which refers to onFrame by
	// index, and 0 is a plain slot.
	abc.addClass("Main", "game", abc.method("Main", ctor, 1), abc.method("cinit", Avm2Code().op(0x47)),
	             {{abc.qname("onFrame"), 1, 1, onFrame}, {abc.qname("lives"), 0, 2, 0}});
	SwfWriter movie(9, box(0, 0, 2000, 2000), 12.0, 2);
	// Id 0 ties the class to the movie itself. The dotted name must match the package and class
	// given to addClass.
	movie.fileAttributes(0x08).doAbc("main", abc.block()).symbolClass({{0, "game.Main"}}).showFrame().showFrame().end();
	return movie;
}
//! A frame script that pushes into a kept array without end, and a bitmap whose data really inflates past
//! what one image holds: the shapes of the memory limits.
SwfWriter memoryHungry()
{
	Avm1Assembler pushing;
	pushing.push({Avm1Assembler::str("a"), Avm1Assembler::s32(0), Avm1Assembler::str("Array")}).op(0x40).op(0x1D);
	pushing.label("top").push({Avm1Assembler::str("x"), Avm1Assembler::s32(1), Avm1Assembler::str("a")}).op(0x1C);
	pushing.push({Avm1Assembler::str("push")}).op(0x52).op(0x17);
	// The condition is the constant 1, so the branch is always taken.
	pushing.push({Avm1Assembler::s32(1)}).branchIfTrue("top");
	SwfLossless big;
	big.id = 2;
	big.width = 4200;
	big.height = 4200;
	// This is 70,560,000 bytes of pixels, but one repeated byte compresses to very little, so the
	// seed stays small.
	big.data.assign(size_t(4200) * 4200 * 4, 0x7F);
	SwfWriter movie(8, box(0, 0, 2000, 2000), 12.0, 2);
	movie.defineBitsLossless(big, 36).tag(12, pushing.block()).showFrame().showFrame().end();
	return movie;
}
typedef Avm1Assembler A;

//! A movie whose root runs body over and over at every frame, after setup: the shapes of the scripts that
//! fill memory or the log.
SwfWriter endlessFrames(const A& setup, const std::function<void(A&)>& body)
{
	// One call never leaves this loop, so body must leave the stack as deep as it found it, or the
	// stack grows on every pass.
	A loop;
	loop.label("top");
	body(loop);
	loop.jump("top");
	A code = setup;
	// The name is pushed before the function, as the assignment expects. Setup runs earlier in the
	// same frame script, so its variables exist before the handler does.
	code.push({A::str("onEnterFrame")}).defineFunction("", {}, loop).op(0x1D);
	SwfWriter movie(6, box(0, 0, 2000, 2000), 12.0, 2);
	movie.tag(12, code.block()).showFrame().showFrame().end();
	return movie;
}

//! Setup: a = new Array().
A keptArray()
{
	A code;
	code.push({A::str("a"), A::s32(0), A::str("Array")}).op(0x40).op(0x1D);
	return code;
}

//! a.push(what the code before left).
void pushIntoKeptArray(A& code)
{
	// The value already on the stack becomes the single argument. The final pop discards the
	// length that push returns.
	code.push({A::s32(1), A::str("a")}).op(0x1C).push({A::str("push")}).op(0x52).op(0x17);
}

SwfWriter objectsKept()
{
	return endlessFrames(keptArray(), [](A& a) {
		a.push({A::s32(0), A::str("Object")}).op(0x40);
		pushIntoKeptArray(a);
	});
}

SwfWriter functionsKept()
{
	return endlessFrames(keptArray(), [](A& a) {
		// Each pass creates a new function object, even though the code is the same.
		a.defineFunction("", {"x"}, A().push({A::str("x")}).op(0x1C).op(0x3E));
		pushIntoKeptArray(a);
	});
}

SwfWriter droppedArrays()
{
	// The new array is popped at once, so nothing refers to it and its memory can be reclaimed.
	return endlessFrames(A(), [](A& a) { a.push({A::s32(0), A::str("Array")}).op(0x40).op(0x17); });
}

//! Objects that hold themselves, made and dropped.
SwfWriter droppedCycles()
{
	return endlessFrames(A(), [](A& a) {
		// Register 1 holds the object while it is made its own member. The next pass overwrites
		// the register, leaving the object reachable only from itself, which a reference count
		// alone cannot free.
		a.push({A::s32(0)}).op(0x43).storeRegister(1).op(0x17);
		a.push({A::reg(1), A::str("me"), A::reg(1)}).op(0x4F);
	});
}

SwfWriter missingMethod()
{
	A setup;
	setup.push({A::str("o"), A::s32(0), A::str("Object")}).op(0x40).op(0x1D);
	// The object o exists but has no such member, so every pass repeats a failed method lookup,
	// and its result is popped.
	return endlessFrames(setup, [](A& a) {
		a.push({A::s32(0), A::str("o")}).op(0x1C).push({A::str("nothing")}).op(0x52).op(0x17);
	});
}

//! A text doubled to 1 MiB, then joined again and again into the kept array.
SwfWriter joinsPastTheTextLimit()
{
	A setup = keptArray();
	setup.push({A::str("s"), A::str("0123456789abcdef")}).op(0x1D);
	// Sixteen doublings of 16 characters give 16 x 65536 = 1,048,576.
	for (int doubling = 0; doubling < 16; ++doubling)
		setup.push({A::str("s"), A::str("s")}).op(0x1C).push({A::str("s")}).op(0x1C).op(0x47).op(0x1D);
	return endlessFrames(setup, [](A& a) {
		// The join makes a fresh text one character longer than s and leaves s itself unchanged,
		// so each kept element is a separate large string.
		a.push({A::str("s")}).op(0x1C).push({A::str("x")}).op(0x47);
		pushIntoKeptArray(a);
	});
}

//! A line 65535 twips wide back and forth along one row many times, placed.
SwfWriter wideLine()
{
	ShapeWriter shape(22);
	shape.bounds(box(0, 0, 4000, 400));
	SwfLineStyle wide;
	// 65535 is the largest width a 16-bit field can hold, far more than the 400 units of height in
	// the bounds.
	wide.width = 65535;
	wide.color = {255, 0, 0, 255};
	shape.line(wide);
	SwfStyleChange start;
	start.moveTo = true;
	start.y = 200;
	start.line = 1;
	ShapeRecords& records = shape.records().change(start);
	// Even edges go right and odd ones go left, so the 2000 edges retrace one segment and end
	// where they began.
	for (int edge = 0; edge < 2000; ++edge)
		records.lineBy(edge % 2 == 0 ? 4000 : -4000, 0);
	SwfWriter movie(6, box(0, 0, 8000, 6000), 12.0, 1);
	movie.tag(22, shape.body(1)).placeObject(1, 1, SwfMatrix()).showFrame().end();
	return movie;
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	// This movie is kept in a variable because it is written twice, plain and compressed, giving
	// the same content by both loading paths.
	const SwfWriter movie = timeline();
	SwfWriter empty(8, box(0, 0, 100, 100), 24.0, 1);
	empty.showFrame().end();
	return {
		{"timeline.swf", movie.fws()},
		{"timeline-compressed.swf", movie.cws()},
		{"empty.swf", empty.fws()},
		{"document-class.swf", documentClass().fws()},
		{"memory-hungry.swf", memoryHungry().cws()},
		{"objects-kept.swf", objectsKept().fws()},
		{"functions-kept.swf", functionsKept().fws()},
		{"arrays-dropped.swf", droppedArrays().fws()},
		{"cycles-dropped.swf", droppedCycles().fws()},
		{"missing-method.swf", missingMethod().fws()},
		{"joins-past-the-text-limit.swf", joinsPastTheTextLimit().fws()},
		{"wide-line.swf", wideLine().fws()},
	};
}
