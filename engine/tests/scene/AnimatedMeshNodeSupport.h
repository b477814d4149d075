// Helpers of the animated mesh node tests: a frozen engine clock, keyframe meshes and a driver that records draws.
#ifndef ZAZ_TESTS_ANIMATED_MESH_NODE_SUPPORT_H
#define ZAZ_TESTS_ANIMATED_MESH_NODE_SUPPORT_H

#include "CMeshBuffer.h"
#include "IMaterialRenderer.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "SceneTestSupport.h"
#include "osTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zaz
{
namespace test
{
//! The engine clock stands still at a time the test sets.
class FrozenClock
{
public:
	FrozenClock()
	{
		os::Timer::setRealTimeSource(&realTime);
		os::Timer::VirtualTimerStopCounter = 0;
		os::Timer::VirtualTimerSpeed = 1.0f;
		os::Timer::initTimer();
		set(1000);
	}
	~FrozenClock() { os::Timer::setRealTimeSource(nullptr); }
	FrozenClock(const FrozenClock&) = delete;
	FrozenClock& operator=(const FrozenClock&) = delete;
	void set(u32 ms) { os::Timer::setTime(ms); }

private:
	static u32 realTime() { return 5000; }
};

//! A material renderer that is only transparent or not.
class PassRenderer : public video::IMaterialRenderer
{
public:
	explicit PassRenderer(bool transparent) : Transparent(transparent) {}
	bool isTransparent() const override { return Transparent; }
	u32 getVertexAttributeMask() const override { return 1; }
	bool Transparent;
};

//! One draw call as the driver saw it.
struct SDrawCall
{
	std::string what;
	const void* buffer;
	video::E_MATERIAL_TYPE material;
	core::matrix4 world;
};

//! A null driver with a stencil buffer whose transparent types start at EMT_TRANSPARENT_ADD_COLOR, recording
//! buffers, boxes, lines and shadow volumes in order.
class PassRecordingDriver : public SceneNullDriver
{
public:
	explicit PassRecordingDriver(io::IFileSystem* fs) : SceneNullDriver(fs, 480, 320)
	{
		for (u32 type = 0; type <= video::EMT_TRANSPARENT_ALPHA_CHANNEL; ++type)
		{
			PassRenderer* renderer = new PassRenderer(type >= video::EMT_TRANSPARENT_ADD_COLOR);
			addMaterialRenderer(renderer);
			renderer->drop();
		}
	}
	bool queryFeature(video::E_VIDEO_DRIVER_FEATURE feature) const override
	{
		return Stencil && feature == video::EVDF_STENCIL_BUFFER;
	}
	void setMaterial(const video::SMaterial& material) override { Material = material; }
	void setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& mat) override
	{
		if (state == video::ETS_WORLD)
			World = mat;
	}
	void drawMeshBuffer(const scene::IMeshBuffer* buffer) override { record("buffer", buffer); }
	void draw3DBox(const core::aabbox3df&, video::SColor) override { record("box", nullptr); }
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, video::SColor) override
	{
		record("line", nullptr);
		Lines.push_back({start, end});
	}
	void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail) override
	{
		record("shadow", nullptr);
		Volumes.push_back(std::vector<core::vector3df>(triangles, triangles + count));
		ZFail.push_back(zfail);
	}
	void clear()
	{
		Calls.clear();
		Volumes.clear();
		ZFail.clear();
		Lines.clear();
	}
	std::vector<std::string> kinds() const
	{
		std::vector<std::string> out;
		for (const SDrawCall& call : Calls)
			out.push_back(call.what);
		return out;
	}

	bool Stencil = true;
	video::SMaterial Material;
	core::matrix4 World;
	std::vector<SDrawCall> Calls;
	std::vector<std::vector<core::vector3df>> Volumes;
	std::vector<bool> ZFail;
	std::vector<std::pair<core::vector3df, core::vector3df>> Lines;

private:
	void record(const char* what, const void* buffer) { Calls.push_back({what, buffer, Material.MaterialType, World}); }
};

//! A buffer holding one triangle, with its material type.
inline scene::CMeshBuffer<video::S3DVertex>* makeTriangleBuffer(video::E_MATERIAL_TYPE type, f32 x = 0.0f)
{
	auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
	const core::vector3df normal(0, 0, 1);
	buffer->Vertices.push_back(video::S3DVertex(core::vector3df(x, 0, 0), normal, video::SColor(0xFFFFFFFF), {0, 0}));
	buffer->Vertices.push_back(video::S3DVertex(core::vector3df(x + 1, 0, 0), normal, video::SColor(0xFFFFFFFF), {1, 0}));
	buffer->Vertices.push_back(video::S3DVertex(core::vector3df(x, 1, 0), normal, video::SColor(0xFFFFFFFF), {0, 1}));
	buffer->Indices.push_back(0);
	buffer->Indices.push_back(1);
	buffer->Indices.push_back(2);
	buffer->recalculateBoundingBox();
	buffer->getMaterial().setMaterialType(type);
	return buffer;
}

//! A keyframe mesh whose every frame is the same mesh of buffers with the given material types.
inline scene::SAnimatedMesh* makeKeyframeMesh(u32 frames, std::initializer_list<video::E_MATERIAL_TYPE> types = {video::EMT_SOLID})
{
	scene::SMesh* frame = new scene::SMesh();
	f32 x = 0.0f;
	for (video::E_MATERIAL_TYPE type : types)
	{
		auto* buffer = makeTriangleBuffer(type, x);
		frame->addMeshBuffer(buffer);
		buffer->drop();
		x += 2.0f;
	}
	frame->recalculateBoundingBox();
	scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh();
	for (u32 i = 0; i < frames; ++i)
		mesh->addMesh(frame);
	mesh->recalculateBoundingBox();
	frame->drop();
	return mesh;
}
} // namespace test
} // namespace zaz

#endif
