// An animated mesh node drawn by the real OpenGL ES driver with default culling: the frame the clock has
// reached is the one seen, on the side of the picture where it stands.
#include "../video/gles/GLESDriverTestSupport.h"
#include "AnimatedMeshNodeSupport.h"
#include "IAnimatedMeshSceneNode.h"
#include "SeenByHand.h"

namespace zaz
{
namespace test
{
namespace
{
//! A 4 x 4 quad at depth 20 spanning x from left to left - 4, facing the camera at the origin (wound
//! counter-clockwise as the camera sees it: +X shows on the left).
scene::SMesh* quadFrame(f32 left, video::SColor colour)
{
	auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
	const core::vector3df normal(0, 0, -1);
	const f32 right = left - 4.0f;
	for (const core::vector3df& p : {core::vector3df(left, -2, 20), core::vector3df(right, -2, 20),
	                                 core::vector3df(right, 2, 20), core::vector3df(left, 2, 20)})
		buffer->Vertices.push_back(video::S3DVertex(p, normal, colour, {0, 0}));
	for (u16 i : {0, 1, 2, 0, 2, 3})
		buffer->Indices.push_back(i);
	buffer->recalculateBoundingBox();
	buffer->getMaterial().setFlag(video::EMF_LIGHTING, false);
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	return mesh;
}

class AnimatedMeshOnTheRealDriver : public GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		if (Driver)
			Smgr = new scene::CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		GLESDriverTest::TearDown();
	}
	void drawFrame()
	{
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 255));
		Smgr->drawAll();
		Driver->endScene();
		frame();
	}

	FrozenClock Clock;
	scene::CSceneManager* Smgr = nullptr;
};

TEST_F(AnimatedMeshOnTheRealDriver, TheFrameReachedIsTheOneSeen)
{
	ASSERT_NE(Driver, nullptr);
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	// Frame 0: a red quad on the viewer's left (x 6 to 2); frame 1: a green one on the right (x -2 to -6).
	scene::SMesh* left = quadFrame(6.0f, video::SColor(255, 255, 0, 0));
	scene::SMesh* right = quadFrame(-2.0f, video::SColor(255, 0, 255, 0));
	scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh();
	mesh->addMesh(left);
	mesh->addMesh(right);
	mesh->recalculateBoundingBox();
	left->drop();
	right->drop();
	scene::IAnimatedMeshSceneNode* node = Smgr->addAnimatedMeshSceneNode(mesh);
	mesh->drop();
	node->setAnimationSpeed(25.0f);
	node->setLoopMode(false);

	const SSeen leftCentre = seenAt(-4.0f, 0.0f, 20.0f);
	const SSeen rightCentre = seenAt(4.0f, 0.0f, 20.0f);
	node->OnAnimate(1000);
	drawFrame();
	EXPECT_TRUE(near(pixel(leftCentre.x, leftCentre.y), 255, 0, 0)) << pixel(leftCentre.x, leftCentre.y);
	EXPECT_TRUE(near(pixel(rightCentre.x, rightCentre.y), 0, 0, 255)) << pixel(rightCentre.x, rightCentre.y);

	// 40 ms at 25 frames a second: frame 1.
	node->OnAnimate(1040);
	drawFrame();
	EXPECT_TRUE(near(pixel(leftCentre.x, leftCentre.y), 0, 0, 255)) << pixel(leftCentre.x, leftCentre.y);
	EXPECT_TRUE(near(pixel(rightCentre.x, rightCentre.y), 0, 255, 0)) << pixel(rightCentre.x, rightCentre.y);
}
} // namespace
} // namespace test
} // namespace zaz
