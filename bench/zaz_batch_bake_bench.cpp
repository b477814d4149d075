// Static batching: bake throughput of mesh buffers through the OpenGL ES driver's compile mode, in vertices
// per second, for a plain coloured layout and a lit, textured one.
#include "CBatchListCompileData.h"
#include "CBatchMesh.h"
#include "CMeshBuffer.h"
#include "COpenGLESDriver.h"
#include "IFileSystem.h"
#include "platform/gles_context.h"
#include "zazOpenGLDriver.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using namespace zaz;

// A side of 12 gives 144 vertices and 11 x 11 x 2 = 242 triangles a grid. The 11 that divides the
// texture coordinates in makeGrid is this side less one, so the two must change together.
const u32 GridSide = 12;
const u32 BufferCount = 400;

//! A GridSide x GridSide grid of vertices as a triangle list.
scene::CMeshBuffer<video::S3DVertex>* makeGrid(const video::SMaterial& material)
{
	// The caller owns the returned grid and must drop it, as bake does after its loop.
	auto* grid = new scene::CMeshBuffer<video::S3DVertex>();
	for (u32 y = 0; y < GridSide; ++y)
		for (u32 x = 0; x < GridSide; ++x)
			grid->Vertices.push_back(video::S3DVertex(static_cast<f32>(x), static_cast<f32>(y), 0.f, 0.f, 0.f, -1.f,
			                                          video::SColor(255, 200, 100, 50), x / 11.f, y / 11.f));
	for (u32 y = 0; y + 1 < GridSide; ++y)
		for (u32 x = 0; x + 1 < GridSide; ++x)
		{
			// Two triangles share the cell's diagonal: x = 2, y = 1 gives corner 14 and the
			// triangles 14, 15, 27 and 14, 27, 26. The highest index is 143, well within 16 bits.
			const u16 corner = static_cast<u16>(y * GridSide + x);
			for (u16 offset : {0u, 1u, GridSide + 1, 0u, GridSide + 1, GridSide})
				grid->Indices.push_back(static_cast<u16>(corner + offset));
		}
	grid->Material = material;
	return grid;
}

void bake(benchmark::State& state, bool litAndTextured)
{
	platform::gles_context context;
	if (!context.create(false))
	{
		state.SkipWithError("no OpenGL ES context");
		return;
	}
	io::IFileSystem* fileSystem = io::createFileSystem();
	video::IVideoDriver* driver = video::createOpenGLDriver(SDazizidoCreationParameters(), fileSystem, nullptr);
	// The two materials must differ for the bake to have more than one kind to sort: by texture
	// when lit, by material type when plain.
	video::SMaterial materials[2];
	for (u32 m = 0; m < 2; ++m)
	{
		materials[m].setFlag(video::EMF_LIGHTING, litAndTextured);
		if (litAndTextured)
			materials[m].setTexture(0, driver->addTexture(core::dimension2d<s32>(8, 8), m ? "b" : "a"));
		else
			materials[m].setMaterialType(m ? video::EMT_TRANSPARENT_VERTEX_ALPHA : video::EMT_SOLID);
	}
	std::vector<scene::CMeshBuffer<video::S3DVertex>*> grids;
	// Integer division gives the first 200 grids material 0 and the other 200 material 1.
	for (u32 i = 0; i < BufferCount; ++i)
		grids.push_back(makeGrid(materials[i * 2 / BufferCount]));
	auto* mesh = new scene::CBatchMesh<scene::SBoundedSegment>();
	for (auto _ : state)
	{
		// Emptying the mesh first makes each pass bake the same 400 grids afresh, and leaves the
		// last pass's batches for the counter below.
		mesh->clear();
		video::CBatchListCompileData data(mesh, 1 << 20, 1 << 18);
		driver->beginCompile(&data);
		for (u32 i = 0; i < BufferCount; ++i)
		{
			core::matrix4 world;
			world.setRotationDegrees(core::vector3df(0.f, static_cast<f32>(i), 0.f));
			// Grids stand in rows of twenty: number 45 is turned 45 degrees about Y and placed at
			// x = 5, z = 2.
			world.setTranslation(core::vector3df(static_cast<f32>(i % 20), 0.f, static_cast<f32>(i / 20)));
			driver->setTransform(video::ETS_WORLD, world);
			driver->setMaterial(grids[i]->Material);
			driver->drawMeshBuffer(grids[i]);
		}
		driver->endCompile();
		benchmark::DoNotOptimize(mesh->getBatchCount());
	}
	state.counters["batches"] = mesh->getBatchCount();
	// One pass counts 400 x 144 = 57,600 vertices.
	state.SetItemsProcessed(state.iterations() * BufferCount * GridSide * GridSide);
	state.SetLabel("items = baked vertices");
	// The grids' materials refer to the driver's textures, so the grids go before the driver, and
	// the context that the driver works in goes last.
	mesh->drop();
	for (auto* grid : grids)
		grid->drop();
	driver->drop();
	fileSystem->drop();
	context.destroy();
}

void BM_BakeColouredVertices(benchmark::State& state) { bake(state, false); }
void BM_BakeLitTexturedVertices(benchmark::State& state) { bake(state, true); }
BENCHMARK(BM_BakeColouredVertices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeLitTexturedVertices)->Unit(benchmark::kMillisecond);
} // namespace
