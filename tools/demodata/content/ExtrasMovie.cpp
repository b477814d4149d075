// The main menu's extras screen "extras.swf", which the menu loads into its extras clip with a MovieClipLoader.
//
// It shows what the menus' movies can hold beyond shapes and text: four pictures (a lossless bitmap, a lossless one
// with alpha, a colour-mapped one and one in the renderer's own texture format), a JPEG picture on the movie's
// shared tables (the player keeps no JPEG pixels: its shape shows the empty bitmap's one opaque corner), a morph
// shape halfway through its change, a button clip that answers a touch, a button defined as a button (DefineButton2:
// the game feeds the player no mouse buttons, so it keeps its up state, and the layer's click calls the movie's
// "on_clicked" for it), cards and a text under drop-shadow, glow and blur filters, an HTML text, a gradient, a box
// its load event colours, one a removal tag takes away, an exported one its script attaches, a square under nested
// masks, static text, and boxes that its script colours, moves and fills through the builtin classes (Color,
// Transform and ColorTransform, Matrix and Point, the drawing methods, AsBroadcaster, Math, TextFormat, Date, Key
// and Selection). Along its foot, its script splits a score into a bar a digit and joins the digits into a text
// (String split and charAt, Array join, Math floor, min and abs), counts down from 5 by frames beside the timer
// setInterval gives, colours a box by a hit test of the button's box, duplicates a box, colours one with what the
// clip's init action set (DoInitAction) and traces the score. It starts a short event sound and streams another
// along its frame (the game gives its movies no sound handler, so both stay silent there).
//
// Its texts are all in device fonts and outline fonts: the main menu that hosts it gives its movies no
// bitmap-font atlas.
#include "content/Content.h"
#include "content/MovieParts.h"

#include "DemoFolder.h"
#include "Picture.h"

#include "fixtures/AbcAssembler.h"
#include "fixtures/Avm1Assembler.h"
#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/NativeTextureWriter.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
typedef fixtures::Avm1Assembler A;
using movie_parts::TWIPS;

const char* const FONT_NAME = "Impact";

// Actions.
const uint8_t POP = 0x17;
const uint8_t GET_VARIABLE = 0x1C;
const uint8_t SET_VARIABLE = 0x1D;
const uint8_t NEW_OBJECT = 0x40;
const uint8_t ADD2 = 0x47;
const uint8_t GET_MEMBER = 0x4E;
const uint8_t SET_MEMBER = 0x4F;
const uint8_t CALL_METHOD = 0x52;
const uint8_t NEW_METHOD = 0x53;
const uint8_t STOP = 0x07;
const uint8_t SUBTRACT = 0x0B;
const uint8_t MULTIPLY = 0x0C;
const uint8_t DIVIDE = 0x0D;
const uint8_t TRACE = 0x26;
const uint8_t CALL_FUNCTION = 0x3D;

struct Rgb
{
	uint8_t r, g, b;
};

// Every colour differs from the others in each channel's order, so a picture turned, mirrored or mixed up
// shows as another colour.
const Rgb BACKGROUND{16, 48, 40};
const Rgb LOSSLESS_LEFT{200, 30, 30}, LOSSLESS_RIGHT{240, 220, 40};
const Rgb ALPHA_LEFT{200, 40, 200};
const Rgb PALETTE_LEFT{40, 80, 220}, PALETTE_RIGHT{250, 140, 0};
const Rgb NATIVE_TOP{20, 200, 120}, NATIVE_BOTTOM{120, 60, 20};
const Rgb BUTTON_UP{40, 180, 80}, BUTTON_DOWN{150, 240, 170};
const Rgb JPEG_CORNER{220, 60, 140}, JPEG_LEFT{60, 60, 200}, JPEG_RIGHT{250, 140, 0};
const Rgb DEFINED_UP_LEFT{90, 40, 10}, DEFINED_UP_RIGHT{180, 120, 230}, DEFINED_OVER{0, 90, 255},
          DEFINED_DOWN{255, 40, 90};
const Rgb DEFINED_CONDITION{120, 255, 0}, DEFINED_HANDLER{0, 160, 200};
const Rgb WHITE{255, 255, 255};
const Rgb PRESSED{240, 160, 48};
const Rgb ATTACHED{40, 200, 200}, LOADED{34, 170, 136}, REMOVED{250, 0, 0};
const Rgb MASKED{200, 100, 220};
const Rgb STATIC_TEXT{255, 120, 200};
const Rgb CLASS_BOX{100, 30, 160};
const Rgb DIGIT_BAR{230, 200, 90};
const Rgb COUNTDOWN_BAR{90, 210, 230};
const Rgb HIT{0, 204, 0}, MISSED{204, 0, 0};
const Rgb DUPLICATED{150, 100, 250};
const Rgb INIT_ACTION{51, 204, 255};
const Rgb TIMER{255, 255, 120};
const char* const ATTACHED_SYMBOL = "extras_attached";
const uint32_t CLIP_EVENT_LOAD = 0x01, CLIP_EVENT_RELEASE = 0x0800;

const int PICTURE = 48; // pixels, each picture square
const int JPEG_SIDE = 4; // pixels of the JPEG picture, blown up to PICTURE
const int FILTERED_W = 40, FILTERED_H = 24;
const int GRADIENT_W = 60, GRADIENT_H = 30;

// --- Script values: each pushes one value ---

typedef std::function<void(A&)> Value;

Value number(double v)
{
	return [v](A& a) {
		if (v == std::floor(v) && std::fabs(v) < 1e9)
			a.push({A::s32(int32_t(v))});
		else
			a.push({A::f64(v)});
	};
}

Value text(const std::string& s)
{
	return [s](A& a) { a.push({A::str(s)}); };
}

Value boolean(bool b)
{
	return [b](A& a) { a.push({A::boolean(b)}); };
}

Value variable(const std::string& name)
{
	return [name](A& a) { a.push({A::str(name)}).op(GET_VARIABLE); };
}

Value member(const Value& object, const std::string& name)
{
	return [object, name](A& a) {
		object(a);
		a.push({A::str(name)}).op(GET_MEMBER);
	};
}

void pushArguments(A& a, const std::vector<Value>& arguments)
{
	for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
		(*it)(a);
	a.push({A::s32(int32_t(arguments.size()))});
}

//! new Class(arguments), Class a global name or a path through packages ("flash.geom.Point").
Value construct(const std::vector<std::string>& path, const std::vector<Value>& arguments)
{
	return [path, arguments](A& a) {
		pushArguments(a, arguments);
		if (path.size() == 1)
		{
			a.push({A::str(path[0])}).op(NEW_OBJECT);
			return;
		}
		Value package = variable(path[0]);
		for (size_t i = 1; i + 1 < path.size(); ++i)
			package = member(package, path[i]);
		package(a);
		a.push({A::str(path.back())}).op(NEW_METHOD);
	};
}

Value call(const Value& object, const std::string& method, const std::vector<Value>& arguments)
{
	return [object, method, arguments](A& a) {
		pushArguments(a, arguments);
		object(a);
		a.push({A::str(method)}).op(CALL_METHOD);
	};
}

//! name(arguments), a global function.
Value callFunction(const std::string& name, const std::vector<Value>& arguments)
{
	return [name, arguments](A& a) {
		pushArguments(a, arguments);
		a.push({A::str(name)}).op(CALL_FUNCTION);
	};
}

//! left <operation> right, an arithmetic action.
Value arithmetic(uint8_t operation, const Value& left, const Value& right)
{
	return [operation, left, right](A& a) {
		left(a);
		right(a);
		a.op(operation);
	};
}

Value sum(const Value& left, const Value& right) { return arithmetic(ADD2, left, right); }
Value difference(const Value& left, const Value& right) { return arithmetic(SUBTRACT, left, right); }
Value product(const Value& left, const Value& right) { return arithmetic(MULTIPLY, left, right); }

//! An anonymous function of `body`.
Value function(const std::vector<std::string>& parameters, const A& body)
{
	return [parameters, body](A& a) { a.defineFunction("", parameters, body); };
}

int rgb(Rgb c) { return c.r << 16 | c.g << 8 | c.b; }

void set(A& a, const std::string& name, const Value& value)
{
	a.push({A::str(name)});
	value(a);
	a.op(SET_VARIABLE);
}

void setMember(A& a, const Value& object, const std::string& name, const Value& value)
{
	object(a);
	a.push({A::str(name)});
	value(a);
	a.op(SET_MEMBER);
}

void run(A& a, const Value& value)
{
	value(a);
	a.op(POP);
}

// --- Definitions ---

//! Writes the definitions in order and hands out character ids.
class ExtrasBuilder
{
public:
	explicit ExtrasBuilder(fixtures::SwfWriter& movie) : m_movie(movie) {}

	uint16_t next() { return m_next++; }

	uint16_t rectangle(int width, int height, Rgb c)
	{
		const uint16_t id = next();
		m_movie.tag(32, movie_parts::filledRectangle(32, id, width, height, c.r, c.g, c.b));
		return id;
	}

	//! A clip holding one rectangle, for scripts to colour and move.
	uint16_t box(int width, int height, Rgb c)
	{
		const uint16_t shape = rectangle(width, height, c);
		fixtures::SwfWriter t(8, {}, 30.0, 1);
		t.placeObject2(movie_parts::placedAt(shape, 1, nullptr)).showFrame();
		return sprite(t);
	}

	uint16_t sprite(const fixtures::SwfWriter& timeline, uint16_t frames = 1)
	{
		const uint16_t id = next();
		m_movie.defineSprite(id, frames, timeline);
		return id;
	}

	uint16_t font()
	{
		m_font = next();
		m_movie.tag(48, movie_parts::deviceFont(m_font, FONT_NAME));
		return m_font;
	}

	uint16_t textField(int width, int height, const movie_parts::TextStyle& style)
	{
		return textField(m_font, width, height, style);
	}

	uint16_t textField(uint16_t font, int width, int height, const movie_parts::TextStyle& style)
	{
		const uint16_t id = next();
		m_movie.longTag(37, movie_parts::textField(id, font, width, height, "", style));
		return id;
	}

private:
	fixtures::SwfWriter& m_movie;
	uint16_t m_next = 1;
	uint16_t m_font = 0;
};

//! Format 5 rows: alpha (or a pad byte) then the colour premultiplied by it.
std::vector<uint8_t> argbRows(int width, int height, const std::function<void(int x, int y, uint8_t* argb)>& pixel)
{
	std::vector<uint8_t> data(size_t(width) * height * 4);
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			pixel(x, y, &data[(size_t(y) * width + x) * 4]);
	return data;
}

void putArgb(uint8_t* out, Rgb c, uint8_t alpha)
{
	out[0] = alpha;
	out[1] = uint8_t(c.r * alpha / 255);
	out[2] = uint8_t(c.g * alpha / 255);
	out[3] = uint8_t(c.b * alpha / 255);
}

//! A lossless picture, its left half one colour and its right half another.
uint16_t losslessPicture(ExtrasBuilder& b, fixtures::SwfWriter& movie)
{
	fixtures::SwfLossless bitmap;
	bitmap.id = b.next();
	bitmap.width = bitmap.height = PICTURE;
	bitmap.data = argbRows(PICTURE, PICTURE, [](int x, int, uint8_t* p) {
		putArgb(p, x < PICTURE / 2 ? LOSSLESS_LEFT : LOSSLESS_RIGHT, 255);
	});
	movie.defineBitsLossless(bitmap, 20);
	return bitmap.id;
}

//! A lossless picture with alpha: its left half opaque, its right half half-transparent white.
uint16_t alphaPicture(ExtrasBuilder& b, fixtures::SwfWriter& movie)
{
	fixtures::SwfLossless bitmap;
	bitmap.id = b.next();
	bitmap.width = bitmap.height = PICTURE;
	bitmap.data = argbRows(PICTURE, PICTURE, [](int x, int, uint8_t* p) {
		if (x < PICTURE / 2)
			putArgb(p, ALPHA_LEFT, 255);
		else
			putArgb(p, WHITE, 128);
	});
	movie.defineBitsLossless(bitmap, 36);
	return bitmap.id;
}

//! A colour-mapped lossless picture: a table of two colours and one index a pixel, in rows padded to 4 bytes.
uint16_t palettePicture(ExtrasBuilder& b, fixtures::SwfWriter& movie)
{
	fixtures::SwfLossless bitmap;
	bitmap.id = b.next();
	bitmap.format = 3;
	bitmap.width = bitmap.height = PICTURE;
	bitmap.colorTableSize = 2;
	bitmap.data = {PALETTE_LEFT.r, PALETTE_LEFT.g, PALETTE_LEFT.b, PALETTE_RIGHT.r, PALETTE_RIGHT.g, PALETTE_RIGHT.b};
	const int pitch = (PICTURE + 3) & ~3;
	for (int y = 0; y < PICTURE; ++y)
		for (int x = 0; x < pitch; ++x)
			bitmap.data.push_back(x >= PICTURE / 2 ? 1 : 0);
	movie.defineBitsLossless(bitmap, 20);
	return bitmap.id;
}

//! A picture in the renderer's own texture format (32-bit RGBA texels), its top half one colour and its
//! bottom half another, compressed.
uint16_t nativePicture(ExtrasBuilder& b, fixtures::SwfWriter& movie)
{
	fixtures::NativeTextureHeader header;
	header.width = header.height = PICTURE;
	header.pixelFormatFlags = 0x12;
	header.bitsPerPixel = 32;
	std::vector<uint8_t> texels;
	for (int y = 0; y < PICTURE; ++y)
		for (int x = 0; x < PICTURE; ++x)
		{
			const Rgb c = y < PICTURE / 2 ? NATIVE_TOP : NATIVE_BOTTOM;
			texels.insert(texels.end(), {c.r, c.g, c.b, 255});
		}
	const uint16_t id = b.next();
	movie.nativeImage(id, PICTURE, PICTURE, true, fixtures::NativeTextureWriter::write(header, {texels}));
	return id;
}

//! A JPEG picture of 4 x 4 pixels, its left half one colour, its right half another and its top-left quarter a
//! third, encoded by libjpeg and cut as JPEGTables (the movie's shared quantisation and Huffman tables) and a
//! DefineBits image that has none of its own.
uint16_t jpegPicture(ExtrasBuilder& b, fixtures::SwfWriter& movie)
{
	const int half = JPEG_SIDE / 2;
	Picture picture(JPEG_SIDE, JPEG_SIDE, {JPEG_LEFT.r, JPEG_LEFT.g, JPEG_LEFT.b});
	picture.fillRect(half, 0, half, JPEG_SIDE, {JPEG_RIGHT.r, JPEG_RIGHT.g, JPEG_RIGHT.b});
	picture.fillRect(0, 0, half, half, {JPEG_CORNER.r, JPEG_CORNER.g, JPEG_CORNER.b});
	const std::vector<uint8_t> jpeg = picture.jpeg(95);
	std::vector<uint8_t> tables(jpeg.begin(), jpeg.begin() + 2), image = tables; // the start markers
	size_t at = 2;
	while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) // up to the scan
	{
		const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
		const bool table = jpeg[at + 1] == 0xDB || jpeg[at + 1] == 0xC4;
		std::vector<uint8_t>& to = table ? tables : image;
		to.insert(to.end(), jpeg.begin() + long(at), jpeg.begin() + long(at + 2 + length));
		at += 2 + length;
	}
	tables.insert(tables.end(), {0xFF, 0xD9});
	image.insert(image.end(), jpeg.begin() + long(at), jpeg.end());
	movie.tag(8, tables);
	const uint16_t id = b.next();
	fixtures::ByteWriter body;
	body.u16le(id).bytes(image);
	movie.longTag(6, body.take());
	return id;
}

//! A red 40 x 40 square turning into a blue 80 x 40 rectangle.
uint16_t morph(ExtrasBuilder& b, fixtures::SwfWriter& movie)
{
	fixtures::MorphShapeWriter w(46);
	w.bounds({0, 40 * TWIPS, 0, 40 * TWIPS}, {0, 80 * TWIPS, 0, 40 * TWIPS});
	fixtures::SwfMorphFill fill;
	fill.start.color = {255, 0, 0, 255};
	fill.end.color = {0, 0, 255, 255};
	w.fill(fill);
	fixtures::SwfStyleChange start;
	start.moveTo = true;
	start.fill0 = 1;
	const int h = 40 * TWIPS;
	w.startRecords().change(start).lineBy(40 * TWIPS, 0).lineBy(0, h).lineBy(-40 * TWIPS, 0).lineBy(0, -h);
	w.endRecords().moveTo(0, 0).lineBy(80 * TWIPS, 0).lineBy(0, h).lineBy(-80 * TWIPS, 0).lineBy(0, -h);
	const uint16_t id = b.next();
	movie.tag(46, w.body(id));
	return id;
}

//! A rectangle under a linear gradient, red at its left edge to blue at its right.
uint16_t gradientCard(ExtrasBuilder& b, fixtures::SwfWriter& movie)
{
	fixtures::ShapeWriter w(32);
	const int width = GRADIENT_W * TWIPS, height = GRADIENT_H * TWIPS;
	w.bounds({0, width, 0, height});
	fixtures::SwfFillStyle fill;
	fill.type = 0x10;
	// The gradient square, 32768 twips wide around its origin, stretched over the rectangle.
	fill.matrix.hasScale = true;
	fill.matrix.scaleX = width / 32768.0;
	fill.matrix.scaleY = height / 32768.0;
	fill.matrix.translateX = width / 2;
	fill.matrix.translateY = height / 2;
	fill.stops = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
	w.fill(fill);
	fixtures::SwfStyleChange start;
	start.moveTo = true;
	start.fill0 = 1;
	w.records().change(start).lineBy(width, 0).lineBy(0, height).lineBy(-width, 0).lineBy(0, -height);
	const uint16_t id = b.next();
	movie.tag(32, w.body(id));
	return id;
}

// --- Static text ---

//! A glyph outline in the font's 1024-unit square: one filled rectangle, y up to the baseline negative.
std::vector<uint8_t> rectangleGlyph(int x0, int y0, int x1, int y1)
{
	const int bits = 12; // every coordinate and side fits
	fixtures::BitWriter w;
	w.ub(1, 4).ub(0, 4); // one fill bit, no line bits
	w.ub(0, 1).ub(0, 1).ub(0, 1).ub(0, 1).ub(1, 1).ub(1, 1); // a style change: fill 0 and a move
	w.ub(bits, 5).sb(x0, bits).sb(y0, bits).ub(1, 1);
	const int sides[4][2] = {{x1 - x0, 0}, {0, y1 - y0}, {x0 - x1, 0}, {0, y0 - y1}};
	for (const auto& side : sides)
	{
		const bool vertical = side[0] == 0;
		w.ub(1, 1).ub(1, 1).ub(bits - 2, 4).ub(0, 1).ub(vertical ? 1 : 0, 1).sb(vertical ? side[1] : side[0], bits);
	}
	w.ub(0, 6).align();
	fixtures::ByteWriter out;
	w.flushTo(out);
	return out.take();
}

//! DefineFont2 "blocks" with two glyphs: a tall bar and a low wide one, codes 'I' and '_'.
uint16_t blockFont(ExtrasBuilder& b, fixtures::SwfWriter& movie)
{
	const std::vector<uint8_t> glyphs[] = {rectangleGlyph(100, -700, 500, 0), rectangleGlyph(0, -300, 800, 0)};
	const uint16_t id = b.next();
	fixtures::ByteWriter w;
	w.u16le(id).u8(0x00).u8(0).u8(6).text("blocks").u16le(2);
	uint16_t offset = 3 * 2; // two glyph offsets and the code table's
	for (const auto& glyph : glyphs)
	{
		w.u16le(offset);
		offset = uint16_t(offset + glyph.size());
	}
	w.u16le(offset);
	for (const auto& glyph : glyphs)
		w.bytes(glyph);
	w.u8('I').u8('_');
	movie.tag(48, w.take());
	return id;
}

//! A DefineText2 of the glyphs tall, low, tall in the text colour, 20 pixels high on a baseline 20 pixels down.
uint16_t staticText(ExtrasBuilder& b, fixtures::SwfWriter& movie, uint16_t font)
{
	const uint16_t id = b.next();
	fixtures::ByteWriter w;
	w.u16le(id);
	fixtures::BitWriter head;
	fixtures::SwfWriter::rect(head, {0, 60 * TWIPS, 0, 24 * TWIPS, -1});
	head.align();
	fixtures::SwfWriter::matrix(head, {});
	head.flushTo(w);
	w.u8(8).u8(16); // glyph index and advance bits
	w.u8(0x80 | 0x08 | 0x04 | 0x02).u16le(font).u8(STATIC_TEXT.r).u8(STATIC_TEXT.g).u8(STATIC_TEXT.b).u8(255);
	w.s16le(20 * TWIPS).u16le(20 * TWIPS);
	const int advance = 600 * 20 * TWIPS / 1024;
	w.u8(3);
	fixtures::BitWriter glyphs;
	glyphs.ub(0, 8).sb(advance, 16).ub(1, 8).sb(advance, 16).ub(0, 8).sb(advance, 16);
	glyphs.flushTo(w);
	w.u8(0);
	movie.tag(33, w.take());
	return id;
}

//! The menus' kind of button: a clip named "btn..." that the menu layer sends its touches. Green, lighter
//! from the press (its "pressed" frame) to the release (its "released" frame); released over it, its release
//! clip event runs `action` in its own scope.
fixtures::SwfPlace button(ExtrasBuilder& b, const A& action, uint16_t depth, const char* name, int x, int y)
{
	A stop;
	stop.op(STOP);
	fixtures::SwfWriter t(8, {}, 30.0, 3);
	t.placeObject2(movie_parts::placedAt(b.rectangle(80, 40, BUTTON_UP), 1, nullptr)).tag(12, stop.block()).showFrame();
	t.frameLabel("pressed").removeObject2(1);
	t.placeObject2(movie_parts::placedAt(b.rectangle(80, 40, BUTTON_DOWN), 1, nullptr)).tag(12, stop.block()).showFrame();
	t.frameLabel("released").removeObject2(1);
	t.placeObject2(movie_parts::placedAt(b.rectangle(80, 40, BUTTON_UP), 1, nullptr)).tag(12, stop.block()).showFrame();
	fixtures::SwfPlace p = movie_parts::placedAt(b.sprite(t, 3), depth, name, x, y);
	fixtures::SwfClipEvent released;
	released.flags = CLIP_EVENT_RELEASE;
	released.code = action.block();
	p.clipActions = fixtures::SwfWriter::clipActions(8, {released});
	return p;
}

// Filter lists: one entry each, fixed-point numbers 16.16.
void fixed(fixtures::ByteWriter& out, double v)
{
	out.u32le(uint32_t(int32_t(std::lround(v * 65536.0))));
}

std::vector<uint8_t> glowFilter()
{
	fixtures::ByteWriter f;
	f.u8(1).u8(2);                        // one glow
	f.u8(0).u8(255).u8(255).u8(255);      // cyan
	fixed(f, 3.0);                        // blur
	fixed(f, 3.0);
	f.u8(0).u8(10).u8(0x01);              // strength 10, outer, one pass
	return f.take();
}

std::vector<uint8_t> dropShadowFilter()
{
	fixtures::ByteWriter f;
	f.u8(1).u8(0);                        // one drop shadow
	f.u8(255).u8(0).u8(255).u8(255);      // magenta
	fixed(f, 1.0);                        // blur
	fixed(f, 1.0);
	fixed(f, std::atan(1.0));             // down and right,
	fixed(f, 6.0);                        // 6 pixels away
	f.u8(0).u8(1).u8(0x21);               // strength 1, composite source, one pass
	return f.take();
}

std::vector<uint8_t> blurFilter()
{
	fixtures::ByteWriter f;
	f.u8(1).u8(1);                        // one blur
	fixed(f, 2.0);
	fixed(f, 2.0);
	f.u8(1 << 3);                         // one pass
	return f.take();
}

//! A clip holding one character, placed by PlaceObject3 with a filter list.
void placeFiltered(ExtrasBuilder& b, fixtures::SwfWriter& movie, uint16_t character, std::vector<uint8_t> filters,
                   uint16_t depth, int x, int y)
{
	fixtures::SwfWriter t(8, {}, 30.0, 1);
	t.placeObject2(movie_parts::placedAt(character, 1, nullptr)).showFrame();
	fixtures::SwfPlace p = movie_parts::placedAt(b.sprite(t), depth, nullptr, x, y);
	p.filterList = std::move(filters);
	movie.placeObject2(p, 70);
}

//! A clip holding a white card, placed by PlaceObject3 with a filter list.
void placeFilteredCard(ExtrasBuilder& b, fixtures::SwfWriter& movie, std::vector<uint8_t> filters, uint16_t depth,
                       int x, int y)
{
	placeFiltered(b, movie, b.rectangle(FILTERED_W, FILTERED_H, WHITE), std::move(filters), depth, x, y);
}

//! A PICTURE-pixel square filled with a bitmap of `bitmapSide` pixels a side, clipped (fill 0x41): the
//! bitmap's pixels stretched over the square.
uint16_t pictureShape(ExtrasBuilder& b, fixtures::SwfWriter& movie, uint16_t bitmap, int bitmapSide = PICTURE)
{
	fixtures::ShapeWriter w(32);
	const int side = PICTURE * TWIPS;
	w.bounds({0, side, 0, side});
	fixtures::SwfFillStyle fill;
	fill.type = 0x41;
	fill.bitmapId = bitmap;
	fill.matrix.hasScale = true;
	fill.matrix.scaleX = fill.matrix.scaleY = double(TWIPS) * PICTURE / bitmapSide;
	w.fill(fill);
	fixtures::SwfStyleChange start;
	start.moveTo = true;
	start.fill0 = 1;
	w.records().change(start).lineBy(side, 0).lineBy(0, side).lineBy(-side, 0).lineBy(0, -side);
	const uint16_t id = b.next();
	movie.tag(32, w.body(id));
	return id;
}

//! 0.1 s of a 16-bit tone at 11025 Hz, little-endian, ramped in and out.
std::vector<uint8_t> tone(double frequency, int frames)
{
	fixtures::ByteWriter out;
	for (int i = 0; i < frames; ++i)
	{
		const double ramp = std::fmin(1.0, std::fmin(i, frames - 1 - i) / 100.0);
		out.s16le(int16_t(std::lround(8000.0 * ramp * std::sin(2.0 * M_PI * frequency * i / 11025.0))));
	}
	return out.take();
}

// --- The script of its frame ---

//! new Color(box).setRGB(colour).
A paintBox(const Value& box, Rgb c)
{
	A a;
	run(a, call(construct({"Color"}, {box}), "setRGB", {number(rgb(c))}));
	return a;
}

//! One DefineButton2 record: the states it shows in (bits: 8 hit, 4 down, 2 over, 1 up), its character at a
//! depth, moved by (x, y) pixels, no colour change.
void buttonRecord(fixtures::ByteWriter& out, uint8_t states, uint16_t character, uint16_t depth, int x = 0, int y = 0)
{
	out.u8(states).u16le(character).u16le(depth);
	fixtures::BitWriter transform;
	fixtures::SwfMatrix m;
	m.translateX = x * TWIPS;
	m.translateY = y * TWIPS;
	fixtures::SwfWriter::matrix(transform, m);
	transform.align();
	transform.flushTo(out);
	out.u8(0x00); // colour transform: no terms, 0 bits
}

//! A DefineButton2 (tag 34) of 80 x 40 pixels: up, its left and right halves in two colours; over and down, one
//! colour each; its hit area the whole rectangle. Released over it, its condition action paints `box`.
uint16_t definedButton(ExtrasBuilder& b, fixtures::SwfWriter& movie, const std::string& box)
{
	const uint8_t HIT = 0x08, DOWN = 0x04, OVER = 0x02, UP = 0x01;
	fixtures::ByteWriter records;
	buttonRecord(records, UP, b.rectangle(40, 40, DEFINED_UP_LEFT), 1);
	buttonRecord(records, UP, b.rectangle(40, 40, DEFINED_UP_RIGHT), 2, 40, 0);
	buttonRecord(records, OVER, b.rectangle(80, 40, DEFINED_OVER), 3);
	buttonRecord(records, DOWN, b.rectangle(80, 40, DEFINED_DOWN), 4);
	buttonRecord(records, HIT, b.rectangle(80, 40, WHITE), 5);
	records.u8(0); // end of the records
	const std::vector<uint8_t> code = paintBox(variable(box), DEFINED_CONDITION).block();
	const uint16_t released = 0x0008;
	const uint16_t id = b.next();
	fixtures::ByteWriter body;
	body.u16le(id).u8(0);
	body.u16le(uint16_t(2 + records.data().size())); // from this field to the first condition
	body.bytes(records.data());
	body.u16le(0).u16le(released).bytes(code);
	movie.longTag(34, body.take());
	return id;
}

// Along the foot of the screen: the score's bars and text, the countdown, the hit test, the duplicate and the box
// the init action colours.
const char* const SCORE = "3142";
const int DIGITS = 4;
const int DIGIT_BAR_BOTTOM = 232, DIGIT_BAR_WIDTH = 10;
const double DIGIT_BAR_PER_UNIT = 6.5; // pixels of bar a unit of the digit, floored
const int COUNTDOWN_FROM = 5, COUNTDOWN_FRAMES = 6, COUNTDOWN_STEP_MS = 200, COUNTDOWN_BAR_PER_COUNT = 12,
          COUNTDOWN_BAR_AT_ZERO = 4;
const int HIT_X = 195, MISS_X = 250, HIT_Y = 110; // points in and beside the button's box (180..210, 90..130)
const int DUPLICATE_X = 328;

std::string digitBar(int i) { return "digit_" + std::to_string(i); }

//! The score split into digits: a bar a digit, floor(digit x 6.5) pixels tall on one baseline and
//! min(10, |-14|) wide, and the digits joined (the array's text) in a text field; traced as the log's
//! "extras score 3,1,4,2".
void splitScore(A& a)
{
	set(a, "score", text(SCORE));
	set(a, "digits", call(variable("score"), "split", {text("")}));
	set(a, "joined", call(variable("digits"), "toString", {}));
	setMember(a, variable("score_txt"), "text", variable("joined"));
	sum(text("extras score "), variable("joined"))(a);
	a.op(TRACE);
	const Value math = variable("Math");
	for (int i = 0; i < DIGITS; ++i)
	{
		const Value bar = variable(digitBar(i));
		set(a, "h", call(math, "floor", {product(call(variable("score"), "charAt", {number(i)}), number(DIGIT_BAR_PER_UNIT))}));
		setMember(a, bar, "_height", variable("h"));
		setMember(a, bar, "_y", difference(number(DIGIT_BAR_BOTTOM), variable("h")));
		setMember(a, bar, "_width", call(math, "min", {number(DIGIT_BAR_WIDTH), call(math, "abs", {number(-14)})}));
	}
}

//! A countdown from 5 to 0, a count every 6 frames of the bar's enterFrame: its text, and its bar 4 pixels and
//! 12 more a count. Beside it, a box shown only while "setInterval" (an object, a method's name, an interval) gave a
//! timer; this player's timers never call their method, so the count goes by frames.
void countDown(A& a)
{
	A tick;
	set(tick, "frames", sum(variable("frames"), number(1)));
	set(tick, "count",
	    call(variable("Math"), "max",
	         {number(0), difference(number(COUNTDOWN_FROM),
	                                call(variable("Math"), "floor", {arithmetic(DIVIDE, variable("frames"), number(COUNTDOWN_FRAMES))}))}));
	setMember(tick, variable("countdown_txt"), "text", variable("count"));
	setMember(tick, variable("countdown_bar"), "_width",
	          sum(number(COUNTDOWN_BAR_AT_ZERO), product(variable("count"), number(COUNTDOWN_BAR_PER_COUNT))));
	set(a, "frames", number(0));
	set(a, "count", number(COUNTDOWN_FROM));
	setMember(a, variable("countdown_txt"), "text", variable("count"));
	setMember(a, variable("countdown_bar"), "onEnterFrame", function({}, tick));
	set(a, "countdown", callFunction("setInterval", {variable("countdown_bar"), text("onEnterFrame"), number(COUNTDOWN_STEP_MS)}));
	setMember(a, variable("timer_box"), "_visible", variable("countdown"));
}

//! Green where the button's box holds the point, red where it does not: 0xCC0000 + hit x (0x00CC00 - 0xCC0000).
void paintByHitTest(A& a, const std::string& box, int x, int y)
{
	const Value hit = call(variable("pressed_box"), "hitTest", {number(x), number(y), boolean(true)});
	run(a, call(construct({"Color"}, {variable(box)}), "setRGB",
	            {sum(number(rgb(MISSED)), product(hit, number(rgb(HIT) - rgb(MISSED))))}));
}

A nativesScript()
{
	A a;
	splitScore(a);
	countDown(a);
	paintByHitTest(a, "hit_box", HIT_X, HIT_Y);
	paintByHitTest(a, "miss_box", MISS_X, HIT_Y);
	// The duplicate keeps its source's colour and goes right of it.
	run(a, call(variable("dup_box"), "duplicateMovieClip", {text("dup_copy"), number(300)}));
	setMember(a, variable("dup_copy"), "_x", number(DUPLICATE_X));
	// The colour the clip's init action left, which ran before this script.
	run(a, call(construct({"Color"}, {variable("init_box")}), "setRGB", {variable("initColour")}));
	return a;
}

//! The clip's init action (DoInitAction): it runs once, before the frame's own script.
std::vector<uint8_t> initAction(uint16_t sprite)
{
	A a;
	set(a, "initColour", number(rgb(INIT_ACTION)));
	fixtures::ByteWriter out;
	out.u16le(sprite).bytes(a.block());
	return out.take();
}

//! Colour, place and fill the boxes and texts through the builtin classes.
A frameScript()
{
	A a;
	// Color: the box becomes a blue no other box has.
	run(a, call(construct({"Color"}, {variable("color_box")}), "setRGB", {number(0x3366CC)}));
	// Transform and ColorTransform: white times (0.5, 1, 0) plus (0, 0, 96).
	setMember(a, construct({"flash", "geom", "Transform"}, {variable("transform_box")}), "colorTransform",
	          construct({"flash", "geom", "ColorTransform"},
	                    {number(0.5), number(1), number(0), number(1), number(0), number(0), number(96), number(0)}));
	// Matrix and Point: the box goes where the matrix takes the point (10, 0): doubled, then moved by (100, 240).
	set(a, "m", construct({"flash", "geom", "Matrix"}, {}));
	run(a, call(variable("m"), "scale", {number(2), number(1)}));
	run(a, call(variable("m"), "translate", {number(100), number(240)}));
	set(a, "at", call(variable("m"), "transformPoint", {construct({"flash", "geom", "Point"}, {number(10), number(0)})}));
	setMember(a, variable("matrix_box"), "_x", member(variable("at"), "x"));
	setMember(a, variable("matrix_box"), "_y", member(variable("at"), "y"));
	// Point's length: 50 pixels right of 120.
	setMember(a, variable("point_box"), "_x",
	          sum(number(120), member(construct({"flash", "geom", "Point"}, {number(30), number(40)}), "length")));
	setMember(a, variable("point_box"), "_y", number(240));
	// Math: x = round(sqrt(102400)) = 320, y = max(90, 40).
	setMember(a, variable("math_box"), "_x",
	          call(variable("Math"), "round", {call(variable("Math"), "sqrt", {number(102400)})}));
	setMember(a, variable("math_box"), "_y", call(variable("Math"), "max", {number(90), number(40)}));
	// The drawing methods: a yellow triangle with a white edge, its right angle at the top left.
	run(a, call(variable("this"), "createEmptyMovieClip", {text("drawn"), number(50)}));
	run(a, call(variable("drawn"), "lineStyle", {number(2), number(0xFFFFFF), number(100)}));
	run(a, call(variable("drawn"), "beginFill", {number(0xFFCC00), number(100)}));
	run(a, call(variable("drawn"), "moveTo", {number(220), number(90)}));
	run(a, call(variable("drawn"), "lineTo", {number(300), number(90)}));
	run(a, call(variable("drawn"), "lineTo", {number(220), number(150)}));
	run(a, call(variable("drawn"), "lineTo", {number(220), number(90)}));
	run(a, call(variable("drawn"), "endFill", {}));
	// AsBroadcaster: the listener it lists colours its box.
	set(a, "news", construct({"Object"}, {}));
	run(a, call(variable("AsBroadcaster"), "initialize", {variable("news")}));
	set(a, "painter", construct({"Object"}, {}));
	setMember(a, variable("painter"), "box", variable("broadcast_box"));
	A paint;
	run(paint, call(construct({"Color"}, {member(variable("this"), "box")}), "setRGB", {variable("c")}));
	setMember(a, variable("painter"), "paint", [&paint](A& v) { v.defineFunction("", {"c"}, paint); });
	run(a, call(variable("news"), "addListener", {variable("painter")}));
	// This player's broadcastMessage calls no listener: its movies call their listeners from the list.
	run(a, call(member(member(variable("news"), "_listeners"), "0"), "paint", {number(0xCC3399)}));
	// Key: the listener hears the keys too; no key is down when the screen opens, so the box stays put.
	run(a, call(variable("Key"), "addListener", {variable("painter")}));
	setMember(a, variable("key_box"), "_x", sum(number(440), call(variable("Key"), "getCode", {})));
	// TextFormat: the format's green on the field's text.
	set(a, "format", construct({"TextFormat"}, {}));
	setMember(a, variable("format"), "color", number(0x66FF33));
	run(a, call(variable("format_txt"), "setTextFormat", {variable("format")}));
	// attachMovie: the exported box, by its symbol.
	run(a, call(variable("this"), "attachMovie", {text(ATTACHED_SYMBOL), text("attached_box"), number(60)}));
	setMember(a, variable("attached_box"), "_x", number(290));
	setMember(a, variable("attached_box"), "_y", number(60));
	// HTML: a red word and a white one.
	setMember(a, variable("html_txt"), "htmlText",
	          text("<font color='#FF3366'>HTML</font> <b>text</b>"));
	// Date: today, written year-month-day (this player's Date takes no arguments).
	set(a, "day", construct({"Date"}, {}));
	setMember(a, variable("date_txt"), "text",
	          sum(sum(sum(call(variable("day"), "getFullYear", {}), text("-")),
	                  sum(call(variable("day"), "getMonth", {}), number(1))),
	              sum(text("-"), call(variable("day"), "getDate", {}))));
	// Selection: the focus goes to a field, which then shows whether it took it.
	setMember(a, variable("focus_txt"), "text",
	          sum(text("focus "), call(variable("Selection"), "setFocus", {variable("focus_txt")})));
	// The menu layer calls the "on_clicked" of the clip that holds a clicked character that is no clip itself:
	// here, the button defined as a button.
	a.defineFunction("on_clicked", {}, paintBox(variable("defined_box"), DEFINED_HANDLER));
	a.op(STOP);
	return a;
}
//! A box the movie exports (its script attaches it), one its own load event
//! colours, and one a removal tag takes away again.
void placeTagBoxes(ExtrasBuilder& b, fixtures::SwfWriter& movie, uint16_t& depth)
{
	movie.exportAssets({{b.box(20, 20, ATTACHED), ATTACHED_SYMBOL}});
	fixtures::SwfPlace loaded = movie_parts::placedAt(b.box(20, 20, WHITE), depth++, "load_box", 330, 60);
	fixtures::SwfClipEvent onLoad;
	onLoad.flags = CLIP_EVENT_LOAD;
	onLoad.code = paintBox(variable("this"), LOADED).block();
	loaded.clipActions = fixtures::SwfWriter::clipActions(8, {onLoad});
	movie.placeObject2(loaded);
	const uint16_t removedDepth = depth++;
	movie.placeObject2(movie_parts::placedAt(b.box(20, 20, REMOVED), removedDepth, "removed_box", 370, 60));
	movie.removeObject2(removedDepth);
}

//! A box placed off the screen that the movie's ActionScript 3 class moves beside the removed box's place: the
//! class is the root's (character 0), and its constructor runs on the root before the first frame plays.
void placeClassBox(ExtrasBuilder& b, fixtures::SwfWriter& movie, uint16_t& depth)
{
	const uint8_t GETLOCAL_0 = 0xD0, PUSHSCOPE = 0x30, GETPROPERTY = 0x66, PUSHINT = 0x2D, INITPROPERTY = 0x68,
	              RETURNVOID = 0x47;
	fixtures::AbcAssembler abc;
	fixtures::Avm2Code constructor;
	constructor.op(GETLOCAL_0).op(PUSHSCOPE);
	const struct
	{
		const char* property;
		int value;
	} moves[] = {{"_x", 396}, {"_y", 60}};
	for (const auto& move : moves)
		constructor.op(GETLOCAL_0)
			.op(GETPROPERTY, {abc.qname("class_box")})
			.op(PUSHINT, {abc.integer(move.value)})
			.op(INITPROPERTY, {abc.qname(move.property)});
	constructor.op(RETURNVOID);
	const uint32_t init = abc.method("ExtrasStage", constructor);
	abc.addClass("ExtrasStage", "", init, abc.method("cinit", fixtures::Avm2Code().op(RETURNVOID)));
	movie.doAbc("extras", abc.block()).symbolClass({{0, "ExtrasStage"}});
	movie.placeObject2(movie_parts::placedAt(b.box(20, 20, CLASS_BOX), depth++, "class_box", -100, 60));
}

//! A square seen through two masks, one inside the other: it shows only where both overlap.
void placeMaskedSquare(ExtrasBuilder& b, fixtures::SwfWriter& movie, uint16_t& depth)
{
	const uint16_t outerMaskDepth = depth++;
	fixtures::SwfPlace outerMask = movie_parts::placedAt(b.rectangle(40, 40, WHITE), outerMaskDepth, nullptr, 432, 100);
	outerMask.clipDepth = outerMaskDepth + 1;
	movie.placeObject2(outerMask);
	fixtures::SwfWriter masked(8, {}, 30.0, 1);
	fixtures::SwfPlace innerMask = movie_parts::placedAt(b.rectangle(40, 40, WHITE), 1, nullptr, 20, 20);
	innerMask.clipDepth = 2;
	masked.placeObject2(innerMask);
	masked.placeObject2(movie_parts::placedAt(b.rectangle(60, 60, MASKED), 2, nullptr)).showFrame();
	movie.placeObject2(movie_parts::placedAt(b.sprite(masked), depth++, nullptr, 432, 100));
}
//! Along the foot of the screen, what the natives' script fills: the score's bars and text, the countdown's text
//! and bar, the hit test's boxes, the box it duplicates and the one the init action colours, whose action this adds.
void placeNativesBoxes(ExtrasBuilder& b, fixtures::SwfWriter& movie, uint16_t& depth)
{
	for (int i = 0; i < DIGITS; ++i)
		movie.placeObject2(movie_parts::placedAt(b.box(DIGIT_BAR_WIDTH, 10, DIGIT_BAR), depth++, digitBar(i).c_str(),
		                                         10 + 14 * i, DIGIT_BAR_BOTTOM - 10));
	movie_parts::TextStyle style;
	style.size = 20;
	movie.placeObject2(movie_parts::placedAt(b.textField(120, 28, style), depth++, "score_txt", 70, 202));
	movie.placeObject2(movie_parts::placedAt(b.textField(30, 28, style), depth++, "countdown_txt", 150, 288));
	movie.placeObject2(movie_parts::placedAt(b.box(COUNTDOWN_BAR_AT_ZERO + COUNTDOWN_FROM * COUNTDOWN_BAR_PER_COUNT, 14, COUNTDOWN_BAR), depth++,
	                                         "countdown_bar", 184, 296));
	const struct
	{
		const char* name;
		Rgb colour;
		int x;
	} boxes[] = {{"hit_box", WHITE, 252}, {"miss_box", WHITE, 276}, {"dup_box", DUPLICATED, 300}};
	for (const auto& box : boxes)
		movie.placeObject2(movie_parts::placedAt(b.box(20, 20, box.colour), depth++, box.name, box.x, 292));
	movie.placeObject2(movie_parts::placedAt(b.box(8, 8, TIMER), depth++, "timer_box", 184, 284));
	const uint16_t initBox = b.box(20, 20, WHITE);
	movie.tag(59, initAction(initBox));
	movie.placeObject2(movie_parts::placedAt(initBox, depth++, "init_box", 352, 292));
}
} // namespace

void addExtrasMovie(DemoFolder& folder)
{
	fixtures::SwfWriter movie(8, {0, 480 * TWIPS, 0, 320 * TWIPS}, 30.0, 1);
	movie.setBackgroundColor(BACKGROUND.r, BACKGROUND.g, BACKGROUND.b);
	ExtrasBuilder b(movie);
	b.font();
	uint16_t depth = 1;
	movie.placeObject2(movie_parts::placedAt(b.rectangle(480, 320, BACKGROUND), depth++, nullptr));

	// The pictures, left to right along the top.
	const uint16_t pictures[] = {losslessPicture(b, movie), alphaPicture(b, movie), palettePicture(b, movie),
	                             nativePicture(b, movie)};
	for (int i = 0; i < 4; ++i)
		movie.placeObject2(movie_parts::placedAt(pictureShape(b, movie, pictures[i]), depth++, nullptr, 20 + 60 * i, 20));
	// The lossless picture once more at the top right, through a shape of its own as every picture is placed.
	movie.placeObject2(movie_parts::placedAt(pictureShape(b, movie, pictures[0]), depth++, nullptr, 425, 36));
	// The JPEG picture, stretched to the others' size.
	movie.placeObject2(movie_parts::placedAt(pictureShape(b, movie, jpegPicture(b, movie), JPEG_SIDE), depth++, nullptr, 352, 4));

	// The morph halfway: a purple 60 x 40 rectangle.
	fixtures::SwfPlace halfway = movie_parts::placedAt(morph(b, movie), depth++, nullptr, 20, 90);
	halfway.ratio = 32768;
	movie.placeObject2(halfway);

	placeTagBoxes(b, movie, depth);
	placeClassBox(b, movie, depth);
	placeMaskedSquare(b, movie, depth);

	// Static text below the button, in a font of its own glyph outlines.
	movie.placeObject2(movie_parts::placedAt(staticText(b, movie, blockFont(b, movie)), depth++, nullptr, 100, 135));

	// A gradient under the drawn triangle's slope.
	movie.placeObject2(movie_parts::placedAt(gradientCard(b, movie), depth++, nullptr, 310, 125));

	// The button turns the box beside it orange.
	movie.placeObject2(movie_parts::placedAt(b.box(30, 40, WHITE), depth++, "pressed_box", 180, 90));
	movie.placeObject2(button(b, paintBox(variable("_parent.pressed_box"), PRESSED), depth++, "btn_paint", 90, 90));
	// The button defined as a button, and the box its click paints.
	movie.placeObject2(movie_parts::placedAt(b.box(20, 20, WHITE), depth++, "defined_box", 405, 8));
	movie.placeObject2(movie_parts::placedAt(definedButton(b, movie, "defined_box"), depth++, "btn_defined", 262, 10));

	// The boxes the script moves and colours.
	const struct
	{
		const char* name;
		int width, height, x, y;
	} boxes[] = {{"math_box", 20, 20, 0, 0},       {"color_box", 40, 40, 20, 240},  {"transform_box", 40, 40, 70, 240},
	             {"matrix_box", 20, 20, 0, 0},      {"point_box", 20, 20, 0, 0},     {"broadcast_box", 40, 40, 380, 90},
	             {"key_box", 20, 20, 0, 0}};
	for (const auto& box : boxes)
		movie.placeObject2(movie_parts::placedAt(b.box(box.width, box.height, WHITE), depth++, box.name, box.x, box.y));

	// A card under each filter, and the script's texts.
	placeFilteredCard(b, movie, glowFilter(), depth++, 30, 170);
	placeFilteredCard(b, movie, dropShadowFilter(), depth++, 150, 170);
	placeFilteredCard(b, movie, blurFilter(), depth++, 270, 170);
	// A text under a glow: the text itself shows, and the glow around it.
	movie_parts::TextStyle glowing;
	glowing.size = 20;
	glowing.text = "GLOW";
	placeFiltered(b, movie, b.textField(80, 28, glowing), glowFilter(), depth++, 390, 240);
	const struct
	{
		const char* name;
		const char* text;
		bool html;
		int x, y;
	} fields[] = {{"html_txt", "", true, 360, 170}, {"format_txt", "FORMAT", false, 210, 230},
	              {"date_txt", "", false, 210, 262}, {"focus_txt", "", false, 20, 292}};
	for (const auto& field : fields)
	{
		movie_parts::TextStyle style;
		style.size = 20;
		style.html = field.html;
		style.text = field.text;
		movie.placeObject2(movie_parts::placedAt(b.textField(field.html ? 110 : 160, 28, style), depth++, field.name,
		                                         field.x, field.y));
	}

	placeNativesBoxes(b, movie, depth);

	// A short tone as the screen opens, and a lower one streamed along the frame.
	const uint16_t sound = b.next();
	const std::vector<uint8_t> opening = tone(880.0, 1102);
	movie.defineSound(sound, 3, 1, true, false, uint32_t(opening.size() / 2), opening);
	movie.startSound(sound, false);
	movie.soundStreamHead(3, 1, false, 368);
	movie.soundStreamBlock(tone(440.0, 368));

	movie.tag(12, frameScript().block()).tag(12, nativesScript().block()).showFrame().end();
	// Compressed, as a movie the menus load may be.
	folder.add("extras.swf", movie.cws());
}
