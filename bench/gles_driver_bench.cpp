// The OpenGL ES driver on the headless context: HUD frames of 1,000 2D quads batched against unbatched, and
// the GL calls per frame of a typical material mix, a regression guard on state shadowing.
#include "CGLCallRecorder.h"
#include "COpenGLESDriver.h"
#include "IFileSystem.h"
#include "platform/gles_context.h"
#include "zazOpenGLDriver.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using namespace zaz;

//! A context and driver for one benchmark run.
struct DriverOnContext
{
	DriverOnContext()
	{
		if (!Context.create(false))
			return;
		FileSystem = io::createFileSystem();
		Driver = static_cast<video::COpenGLESDriver*>(
		    video::createOpenGLDriver(SDazizidoCreationParameters(), FileSystem, nullptr));
	}
	~DriverOnContext()
	{
		if (Driver)
			Driver->drop();
		if (FileSystem)
			FileSystem->drop();
		Context.destroy();
	}
	platform::gles_context Context;
	io::IFileSystem* FileSystem = nullptr;
	video::COpenGLESDriver* Driver = nullptr;
};

void hudFrames(benchmark::State& state, bool batched)
{
	DriverOnContext setup;
	if (!setup.Driver)
	{
		state.SkipWithError("no OpenGL ES context");
		return;
	}
	video::IVideoDriver* driver = setup.Driver;
	video::ITexture* atlas = driver->addTexture(core::dimension2d<s32>(64, 64), "atlas");
	// Without batching every quad is its own draw: no draw may join the dynamic batch.
	setup.Driver->setMaxBatchSegmentSize(batched ? 16 : 0);
	video::CGLCallRecorder::reset();
	for (auto _ : state)
	{
		driver->beginScene();
		driver->beginScene2D();
		setup.Driver->setMaxBatchSegmentSize(batched ? 16 : 0);
		for (s32 i = 0; i < 1000; ++i)
			driver->draw2DImage(atlas, core::position2d<s32>((i * 7) % 460, (i * 13) % 300),
			                    core::rect<s32>(0, 0, 16, 16), nullptr, video::SColor(255, 255, 255, 255), true);
		driver->endScene2D();
		driver->endScene();
		// Each frame waits for the drawing and reads it back, as a buffer swap does: without it the loop times
		// Mesa's queueing of the commands, not their execution.
		setup.Context.finishFrame();
	}
	state.counters["draw_calls_per_frame"] =
	    benchmark::Counter(video::CGLCallRecorder::count(video::CGLCallRecorder::EGC_DrawElements),
	                       benchmark::Counter::kAvgIterations);
	state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_HudQuadsBatched(benchmark::State& state) { hudFrames(state, true); }
void BM_HudQuadsUnbatched(benchmark::State& state) { hudFrames(state, false); }
BENCHMARK(BM_HudQuadsBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudQuadsUnbatched)->Unit(benchmark::kMicrosecond);

//! One frame of a level: solid, light-mapped, two-layer and alpha-blended meshes, each material drawn a few
//! times in a row as a sorted scene does.
void BM_MaterialMixGLCallsPerFrame(benchmark::State& state)
{
	DriverOnContext setup;
	if (!setup.Driver)
	{
		state.SkipWithError("no OpenGL ES context");
		return;
	}
	video::IVideoDriver* driver = setup.Driver;
	video::ITexture* base = driver->addTexture(core::dimension2d<s32>(32, 32), "base");
	video::ITexture* light = driver->addTexture(core::dimension2d<s32>(32, 32), "light");
	const video::E_MATERIAL_TYPE types[] = {video::EMT_SOLID, video::EMT_LIGHTMAP_M2, video::EMT_SOLID_2_LAYER,
	                                        video::EMT_TRANSPARENT_ALPHA_CHANNEL, video::EMT_TRANSPARENT_ADD_COLOR};
	std::vector<video::SMaterial> materials;
	for (video::E_MATERIAL_TYPE type : types)
	{
		video::SMaterial material;
		material.setMaterialType(type);
		material.setTexture(0, base);
		material.setTexture(1, light);
		materials.push_back(material);
	}
	std::vector<video::S3DVertex> vertices(64);
	for (u32 i = 0; i < vertices.size(); ++i)
		vertices[i].Pos.set((i % 8) * 0.1f - 0.4f, (i / 8) * 0.1f - 0.4f, 0.f);
	std::vector<u16> indices;
	for (u16 i = 0; i + 9 < 64; ++i)
		for (u16 index : {i, static_cast<u16>(i + 1), static_cast<u16>(i + 8)})
			indices.push_back(index);
	video::CGLCallRecorder::reset();
	for (auto _ : state)
	{
		driver->beginScene();
		for (const video::SMaterial& material : materials)
			for (s32 mesh = 0; mesh < 4; ++mesh)
			{
				driver->setMaterial(material);
				driver->drawVertexPrimitiveList(vertices.data(), indices.data(), 0, 64,
				                                static_cast<u32>(indices.size() / 3), video::EVT_STANDARD,
				                                scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
			}
		driver->endScene();
		setup.Context.finishFrame();
	}
	state.counters["gl_calls_per_frame"] =
	    benchmark::Counter(video::CGLCallRecorder::total(), benchmark::Counter::kAvgIterations);
	state.counters["tex_env_calls_per_frame"] = benchmark::Counter(
	    video::CGLCallRecorder::count(video::CGLCallRecorder::EGC_TexEnvi) +
	        video::CGLCallRecorder::count(video::CGLCallRecorder::EGC_TexEnvf),
	    benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MaterialMixGLCallsPerFrame)->Unit(benchmark::kMicrosecond);
} // namespace
