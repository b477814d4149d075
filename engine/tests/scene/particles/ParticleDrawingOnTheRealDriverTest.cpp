// Particles drawn by the real OpenGL ES driver with the default material (culling on): a white particle
// seen where, as large and as white as it should be, for camera-facing and up-vector-facing quads.
#include "../SceneManagerOnTheRealDriver.h"
#include "../SeenByHand.h"
#include "CParticlePointEmitter.h"
#include "CParticleSystemSceneNode.h"
#include "CSceneManager.h"
#include "ICameraSceneNode.h"

namespace zaz
{
namespace test
{
namespace
{
class ParticleDrawingOnTheRealDriver : public SceneManagerOnTheRealDriver
{
protected:

	//! One white particle that stays where node places it.
	scene::CParticleSystemSceneNode* whiteParticleAt(const core::vector3df& position, const core::dimension2df& size)
	{
		auto* node = static_cast<scene::CParticleSystemSceneNode*>(
		    Smgr->addParticleSystemSceneNode(false, nullptr, -1, position));
		const video::SColor white(255, 255, 255, 255);
		scene::IParticleEmitter* emitter =
		    new scene::CParticlePointEmitter(core::vector3df(0, 0, 0), 5, 5, white, white, 1000000, 1000000, 0);
		node->setEmitter(emitter);
		emitter->drop();
		node->setParticleSize(size);
		node->setMaterialFlag(video::EMF_LIGHTING, false);
		node->updateAbsolutePosition(false);
		node->doParticleSystem(1000);
		node->doParticleSystem(2000);
		EXPECT_EQ(node->getNumberOfParticles(), 1u);
		node->setEmitter(nullptr);
		return node;
	}

	void drawFrame()
	{
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 255));
		Smgr->drawAll();
		Driver->endScene();
		frame();
	}

	bool white(const SSeen& at) { return near(pixel(at.x, at.y), 255, 255, 255); }
};

TEST_F(ParticleDrawingOnTheRealDriver, CameraFacingQuadIsSeenAtItsPlaceWithItsWidthAndHeight)
{
	// Looking down +Z with up +Y: world +X is on the viewer's left.
	Smgr->addCameraSceneNode(nullptr, {0, 0, -50}, {0, 0, 0});
	whiteParticleAt({10, 5, 0}, {4, 8});
	drawFrame();
	const SSeen centre = seenAt(-10, 5, 50);
	EXPECT_TRUE(white(centre)) << pixel(centre.x, centre.y);
	const SSeen mirror = seenAt(10, 5, 50);
	EXPECT_FALSE(white(mirror)) << "nothing where a mirrored picture would put it";
	// 4 wide and 8 high: within 1.5 and 3.5 of the centre it is white, beyond 2.5 and 4.5 it is not.
	for (const SSeen& inside : {seenAt(-11.5f, 5, 50), seenAt(-8.5f, 5, 50), seenAt(-10, 8.5f, 50), seenAt(-10, 1.5f, 50)})
		EXPECT_TRUE(white(inside)) << inside.x << ", " << inside.y;
	for (const SSeen& outside : {seenAt(-12.5f, 5, 50), seenAt(-7.5f, 5, 50), seenAt(-10, 9.5f, 50), seenAt(-10, 0.5f, 50)})
		EXPECT_FALSE(white(outside)) << outside.x << ", " << outside.y;
}

//! Where a world point is seen by a camera at (0, 40, -30) looking at the origin with up +Y: its view
//! direction is (0, -0.8, 0.6), its right (0, -0.8, 0.6) x (0, 1, 0) = (-1, 0, 0) and its up
//! (-1, 0, 0) x (0, -0.8, 0.6) = (0, 0.6, 0.8).
SSeen seenFromAbove(const core::vector3df& p)
{
	const core::vector3df d = p - core::vector3df(0, 40, -30);
	return seenAt(-d.X, 0.6f * d.Y + 0.8f * d.Z, -0.8f * d.Y + 0.6f * d.Z);
}

TEST_F(ParticleDrawingOnTheRealDriver, UpVectorFacingQuadLiesFlatAcrossTheUpVectorAndIsSeenFromAbove)
{
	Smgr->addCameraSceneNode(nullptr, {0, 40, -30}, {0, 0, 0});
	scene::CParticleSystemSceneNode* node = whiteParticleAt({6, 0, 4}, {4, 8});
	node->setBillboardType(scene::EPBT_UP_VECTOR_FACING);
	drawFrame();
	// Flat on the ground: 4 along X (across the view) and 8 along Z (into the view).
	EXPECT_TRUE(white(seenFromAbove({6, 0, 4})));
	EXPECT_FALSE(white(seenFromAbove({-6, 0, 4}))) << "nothing where a mirrored picture would put it";
	for (const core::vector3df& inside : {core::vector3df(7.5f, 0, 4), core::vector3df(4.5f, 0, 4),
	                                      core::vector3df(6, 0, 7.5f), core::vector3df(6, 0, 0.5f)})
		EXPECT_TRUE(white(seenFromAbove(inside))) << inside.X << ", " << inside.Z;
	for (const core::vector3df& outside : {core::vector3df(8.5f, 0, 4), core::vector3df(3.5f, 0, 4),
	                                       core::vector3df(6, 0, 8.5f), core::vector3df(6, 0, -0.5f)})
		EXPECT_FALSE(white(seenFromAbove(outside))) << outside.X << ", " << outside.Z;
}
} // namespace
} // namespace test
} // namespace zaz
