// Test helpers of the text subsystem: movie font names routed to DejaVu through the host's font hook,
// and a renderer whose atlas textures keep their pixels.
#ifndef SWF_TESTS_TEXT_TEXT_TEST_SUPPORT_H
#define SWF_TESTS_TEXT_TEXT_TEST_SUPPORT_H

#include "../display/recording_render_handler.h"
#include "display/render_handler.h"
#include "text/fontfile.h"

#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace text_test
{
const char k_dejavu_sans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char k_dejavu_bold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

//! The host's font table while it lives: "Arial" is DejaVu Sans (bold: DejaVu Sans Bold); other names
//! map as set in paths(); names not there are not found.
class font_routes
{
public:
	font_routes()
	{
		paths().clear();
		paths()["Arial"] = k_dejavu_sans;
		paths()["ArialB"] = k_dejavu_bold;
		calls() = 0;
		swf::register_fontfile_callback(&font_routes::route);
	}
	~font_routes() { swf::register_fontfile_callback(nullptr); }

	static std::map<std::string, std::string>& paths()
	{
		static std::map<std::string, std::string> s_paths;
		return s_paths;
	}
	static int& calls()
	{
		static int s_calls = 0;
		return s_calls;
	}

private:
	static bool route(const char* name, bool bold, bool, char* path, int size)
	{
		++calls();
		auto found = paths().find(std::string(name) + (bold ? "B" : ""));
		if (found == paths().end())
			found = paths().find(name);
		if (found == paths().end())
			return false;
		std::snprintf(path, size_t(size), "%s", found->second.c_str());
		return true;
	}
};

//! Installs the recording renderer while it lives.
struct installed_renderer
{
	installed_renderer() { swf::set_render_handler(&handler); }
	~installed_renderer() { swf::set_render_handler(nullptr); }
	recording_render_handler handler;
};
//! A glyph outline without styles: an 800-unit square standing on the baseline at the origin, filled
//! with the text's fill.
inline std::vector<uint8_t> square_outline()
{
	fixtures::ShapeWriter square(22);
	fixtures::SwfStyleChange start;
	start.moveTo = true;
	start.x = 0;
	start.y = -800;
	start.fill1 = 1;
	square.records().change(start).lineBy(800, 0).lineBy(0, 800).lineBy(-800, 0).lineBy(0, -800);
	return square.glyph();
}

//! A kerning record of a font: the pair of codes, left first, and the adjustment in font units.
struct kerning
{
	uint16_t left, right;
	int16_t adjustment;
};

//! DefineFont2 with layout: one 800-unit square outline per code, standing on the baseline at the
//! origin (x 0..800, y -800..0), with the given advances; wide codes, layout (ascent 800, descent 200,
//! leading 0) and the kerning pairs.
inline std::vector<uint8_t> outline_font(uint16_t id, const char* name, const std::vector<uint16_t>& codes,
                                         const std::vector<int16_t>& advances, const std::vector<kerning>& pairs = {})
{
	const std::vector<uint8_t> outline = square_outline();
	const int n = int(codes.size());
	fixtures::ByteWriter w;
	w.u16le(id).u8(0x80 | 0x04).u8(0).u8(uint8_t(std::string(name).size())).text(name).u16le(uint16_t(n));
	const int table = (n + 1) * 2;
	for (int i = 0; i < n; ++i)
		w.u16le(uint16_t(table + i * int(outline.size())));
	w.u16le(uint16_t(table + n * int(outline.size())));
	for (int i = 0; i < n; ++i)
		w.bytes(outline);
	for (uint16_t c : codes)
		w.u16le(c);
	w.s16le(800).s16le(200).s16le(0);
	for (int16_t a : advances)
		w.s16le(a);
	for (int i = 0; i < n; ++i)
		w.u8(0);
	w.u16le(uint16_t(pairs.size()));
	for (const kerning& k : pairs)
		w.u16le(k.left).u16le(k.right).s16le(k.adjustment);
	return w.data();
}

//! One run of a static text record: its style changes and its glyphs.
struct text_run
{
	int font = -1; // < 0: no font in the style record
	int height = 0;
	bool has_color = false;
	uint8_t r = 0, g = 0, b = 0, a = 255;
	bool has_x = false, has_y = false;
	int16_t x = 0, y = 0;
	std::vector<std::pair<uint32_t, int32_t>> glyphs; // index, advance
};

//! DefineText (11) or DefineText2 (33) with an empty bounds rectangle and identity matrix.
inline std::vector<uint8_t> define_text(uint16_t id, uint16_t tag, const std::vector<text_run>& runs)
{
	const int glyph_bits = 8, advance_bits = 16;
	fixtures::ByteWriter w;
	w.u16le(id);
	fixtures::BitWriter head;
	fixtures::SwfWriter::rect(head, {0, 4000, 0, 1000, -1});
	head.align();
	fixtures::SwfWriter::matrix(head, {});
	head.flushTo(w);
	w.u8(uint8_t(glyph_bits)).u8(uint8_t(advance_bits));
	for (const text_run& run : runs)
	{
		const uint8_t flags = uint8_t(0x80 | (run.font >= 0 ? 0x08 : 0) | (run.has_color ? 0x04 : 0) |
		                              (run.has_y ? 0x02 : 0) | (run.has_x ? 0x01 : 0));
		w.u8(flags);
		if (run.font >= 0)
			w.u16le(uint16_t(run.font));
		if (run.has_color)
		{
			w.u8(run.r).u8(run.g).u8(run.b);
			if (tag == 33)
				w.u8(run.a);
		}
		if (run.has_x)
			w.s16le(run.x);
		if (run.has_y)
			w.s16le(run.y);
		if (run.font >= 0)
			w.u16le(uint16_t(run.height));
		w.u8(uint8_t(run.glyphs.size()));
		fixtures::BitWriter bits;
		for (const auto& g : run.glyphs)
			bits.ub(g.first, glyph_bits).sb(g.second, advance_bits);
		bits.flushTo(w);
	}
	w.u8(0);
	return w.data();
}
} // namespace text_test

#endif
