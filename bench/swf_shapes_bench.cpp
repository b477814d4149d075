// Mesh-set builds of shapes of growing edge counts (at the tolerance of one pixel at scale 1), and ear clipping of a
// boundary with many holes; both also against earcut (the JavaScript library, run by node) on the same outlines;
// and a row of shapes drawn in the sweep's hard order against the same row in its easy one.
#include "NodePeer.h"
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

//! A row of count squares, each its own path, all beginning at one height, drawn from right to left or from left
//! to right.
void build_row_of_squares(swf::shape_character_def* shape, int count, bool right_to_left)
{
	for (int n = 0; n < count; ++n)
	{
		const float x = float((right_to_left ? count - 1 - n : n) * 200);
		swf::path p(x, 0, 1, 0, 0);
		p.m_edges.push_back(swf::edge(x + 100, 0, x + 100, 0));
		p.m_edges.push_back(swf::edge(x + 100, 100, x + 100, 100));
		p.m_edges.push_back(swf::edge(x, 100, x, 100));
		p.m_edges.push_back(swf::edge(x, 0, x, 0));
		shape->m_paths.push_back(p);
	}
}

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

//! Earcut under node (compiler on: the library as it is used) on the polygons, kept running beside the
//! benchmark: it triangulates every polygon once a pass, after passes that let the compiler settle, and times a
//! pass each time it is asked, between our iterations. Its time is its fastest pass (on a shared machine the
//! fastest is the one least disturbed, and ours is taken the same way).
class earcut_in_node
{
public:
	//! False when earcut or node is missing or the peer does not answer.
	bool start(const std::vector<outline_with_holes>& polygons)
	{
		const std::string module = earcut_module();
		if (module.empty() || !write_polygons(polygons))
			return false;
		const std::string script =
			"import fs from \"fs\"; const { default: earcut } = await import(process.argv[1]);"
			" const polygons = JSON.parse(fs.readFileSync(process.argv[2], \"utf8\"));"
			" const pass = () => { let n = 0; for (const p of polygons) n += earcut(p.coords, p.holes).length / 3; return n; };"
			" const area = (c, t) => { let a = 0; for (let i = 0; i < t.length; i += 3) { const p = 2 * t[i], q = 2 * t[i + 1],"
			" r = 2 * t[i + 2]; a += Math.abs((c[q] - c[p]) * (c[r + 1] - c[p + 1]) - (c[r] - c[p]) * (c[q + 1] - c[p + 1])) / 2; }"
			" return a; };"
			" let covered = 0; for (const p of polygons) covered += area(p.coords, earcut(p.coords, p.holes));"
			" let triangles = 0; for (let k = 0; k < 30; k++) triangles = pass();"
			" fs.writeSync(1, triangles + \" \" + covered + \"\\n\");"
			" while (readLine() !== null) { const t0 = process.hrtime.bigint(); pass();"
			" fs.writeSync(1, Number(process.hrtime.bigint() - t0) / 1e6 + \"\\n\"); }";
		std::string first;
		m_started = m_node.start({"--input-type=module"}, script, {module, m_path}) && m_node.answer(&first) &&
		            std::sscanf(first.c_str(), "%ld %lf", &m_triangles, &m_area) == 2;
		return m_started && m_triangles > 0;
	}
	//! One timed pass of the peer; false when it did not answer.
	bool time_a_pass()
	{
		std::string reply;
		if (!m_started || !m_node.ask("pass", &reply))
			return false;
		const double ms = std::atof(reply.c_str());
		if (ms > 0 && (m_fastest_ms == 0 || ms < m_fastest_ms))
			m_fastest_ms = ms;
		return ms > 0;
	}
	double fastest_ms() const { return m_fastest_ms; }
	long triangles() const { return m_triangles; }
	//! The area its triangles cover, all polygons together.
	double area() const { return m_area; }
	~earcut_in_node()
	{
		m_node.stop();
		if (!m_path.empty())
			unlink(m_path.c_str());
	}

private:
	bool write_polygons(const std::vector<outline_with_holes>& polygons)
	{
		char path[] = "/tmp/earcut-peer-XXXXXX";
		const int fd = mkstemp(path);
		if (fd < 0)
			return false;
		close(fd);
		m_path = path;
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
		return bool(out);
	}

	NodePeer m_node;
	bool m_started = false;
	std::string m_path;
	long m_triangles = 0;
	double m_area = 0;
	double m_fastest_ms = 0;
};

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

//! The triangles' count and the area they cover.
struct coverage
{
	long triangles = 0;
	double area = 0;

	void add_triangle(const float* a, const float* b, const float* c)
	{
		++triangles;
		area += std::fabs(double(b[0] - a[0]) * (c[1] - a[1]) - double(c[0] - a[0]) * (b[1] - a[1])) / 2;
	}
	//! Triangles as x and y of three vertices each.
	void add_list(const float* coords, int floats)
	{
		for (int i = 0; i + 6 <= floats; i += 6)
			add_triangle(coords + i, coords + i + 2, coords + i + 4);
	}
	//! A strip of points as x and y each.
	void add_strip(const float* coords, int floats)
	{
		for (int i = 0; i + 6 <= floats; i += 2)
			add_triangle(coords + i, coords + i + 2, coords + i + 4);
	}
};

coverage coverage_of(const swf::mesh_set& set)
{
	coverage c;
	for (int l = 0; l < set.m_layers.size(); ++l)
		for (int m = 0; m < set.m_layers[l].m_meshes.size(); ++m)
			if (const swf::mesh* mesh = set.m_layers[l].m_meshes[m])
			{
				c.add_list(mesh->m_triangle_list.data(), mesh->m_triangle_list.size());
				c.add_strip(mesh->m_triangle_strip.data(), mesh->m_triangle_strip.size());
			}
	return c;
}

//! Our fastest iteration, with a pass of the peer timed after each (outside our time): the two sides run in
//! turn through the same minutes. False when the peer stopped answering.
template <class Run>
bool fastest_ms_of_iterations(benchmark::State& state, Run run, earcut_in_node& peer, double* fastest)
{
	std::vector<double> rounds;
	for (auto _ : state)
	{
		const auto start = std::chrono::steady_clock::now();
		run();
		rounds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
		state.PauseTiming();
		const bool answered = peer.time_a_pass();
		state.ResumeTiming();
		if (!answered)
			return false;
	}
	*fastest = rounds.empty() ? 0.0 : *std::min_element(rounds.begin(), rounds.end());
	return true;
}

//! Times ours against the peer started on the polygons, and reports both, their ratio and their triangles
//! (ours counted from a build before the timing); fails unless both sides' triangles cover the same area (the triangles may differ: earcut leaves out
//! collinear points).
template <class Run>
void against_earcut(benchmark::State& state, const std::vector<outline_with_holes>& polygons, Run run,
                    const coverage& ours, double per)
{
	earcut_in_node peer;
	if (!peer.start(polygons))
		return state.SkipWithError("earcut could not be run under node (scripts/install-deps installs it)");
	double ours_ms = 0;
	if (!fastest_ms_of_iterations(state, run, peer, &ours_ms))
		return state.SkipWithError("earcut under node stopped answering");
	if (!(std::fabs(ours.area - peer.area()) <= 1e-4 * peer.area()))
	{
		std::fprintf(stderr, "area covered: ours %.1f, earcut %.1f\n", ours.area, peer.area());
		return state.SkipWithError("our triangles and earcut's do not cover the same area");
	}
	state.counters["ours_ms"] = ours_ms;
	state.counters["earcut_ms"] = peer.fastest_ms();
	reportRatioToPeer(state, ours_ms, peer.fastest_ms());
	state.counters["triangles_per_item"] = double(ours.triangles) / per;
	state.counters["earcut_triangles_per_item"] = double(peer.triangles()) / per;
}

//! Mesh-set build of rows of circles (10,000 edges: 1,250 circles of eight curves) against earcut on each
//! circle's outline as the build flattens it; items are circles.
void BM_MeshSetAgainstEarcut(benchmark::State& state)
{
	const float tolerance = 15.0f;
	swf::shape_character_def shape(nullptr);
	build_circles(&shape, int(state.range(0)));
	const coverage ours = coverage_of(swf::mesh_set(&shape, tolerance));
	against_earcut(state, flattened_paths(shape, tolerance), [&] {
		swf::mesh_set set(&shape, tolerance);
		benchmark::DoNotOptimize(set.m_layers.size());
	}, ours, double(shape.m_paths.size()));
}
BENCHMARK(BM_MeshSetAgainstEarcut)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

//! Ear clipping of the square with a grid of square holes against earcut on the same boundary and holes;
//! items are holes.
void BM_EarClipHolesAgainstEarcut(benchmark::State& state)
{
	std::vector<swf::array<float> > paths = holed_square(int(state.range(0)));
	outline_with_holes polygon;
	for (const swf::array<float>& path : paths)
	{
		if (!polygon.coords.empty())
			polygon.hole_starts.push_back(int(polygon.coords.size() / 2));
		polygon.coords.insert(polygon.coords.end(), path.data(), path.data() + path.size());
	}
	auto clip = [&](swf::array<float>* triangles) {
		swf::ear_clip_triangulate::compute(triangles, int(paths.size()), paths.data(), -1, nullptr);
	};
	swf::array<float> once;
	clip(&once);
	coverage ours;
	ours.add_list(once.data(), once.size());
	against_earcut(state, {polygon}, [&] {
		swf::array<float> result;
		clip(&result);
		benchmark::DoNotOptimize(result.size());
	}, ours, double(state.range(0)));
}
BENCHMARK(BM_EarClipHolesAgainstEarcut)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

//! Mesh-set build of a row of squares drawn right to left against the same row drawn left to right: the sweep
//! meets the segments that begin at one height in the reverse of their order across it, which should cost a
//! sort of them, not the time of inserting each in place (a hundred times the easy order at 10,000 squares).
//! Both must cover the same area; items are squares.
void BM_RowRightToLeftAgainstLeftToRight(benchmark::State& state)
{
	const int count = int(state.range(0));
	swf::shape_character_def reversed(nullptr), ordered(nullptr);
	build_row_of_squares(&reversed, count, true);
	build_row_of_squares(&ordered, count, false);
	const double area = coverage_of(swf::mesh_set(&reversed, 1.0f)).area;
	if (!(std::fabs(area - coverage_of(swf::mesh_set(&ordered, 1.0f)).area) <= 1e-9 * area) || area <= 0)
		return state.SkipWithError("the row drawn either way does not cover the same area");
	auto build = [](swf::shape_character_def& shape) {
		swf::mesh_set set(&shape, 1.0f);
		benchmark::DoNotOptimize(set.m_layers.size());
		return true;
	};
	compareWithPeer(state, [&] { return build(reversed); }, [&] { return build(ordered); });
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RowRightToLeftAgainstLeftToRight)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
