// Shapes written with the fixtures writer and read back, shared by the shape tests.
#ifndef SWF_TESTS_DISPLAY_SHAPE_FIXTURES_H
#define SWF_TESTS_DISPLAY_SHAPE_FIXTURES_H

#include "base/rt_file.h"
#include "base/stream.h"
#include "display/mesh.h"
#include "display/shape_character_def.h"
#include "fixtures/ShapeWriter.h"

#include <cmath>
#include <memory>
#include <vector>

namespace shape_test
{
inline fixtures::SwfFillStyle solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
	fixtures::SwfFillStyle f;
	f.color.r = r;
	f.color.g = g;
	f.color.b = b;
	f.color.a = a;
	return f;
}

inline fixtures::SwfStyleChange move_with_fill(int32_t x, int32_t y, int32_t fill0)
{
	fixtures::SwfStyleChange c;
	c.moveTo = true;
	c.x = x;
	c.y = y;
	c.fill0 = fill0;
	return c;
}

//! A clockwise (on screen) square of side `side` at (x, y).
inline void square(fixtures::ShapeRecords& r, int32_t x, int32_t y, int32_t side, int32_t fill0)
{
	r.change(move_with_fill(x, y, fill0)).lineBy(side, 0).lineBy(0, side).lineBy(-side, 0).lineBy(0, -side);
}

//! The same square the other way round.
inline void square_reversed(fixtures::ShapeRecords& r, int32_t x, int32_t y, int32_t side, int32_t fill0)
{
	r.change(move_with_fill(x, y, fill0)).lineBy(0, side).lineBy(side, 0).lineBy(0, -side).lineBy(-side, 0);
}

//! A circle of eight quadratic edges around (cx, cy), radius r, on integer twips.
inline void circle(fixtures::ShapeRecords& out, int32_t cx, int32_t cy, double r, int32_t fill0)
{
	const double pi = 3.14159265358979323846;
	auto at = [&](double angle, double radius, int32_t* x, int32_t* y) {
		*x = cx + int32_t(std::lround(radius * std::cos(angle)));
		*y = cy + int32_t(std::lround(radius * std::sin(angle)));
	};
	int32_t px, py;
	at(0.0, r, &px, &py);
	out.change(move_with_fill(px, py, fill0));
	for (int k = 0; k < 8; ++k)
	{
		int32_t ctlx, ctly, ax, ay;
		at((k + 0.5) * pi / 4, r / std::cos(pi / 8), &ctlx, &ctly);
		at((k + 1) * pi / 4, r, &ax, &ay);
		out.curveBy(ctlx - px, ctly - py, ax - ctlx, ay - ctly);
		px = ax;
		py = ay;
	}
}

inline fixtures::SwfRect box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
	fixtures::SwfRect r;
	r.xMin = x0;
	r.yMin = y0;
	r.xMax = x1;
	r.yMax = y1;
	return r;
}

//! Reads a shape tag body (character id first) as the tag loader does.
inline std::unique_ptr<swf::shape_character_def> read_shape(const std::vector<uint8_t>& body, int tag_type,
                                                            bool with_style = true)
{
	std::vector<uint8_t> bytes = body;
	swf::rt_file file(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data());
	swf::stream in(&file);
	if (with_style)
		in.read_u16();
	std::unique_ptr<swf::shape_character_def> shape(new swf::shape_character_def(nullptr));
	shape->read(&in, tag_type, with_style, nullptr);
	return shape;
}

inline std::vector<uint8_t> square_body()
{
	fixtures::ShapeWriter w(2);
	w.bounds(box(-100, -100, 2100, 2100)).fill(solid(255, 0, 0));
	square(w.records(), 0, 0, 2000, 1);
	return w.body(1);
}

inline std::vector<uint8_t> circle_body()
{
	fixtures::ShapeWriter w(22);
	w.bounds(box(-2100, -2100, 2100, 2100)).fill(solid(0, 255, 0));
	circle(w.records(), 0, 0, 2000, 1);
	return w.body(2);
}

inline std::vector<uint8_t> square_with_hole_body()
{
	fixtures::ShapeWriter w(32);
	w.bounds(box(-100, -100, 2100, 2100)).fill(solid(0, 0, 255, 128));
	square(w.records(), 0, 0, 2000, 1);
	square_reversed(w.records(), 500, 500, 1000, 1);
	return w.body(3);
}

//! A square in fill 1, then NewStyles with one fill and one line, and a second square in the new fill.
inline std::vector<uint8_t> new_styles_body()
{
	fixtures::ShapeWriter w(22);
	w.bounds(box(-100, -100, 4100, 2100)).fill(solid(255, 0, 0));
	square(w.records(), 0, 0, 1500, 1);
	fixtures::SwfStyleChange c;
	c.newStyles = true;
	c.fills.push_back(solid(0, 0, 255));
	fixtures::SwfLineStyle line;
	line.width = 40;
	c.lines.push_back(line);
	w.records().change(c);
	fixtures::SwfStyleChange s = move_with_fill(2500, 500, 1);
	s.line = 1;
	w.records().change(s).lineBy(1500, 0).lineBy(0, 1500).lineBy(-1500, 0).lineBy(0, -1500);
	return w.body(4);
}
//! The triangles a mesh draws, three x, y pairs each: those of its strip that have an area, then its list.
inline std::vector<float> mesh_triangles(const swf::mesh& m)
{
	std::vector<float> out;
	const swf::array<float>& strip = m.m_triangle_strip;
	for (int i = 0; i + 6 <= strip.size(); i += 2)
	{
		const float* t = &strip[i];
		if ((t[2] - t[0]) * (t[5] - t[1]) - (t[3] - t[1]) * (t[4] - t[0]) != 0.0f)
			out.insert(out.end(), t, t + 6);
	}
	out.insert(out.end(), m.m_triangle_list.data(), m.m_triangle_list.data() + m.m_triangle_list.size());
	return out;
}
} // namespace shape_test

#endif
