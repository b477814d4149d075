// Batch meshes built by hand for the tests: position-only batches whose vertex x is a unique vertex id.
#ifndef ZAZ_TESTS_BATCH_MESH_FIXTURE_H
#define ZAZ_TESTS_BATCH_MESH_FIXTURE_H

#include "CBatchMesh.h"
#include "CMeshBuffer.h"
#include "CNullDriver.h"
#include "IBatchBinding.h"
#include "IMaterialRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace zaz
{
namespace scene
{
namespace test
{
//! A null driver with position-only renderers (EMT_TRANSPARENT_ALPHA_CHANNEL transparent) that keeps its
//! transforms, as batch buffers read them.
class BatchTestDriver : public video::CNullDriver
{
public:
	BatchTestDriver() : CNullDriver(nullptr, core::dimension2d<s32>(4, 4))
	{
		for (u32 type = 0; type < video::EMT_COUNT; ++type)
			addAndDropMaterialRenderer(new Renderer(type == video::EMT_TRANSPARENT_ALPHA_CHANNEL));
	}
	void setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& mat) override { M[state] = mat; }
	const core::matrix4& getTransform(video::E_TRANSFORMATION_STATE state) const override { return M[state]; }

private:
	struct Renderer : video::IMaterialRenderer
	{
		explicit Renderer(bool transparent) : Transparent(transparent) {}
		u32 getVertexAttributeMask() const override { return 1; }
		bool isTransparent() const override { return Transparent; }
		bool Transparent;
	};
	core::matrix4 M[video::ETS_COUNT];
};

//! A driver binding as the driver makes one for a drawn mesh buffer.
struct TestBinding : video::IBatchBinding
{
	video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
};

//! A mesh buffer drawn into a batch: its binding names (list, batch, segment).
inline void bindToSegment(IMeshBuffer* buffer, IBatchList* list, u32 batch, u32 segment)
{
	if (!buffer->getDriverBinding())
		buffer->getDriverBinding() = new TestBinding();
	static_cast<video::IBatchBinding*>(buffer->getDriverBinding())->setInBatch(list, batch, segment);
}

inline video::IBatchBinding* bindingOf(const IMeshBuffer* buffer)
{
	return static_cast<video::IBatchBinding*>(buffer->getDriverBinding());
}

//! A dynamic source buffer with a triangle and a known box.
inline CMeshBuffer<video::S3DVertex>* makeDynamicSource(const core::aabbox3df& box)
{
	auto* source = new CMeshBuffer<video::S3DVertex>();
	source->setDynamic(true);
	source->setBoundingBox(box);
	return source;
}

class BatchMeshFixture : public ::testing::Test
{
protected:
	using TestMesh = CBatchMesh<SBoundedSegment>;

	~BatchMeshFixture() override { Mesh->drop(); }

	//! Opens a batch whose buffer has room for vertexCapacity vertices and indexCapacity indices.
	u32 openBatch(video::E_MATERIAL_TYPE type = video::EMT_SOLID, u32 vertexCapacity = 256, u32 indexCapacity = 512)
	{
		const u32 batch = Mesh->addBatch();
		auto* buffer = new CBatchBuffer(&Driver);
		buffer->Material.setMaterialType(type);
		buffer->setVertexBuffer(nullptr, vertexCapacity * 12, true, false);
		buffer->setIndexBuffer(nullptr, indexCapacity * 2, true, false);
		Mesh->setBuffer(batch, buffer);
		buffer->drop();
		return batch;
	}

	//! Appends a segment of vertexCount vertices (x = the next vertex id) and a fan of triangles over them.
	u32 addSegment(u32 batch, u32 vertexCount)
	{
		CBatchBuffer* buffer = Mesh->getBuffer(batch);
		std::vector<video::S3DVertex> vertices;
		for (u32 v = 0; v < vertexCount; ++v)
			vertices.emplace_back(static_cast<f32>(NextVertexId++), static_cast<f32>(v), 0.f, 0.f, 0.f, 1.f,
			                      video::SColor(255, 255, 255, 255), 0.f, 0.f);
		std::vector<u16> indices;
		for (u32 v = 1; v + 1 < vertexCount; ++v)
			indices.insert(indices.end(), {0, static_cast<u16>(v), static_cast<u16>(v + 1)});
		video::S3DVertexComponentArrays arrays;
		arrays = vertices.data();
		const u32 firstIndex = buffer->append(indices.data(), 0, static_cast<u32>(indices.size() / 3), EPT_TRIANGLES);
		const u32 firstVertex = buffer->append(arrays, 0, static_cast<u16>(vertexCount));
		return Mesh->addSegment(batch, static_cast<u16>(firstVertex), static_cast<u16>(firstVertex + vertexCount),
		                        firstIndex, firstIndex + static_cast<u32>(indices.size()));
	}

	//! Makes segment (batch, segment) dynamic with a new source buffer, kept alive by the fixture.
	IMeshBuffer* makeDynamic(u32 batch, u32 segment, const core::aabbox3df& box = core::aabbox3df(0, 0, 0, 1, 1, 1))
	{
		auto* source = makeDynamicSource(box);
		Sources.push_back(source);
		bindToSegment(source, Mesh, batch, segment);
		SCompileInfo info;
		info.SourceBuffer = source;
		Mesh->setSegmentCompileInfo(batch, segment, info);
		return source;
	}

	//! The vertex ids (x of the position) that a segment's triangles address, in index order.
	std::vector<f32> trianglePositions(u32 batch, u32 segment) const
	{
		u32 start, end;
		Mesh->getSegmentIndexRange(batch, segment, start, end);
		const CBatchBuffer* buffer = Mesh->getBuffer(batch);
		std::vector<f32> ids;
		for (u32 i = start; i < end; ++i)
			ids.push_back(buffer->getPosition(buffer->getIndices()[i]).X);
		return ids;
	}

	void TearDown() override
	{
		for (IMeshBuffer* source : Sources)
			source->drop();
	}

	BatchTestDriver Driver;
	TestMesh* Mesh = new TestMesh();
	std::vector<IMeshBuffer*> Sources;
	u32 NextVertexId = 0;
};
} // namespace test
} // namespace scene
} // namespace zaz

#endif
