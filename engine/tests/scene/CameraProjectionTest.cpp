// The camera on a 480 x 320 target: aspect, perspective and orthographic projection, view matrix, frustum
// planes and box, input forwarding and the camera's world box.
#include "CCameraSceneNode.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
using scene::ICameraSceneNode;
using scene::SViewFrustum;

class CameraProjection : public ::testing::Test, protected SceneFixture
{
protected:
	ICameraSceneNode* addCamera(const core::vector3df& position = core::vector3df(0, 0, 0),
	                            const core::vector3df& target = core::vector3df(0, 0, 100))
	{
		return Smgr->addCameraSceneNode(nullptr, position, target);
	}
};

TEST_F(CameraProjection, JoiningTheSceneTakesTheTargetAspectAndPerspective)
{
	ICameraSceneNode* camera = addCamera();
	EXPECT_FLOAT_EQ(camera->getAspectRatio(), 1.5f);
	const core::matrix4& p = camera->getProjectionMatrix();
	// Cotangent of half the field of view: tan 0.6283185 is 0.7265, so h is 1.3764 and p[0] is
	// 0.9176.
	const f32 h = f32(1.0 / std::tan(0.6283185));
	EXPECT_FLOAT_EQ(p[0], h / 1.5f);
	EXPECT_FLOAT_EQ(p[5], h);
	// Near 1 and far 3000 map to depths 0 and 1: at z = 1 the terms p[10] and p[14] cancel, at z =
	// 3000 their sum divided by w = 3000 is 1.
	EXPECT_FLOAT_EQ(p[10], 3000.0f / 2999.0f);
	EXPECT_FLOAT_EQ(p[11], 1.0f);
	EXPECT_FLOAT_EQ(p[14], -3000.0f / 2999.0f);
	EXPECT_FLOAT_EQ(p[15], 0.0f);
}

TEST_F(CameraProjection, OrthographicHalfHeight)
{
	scene::CCameraSceneNode* camera = static_cast<scene::CCameraSceneNode*>(addCamera());
	camera->setProjectionMatrix(core::matrix4(), true);
	// 10 is half the height seen, so p[5] is 1 / 10 and, with aspect 1.5, half the width is 15.
	camera->setMAG(10);
	const core::matrix4& p = camera->getProjectionMatrix();
	EXPECT_FLOAT_EQ(p[0], 1.0f / (10.0f * 1.5f));
	EXPECT_FLOAT_EQ(p[5], 0.1f);
	// Depth again runs from 0 at z = 1 to 1 at z = 3000, but linearly, as p[15] = 1 leaves w at 1.
	EXPECT_FLOAT_EQ(p[10], 1.0f / 2999.0f);
	EXPECT_FLOAT_EQ(p[14], 1.0f / -2999.0f);
	EXPECT_FLOAT_EQ(p[15], 1.0f);

	core::matrix4 stored;
	stored[0] = 7;
	// The matrix is returned as stored until setFOV builds a new one, whose p[11] of 1 shows that
	// it is a perspective matrix.
	camera->setProjectionMatrix(stored, false);
	EXPECT_EQ(camera->getProjectionMatrix()[0], 7.0f);
	camera->setFOV(1.0f);
	EXPECT_FLOAT_EQ(camera->getProjectionMatrix()[11], 1.0f);
}

TEST_F(CameraProjection, FrustumPlanesAndBoxLookingDownPlusZ)
{
	ICameraSceneNode* camera = addCamera();
	Smgr->drawAll();
	const SViewFrustum* f = camera->getViewFrustum();
	// Normals point out of the frustum, and a point p on a plane gives Normal . p + D = 0: for the
	// near plane -z + 1 = 0, so z = 1.
	struct SPlaneCase
	{
		u32 index;
		core::vector3df normal;
		f32 d;
	};
	// Half the height seen at distance 1, about 0.7265; times 1.5 it is half the width, 1.0898. A
	// side plane's normal is thus (1, 0, -1.0898), or its mirror image, scaled by side, about
	// 0.676.
	const f32 t = std::tan(0.6283185f);
	const f32 side = 1.0f / std::sqrt(1.0f + t * 1.5f * t * 1.5f);
	const f32 vertical = 1.0f / std::sqrt(1.0f + t * t);
	const SPlaneCase planes[] = {
	    {SViewFrustum::VF_FAR_PLANE, {0, 0, 1}, -3000},
	    {SViewFrustum::VF_NEAR_PLANE, {0, 0, -1}, 1},
	    {SViewFrustum::VF_BOTTOM_PLANE, {0, -vertical, -t * vertical}, 0},
	    {SViewFrustum::VF_TOP_PLANE, {0, vertical, -t * vertical}, 0},
	};
	for (const SPlaneCase& c : planes)
	{
		SCOPED_TRACE(c.index);
		EXPECT_NEAR(f->planes[c.index].Normal.X, c.normal.X, 1e-4f);
		EXPECT_NEAR(f->planes[c.index].Normal.Y, c.normal.Y, 1e-4f);
		EXPECT_NEAR(f->planes[c.index].Normal.Z, c.normal.Z, 1e-4f);
		EXPECT_NEAR(f->planes[c.index].D, c.d, 0.5f);
	}
	// Left and right face out sideways, one each way.
	EXPECT_NEAR(std::fabs(f->planes[SViewFrustum::VF_LEFT_PLANE].Normal.X), side, 1e-4f);
	EXPECT_NEAR(f->planes[SViewFrustum::VF_LEFT_PLANE].Normal.X, -f->planes[SViewFrustum::VF_RIGHT_PLANE].Normal.X,
	            1e-5f);

	// At the far plane half the width is 3000 * 1.0898, about 3269, and half the height about
	// 2180.
	EXPECT_NEAR(f->boundingBox.MaxEdge.X, 3000 * t * 1.5f, 0.5f);
	EXPECT_NEAR(f->boundingBox.MinEdge.X, -3000 * t * 1.5f, 0.5f);
	EXPECT_NEAR(f->boundingBox.MaxEdge.Y, 3000 * t, 0.5f);
	// Z starts at 0 and not at the near distance of 1, since the box takes in the camera's own
	// position.
	EXPECT_NEAR(f->boundingBox.MinEdge.Z, 0, 1e-3f);
	EXPECT_NEAR(f->boundingBox.MaxEdge.Z, 3000, 0.5f);
	// The camera's world box is the frustum's box, not moved a second time by the camera's own matrix.
	camera->setPosition(core::vector3df(0, 0, 0));
	Smgr->update(0.0f);
	EXPECT_EQ(camera->getTransformedBoundingBox().MaxEdge, f->boundingBox.MaxEdge);
}

TEST_F(CameraProjection, MovedCameraBoxFollowsOnceAndUpParallelToViewStaysFinite)
{
	ICameraSceneNode* camera = addCamera(core::vector3df(0, 0, 0), core::vector3df(0, 100, 0));
	camera->setUpVector(core::vector3df(0, 1, 0));
	camera->setPosition(core::vector3df(100, 0, 0));
	camera->setTarget(core::vector3df(100, 0, 100));
	Smgr->update(0.0f);
	Smgr->drawAll();
	const core::aabbox3df& box = camera->getTransformedBoundingBox();
	// The box is symmetrical about the camera's X of 100; a box moved twice would be centred on
	// 200.
	EXPECT_NEAR((box.MinEdge.X + box.MaxEdge.X) / 2, 100.0f, 1.0f);

	// Straight overhead, the view direction and the up vector are parallel: their cross product is
	// zero, and normalising it without a fallback could give values that are not finite.
	camera->setTarget(core::vector3df(100, 100, 0));
	Smgr->drawAll();
	const core::matrix4& v = camera->getViewMatrix();
	for (u32 i = 0; i < 16; ++i)
		EXPECT_TRUE(std::isfinite(v[i])) << i;
}

TEST_F(CameraProjection, ViewInverseFallsBackToTheViewWhenSingular)
{
	SViewFrustum f;
	core::matrix4 tiny;
	tiny[0] = tiny[5] = tiny[10] = 0.05f; // determinant 1.25e-4 * 1 = above the limit
	tiny[15] = 0.0008f;                    // determinant 1e-7
	// The entries were written one by one, so the identity mark is cleared explicitly; a matrix
	// taken for identity would hide the edited diagonal.
	tiny.setDefinitelyIdentityMatrix(false);
	f.Matrices[video::ETS_VIEW] = tiny;
	// Has to follow the write to Matrices, since the inverse is worked out from the view stored
	// there.
	f.setTransformState(video::ETS_VIEW);
	EXPECT_EQ(f.Matrices[SViewFrustum::ETS_VIEW_INVERSE], tiny);

	f.Matrices[video::ETS_WORLD].makeIdentity();
	f.setTransformState(video::ETS_WORLD);
	EXPECT_EQ(f.Matrices[SViewFrustum::ETS_WORLD_VIEW_PROJECTION], f.Matrices[SViewFrustum::ETS_VIEW_PROJECTION]);
}

class ConsumingAnimator : public scene::ISceneNodeAnimator
{
public:
	void animateNode(scene::ISceneNode*, u32) override {}
	ISceneNodeAnimator* createClone() override { return nullptr; }
	bool isEventReceiverEnabled() const override { return true; }
	bool OnEvent(const SEvent&) override
	{
		// The count tells an event that never arrived from one that arrived and was not consumed.
		++Seen;
		return true;
	}
	int Seen = 0;
};

TEST_F(CameraProjection, EventsReachReceivingAnimatorsOnlyWhileInputIsEnabled)
{
	SEvent event{};
	EXPECT_FALSE(Smgr->postEventFromUser(event));
	ICameraSceneNode* camera = addCamera();
	ConsumingAnimator* animator = new ConsumingAnimator();
	camera->addAnimator(animator);
	animator->drop();
	EXPECT_TRUE(Smgr->postEventFromUser(event));
	camera->setInputReceiverEnabled(false);
	EXPECT_FALSE(Smgr->postEventFromUser(event));
	EXPECT_EQ(animator->Seen, 1);
}

TEST_F(CameraProjection, InvisibleActiveCameraIsNotRegistered)
{
	clearFrameCounts(Driver, FileSystem);
	ICameraSceneNode* camera = addCamera();
	camera->setVisible(false);
	Smgr->drawAll();
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("calls"), 0);
	camera->setVisible(true);
	Smgr->drawAll();
	// Registered once: as the active camera, and its second registration as a child is refused.
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("calls"), 2);
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("culled"), 1);
}
} // namespace
} // namespace test
} // namespace zaz

namespace zaz
{
namespace test
{
namespace
{
class TargetTracker : public ::testing::Test, protected SceneFixture
{
};

TEST_F(TargetTracker, FollowsTheTrackedNodeOneFrameLater)
{
	scene::ISceneNode* ball = Smgr->addEmptySceneNode();
	ball->setPosition(core::vector3df(0, 0, 50));
	scene::ICameraSceneNode* camera = Smgr->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(0, 0, 0), ball);
	EXPECT_EQ(camera->getTargetNode(), ball);
	EXPECT_EQ(camera->getType(), scene::ESNT_CAMERA_TARGET);
	Smgr->update(0);
	Smgr->drawAll();

	ball->setPosition(core::vector3df(50, 0, 0));
	Smgr->update(0);
	// Read after update and before drawing, so the comparison covers just what the draw does to
	// the flags.
	const u32 flagsBefore = camera->getNodeFlags();
	Smgr->drawAll();
	EXPECT_EQ(camera->getTarget(), core::vector3df(50, 0, 0));
	// The view of this frame was built at registration from the previous target: it still looks down +Z.
	const core::matrix4& v = camera->getViewMatrix();
	// Elements 2, 6 and 10 are the view's Z axis, the direction of looking.
	EXPECT_TRUE(core::vector3df(v[2], v[6], v[10]).equals(core::vector3df(0, 0, 1), 1e-5f));
	// The difference (50, 0, 0) read as Euler angles in radians: a turn of 25 radians about X.
	const core::quaternion turn = camera->getRotation();
	// A quaternion holds the sine and cosine of half its angle: an Euler X of 50 gives sin 25 and
	// cos 25.
	EXPECT_NEAR(turn.X, std::sin(25.0), 1e-5);
	EXPECT_NEAR(turn.W, std::cos(25.0), 1e-5);
	EXPECT_EQ(camera->getNodeFlags(), flagsBefore) << "no change bit raised";

	// v is a reference, so it shows the rebuilt view, which now uses the target taken during the
	// last draw.
	Smgr->drawAll();
	EXPECT_TRUE(core::vector3df(v[2], v[6], v[10]).equals(core::vector3df(1, 0, 0), 1e-5f)) << "the next frame";
}

TEST_F(TargetTracker, WithoutANodeItIsAPlainCameraAndKeepsItsNodeAlive)
{
	scene::ICameraSceneNode* plain = Smgr->addCameraSceneNodeTargetTraker();
	EXPECT_EQ(plain->getTargetNode(), nullptr);
	Smgr->drawAll();
	EXPECT_EQ(plain->getTarget(), core::vector3df(0, 0, 100));

	scene::ISceneNode* ball = Smgr->addEmptySceneNode();
	Smgr->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(), ball);
	ball->grab();
	ball->remove();
	// One reference is the test's from grab(), the other the camera's; remove() gave up the
	// scene's.
	EXPECT_EQ(ball->getReferenceCount(), 2);
	ball->drop();
	// The ball is out of the scene and held by the tracking camera alone, which must still be able
	// to read its position.
	Smgr->drawAll();
}
} // namespace
} // namespace test
} // namespace zaz
