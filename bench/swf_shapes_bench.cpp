// Mesh-set builds of shapes of growing edge counts (at the tolerance of one pixel at scale 1), and ear clipping of a
// boundary with many holes; both also against earcut (the JavaScript library, run by node) on the same outlines.
#include "PeerComparison.h"
#include "display/ear_clip_triangulate.h"
#include "display/flatten_curve.h"
#include "display/mesh_set.h"
#include "display/shape_character_def.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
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

//! One polygon for earcut: its outline then its holes, x and y of each vertex, and where each hole starts.
struct outline_with_holes
{
	std::vector<float> coords;
	std::vector<int> hole_starts; // in vertices
};

//! What earcut made of the polygons: the fastest pass over all of them and the triangle count.
struct peer_result
{
	double ms = 0;
	long triangles = 0;
};

std::string earcut_module()
{
	FILE* npm = popen("npm root -g 2>/dev/null", "r");
	if (!npm)
		return "";
	char line[4096] = "";
	bool read = fgets(line, sizeof line, npm) != nullptr;
	pclose(npm);
	std::string root = read ? std::string(line, strcspn(line, "\n")) : "";
	std::string module = root + "/earcut/src/earcut.js";
	return access(module.c_str(), R_OK) == 0 ? module : "";
}

//! Triangulates every polygon with earcut under node (compiler on: the library as it is used), after passes
//! that let the compiler settle; the fastest of 15 timed passes (on a shared machine the fastest is the one
//! least disturbed, and ours is taken the same way). ms stays 0 when earcut or node is missing.
peer_result earcut_in_node(const std::vector<outline_with_holes>& polygons)
{
	peer_result result;
	const std::string module = earcut_module();
	if (module.empty())
		return result;
	char path[] = "/tmp/earcut-peer-XXXXXX";
	int fd = mkstemp(path);
	if (fd < 0)
		return result;
	close(fd);
	{
		std::ofstream out(path);
		out << "[";
		for (size_t p = 0; p < polygons.size(); ++p)
		{
			out << (p ? "," : "") << "{\"coords\":[";
			for (size_t i = 0; i < polygons[p].coords.size(); ++i)
				out << (i ? "," : "") << polygons[p].coords[i];
			out << "],\"holes\":[";
			for (size_t i = 0; i < polygons[p].hole_starts.size(); ++i)
				out << (i ? "," : "") << polygons[p].hole_starts[i];
			out << "]}";
		}
		out << "]";
	}
	const std::string script =
		"import fs from \"fs\"; const { default: earcut } = await import(process.argv[1]);"
		" const polygons = JSON.parse(fs.readFileSync(process.argv[2], \"utf8\"));"
		" const pass = () => { let n = 0; for (const p of polygons) n += earcut(p.coords, p.holes).length / 3; return n; };"
		" let triangles = 0; for (let k = 0; k < 30; k++) triangles = pass(); const times = [];"
		" for (let k = 0; k < 15; k++) { const t0 = process.hrtime.bigint(); pass();"
		" times.push(Number(process.hrtime.bigint() - t0) / 1e6); }"
		" times.sort((a, b) => a - b); console.log(times[0], triangles);";
	FILE* node = popen(("node --input-type=module -e '" + script + "' " + module + " " + path + " 2>/dev/null").c_str(), "r");
	if (node)
	{
		if (fscanf(node, "%lf %ld", &result.ms, &result.triangles) != 2)
			result.ms = 0;
		if (pclose(node) != 0)
			result.ms = 0;
	}
	unlink(path);
	return result;
}

std::vector<float> s_flattened;
void collect_flattened(float x, float y)
{
	s_flattened.push_back(x);
	s_flattened.push_back(y);
}

//! The outlines of the shape's paths flattened as the tessellator flattens them, one polygon per path.
std::vector<outline_with_holes> flattened_paths(const swf::shape_character_def& shape, float tolerance)
{
	std::vector<outline_with_holes> polygons;
	swf::reset_curve_piece_budget();
	for (int p = 0; p < shape.m_paths.size(); ++p)
	{
		const swf::path& path = shape.m_paths[p];
		s_flattened.assign({path.m_ax, path.m_ay});
		for (int e = 0; e < path.m_edges.size(); ++e)
		{
			const swf::edge& edge = path.m_edges[e];
			const float x = s_flattened[s_flattened.size() - 2], y = s_flattened.back();
			if (edge.is_straight())
				collect_flattened(edge.m_ax, edge.m_ay);
			else
				swf::flatten_curve(x, y, edge.m_cx, edge.m_cy, edge.m_ax, edge.m_ay, tolerance, collect_flattened);
		}
		s_flattened.resize(s_flattened.size() - 2); // the closing point repeats the first
		polygons.push_back(outline_with_holes{s_flattened, {}});
	}
	return polygons;
}

long triangles_of(const swf::mesh_set& set)
{
	long triangles = 0;
	for (int l = 0; l < set.m_layers.size(); ++l)
		for (int m = 0; m < set.m_layers[l].m_meshes.size(); ++m)
			if (const swf::mesh* mesh = set.m_layers[l].m_meshes[m])
				triangles += mesh->m_triangle_list.size() / 6 + std::max(0, mesh->m_triangle_strip.size() / 2 - 2);
	return triangles;
}

//! The fastest iteration, as the peer's fastest pass.
template <class Run>
double fastest_ms_of_iterations(benchmark::State& state, Run run)
{
	std::vector<double> rounds;
	for (auto _ : state)
	{
		const auto start = std::chrono::steady_clock::now();
		run();
		rounds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
	}
	return rounds.empty() ? 0.0 : *std::min_element(rounds.begin(), rounds.end());
}

void report_against_earcut(benchmark::State& state, double ours_ms, long ours_triangles, const peer_result& peer,
                           double per)
{
	if (peer.ms <= 0)
		return state.SkipWithError("earcut could not be run under node (scripts/install-deps installs it)");
	state.counters["ours_ms"] = ours_ms;
	state.counters["earcut_ms"] = peer.ms;
	reportRatioToPeer(state, ours_ms, peer.ms);
	state.counters["triangles_per_item"] = double(ours_triangles) / per;
	state.counters["earcut_triangles_per_item"] = double(peer.triangles) / per;
}

//! Mesh-set build of rows of circles (10,000 edges: 1,250 circles of eight curves) against earcut on each
//! circle's outline as the build flattens it; items are circles.
void BM_MeshSetAgainstEarcut(benchmark::State& state)
{
	const float tolerance = 15.0f;
	swf::shape_character_def shape(nullptr);
	build_circles(&shape, int(state.range(0)));
	long triangles = 0;
	const double ours = fastest_ms_of_iterations(state, [&] {
		swf::mesh_set set(&shape, tolerance);
		triangles = triangles_of(set);
	});
	report_against_earcut(state, ours, triangles, earcut_in_node(flattened_paths(shape, tolerance)),
	                      double(shape.m_paths.size()));
}
BENCHMARK(BM_MeshSetAgainstEarcut)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

//! Ear clipping of the square with a grid of square holes against earcut on the same boundary and holes;
//! items are holes.
void BM_EarClipHolesAgainstEarcut(benchmark::State& state)
{
	std::vector<swf::array<float> > paths = holed_square(int(state.range(0)));
	long triangles = 0;
	const double ours = fastest_ms_of_iterations(state, [&] {
		swf::array<float> result;
		swf::ear_clip_triangulate::compute(&result, int(paths.size()), paths.data(), -1, nullptr);
		triangles = result.size() / 6;
	});
	outline_with_holes polygon;
	for (const swf::array<float>& path : paths)
	{
		if (!polygon.coords.empty())
			polygon.hole_starts.push_back(int(polygon.coords.size() / 2));
		polygon.coords.insert(polygon.coords.end(), path.data(), path.data() + path.size());
	}
	report_against_earcut(state, ours, triangles, earcut_in_node({polygon}), double(state.range(0)));
}
BENCHMARK(BM_EarClipHolesAgainstEarcut)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace
