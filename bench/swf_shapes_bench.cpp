// Mesh-set builds of shapes of growing edge counts (at the tolerance of one pixel at scale 1), and ear clipping of a boundary with many holes.
#include "display/ear_clip_triangulate.h"
#include "display/mesh_set.h"
#include "display/shape_character_def.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
//! Rows of filled circles of eight curves each, as a page of icons or glyphs: edge_count edges in all.
void build_circles(swf::shape_character_def* shape, int edge_count)
{
	const double pi = 3.14159265358979323846;
	int circles = edge_count / 8;
	int per_row = int(std::ceil(std::sqrt(double(circles))));
	for (int c = 0; c < circles; ++c)
	{
		float cx = float((c % per_row) * 500), cy = float((c / per_row) * 500);
		swf::path p(cx + 200, cy, 1, 0, 0);
		for (int k = 1; k <= 8; ++k)
		{
			double mid = (k - 0.5) * pi / 4, end = k * pi / 4;
			p.m_edges.push_back(swf::edge(cx + float(216 * std::cos(mid)), cy + float(216 * std::sin(mid)),
			                              cx + float(200 * std::cos(end)), cy + float(200 * std::sin(end))));
		}
		shape->m_paths.push_back(p);
	}
}

void BM_MeshSetBuild(benchmark::State& state)
{
	swf::shape_character_def shape(nullptr);
	build_circles(&shape, int(state.range(0)));
	for (auto _ : state)
	{
		swf::mesh_set set(&shape, 15.0f);
		benchmark::DoNotOptimize(set.m_layers.size());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeshSetBuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

//! A square boundary (counter-clockwise, y up) with a grid of square holes (clockwise).
std::vector<swf::array<float> > holed_square(int holes)
{
	int side = int(std::ceil(std::sqrt(double(holes))));
	float size = float(side * 100 + 100);
	std::vector<swf::array<float> > paths(1);
	for (float v : {0.0f, 0.0f, size, 0.0f, size, size, 0.0f, size})
		paths[0].push_back(v);
	for (int k = 0; k < holes; ++k)
	{
		float x = float(100 + (k % side) * 100), y = float(100 + (k / side) * 100);
		swf::array<float> hole;
		for (float v : {x, y, x, y + 50, x + 50, y + 50, x + 50, y})
			hole.push_back(v);
		paths.push_back(hole);
	}
	return paths;
}

void BM_EarClipHoles(benchmark::State& state)
{
	std::vector<swf::array<float> > paths = holed_square(int(state.range(0)));
	for (auto _ : state)
	{
		swf::array<float> triangles;
		swf::ear_clip_triangulate::compute(&triangles, int(paths.size()), paths.data(), -1, nullptr);
		benchmark::DoNotOptimize(triangles.size());
	}
}
BENCHMARK(BM_EarClipHoles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace
