// The world frame: the area status box the skater stands in decides which static meshes are loaded, the
// live area follows the skater or, during a cut-scene, the ground under the camera, and a frame with no
// live area goes on safely.
#include "LevelTestSupport.h"

#include "camera/ChaseCamera.h"
#include "replay/ReplayManager.h"
#include "world/Collectable.h"
#include "world/colObjectProperty.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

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
//! Counts the physics calls the frame makes, logs them in order, and stands on a chosen ground; its
//! challenge, shadow and arrow answers are the test's to set.
class SteppingSkater : public FakeSkater
{
public:
	SteppingSkater() : FakeSkater(vector3df(0, 0, 10)) {}
	const colObjectProperty* GetGroundProperty() const override { return ground.get(); }
	const colObjectProperty* GetGravityProperty() const override { return gravity.get(); }
	void TransposeWorldTransform() override
	{
		++transposes;
		calls.push_back("transpose");
	}
	void UpdatePrePhysic(int ms) override
	{
		++pre;
		calls.push_back("pre " + std::to_string(ms));
	}
	void UpdateAction(btCollisionWorld* world, float) override
	{
		actions += world != nullptr;
		calls.push_back("action");
	}
	void UpdatePostPhysic(int ms) override
	{
		++post;
		calls.push_back("post " + std::to_string(ms));
	}
	void ResetControlUpdate() override { calls.push_back("reset"); }
	void UpdateForPlayback(btCollisionWorld* world, float) override
	{
		calls.push_back(world ? "playback" : "playback without a world");
	}
	int GetCurrentChallengeType() const override { return challengeType; }
	vector3df GetShadowPosition() const override { return shadowOffset; }
	zaz::core::quaternion GetShadowOrientation() const override { return shadowTurn; }
	zaz::core::quaternion GetArrowOrientation() const override { return arrowTurn; }

	std::unique_ptr<colObjectProperty> ground, gravity;
	int transposes = 0, pre = 0, actions = 0, post = 0;
	std::vector<std::string> calls;
	int challengeType = -1;
	vector3df shadowOffset;
	zaz::core::quaternion shadowTurn, arrowTurn;
};

//! A collision property naming an area (what lies under the skater's gravity ray).
std::unique_ptr<colObjectProperty> groundOfArea(int area)
{
	std::unique_ptr<colObjectProperty> property(new colObjectProperty());
	property->m_areaId = area;
	return property;
}

TEST_F(WorldFrame, TheSkaterStepsAsOftenAsFramePacingAsksAndLiesOnPlainGroundOnly)
{
	write(fixtures::level::skatePark(leveltest::PRS));
	SteppingSkater* stepping = nullptr;
	WorldManager::SetSkaterFactory([&stepping](const SkaterSpawn&) -> IWorldSkater* { return stepping = new SteppingSkater(); });
	world = WorldManager::CreateInstance(smgr);
	quiet([this] { load(*world); });
	ASSERT_NE(stepping, nullptr);
	stepping->m_rayLambdaDown = 0.1f; // on the ground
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

namespace
{
//! A loaded level whose skater is a SteppingSkater.
class SteppedWorld : public WorldFrame
{
protected:
	void loadStepping(const Level& level)
	{
		write(level);
		WorldManager::SetSkaterFactory([this](const SkaterSpawn&) -> IWorldSkater* { return skater = new SteppingSkater(); });
		world = WorldManager::CreateInstance(smgr);
		quiet([this] { load(*world); });
		ASSERT_NE(skater, nullptr);
	}
	//! Loads the constants of group "Player" the respawn and warp fades read.
	void setFadeConstants(int fadeOutTime, int fadeOutColor)
	{
		app.write("Gameplay_pycst.bin", fixtures::ConstantTableWriter()
			.group("Player", {{"respawnFadeOutTime", fadeOutTime}, {"respawnFadeOutColor", fadeOutColor}})
			.bytes());
		quiet([this] { constants.reset(new PyDataConstants(fs, reloader)); });
		Application::GetInstance().m_pydataConstants = constants.get();
	}
	SteppingSkater* skater = nullptr;
};

//! A replay manager the application uses while the object lives, its frames 100 ms apart.
struct ReplayInUse
{
	ReplayInUse() : frameTime(Application::m_dt)
	{
		Application::GetInstance().m_replayManager = &manager;
		Application::m_dt = 0.1f;
	}
	~ReplayInUse()
	{
		Application::GetInstance().m_replayManager = nullptr;
		Application::m_dt = frameTime;
	}
	float frameTime;
	ReplayManager manager;
};

TEST_F(SteppedWorld, EachStepRunsPrePhysicsTheActionAndPostPhysicsThenTheControlsResetOnce)
{
	loadStepping(fixtures::level::skatePark(leveltest::PRS));
	skater->m_rayLambdaDown = 0.1f; // on plain ground: laid onto it before each step
	const std::string ms = std::to_string(static_cast<int>(Application::getDT(false) * 1000));
	const int pacing = Application::m_numUpdatesNeeded;
	const struct
	{
		int steps;
		std::vector<std::string> calls;
	} cases[] = {
		{2, {"transpose", "pre " + ms, "action", "post " + ms, "transpose", "pre " + ms, "action", "post " + ms, "reset"}},
		{0, {"reset"}},
	};
	for (const auto& c : cases)
	{
		Application::m_numUpdatesNeeded = c.steps;
		skater->calls.clear();
		frame();
		EXPECT_EQ(skater->calls, c.calls) << c.steps << " steps";
	}
	Application::m_numUpdatesNeeded = pacing;
}

TEST_F(SteppedWorld, TheWorldRecordsItsCollectedBitsIntoTheReplayAndPlaysThemBack)
{
	ReplayInUse replay;
	ASSERT_TRUE(replay.manager.Init(nullptr));
	Level level;
	level.areas = {spaced("hall", "CONFINED_SPACE", 0), spaced("yard", "OPEN_SPACE", 2000)};
	loadStepping(level);
	skater->gravity = groundOfArea(0); // the live area: the hall
	// The camera joined first, the world with the skater; the recording started with the level.
	ASSERT_EQ(replay.manager.m_replayables,
		(std::vector<IReplayable*>{static_cast<IReplayable*>(world->m_chaseCamera), static_cast<IReplayable*>(world)}));
	EXPECT_EQ(replay.manager.m_state, ReplayManager::RECORD);

	std::vector<Collectable*> coins;
	quiet([&] {
		for (int i = 0; i < 10; ++i)
		{
			coins.push_back(new Collectable("./none.bdae")); // the level deletes them when it unloads
			world->m_attachableObjectList.push_back(coins.back());
		}
	});
	auto collect = [&](std::initializer_list<int> collected) {
		for (int i = 0; i < 10; ++i)
			coins[i]->SetCollected(std::find(collected.begin(), collected.end(), i) != collected.end(), 0);
	};
	frame(); // frame 0: every coin still collected, as made
	collect({0, 9});
	frame(); // frame 1
	collect({1, 8});
	frame(); // frame 2
	collect({7});
	frame(); // frame 3
	quiet([&] { replay.manager.SwitchState(ReplayManager::IDLE); });

	// The file as an independent reader sees it: frames of 48 bytes, the camera's 40 then the world's 8.
	const std::string file = app.read("replay.sav");
	ASSERT_GE(file.size(), 7732u + 4 * 48);
	EXPECT_EQ(static_cast<unsigned char>(file[4]), 48);
	const auto worldRecord = [&](int frame) {
		const size_t at = 7732 + frame * 48 + 40;
		std::vector<int> bytes;
		for (size_t i = at; i < at + 8; ++i)
			bytes.push_back(static_cast<unsigned char>(file[i]));
		return bytes;
	};
	EXPECT_EQ(worldRecord(0), (std::vector<int>{0xFF, 0x03, 0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(worldRecord(1), (std::vector<int>{0x01, 0x02, 0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(worldRecord(2), (std::vector<int>{0x02, 0x01, 0, 0, 0, 0, 0, 0}));

	// Played back from frame 1 and paused there: the skater is only brought to its recorded state, and the
	// coins take that frame's bits.
	collect({2, 3, 4});
	replay.manager.m_playbackRate = 0;
	quiet([&] { replay.manager.SwitchState(ReplayManager::PLAYBACK); });
	ASSERT_EQ(replay.manager.m_state, ReplayManager::PLAYBACK);
	replay.manager.GotoTime(0.1);
	skater->calls.clear();
	frame();
	EXPECT_EQ(skater->calls, (std::vector<std::string>{"playback", "reset"}));
	for (int i = 0; i < 10; ++i)
		EXPECT_EQ(coins[i]->IsCollected(0), i == 0 || i == 9) << "coin " << i;

	quiet([this] { world->Unload(); });
	world = nullptr;
	EXPECT_TRUE(replay.manager.m_replayables.empty()) << "the level leaves the replay when it unloads";
}

TEST_F(SteppedWorld, DuringPlaybackAJumpIntoAnotherAreaStatusBoxIsHiddenByAShortFade)
{
	ReplayInUse replay;
	ASSERT_TRUE(replay.manager.Init(nullptr));
	Level level;
	level.areas = {spaced("hall", "CONFINED_SPACE", 0), spaced("yard", "OPEN_SPACE", 2000)};
	loadStepping(level);
	moveSkater(vector3df(500, 0, 0)); // the skater's node stands in the hall's box
	setFadeConstants(801, 0x00FF00);
	frame();
	quiet([&] { replay.manager.SwitchState(ReplayManager::IDLE); });
	replay.manager.m_playbackRate = 0;
	quiet([&] { replay.manager.SwitchState(ReplayManager::PLAYBACK); });
	ASSERT_EQ(replay.manager.m_state, ReplayManager::PLAYBACK);
	struct Case
	{
		const char* what;
		vector3df recorded, before; // the skater's recorded place this frame and the frame before
		bool openSpace;
		float fadeIn;
		float fadeOut; // -1: none started
	};
	const Case cases[] = {
		{"still in the hall", {500, 0, 0}, {500, 0, 0}, false, -1, -1},
		{"into the yard", {2500, 0, 0}, {500, 0, 0}, false, -1, 400}, // half of 801, whole milliseconds
		{"a short move in open space", {2500, 0, 0}, {2500 - 900, 0, 0}, true, -1, -1},
		{"a long move in open space", {2500, 0, 0}, {500, 0, 0}, true, -1, 400},
		{"while a fade in covers it", {2500, 0, 0}, {500, 0, 0}, false, 300, -1},
	};
	for (const Case& c : cases)
	{
		skater->m_position = c.recorded;
		skater->m_oldPos = c.before;
		world->m_bOpenSpaceTransition = c.openSpace;
		world->m_fadeInTime = world->m_fadeInTimeMax = c.fadeIn;
		world->m_fadeOutTime = world->m_fadeOutTimeMax = -1;
		world->m_isSpawnSkaterWarp = true;
		frame();
		EXPECT_FLOAT_EQ(world->m_fadeOutTimeMax, c.fadeOut) << c.what;
		if (c.fadeOut > 0)
		{
			EXPECT_EQ(world->m_fadeOutColor.toA8R8G8B8() & 0xFFFFFF, 0x00FF00u) << c.what;
			EXPECT_FALSE(world->m_bFadeOut2D) << c.what << ": drawn in the full pass only";
			EXPECT_FALSE(world->m_isSpawnSkaterWarp) << c.what;
		}
	}
	quiet([this] { world->Unload(); });
	world = nullptr;
}
} // namespace
