// Billboards: size and box, colours, corners facing the camera on a 480 x 320 target, and drawing.
#include "CBillboardSceneNode.h"
#include "ICameraSceneNode.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
using scene::CBillboardSceneNode;

class Billboards : public ::testing::Test, protected SceneFixture
{
protected:
	CBillboardSceneNode* addBillboard(const core::vector3df& position, const core::dimension2df& size)
	{
		CBillboardSceneNode* node = new CBillboardSceneNode(-1, position, size);
		Smgr->getRootSceneNode()->addChild(node);
		node->drop();
		return node;
	}
};

TEST_F(Billboards, SizeSetsTheBoxFromTheGivenSides)
{
	CBillboardSceneNode* node = addBillboard(core::vector3df(0, 0, 0), core::dimension2df(6, 6));
	EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3df(2, 2, 2));
	node->setSize(core::dimension2df(0, 0));
	EXPECT_EQ(node->getSize(), core::dimension2df(1, 1));
	EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
}

TEST_F(Billboards, ColoursRoundTrip)
{
	CBillboardSceneNode* node = addBillboard(core::vector3df(0, 0, 0), core::dimension2df(1, 1));
	node->setColor(video::SColor(0xFF102030), video::SColor(0xFF405060));
	video::SColor top, bottom;
	node->getColor(top, bottom);
	EXPECT_EQ(top, video::SColor(0xFF102030));
	EXPECT_EQ(bottom, video::SColor(0xFF405060));
}

TEST_F(Billboards, CornersFaceTheCamera)
{
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
	CBillboardSceneNode* node = addBillboard(core::vector3df(0, 0, 10), core::dimension2df(2, 2));
	Smgr->update(0);
	node->render(nullptr);
	const core::vector3df expected[4] = {{-1, -1, 10}, {-1, 1, 10}, {1, 1, 10}, {1, -1, 10}};
	for (u32 i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_TRUE(node->getVertices()[i].Pos.equals(expected[i]));
		EXPECT_EQ(node->getVertices()[i].Normal, core::vector3df(0, 0, -1));
	}
}

TEST_F(Billboards, CornersTurnAboutTheBillboardByItsOwnRotation)
{
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
	// 4 wide, 2 high, turned a quarter about Z (+X to -Y, +Y to +X), standing off the view axis.
	CBillboardSceneNode* node = addBillboard(core::vector3df(5, 0, 10), core::dimension2df(4, 2));
	const f32 half = std::sqrt(0.5f);
	node->setRotation(core::quaternion(0, 0, half, half));
	Smgr->update(0);
	node->render(nullptr);
	// Unturned the corners lie at (-2, -1), (-2, 1), (2, 1), (2, -1) about the billboard.
	const core::vector3df expected[4] = {{4, 2, 10}, {6, 2, 10}, {6, -2, 10}, {4, -2, 10}};
	for (u32 i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_TRUE(node->getVertices()[i].Pos.equals(expected[i], 1e-5f)) << node->getVertices()[i].Pos.X << " "
		                                                                    << node->getVertices()[i].Pos.Y;
	}
}

TEST_F(Billboards, UpParallelToTheViewFallsBackToTheUpVector)
{
	scene::ICameraSceneNode* camera =
	    Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
	camera->setUpVector(core::vector3df(0, 0, 1));
	CBillboardSceneNode* node = addBillboard(core::vector3df(0, 0, 10), core::dimension2df(2, 2));
	Smgr->update(0);
	node->render(nullptr);
	// The side vector is the up vector itself and the vertical one vanishes: the quad stands along the view.
	const core::vector3df expected[4] = {{0, 0, 11}, {0, 0, 11}, {0, 0, 9}, {0, 0, 9}};
	for (u32 i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_TRUE(node->getVertices()[i].Pos.equals(expected[i], 1e-5f));
	}
}

TEST_F(Billboards, DrawnOnceAFrameWhenACameraLooksAtIt)
{
	CBillboardSceneNode* node = addBillboard(core::vector3df(0, 0, 10), core::dimension2df(2, 2));
	Smgr->drawAll();
	// Without a camera it is registered but does not move its corners.
	EXPECT_EQ(node->getVertices()[0].Pos, core::vector3df(0, 0, 0));
	Smgr->addCameraSceneNode();
	Smgr->update(0);
	Smgr->drawAll();
	EXPECT_NE(node->getVertices()[0].Pos, core::vector3df(0, 0, 0));
}
} // namespace
} // namespace test
} // namespace zaz
