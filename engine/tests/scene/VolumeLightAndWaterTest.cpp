// The volume light (its foot and slices, merged corners, attributes, clone) and the water surface (heights
// worked out by hand from the timer, the rest shape kept, attributes naming the rest shape).
#include "CAttributes.h"
#include "CMeshBuffer.h"
#include "CVolumeLightSceneNode.h"
#include "CWaterSurfaceSceneNode.h"
#include "IMeshCache.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "SceneTestSupport.h"
#include "osTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
TEST(VolumeLight, IndexCountIsTheFootAndTwelveForEverySlice)
{
	const struct
	{
		u32 u, v;
	} cases[] = {{32, 32}, {1, 1}, {0, 3}, {5, 0}, {7, 2}};
	// With 32 by 32 the count is 6 + 12 * 33 + 12 * 33 = 798. With 0 by 3 it is 6 + 12 + 48 = 66,
	// so a direction without subdivisions still gets one slice.
	for (const auto& c : cases)
	{
		scene::CVolumeLightSceneNode light(-1, c.u, c.v);
		EXPECT_EQ(light.getMeshBuffer()->getIndexCount(), 6 + 12 * (c.u + 1) + 12 * (c.v + 1)) << c.u << " x " << c.v;
		// Twelve indices draw two quads, which need 8 corners when nothing is shared. The limit is
		// therefore the unmerged count, 36 for 1 by 1, and merging can only lower it.
		EXPECT_LE(light.getMeshBuffer()->getVertexCount(), 4 + 8 * (c.u + 1 + c.v + 1)) << "corners are merged";
	}
}

TEST(VolumeLight, FootIsFourCornersInSixIndicesAndSlicesReachTheTail)
{
	const video::SColor foot(255, 10, 20, 30), tail(0, 40, 50, 60);
	scene::CVolumeLightSceneNode light(-1, 2, 2, foot, tail);
	const scene::IMeshBuffer* buffer = light.getMeshBuffer();
	const u16* indices = buffer->getIndices();
	// The two triangles share the diagonal from corner 0 to corner 2, so the foot needs just the
	// first four vertices.
	const u16 expected[6] = {0, 1, 2, 2, 3, 0};
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(indices[i], expected[i]);
	const auto* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
	EXPECT_EQ(vertices[0].Pos, core::vector3df(-0.5f, 0, 0.5f));
	EXPECT_EQ(vertices[2].Pos, core::vector3df(0.5f, 0, -0.5f));
	EXPECT_EQ(vertices[3].Color, foot);
	// The first slice's far end over (-0.5, 0, 0.5): from the light point (0, -9.6, 0) through that corner,
	// 1.2 beyond it.
	const core::vector3df corner(-0.5f, 0, 0.5f), light_(0, -9.6f, 0);
	// The ray is (-0.5, 9.6, 0.5), about 9.626 long, which puts the end near (-0.562, 1.197,
	// 0.562). The slice leans outwards, so its top stays a little below 1.2; the box checks below
	// rely on that.
	const core::vector3df end = corner + (corner - light_).normalize() * 1.2f;
	bool found = false;
	// Merging leaves open where a slice corner lands in the buffer, so the whole buffer is
	// searched. Place and tail colour must match in the same vertex.
	for (u32 v = 0; v < buffer->getVertexCount(); ++v)
		found |= vertices[v].Pos.getDistanceFrom(end) < 1e-5f && vertices[v].Color == tail;
	EXPECT_TRUE(found);
	EXPECT_GE(buffer->getBoundingBox().MaxEdge.Y, end.Y);
	EXPECT_LE(buffer->getBoundingBox().MaxEdge.Y, 1.2f) << "no slice is longer than the shaft";
	EXPECT_EQ(light.getMaterial(0)->MaterialType, video::EMT_ONETEXTURE_BLEND);
	EXPECT_FALSE(light.getMaterial(0)->getFlag(video::EMF_LIGHTING));
}

TEST(VolumeLight, AttributesRaiseTheDistanceAndSubdivisionsAndACloneRevertsTheDimensions)
{
	scene::CVolumeLightSceneNode light(-1, 4, 6);
	io::CAttributes* list = new io::CAttributes();
	light.serializeAttributes(list);
	// The list is filled by a real light first, so it is complete and differs in these four values
	// alone. Distance 2 comes back as 8 and subdivision 0 as 1.
	list->setAttribute("lpDistance", 2.0f);
	list->setAttribute("subDivideU", 0);
	list->setAttribute("subDivideV", 2000000000);
	list->setAttribute("lightDimension", core::vector3df(4, 3, 2));
	scene::CVolumeLightSceneNode read;
	read.deserializeAttributes(list);
	io::CAttributes* back = new io::CAttributes();
	read.serializeAttributes(back);
	EXPECT_EQ(back->getAttributeAsFloat("lpDistance"), 8.0f);
	EXPECT_EQ(read.getSubDivideU(), 1u);
	EXPECT_LE(read.getSubDivideV(), 1024u) << "a light of two billion slices is not built";
	const auto* foot = static_cast<const video::S3DVertex*>(read.getMeshBuffer()->getVertices());
	// Corner 0 lies at minus half the X size and plus half the Z size, 4 / 2 and 2 / 2. The Y size
	// of 3 does not enter the foot.
	EXPECT_EQ(foot[0].Pos, core::vector3df(-2, 0, 1)) << "a foot 4 by 2 from the file";

	scene::ISceneNode* copy = read.clone();
	io::CAttributes* copied = new io::CAttributes();
	copy->serializeAttributes(copied);
	// The source was read with (4, 3, 2), but the clone has the size of a light that was given
	// none.
	EXPECT_EQ(copied->getAttributeAsVector3d("lightDimension"), core::vector3df(1, 1.2f, 1));
	EXPECT_EQ(copy->getType(), scene::ESNT_CUBE);
	copy->drop();
	copied->drop();
	back->drop();
	list->drop();
}

// A constant real clock keeps virtual time from drifting during a test, so it moves by setTime
// alone and the heights can be computed exactly.
u32 fixedRealTime()
{
	return 5000;
}

//! A 3 x 3 grid of vertices, 4 apart, 2 high.
scene::SMesh* grid()
{
	auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
	// Vertex number is z * 3 + x, so vertex 5 is x = 2, z = 1 and rests at (8, 2, 4).
	for (int z = 0; z < 3; ++z)
		for (int x = 0; x < 3; ++x)
			buffer->Vertices.push_back(video::S3DVertex(core::vector3df(f32(x * 4), 2, f32(z * 4)),
			                                            core::vector3df(0, 1, 0), video::SColor(0xFFFFFFFF),
			                                            core::vector2d<f32>(0, 0)));
	for (u16 i : {0, 3, 1, 1, 3, 4})
		buffer->Indices.push_back(i);
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	// The mesh keeps its own reference to the buffer, so the one from new is given up. The caller
	// owns the returned mesh and must drop it.
	buffer->drop();
	return mesh;
}

class WaterSurface : public ::testing::Test
{
protected:
	void SetUp() override { os::Timer::setRealTimeSource(&fixedRealTime); }
	void TearDown() override
	{
		// The timer is global, so its source and time are put back for the tests that follow.
		os::Timer::setRealTimeSource(nullptr);
		os::Timer::setTime(0);
	}

	f32 heightOf(scene::ISceneNode* water, u32 vertex)
	{
		return static_cast<scene::CWaterSurfaceSceneNode*>(water)->getMesh()->getMeshBuffer(0)->getPosition(vertex).Y;
	}

	SceneFixture Scene;
};

TEST_F(WaterSurface, HeightsFollowTheWaveOfTheTimerOverTheRestShape)
{
	scene::SMesh* mesh = grid();
	scene::ISceneNode* water = Scene.Smgr->addWaterSurfaceSceneNode(mesh, 1.5f, 300, 10);
	ASSERT_NE(water, nullptr);
	EXPECT_EQ(water->getType(), scene::ESNT_WATER_SURFACE);
	os::Timer::setTime(0);
	water->OnRegisterSceneNode();
	EXPECT_FLOAT_EQ(heightOf(water, 0), 2 + 1.5f) << "sin 0 + cos 0 = 1";
	// X over the wave length shifts the sine and Z over it the cosine: 8 / 10 = 0.8 and 4 / 10 =
	// 0.4. Vertex 5 therefore sinks to about -0.31.
	os::Timer::setTime(3000);
	water->OnRegisterSceneNode();
	// Vertex 5 rests at (8, 2, 4): t = 3000 / 300 = 10.
	EXPECT_NEAR(heightOf(water, 5), 2 + (std::sin(10 + 0.8) + std::cos(10 + 0.4)) * 1.5, 1e-4);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getPosition(5).Y, 2.0f) << "the rest shape stays";
	EXPECT_EQ(static_cast<scene::CWaterSurfaceSceneNode*>(water)->getRestMesh(), mesh);

	water->setVisible(false);
	// A visible node would now put vertex 5 at about 4.46; the old height shows that the hidden
	// one skipped the update.
	os::Timer::setTime(0);
	water->OnRegisterSceneNode();
	EXPECT_NEAR(heightOf(water, 5), 2 + (std::sin(10 + 0.8) + std::cos(10 + 0.4)) * 1.5, 1e-4) << "not animated";
	mesh->drop();
	EXPECT_EQ(Scene.Smgr->addWaterSurfaceSceneNode(nullptr), nullptr);
}

TEST_F(WaterSurface, NoSpeedOrLengthStillGivesHeights)
{
	scene::SMesh* mesh = grid();
	scene::ISceneNode* water = Scene.Smgr->addWaterSurfaceSceneNode(mesh, 1, 0, 0);
	os::Timer::setTime(3000);
	water->OnRegisterSceneNode();
	// With speed and length both zero, neither time nor place may enter the wave: sin 0 + cos 0 =
	// 1 at each of the nine vertices.
	for (u32 v = 0; v < 9; ++v)
		EXPECT_EQ(heightOf(water, v), 2 + 1.0f) << v;
	mesh->drop();
}

TEST_F(WaterSurface, AttributesNameTheRestShapeAndReadingMakesAFreshCopy)
{
	scene::SAnimatedMesh* animated = new scene::SAnimatedMesh();
	scene::SMesh* mesh = grid();
	animated->addMesh(mesh);
	// The pointer stays valid after this drop, because the animated mesh holds it and the cache
	// holds the animated mesh.
	mesh->drop();
	Scene.Smgr->getMeshCache()->addMesh("pond.mesh", animated);
	animated->drop();
	scene::ISceneNode* water = Scene.Smgr->addWaterSurfaceSceneNode(mesh, 3, 200, 7);
	io::CAttributes* list = new io::CAttributes();
	water->serializeAttributes(list);
	EXPECT_EQ(list->getAttributeAsString("Mesh"), "pond.mesh");
	EXPECT_EQ(list->getAttributeAsFloat("WaveLength"), 7.0f);

	scene::SMesh* other = grid();
	// This node starts with another mesh and other wave values, so what it reports later must come
	// from the list.
	auto* read = static_cast<scene::CWaterSurfaceSceneNode*>(Scene.Smgr->addWaterSurfaceSceneNode(other, 1, 1, 1));
	other->drop();
	read->deserializeAttributes(list);
	EXPECT_EQ(read->getRestMesh(), mesh);
	EXPECT_NE(read->getMesh(), mesh);
	io::CAttributes* again = new io::CAttributes();
	read->serializeAttributes(again);
	EXPECT_EQ(again->getAttributeAsFloat("WaveHeight"), 3.0f);
	EXPECT_EQ(again->getAttributeAsString("Mesh"), "pond.mesh");
	again->drop();
	list->drop();
}
} // namespace
} // namespace test
} // namespace zaz
