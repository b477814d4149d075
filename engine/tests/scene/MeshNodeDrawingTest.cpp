// Mesh nodes: registration by material transparency, per-pass drawing, read-only materials, meshes that gain
// buffers after they were set, and debug data drawn once a frame.
#include "CMeshBuffer.h"
#include "CMeshSceneNode.h"
#include "IMaterialRenderer.h"
#include "SMesh.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
using scene::CMeshSceneNode;
using video::E_MATERIAL_TYPE;

class PlainRenderer : public video::IMaterialRenderer
{
public:
	explicit PlainRenderer(bool transparent) : Transparent(transparent) {}
	bool isTransparent() const override { return Transparent; }
	u32 getVertexAttributeMask() const override { return 1; }
	bool Transparent;
};

//! Records the material type of every buffer drawn and every box drawn.
class DrawRecordingDriver : public SceneNullDriver
{
public:
	explicit DrawRecordingDriver(io::IFileSystem* fs) : SceneNullDriver(fs, 480, 320)
	{
		for (u32 type = 0; type <= video::EMT_TRANSPARENT_ALPHA_CHANNEL; ++type)
		{
			PlainRenderer* renderer = new PlainRenderer(type >= video::EMT_TRANSPARENT_ADD_COLOR);
			addMaterialRenderer(renderer);
			renderer->drop();
		}
	}
	void setMaterial(const video::SMaterial& material) override { Current = material.MaterialType; }
	void drawMeshBuffer(const scene::IMeshBuffer* buffer) override { Drawn.push_back({buffer, Current}); }
	void draw3DBox(const core::aabbox3df&, video::SColor) override { ++Boxes; }

	E_MATERIAL_TYPE Current = video::EMT_SOLID;
	std::vector<std::pair<const scene::IMeshBuffer*, E_MATERIAL_TYPE>> Drawn;
	int Boxes = 0;
};

class MeshNodes : public ::testing::Test
{
protected:
	MeshNodes()
	    : FileSystem(io::createFileSystem()), Driver(new DrawRecordingDriver(FileSystem)),
	      Smgr(new scene::CSceneManager(Driver, FileSystem, nullptr)), Mesh(new scene::SMesh())
	{
	}
	~MeshNodes() override
	{
		Smgr->drop();
		Mesh->drop();
		Driver->drop();
		FileSystem->drop();
	}

	scene::IMeshBuffer* addBuffer(E_MATERIAL_TYPE type)
	{
		scene::CMeshBuffer<video::S3DVertex>* buffer = new scene::CMeshBuffer<video::S3DVertex>();
		buffer->getMaterial().setMaterialType(type);
		Mesh->addMeshBuffer(buffer);
		buffer->drop();
		return buffer;
	}
	CMeshSceneNode* addNode()
	{
		CMeshSceneNode* node = new CMeshSceneNode(Mesh, -1);
		Smgr->getRootSceneNode()->addChild(node);
		node->drop();
		return node;
	}
	std::vector<std::pair<const scene::IMeshBuffer*, E_MATERIAL_TYPE>> frame()
	{
		Driver->Drawn.clear();
		Smgr->drawAll();
		return Driver->Drawn;
	}

	io::IFileSystem* FileSystem;
	DrawRecordingDriver* Driver;
	scene::CSceneManager* Smgr;
	scene::SMesh* Mesh;
};

TEST_F(MeshNodes, MixedMeshDrawsEachBufferInItsOwnPass)
{
	scene::IMeshBuffer* solid = addBuffer(video::EMT_SOLID);
	scene::IMeshBuffer* glass = addBuffer(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	addNode();
	const auto drawn = frame();
	ASSERT_EQ(drawn.size(), 2u);
	EXPECT_EQ(drawn[0].first, solid);
	EXPECT_EQ(drawn[1].first, glass);
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("calls"), 2);
}

TEST_F(MeshNodes, NodesWithoutMaterialsOrInvisibleRegisterNothing)
{
	CMeshSceneNode* empty = new CMeshSceneNode(nullptr, -1);
	Smgr->getRootSceneNode()->addChild(empty);
	empty->drop();
	addBuffer(video::EMT_SOLID);
	CMeshSceneNode* hidden = addNode();
	hidden->setVisible(false);
	frame();
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("calls"), 0);
}

TEST_F(MeshNodes, ReadOnlyMaterialsFollowTheMesh)
{
	scene::IMeshBuffer* buffer = addBuffer(video::EMT_SOLID);
	CMeshSceneNode* node = addNode();
	node->getMaterial(0)->setMaterialType(video::EMT_LIGHTMAP);
	EXPECT_EQ(frame()[0].second, video::EMT_LIGHTMAP);

	node->setReadOnlyMaterials(true);
	buffer->getMaterial().setMaterialType(video::EMT_REFLECTION_2_LAYER);
	node->getMaterial(0)->setMaterialType(video::EMT_SOLID);
	EXPECT_EQ(frame()[0].second, video::EMT_REFLECTION_2_LAYER);

	node->setMesh(nullptr);
	EXPECT_EQ(node->getMesh(), Mesh);
}

TEST_F(MeshNodes, BuffersAddedAfterSetMeshDrawWithTheirOwnMaterials)
{
	addBuffer(video::EMT_SOLID);
	CMeshSceneNode* node = addNode();
	scene::IMeshBuffer* late = addBuffer(video::EMT_LIGHTMAP);
	const auto drawn = frame();
	ASSERT_EQ(drawn.size(), 2u);
	EXPECT_EQ(drawn[1].first, late);
	EXPECT_EQ(drawn[1].second, video::EMT_LIGHTMAP);
	EXPECT_EQ(node->getMaterial(1), nullptr);

	node->setDebugDataVisible(0x10);
	const auto half = frame();
	ASSERT_EQ(half.size(), 2u);
	EXPECT_EQ(half[1].second, video::EMT_TRANSPARENT_ADD_COLOR);
}

TEST_F(MeshNodes, DebugBoxIsDrawnOnceAFrameEvenWithTwoPasses)
{
	addBuffer(video::EMT_SOLID);
	addBuffer(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	CMeshSceneNode* node = addNode();
	node->setDebugDataVisible(0x01 | 0x20);
	frame();
	EXPECT_EQ(Driver->Boxes, 3);
}
} // namespace
} // namespace test
} // namespace zaz
