// What the world does with what the skater lands on (water, deadly ground, leaves, rails) and with the warp
// zones it enters.
#include "LevelTestSupport.h"

#include "world/colObjectProperty.h"

#include <cstring>

using zaz::core::vector3df;

namespace
{
//! A skater that records the world's calls and stands on a chosen ground.
class RecordingSkater : public leveltest::FakeSkater
{
public:
	// The scene node stays at the origin. Tests that need a height set m_position, which
	// GetWorldPosition answers, and the node does not follow it.
	RecordingSkater() : FakeSkater(vector3df()) {}
	// Null until standOn is first called and again after ground.reset(), which is how a test puts
	// nothing under the skater.
	const colObjectProperty* GetGroundProperty() const override { return ground.get(); }
	// The recorded text carries the arguments, so one comparison of `calls` checks the order, the
	// number and the arguments of the calls.
	void Respawn(const char* map, const char* name) override { calls.push_back(std::string("Respawn ") + map + " " + name); }
	void UnloadCurrentAutomat() override { calls.push_back("Unload"); }
	void LoadPlayerAutomat() override { calls.push_back("LoadPlayer"); }
	void SetAnim(const char* name, bool, int, float) override { calls.push_back(std::string("Anim ") + name); }
	void BailTrick() override { calls.push_back("Bail"); }
	void ManageRailLanding(btCollisionWorld*) override { calls.push_back("RailLanding"); }
	void RespawnAfterFade(bool tutorial) override { calls.push_back(tutorial ? "RespawnOwnPoint" : "RespawnNearest"); }
	// The cast drops the fraction: 25.9 would be recorded as "MaxSpeed 25".
	void SetMaxSpeed(float speed) override { calls.push_back("MaxSpeed " + std::to_string(static_cast<int>(speed))); }
	int GetCurrentChallengeType() const override { return challengeType; }

	// Replaces and frees the previous property object, so a pointer taken from GetGroundProperty
	// before this call must not be used after it.
	void standOn(std::vector<signed char> tags)
	{
		ground.reset(new colObjectProperty());
		ground->m_properties = std::move(tags);
	}
	std::unique_ptr<colObjectProperty> ground;
	std::vector<std::string> calls;
	// -1 stands for no challenge; the warp test sets 3 to be in one.
	int challengeType = -1;
};

// The LevelFolder base is built before SetUp runs, so smgr and the constants are ready there. It
// is destroyed after the fixture's own members, and its destructor destroys the world manager.
class GroundReactions : public testing::Test, public leveltest::LevelFolder
{
protected:
	void SetUp() override
	{
		leveltest::quiet([this] { world = WorldManager::CreateInstance(smgr); });
		// The world gets a plain pointer to a member of the fixture, which keeps the ownership.
		world->m_skater = &skater;
		skater.m_rayLambda[IWorldSkater::DOWN_RAY] = 0.1f; // on the ground
		Application::GetInstance().m_updateSpeedFactor = 1.0f;
	}
	void TearDown() override
	{
		// Both pointers are cleared here because the skater and a test's local zone are gone by
		// the time LevelFolder destroys the world manager.
		world->m_skater = nullptr;
		world->m_currentPlayerZoneInformation = nullptr;
		// The application is a singleton that outlives the test, so a changed factor would carry
		// over to the next one.
		Application::GetInstance().m_updateSpeedFactor = 1.0f;
	}
	WorldManager* world = nullptr;
	RecordingSkater skater;
};

using Calls = std::vector<std::string>;

TEST_F(GroundReactions, EachGroundHasItsReaction)
{
	struct Case
	{
		const char* what;
		std::vector<signed char> tags;
		// False sets the down ray to 1.0 instead of 0.1. The two rail rows differ in nothing else,
		// so the ray alone decides whether the landing is handled.
		bool onGround;
		Calls calls;
		bool respawn;
	};
	const Case cases[] = {
		{"water", {colObjectProperty::WATER}, true, {"LoadPlayer", "Anim ollie_jump_landing_in_water", "Bail"}, true},
		{"deadly ground", {colObjectProperty::DEATH}, true, {"Anim fall_grind_sidewalk_front_01", "Unload", "Bail"}, true},
		{"a rail", {colObjectProperty::RAIL}, true, {"RailLanding"}, false},
		{"a rail, in the air", {colObjectProperty::RAIL}, false, {}, false},
		{"grass", {colObjectProperty::GRASS}, true, {}, false},
		{"a floor", {colObjectProperty::FLOOR}, true, {}, false},
	};
	world->m_currentAreaId = 0;
	for (const Case& c : cases)
	{
		skater.calls.clear();
		skater.standOn(c.tags);
		skater.m_rayLambda[IWorldSkater::DOWN_RAY] = c.onGround ? 0.1f : 1.0f;
		// Cleared for each row, so that the expected flag tells what this row's ground did and not
		// what a row before it left.
		world->m_isRespawnSkater = false;
		world->UpdateGroundReactions();
		EXPECT_EQ(skater.calls, c.calls) << c.what;
		EXPECT_EQ(world->m_isRespawnSkater, c.respawn) << c.what;
		EXPECT_FALSE(skater.m_isDrowned) << c.what << ": drowned only while the bail starts";
	}
}

// Off an edge with no deadly ground under it, or flying past it, the skater falls below every solid of the level:
// it bails there as on deadly ground, whatever is (not) under it.
TEST_F(GroundReactions, ASkaterFallenBelowEverySolidBailsAsOnDeadlyGround)
{
	world->m_lowestSolidZ = -6220;
	// No ground property and a long down ray: the height is the one thing left that can start the
	// bail.
	skater.ground.reset();
	skater.m_rayLambda[IWorldSkater::DOWN_RAY] = 1.0f;
	skater.m_position.Z = -6200;
	world->UpdateGroundReactions();
	EXPECT_EQ(skater.calls, Calls{}) << "above the lowest solid it may still land";
	EXPECT_FALSE(world->m_isRespawnSkater);
	// The lowest solid is at -6220: -6200 is 20 above it and gives no call, -6221 is 1 below it
	// and bails.
	skater.m_position.Z = -6221;
	world->UpdateGroundReactions();
	EXPECT_EQ(skater.calls, (Calls{"Anim fall_grind_sidewalk_front_01", "Unload", "Bail"}));
	EXPECT_TRUE(world->m_isRespawnSkater);
}

TEST_F(GroundReactions, ARespawnWaitsForTheFadeInAndDrownsASkaterLandingInWater)
{
	skater.standOn({colObjectProperty::WATER});
	skater.m_landingTargetIsWater = true;
	skater.m_isFallLand = true;
	world->startRespawn();
	world->FadeIn(500, 0, true);
	// With the fade still running, this call slows the skater, unloads its automaton and marks it
	// drowned, but does not move it yet.
	world->RunRespawn();
	EXPECT_EQ(skater.calls, (Calls{"MaxSpeed 25", "Unload"}));
	EXPECT_TRUE(skater.m_isDrowned);
	EXPECT_TRUE(world->m_isRespawnSkater) << "still fading in";
	// Emptied so that the second run is seen alone: a repeated "MaxSpeed 25" or "Unload" would
	// fail the next comparison.
	skater.calls.clear();
	// The fade was asked for with 500; an update of 0.6 is enough to end it, so the next
	// RunRespawn places the skater.
	world->UpdateFades(0.6f);
	world->RunRespawn();
	EXPECT_EQ(skater.calls, (Calls{"RespawnNearest"})) << "drowned once only";
	EXPECT_FALSE(world->m_isRespawnSkater);
	EXPECT_FALSE(skater.m_isFallLand) << "the fall is over";
	EXPECT_NE(world->m_fadeOutTime, -1.0f) << "the fade back started (of the missing constant's length, 0)";
}

TEST_F(GroundReactions, AfterATutorialRespawnTheFadeBackIsBlack)
{
	// The fade-out values differ from the fade-in ones (600 against 1000, 0x3366CC against
	// 0xFFFFFF), so reading the wrong constant would show.
	app.write("Gameplay_pycst.bin", fixtures::ConstantTableWriter()
		.group("Player", {{"respawnFadeOutTime", 600}, {"respawnFadeOutColor", 0x3366CC}, {"respawnFadeInTimeMin", 0},
			{"respawnFadeInTimeMax", 1000}, {"respawnFadeInColor", 0xFFFFFF}})
		.bytes());
	// The fixture built its constants before this file existed, so they are built again. That
	// frees the table the application points to, hence the new pointer on the next line.
	leveltest::quiet([this] { constants.reset(new PyDataConstants(fs, reloader)); });
	Application::GetInstance().m_pydataConstants = constants.get();
	skater.standOn({colObjectProperty::FLOOR});
	const struct
	{
		bool tutorial;
		const char* respawn;
		zaz::u32 rgb;
	} cases[] = {{true, "RespawnOwnPoint", 0}, {false, "RespawnNearest", 0x3366CC}};
	for (const auto& c : cases)
	{
		skater.calls.clear();
		world->m_isTutorialRespawn = c.tutorial;
		world->startRespawn();
		world->UpdateFades(0.1f); // the fade in (as long as the skater's animation, none) has run out
		world->RunRespawn();
		EXPECT_EQ(skater.calls, Calls{c.respawn});
		// Both rows expect 600: the tutorial flag changes the colour of the fade back, not its
		// length.
		EXPECT_FLOAT_EQ(world->m_fadeOutTime, 600) << c.respawn;
		// The mask removes alpha, so just red, green and blue are compared.
		EXPECT_EQ(world->m_fadeOutColor.toA8R8G8B8() & 0xFFFFFF, c.rgb) << c.respawn;
	}
}

TEST_F(GroundReactions, TheLeavesSoundPlaysOncePerContact)
{
	// Leaves is the second tag, so the reaction has to look past the first one.
	skater.standOn({colObjectProperty::GRASS, colObjectProperty::LEAVES});
	world->UpdateGroundReactions();
	EXPECT_TRUE(world->m_isLeavesSound);
	// Still on the leaves: set; on a plain floor: cleared for the next contact.
	world->UpdateGroundReactions();
	EXPECT_TRUE(world->m_isLeavesSound);
	skater.standOn({colObjectProperty::FLOOR});
	world->UpdateGroundReactions();
	EXPECT_FALSE(world->m_isLeavesSound);
}

TEST_F(GroundReactions, WarpZonesMoveTheSkaterAndChallengesTakeOnlyTheirWarps)
{
	ZoneInformation zone;
	std::strcpy(zone.m_warpGmap, "factory.gmap");
	std::strcpy(zone.m_warpName, "FCTY_TunnelWarp");
	world->m_currentPlayerZoneInformation = &zone;
	world->UpdateWarps();
	// challengeType is still -1 here, so a warp of any name would do; the automaton is unloaded
	// before the respawn.
	EXPECT_EQ(skater.calls, (Calls{"Unload", "Respawn factory.gmap FCTY_TunnelWarp"}));
	EXPECT_TRUE(world->m_isSpawnSkaterWarp);

	struct Case
	{
		const char* name;
		int challenge;
		bool dontStop;
		Calls calls;
	};
	const Case cases[] = {
		{"elsewhere", 3, false, {}},                                        // not a challenge's warp
		{"FCTY_TunnelWarp", 3, false, {"Unload", "Respawn factory.gmap FCTY_TunnelWarp"}}, // the challenges' warps
		{"FCTY_tunnelentrance", 3, false, {"Unload", "Respawn factory.gmap FCTY_tunnelentrance"}},
		{"megaRamp", 3, false, {"Unload", "Respawn factory.gmap megaRamp"}},
		{"PPLTINS_liftdown01", 3, false, {"Unload", "Respawn factory.gmap PPLTINS_liftdown01"}},
		{"PPLTINS_liftdown02", 3, false, {"Unload", "Respawn factory.gmap PPLTINS_liftdown02"}},
		{"PPLTINS_liftup01", 3, false, {"Unload", "Respawn factory.gmap PPLTINS_liftup01"}},
		{"PPLTINS_liftup02", 3, false, {"Unload", "Respawn factory.gmap PPLTINS_liftup02"}},
		{"fcty_tunnelwarp", 3, false, {}}, // names are compared with their case
		{"elsewhere", -1, true, {"Respawn factory.gmap elsewhere"}},        // no challenge; keeps its automaton
	};
	for (const Case& c : cases)
	{
		skater.calls.clear();
		// m_warpGmap keeps "factory.gmap" throughout, which is why each expected respawn names
		// that map.
		std::strcpy(zone.m_warpName, c.name);
		zone.m_warpDontStop = c.dontStop;
		skater.challengeType = c.challenge;
		world->UpdateWarps();
		EXPECT_EQ(skater.calls, c.calls) << c.name;
	}
	// A skater falling to land takes no warp.
	skater.calls.clear();
	// The last row's state, no challenge and the warp "elsewhere", has just warped the skater, so
	// the fall flag alone explains why nothing is called now.
	skater.m_isFallLand = true;
	world->UpdateWarps();
	EXPECT_TRUE(skater.calls.empty());
}
} // namespace
