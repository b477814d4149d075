// The triangles of tessellated shapes against a scan-line reference of the outlines themselves, on seeded
// random shapes: rings with holes and islands side by side, each drawn clockwise or counter-clockwise (so
// its fill is on the one side or the other) and in fill styles of its own.
#include "display/mesh_set.h"
#include "display/shape_character_def.h"
#include "shape_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
struct pt
{
	double x, y;
};
typedef std::vector<pt> polygon;

//! A simple polygon around the centre: one vertex in each of n equal sectors, radii in [r0, r1). With n at
//! least 12 no two neighbours are a third of a turn apart, so every edge stays farther from the centre than
//! 0.866 r0 (cos 30 degrees): the bands the rings use below keep outer outline, hole and island apart.
polygon random_star(std::mt19937& rng, pt centre, double r0, double r1)
{
	const double pi = 3.14159265358979323846;
	std::uniform_real_distribution<double> unit(0.0, 1.0);
	int n = 12 + int(rng() % 8);
	polygon p;
	for (int i = 0; i < n; ++i)
	{
		double a = (i + unit(rng)) * 2 * pi / n;
		double r = r0 + unit(rng) * (r1 - r0);
		p.push_back(pt{std::round(centre.x + r * std::cos(a)), std::round(centre.y + r * std::sin(a))});
	}
	return p;
}

//! Clockwise on screen (y down) as built; counter-clockwise reversed.
polygon oriented(polygon p, bool clockwise)
{
	if (!clockwise)
		std::reverse(p.begin(), p.end());
	return p;
}

//! A closed path through the polygon whose inside has the (1-based) style: fill1 of a clockwise outline on
//! screen, fill0 of a counter-clockwise one (the style on the left of the way the edges run); the outside gets
//! outside_style.
swf::path outline(const polygon& p, bool clockwise, int inside_style, int outside_style)
{
	int fill0 = clockwise ? outside_style : inside_style;
	int fill1 = clockwise ? inside_style : outside_style;
	swf::path path(float(p[0].x), float(p[0].y), fill0, fill1, 0);
	for (size_t i = 1; i <= p.size(); ++i)
	{
		const pt& v = p[i % p.size()];
		path.m_edges.push_back(swf::edge(float(v.x), float(v.y), float(v.x), float(v.y)));
	}
	return path;
}

//! Even-odd crossing test along the scan line through the point: inside a simple polygon or not.
bool inside(const polygon& p, double x, double y)
{
	bool in = false;
	for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
		if ((p[i].y > y) != (p[j].y > y) && x < p[j].x + (y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y))
			in = !in;
	return in;
}

double distance_to_outline(const polygon& p, double x, double y)
{
	double best = 1e30;
	for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
	{
		double dx = p[i].x - p[j].x, dy = p[i].y - p[j].y;
		double t = std::max(0.0, std::min(1.0, ((x - p[j].x) * dx + (y - p[j].y) * dy) / (dx * dx + dy * dy)));
		best = std::min(best, std::hypot(x - p[j].x - t * dx, y - p[j].y - t * dy));
	}
	return best;
}

//! One ring: outer outline of style a with a hole, in which an island of style b lies.
struct ring
{
	polygon outer, hole, island;
	int a, b;

	//! 0-based style at the point, -1 for none.
	int style_at(double x, double y) const
	{
		if (inside(island, x, y))
			return b - 1;
		if (inside(outer, x, y) && !inside(hole, x, y))
			return a - 1;
		return -1;
	}
	double distance_to_edges(double x, double y) const
	{
		return std::min({distance_to_outline(outer, x, y), distance_to_outline(hole, x, y),
		                 distance_to_outline(island, x, y)});
	}
};

const int k_cells = 3; // rings per row and column
const double k_cell = 400;

std::vector<ring> random_rings(unsigned seed, swf::shape_character_def* shape)
{
	std::mt19937 rng(seed);
	std::vector<ring> rings;
	for (int c = 0; c < k_cells * k_cells; ++c)
	{
		if (rng() % 4 == 0)
			continue; // a gap: spans across it stay empty
		pt centre{k_cell * (c % k_cells) + k_cell / 2, k_cell * (c / k_cells) + k_cell / 2};
		ring r;
		r.outer = random_star(rng, centre, 150, 195); // edges beyond 129
		r.hole = random_star(rng, centre, 75, 125); // edges beyond 64
		r.island = random_star(rng, centre, 15, 60);
		r.a = 1 + int(rng() % 3);
		r.b = 1 + int(rng() % 3);
		bool cw[3] = {rng() % 2 == 0, rng() % 2 == 0, rng() % 2 == 0};
		shape->m_paths.push_back(outline(oriented(r.outer, cw[0]), cw[0], r.a, 0));
		shape->m_paths.push_back(outline(oriented(r.hole, cw[1]), cw[1], 0, r.a));
		shape->m_paths.push_back(outline(oriented(r.island, cw[2]), cw[2], r.b, 0));
		rings.push_back(r);
	}
	return rings;
}

struct coverage
{
	explicit coverage(int side) : side(side), styles(size_t(side * side), 0u) {}
	double sample(int i) const { return (i + 0.37) * (k_cells * k_cell) / side; }
	int side;
	std::vector<unsigned> styles; // one bit per fill style whose triangles cover the sample point
};

double cross(double ax, double ay, double bx, double by, double px, double py)
{
	return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

//! Marks the sample points each triangle of the list covers (edges included) with the style's bit.
void rasterize(const std::vector<float>& list, int style, coverage* cov)
{
	const double step = (k_cells * k_cell) / cov->side;
	for (size_t t = 0; t + 6 <= list.size(); t += 6)
	{
		const float* v = &list[t];
		double x0 = std::min({v[0], v[2], v[4]}), x1 = std::max({v[0], v[2], v[4]});
		double y0 = std::min({v[1], v[3], v[5]}), y1 = std::max({v[1], v[3], v[5]});
		for (int j = std::max(0, int(y0 / step) - 1); j < cov->side && cov->sample(j) <= y1; ++j)
			for (int i = std::max(0, int(x0 / step) - 1); i < cov->side && cov->sample(i) <= x1; ++i)
			{
				double px = cov->sample(i), py = cov->sample(j);
				double a = cross(v[0], v[1], v[2], v[3], px, py), b = cross(v[2], v[3], v[4], v[5], px, py),
				       c = cross(v[4], v[5], v[0], v[1], px, py);
				if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0))
					cov->styles[size_t(j * cov->side + i)] |= 1u << style;
			}
	}
}
} // namespace

TEST(RandomShapeCoverage, TrianglesCoverExactlyWhatTheOutlinesEnclose)
{
	for (unsigned seed = 1; seed <= 8; ++seed)
	{
		swf::shape_character_def shape(nullptr);
		std::vector<ring> rings = random_rings(seed, &shape);
		swf::mesh_set set(&shape, 1.0f);
		ASSERT_EQ(set.m_layers.size(), 1);
		coverage cov(200);
		const swf::mesh_set::layer& layer = set.m_layers[0];
		for (int style = 0; style < layer.m_meshes.size(); ++style)
			if (layer.m_meshes[style] != nullptr)
			{
				rasterize(shape_test::mesh_triangles(*layer.m_meshes[style]), style, &cov);
			}
		int checked = 0, filled = 0, wrong = 0;
		for (int j = 0; j < cov.side; ++j)
			for (int i = 0; i < cov.side; ++i)
			{
				double x = cov.sample(i), y = cov.sample(j);
				int expected = -1;
				bool near_edge = false;
				for (const ring& each : rings)
				{
					near_edge = near_edge || each.distance_to_edges(x, y) < 0.5;
					if (expected < 0)
						expected = each.style_at(x, y);
				}
				if (near_edge)
					continue;
				++checked;
				unsigned want = expected < 0 ? 0u : 1u << expected;
				filled += want != 0 ? 1 : 0;
				if (cov.styles[size_t(j * cov.side + i)] != want)
					++wrong;
			}
		EXPECT_EQ(wrong, 0) << "seed " << seed << ", " << checked << " points checked";
		EXPECT_GT(filled, checked / 10) << "seed " << seed;
	}
}
