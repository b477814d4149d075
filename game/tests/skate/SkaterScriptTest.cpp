// The skater's script functions as the automata call them by name: every entry of the table reached, its
// answer taken from the skater's state, and indices past the table handed to the base runner.
#include "camera/ChaseCamera.h"
#include "script/Automat.h"
#include "script/AutomatManager.h"
#include "script/ScriptTestSupport.h"
#include "skate/SkaterResource.h"
#include "skate/SkaterTestLevel.h"
#include "support/TempAppFolder.h"
#include "world/SpawnPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

class SkaterScripts : public ::testing::Test
{
protected:
	void SetUp() override
	{
		services.constants = {{"Speed1", 300}, {"Speed2", 400}, {"Speed3", 500}, {"Speed4", 600}, {"Speed5", 700},
		                      {"minSpeedMultiplier", 100}, {"maxSpeedMultiplier", 100}, {"minTrickSpeed", 80},
		                      {"maxTrickSpeed", 80}};
		services.character = 1;
		services.install();
		level.AddFloor({colObjectProperty::GRASS});
		level.AddBox(btVector3(3000, 0, -50), btVector3(500, 500, 50), {colObjectProperty::QP_RAMP_2M});
		level.AddBox(btVector3(-3000, 0, -50), btVector3(500, 500, 50), {colObjectProperty::ROLLIN_1M, colObjectProperty::SIDEWALK});
		level.AddBox(btVector3(0, 3000, -50), btVector3(500, 500, 50), {colObjectProperty::QP_MEGA_RAMP});
		level.AddBox(btVector3(0, -3000, -50), btVector3(500, 500, 50), {colObjectProperty::RAMP_1M});
		skater = level.Spawn(btVector3(0, 0, 0));
	}
	std::vector<Token> call(const char* name) { return callFunction(*skater, name, {}); }
	float number(const char* name) { return numberResult(call(name)); }

	TestServices services;
	TestLevel level;
	std::unique_ptr<Skater> skater;
};

TEST_F(SkaterScripts, EveryEntryIsRegisteredInTableOrderAndReachedByName)
{
	std::set<std::string> names;
	for (int i = 0; i < static_cast<int>(std::size(Skater::s_functions)); ++i)
	{
		const char* name = Skater::s_functions[i].m_name;
		EXPECT_TRUE(names.insert(name).second) << name;
		const int global = Automat::FindFunction(name);
		ASSERT_GE(global, 0) << name;
		EXPECT_EQ(skater->m_globalFunctionIdx[global], skater->m_firstFunctionIdx + i) << name;
	}
	EXPECT_EQ(skater->GetType(), 1);
	// Past the table: the base runner's rules, which know no such index either.
	CallFunc nothing;
	const int depth = skater->m_paramStack.Count();
	skater->FunctionCall(nothing, skater->m_firstFunctionIdx + static_cast<int>(std::size(Skater::s_functions)));
	EXPECT_EQ(skater->m_paramStack.Count(), depth);
	// The base runner's own functions are still reached through the skater.
	EXPECT_EQ(call("GetControl").size(), 1u);
}

TEST_F(SkaterScripts, QueriesAnswerFromTheSkatersState)
{
	// On grass at rest.
	const struct
	{
		const char* name;
		float value;
	} resting[] = {
		{"IsLanded", 1}, {"IsFalling", 0}, {"IsIdle", 1}, {"IsClimbing", 0}, {"IsOnGrass", 1},
		{"getHeightFromFloor", -1}, // not measured until asked by the respawn
		{"GetMaxSpeed", 0}, {"IsStopped", 1}, {"GetPlayerSpeed", 0}, {"IsOnRamp", 0}, {"IsOnQPRamp", 0},
		{"IsOnSidewalk", 0}, {"GetZMovement", 0}, {"IsInSharpTurnRight", 0}, {"IsInSharpTurnLeft", 0},
		{"IsOnGrind", 0}, {"IsManual", 0}, {"IsAirTurning", 0}, {"GetTrickScale", 80}, {"GetChallengeId", -1},
		{"GetNPCChallengeId", -1}, {"GetCharacter", 1}, {"GetSurface", 6}, {"IsInTutorial", 0},
	};
	for (const auto& c : resting)
		EXPECT_EQ(number(c.name), c.value) << c.name;
	EXPECT_STREQ(call("GetCharacterName").at(0).str, GetSkaterResource(1)->m_name);

	// Moving at the third speed class, turning hard right, climbing out of a jump.
	skater->m_maxSpeed = 500;
	skater->m_currentSpeed = 420;
	skater->m_previousMovement = btVector3(0, 30, 40);
	skater->m_angle = 50;
	skater->m_right = 1;
	skater->m_jumpTime = 0.2f;
	const struct
	{
		const char* name;
		float value;
	} moving[] = {
		{"GetMaxSpeed", 3}, {"IsStopped", 0}, {"GetPlayerSpeed", 420}, {"GetZMovement", 80}, {"IsIdle", 0},
		{"IsClimbing", 1}, {"IsInSharpTurnRight", 1}, {"IsLanded", 0}, {"IsFalling", 0},
	};
	for (const auto& c : moving)
		EXPECT_EQ(number(c.name), c.value) << c.name;
	skater->m_maxSpeed = 450; // between the classes
	EXPECT_EQ(number("GetMaxSpeed"), 0.0f);
}

// Quarter pipes run from the 1 m one to the mega ramp's; the plain ramps after them are ramps only.
TEST_F(SkaterScripts, FloorKindsUnderTheBoard)
{
	const struct
	{
		const char* floor;
		float x, y;
		float ramp, qp, sidewalk;
	} cases[] = {{"quarter pipe", 3000, 0, 1, 1, 0}, {"mega ramp's quarter pipe", 0, 3000, 1, 1, 0},
	             {"plain ramp", 0, -3000, 1, 0, 0},  {"roll-in by a sidewalk", -3000, 0, 1, 0, 1},
	             {"grass", 0, 0, 0, 0, 0}};
	for (const auto& c : cases)
	{
		skater->setMeshCoordinates(c.x, c.y, 100);
		skater->InitPhysic();
		skater->PlaceOnGround(&level.World());
		EXPECT_EQ(number("IsOnRamp"), c.ramp) << c.floor;
		EXPECT_EQ(number("IsOnQPRamp"), c.qp) << c.floor;
		EXPECT_EQ(number("IsOnSidewalk"), c.sidewalk) << c.floor;
	}
}

TEST_F(SkaterScripts, ChargeFlagsAndTheChallengeFinishPoint)
{
	call("SetCharge");
	EXPECT_TRUE(skater->m_isCharging);
	EXPECT_FALSE(skater->m_isStopCharging);
	call("UnsetCharge");
	EXPECT_TRUE(skater->m_isStopCharging);
	call("Skate");
	call("ResetCharge");
	call("SetAccelerationEffect");

	skater->setMeshCoordinates(40, 50, 0);
	skater->m_yaw = 90;
	call("InitChallengeEndPosition");
	const ChallengeSpawnPoint finish = ChallengeSpawnPoint::GetChallengeFinishSpawn();
	EXPECT_EQ(finish.m_position, zaz::core::vector3df(40, 50, 0));
	EXPECT_EQ(finish.m_yaw, 90.0f);
	// A finish respawn goes there only for a challenge given by a challenge giver.
	skater->setMeshCoordinates(0, 0, 0);
	skater->InitPhysic();
	call("ChallengeRespawn");
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().x(), 0.0f, 1e-3f);
	skater->m_npcChallengeId = 3;
	call("ChallengeRespawn");
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().x(), 40.0f, 1e-3f);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().z(), 80.0f, 1e-3f); // standing on the point
	EXPECT_NEAR(skater->GetFront().X, 1.0f, 1e-5f);
	ChallengeSpawnPoint::SetChallengeFinishSpawn(zaz::core::vector3df(0, 0, 0), 0, 0, 0);
}

TEST_F(SkaterScripts, ResetPlayerWithoutARespawnPointGoesToTheDefaultStart)
{
	skater->setMeshCoordinates(700, 700, 0);
	skater->m_yaw = 45;
	skater->InitPhysic();
	call("ResetPlayer");
	// No world and no default start map here: the origin with no turn, dropped onto the floor.
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	EXPECT_NEAR(origin.x(), 700.0f, 1e-3f);
	EXPECT_NEAR(origin.z(), 80.0f, 0.05f);
}
} // namespace

TEST_F(SkaterScripts, StoppingThePlayerRunsResource576InPlaceOfTheRunningAutomata)
{
	TempAppFolder app;
	std::vector<std::pair<std::string, int32_t>> files;
	// The map lists its files in name order: 576 others come before "Stop.graphml".
	for (int i = 0; i < Skater::STOP_PLAYER_AUTOMAT - 1; ++i)
		files.push_back({"Other" + std::to_string(1000 + i) + ".bin", 1});
	GraphWriter stop("Stop"), ride("Ride");
	stop.state("Held");
	ride.state("Rolling");
	for (const auto& graph : {std::make_pair(std::string("Stop.graphml"), &stop), std::make_pair(std::string("Ride.graphml"), &ride)})
	{
		const std::vector<uint8_t> bytes = graph.second->bytes();
		app.write(graph.first, bytes);
		files.push_back({graph.first, static_cast<int32_t>(bytes.size())});
	}
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFiles(files).bytes());
	FileManager::Init();
	ASSERT_EQ(FileManager::GetId("Stop.graphml"), Skater::STOP_PLAYER_AUTOMAT);
	skater->LoadAutomat(FileManager::GetId("Ride.graphml"), true);
	ASSERT_NE(skater->GetCurrentAutomat(), nullptr);
	skater->StopPlayer();
	ASSERT_NE(skater->GetCurrentAutomat(), nullptr);
	EXPECT_EQ(skater->GetCurrentAutomat()->m_data, Automat::GetMgr()->GetAutomatData(Skater::STOP_PLAYER_AUTOMAT));
	EXPECT_EQ(skater->m_automatStack.Count(), 1) << "the automata running before are unloaded";
	skater.reset();
	Automat::DestroyMgr();
	FileManager::Destroy();
}

// A free camera being flown freezes the skater's scripts, and nothing else of its step: the pose still follows the
// ghost. A free camera not being flown, or one being flown but not free, leaves them running.
TEST_F(SkaterScripts, AFreeCameraBeingFlownFreezesTheSkatersScripts)
{
	TempAppFolder app;
	// Two states, one entered each update, each counting its entries in register 0.
	GraphWriter graph("Count");
	const int states[2] = {graph.state("entry"), graph.state("Again")};
	for (int s = 0; s < 2; ++s)
	{
		graph.instruction(states[s], Code().number(0).call("Inc", 1));
		graph.transition(states[s], states[1 - s], Code().call("GetStateTime", 0).number(0).op(GraphWriter::LT));
	}
	app.write("Count.graphml", graph.bytes());
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
	FileManager::Init();
	ChaseCamera camera(nullptr);
	skater->m_camera = &camera;
	const struct
	{
		bool free, flown;
		float entered; // in 10 updates
	} cases[] = {{false, false, 10}, {true, false, 10}, {false, true, 10}, {true, true, 0}};
	for (const auto& c : cases)
	{
		camera.m_bEnableFreeCamera = c.free;
		camera.m_bEnableUpdateFreeCamera = c.flown;
		skater->m_registers[0] = Token::Number(0);
		skater->LoadAutomat(FileManager::GetId("Count.graphml"), true);
		btTransform pose = skater->GetWorldTransform();
		pose.getOrigin() += btVector3(25, 0, 0);
		skater->GetGhost()->setWorldTransform(pose);
		for (int update = 0; update < 10; ++update)
			skater->UpdatePostPhysic(33);
		EXPECT_EQ(skater->m_registers[0].number, c.entered) << c.free << " " << c.flown;
		EXPECT_NEAR(skater->m_position.X, pose.getOrigin().x(), 1e-3f) << c.free << " " << c.flown;
	}
	skater->m_camera = nullptr;
	skater->UnloadAutomat();
	Automat::DestroyMgr();
	FileManager::Destroy();
}
