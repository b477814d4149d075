// The skater meeting walls through whole physics steps: the turn along a wall at 45 degrees, the push off
// it, the impact sound, the slow-down after a head-on hit; and the obstacle and vehicle sounds by kind.
#include "skate/SkaterTestLevel.h"

#include "core/Application.h"
#include "core/Random.h"
#include "data/FileManager.h"
#include "fixtures/ResourceMapWriter.h"
#include "support/NullSoundManager.h"
#include "world/WorldManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace skater_test;

const float HALF_SQRT2 = 0.70710678f;
const char* const SOUND_FILES[] = {"wall_collision.wav", "impact_trash_can.wav", "fence_hit.wav",
	"car_collision.wav", "sfx_car_alarm_1.wav", "sfx_car_alarm_2.wav", "vfx_female_npc_argh.wav",
	"vfx_male_npc_hey.wav", "vfx_female_npc_hey.wav", "wallride_1.wav", "wallride_2.wav"};

//! Remembers the files of what it was asked to play and the name parts it was asked to stop; one sound
//! "is playing".
class HeardSounds : public test_support::NullSoundManager
{
public:
	int playEx(int resId, const zaz::core::vector3df*, bool, float, int, float, void (*)()) override
	{
		const char* name = FileManager::GetName(resId);
		heard.push_back(name ? name : "?");
		return 0;
	}
	bool IsSoundExtPlaying(const char* ext, int) override { return playing.find(ext) != std::string::npos; }
	void stopSoundsExtentions(const char* ext, int) override { stopped.push_back(ext); }

	std::vector<std::string> heard, stopped;
	std::string playing; // the name of the one sound playing, "" for none
};

//! The draws of the game's generator, as its contract states them, from `seed`.
int draw(int& seed, int min, int max)
{
	// Signed 32-bit arithmetic that wraps.
	const int wrapped = static_cast<int>(static_cast<unsigned>(seed) * 59051u + 177149u);
	seed = wrapped % 14348907;
	return min + std::abs(seed % (max - min));
}

class SkaterCollision : public ::testing::Test
{
protected:
	SkaterCollision()
	{
		std::vector<std::pair<std::string, int32_t>> files;
		for (const char* name : SOUND_FILES)
			files.emplace_back(name, 10);
		services.folder.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFiles(files).bytes());
		FileManager::Init();
		services.sound = &sounds;
		services.constants = {{"Gravity", 1000}, {"footAcceleration", 300}, {"timeSlowerAfterCollision", 1000},
			{"maxFrontColAngleReduceSpeed", 30}, {"PlayTaxiHitSND", 100}, {"PlayBusHitSND", 0}};
		services.install();
	}
	~SkaterCollision() override { FileManager::Destroy(); }

	std::unique_ptr<Skater> spawn(const btVector3& feet, int speedClass)
	{
		auto skater = level.Spawn(feet);
		GiveTestSpeedCaps(*skater);
		skater->SetMaxSpeedIndice(speedClass);
		skater->m_currentSpeed = skater->m_maxSpeed;
		controls.Steer(*skater);
		return skater;
	}
	//! Steps until the skater has met a wall; the origin's move over that step.
	btVector3 rideIntoWall(Skater& skater)
	{
		for (int step = 0; step < 60 && !skater.m_isWallCollision; ++step)
		{
			const btVector3 before = skater.GetWorldTransform().getOrigin();
			level.Step(skater, DT);
			if (skater.m_isWallCollision)
				return skater.GetWorldTransform().getOrigin() - before;
		}
		ADD_FAILURE() << "no wall met";
		return btVector3(0, 0, 0);
	}

	TestServices services;
	HeardSounds sounds;
	TestLevel level;
	TestControls controls;
};

TEST_F(SkaterCollision, AWallAtFortyFiveDegreesTurnsTheSkaterAlongItAndPushesItOff)
{
	level.AddFloor({colObjectProperty::FLOOR});
	// The wall's face crosses (0, 300) facing (-1, -1, 0)/sqrt2: ahead and to the right of a skater
	// riding +y.
	const btVector3 face(-HALF_SQRT2, -HALF_SQRT2, 0);
	level.AddBox(btVector3(0, 300, 300) - face * 50.0f, btVector3(1000, 50, 300),
		{colObjectProperty::WALL, colObjectProperty::CONCRETE_WALL},
		btQuaternion(btVector3(0, 0, 1), -45.0f * 3.14159265f / 180.0f));
	auto skater = spawn(btVector3(0, 0, 0), 1); // 20 units a step
	skater->m_trickCompletedQueue.push_back(3); // a combo under way
	skater->m_splineImmunityTimer = 0.5f;
	const btVector3 moved = rideIntoWall(*skater);
	// The first contact ends the combo and keeps the skater off rails for twice the immunity time.
	EXPECT_TRUE(skater->m_trickCompletedQueue.empty());
	EXPECT_FLOAT_EQ(skater->m_splineImmunity, 1.0f);
	// The step walked 20 along +y and was pushed 25 along the wall's normal.
	EXPECT_NEAR(moved.x(), -25.0f * HALF_SQRT2, 0.05f);
	EXPECT_NEAR(moved.y(), 20.0f - 25.0f * HALF_SQRT2, 0.05f);
	// Turned left along the wall, 0.02 rad away from it: by a quarter turn less 0.02 minus 135 degrees.
	const float turned = 1.5507964f - 2.3561945f;
	EXPECT_NEAR(skater->GetTurnAngle(), turned, 1e-4f);
	EXPECT_EQ(sounds.heard, std::vector<std::string>{"wall_collision.wav"});
	EXPECT_EQ(sounds.stopped, std::vector<std::string>{"_push_"});
	// A glancing hit does not slow the skater.
	EXPECT_FALSE(skater->m_isNeedSlowingAfterWallCollision);
	EXPECT_EQ(skater->m_maxSpeed, 300.0f);

	// It then rides along the wall and never reaches it.
	for (int step = 0; step < 40; ++step)
	{
		level.Step(*skater, DT);
		const btVector3 p = skater->GetWorldTransform().getOrigin();
		ASSERT_GT((p - btVector3(0, 300, 0)).dot(face), 18.0f) << step;
	}
	EXPECT_NEAR(skater->GetFront().X, std::sin(turned), 1e-3f);
	EXPECT_NEAR(skater->GetFront().Y, std::cos(turned), 1e-3f);
}

TEST(SkaterImpactClip, ASideImpactIsOneWhoseWallNormalIsNotQuiteOpposedToTheMovement)
{
	const btVector3 ahead(0, 1, 0);
	// Wall normals at a cosine of -0.89 and -0.91 to the movement: 1.944 and 1.954 away from it.
	const btVector3 glancing(std::sqrt(1.0f - 0.89f * 0.89f), -0.89f, 0);
	const btVector3 steep(std::sqrt(1.0f - 0.91f * 0.91f), -0.91f, 0);
	const struct
	{
		btVector3 wall;
		bool turnRight, charging;
		const char* clip;
	} cases[] = {
		{btVector3(-HALF_SQRT2, -HALF_SQRT2, 0), false, false, "impact_left_to_idle_ground"},
		{glancing, true, false, "impact_right_to_idle_ground"},
		{steep, true, false, "impact_front_to_idle_ground"},
		{btVector3(0, -1, 0), false, false, "impact_front_to_idle_ground"},
		{btVector3(0, -1, 0), false, true, "impact_front_to_idle_ground_skate_speed_02"},
		{glancing, false, true, "impact_left_to_idle_ground_skate_speed_02"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Skater::ImpactClipName(ahead, c.wall, c.turnRight, c.charging), c.clip) << c.wall.y();
}

TEST(SkaterWallChoice, AFrontWallCountsOnlyWithinReachAndNoFartherThanTheSideWall)
{
	// A skater at the origin facing +y and moving a little to the left (-x). The left wall's face is 55 from
	// the Left ray's start (10 right of the origin); the front wall's face `front` ahead.
	const btVector3 m = btVector3(-0.2f, 1, 0).normalized();
	const float quarterLessClearance = 1.5507964f;
	// Along the left wall (normal +x, the skater turning right) or along the front one (normal -y, turning
	// left): the Part's turn delta from the angle between the wall's normal and the movement.
	const float alongLeft = std::acos(m.x()) - quarterLessClearance;
	const float alongFront = quarterLessClearance - std::acos(-m.y());
	const struct
	{
		bool leftWall;
		float front, turn;
		bool collided;
	} cases[] = {
		{true, 50.0f, alongFront, true},   // nearer than the side wall
		{true, 62.0f, alongLeft, true},    // farther than the side wall
		{false, 62.0f, alongFront, true},  // within 66 and no side wall
		{false, 70.0f, 0.0f, false},       // out of reach
	};
	for (const auto& c : cases)
	{
		TestServices services;
		TestLevel level;
		level.AddFloor();
		if (c.leftWall)
			level.AddBox(btVector3(10.0f - 55.0f - 100.0f, 0, 300), btVector3(100, 1000, 300), {colObjectProperty::WALL});
		level.AddBox(btVector3(0, c.front + 100.0f, 300), btVector3(1000, 100, 300), {colObjectProperty::WALL});
		auto skater = level.Spawn(btVector3(0, 0, 0));
		skater->m_previousMovement = m * 20.0f;
		skater->ReactToCollision(&level.World());
		EXPECT_EQ(skater->m_isWallCollision, c.collided) << c.leftWall << " " << c.front;
		EXPECT_NEAR(skater->GetTurnAngle(), c.turn, 1e-4f) << c.leftWall << " " << c.front;
	}
}

TEST_F(SkaterCollision, ACollisionSoonAfterAnotherTurnsTheSameWay)
{
	const btVector3 face(-HALF_SQRT2, -HALF_SQRT2, 0);
	const float quarterLessClearance = 1.5507964f, impact = 2.3561945f; // 135 degrees to the wall's normal
	const struct
	{
		bool lastRight;
		zaz::u32 msAgo;
		float turn;
	} cases[] = {{true, 100, impact - quarterLessClearance}, {true, 400, quarterLessClearance - impact},
		{false, 100, quarterLessClearance - impact}};
	for (const auto& c : cases)
	{
		TestLevel own;
		own.AddFloor({colObjectProperty::FLOOR});
		own.AddBox(btVector3(0, 300, 300) - face * 50.0f, btVector3(1000, 50, 300), {colObjectProperty::WALL},
			btQuaternion(btVector3(0, 0, 1), -45.0f * 3.14159265f / 180.0f));
		auto skater = own.Spawn(btVector3(0, 0, 0));
		GiveTestSpeedCaps(*skater);
		skater->SetMaxSpeedIndice(1);
		skater->m_currentSpeed = 300.0f;
		services.now = 50000;
		skater->m_isLastCollisionTurnRight = c.lastRight;
		skater->m_lastCollisionTurnTime = services.now - c.msAgo;
		for (int step = 0; step < 60 && !skater->m_isWallCollision; ++step)
			own.Step(*skater, DT);
		ASSERT_TRUE(skater->m_isWallCollision);
		// The wall alone would turn the skater left (a negative turn).
		EXPECT_NEAR(skater->GetTurnAngle(), c.turn, 1e-4f) << c.lastRight << " " << c.msAgo;
		EXPECT_EQ(skater->m_lastCollisionTurnTime, services.now);
	}
}

TEST_F(SkaterCollision, AWallRideStartsOnlyAtTheFirstSteepEnoughContactOfAHighEnoughFlight)
{
	Application& app = Application::GetInstance();
	const float savedSlowMotion = app.m_updateSpeedFactor;
	services.constants["MinWallRideStartHeight"] = 100;
	services.constants["bailSpeedFactor"] = 100;
	const struct
	{
		const char* what;
		float feetZ;
		int minAngle;
		bool canWallRide, firstContact;
		bool rides;
		const char* playing = ""; // a sound playing already
	} cases[] = {
		{"rides", 500, 30, true, true, true},
		{"too glancing", 500, 60, true, true, false},
		{"not rideable", 500, 30, false, true, false},
		{"too low", 50, 30, true, true, false},
		{"second wall", 500, 30, true, false, false},
		{"rides, its sound already on", 500, 30, true, true, true, "wallride_2.wav"},
	};
	const btVector3 face(-HALF_SQRT2, -HALF_SQRT2, 0);
	for (const auto& c : cases)
	{
		services.constants["MinWallRideAngle"] = c.minAngle;
		services.install();
		sounds.heard.clear();
		sounds.playing = c.playing;
		TestLevel own;
		// Spawned in an empty world, so it stays in the air; then the ground below and a wall at 45 degrees
		// whose face is 60 ahead of the Front ray's start.
		auto skater = own.Spawn(btVector3(0, 0, c.feetZ));
		own.AddFloor({colObjectProperty::FLOOR});
		btCollisionObject* wall = own.AddBox(btVector3(0, 60, c.feetZ + 30) - face * 50.0f, btVector3(1000, 50, 300),
			{colObjectProperty::WALL}, btQuaternion(btVector3(0, 0, 1), -45.0f * 3.14159265f / 180.0f));
		static_cast<colObjectProperty*>(wall->getUserPointer())->m_canWallRide = c.canWallRide;
		skater->m_firstAirWallCollision = c.firstContact;
		skater->m_previousMovement = btVector3(0, 1, 0);
		own.Step(*skater, DT); // casts the rays that see the wall
		ASSERT_FALSE(skater->OnGround()) << c.what;
		ASSERT_FALSE(skater->m_isWallCollision) << c.what;
		Random::s_seed = 0;
		own.Step(*skater, DT);
		EXPECT_TRUE(skater->m_isWallCollision) << c.what;
		EXPECT_EQ(skater->m_isWallRiding, c.rides) << c.what;
		EXPECT_EQ(skater->m_isManualRespawn, !c.rides) << c.what << ": a crash otherwise";
		EXPECT_FALSE(skater->m_firstAirWallCollision) << c.what;
		if (!c.rides)
		{
			EXPECT_TRUE(sounds.heard.empty()) << c.what;
			continue;
		}
		// A draw of 1 or 2 picks the sound, unless one plays already.
		int seed = 0;
		const std::string sound = "wallride_" + std::to_string(draw(seed, 1, 3)) + ".wav";
		EXPECT_EQ(sounds.heard, *c.playing ? std::vector<std::string>{} : std::vector<std::string>{sound}) << c.what;
		// Along the wall without being pushed off: the push is kept for the end of the ride.
		const float turned = 1.5507964f - 2.3561945f;
		EXPECT_NEAR(skater->GetTurnAngle(), turned, 1e-4f) << c.what;
		EXPECT_NEAR(skater->m_wallRideTurnAngle, turned, 1e-4f) << c.what;
		EXPECT_NEAR(skater->m_wallRideExitOffset.x(), -25.0f * HALF_SQRT2, 1e-3f) << c.what;
		// The flight pitches the nose onto the falling movement, but the heading is still straight ahead:
		// the ride's own step turns the ghost.
		EXPECT_NEAR(skater->GetFront().X, 0.0f, 1e-4f) << "the ride's own step turns the ghost";
		EXPECT_GT(skater->GetFront().Y, 0.5f) << c.what;
		// The movement turned along the wall, shortened by the cosine of the turn.
		EXPECT_NEAR(skater->m_previousMovement.x(), std::sin(turned) * std::cos(turned), 1e-3f);
	}
	app.m_updateSpeedFactor = savedSlowMotion;
}

// Coming down onto a low wall's top at speed is a crash there: the skater drops where it crashed and is not carried
// on over the wall to its far side, whatever the wall is made of or however high above it the skater flew.
TEST_F(SkaterCollision, ACrashOnAWallsTopEndsTheSkatersWayThere)
{
	Application& app = Application::GetInstance();
	const float savedSlowMotion = app.m_updateSpeedFactor;
	services.constants["bailSpeedFactor"] = 100;
	const struct
	{
		const char* what;
		bool mesh;
		float ledge; // the height of the ledge the skater rides off
	} cases[] = {{"a box, from just above", false, 150}, {"a mesh, from just above", true, 150},
		{"a mesh, from high above", true, 300}};
	// The wall across the way: its top at z 100 from y 40 to its far face at y 600.
	const btVector3 wallCentre(0, 320, 50), wallHalf(500, 280, 50);
	const float farFace = wallCentre.y() + wallHalf.y();
	for (const auto& c : cases)
	{
		TestLevel own;
		own.AddFloor({colObjectProperty::FLOOR});
		own.AddBox(btVector3(0, -500, c.ledge / 2), btVector3(500, 500, c.ledge / 2), {colObjectProperty::FLOOR});
		const std::vector<int> wall = {colObjectProperty::WALL, colObjectProperty::CONCRETE_WALL};
		if (c.mesh)
			own.AddMeshBox(wallCentre, wallHalf, wall);
		else
			own.AddBox(wallCentre, wallHalf, wall);
		auto skater = own.Spawn(btVector3(0, -200, c.ledge), 0.0f);
		GiveTestSpeedCaps(*skater);
		skater->SetMaxSpeedIndice(1); // 20 units a step
		skater->m_currentSpeed = skater->m_maxSpeed;
		float crashedAt = 0.0f, farthest = -1e9f;
		for (int step = 0; step < 90; ++step)
		{
			own.Step(*skater, DT);
			const btVector3 at = skater->GetWorldTransform().getOrigin();
			if (skater->m_isManualRespawn && crashedAt == 0.0f)
				crashedAt = at.y();
			if (crashedAt != 0.0f)
				farthest = std::max(farthest, at.y());
		}
		ASSERT_NE(crashedAt, 0.0f) << c.what << ": down on the wall's top, a crash";
		EXPECT_GT(crashedAt, 40.0f) << c.what << ": over the wall";
		EXPECT_LT(farthest, crashedAt + 1.0f) << c.what << ": nothing carries it on";
		EXPECT_LT(farthest + 35.0f, farFace) << c.what << ": never past the wall's far face";
	}
	app.m_updateSpeedFactor = savedSlowMotion;
}

// A crash against a wall's face in the air falls to the floor there and stays: come down, it does not ride on at its
// speed along the wall's foot (which took a crash by the garden's north corner off the park's edge).
TEST_F(SkaterCollision, ACrashAgainstAWallsFaceInTheAirComesDownWhereItCrashedAndStays)
{
	Application& app = Application::GetInstance();
	const float savedSlowMotion = app.m_updateSpeedFactor;
	services.constants["bailSpeedFactor"] = 100;
	services.install();
	WorldManager::CreateInstance(nullptr); // the crash's respawn runs until the test ends
	TestLevel own;
	// Spawned in an empty world, 120 up, then the floor and a wall that is not wall ridden at 45 degrees ahead.
	auto skater = own.Spawn(btVector3(0, 0, 120));
	own.AddFloor({colObjectProperty::FLOOR});
	const btVector3 face(-HALF_SQRT2, -HALF_SQRT2, 0);
	btCollisionObject* wall = own.AddBox(btVector3(0, 60, 150) - face * 50.0f, btVector3(1000, 50, 300),
		{colObjectProperty::WALL}, btQuaternion(btVector3(0, 0, 1), -45.0f * 3.14159265f / 180.0f));
	static_cast<colObjectProperty*>(wall->getUserPointer())->m_canWallRide = false;
	GiveTestSpeedCaps(*skater);
	skater->SetMaxSpeedIndice(1); // 20 units a step
	skater->m_currentSpeed = skater->m_maxSpeed;
	skater->m_previousMovement = btVector3(0, 20, 0);
	btVector3 crashed(0, 0, 0); // where the crash happened, once it has
	bool crash = false, cameDown = false;
	float farthest = 0.0f;
	for (int step = 0; step < 60; ++step)
	{
		own.Step(*skater, DT);
		const btVector3 at = skater->GetWorldTransform().getOrigin();
		if (skater->m_isManualRespawn && !crash)
			crash = true, crashed = at;
		if (!crash)
			continue;
		cameDown = cameDown || skater->OnGround();
		farthest = std::max(farthest, std::hypot(at.x() - crashed.x(), at.y() - crashed.y()));
	}
	ASSERT_TRUE(crash) << "the wall met in the air is a crash";
	EXPECT_TRUE(cameDown);
	// Come down by the wall, it stands off it (25), and is not carried on along it (280 at class 1's speed).
	EXPECT_LT(farthest, 40.0f) << "carried on along the wall";
	app.m_updateSpeedFactor = savedSlowMotion;
	WorldManager::DestroyInstance();
}

TEST_F(SkaterCollision, AHeadOnHitStopsTheSlowClassesAndDropsTheFastOnesToClassThree)
{
	const struct
	{
		int speedClass;
		float cap;
		bool stopped;
	} cases[] = {{2, 0.0f, true}, {3, 500.0f, false}, {4, 500.0f, false}}; // class 3's cap is 500
	for (const auto& c : cases)
	{
		TestLevel own;
		own.AddFloor({colObjectProperty::FLOOR});
		own.AddBox(btVector3(0, 650, 300), btVector3(1000, 50, 300), {colObjectProperty::WALL});
		auto skater = own.Spawn(btVector3(0, 0, 0));
		GiveTestSpeedCaps(*skater);
		skater->SetMaxSpeedIndice(c.speedClass);
		skater->m_currentSpeed = skater->m_maxSpeed;
		for (int step = 0; step < 60 && !skater->m_isWallCollision; ++step)
			own.Step(*skater, DT);
		ASSERT_TRUE(skater->m_isWallCollision) << c.speedClass;
		EXPECT_EQ(skater->m_maxSpeed, c.cap) << c.speedClass;
		EXPECT_EQ(skater->m_currentSpeed, c.cap) << c.speedClass;
		EXPECT_EQ(skater->m_isSlowingAfterWallCollision, c.stopped) << c.speedClass;
		EXPECT_FALSE(skater->m_isNeedSlowingAfterWallCollision) << "applied on the ground at once";
		EXPECT_NEAR(skater->m_timeSlowAfterCollision, 1.0f, 1e-6f);
		// Head on (a = -pi, turning left): a quarter turn less 0.02 minus pi.
		EXPECT_NEAR(skater->GetTurnAngle(), 1.5507964f - 3.14159265f, 1e-4f);
		// The next step walks 20 % of its movement, rising linearly over "timeSlowerAfterCollision".
		own.Step(*skater, DT);
		EXPECT_NEAR(skater->GetWalkDirection().length(), 0.2f * 2.0f * DT * c.cap, 1e-3f) << c.speedClass;
		EXPECT_NEAR(skater->m_timeSlowAfterCollision, 1.0f - DT, 1e-6f);
		own.Step(*skater, DT);
		const float share = (1000.0f - 1000.0f * (1.0f - DT)) / 1000.0f * 0.8f + 0.2f;
		EXPECT_NEAR(skater->GetWalkDirection().length(), share * 2.0f * DT * c.cap, 1e-3f) << c.speedClass;
	}
}

TEST_F(SkaterCollision, ObstacleSoundsFollowTheKindAndWaitForTheLastOne)
{
	auto skater = level.Spawn(btVector3(0, 0, 0));
	const struct
	{
		int kind;
		const char* playing;
		std::vector<std::string> heard;
	} cases[] = {
		{colObjectProperty::WOOD, "", {"wall_collision.wav"}},
		{colObjectProperty::TRASH_CAN, "", {"impact_trash_can.wav"}},
		{colObjectProperty::FENCE, "", {"fence_hit.wav"}},
		{colObjectProperty::BUS, "", {"car_collision.wav"}},
		{colObjectProperty::GRASS, "", {}},
		{-1, "", {}},
		{colObjectProperty::FENCE, "fence_hit.wav", {}},
		{colObjectProperty::WOOD, "metal_door_collision_wav", {}},
	};
	for (const auto& c : cases)
	{
		sounds.heard.clear();
		sounds.playing = c.playing;
		skater->playObstacleCollisionSound(c.kind);
		EXPECT_EQ(sounds.heard, c.heard) << c.kind << " " << c.playing;
	}
}

TEST_F(SkaterCollision, VehicleSoundsDrawTheirChanceAndTheirClip)
{
	auto skater = level.Spawn(btVector3(0, 0, 0));
	const char* const taxi[] = {"sfx_car_alarm_1.wav", "sfx_car_alarm_2.wav", "vfx_female_npc_argh.wav",
		"vfx_male_npc_hey.wav", "vfx_female_npc_hey.wav", "wallride_1.wav", "wallride_2.wav"};
	for (int seed : {0, 12345, 777})
	{
		Random::s_seed = seed;
		int expected = seed;
		draw(expected, 0, 100); // the chance: always below 100 %
		const int clip = draw(expected, 0, 5);
		sounds.heard.clear();
		skater->playVehicleCollisionSound(colObjectProperty::TAXI);
		EXPECT_EQ(sounds.heard, std::vector<std::string>{taxi[clip]}) << seed;
	}
	// A chance of 0 %, an alarm already playing, or no vehicle: nothing.
	sounds.heard.clear();
	skater->playVehicleCollisionSound(colObjectProperty::BUS);
	sounds.playing = "sfx_car_alarm_1.wav";
	skater->playVehicleCollisionSound(colObjectProperty::TAXI);
	sounds.playing.clear();
	skater->playVehicleCollisionSound(-1);
	EXPECT_TRUE(sounds.heard.empty());
}
} // namespace

TEST_F(SkaterCollision, AQueuedTrickEndsTheCollisionBeforeTheNextStep)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 0, 0), 2);
	auto collide = [&] {
		skater->m_isWallCollision = skater->m_isSlowingAfterWallCollision = true;
		skater->m_isNeedSlowingAfterWallCollision = true;
		skater->m_timeSlowAfterCollision = 0.5f;
	};
	collide();
	skater->UpdatePrePhysic(16);
	EXPECT_TRUE(skater->m_isWallCollision) << "no trick queued: the collision lasts";
	skater->m_trickSequence.push_back({"kickflip", false, 200.0f, 1.0f});
	skater->UpdatePrePhysic(0);
	EXPECT_TRUE(skater->m_isWallCollision) << "a step of no time changes nothing";
	skater->UpdatePrePhysic(16);
	EXPECT_FALSE(skater->m_isWallCollision);
	EXPECT_FALSE(skater->m_isSlowingAfterWallCollision);
	EXPECT_FALSE(skater->m_isNeedSlowingAfterWallCollision);
	EXPECT_EQ(skater->m_timeSlowAfterCollision, 0.0f);
}
