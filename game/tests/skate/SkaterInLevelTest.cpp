// The real skater made by the world manager's level load: built at the level's start point from the chosen
// character's model, placed on the park's floor and followed by the level's scene.
#include "../world/LevelTestSupport.h"

#include "camera/ChaseCamera.h"
#include "challenge/Challenge.h"
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "effects/Shadow.h"
#include "fixtures/GraphWriter.h"
#include "fixtures/ResourceMapWriter.h"
#include "script/Automat.h"
#include "script/AutomatState.h"
#include "skate/Skater.h"
#include "skate/SkaterFactory.h"
#include "skate/GameProfile.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterResource.h"
#include "world/colObjectProperty.h"

#include "Keycodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using leveltest::quiet;

void callFunctionByName(Skater& skater, const char* name)
{
	CallFunc call;
	call.funcName = name;
	skater.FunctionCall(call, skater.m_globalFunctionIdx[Automat::FindFunction(name)]);
}

class SkaterInLevel : public testing::Test, public leveltest::LevelFolder
{
protected:
	void SetUp() override
	{
		write(fixtures::level::skatePark(leveltest::PRS));
		SkaterFactory::Install();
	}
	void TearDown() override { SkaterFactory::Uninstall(); }

	//! The level loaded with the figure and the level's default start point at `start`; its skater.
	Skater* loadWithTheStartAt(WorldManager*& world, const zaz::core::vector3df& start)
	{
		writeSkaterModel();
		fixtures::ObjectMapWriter::Pose pose;
		pose.type = leveltest::PRS;
		pose.name = Skater::DEFAULT_START_POINT;
		pose.position = {start.X, start.Y, start.Z};
		app.write("wonderland.gmap", fixtures::ObjectMapWriter().pose(pose).bytes());
		world = WorldManager::CreateInstance(smgr);
		quiet([&] { load(*world); });
		return dynamic_cast<Skater*>(world->GetSkater());
	}

	//! A figure of two boxes (body over board) as the chosen character's model.
	void writeSkaterModel()
	{
		const fixtures::bdae::Color shirt{200, 30, 30, 255}, board{40, 40, 40, 255};
		const auto scene = fixtures::level::piecesScene({
			{"skater", "", {{-15, -10, 10}, {15, 10, 160}}, shirt, {}},
			{"board", "", {{-10, -40, 0}, {10, 40, 8}}, board, {}},
		});
		const std::string file = GetSkaterResource(0)->m_daeFile;
		zaz::test::saveBytes(folder / file, fixtures::bdae::writeBdae(scene));
		zaz::test::saveBytes(folder / Skater::CELLPHONE_MODEL,
			fixtures::bdae::writeBdae(fixtures::level::piecesScene({{"phone", "", {{14, -2, 100}, {18, 2, 110}}, board, {}}})));
	}
	//! A flat square as the skater's blob shadow.
	void writeShadowModel()
	{
		zaz::test::saveBytes(folder / "PlayerShadow.bdae", fixtures::bdae::writeBdae(fixtures::level::piecesScene(
			{{"Player_Shadow", "", {{-20, -20, 0}, {20, 20, 1}}, {20, 20, 20, 255}, {}}})));
	}
	//! A new world with the level, the skater and its shadow loaded.
	WorldManager* loadWithShadow()
	{
		writeSkaterModel();
		writeShadowModel();
		WorldManager* world = WorldManager::CreateInstance(smgr);
		quiet([&] { load(*world); });
		return world;
	}
};

TEST_F(SkaterInLevel, TheSkaterStandsOnTheFloorAtTheStartPoint)
{
	writeSkaterModel();
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	auto* skater = dynamic_cast<Skater*>(world->GetSkater());
	ASSERT_NE(skater, nullptr);
	// START is 10 above the floor top (z = 0): the feet come down onto it, the ghost half a height up.
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().z(), 80.0f, 0.05f);
	EXPECT_NEAR(skater->m_position.Z, 0.0f, 0.05f);
	EXPECT_NEAR(skater->m_rayLambda[RayInfo::Down], 0.08f, 1e-4f);
	EXPECT_TRUE(skater->IsLanded());
	ASSERT_NE(skater->RayRecord(RayInfo::Down), nullptr);
	EXPECT_EQ(skater->RayRecord(RayInfo::Down)->First(), colObjectProperty::FLOOR);
	EXPECT_EQ(skater->GetRootSceneNode()->getAbsolutePosition().Z, skater->m_position.Z);
	EXPECT_EQ(skater->GetGhost(), world->m_ghostObject);
	// The model, made facing -y, is turned by half a turn to face the skater's front (+y at turn angle 0).
	zaz::core::vector3df nose(0, -1, 0);
	skater->GetRootSceneNode()->getRotation().getMatrix().rotateVect(nose);
	EXPECT_NEAR(nose.Y, 1.0f, 1e-4f);
	zaz::core::vector3df side(1, 0, 0), up(0, 0, 1); // a turn about Z: the side flips, up stays
	skater->GetRootSceneNode()->getRotation().getMatrix().rotateVect(side);
	skater->GetRootSceneNode()->getRotation().getMatrix().rotateVect(up);
	EXPECT_NEAR(side.X, -1.0f, 1e-4f);
	EXPECT_NEAR(up.Z, 1.0f, 1e-4f);
	EXPECT_NEAR(skater->GetFront().Y, 1.0f, 1e-5f);
	// The cellphone waits hidden under the skater.
	ASSERT_NE(skater->m_cellphone->m_rootSceneNode, nullptr);
	EXPECT_EQ(skater->m_cellphone->m_rootSceneNode->getParent(), skater->GetRootSceneNode());
	EXPECT_FALSE(skater->m_cellphone->m_rootSceneNode->isVisible());
	quiet([&] { world->Unload(); });
}

TEST_F(SkaterInLevel, TheLoadedWorldHandsItsSkaterToThePlayersControlsAndTakesItBackOnRelease)
{
	EventManager bus;
	CControlManager controls(&bus);
	Application& game = Application::GetInstance();
	CControlManager* const saved = game.m_controlMan;
	game.m_controlMan = &controls;
	WorldManager* world = nullptr;
	Skater* skater = loadWithTheStartAt(world, zaz::core::vector3df(500, 300, 40));
	ASSERT_NE(skater, nullptr);
	EXPECT_EQ(controls.m_worldManager, world) << "the world is the controls' camera proxy";
	bus.raise(EvKeyboard(0, zaz::KEY_KEY_K, true, false, false, false, false));
	EXPECT_EQ(skater->m_actionB, 1) << "the player's B reaches the world's skater";
	bus.raise(EvKeyboard(0, zaz::KEY_KEY_K, false, false, false, false, false));
	quiet([&] { world->Unload(); });
	bus.raise(EvKeyboard(0, zaz::KEY_KEY_K, true, false, false, false, false));
	EXPECT_FALSE(controls.IsHoldingB()) << "released with the level, the controls steer nothing";
	game.m_controlMan = saved;
}

TEST_F(SkaterInLevel, InTheTutorialResetPlayerGoesToTheLevelsNamedStartPoint)
{
	WorldManager* world = nullptr;
	Skater* skater = loadWithTheStartAt(world, zaz::core::vector3df(500, 300, 40));
	ASSERT_NE(skater, nullptr);
	skater->m_isInTutorial = true;
	quiet([&] { callFunctionByName(*skater, "ResetPlayer"); });
	// Dropped from 40 above the street floor onto it.
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	EXPECT_NEAR(origin.x(), 500.0f, 1e-3f);
	EXPECT_NEAR(origin.y(), 300.0f, 1e-3f);
	EXPECT_NEAR(origin.z(), 80.0f, 0.05f);
	EXPECT_NEAR(skater->m_position.Z, 0.0f, 0.05f);
	quiet([&] { world->Unload(); });
}

// The respawn after a fall takes the floor history's third entry whatever has been recorded: fresh from the
// load that is the entry the skater was made with (the origin), not the level's start.
TEST_F(SkaterInLevel, AFallBeforeAnyFloorIsRememberedRespawnsAtTheHistorysThirdEntry)
{
	WorldManager* world = nullptr;
	Skater* skater = loadWithTheStartAt(world, zaz::core::vector3df(500, 300, 40));
	ASSERT_NE(skater, nullptr);
	// Fresh from the load it has ridden no floor; it falls off the park at once, out of every area (so no
	// respawn point is near), and the world puts it back after the fade.
	btTransform pose = skater->GetWorldTransform();
	pose.setOrigin(btVector3(-3000, -2500, -400));
	world->m_ghostObject->setWorldTransform(pose);
	world->m_currentAreaId = -1;
	quiet([&] { skater->RespawnAfterFade(false); });
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	EXPECT_NEAR(origin.x(), 0.0f, 1e-3f);
	EXPECT_NEAR(origin.y(), 0.0f, 1e-3f);
	EXPECT_NEAR(origin.z(), 80.0f, 0.05f) << "standing on the street's floor";
	quiet([&] { world->Unload(); });
}

// Fallen onto deadly ground far below and beside the park, where the world has switched the park's floor off, the
// skater is put back standing on the park's floor: the ground under its new place is looked for among the bodies
// there, not among those that were on where it fell (the deadly ground, which held it there for a second fall).
TEST_F(SkaterInLevel, AFallFarFromTheParkRespawnsOnItsFloorNotOnTheGroundItFellTo)
{
	fixtures::level::Level park = fixtures::level::skatePark(leveltest::PRS);
	fixtures::level::Area& street = park.areas.front();
	street.scenes[street.descriptor.physicalMap].push_back(
		{"deadlyground", "P=49", {{-9000, -9000, -6220}, {9000, 9000, -6200}}, {0, 0, 0, 255}, {}});
	write(park);
	WorldManager* world = nullptr;
	Skater* skater = loadWithTheStartAt(world, zaz::core::vector3df(500, 300, 40));
	ASSERT_NE(skater, nullptr);
	btTransform pose = skater->GetWorldTransform();
	pose.setOrigin(btVector3(-1600, 8000, -6200 + Skater::HALF_HEIGHT));
	world->m_ghostObject->setWorldTransform(pose);
	world->SwitchOnBodiesAroundSkater();
	quiet([&] { skater->RespawnAfterFade(false); });
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	EXPECT_LT(std::fabs(origin.x()), 2000.0f) << "over the street";
	EXPECT_LT(std::fabs(origin.y()), 2000.0f) << "over the street";
	EXPECT_NEAR(origin.z(), 80.0f, 0.05f) << "standing on the street's floor";
	EXPECT_NEAR(skater->m_position.Z, 0.0f, 0.05f);
	quiet([&] { world->Unload(); });
}

// Lowered onto the ground after being put above the park while the world still had only the bodies around
// a far place switched on, the skater finds the park's floor: the placement switches the bodies on first.
TEST_F(SkaterInLevel, LoweringOntoTheGroundSwitchesTheWorldsBodiesOnBeforeLookingForIt)
{
	WorldManager* world = nullptr;
	Skater* skater = loadWithTheStartAt(world, zaz::core::vector3df(500, 300, 40));
	ASSERT_NE(skater, nullptr);
	btTransform pose = skater->GetWorldTransform();
	pose.setOrigin(btVector3(-1600, 8000, 600));
	world->m_ghostObject->setWorldTransform(pose);
	world->SwitchOnBodiesAroundSkater(); // the park's floor is off from here
	pose.setOrigin(btVector3(500, 300, 600));
	world->m_ghostObject->setWorldTransform(pose);
	quiet([&] { skater->SetSkaterToPositionToGround(); });
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().z(), 80.0f, 0.05f) << "standing on the street's floor";
	quiet([&] { world->Unload(); });
}

// Taken to a named point (the map's teleport) from far away, the chase camera starts again behind the skater
// instead of sweeping in from where it followed it.
TEST_F(SkaterInLevel, AtANamedPointTheChaseCameraStartsAgainBehindTheSkater)
{
	// A camera that follows the skater's place slowly: a chase time of a second, at 30 steps a second.
	app.write("system_pycst.bin", fixtures::ConstantTableWriter()
		.group("GameObjectType", {{"PRS", leveltest::PRS}, {"AnimatedTriggerObject", leveltest::TRIGGER}})
		.group("Player", {{"Gravity", 980}})
		.group("Camera", {{"positionChaseTime", 1000}, {"cameraPositionOffsetY1", -300}, {"cameraPositionOffsetZ", 100}})
		.bytes());
	quiet([this] { constants.reset(new PyDataConstants(fs, reloader)); });
	Application::GetInstance().m_pydataConstants = constants.get();
	WorldManager* world = nullptr;
	Skater* skater = loadWithTheStartAt(world, zaz::core::vector3df(500, 300, 40));
	ASSERT_NE(skater, nullptr);
	ASSERT_NE(world->m_chaseCamera, nullptr);
	btTransform pose = skater->GetWorldTransform();
	pose.setOrigin(btVector3(-1600, 8000, -6000));
	world->m_ghostObject->setWorldTransform(pose);
	skater->m_position.set(-1600, 8000, -6000 - Skater::HALF_HEIGHT);
	world->m_chaseCamera->ResetState(true); // following it there
	quiet([&] { skater->Respawn("./wonderland.gmap", Skater::DEFAULT_START_POINT); });
	const int targetFPS = Application::GetInstance().m_targetFPS;
	Application::GetInstance().m_targetFPS = 30;
	world->m_chaseCamera->Update(0);
	Application::GetInstance().m_targetFPS = targetFPS;
	const float distance = world->m_chaseCamera->m_finalCameraSceneNodePosition.getDistanceFrom(skater->m_position);
	EXPECT_LT(distance, 1000.0f) << "the camera behind the skater at the point";
	quiet([&] { world->Unload(); });
}

TEST_F(SkaterInLevel, WithoutTheCharactersModelTheLevelHasNoSkater)
{
	WorldManager* world = WorldManager::CreateInstance(smgr);
	const std::string log = quiet([&] { load(*world); });
	EXPECT_EQ(world->GetSkater(), nullptr);
	EXPECT_NE(log.find("the level has no skater"), std::string::npos) << log;
	quiet([&] { world->Unload(); });
}

TEST_F(SkaterInLevel, TheWorldsFrameStepsTheSkaterAndLaysItsShadowOnTheFloor)
{
	WorldManager* world = loadWithShadow();
	auto* skater = dynamic_cast<Skater*>(world->GetSkater());
	ASSERT_NE(skater, nullptr);
	const int casts = skater->m_nbCastAllRays;
	const int steps = Application::m_numUpdatesNeeded;
	Application::m_numUpdatesNeeded = 3;
	// Lifted 200 above the floor and flying: the steps cast the rays and measure the height for the shadow.
	btTransform pose = skater->GetWorldTransform();
	pose.getOrigin() += btVector3(0, 0, 200);
	world->m_ghostObject->setWorldTransform(pose);
	skater->m_jumpTime = 0.5f;
	quiet([&] { world->Update(); });
	Application::m_numUpdatesNeeded = steps;
	EXPECT_EQ(skater->m_nbCastAllRays, casts + 3);
	EXPECT_FALSE(world->GetSkater()->IsOnGround());
	// The steps let it fall a little; the height is measured from where the last one left it.
	const float sole = skater->GetWorldTransform().getOrigin().z() - Skater::HALF_HEIGHT;
	EXPECT_GT(sole, 150.0f);
	EXPECT_NEAR(world->GetSkater()->m_currentHeight, sole + 5.0f, 0.05f);
	ASSERT_NE(world->m_shadow, nullptr);
	ASSERT_NE(world->m_shadow->GetSceneNode(), nullptr);
	// The shadow lies 10 above the floor top (z = 0) straight under the skater: the step puts it 5 above the
	// sole, and every scene update raises it by 5 more.
	const zaz::core::vector3df shadow = world->m_shadow->GetSceneNode()->getPosition();
	EXPECT_NEAR(shadow.Z, 10.0f, 0.05f);
	EXPECT_NEAR(shadow.X, pose.getOrigin().x(), 1e-3f);
	quiet([&] { world->Unload(); });
}

TEST_F(SkaterInLevel, TheGiversSceneHidesTheSkaterAndItsShadowTogether)
{
	WorldManager* world = loadWithShadow();
	auto* skater = dynamic_cast<Skater*>(world->GetSkater());
	ASSERT_NE(skater, nullptr);
	ASSERT_NE(world->m_shadow, nullptr);
	zaz::scene::ISceneNode* shadow = world->m_shadow->GetSceneNode();
	ASSERT_NE(shadow, nullptr);
	ASSERT_TRUE(shadow->isVisible());
	ASSERT_TRUE(skater->GetRootSceneNode()->isVisible());
	callFunctionByName(*skater, "SetIsInChallenge");
	EXPECT_FALSE(skater->GetRootSceneNode()->isVisible());
	EXPECT_FALSE(shadow->isVisible()) << "no shadow of a hidden skater";
	callFunctionByName(*skater, "ResetIsInChallenge");
	EXPECT_TRUE(skater->GetRootSceneNode()->isVisible());
	EXPECT_TRUE(shadow->isVisible());
	quiet([&] { world->Unload(); });
}

TEST_F(SkaterInLevel, TheGuideArrowTurnsLevelTowardsTheNextWaypointThenTheTarget)
{
	writeSkaterModel();
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	auto* skater = dynamic_cast<Skater*>(world->GetSkater());
	ASSERT_NE(skater, nullptr);
	const btVector3 o = skater->GetWorldTransform().getOrigin();
	const int area = 2;
	skater->m_challengeArea = area;
	// The target high above, behind and to the left; the one waypoint ahead and a little below.
	world->m_flyingPositions[area] = zaz::core::vector3df(o.x() - 300, o.y() + 400, o.z() + 900);
	world->m_flyingMiddleCount[area] = 1;
	world->m_flyingPositionsMiddle[area][0] = zaz::core::vector3df(o.x() + 50, o.y(), o.z() - 70);
	const struct
	{
		int middle;
		float x, y; // the level direction to point along
	} cases[] = {{0, 1.0f, 0.0f}, {1, -0.6f, 0.8f}};
	for (const auto& c : cases)
	{
		world->m_currentMiddle = c.middle;
		const zaz::core::vector3df expected = skater->GetCameraToSurfaceOrientation(0, 0, 1, c.x, c.y, 0);
		const zaz::core::vector3df turn = skater->getArrowOrientation();
		EXPECT_NEAR(turn.X, expected.X, 1e-3f) << c.middle;
		EXPECT_NEAR(turn.Y, expected.Y, 1e-3f) << c.middle;
		EXPECT_NEAR(turn.Z, expected.Z, 1e-3f) << c.middle;
		const zaz::core::quaternion placed = skater->GetArrowOrientation();
		EXPECT_TRUE(placed.equals(LevelObject::QuaternionFromDegrees(expected), 1e-5f)) << c.middle;
	}
	EXPECT_FALSE(skater->GetCameraToSurfaceOrientation(0, 0, 1, 1, 0, 0).equals(
		skater->GetCameraToSurfaceOrientation(0, 0, 1, -0.6f, 0.8f, 0), 1.0f)) << "the two turns differ";
	quiet([&] { world->Unload(); });
}

// A playback shows the skater and its shadow; leaving it gives both the skater's visibility of before, so a
// skater hidden behind a challenge menu is hidden again, shadow and all.
TEST_F(SkaterInLevel, APlaybackShowsTheSkaterAndItsShadowAndLeavingItRestoresTheSkatersVisibility)
{
	WorldManager* world = loadWithShadow();
	auto* skater = dynamic_cast<Skater*>(world->GetSkater());
	ASSERT_NE(skater, nullptr);
	zaz::scene::ISceneNode* figure = skater->GetRootSceneNode();
	ASSERT_NE(world->m_shadow, nullptr);
	zaz::scene::ISceneNode* shadow = world->m_shadow->GetSceneNode();
	ASSERT_NE(figure, nullptr);
	ASSERT_NE(shadow, nullptr);
	const struct
	{
		bool figureBefore, shadowBefore;
	} cases[] = {{false, false}, {true, false}, {false, true}};
	for (const auto& c : cases)
	{
		figure->setVisible(c.figureBefore);
		shadow->setVisible(c.shadowBefore);
		skater->EnterPlaybackReplay();
		EXPECT_TRUE(figure->isVisible()) << c.figureBefore << c.shadowBefore;
		EXPECT_TRUE(shadow->isVisible()) << c.figureBefore << c.shadowBefore;
		skater->ExitPlaybackReplay();
		EXPECT_EQ(figure->isVisible(), c.figureBefore) << c.figureBefore << c.shadowBefore;
		EXPECT_EQ(shadow->isVisible(), c.figureBefore) << "the shadow follows the skater " << c.figureBefore << c.shadowBefore;
	}
	quiet([&] { world->Unload(); });
}

TEST_F(SkaterInLevel, TheCheatHooksActOnTheWorldsSkaterOnly)
{
	Application& game = Application::GetInstance();
	bool* flags = game.m_isTrophyUnlocked;
	const std::vector<bool> savedFlags(flags, flags + Application::MAX_TROPHY);
	std::fill(flags, flags + Application::MAX_TROPHY, true);
	game.m_unlockedTrophiesQueue.clear();
	const std::string saveFile = GetSkaterResource(0)->m_saveFile;
	// No world yet: nothing happens.
	quiet([] {
		Skater::CheatTriggerTrophy();
		Skater::CheatShowOutro();
	});
	EXPECT_TRUE(game.m_unlockedTrophiesQueue.empty());
	EXPECT_FALSE(app.exists(saveFile)) << "no record written";

	writeSkaterModel();
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	auto* skater = dynamic_cast<Skater*>(world->GetSkater());
	ASSERT_NE(skater, nullptr);

	skater->m_challengeId = 3;
	quiet([&] { skater->initChallenge(); });
	ASSERT_NE(skater->GetCurrentChallenge(), nullptr);
	skater->m_isInChallenge = false; // closed, its result screen to come: too late to win it
	Skater::CheatWinChallenge();
	EXPECT_FALSE(skater->GetCurrentChallenge()->m_bCheatWin);
	skater->m_isInChallenge = true;
	Skater::CheatWinChallenge();
	EXPECT_TRUE(skater->GetCurrentChallenge()->m_bCheatWin);

	Skater::CheatDebugReplay();
	EXPECT_TRUE(skater->m_bDebugReplay);
	Skater::CheatDebugReplay();
	EXPECT_FALSE(skater->m_bDebugReplay);

	quiet([] { Skater::CheatShowOutro(); });
	EXPECT_TRUE(skater->m_hasShownOutro);
	EXPECT_TRUE(skater->m_isInOutro);
	SkaterConfiguration record;
	record.Load(saveFile.c_str());
	EXPECT_TRUE(record.m_hasShownOutro);

	// Every trophy is earned already: the cheat earns one again, then the next.
	Skater::CheatTriggerTrophy();
	Skater::CheatTriggerTrophy();
	ASSERT_EQ(game.m_unlockedTrophiesQueue.size(), 2u);
	EXPECT_EQ(game.m_unlockedTrophiesQueue[1], (game.m_unlockedTrophiesQueue[0] + 1) % 20);

	Gear::GearElement* generic = game.m_genericCharacters;
	const std::vector<Gear::GearElement> savedGeneric(generic, generic + GameProfile::MAX_GEN_CHARS);
	for (int i = 0; i < GameProfile::MAX_GEN_CHARS; ++i)
		generic[i].m_status = Gear::GearElement::LOCKED;
	Skater::CheatUnlockGenericCharacters();
	GameProfile profile;
	profile.Load(GameProfile::s_gameProfileResource);
	for (int i = 0; i < GameProfile::MAX_GEN_CHARS; ++i)
	{
		EXPECT_EQ(generic[i].m_status, Gear::GearElement::UNLOCKED) << i;
		EXPECT_EQ(profile.m_genericCharacters[i].m_status, Gear::GearElement::UNLOCKED) << i << " saved";
	}
	std::copy(savedGeneric.begin(), savedGeneric.end(), generic);

	skater->FinishAllButOneChallenge();
	SkaterConfiguration finished;
	finished.Load(saveFile.c_str());
	EXPECT_FALSE(finished.m_isChallengeCompleted[1]);
	for (int id = 2; id <= 45; ++id)
	{
		EXPECT_TRUE(finished.m_isChallengeCompleted[id]) << id;
		EXPECT_EQ(game.m_challengeValues[id].value, 1u) << id;
		EXPECT_EQ(game.m_challengeValues[id].type, 1) << id;
	}
	EXPECT_FALSE(finished.m_hasShownOutro) << "the outro comes again with the last one";
	EXPECT_FALSE(skater->areAllChallengesCompleted());

	quiet([&] { world->Unload(); });
	std::copy(savedFlags.begin(), savedFlags.end(), flags);
	game.m_unlockedTrophiesQueue.clear();
	std::fill(std::begin(game.m_challengeValues), std::end(game.m_challengeValues), ChallengeValue{});
}
} // namespace

TEST_F(SkaterInLevel, TheBoardRidesUnderTheSkaterInTheRunsStance)
{
	writeSkaterModel();
	// The board's two stances under "root".
	fixtures::bdae::Node regular, goofy, root;
	regular.id = regular.name = "skateboard";
	goofy.id = goofy.name = "skateboard_goofy";
	root.id = root.name = "root";
	root.children = {regular, goofy};
	fixtures::bdae::Scene model;
	model.visualScenes = {{"model", "model", {root}}};
	model.sceneInstances = {fixtures::bdae::Instance::of(fixtures::bdae::IT_VISUAL_SCENE, "#model")};
	zaz::test::saveBytes(folder / "GENERIC_SKATEBOARD.bdae", fixtures::bdae::writeBdae(model));
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	auto* skater = dynamic_cast<Skater*>(world->GetSkater());
	ASSERT_NE(skater, nullptr);
	zaz::scene::ISceneNode* board = skater->GetSkateboardRootSceneNode();
	ASSERT_NE(board, nullptr);
	EXPECT_EQ(board->getParent(), skater->GetRootSceneNode());
	// A run in the regular stance shows the regular board.
	ASSERT_NE(skater->m_skateboard->m_skateboardRegularNode, nullptr);
	ASSERT_NE(skater->m_skateboard->m_skateboardGoofyNode, nullptr);
	EXPECT_FALSE(skater->m_isGoofy);
	EXPECT_TRUE(skater->m_skateboard->m_skateboardRegularNode->isVisible());
	EXPECT_FALSE(skater->m_skateboard->m_skateboardGoofyNode->isVisible());
	skater->ChangeGoofiness();
	EXPECT_FALSE(skater->m_skateboard->m_skateboardRegularNode->isVisible());
	EXPECT_TRUE(skater->m_skateboard->m_skateboardGoofyNode->isVisible());
	quiet([&] { world->Unload(); });
}

// Graphs the skater and the world run that pass numbers where their functions take texts: each number reads as not
// given, the game plays on with the functions' defaults, and the log says so once for each function however often the
// graphs call it.
TEST_F(SkaterInLevel, GraphsGivingNumbersForTextsPlayOnAndAreToldOnceForEachFunction)
{
	using Code = fixtures::GraphWriter::Code;
	// Each graph enters one of its two states every update, both making the same calls.
	auto everyUpdate = [](const char* name, const std::vector<Code>& calls) {
		fixtures::GraphWriter graph(name);
		const int states[2] = {graph.state("entry"), graph.state("Again")};
		for (int s = 0; s < 2; ++s)
		{
			graph.instruction(states[s], Code().number(0).call("Inc", 1));
			for (const Code& call : calls)
				graph.instruction(states[s], call);
			graph.transition(states[s], states[1 - s], Code().call("GetStateTime", 0).number(0).op(fixtures::GraphWriter::LT));
		}
		return graph.bytes();
	};
	const std::vector<uint8_t> skaterGraph = everyUpdate("Player", {
		Code().number(5).call("PlayAnim", 1),
		Code().number(5).param("name").call("PlayAnim", 1),
		Code().number(3).param("blendAnim").text("idle").call("PlayAnim", 2),
		Code().number(6).call("PlayAnimStatic", 1),
		Code().number(2).param("default").call("GetPrepareJumpAnim", 1).text("prepare").call("Set", 2),
		Code().number(9).call("GetPrepareJumpAnim", 1).text("prepared").call("Set", 2),
		Code().number(300).number(4).call("Jump", 2), // no take-off name, a height
		Code().number(1).call("ShowDialogStr", 1),
	});
	// Under the names of every graph the skater starts by itself as it stands, rides, jumps and lands.
	for (const char* name : {"Player.graphml", "PlayerSpeed01.graphml", "PlayerSpeed02.graphml", "InTheAir.graphml"})
		write(name, skaterGraph);
	write("WorldNumbers.graphml", everyUpdate("WorldNumbers", {
		Code().number(1).param("anim").call("SetCameraAnim", 1),
		Code().number(2).call("SetCameraAnim", 1),
	}));
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
	FileManager::Init();
	World::GetInstance().m_gameType = World::GAME_TYPE_FREE_RIDE; // a career's first run starts its intro's graph
	WorldManager* world = loadWithShadow();
	auto* skater = dynamic_cast<Skater*>(world->GetSkater());
	ASSERT_NE(skater, nullptr);
	skater->m_registers[0] = world->m_registers[0] = Token::Number(0);
	skater->m_skaterAggregatedStats.m_charJumpHeight = 100; // the jump's height is as given
	skater->LoadAutomat(FileManager::GetId("Player.graphml"), true);
	world->LoadAutomat(FileManager::GetId("WorldNumbers.graphml"), true);
	const int steps = Application::m_numUpdatesNeeded;
	Application::m_numUpdatesNeeded = 1;
	std::string log;
	for (int frame = 0; frame < 30; ++frame)
	{
		log += quiet([&] { world->Update(); });
		if (frame == 0)
		{
			EXPECT_GT(skater->m_jumpTime, 0.0f) << "the jump takes off with its own take-off";
		}
	}
	Application::m_numUpdatesNeeded = steps;
	EXPECT_GE(skater->m_registers[0].number, 30.0f) << "the skater's graphs ran every update";
	EXPECT_EQ(world->m_registers[0].number, 30.0f) << "the world's graph ran every update";
	for (const char* variable : {"prepare", "prepared"})
	{
		const Token prepare = skater->GetVariable(variable);
		ASSERT_TRUE(prepare.IsString()) << variable;
		EXPECT_STREQ(prepare.str, "") << variable << ": outside a grind, the name given, here none";
	}
	EXPECT_FALSE(skater->m_isInDialog) << "a dialog without a text shows nothing";
	for (const char* function : {"PlayAnim", "PlayAnimStatic", "GetPrepareJumpAnim", "Jump", "ShowDialogStr", "SetCameraAnim"})
	{
		const std::string told = std::string("Script function ") + function + ": an argument that should be a text";
		const size_t first = log.find(told);
		EXPECT_NE(first, std::string::npos) << function << "\n" << log;
		EXPECT_EQ(log.find(told, first + 1), std::string::npos) << function << " told once\n" << log;
	}
	quiet([&] { world->Unload(); });
	World::GetInstance().m_gameType = World::GAME_TYPE_CAREER;
	Automat::DestroyMgr();
	FileManager::Destroy();
}
