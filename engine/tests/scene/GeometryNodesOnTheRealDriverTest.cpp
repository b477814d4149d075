// The geometry node kinds drawn by the real OpenGL ES driver with their default culling: a terrain of mixed
// levels seen from above without cracks and unmirrored.
#include "../io/FileTestSupport.h"
#include "../video/ImageTestSupport.h"
#include "../video/gles/GLESDriverTestSupport.h"
#include "CSceneManager.h"
#include "CTerrainSceneNode.h"
#include "ICameraSceneNode.h"
#include "SeenByHand.h"

#include <set>

namespace zaz
{
namespace test
{
namespace
{
class GeometryNodesOnTheRealDriver : public GLESDriverTest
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

	std::string image(const std::string& name, const std::string& arguments)
	{
		const std::string path = Folder / name;
		EXPECT_TRUE(runCommand(MagickConvert + " " + arguments + " '" + path + "'")) << arguments;
		return path;
	}

	//! A camera at position looking straight down, the picture's top towards -Z: right is +X.
	scene::ICameraSceneNode* cameraLookingDown(const core::vector3df& position)
	{
		scene::ICameraSceneNode* camera =
		    Smgr->addCameraSceneNode(nullptr, position, position - core::vector3df(0, 100, 0));
		camera->setUpVector(core::vector3df(0, 0, -1));
		return camera;
	}

	void drawFrame(video::SColor background)
	{
		Driver->beginScene();
		clearTo(background);
		Smgr->drawAll();
		Driver->endScene();
		frame();
	}

	ScratchFolder Folder;
	scene::CSceneManager* Smgr = nullptr;
};

TEST_F(GeometryNodesOnTheRealDriver, TerrainOfMixedLevelsSeenFromAboveHasNoCracks)
{
	// Rough ground: neighbouring heights differ by up to 127 units, so a border left unstitched gapes.
	const std::string map = image("rough.png", "-seed 7 -size 65x65 xc:gray +noise Random -colorspace Gray");
	scene::ITerrainSceneNode* terrain = Smgr->addTerrainSceneNode(
	    map.c_str(), nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(4, 0.5f, 4),
	    video::SColor(255, 255, 255, 255), 4, scene::ETPS_17);
	ASSERT_NE(terrain, nullptr);
	terrain->setMaterialFlag(video::EMF_LIGHTING, false);
	terrain->overrideLODDistance(1, 130);
	terrain->overrideLODDistance(2, 160);
	terrain->overrideLODDistance(3, 175);
	// 256 x 256 units seen from 170 above ground level: the view reaches 124 units up and down and 83 to
	// the sides.
	cameraLookingDown(core::vector3df(128, 170, 128))->setFarValue(1000);
	drawFrame(video::SColor(255, 0, 0, 255));

	core::array<s32> levels;
	terrain->getCurrentLODOfPatches(levels);
	std::set<s32> distinct(levels.pointer(), levels.pointer() + levels.size());
	ASSERT_GE(distinct.size(), 3u) << "the picture must join patches of different levels";
	ASSERT_EQ(distinct.count(-1), 0u);
	int background = 0;
	for (int y = 0; y < 480; ++y)
		for (int x = 0; x < 320; ++x)
			background += pixel(x, y).B > 200 && pixel(x, y).R < 100;
	EXPECT_EQ(background, 0);
}

TEST_F(GeometryNodesOnTheRealDriver, TerrainTexturedWithItsHeightMapShowsThePictureUnmirrored)
{
	// Red in the picture's top-left quarter only.
	const std::string map = image("corner.png", "-size 65x65 xc:black -fill '#FF0000' -draw 'rectangle 4,4 24,24'");
	scene::ITerrainSceneNode* terrain = Smgr->addTerrainSceneNode(
	    map.c_str(), nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(2, 0.01f, 2));
	ASSERT_NE(terrain, nullptr);
	terrain->setMaterialFlag(video::EMF_LIGHTING, false);
	terrain->setMaterialTexture(0, Driver->getTexture(map.c_str()));
	cameraLookingDown(core::vector3df(64, 150, 64));
	drawFrame(video::SColor(255, 0, 0, 255));

	// Picture pixel (14, 14) lies at (28, 0, 28): 36 left of the camera and 36 towards the picture's top.
	const SSeen red = seenAt(-36, 36, 150);
	EXPECT_TRUE(near(pixel(red.x, red.y), 255, 0, 0)) << pixel(red.x, red.y);
	for (const SSeen& other : {seenAt(36, 36, 150), seenAt(-36, -36, 150), seenAt(36, -36, 150)})
		EXPECT_TRUE(near(pixel(other.x, other.y), 0, 0, 0)) << other.x << ", " << other.y << pixel(other.x, other.y);
}
} // namespace
} // namespace test
} // namespace zaz
