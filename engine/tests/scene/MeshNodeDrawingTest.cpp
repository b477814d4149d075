// Mesh nodes: registration by material transparency, per-pass drawing, read-only materials, meshes that gain
// buffers after they were set, and debug data drawn once a frame.
#include "CMeshBuffer.h"
#include "CMeshSceneNode.h"
#include "IAnimatedMesh.h"
#include "IMaterialRenderer.h"
#include "IMeshCache.h"
#include "SMesh.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zaz
{
namespace test
{
namespace
{
using scene::CMeshSceneNode;
using video::E_MATERIAL_TYPE;

// Draws scenes through a driver that only records, to see which buffers mesh nodes draw, in which
// order and with which material. The driver's plain renderers differ only in being transparent or
// not. A test fills the shared Mesh with addBuffer, adds a node over it and calls frame, which
// clears the list of draws, draws the scene and returns the new list. Buffers normally come before
// the node, because a node takes its material copies when it is given the mesh.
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
		// No type is passed to addMaterialRenderer, so the order of the calls ties each renderer
		// to its material type. The loop must start at 0 and leave no gaps.
		for (u32 type = 0; type <= video::EMT_TRANSPARENT_ALPHA_CHANNEL; ++type)
		{
			// This relies on the transparent types being numbered from EMT_TRANSPARENT_ADD_COLOR
			// upwards.
			PlainRenderer* renderer = new PlainRenderer(type >= video::EMT_TRANSPARENT_ADD_COLOR);
			addMaterialRenderer(renderer);
			renderer->drop();
		}
	}
	// The type stays current until the next call, so a buffer drawn without setting a material
	// first is recorded with that of the draw before it.
	void setMaterial(const video::SMaterial& material) override { Current = material.MaterialType; }
	void drawMeshBuffer(const scene::IMeshBuffer* buffer) override { Drawn.push_back({buffer, Current}); }
	void draw3DBox(const core::aabbox3df&, video::SColor) override { ++Boxes; }
	void setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& mat) override
	{
		if (state == video::ETS_WORLD)
			Worlds.push_back(mat);
	}
	// World matrices in the order they were set. Neither these nor Boxes are cleared by frame(),
	// so a test that counts matrices clears the list just before drawing.
	std::vector<core::matrix4> Worlds;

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
		// The scene manager goes first, since its nodes still refer to the mesh and it was built
		// on the driver and the file system.
		Smgr->drop();
		Mesh->drop();
		Driver->drop();
		FileSystem->drop();
	}

	// The mesh holds the only reference after the drop, so the returned pointer is borrowed and
	// lives as long as the mesh does.
	scene::IMeshBuffer* addBuffer(E_MATERIAL_TYPE type)
	{
		scene::CMeshBuffer<video::S3DVertex>* buffer = new scene::CMeshBuffer<video::S3DVertex>();
		buffer->getMaterial().setMaterialType(type);
		Mesh->addMeshBuffer(buffer);
		buffer->drop();
		return buffer;
	}
	// The root node keeps the new node alive after the drop. Its material copies cover just the
	// buffers Mesh has at this moment.
	CMeshSceneNode* addNode()
	{
		CMeshSceneNode* node = new CMeshSceneNode(Mesh, -1);
		Smgr->getRootSceneNode()->addChild(node);
		node->drop();
		return node;
	}
	// Returns a copy, so a result kept by a test is not changed by a later frame.
	std::vector<std::pair<const scene::IMeshBuffer*, E_MATERIAL_TYPE>> frame()
	{
		Driver->Drawn.clear();
		Smgr->drawAll();
		return Driver->Drawn;
	}

	// Members are initialized in the order declared here, and the driver needs the file system and
	// the scene manager needs both, so this order must stay.
	io::IFileSystem* FileSystem;
	DrawRecordingDriver* Driver;
	scene::CSceneManager* Smgr;
	scene::SMesh* Mesh;
};

TEST_F(MeshNodes, MixedMeshDrawsEachBufferInItsOwnPass)
{
	clearFrameCounts(Driver, FileSystem);
	scene::IMeshBuffer* solid = addBuffer(video::EMT_SOLID);
	scene::IMeshBuffer* glass = addBuffer(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	addNode();
	const auto drawn = frame();
	ASSERT_EQ(drawn.size(), 2u);
	EXPECT_EQ(drawn[0].first, solid);
	EXPECT_EQ(drawn[1].first, glass);
	// One node gives two render calls, one for each pass in which it has a buffer.
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("calls"), 2);
}

TEST_F(MeshNodes, HalfTransparencyDrawsAllInTheFirstCallAndTheTransparentPassStillDrawsItsBuffers)
{
	scene::IMeshBuffer* solid = addBuffer(video::EMT_SOLID);
	scene::IMeshBuffer* glass = addBuffer(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	addNode()->setDebugDataVisible(0x10);
	using Drawn = std::pair<const scene::IMeshBuffer*, E_MATERIAL_TYPE>;
	// The first call draws both buffers with the replaced material. Glass then comes once more
	// with its own material, which makes three draws from two buffers.
	EXPECT_EQ(frame(), (std::vector<Drawn>{{solid, video::EMT_TRANSPARENT_ADD_COLOR},
	                                       {glass, video::EMT_TRANSPARENT_ADD_COLOR},
	                                       {glass, video::EMT_TRANSPARENT_ALPHA_CHANNEL}}));
}

TEST_F(MeshNodes, SettingNoMeshKeepsTheMeshAndTheEditedMaterialCopies)
{
	scene::IMeshBuffer* buffer = addBuffer(video::EMT_SOLID);
	CMeshSceneNode* node = addNode();
	// This edits the node's copy and leaves the buffer's own material solid, so drawing with
	// EMT_LIGHTMAP later proves that the copy survived.
	node->getMaterial(0)->setMaterialType(video::EMT_LIGHTMAP);
	node->setMesh(nullptr);
	EXPECT_EQ(node->getMesh(), Mesh);
	EXPECT_EQ(node->getMaterialCount(), 1u);
	const auto drawn = frame();
	ASSERT_EQ(drawn.size(), 1u);
	// The cast gives the pair the same const pointer type as the recorded one; pairs of different
	// types would not compare.
	EXPECT_EQ(drawn[0], std::make_pair(static_cast<const scene::IMeshBuffer*>(buffer), video::EMT_LIGHTMAP));
}

TEST_F(MeshNodes, TransparentRegisteredAsSolidDrawsEveryBufferOnceInTheSolidPass)
{
	// What a static-batch compile sees: the transparent buffers must reach it too, and only once.
	scene::IMeshBuffer* solid = addBuffer(video::EMT_SOLID);
	scene::IMeshBuffer* glass = addBuffer(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	addNode();
	// This node shows only the glass buffer, which now sits in two meshes. Three draws are
	// expected: two from the mixed mesh and one from here.
	CMeshSceneNode* allGlass = new CMeshSceneNode(nullptr, -1);
	scene::SMesh* glassMesh = new scene::SMesh();
	glassMesh->addMeshBuffer(glass);
	allGlass->setMesh(glassMesh);
	glassMesh->drop();
	Smgr->getRootSceneNode()->addChild(allGlass);
	allGlass->drop();
	Smgr->setRegisterTransparentPassAsSolid(true);
	const auto drawn = frame();
	ASSERT_EQ(drawn.size(), 3u);
	// Counts matches instead of checking positions, since the order of the draws is not what this
	// test fixes.
	auto timesDrawn = [&](const scene::IMeshBuffer* buffer, E_MATERIAL_TYPE type) {
		return std::count(drawn.begin(), drawn.end(), std::make_pair(buffer, type));
	};
	EXPECT_EQ(timesDrawn(solid, video::EMT_SOLID), 1);
	EXPECT_EQ(timesDrawn(glass, video::EMT_TRANSPARENT_ALPHA_CHANNEL), 2)
	    << "once by each node";
}

TEST_F(MeshNodes, WaterSurfaceRegistersItselfAndAsAMeshNodeButBakesEachBufferOnce)
{
	addBuffer(video::EMT_SOLID);
	addBuffer(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	ASSERT_NE(Smgr->addWaterSurfaceSceneNode(Mesh, 1, 300, 10), nullptr);
	// Its own solid registration and the mesh node's two: the solid buffer in both solid calls, the
	// transparent one in the transparent call.
	auto drawn = frame();
	ASSERT_EQ(drawn.size(), 3u);
	EXPECT_EQ(drawn[0].second, video::EMT_SOLID);
	EXPECT_EQ(drawn[1].second, video::EMT_SOLID);
	EXPECT_EQ(drawn[2].second, video::EMT_TRANSPARENT_ALPHA_CHANNEL);

	// A static-batch compile takes every buffer once.
	Smgr->setRegisterTransparentPassAsSolid(true);
	drawn = frame();
	ASSERT_EQ(drawn.size(), 2u);
	EXPECT_EQ(drawn[0].second, video::EMT_SOLID);
	EXPECT_EQ(drawn[1].second, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
}

TEST_F(MeshNodes, NodesWithoutMaterialsOrInvisibleRegisterNothing)
{
	clearFrameCounts(Driver, FileSystem);
	// Two reasons to register nothing are tried in one frame: this node has no mesh and so no
	// materials, while the hidden one has a material but is not visible. Zero calls covers both.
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
	// The mesh and the node now get different types, so the drawn one tells which was read.
	// EMT_REFLECTION_2_LAYER can only come from the buffer, and it also shows that the edit
	// through the node did not reach the mesh.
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
	// Added after the node took its copies, so the node has a material for index 0 only. Drawing
	// has to fall back on the buffer's own material for index 1, and getMaterial(1) gives null.
	scene::IMeshBuffer* late = addBuffer(video::EMT_LIGHTMAP);
	const auto drawn = frame();
	ASSERT_EQ(drawn.size(), 2u);
	EXPECT_EQ(drawn[1].first, late);
	EXPECT_EQ(drawn[1].second, video::EMT_LIGHTMAP);
	EXPECT_EQ(node->getMaterial(1), nullptr);

	node->setDebugDataVisible(0x10);
	const auto half = frame();
	// Neither buffer is transparent, so no second pass follows and the count stays at two. The
	// replaced material also applies to the buffer without a copy.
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
	// The node is rendered in two passes, so debug data drawn in each of them would give six
	// boxes.
	EXPECT_EQ(Driver->Boxes, 3);
}
TEST_F(MeshNodes, NormalArrowsTurnUpOntoEachNormalIncludingStraightDown)
{
	scene::CMeshBuffer<video::S3DVertex>* buffer = new scene::CMeshBuffer<video::S3DVertex>();
	// The arrow points up its own Y axis. The first normal needs an ordinary turn and the last
	// none. Straight down is the hard case, because the cross product of opposite directions is
	// zero and gives no axis to turn about.
	const core::vector3df normals[3] = {{0, 0, 1}, {0, -1, 0}, {0, 1, 0}};
	for (const core::vector3df& n : normals)
		buffer->Vertices.push_back(video::S3DVertex(core::vector3df(1, 2, 3), n, video::SColor(0xFFFFFFFF),
		                                            core::vector2d<f32>(0, 0)));
	Mesh->addMeshBuffer(buffer);
	buffer->drop();
	CMeshSceneNode* node = addNode();
	node->setDebugDataVisible(0x02);
	Driver->Worlds.clear();
	frame();
	// World matrix for the buffers, again after them, one per arrow, and the node's again at the end.
	ASSERT_EQ(Driver->Worlds.size(), 6u);
	for (u32 i = 0; i < 3; ++i)
	{
		// The first two matrices belong to the node itself, so the arrows start at index 2 and
		// follow the order of the vertices.
		const core::matrix4& m = Driver->Worlds[2 + i];
		// Elements 4 to 6 are where the matrix sends the Y axis, so they must equal the normal the
		// arrow stands for.
		EXPECT_TRUE(core::vector3df(m[4], m[5], m[6]).equals(normals[i], 1e-5f)) << i;
		EXPECT_EQ(m.getTranslation(), core::vector3df(1, 2, 3));
	}
	// Three arrows of two buffers each after the mesh's own buffer.
	EXPECT_EQ(Driver->Drawn.size(), 1u + 3 * 2);
	// The arrow mesh is filed in the cache under this name, so drawing normals adds an entry to
	// the mesh cache.
	EXPECT_NE(Smgr->getMeshCache()->getMeshByFilename("__debugnormal"), nullptr);
}

TEST_F(MeshNodes, NormalArrowsOfAMovedNodeStandOnItsVertices)
{
	scene::CMeshBuffer<video::S3DVertex>* buffer = new scene::CMeshBuffer<video::S3DVertex>();
	buffer->Vertices.push_back(video::S3DVertex(core::vector3df(2, 0, 0), core::vector3df(0, -1, 0),
	                                            video::SColor(0xFFFFFFFF), core::vector2d<f32>(0, 0)));
	Mesh->addMeshBuffer(buffer);
	buffer->drop();
	CMeshSceneNode* node = addNode();
	node->setPosition(core::vector3df(0, 0, 5));
	node->updateAbsolutePosition(false);
	node->setDebugDataVisible(0x02);
	Driver->Worlds.clear();
	frame();
	// Stops the test before index 2 is read from a list that is too short.
	ASSERT_GE(Driver->Worlds.size(), 3u);
	// The arrow's base on the vertex as the node places it, its tip one unit down the normal.
	core::vector3df base(0, 0, 0), tip(0, 1, 0);
	Driver->Worlds[2].transformVect(base);
	Driver->Worlds[2].transformVect(tip);
	// Vertex (2, 0, 0) plus the node's position (0, 0, 5) gives the base (2, 0, 5). One unit along
	// the normal (0, -1, 0) puts the tip at (2, -1, 5).
	EXPECT_TRUE(base.equals(core::vector3df(2, 0, 5), 1e-5f)) << base.X << " " << base.Y << " " << base.Z;
	EXPECT_TRUE(tip.equals(core::vector3df(2, -1, 5), 1e-5f)) << tip.X << " " << tip.Y << " " << tip.Z;
}

TEST_F(MeshNodes, BuiltMeshesAreCachedByName)
{
	scene::IAnimatedMesh* sphere = Smgr->addSphereMesh("ball", 2, 8, 8);
	ASSERT_NE(sphere, nullptr);
	// The name alone decides: the different size and detail are ignored and the first sphere comes
	// back, so the cache still counts one mesh.
	EXPECT_EQ(Smgr->addSphereMesh("ball", 9, 3, 3), sphere);
	EXPECT_EQ(Smgr->getMeshCache()->getMeshCount(), 1u);
	EXPECT_EQ(Smgr->addSphereMesh(nullptr), nullptr);
	// The name is usable here, so the null comes from the zero in the last argument.
	EXPECT_EQ(Smgr->addArrowMesh("broken", video::SColor(0), video::SColor(0), 0), nullptr);
	EXPECT_NE(Smgr->addHillPlaneMesh("plane", core::dimension2df(1, 1), core::dimension2du(2, 2)), nullptr);
}
} // namespace
} // namespace test
} // namespace zaz
