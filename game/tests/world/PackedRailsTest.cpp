// Grind rails of a level's spline scene whose vertex positions are stored packed (16-bit with a scale and
// an offset) are found where their decoded points lie.
#include "LevelTestSupport.h"

#include "world/colObjectProperty.h"

#include "fixtures/SyntheticLevelWriter.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

namespace
{
using namespace fixtures;

TEST(PackedRails, ASplineOfPackedPositionsIsOfferedAtItsDecodedPoints)
{
	leveltest::LevelFolder folder;
	// A rail from (-300, 200, 40) to (500, 200, 40), stored as 16-bit positions.
	level::Piece rail{"rail", "GRIND", {{-300, 195, 35}, {500, 205, 45}}, {255, 255, 0, 255}, {}};
	rail.rail = {{-300, 200, 40}, {500, 200, 40}};
	level::Level park;
	level::Area area;
	area.descriptorFile = "./park.array";
	area.descriptor.splineMap = "./rails.bdae";
	park.areas = {area};
	folder.write(park);
	folder.write("rails.bdae", leveltest::packedScene({rail}));
	WorldManager* world = WorldManager::CreateInstance(folder.smgr);
	leveltest::quiet([&] { folder.load(*world); });
	ASSERT_EQ(world->m_splineSceneNodeList[0].size(), 1u);

	// Feet at (100, 190, 40), the board's box around them.
	leveltest::FakeSkater skater{zaz::core::vector3df()};
	btPairCachingGhostObject ghost;
	ghost.getWorldTransform().setOrigin(btVector3(100, 190, 90));
	skater.m_controllerHalfHeight = 50;
	skater.m_skateboardAABB = zaz::core::aabbox3df(60, 170, 20, 140, 210, 60);
	skater.m_previousMovement = btVector3(1, 0, 0);
	btPairCachingGhostObject* const worldGhost = world->m_ghostObject; // the world deletes its own at unload
	world->m_skater = &skater;
	world->m_ghostObject = &ghost;
	world->m_currentAreaId = 0;
	world->UpdateSpline();
	EXPECT_NE(skater.m_currentSpline, nullptr);
	EXPECT_EQ(skater.m_currentSplineSegment, 0);
	const zaz::core::vector3df nearest = skater.m_currentSplinePoint;
	EXPECT_NEAR(nearest.X, 100.0f, 1.0f);
	EXPECT_NEAR(nearest.Y, 200.0f, 1.0f);
	EXPECT_NEAR(nearest.Z, 40.0f, 1.0f);
	world->m_skater = nullptr;
	world->m_ghostObject = worldGhost;
	leveltest::quiet([&] { world->Unload(); });
}
} // namespace
