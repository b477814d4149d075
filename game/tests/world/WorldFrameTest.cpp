// The world frame: the area status box the skater stands in decides which static meshes are loaded, the
// live area follows the skater or, during a cut-scene, the ground under the camera, and a frame with no
// live area goes on safely.
#include "LevelTestSupport.h"

#include "camera/ChaseCamera.h"
#include "world/colObjectProperty.h"

#include <cmath>
#include <memory>

#include "ICameraSceneNode.h"

using fixtures::level::Area;
using fixtures::level::Level;
using leveltest::FakeSkater;
using leveltest::quiet;
using zaz::core::vector3df;

namespace
{
class WorldFrame : public testing::Test, public leveltest::LevelFolder
{
protected:
	void TearDown() override
	{
		if (world)
			quiet([this] { world->Unload(); });
	}
	//! Loads the level with a skater standing at `at`.
	void loadWithSkaterAt(const Level& level, const vector3df& at)
	{
		write(level);
		WorldManager::SetSkaterFactory([at](const SkaterSpawn&) -> IWorldSkater* { return new FakeSkater(at); });
		world = WorldManager::CreateInstance(smgr);
		quiet([this] { load(*world); });
		ASSERT_NE(world->GetSkater(), nullptr);
	}
	void moveSkater(const vector3df& to)
	{
		zaz::scene::ISceneNode* root = world->GetSkater()->GetRootSceneNode();
		root->setPosition(to);
		root->updateAbsolutePosition(false);
	}
	void frame()
	{
		quiet([this] { world->Update(); });
	}
	static Area spaced(const std::string& name, const std::string& type, float x)
	{
		Area area;
		area.descriptorFile = "./" + name + ".array";
		area.descriptor.areaName = name;
		area.descriptor.areaType = type;
		area.descriptor.physicalMap = "./" + name + "_phys.bdae";
		area.descriptor.foregroundMap = "./" + name + ".bdae";
		area.scenes[area.descriptor.physicalMap] = {{name + "floor", "P=17", {{x, -500, -10}, {x + 1000, 500, 0}}, {}, {}}};
		area.scenes[area.descriptor.foregroundMap] = {{name + "wall", "", {{x, 0, 0}, {x + 10, 10, 10}}, {}, {}}};
		return area;
	}

	WorldManager* world = nullptr;
};

TEST_F(WorldFrame, CrossingIntoAnotherAreaStatusBoxRefreshesTheStaticMeshes)
{
	Level level;
	level.areas = {spaced("hall", "CONFINED_SPACE", 0), spaced("yard", "OPEN_SPACE", 2000)};
	loadWithSkaterAt(level, vector3df(500, 0, 0));
	frame();
	EXPECT_EQ(world->m_currentAreaStatusId, 0);
	EXPECT_TRUE(world->m_areaStatus[0].m_bIsLoaded);
	EXPECT_FALSE(world->m_areaStatus[1].m_bIsLoaded);
	moveSkater(vector3df(2500, 0, 0));
	frame();
	EXPECT_EQ(world->m_currentAreaStatusId, 1);
	EXPECT_EQ(world->m_previousAreaStatusId, 1);
	EXPECT_FALSE(world->m_areaStatus[0].m_bIsLoaded) << "confined space left";
	EXPECT_TRUE(world->m_areaStatus[1].m_bIsLoaded) << "open space entered";
	// Between the boxes the skater is in no box: the buildings area, none in this level.
	moveSkater(vector3df(1500, 0, 0));
	frame();
	EXPECT_EQ(world->m_currentAreaStatusId, -1);
}

TEST_F(WorldFrame, DuringACutSceneTheLiveAreaIsTheGroundUnderTheCamera)
{
	// The skater stands on the street, in no area of its own (no area meshes, nothing under it reported).
	loadWithSkaterAt(fixtures::level::skatePark(leveltest::PRS), vector3df(0, 0, 10));
	zaz::scene::ICameraSceneNode* camera = world->m_chaseCamera->GetCameraNode();
	ASSERT_NE(camera, nullptr);
	struct Case
	{
		const char* what;
		bool cutScene;
		vector3df camera;
		int live;
	};
	const Case cases[] = {
		{"camera over the pipe's floor", true, {3000, 0, 500}, 1},
		{"camera over the bowl", true, {0, 3000, 500}, 2},
		{"camera over nothing", true, {9000, 9000, 500}, -1},
		{"no cut-scene: the skater's area", false, {3000, 0, 500}, -1},
		{"camera over the pipe again", true, {3000, 0, 500}, 1},
	};
	for (const Case& c : cases)
	{
		world->m_isCutScenePlaying = c.cutScene;
		camera->setPosition(c.camera);
		camera->updateAbsolutePosition(false);
		frame();
		EXPECT_EQ(world->m_currentAreaId, c.live) << c.what;
		EXPECT_EQ(world->m_currentPlayerAreaId, -1) << c.what;
		if (c.live < 0)
		{
			EXPECT_EQ(world->m_currentNumNPC, 0) << "no challenge giver placed without a live area";
		}
	}
}
} // namespace

namespace
{
//! Counts the physics calls the frame makes and stands on a chosen ground.
class SteppingSkater : public FakeSkater
{
public:
	SteppingSkater() : FakeSkater(vector3df(0, 0, 10)) {}
	const colObjectProperty* GetGroundProperty() const override { return ground.get(); }
	void TransposeWorldTransform() override { ++transposes; }
	void UpdatePrePhysic(int) override { ++pre; }
	void UpdateAction(btCollisionWorld* world, float) override { actions += world != nullptr; }
	void UpdatePostPhysic(int) override { ++post; }
	std::unique_ptr<colObjectProperty> ground;
	int transposes = 0, pre = 0, actions = 0, post = 0;
};

TEST_F(WorldFrame, TheSkaterStepsAsOftenAsFramePacingAsksAndLiesOnPlainGroundOnly)
{
	write(fixtures::level::skatePark(leveltest::PRS));
	SteppingSkater* stepping = nullptr;
	WorldManager::SetSkaterFactory([&stepping](const SkaterSpawn&) -> IWorldSkater* { return stepping = new SteppingSkater(); });
	world = WorldManager::CreateInstance(smgr);
	quiet([this] { load(*world); });
	ASSERT_NE(stepping, nullptr);
	stepping->m_rayLambda[IWorldSkater::DOWN_RAY] = 0.1f; // on the ground
	const int pacing = Application::m_numUpdatesNeeded;
	struct Case
	{
		const char* what;
		int ground; // -1: nothing under the skater
		int transposes;
	};
	const Case cases[] = {{"no ground property", -1, 3}, {"a floor", colObjectProperty::FLOOR, 3},
		{"a wall", colObjectProperty::WALL, 0}, {"a rail", colObjectProperty::RAIL, 0}};
	for (const Case& c : cases)
	{
		stepping->ground.reset();
		if (c.ground >= 0)
		{
			stepping->ground.reset(new colObjectProperty());
			stepping->ground->m_properties = {static_cast<signed char>(c.ground)};
		}
		stepping->transposes = stepping->pre = stepping->actions = stepping->post = 0;
		Application::m_numUpdatesNeeded = 3;
		frame();
		EXPECT_EQ(stepping->pre, 3) << c.what;
		EXPECT_EQ(stepping->actions, 3) << c.what << ": each step on the collision world";
		EXPECT_EQ(stepping->post, 3) << c.what;
		EXPECT_EQ(stepping->transposes, c.transposes) << c.what;
	}
	Application::m_numUpdatesNeeded = pacing;
}

TEST_F(WorldFrame, BillboardsTurnTowardsTheCamera)
{
	loadWithSkaterAt(fixtures::level::skatePark(leveltest::PRS), vector3df(0, 0, 10));
	zaz::scene::ICameraSceneNode* camera = world->m_chaseCamera->GetCameraNode();
	camera->setPosition(vector3df(0, -1000, 500));
	camera->updateAbsolutePosition(false);
	zaz::scene::CEmptySceneNode upright(-1), full(-1), hidden(-1);
	hidden.setVisible(false);
	for (zaz::scene::CEmptySceneNode* node : {&upright, &full, &hidden})
		node->updateAbsolutePosition(false); // all at the origin
	world->m_defaultStaticBillboardSceneNodeList[0] = {&upright, &hidden};
	world->m_defaultStaticBillboard360SceneNodeList[0] = {&full};
	frame();
	// From the camera to the nodes: (0, 1000, -500). Yaw half-angle atan2(-1000, 0) / 2 = -pi/4; pitch
	// half-angle atan2(-500, 1000) / 2.
	const float s = std::sqrt(0.5f);
	const zaz::core::quaternion& u = upright.getRotation();
	EXPECT_NEAR(u.X, 0, 1e-5);
	EXPECT_NEAR(u.Y, 0, 1e-5);
	EXPECT_NEAR(u.Z, -s, 1e-5);
	EXPECT_NEAR(u.W, s, 1e-5);
	const float p = std::atan2(-500.0f, 1000.0f) / 2;
	const zaz::core::quaternion& f = full.getRotation();
	EXPECT_NEAR(f.X, std::sin(p) * -s, 1e-5);
	EXPECT_NEAR(f.Y, std::sin(p) * s, 1e-5);
	EXPECT_NEAR(f.Z, std::cos(p) * -s, 1e-5);
	EXPECT_NEAR(f.W, std::cos(p) * s, 1e-5);
	EXPECT_NEAR(hidden.getRotation().W, 1, 1e-6) << "hidden billboards are left alone";
	world->m_defaultStaticBillboardSceneNodeList[0].clear();
	world->m_defaultStaticBillboard360SceneNodeList[0].clear();
}
} // namespace
