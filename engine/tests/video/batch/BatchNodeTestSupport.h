// Batch node test helpers: a driver that records the index lists it draws, a scene manager that records
// registrations, and batch meshes built by hand from quads. The batch node benchmark uses them too.
#ifndef ZAZ_TESTS_BATCH_NODE_TEST_SUPPORT_H
#define ZAZ_TESTS_BATCH_NODE_TEST_SUPPORT_H

#include "CBatchBuffer.h"
#include "CBatchMesh.h"
#include "CBatchSceneNode.h"
#include "CMeshBuffer.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IFileSystem.h"
#include "osTimer.h"

#include <cstdint>
#include <vector>

namespace zaz
{
namespace test
{
//! A null driver whose EMT_TRANSPARENT_* renderers are transparent and which records every mesh buffer draw.
class DrawRecordingDriver : public video::CNullDriver
{
public:
	struct SDraw
	{
		u32 MaterialType;
		const u16* IndexList;
		std::vector<u16> Indices;
		bool Batching;
	};

	DrawRecordingDriver() : CNullDriver(nullptr, core::dimension2d<s32>(480, 320))
	{
		for (u32 type = 0; type < video::EMT_COUNT; ++type)
			addAndDropMaterialRenderer(new Renderer(type >= video::EMT_TRANSPARENT_ADD_COLOR &&
			                                        type <= video::EMT_TRANSPARENT_REFLECTION_2_LAYER));
	}
	void setMaterial(const video::SMaterial& material) override { Material = material; }
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override
	{
		if (!Record)
			return;
		const u16* indices = mb->getIndices();
		Draws.push_back({Material.MaterialType, indices,
		                 std::vector<u16>(indices, indices + mb->getIndexCount()), getOption(video::EVDO_BATCHING)});
	}

	void draw3DBox(const core::aabbox3df& box, video::SColor) override { Boxes.push_back(box); }

	video::SMaterial Material;
	std::vector<SDraw> Draws;
	std::vector<core::aabbox3df> Boxes;
	//! Off: draws are not recorded (benchmarks).
	bool Record = true;

private:
	struct Renderer : video::IMaterialRenderer
	{
		explicit Renderer(bool transparent) : Transparent(transparent) {}
		bool isTransparent() const override { return Transparent; }
		u32 getVertexAttributeMask() const override { return 1; }
		bool Transparent;
	};
};

//! The scene manager with every registration recorded.
class RegistrationRecordingSceneManager : public scene::CSceneManager
{
public:
	struct SRegistration
	{
		scene::ISceneNode* Node;
		uintptr_t RenderData;
		scene::E_SCENE_NODE_RENDER_PASS Pass;
		bool HasPosition;
		core::vector3df Position;
		s32 Layer;
		bool Accepted;
	};

	RegistrationRecordingSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs)
	    : CSceneManager(driver, fs, nullptr)
	{
	}
	bool registerNodeForRendering(scene::ISceneNode* node, const video::SMaterial* material, void* renderData,
	                              scene::E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position,
	                              s32 layer) override
	{
		const bool accepted = CSceneManager::registerNodeForRendering(node, material, renderData, pass, position, layer);
		Registrations.push_back({node, reinterpret_cast<uintptr_t>(renderData), pass, position != nullptr,
		                         position ? *position : core::vector3df(), layer, accepted});
		return accepted;
	}

	std::vector<SRegistration> Registrations;
};

using BoundedBatchNode = scene::CBatchSceneNode<scene::SBoundedSegment>;

//! Exposes the node's index cache.
class ProbedBatchNode : public BoundedBatchNode
{
public:
	using BoundedBatchNode::BoundedBatchNode;
	u16* cachedIndices(u32 batch) const { return getCachedIndices(batch); }
	u32 cachedIndexCount(u32 batch) const { return getCachedIndexCount(batch); }
	bool hasCacheBlock() const { return VisibleIndexCache != nullptr; }
};

//! A unit quad in the z = 0 plane at x = offset, two triangles.
inline scene::CMeshBuffer<video::S3DVertex>* makeQuad(f32 offset, video::SColor color = video::SColor(0xFFFFFFFF))
{
	auto* quad = new scene::CMeshBuffer<video::S3DVertex>();
	const f32 corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	for (const auto& c : corners)
		quad->Vertices.push_back(video::S3DVertex(offset + c[0], c[1], 0, 0, 0, -1, color, c[0], c[1]));
	const u16 indices[6] = {0, 1, 2, 0, 2, 3};
	for (u16 index : indices)
		quad->Indices.push_back(index);
	quad->recalculateBoundingBox();
	return quad;
}

//! Appends a batch of the material type holding one quad segment per offset; answers its index.
inline u32 addQuadBatch(scene::IBatchMesh* mesh, video::IVideoDriver* driver, video::E_MATERIAL_TYPE type,
                        const std::vector<f32>& offsets)
{
	const u32 batch = mesh->addBatch();
	scene::CBatchBuffer* buffer = new scene::CBatchBuffer(driver);
	buffer->getMaterial().MaterialType = type;
	buffer->setVertexBuffer(nullptr, static_cast<u32>(offsets.size()) * 4 * buffer->getVertexSize(), true, false);
	buffer->setIndexBuffer(nullptr, static_cast<u32>(offsets.size()) * 6 * sizeof(u16), true, false);
	for (f32 offset : offsets)
	{
		scene::CMeshBuffer<video::S3DVertex>* quad = makeQuad(offset);
		const u32 firstVertex = buffer->getVertexCount();
		const u32 firstIndex = buffer->getIndexCount();
		buffer->append(quad);
		mesh->addSegment(batch, static_cast<u16>(firstVertex), static_cast<u16>(firstVertex + 4), firstIndex,
		                 firstIndex + 6);
		quad->drop();
	}
	buffer->recalculateBoundingBox();
	mesh->setBuffer(batch, buffer);
	buffer->drop();
	return batch;
}

//! A batch node hung under the root of a recording scene manager on a recording driver.
class BatchNodeScene
{
public:
	BatchNodeScene()
	    : FileSystem(io::createFileSystem()), Driver(new DrawRecordingDriver()),
	      Smgr(new RegistrationRecordingSceneManager(Driver, FileSystem))
	{
	}
	~BatchNodeScene()
	{
		if (Node)
			Node->drop();
		if (Mesh)
			Mesh->drop();
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}
	BatchNodeScene(const BatchNodeScene&) = delete;
	BatchNodeScene& operator=(const BatchNodeScene&) = delete;

	//! Makes the node over Mesh, in the scene, compiled records built.
	ProbedBatchNode* attach(bool registerSolidBatchesOnce = false, bool runPostCompile = true)
	{
		Node = new ProbedBatchNode(-1, Mesh, registerSolidBatchesOnce);
		Smgr->getRootSceneNode()->addChild(Node);
		// As a bake ends: solid batches first (they already are), then the boxes.
		Mesh->sort(Driver);
		Mesh->updateBoundingBox();
		if (runPostCompile)
			Node->postCompile();
		return Node;
	}

	//! One frame: a new tick, registration and drawing.
	void frame()
	{
		os::Timer::tick();
		Driver->Draws.clear();
		Smgr->Registrations.clear();
		Smgr->drawAll();
	}

	io::IFileSystem* FileSystem;
	DrawRecordingDriver* Driver;
	RegistrationRecordingSceneManager* Smgr;
	scene::IBatchMesh* Mesh = new scene::CBatchMesh<scene::SBoundedSegment>();
	ProbedBatchNode* Node = nullptr;
};

//! The indices of a quad segment at position k of its batch: (4k, 4k+1, 4k+2, 4k, 4k+2, 4k+3).
inline std::vector<u16> quadIndices(std::initializer_list<u16> segments)
{
	std::vector<u16> out;
	for (u16 k : segments)
		for (u16 i : {0, 1, 2, 0, 2, 3})
			out.push_back(static_cast<u16>(4 * k + i));
	return out;
}
} // namespace test
} // namespace zaz

#endif
