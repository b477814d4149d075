// The level's static batch on the real OpenGL ES driver: an area drawn from its batch looks exactly as its
// scene drawn node by node, and a segment switched off is not drawn.
#include "GLESDriverTestSupport.h"
#include "LevelTestSupport.h"

#include "world/MyBatchNode.h"

#include "ICameraSceneNode.h"
#include "IBatchMesh.h"
#include "collada/CColladaDatabase.h"
#include "effects/SceneNodeTraverseTools.h"
#include "osTimer.h"

#include <cmath>

using fixtures::level::Area;
using fixtures::level::Level;
using leveltest::quiet;
using zaz::core::vector3df;

namespace
{
class LevelBatch : public zaz::test::GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		ASSERT_NE(Driver, nullptr);
		level.reset(new leveltest::LevelFolder(Driver));
	}
	void TearDown() override
	{
		level.reset();
		GLESDriverTest::TearDown();
	}

	//! Three boxes on the ground seen from above: red at -X, green at +X, blue further up +Y and lower.
	//! The red box's node is a level-of-detail group, so its segment carries a record.
	static Area boxes()
	{
		Area area;
		area.descriptorFile = "./boxes.array";
		area.descriptor.foregroundMap = "./boxes.bdae";
		area.scenes[area.descriptor.foregroundMap] = {
			{"red", "lod=0\nmaxlod=100", {{-150, -50, 0}, {-50, 50, 100}}, {255, 0, 0, 255}, {}},
			{"green", "", {{50, -100, 0}, {150, 100, 100}}, {0, 255, 0, 255}, {}},
			{"blue", "", {{-40, 100, 0}, {40, 180, 60}}, {0, 0, 255, 255}, {}},
		};
		return area;
	}

	//! A camera at (0, 0, 600) looking down at the origin with +Y up, a vertical field of view of 90 degrees
	//! on the 320 x 480 frame.
	static void lookDown(zaz::scene::ISceneManager* smgr)
	{
		zaz::scene::ICameraSceneNode* camera =
			smgr->addCameraSceneNode(nullptr, vector3df(0, 0, 600), vector3df(0, 0, 0));
		camera->setUpVector(vector3df(0, 1, 0));
		camera->setFOV(zaz::core::PI / 2);
		camera->setAspectRatio(320.0f / 480.0f);
		smgr->setActiveCamera(camera);
	}

	//! Portrait pixel of a world point on that camera's picture, worked out by hand: at depth d below the
	//! camera, x/d spans [-aspect, aspect] across the width and y/d spans [-1, 1] up the height.
	zaz::test::Pixel seen(float x, float y, float z) const
	{
		const float d = 600 - z;
		const float nx = x / (d * (320.0f / 480.0f)), ny = y / d;
		return pixel(static_cast<int>(std::lround((1 + nx) / 2 * 320)), static_cast<int>(std::lround((1 - ny) / 2 * 480)));
	}

	std::vector<uint8_t> draw(zaz::scene::ISceneManager* smgr)
	{
		zaz::os::Timer::tick();
		Driver->beginScene();
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		smgr->drawAll();
		const uint8_t* bytes = frame();
		std::vector<uint8_t> copy(bytes, bytes + 320 * 480 * 4);
		Driver->endScene();
		return copy;
	}

	static bool dark(const zaz::test::Pixel& p) { return p.R < 16 && p.G < 16 && p.B < 16; }

	std::unique_ptr<leveltest::LevelFolder> level;
};

TEST_F(LevelBatch, TheBatchedAreaLooksLikeItsSceneAndASwitchedOffSegmentIsNotDrawn)
{
	Level boxLevel;
	boxLevel.areas = {boxes()};
	level->write(boxLevel);
	WorldManager* world = WorldManager::CreateInstance(level->smgr);
	quiet([&] { level->load(*world); });
	zaz::scene::ISceneManager* levelScene = world->GetLevelSceneManager();
	lookDown(levelScene);
	auto* batch = static_cast<MyBatchNode*>(world->m_batchSceneNode[0]);
	ASSERT_NE(batch, nullptr);
	ASSERT_NE(batch->getBatchMesh(), nullptr);
	ASSERT_GT(batch->getBatchMesh()->getBatchCount(), 0u);
	const std::vector<uint8_t> batched = draw(levelScene);
	EXPECT_FALSE(dark(seen(-100, 0, 100))) << "red box";
	EXPECT_FALSE(dark(seen(100, 0, 100))) << "green box";
	EXPECT_FALSE(dark(seen(0, 140, 60))) << "blue box";
	EXPECT_TRUE(dark(seen(0, -150, 0))) << "nothing below the boxes";

	// The same scene drawn node by node, as the level had it before batching.
	zaz::scene::ISceneManager* plain = level->smgr->createNewSceneManager(false);
	zaz::scene::ISceneNode* scene = zaz::collada::CColladaDatabase::constructScene("./boxes.bdae",
		&zaz::collada::CColladaDatabase::DefaultFactory);
	ASSERT_NE(scene, nullptr);
	SceneNodeTraverseTools::SetMaterialFlag(scene, zaz::video::EMF_LIGHTING, false);
	plain->getRootSceneNode()->addChild(scene);
	scene->drop();
	lookDown(plain);
	const std::vector<uint8_t> unbatched = draw(plain);
	plain->drop();
	size_t differing = 0;
	for (size_t i = 0; i < batched.size(); i += 4)
		differing += (batched[i] != unbatched[i] || batched[i + 1] != unbatched[i + 1] || batched[i + 2] != unbatched[i + 2]);
	EXPECT_EQ(differing, 0u);

	// Switch off the segment of the red box's group, as the level-of-detail update does.
	int switchedOff = 0;
	for (zaz::u32 b = 0; b < batch->getBatchMesh()->getBatchCount(); ++b)
		for (zaz::u32 s = 0; s < batch->getBatchMesh()->getSegmentCount(b); ++s)
		{
			MySegment& segment = batch->segment(b, s);
			if (segment.m_batchNodeInformation && segment.m_batchNodeInformation->m_position.X < 0)
			{
				segment.setVisible(false);
				++switchedOff;
			}
		}
	EXPECT_EQ(switchedOff, 1);
	draw(levelScene);
	EXPECT_TRUE(dark(seen(-100, 0, 100))) << "red box switched off";
	EXPECT_FALSE(dark(seen(100, 0, 100))) << "green box";
	EXPECT_FALSE(dark(seen(0, 140, 60))) << "blue box";

	// Debug boxes alone (the batch hidden, its lists of the last frame kept): the batch's box in red and
	// the boxes of the segments it showed in green; the switched-off segment's box is not drawn.
	batch->setVisible(false);
	zaz::os::Timer::tick();
	Driver->beginScene();
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	levelScene->drawAll();
	for (zaz::u32 b = 0; b < batch->getBatchMesh()->getBatchCount(); ++b)
		batch->renderBatchBBoxes(Driver, b);
	frame();
	Driver->endScene();
	auto isColour = [](const zaz::test::Pixel& p, bool red) {
		return red ? (p.R > 200 && p.G < 60 && p.B < 60) : (p.G > 200 && p.R < 60 && p.B < 60);
	};
	int red = 0, green = 0, greenLeft = 0;
	for (int y = 0; y < 480; ++y)
		for (int x = 0; x < 320; ++x)
		{
			red += isColour(pixel(x, y), true);
			const bool g = isColour(pixel(x, y), false);
			green += g;
			greenLeft += g && x < 136; // the red box's segment lies left of x 136 on the picture
		}
	EXPECT_GT(red, 0);
	EXPECT_GT(green, 0);
	EXPECT_EQ(greenLeft, 0);
	quiet([&] { world->Unload(); });
}
} // namespace
