// Animated mesh and shadow volume nodes drawn by the real OpenGL ES driver with default culling: the frame
// the clock has reached is the one seen, on its side of the picture; a capped shadow volume darkens the floor
// where the caster's shadow falls, and only there.
#include "SceneManagerOnTheRealDriver.h"
#include "AnimatedMeshNodeSupport.h"
#include "CShadowVolumeSceneNode.h"
#include "ICameraSceneNode.h"
#include "IAnimatedMeshSceneNode.h"
#include "CSkinnedMesh.h"
#include "IMeshSceneNode.h"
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

class AnimatedMeshOnTheRealDriver : public SceneManagerOnTheRealDriver
{
protected:
	void drawFrame()
	{
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 255));
		Smgr->drawAll();
		Driver->endScene();
		frame();
	}

	FrozenClock Clock;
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
//! A mesh of one buffer of the given corners, two triangles a quad, lighting off.
scene::SMesh* flatMesh(std::initializer_list<core::vector3df> corners, std::initializer_list<u16> indices,
                       video::SColor colour)
{
	auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
	for (const core::vector3df& p : corners)
		buffer->Vertices.push_back(video::S3DVertex(p, core::vector3df(0, 1, 0), colour, {0, 0}));
	for (u16 i : indices)
		buffer->Indices.push_back(i);
	buffer->recalculateBoundingBox();
	buffer->getMaterial().setFlag(video::EMF_LIGHTING, false);
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	return mesh;
}

//! The corners of a 4 x 1 arm along +X from x 1 to 5 in the plane z = 0, in the order that faces a camera
//! looking along +Z (wound counter-clockwise as it sees them), twice three indices.
const core::vector3df ArmCorners[] = {{1, -0.5f, 0}, {5, -0.5f, 0}, {5, 0.5f, 0}, {1, 0.5f, 0}};
const u16 ArmIndices[] = {1, 0, 3, 1, 3, 2};

TEST_F(AnimatedMeshOnTheRealDriver, AJointTurnedByAQuaternionTurnsLikeANodeTurnedByIt)
{
	ASSERT_NE(Driver, nullptr);
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	const core::quaternion quarter = core::quaternion().fromAngleAxis(core::PI / 2, core::vector3df(0, 0, 1));

	// A red arm skinned to one joint keyed with the quarter turn, hung 4 to the viewer's left.
	scene::CSkinnedMesh* skinned = new scene::CSkinnedMesh();
	scene::SSkinMeshBuffer* buffer = skinned->createBuffer();
	for (const core::vector3df& p : ArmCorners)
		buffer->StandardVertices.push_back(
		    video::S3DVertex(p, core::vector3df(0, 0, -1), video::SColor(255, 255, 0, 0), {0, 0}));
	for (u16 i : ArmIndices)
		buffer->Indices.push_back(i);
	scene::ISkinnedMesh::SJoint* joint = skinned->createJoint();
	for (f32 frame : {0.0f, 10.0f})
	{
		scene::ISkinnedMesh::SRotationKey* key = skinned->createRotationKey(joint);
		key->Frame = frame;
		key->Rotation = quarter;
	}
	for (u32 v = 0; v < 4; ++v)
	{
		scene::ISkinnedMesh::SWeight* weight = skinned->createWeight(joint);
		weight->BufferId = 0;
		weight->VertexId = v;
		weight->Strength = 1.0f;
	}
	skinned->finalize();
	scene::IAnimatedMeshSceneNode* jointed = Smgr->addAnimatedMeshSceneNode(skinned, nullptr, -1, {4, 0, 20});
	skinned->drop();
	jointed->setMaterialFlag(video::EMF_LIGHTING, false);

	// The same arm in green on a plain node turned by the same quaternion, 4 to the viewer's right.
	scene::SMesh* arm = flatMesh({ArmCorners[0], ArmCorners[1], ArmCorners[2], ArmCorners[3]},
	                             {ArmIndices[0], ArmIndices[1], ArmIndices[2], ArmIndices[3], ArmIndices[4], ArmIndices[5]},
	                             video::SColor(255, 0, 255, 0));
	scene::IMeshSceneNode* plain = Smgr->addMeshSceneNode(arm, nullptr, -1, {-4, 0, 20});
	arm->drop();
	plain->setRotation(quarter);

	jointed->OnAnimate(1000);
	plain->OnAnimate(1000);
	Driver->beginScene();
	clearTo(video::SColor(255, 0, 0, 255));
	Smgr->drawAll();
	Driver->endScene();
	frame();
	// Both arms hang down (a node takes +X to -Y with this turn); nothing shows above either node.
	for (const auto& side : {std::make_pair(-4.0f, video::SColor(255, 255, 0, 0)),
	                         std::make_pair(4.0f, video::SColor(255, 0, 255, 0))})
	{
		const SSeen below = seenAt(side.first, -3.0f, 20.0f), above = seenAt(side.first, 3.0f, 20.0f);
		EXPECT_TRUE(near(pixel(below.x, below.y), side.second.getRed(), side.second.getGreen(), 0))
		    << side.first << ": " << pixel(below.x, below.y);
		EXPECT_TRUE(near(pixel(above.x, above.y), 0, 0, 255)) << side.first << ": " << pixel(above.x, above.y);
	}
}

class ShadowVolumeOnTheRealDriver : public SceneManagerOnTheRealDriver
{
protected:
	ShadowVolumeOnTheRealDriver() { Stencil = true; }
};

TEST_F(ShadowVolumeOnTheRealDriver, ACappedAndAnOpenVolumeShadowTheFloorBehindTheCaster)
{
	ASSERT_NE(Driver, nullptr);
	for (bool zFail : {true, false})
	{
		SCOPED_TRACE(zFail ? "capped, depth-fail counting" : "open, depth-pass counting");
		Smgr->clear();
		// Seen from 100 above, the picture's top towards -Z: right is +X.
		scene::ICameraSceneNode* camera =
		    Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 100, 0), core::vector3df(0, 0, 0));
		camera->setUpVector(core::vector3df(0, 0, -1));
		// A white floor facing up, wound counter-clockwise seen from above.
		scene::SMesh* floor = flatMesh({{-50, 0, 50}, {50, 0, 50}, {50, 0, -50}, {-50, 0, -50}}, {0, 1, 2, 0, 2, 3},
		                               video::SColor(255, 255, 255, 255));
		Smgr->addMeshSceneNode(floor);
		floor->drop();
		// The caster, a triangle 10 above the floor facing the light, is not drawn itself: only its shadow.
		scene::SMesh* caster = flatMesh({{0, 10, 0}, {10, 10, 0}, {0, 10, -10}}, {0, 1, 2}, video::SColor(255, 0, 0, 0));
		scene::ISceneNode* holder = Smgr->addEmptySceneNode();
		scene::CShadowVolumeSceneNode* shadow =
		    new scene::CShadowVolumeSceneNode(caster, holder, Smgr, -1, zFail, 1000.0f);
		shadow->drop();
		caster->drop();
		Smgr->addLightSceneNode(nullptr, core::vector3df(-30, 100, 30), video::SColorf(1, 1, 1), 200.0f);

		// A first frame fills the driver's lights; the volume is then built from them and drawn in the next.
		Smgr->drawAll();
		shadow->updateShadowVolumes();
		ASSERT_EQ(shadow->getVolumeCount(), 1u);
		Driver->beginScene();
		clearTo(video::SColor(255, 255, 255, 255));
		Driver->drawStencilShadow(true);
		Smgr->drawAll();
		Driver->drawStencilShadow(true, video::SColor(255, 0, 0, 0), video::SColor(255, 0, 0, 0),
		                          video::SColor(255, 0, 0, 0), video::SColor(255, 0, 0, 0));
		Driver->endScene();
		frame();

		// The light at (-30, 100, 30) throws the caster's shadow onto the floor at (3.3, -3.3), (14.4, -3.3) and
		// (3.3, -14.4) (x, z): the floor point (8, -6) lies in it, (-20, 20) and (30, -30) do not.
		const SSeen inShadow = seenAt(8, 6, 100), lit = seenAt(-20, -20, 100), farLit = seenAt(30, 30, 100);
		EXPECT_TRUE(near(pixel(inShadow.x, inShadow.y), 0, 0, 0, 40)) << pixel(inShadow.x, inShadow.y);
		EXPECT_TRUE(near(pixel(lit.x, lit.y), 255, 255, 255)) << pixel(lit.x, lit.y);
		EXPECT_TRUE(near(pixel(farLit.x, farLit.y), 255, 255, 255)) << pixel(farLit.x, farLit.y);
	}
}
} // namespace
} // namespace test
} // namespace zaz
