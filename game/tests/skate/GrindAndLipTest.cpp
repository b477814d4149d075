// Grinds and lips on splines: the grind type from the approach, following open and closed splines, the
// entry clip and the balance start, the end of an open spline, lips by the pad and the grind bail.
#include "SkaterRideSupport.h"

#include "challenge/MegaRampChallenge.h"
#include "trophy/Trophy.h"
#include "world/colObjectProperty.h"

#include <cmath>

namespace
{
using namespace ride_test;
using zaz::core::vector3df;

const float DEG = 0.017453292f;
const zaz::u16 B = COnFootControlHandler::BUTTON_B;
const zaz::u16 UP = COnFootControlHandler::BUTTON_UP;
const zaz::u16 DOWN = COnFootControlHandler::BUTTON_DOWN;
const zaz::u16 LEFT = COnFootControlHandler::BUTTON_LEFT;
const zaz::u16 RIGHT = COnFootControlHandler::BUTTON_RIGHT;

class Grinds : public RideTest
{
protected:
	//! A straight rail 400 long along +x at height 100, from x = 0.
	void railAlongX()
	{
		rail = spline({{0, 0, 0}, {400, 0, 0}});
		offer(rail.get(), vector3df(0, 0, 100), 0, vector3df(200, 0, 100));
	}
	//! What the world's rail search writes into the skater.
	void offer(const zaz::scene::IMeshBuffer* buffer, const vector3df& at, int segment, const vector3df& point)
	{
		skater->m_currentSpline = buffer;
		skater->m_currentSplineAbsolutePos = at;
		skater->m_currentSplineSegment = segment;
		skater->m_currentSplinePoint = point;
	}
	//! The ghost turned by `yawDeg` (forward (sin, cos)) with its feet where the rail point lies `s`
	//! units ahead along the forward of `manualYawDeg`, the reference orientation turned by `manualYawDeg`.
	void pose(float yawDeg, float manualYawDeg, float s)
	{
		const btVector3 point(200, 0, 100);
		const btVector3 manualForward(std::sin(manualYawDeg * DEG), std::cos(manualYawDeg * DEG), 0);
		const btVector3 feet = point - s * manualForward;
		level.Ghost().setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), yawDeg * DEG),
			feet + btVector3(0, 0, Skater::HALF_HEIGHT)));
		skater->m_manualOrientation.setRotation(btQuaternion(btVector3(0, 0, 1), manualYawDeg * DEG));
	}
	//! Riding at speed with B held and a movement along `direction`.
	void rideTowards(const btVector3& direction, float speed = 300)
	{
		skater->m_currentSpeed = skater->m_maxSpeed = speed;
		skater->m_previousMovement = direction;
		hold(B);
	}
	bool step(float dt = 0.1f)
	{
		btTransform xform = level.Ghost().getWorldTransform();
		const bool go = skater->updateGrindAndLips(&level.World(), xform, dt);
		level.Ghost().setWorldTransform(xform);
		return go;
	}

	std::unique_ptr<zaz::scene::CMeshBuffer<zaz::video::S3DVertex>> rail;
};

TEST_F(Grinds, TheApproachGivesTheGrindType)
{
	// Rail along x; the board's angle to it, where the rail lies along the board (s ahead of the feet on
	// the reference forward) and whether the body travels the other way give the type.
	struct Case
	{
		float yaw, manualYaw, s;
		zaz::u16 pad;
		int type;
	} cases[] = {
		{90, 90, 0, 0, 0},      // along the rail: 50-50
		{90, 90, 0, DOWN, 1},   // five-o
		{90, 90, 0, UP | DOWN, 2}, // nose grind; up wins
		{45, 45, 40, 0, 8},     // 45 degrees, rail under the far end: crooked
		{45, 45, 0, 0, 9},      // under the feet: feeble
		{225, 45, -15, 0, 10},  // under the near end and past the travelling feet: smith
		{0, 0, 20, 0, 3},       // across, under the middle: boardslide
		{180, 0, -15, 0, 4},    // across, near end, past the feet: tailslide
		{0, 0, 0, 0, 6},        // across, near end: bluntslide
		{0, 0, 40, 0, 5},       // across, far end, past the feet: noseslide
		{180, 0, 40, 0, 7},     // across, far end, behind the travelling feet: noseblunt
	};
	spawn();
	railAlongX();
	for (const Case& c : cases)
	{
		pose(c.yaw, c.manualYaw, c.s);
		press(c.pad);
		skater->determineGrindType();
		EXPECT_EQ(skater->m_grindType, c.type) << c.yaw << " " << c.manualYaw << " " << c.s;
	}
	skater->m_currentSplineSegment = 1; // past the last segment of a two-vertex rail
	skater->determineGrindType();
	EXPECT_EQ(skater->m_grindType, 0);
}

TEST_F(Grinds, AGrindStartsWithItsEntryClipAndBalancesOnceTheClipEnds)
{
	spawn(btVector3(200, -10, 100), 90);
	railAlongX();
	press(0);
	rideTowards(btVector3(1, 0, 0));
	level.Ghost().setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), 90 * DEG), btVector3(200, 0, 180)));
	skater->m_manualOrientation = level.Ghost().getWorldTransform();
	ASSERT_TRUE(step());
	EXPECT_TRUE(skater->m_isOnSpline);
	EXPECT_EQ(skater->m_grindType, 0);
	EXPECT_EQ(clip(), "bs_jump_landing_to_50-50_idle");
	EXPECT_FALSE(skater->m_isOnGrind) << "the balance waits for the entry clip";
	// 2 x 0.1 s x 300 along the rail.
	EXPECT_NEAR(skater->m_currentSplinePoint.X, 260.0f, 0.01f);
	const btTransform& pose = level.Ghost().getWorldTransform();
	EXPECT_NEAR(pose.getBasis()[1].x(), 1.0f, 1e-4f) << "the board points along the motion";
	EXPECT_NEAR(pose.getOrigin().z(), 180.0f, 1e-3f) << "the ghost rides half a height above the rail";

	endClip();
	ASSERT_TRUE(step());
	EXPECT_TRUE(skater->m_isOnGrind);
	ASSERT_EQ(log.balanceInits.size(), 1u);
	EXPECT_EQ(log.balanceInits[0], (std::vector<int>{1, 1, 1}));

	skater->m_currentSpeed = 10; // slowly, so the rail does not end meanwhile
	skater->m_right = 1;
	step();
	EXPECT_EQ(skater->m_grindExitDirection, 1);
	skater->m_right = 0;
	step(0.2f);
	EXPECT_EQ(skater->m_grindExitDirection, 1) << "remembered for 0.3 s";
	step(0.2f);
	EXPECT_EQ(skater->m_grindExitDirection, 0);
}

TEST_F(Grinds, TheOpenEndEndsTheGrindWithImmunityAndTheTimedTrickEvent)
{
	spawn();
	railAlongX();
	skater->m_currentSplinePoint = vector3df(350, 0, 100);
	rideTowards(btVector3(1, 0, 0));
	level.Ghost().setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), 90 * DEG), btVector3(350, 0, 180)));
	ASSERT_TRUE(step(0.05f)); // 30 along: on the rail
	ASSERT_TRUE(skater->m_isOnSpline);
	const btQuaternion before = level.Ghost().getWorldTransform().getRotation();
	ASSERT_TRUE(step(0.05f)); // 30 more: past the end at 400
	EXPECT_FALSE(skater->m_isOnSpline);
	EXPECT_FLOAT_EQ(skater->m_splineImmunity, 0.5f);
	EXPECT_EQ(log.count(EventId::EvTimedTrickFinish), 1);
	EXPECT_GE(log.count(EventId::EvBalanceDeinit), 1);
	EXPECT_NEAR(skater->m_currentSplinePoint.X, 410.0f, 0.01f) << "pushed on along the last segment";
	EXPECT_TRUE(level.Ghost().getWorldTransform().getRotation() == before) << "the pose keeps its rotation";

	ASSERT_TRUE(step(0.05f));
	EXPECT_FALSE(skater->m_isOnSpline) << "immune: no new ride";
}

TEST_F(Grinds, ClosedSplinesWrapBothWaysAndDegenerateOnesEnd)
{
	spawn();
	// A closed square of side 100 (first vertex repeated last).
	auto square = spline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}});
	offer(square.get(), vector3df(0, 0, 0), 3, vector3df(0, 50, 0));
	vector3df point = skater->m_currentSplinePoint;
	int segment = 3;
	// Going towards vertex 4 (= vertex 0): 50 to the corner, then 30 into segment 0.
	EXPECT_TRUE(skater->getNextSplinePosition(vector3df(0, -80, 0), point, segment));
	EXPECT_EQ(segment, 0);
	EXPECT_TRUE(point.equals(vector3df(30, 0, 0), 1e-3f));
	// Backwards from segment 0 past vertex 0 into segment 3.
	EXPECT_TRUE(skater->getNextSplinePosition(vector3df(-50, 0, 0), point, segment));
	EXPECT_EQ(segment, 3);
	EXPECT_TRUE(point.equals(vector3df(0, 20, 0), 1e-3f));

	auto dot = spline({{5, 5, 0}, {5, 5, 0}, {5, 5, 0}});
	offer(dot.get(), vector3df(0, 0, 0), 0, vector3df(5, 5, 0));
	point = vector3df(5, 5, 0);
	segment = 0;
	EXPECT_FALSE(skater->getNextSplinePosition(vector3df(10, 0, 0), point, segment)) << "ends instead of looping";
	segment = 7;
	EXPECT_FALSE(skater->getNextSplinePosition(vector3df(10, 0, 0), point, segment));
}

TEST_F(Grinds, NoRideStartsStandingStillWithoutBOrWhileImmune)
{
	spawn();
	railAlongX();
	skater->m_splineImmunity = 1.0f;
	EXPECT_TRUE(step());
	EXPECT_FLOAT_EQ(skater->m_splineImmunity, 1.0f) << "standing still counts nothing down";
	rideTowards(btVector3(1, 0, 0));
	hold(0);
	skater->m_splineImmunity = 0.0f;
	step();
	EXPECT_FALSE(skater->m_isOnSpline);
	hold(B);
	skater->m_splineImmunity = 0.5f;
	step();
	EXPECT_FALSE(skater->m_isOnSpline);
	EXPECT_FLOAT_EQ(skater->m_splineImmunity, 0.4f);
}

TEST_F(Grinds, TheLipTypeFollowsThePadAndTheLipBalanceStarts)
{
	struct Case
	{
		zaz::u16 pad;
		bool goofy;
		int type;
	} cases[] = {{UP, false, 3}, {DOWN, false, 2}, {RIGHT, false, 0}, {RIGHT, true, 1}, {LEFT, false, 1},
		{LEFT, true, 0}, {0, false, 4}};
	for (const Case& c : cases)
	{
		spawn();
		if (c.goofy)
			skater->ChangeGoofiness();
		railAlongX();
		skater->m_currentSplineIsLip = true;
		rideTowards(btVector3(0, 0.2f, 1)); // steeply up the wall: stalls on the coping
		press(c.pad);
		ASSERT_TRUE(step());
		EXPECT_EQ(skater->m_lipType, c.type);
		EXPECT_EQ(clip(), Skater::LipEntryClip(c.type));
		EXPECT_TRUE(skater->m_currentSplinePoint.equals(vector3df(200, 0, 100))) << "a lip does not move";
	}
	endClip();
	step();
	EXPECT_TRUE(skater->m_isOnLip);
	EXPECT_EQ(log.balanceInits.back(), (std::vector<int>{2, 2, 1}));
}

TEST_F(Grinds, AFlatterApproachGrindsTheCoping)
{
	spawn();
	railAlongX();
	skater->m_currentSplineIsLip = true;
	rideTowards(btVector3(1, 0, 0.5f));
	ASSERT_TRUE(step());
	EXPECT_EQ(skater->m_lipType, -1);
	EXPECT_NE(skater->m_grindType, -1);
}

TEST_F(Grinds, AGrindBailBesideAFloorFallsOffTheSidewalkAndRespawns)
{
	level.AddFloor();
	spawn(btVector3(0, 0, 40));
	skater->m_isOnGrind = skater->m_isOnSpline = true;
	skater->setBalanceCritical(true, true);
	skater->SetGrindBailAnim(&level.World());
	EXPECT_FALSE(skater->m_isRailGrind);
	EXPECT_EQ(clip().rfind("fall_grind_sidewalk_front_0", 0), 0u) << clip();
	EXPECT_EQ(respawns, 1);
	EXPECT_FLOAT_EQ(slowMotion, 0.4f);
	EXPECT_TRUE(skater->m_isBailing && skater->m_isGrindBail);
	EXPECT_EQ(log.count(EventId::EvTrickBail), 1);
	EXPECT_FALSE(skater->m_isOnGrind);
}

TEST_F(Grinds, OnlyATurnBeyondAQuarterArrivesOnTheRailInTheOtherStance)
{
	struct Case
	{
		float turn; // radians
		bool flips;
	} cases[] = {{0.5f, false}, {3.1415927f, true}, {-2.0f, true}, {6.2f, false}, {-4.8f, false}};
	for (const Case& c : cases)
	{
		spawn();
		railAlongX();
		rideTowards(btVector3(1, 0, 0));
		pose(90, 90, 0);
		skater->m_manualTurningAngle = c.turn;
		ASSERT_TRUE(step());
		ASSERT_EQ(skater->m_grindType, 0);
		EXPECT_EQ(skater->m_isGoofy, c.flips) << c.turn;
	}
}

TEST_F(Grinds, LeavingALipByAFacesDownTheWallInTheStanceOfTheTrick)
{
	for (int lip : {4, 2})
	{
		spawn();
		railAlongX();
		skater->m_currentSplineIsLip = true;
		rideTowards(btVector3(0, 0.2f, 1));
		press(lip == 2 ? DOWN : 0);
		ASSERT_TRUE(step());
		ASSERT_EQ(skater->m_lipType, lip);
		endClip();
		step();
		ASSERT_TRUE(skater->m_isOnLip);
		const float heading = skater->GetTurnAngle();
		skater->m_actionA = 1;
		ASSERT_TRUE(step());
		EXPECT_EQ(clip(), Skater::LipExitClip(lip));
		EXPECT_TRUE(skater->m_isLeavingLip);
		skater->m_actionA = 0;
		ASSERT_TRUE(step()) << "the exit clip plays";
		endClip();
		EXPECT_FALSE(step()) << "the skater drops back into the ramp";
		EXPECT_FALSE(skater->m_isOnSpline || skater->m_isLeavingLip);
		EXPECT_FLOAT_EQ(skater->m_splineImmunity, 0.5f);
		EXPECT_NEAR(std::fabs(skater->GetTurnAngle() - heading), SIMD_PI, 1e-4f);
		EXPECT_NEAR(level.Ghost().getWorldTransform().getBasis()[1].z(), -1.0f, 1e-4f) << "facing down the wall";
		EXPECT_EQ(skater->m_isGoofy, lip == 4) << "the blunt to fakie comes out in the other stance";
		EXPECT_EQ(clip(), "idle_ground_skate_speed_01");
	}
}

//! A skater in the three-grinds challenge, as the challenge hooks will report it.
class ThreeGrindsSkater : public Skater
{
public:
	using Skater::Skater;
	int GetCurrentChallengeType() const override { return 13; }
};

TEST_F(Grinds, AGrindPartNumberBeyondTheTableIsNotCredited)
{
	skater = std::make_unique<ThreeGrindsSkater>("skater.bdae", "skater_anim.bdae", "", "", nullptr, &level.Ghost(), &box);
	skater->InitPhysic();
	controls.setTarget(skater.get());
	railAlongX();
	rideTowards(btVector3(1, 0, 0));
	pose(90, 90, 0);
	skater->m_splineGrindId = 2;
	skater->m_currentSplineChallengeId = 39;
	skater->m_currentGrindPart = 1000; // from the level's data
	ASSERT_TRUE(step());
	EXPECT_EQ(skater->m_grindedId, 2);
	for (bool part : skater->m_grindPartIds)
		EXPECT_FALSE(part);
	skater->stopBalance(true);
	skater->m_currentGrindPart = 3;
	skater->m_splineImmunity = 0;
	ASSERT_TRUE(step());
	EXPECT_TRUE(skater->m_grindPartIds[3]);
}

TEST_F(Grinds, OnlyGrindsInTheRailRidersAreaCountTowardItUntilItIsEarned)
{
	struct Case
	{
		int area;
		bool earned;
		bool counted;
	} cases[] = {{4, false, true}, {3, false, false}, {4, true, false}};
	for (const Case& c : cases)
	{
		Trophy counters([](int) {});
		SkaterRideHooks hooks = SkaterRideHooks::Get();
		hooks.trophies = [&counters] { return &counters; };
		hooks.currentArea = [&c] { return c.area; };
		hooks.trophyUnlocked = [&c](int id) { return id == Trophy::RAIL_RIDER && c.earned; };
		SkaterRideHooks::Set(hooks);
		spawn();
		railAlongX();
		rideTowards(btVector3(1, 0, 0));
		pose(90, 90, 0);
		ASSERT_TRUE(step());
		ASSERT_TRUE(skater->m_isOnSpline);
		EXPECT_EQ(counters.m_isGrinding, c.counted) << "area " << c.area << ", earned " << c.earned;
	}
}

TEST_F(Grinds, TheMegaRampsRailIsGrindedFromTheRidesSecondStep)
{
	spawn();
	skater->m_challengeId = 7;
	skater->m_currentChallenge = std::make_unique<MegaRampChallenge>(1000, 60000);
	auto& ramp = static_cast<MegaRampChallenge&>(*skater->m_currentChallenge);
	railAlongX();
	rideTowards(btVector3(1, 0, 0), 100); // 20 a step: four steps stay on the rail
	pose(90, 90, 0);
	skater->m_currentSplineChallengeId = 8; // another challenge's rail
	ASSERT_TRUE(step());
	ASSERT_TRUE(step());
	EXPECT_FALSE(ramp.m_grinded);

	skater->stopBalance(true);
	skater->m_splineImmunity = 0;
	skater->m_currentSplineChallengeId = 7;
	ASSERT_TRUE(step());
	ASSERT_TRUE(skater->m_isOnSpline);
	EXPECT_FALSE(ramp.m_grinded) << "the step that starts the ride";
	ASSERT_TRUE(step());
	EXPECT_TRUE(ramp.m_grinded);
}

TEST_F(Grinds, GrindingAwayFromAChallengeGiverClosesItsOffer)
{
	AnimatedWorldObject giver(0);
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.challengeGiverEffect = [&giver] { return &giver; };
	SkaterRideHooks::Set(hooks);
	spawn();
	railAlongX();
	rideTowards(btVector3(1, 0, 0));
	pose(90, 90, 0);
	skater->m_isInChallengeMenu = true;
	ASSERT_TRUE(step());
	ASSERT_TRUE(skater->m_isOnSpline);
	EXPECT_EQ(log.count(EventId::EvShowScore), 1);
	EXPECT_FALSE(skater->m_isInChallengeMenu);
}

TEST_F(Grinds, TheLipLandingSoundFollowsTheGroundUnderTheSkater)
{
	PlayedSounds sounds(services, {"mem_impact_jump1_grass.wav", "mem_impact_jump1_wood.wav",
		"mem_impact_jump1_metal_floor.wav", "mem_impact_jump1_asphalt.wav"});
	spawn();
	struct Case
	{
		std::vector<int> kinds;
		const char* sound; // the file played; null: none
	} cases[] = {
		{{colObjectProperty::GRASS}, "mem_impact_jump1_grass.wav"},
		{{colObjectProperty::FLOOR, colObjectProperty::METAL}, "mem_impact_jump1_metal_floor.wav"},
		{{colObjectProperty::FLOOR, colObjectProperty::WOOD}, "mem_impact_jump1_wood.wav"},
		{{colObjectProperty::FLOOR, colObjectProperty::ASPHALT}, "mem_impact_jump1_asphalt.wav"},
		{{colObjectProperty::FLOOR, colObjectProperty::PLASTIC}, nullptr},
		{{colObjectProperty::FLOOR}, nullptr},
	};
	for (const Case& c : cases)
	{
		sounds.played.clear();
		skater->m_objectColliding[RayInfo::Down] = level.AddBox(btVector3(0, 0, -5000), btVector3(1, 1, 1), c.kinds);
		skater->playLipLandSound();
		EXPECT_EQ(sounds.played, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{})
			<< c.kinds.size();
	}
	skater.reset();
}

TEST_F(Grinds, AfterAFlightARideWaitsForTheLandingClipUnlessTheFlightLeftAVert)
{
	spawn();
	railAlongX();
	rideTowards(btVector3(1, 0, 0));
	pose(90, 90, 0);
	skater->SetAnim("trick_a", false, 0, 1.0f);
	zaz::scene::ITimelineController* t = AnimatedWorldObject::GetTimeline(skater->m_pAnimatorSet[0]);
	t->jumpTo(t->getCurrentClipStart() + 80); // 80 % through
	skater->m_previousDoingAir = true;
	step();
	EXPECT_FALSE(skater->m_isOnSpline);
	EXPECT_TRUE(skater->m_previousDoingAir);
	skater->m_inAirFromVert = true;
	step();
	EXPECT_TRUE(skater->m_isOnSpline) << "from a vert the ride starts at once";

	spawn();
	railAlongX();
	rideTowards(btVector3(1, 0, 0));
	pose(90, 90, 0);
	skater->SetAnim("trick_a", false, 0, 1.0f);
	t = AnimatedWorldObject::GetTimeline(skater->m_pAnimatorSet[0]);
	t->jumpTo(t->getCurrentClipStart() + 90);
	skater->m_previousDoingAir = true;
	step();
	EXPECT_TRUE(skater->m_isOnSpline) << "90 % through";
}
} // namespace
