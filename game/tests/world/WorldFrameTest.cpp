// The world frame: the area status box the skater stands in decides which static meshes are loaded, the
// live area follows the skater or, during a cut-scene, the ground under the camera, and a frame with no
// live area goes on safely.
#include "LevelTestSupport.h"

#include "LevelObjectScenes.h"
#include "script/ScriptTestSupport.h"

#include "camera/AnimatedCamera.h"
#include "camera/ChaseCamera.h"
#include "effects/Arrow.h"
#include "effects/Shadow.h"
#include "npc/NPCFX.h"
#include "replay/ReplayManager.h"
#include "fixtures/LevelFileWriter.h"
#include "world/AnimatedTriggerObject.h"
#include "world/Collectable.h"
#include "world/SimpleAnimatedWorldObject.h"
#include "world/colObjectProperty.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CEmptySceneNode.h"
#include "ICameraSceneNode.h"
#include "ITimelineController.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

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
	//! Two areas side by side: a confined hall at the origin and an open yard 2000 units along x.
	static Level hallAndYard()
	{
		Level level;
		level.areas = {spaced("hall", "CONFINED_SPACE", 0), spaced("yard", "OPEN_SPACE", 2000)};
		return level;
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
	const Level level = hallAndYard();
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
	// The road's objects are live through a cut-scene wherever the camera is; outside one, only the live
	// area's are (the road is never live here).
	world->m_roadId = 0;
	ASSERT_EQ(world->m_areaFx[0], nullptr);
	auto* roadEffect = new SimpleAnimatedWorldObject(-1); // the world releases it with the level
	roadEffect->m_rootSceneNode = new zaz::scene::CEmptySceneNode(-1);
	world->m_areaFx[0] = roadEffect;
	for (const Case& c : cases)
	{
		world->m_isCutScenePlaying = c.cutScene;
		camera->setPosition(c.camera);
		camera->updateAbsolutePosition(false);
		// The frame's collision pass, which switches on the bodies under a camera that jumped, runs after the
		// live area is found: the ground under the new place counts from the next frame.
		frame();
		frame();
		EXPECT_EQ(world->m_currentAreaId, c.live) << c.what;
		EXPECT_EQ(world->m_currentPlayerAreaId, -1) << c.what;
		EXPECT_EQ(roadEffect->GetSceneNode()->isVisible(), c.cutScene) << c.what << ": the road's effect";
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
	vector3df GetCameraPosition() const override { return cameraAt; }

	std::unique_ptr<colObjectProperty> ground, gravity;
	int transposes = 0, pre = 0, actions = 0, post = 0;
	std::vector<std::string> calls;
	int challengeType = -1;
	vector3df shadowOffset, cameraAt;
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

TEST_F(WorldFrame, BillboardsTurnTheirFrontToTheCameraFromEverySide)
{
	loadWithSkaterAt(fixtures::level::skatePark(leveltest::PRS), vector3df(0, 0, 10));
	zaz::scene::ICameraSceneNode* camera = world->m_chaseCamera->GetCameraNode();
	const vector3df eye(0, -1000, 500);
	camera->setPosition(eye);
	camera->updateAbsolutePosition(false);
	// Billboards on every side of the camera, above and below it.
	const vector3df places[] = {{0, 0, 0}, {800, -1000, 900}, {-300, -1600, 100}, {-900, -700, 500}};
	std::vector<std::unique_ptr<zaz::scene::CEmptySceneNode>> upright, full;
	for (const vector3df& at : places)
		for (auto* list : {&upright, &full})
		{
			list->emplace_back(new zaz::scene::CEmptySceneNode(-1));
			list->back()->setPosition(at);
			list->back()->updateAbsolutePosition(false);
		}
	zaz::scene::CEmptySceneNode hidden(-1);
	hidden.setVisible(false);
	for (size_t i = 0; i < upright.size(); ++i)
	{
		world->m_defaultStaticBillboardSceneNodeList[0].push_back(upright[i].get());
		world->m_defaultStaticBillboard360SceneNodeList[0].push_back(full[i].get());
	}
	world->m_defaultStaticBillboardSceneNodeList[0].push_back(&hidden);
	frame();
	// The camera, seen in each billboard's own turned frame, lies along its -X: wholly for a full
	// billboard, in the ground plane for an upright one.
	auto seen = [&eye](zaz::scene::ISceneNode* node, bool flat) {
		vector3df toCamera = eye - node->getAbsolutePosition();
		if (flat)
			toCamera.Z = 0;
		toCamera.normalize();
		node->updateAbsolutePosition(false);
		zaz::core::matrix4 toOwnFrame;
		node->getAbsoluteTransformation().getInverse(toOwnFrame);
		toOwnFrame.rotateVect(toCamera);
		return toCamera;
	};
	for (size_t i = 0; i < upright.size(); ++i)
	{
		const vector3df u = seen(upright[i].get(), true), f = seen(full[i].get(), false);
		EXPECT_NEAR(u.X, -1, 1e-5) << "upright " << i;
		EXPECT_NEAR(u.Y, 0, 1e-5) << "upright " << i;
		EXPECT_NEAR(f.X, -1, 1e-5) << "full " << i;
		EXPECT_NEAR(f.Y, 0, 1e-5) << "full " << i;
		EXPECT_NEAR(f.Z, 0, 1e-5) << "full " << i;
		EXPECT_NEAR(upright[i]->getRotation().X, 0, 1e-6) << "upright billboards turn about Z only";
		EXPECT_NEAR(upright[i]->getRotation().Y, 0, 1e-6);
	}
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
	//! Loads the level, with `extra` files written over the level's own.
	void loadStepping(const Level& level, const std::map<std::string, std::vector<uint8_t>>& extra = {})
	{
		write(level);
		for (const auto& file : extra)
			zaz::test::saveBytes(folder / file.first, file.second);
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
	skater->m_rayLambda[IWorldSkater::DOWN_RAY] = 0.1f; // on plain ground: laid onto it before each step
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
	const Level level = hallAndYard();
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
	const Level level = hallAndYard();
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

namespace
{
//! The challenge givers' effect: the level-object model with its clips "npc_fx" and "npc_fx_reapare".
std::vector<uint8_t> giverEffectScene()
{
	levelscenes::bdae::Scene scene = levelscenes::animation();
	scene.clips = {{"npc_fx", 0, 100}, {"npc_fx_reapare", 100, 200}};
	return levelscenes::bdae::writeBdae(scene);
}

//! Where `to` lies seen from a node, in the node's own turned frame (X and Y only, unit length).
vector3df seenFrom(zaz::scene::ISceneNode* node, const vector3df& to)
{
	node->updateAbsolutePosition(false);
	vector3df direction = to - node->getAbsolutePosition();
	direction.Z = 0;
	direction.normalize();
	zaz::core::matrix4 toOwnFrame;
	node->getAbsoluteTransformation().getInverse(toOwnFrame);
	toOwnFrame.rotateVect(direction);
	return direction;
}

TEST_F(SteppedWorld, ChallengeGiversTurnTowardsTheSkaterAndTheNearestFreeOneListens)
{
	World::GetInstance().m_gameType = World::GAME_TYPE_CAREER;
	loadStepping(fixtures::level::skatePark(leveltest::PRS), {{"fx_npc.bdae", giverEffectScene()}});
	frame();
	NPCFX* const* effects = world->m_NPCFX;
	for (int k = 0; k < WorldManager::NPC_FX_COUNT; ++k)
		ASSERT_NE(effects[k] ? effects[k]->GetSceneNode() : nullptr, nullptr) << k;
	// The skater at the origin; givers east (800), south (500), north (900) and far east (5000 units).
	const vector3df places[] = {{800, 0, 0}, {0, -500, 0}, {0, 900, 0}, {5000, 0, 0}};
	for (int k = 0; k < WorldManager::NPC_FX_COUNT; ++k)
		effects[k]->GetSceneNode()->setPosition(places[k]);
	world->m_currentNumNPC = 3; // the area placed three givers
	world->m_currentNPCFX = nullptr;
	frame();
	// Each giver turns its -Y side, where its character faces, to the skater.
	for (int k = 0; k < WorldManager::NPC_FX_COUNT; ++k)
	{
		const vector3df seen = seenFrom(effects[k]->GetSceneNode(), vector3df());
		EXPECT_NEAR(seen.X, 0, 1e-4) << k;
		EXPECT_NEAR(seen.Y, -1, 1e-4) << k;
	}
	EXPECT_EQ(world->m_currentNPCFX, effects[1]) << "the nearest within 1000 units";
	// Where the skater keeps a camera point, the givers turn to it; distances stay the skater's.
	skater->cameraAt = vector3df(0, 2000, 0);
	frame();
	for (int k = 0; k < WorldManager::NPC_FX_COUNT; ++k)
	{
		const vector3df seen = seenFrom(effects[k]->GetSceneNode(), skater->cameraAt);
		EXPECT_NEAR(seen.X, 0, 1e-4) << k;
		EXPECT_NEAR(seen.Y, -1, 1e-4) << k;
	}
	EXPECT_EQ(world->m_currentNPCFX, effects[1]);
	skater->cameraAt = vector3df();
	const bool shown[] = {true, true, true, false}; // the fourth was not placed in this area
	for (int k = 0; k < WorldManager::NPC_FX_COUNT; ++k)
		EXPECT_EQ(effects[k]->GetSceneNode()->isVisible(), shown[k]) << k;

	// In a challenge the current giver stays whichever it was.
	skater->m_isInChallenge = true;
	effects[1]->GetSceneNode()->setPosition(vector3df(3000, 0, 0));
	effects[2]->GetSceneNode()->setPosition(vector3df(0, 100, 0));
	frame();
	EXPECT_EQ(world->m_currentNPCFX, effects[1]);
	skater->m_isInChallenge = false;

	// A giver's reappearance that has played to its end goes back to the idle loop; one still playing
	// is left alone.
	for (int k : {0, 1})
	{
		effects[k]->SetAnim("npc_fx_reapare", false, 0, 1.0f);
		zaz::scene::ITimelineController* clock =
			AnimatedWorldObject::GetTimeline(effects[k]->m_pAnimatorSet[AnimatedWorldObject::SET_CURRENT]);
		ASSERT_NE(clock, nullptr);
		clock->jumpTo(clock->getCurrentClipStart() + (k == 0 ? clock->getCurrentClipLength() : 40));
	}
	frame();
	EXPECT_STREQ(effects[0]->GetCurrentAnimName(), "npc_fx");
	EXPECT_STREQ(effects[1]->GetCurrentAnimName(), "npc_fx_reapare");

	// The HUD hides and shows the givers in career only.
	world->ShowNPCs(false);
	World::GetInstance().m_gameType = World::GAME_TYPE_FREE_RIDE;
	world->ShowNPCs(true);
	for (int k = 0; k < WorldManager::NPC_FX_COUNT; ++k)
		EXPECT_FALSE(effects[k]->GetSceneNode()->isVisible()) << k;
	World::GetInstance().m_gameType = World::GAME_TYPE_CAREER;
	world->ShowNPCs(true);
	for (int k = 0; k < WorldManager::NPC_FX_COUNT; ++k)
		EXPECT_TRUE(effects[k]->GetSceneNode()->isVisible()) << k;
}

TEST_F(SteppedWorld, TheShadowLiesUnderTheSkaterAndTheArrowShowsOnlyInTheFlyingBulletChallenge)
{
	const std::vector<uint8_t> model = levelscenes::bdae::writeBdae(levelscenes::model());
	loadStepping(fixtures::level::skatePark(leveltest::PRS), {{"playerArrow.bdae", model}, {"PlayerShadow.bdae", model}});
	const int pacing = Application::m_numUpdatesNeeded;
	Application::m_numUpdatesNeeded = 0; // no step moves the camera
	world->m_ghostObject->getWorldTransform().setOrigin(btVector3(100, 200, 30));
	skater->shadowOffset = vector3df(1, 2, 3);
	skater->m_currentHeight = 5;
	skater->shadowTurn = zaz::core::quaternion(0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
	// The camera 1000 units south of its target, its up along +Z (given unnormalised), focal 10.
	zaz::scene::ICameraSceneNode* camera = world->m_chaseCamera->GetCameraNode();
	camera->setPosition(vector3df(0, -1000, 500));
	camera->setTarget(vector3df(0, 0, 500));
	world->m_chaseCamera->m_cameraUp = vector3df(0, 0, 2);
	world->m_chaseCamera->m_focal = 10;
	skater->arrowTurn = zaz::core::quaternion(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)); // a quarter turn
	skater->m_challengeId = 2;
	zaz::scene::ISceneNode* arrow = world->m_arrow->GetSceneNode();
	zaz::scene::ISceneNode* shadow = world->m_shadow->GetSceneNode();
	ASSERT_NE(arrow, nullptr);
	ASSERT_NE(shadow, nullptr);
	struct Case
	{
		const char* what;
		int challenge;
		bool shown;
		vector3df arrowAt;
	};
	// Shown: the camera + 40 along its up + 4.3 x focal along the view raised by 0.1.
	const Case cases[] = {
		{"flying-bullet challenge", 5, true, {0, -1000 + 43, 500 + 40 + 4.3f}},
		{"another challenge", 3, false, {0, 0, 10000}},
	};
	for (const Case& c : cases)
	{
		skater->challengeType = c.challenge;
		frame();
		arrow->updateAbsolutePosition(false);
		const vector3df at = arrow->getAbsolutePosition();
		EXPECT_NEAR(at.X, c.arrowAt.X, 1e-3) << c.what;
		EXPECT_NEAR(at.Y, c.arrowAt.Y, 1e-3) << c.what;
		EXPECT_NEAR(at.Z, c.arrowAt.Z, 1e-3) << c.what;
		EXPECT_EQ(arrow->isVisible(), c.shown) << c.what;
	}
	EXPECT_TRUE(arrow->getRotation().equals(skater->arrowTurn, 1e-6f));
	shadow->updateAbsolutePosition(false);
	const vector3df under = shadow->getAbsolutePosition();
	EXPECT_NEAR(under.X, 101, 1e-4);
	EXPECT_NEAR(under.Y, 202, 1e-4);
	EXPECT_NEAR(under.Z, 30 + 3 - 5, 1e-4);
	EXPECT_TRUE(shadow->getRotation().equals(skater->shadowTurn, 1e-6f));
	Application::m_numUpdatesNeeded = pacing;
}
} // namespace

namespace
{
TEST_F(SteppedWorld, TheSpeedEffectRidesBeforeTheCameraUntilItsTimeRunsOut)
{
	loadStepping(fixtures::level::skatePark(leveltest::PRS));
	const int pacing = Application::m_numUpdatesNeeded;
	Application::m_numUpdatesNeeded = 0; // no step moves the camera
	SimpleAnimatedWorldObject* effect = world->m_sfxSpeedEffect2;
	ASSERT_NE(effect ? effect->GetSceneNode() : nullptr, nullptr);
	world->m_chaseCamera->GetCameraNode()->setTarget(vector3df(70, -80, 900));
	skater->m_position = vector3df(5, 6, 40);
	const float stepMs = Application::getDT(false) * 1000;
	world->m_currentSpeedEffect = effect;
	world->m_sfxSpeedEffectTimer = 2.5f * stepMs; // two and a half frames
	for (int frameNumber = 1; frameNumber <= 2; ++frameNumber)
	{
		frame();
		EXPECT_TRUE(effect->GetSceneNode()->isVisible()) << frameNumber;
		EXPECT_EQ(world->m_currentSpeedEffect, effect) << frameNumber;
	}
	const vector3df at = effect->GetSceneNode()->getPosition();
	EXPECT_FLOAT_EQ(at.X, 70) << "under the camera's target";
	EXPECT_FLOAT_EQ(at.Y, -80);
	EXPECT_FLOAT_EQ(at.Z, 40) << "at the skater's height";
	frame();
	EXPECT_FALSE(effect->GetSceneNode()->isVisible());
	EXPECT_EQ(world->m_currentSpeedEffect, nullptr);
	EXPECT_FLOAT_EQ(world->m_sfxSpeedEffectTimer, -1);
	// Without a time limit it stays.
	world->m_currentSpeedEffect = effect;
	world->m_sfxSpeedEffectTimer = -1;
	for (int i = 0; i < 5; ++i)
		frame();
	EXPECT_EQ(world->m_currentSpeedEffect, effect);
	Application::m_numUpdatesNeeded = pacing;
}
} // namespace

namespace
{
TEST_F(SteppedWorld, ACutSceneTakesTheAnimatedCameraAndPlaybackParksItUntilItEnds)
{
	ReplayInUse replay;
	ASSERT_TRUE(replay.manager.Init(nullptr));
	loadStepping(fixtures::level::skatePark(leveltest::PRS));
	ASSERT_NE(world->m_animatedCamera->m_animObject, nullptr);
	zaz::scene::ISceneNode* pivot = world->m_animatedCamera->m_animObject->GetSceneNode();
	ASSERT_NE(pivot, nullptr);
	pivot->setPosition(vector3df(5, 5, 5));
	quiet([this] { world->SetCameraAnim("intro"); });
	EXPECT_EQ(world->m_currentCamera, world->m_animatedCamera);
	EXPECT_TRUE(world->m_isCutScenePlaying);
	EXPECT_EQ(pivot->getPosition(), vector3df()) << "the camera path starts from the level's origin";
	EXPECT_EQ(world->GetLevelSceneManager()->getActiveCamera(), world->m_animatedCamera->GetCameraNode());

	// Recording pauses around the cut-scene, and the chase camera makes room for it.
	world->SetCutscene(true);
	EXPECT_EQ(replay.manager.m_state, ReplayManager::PAUSE);
	EXPECT_FLOAT_EQ(world->m_chaseCamera->m_cutsceneOffsetY, 30);
	world->SetCutscene(false);
	EXPECT_EQ(replay.manager.m_state, ReplayManager::RECORD);
	EXPECT_FLOAT_EQ(world->m_chaseCamera->m_cutsceneOffsetY, 0);

	// A playback shows the chase camera; the cut-scene and its pivot come back when it ends.
	const zaz::core::quaternion turn(0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
	world->SetCameraPivot(vector3df(100, 200, 300), turn);
	world->EnterPlaybackReplay();
	EXPECT_EQ(world->m_currentCamera, world->m_chaseCamera);
	EXPECT_FALSE(world->m_isCutScenePlaying);
	world->SetCameraPivot(vector3df(), zaz::core::quaternion());
	world->ExitPlaybackReplay();
	EXPECT_EQ(world->m_currentCamera, world->m_animatedCamera);
	EXPECT_TRUE(world->m_isCutScenePlaying);
	EXPECT_EQ(pivot->getPosition(), vector3df(100, 200, 300));
	EXPECT_TRUE(pivot->getRotation().equals(turn, 1e-6f));

	// The scripts' pivot on the skater, and back to the origin.
	skater->m_position = vector3df(-40, 60, 8);
	callFunction(*world, "SetCameraPlayerPivot", {});
	EXPECT_EQ(pivot->getPosition(), vector3df(-40, 60, 8));
	callFunction(*world, "ResetCameraPivot", {});
	EXPECT_EQ(pivot->getPosition(), vector3df());
	EXPECT_TRUE(pivot->getRotation().equals(zaz::core::quaternion(), 1e-6f));

	// An empty name ends the cut-scene.
	callFunction(*world, "SetCameraAnim", {Token::String("")});
	EXPECT_EQ(world->m_currentCamera, world->m_chaseCamera);
	EXPECT_FALSE(world->m_isCutScenePlaying);
	quiet([this] { world->Unload(); });
	world = nullptr;
}
} // namespace

namespace
{
// The caravan of a loaded level starts the world's own cut-scene camera, and its reset gives the chase back.
TEST_F(SteppedWorld, TheCaravanSceneRunsOnTheWorldsCutSceneCamera)
{
	fixtures::ObjectMapWriter::Trigger caravan;
	caravan.type = leveltest::TRIGGER;
	caravan.name = "caravan";
	caravan.mesh = "./caravan.bdae";
	caravan.anim = "./anim.bdae";
	caravan.animEnter = "c1";
	caravan.animOut = "c0";
	caravan.boundingPos1 = {-1, -1, -1};
	caravan.boundingPos2 = {1, 1, 1};
	Level level = hallAndYard();
	for (Area& area : level.areas)
		area.descriptor.gameplayMap = "./caravan.gmap";
	AnimatedTriggerObject::ResetSharedState();
	app.write("caravan.gmap", fixtures::ObjectMapWriter().trigger(caravan).bytes());
	loadStepping(level, {{"caravan.bdae", levelscenes::bdae::writeBdae(levelscenes::model())},
		{"anim.bdae", levelscenes::bdae::writeBdae(levelscenes::animation())}});
	skater->gravity = groundOfArea(0); // the live area: the hall
	frame();
	ASSERT_GE(world->m_currentAreaId, 0);
	ASSERT_NE(world->m_triggerFx[world->m_currentAreaId][0], nullptr);
	ASSERT_EQ(world->m_currentCamera, world->m_chaseCamera);

	AnimatedTriggerObject::SetIsInCaravanTrigger();
	frame();
	EXPECT_TRUE(AnimatedTriggerObject::m_seenForeman);
	EXPECT_EQ(world->m_currentCamera, world->m_animatedCamera);
	EXPECT_TRUE(world->m_isCutScenePlaying);

	AnimatedTriggerObject::StopCaravanShaking(); // the scene is cut short
	frame();
	EXPECT_FALSE(AnimatedTriggerObject::m_seenForeman);
	EXPECT_EQ(world->m_currentCamera, world->m_chaseCamera);
	EXPECT_FALSE(world->m_isCutScenePlaying);
	AnimatedTriggerObject::ResetSharedState();
}
} // namespace
