// The generic camera's lens and turned projection on the real driver, and the animated camera's path.
#include "GLESDriverTestSupport.h"
#include "LevelObjectScenes.h"

#include "camera/AnimatedCamera.h"
#include "camera/GenericCamera.h"
#include "world/SimpleAnimatedWorldObject.h"

#include "CSceneManager.h"
#include "ICameraSceneNode.h"
#include "S3DVertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using zaz::core::vector3df;
using zaz::video::SColor;

namespace
{
constexpr float PI = 3.14159265358979f;

class CameraPicture : public zaz::test::GLESSceneTest
{
protected:
	void SetUp() override
	{
		GLESSceneTest::SetUp();
		Device = new zaz::test::ColladaTestDevice(Driver); // the scene file cache
		Smgr = new zaz::scene::CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		Smgr->drop();
		Device->drop();
		GLESSceneTest::TearDown();
	}

	//! A square at depth z facing the camera (which looks down +Z), centred on (x, y) with half-size s,
	//! wound counter-clockwise as seen from the camera (world +X shows on the left).
	void square(float x, float y, float z, float s, SColor color)
	{
		const vector3df n(0, 0, -1);
		const zaz::video::S3DVertex v[4] = {
			{vector3df(x + s, y + s, z), n, color, {0, 0}}, // seen top left
			{vector3df(x + s, y - s, z), n, color, {0, 1}}, // bottom left
			{vector3df(x - s, y - s, z), n, color, {1, 1}}, // bottom right
			{vector3df(x - s, y + s, z), n, color, {1, 0}}, // top right
		};
		const zaz::u16 indices[6] = {0, 1, 2, 0, 2, 3};
		Driver->drawVertexPrimitiveList(v, indices, 0, 4, 2, zaz::video::EVT_STANDARD, zaz::scene::EPT_TRIANGLES,
			zaz::video::EIT_16BIT, nullptr);
	}

	//! Portrait pixel of the landscape point (x, y): the screen is turned a quarter (orthographic
	//! orientation 270), the landscape top running down the portrait frame's right edge.
	zaz::test::Pixel landscape(int x, int y) const { return pixel(320 - 1 - y, x); }

	zaz::test::ColladaTestDevice* Device = nullptr;
	zaz::scene::CSceneManager* Smgr = nullptr;
};
} // namespace

TEST(GenericCameraLens, FocalLengthFieldOfViewAndViewportMapping)
{
	GenericCamera camera(nullptr);
	camera.SetFov(60.0f * PI / 180.0f);
	EXPECT_NEAR(camera.m_focal, 35.0 / (2.0 * std::tan(PI / 6.0)), 1e-3); // about 30.31
	EXPECT_NEAR(GenericCamera::AngleToFocal(35.0f, PI / 2.0f), 17.5f, 1e-4f);
	EXPECT_EQ(camera.m_viewport, zaz::core::rect<zaz::s32>(0, 0, 320, 480)) << "the portrait target without a driver";

	// A landscape rectangle lands inside the 320 x 480 portrait target.
	const zaz::core::rect<zaz::s32> mapped = GenericCamera::MapViewport(zaz::video::EOO_270,
		zaz::core::rect<zaz::s32>(10, 20, 110, 220), zaz::core::dimension2d<zaz::s32>(320, 480));
	EXPECT_EQ(mapped, zaz::core::rect<zaz::s32>(100, 10, 300, 110));
	EXPECT_EQ(GenericCamera::MapViewport(zaz::video::EOO_0, zaz::core::rect<zaz::s32>(10, 20, 110, 220),
		zaz::core::dimension2d<zaz::s32>(320, 480)), zaz::core::rect<zaz::s32>(10, 20, 110, 220));

	camera.m_orthogonal = true;
	camera.m_widthOfViewVolume = 480;
	camera.m_heightOfViewVolume = 320;
	camera.m_near = 1;
	camera.m_far = 101;
	// Turned by -90 degrees about Z after the swap, the width reaches the picture's long side again.
	const zaz::core::matrix4 ortho = camera.BuildProjection(zaz::video::EOO_270);
	const zaz::core::vector3df right(240, 0, 1), up(0, 160, 1);
	zaz::core::vector3df r, u;
	ortho.transformVect(r, right);
	ortho.transformVect(u, up);
	EXPECT_NEAR(std::fabs(r.Y), 1.0f, 1e-5f) << "half the volume's width reaches the target's long edge";
	EXPECT_NEAR(r.X, 0.0f, 1e-5f);
	EXPECT_NEAR(std::fabs(u.X), 1.0f, 1e-5f);
	EXPECT_NEAR(u.Y, 0.0f, 1e-5f);
}

TEST_F(CameraPicture, SixtyDegreesSpanTheLandscapeHeightUndistortedAndTheRightWayUp)
{
	GenericCamera camera(Smgr);
	camera.SetFov(60.0f * PI / 180.0f);
	camera.UpdateProjectionMatrix();
	EXPECT_EQ(camera.m_dirty & GenericCamera::DIRTY_PROJECTION, 0);
	zaz::scene::ICameraSceneNode* node = camera.GetCameraNode();
	ASSERT_NE(node, nullptr);
	Smgr->setActiveCamera(node);
	node->OnRegisterSceneNode();
	node->render(nullptr);
	Driver->setTransform(zaz::video::ETS_WORLD, zaz::core::matrix4());
	zaz::video::SMaterial unlit;
	unlit.setFlag(zaz::video::EMF_LIGHTING, false);
	Driver->setMaterial(unlit);

	// At depth 100 the landscape height spans 2 x 100 tan 30 = 115.5 units over 320 pixels.
	const float unitsPerPixel = 200.0f * std::tan(PI / 6.0f) / 320.0f;
	square(0, 0, 100, 40 * unitsPerPixel, SColor(255, 255, 0, 0));               // 80 pixels wide, centred
	square(150 * unitsPerPixel, 0, 100, 10 * unitsPerPixel, SColor(255, 0, 255, 0)); // +X: 150 px to the left
	square(0, 100 * unitsPerPixel, 100, 10 * unitsPerPixel, SColor(255, 0, 0, 255)); // +Y: 100 px up
	frame();

	// The centre square is as wide as high: 80 pixels each way.
	for (const auto& at : {std::pair<int, int>{240 - 35, 160}, {240 + 35, 160}, {240, 160 - 35}, {240, 160 + 35}})
		EXPECT_TRUE(near(landscape(at.first, at.second), 255, 0, 0)) << at.first << "," << at.second << " "
		                                                               << landscape(at.first, at.second);
	for (const auto& at : {std::pair<int, int>{240 - 46, 160}, {240 + 46, 160}, {240, 160 - 46}, {240, 160 + 46}})
		EXPECT_TRUE(near(landscape(at.first, at.second), 0, 0, 0)) << at.first << "," << at.second;
	EXPECT_TRUE(near(landscape(90, 160), 0, 255, 0)) << "world +X on the left " << landscape(90, 160);
	EXPECT_TRUE(near(landscape(390, 160), 0, 0, 0)) << "not mirrored";
	EXPECT_TRUE(near(landscape(240, 60), 0, 0, 255)) << "world +Y up " << landscape(240, 60);
	EXPECT_TRUE(near(landscape(240, 260), 0, 0, 0)) << "not upside down";
}

TEST_F(CameraPicture, OnScreenMeansInsideTheLandscapeScreenWhicheverWayItIsTurned)
{
	for (zaz::video::E_ORTHO_ORIENTATION turn : {zaz::video::EOO_270, zaz::video::EOO_90})
	{
		Driver->setOrthoOrientation(turn);
		GenericCamera camera(Smgr);
		camera.SetFov(60.0f * PI / 180.0f);
		camera.UpdateProjectionMatrix();
		zaz::scene::ICameraSceneNode* node = camera.GetCameraNode();
		ASSERT_NE(node, nullptr);
		Smgr->setActiveCamera(node);
		node->OnRegisterSceneNode();
		node->render(nullptr);
		// At depth 100, as drawn above: world +X to the left of the centre (240, 160), +Y up.
		const float upp = 200.0f * std::tan(PI / 6.0f) / 320.0f;
		const struct
		{
			float x, y, z;
			bool visible;
			const char* what;
		} cases[] = {
			{0, 0, 100, true, "ahead"},
			{-225 * upp, 0, 100, true, "at landscape x 465, past a portrait width"},
			{-255 * upp, 0, 100, false, "right of the screen"},
			{255 * upp, 0, 100, false, "left of the screen"},
			{0, 150 * upp, 100, true, "near the top"},
			{0, 175 * upp, 100, false, "above the screen"},
			{0, -175 * upp, 100, false, "below the screen"},
			{0, 0, -100, false, "behind the camera"},
		};
		for (const auto& c : cases)
			EXPECT_EQ(camera.IsVisibleOnScreen(vector3df(c.x, c.y, c.z)), c.visible)
				<< c.what << " turned " << turn << ": " << camera.GetScreenCoordinates(vector3df(c.x, c.y, c.z)).X << ","
				<< camera.GetScreenCoordinates(vector3df(c.x, c.y, c.z)).Y;
		Smgr->setActiveCamera(nullptr);
		node->remove();
	}
	Driver->setOrthoOrientation(zaz::video::EOO_270);
}

TEST_F(CameraPicture, AnimatedCameraFollowsItsPathAndEndsTheClip)
{
	zaz::test::WorkingFolder folder;
	levelscenes::bdae::Scene scene = levelscenes::animation();
	levelscenes::bdae::Camera lens;
	lens.id = "lens";
	scene.cameras = {lens};
	scene.visualScenes[0].nodes[0].instances = {levelscenes::bdae::Instance::of(levelscenes::bdae::IT_CAMERA, "#lens")};
	zaz::test::saveBytes(folder / "path.bdae", levelscenes::bdae::writeBdae(scene));
	zaz::test::saveBytes(folder / "still.bdae", levelscenes::bdae::writeBdae(levelscenes::model()));

	AnimatedCamera camera(Smgr, "path.bdae");
	ASSERT_NE(camera.GetCameraNode(), nullptr);
	ASSERT_NE(camera.m_animObject->GetSceneNode(), nullptr);
	const zaz::scene::ISceneNode* above = camera.GetCameraNode();
	while (above && above != camera.m_animObject->GetSceneNode())
		above = above->getParent();
	EXPECT_NE(above, nullptr) << "the camera node is the file's own";
	EXPECT_EQ(camera.m_animObject->GetSceneNode()->getParent(), Smgr->getRootSceneNode());
	camera.SetAnim("c2", false);
	EXPECT_FALSE(camera.IsCameraAnimOver());
	zaz::scene::ISceneNode* root = camera.m_animObject->GetSceneNode();
	root->OnAnimate(0);
	root->OnAnimate(50);
	// The box slides along X at one unit per millisecond: clip 2 starts at 200.
	EXPECT_NEAR(camera.GetCameraNode()->getAbsolutePosition().X, 250.0f, 1.0f);
	camera.UpdateProjectionMatrix();
	EXPECT_EQ(camera.GetCameraNode()->getUpVector(), vector3df(0, 0, 1));
	root->OnAnimate(200);
	EXPECT_TRUE(camera.IsCameraAnimOver());

	std::string log;
	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	{
		AnimatedCamera still(Smgr, "still.bdae");
		EXPECT_NE(still.GetCameraNode(), nullptr) << "a file without a camera gets a still one";
		still.UpdateProjectionMatrix();
	}
	log = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
	EXPECT_NE(log.find("no camera node"), std::string::npos) << log;
}
