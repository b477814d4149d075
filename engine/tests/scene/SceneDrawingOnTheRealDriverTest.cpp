// Scenes drawn by the real OpenGL ES driver: culling never changes the picture, and a mesh node appears
// where the active camera's projection puts it.
#include "../video/gles/GLESDriverTestSupport.h"
#include "CSceneManager.h"
#include "IAnimatedMesh.h"
#include "IMeshSceneNode.h"

#include <vector>

namespace zaz
{
namespace test
{
namespace
{
class SceneOnTheRealDriver : public GLESDriverTest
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

	scene::IMeshSceneNode* addSphere(const core::vector3df& position)
	{
		scene::IAnimatedMesh* sphere = Smgr->getMeshCache()->getMeshByFilename("unit-sphere");
		if (!sphere)
			sphere = Smgr->addSphereMesh("unit-sphere", 1.5f, 12, 12);
		scene::IMeshSceneNode* node = Smgr->addMeshSceneNode(sphere->getMesh(0), nullptr, -1, position);
		node->setMaterialFlag(video::EMF_LIGHTING, false);
		return node;
	}

	std::vector<uint8_t> drawFrame()
	{
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 0));
		Smgr->drawAll();
		Driver->endScene();
		const uint8_t* bytes = frame();
		return std::vector<uint8_t>(bytes, bytes + 320 * 480 * 4);
	}

	//! The portrait frame pixel the camera's projection gives for a world point.
	static void projectToPixel(scene::ICameraSceneNode* camera, const core::vector3df& world, int& x, int& y)
	{
		core::matrix4 viewProjection = camera->getProjectionMatrix() * camera->getViewMatrix();
		f32 clip[4] = {world.X, world.Y, world.Z, 1.0f};
		viewProjection.multiplyWith1x4Matrix(clip);
		x = int((clip[0] / clip[3] + 1.0f) * 160.0f);
		y = int((1.0f - clip[1] / clip[3]) * 240.0f);
	}

	bool lit(int x, int y) const
	{
		const Pixel p = pixel(x, y);
		return p.R + p.G + p.B > 60;
	}

	scene::CSceneManager* Smgr = nullptr;
};

TEST_F(SceneOnTheRealDriver, GridOfSpheresLooksTheSameWithAndWithoutCulling)
{
	scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode();
	camera->setFarValue(60);
	std::vector<scene::IMeshSceneNode*> spheres;
	for (s32 i = 0; i < 10; ++i)
		for (s32 k = 0; k < 10; ++k)
			spheres.push_back(addSphere(core::vector3df(f32(i * 12 - 54), f32(k % 3) * 4, f32(k * 9 - 15))));
	for (scene::IMeshSceneNode* sphere : spheres)
		sphere->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);

	const std::vector<uint8_t> culled = drawFrame();
	const s32 culledCount = Smgr->getParameters()->getAttributeAsInt("culled");
	Smgr->disableCulling();
	const std::vector<uint8_t> unculled = drawFrame();

	ASSERT_GT(culledCount, 10) << "the grid must reach outside the view for the comparison to mean anything";
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("culled"), 1);
	size_t litBytes = 0;
	for (uint8_t b : unculled)
		litBytes += b > 40;
	EXPECT_GT(litBytes, 1000u);
	EXPECT_TRUE(culled == unculled);
}

TEST_F(SceneOnTheRealDriver, MeshNodeIsDrawnWhereTheCameraProjectionPutsIt)
{
	struct SCase
	{
		core::vector3df camera;
		core::vector3df target;
		core::vector3df sphere;
	};
	const SCase cases[] = {
	    {core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), core::vector3df(12, 6, 40)},
	    {core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), core::vector3df(-10, -7, 30)},
	    {core::vector3df(20, 5, -10), core::vector3df(0, 0, 30), core::vector3df(4, 3, 25)},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.sphere.X);
		Smgr->clear();
		scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(nullptr, c.camera, c.target);
		addSphere(c.sphere);
		drawFrame();
		int x = 0, y = 0;
		projectToPixel(camera, c.sphere, x, y);
		ASSERT_TRUE(x > 2 && x < 317 && y > 2 && y < 477) << x << ", " << y;
		EXPECT_TRUE(lit(x, y)) << x << ", " << y << " " << pixel(x, y);
		// The point mirrored through the frame centre is empty.
		EXPECT_FALSE(lit(319 - x, 479 - y)) << 319 - x << ", " << 479 - y;
	}
}
} // namespace
} // namespace test
} // namespace zaz
