// The mini-map on the real driver: the camera above the skater, the level drawn into the map's square of the
// screen in both the portrait and the game's landscape turn, and the plain texture without a world.
#include "hud/HudTestSupport.h"

#include "hud/MiniMap.h"

#include "CMeshBuffer.h"
#include "CSceneManager.h"
#include "IMeshSceneNode.h"
#include "ITexture.h"
#include "SMesh.h"

#include <gtest/gtest.h>

using namespace hud_test;

namespace
{
//! A flat quad at height z facing up (+Z), lighting off.
void addGround(zaz::scene::ISceneManager* scene, float x0, float y0, float x1, float y1, float z, zaz::video::SColor colour)
{
	using namespace zaz;
	auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
	for (const core::vector3df& p : {core::vector3df(x0, y0, z), core::vector3df(x1, y0, z), core::vector3df(x1, y1, z),
	                                 core::vector3df(x0, y1, z)})
		buffer->Vertices.push_back(video::S3DVertex(p, core::vector3df(0, 0, 1), colour, {0, 0}));
	for (u16 i : {0, 1, 2, 0, 2, 3})
		buffer->Indices.push_back(i);
	buffer->recalculateBoundingBox();
	buffer->getMaterial().setFlag(video::EMF_LIGHTING, false);
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	scene->addMeshSceneNode(mesh);
	mesh->drop();
}

class MiniMapView : public HudTest
{
protected:
	void SetUp() override
	{
		HudTest::SetUp();
		Application::s_videoDriver = Driver;
		world = new zaz::scene::CSceneManager(Driver, FileSystem, nullptr);
		// Green ground around the skater at (100, 200, 30); red on its +X, +Y quarter.
		addGround(world, -3000, -3000, 3000, 3000, 0, zaz::video::SColor(255, 0, 255, 0));
		addGround(world, 100, 200, 2000, 2000, 10, zaz::video::SColor(255, 255, 0, 0));
		fake.worldScene = world;
		fake.skaterPosition = zaz::core::vector3df(100, 200, 30);
	}
	void TearDown() override
	{
		Application::s_videoDriver = nullptr;
		world->drop();
		HudTest::TearDown();
	}
	zaz::scene::ISceneManager* world = nullptr;
};
} // namespace

TEST_F(MiniMapView, TheCameraHangsAboveTheSkaterLookingDown)
{
	MiniMap map(&fake);
	ASSERT_NE(map.m_camera, nullptr);
	EXPECT_TRUE(map.m_camera->isOrthogonal());
	map.GenerateMap();
	EXPECT_EQ(map.m_camera->getPosition(), zaz::core::vector3df(100, 200, 5030));
	EXPECT_EQ(map.m_camera->getTarget(), zaz::core::vector3df(100, 200, 30));
	EXPECT_EQ(fake.take(), std::vector<std::string>{"Render 0"});
	EXPECT_EQ(world->getActiveCamera(), nullptr) << "the level's own camera is left as it was";
}

TEST_F(MiniMapView, TheLevelIsDrawnIntoTheMapSquareInEitherTurn)
{
	// The square is the frame buffer's (10, 10) to (138, 138) in every turn; the picture in it turns with the 3D
	// view. Unturned, seen from above with +Y up, the red quarter is at the square's upper right.
	const struct
	{
		zaz::video::E_ORTHO_ORIENTATION turn;
		int redX, redY, greenX, greenY;
	} cases[] = {{zaz::video::EOO_0, 110, 38, 38, 110}, {zaz::video::EOO_270, 110, 110, 38, 38}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.turn);
		Driver->setOrientation3D(c.turn);
		MiniMap map(&fake);
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		map.Render();
		frame();
		EXPECT_TRUE(near(pixel(c.redX, c.redY), 255, 0, 0)) << pixel(c.redX, c.redY);
		EXPECT_TRUE(near(pixel(c.greenX, c.greenY), 0, 255, 0)) << pixel(c.greenX, c.greenY);
		for (const auto& outside : {std::make_pair(150, 74), std::make_pair(74, 150), std::make_pair(5, 5)})
			EXPECT_TRUE(near(pixel(outside.first, outside.second), 0, 0, 0))
			    << outside.first << "," << outside.second << ": " << pixel(outside.first, outside.second);
	}
	Driver->setOrientation3D(zaz::video::EOO_0);
}

TEST_F(MiniMapView, WithoutAWorldOnlyTheTextureIsDrawn)
{
	MiniMap map(nullptr);
	ASSERT_NE(map.m_texture, nullptr);
	EXPECT_EQ(map.m_camera, nullptr);
	auto* texels = static_cast<zaz::u32*>(map.m_texture->lock());
	ASSERT_NE(texels, nullptr);
	for (int i = 0; i < MiniMap::TEXTURE_WIDTH * MiniMap::TEXTURE_HEIGHT; ++i)
		texels[i] = i % MiniMap::TEXTURE_WIDTH < 64 ? 0xFFFF0000u : 0xFF0000FFu; // red left half, blue right
	map.m_texture->unlock();
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	Driver->setOrthoOrientation(zaz::video::EOO_0);
	Driver->beginScene2D();
	map.Render();
	Driver->endScene2D();
	frame();
	EXPECT_TRUE(fake.take().empty()) << "no world is rendered";
	EXPECT_TRUE(near(pixel(40, 80), 255, 0, 0)) << pixel(40, 80);
	EXPECT_TRUE(near(pixel(120, 80), 0, 0, 255)) << pixel(120, 80);
	EXPECT_TRUE(near(pixel(10, 10), 0, 0, 0)) << "the texture starts at (16, 16): " << pixel(10, 10);
	EXPECT_TRUE(near(pixel(150, 80), 0, 0, 0)) << pixel(150, 80);
}
