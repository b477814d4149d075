// The career in the demo park: each challenge giver stops the skater riding into its zone and lists what it
// offers, and the challenges are played on the park's own objects (rails, belt, cans, zones, caravan, sky), the
// skater driven through its controls on the game's fixed step.
#include "SkaterInDemoPark.h"

#include "challenge/Challenge.h"
#include "challenge/ChallengeCatalogue.h"
#include "challenge/KingChallenge.h"
#include "camera/ChaseCamera.h"
#include "world/AnimatedTriggerObject.h"
#include "world/ClosestNotMe.h"
#include "effects/SceneNodeTraverseTools.h"

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <optional>
#include <set>

namespace
{
//! The bowl's floor, below the street's.
const float BOWL_FLOOR = -180.0f;

class CareerInDemoPark : public SkaterInDemoPark
{
protected:
	//! The challenge chosen at its giver: made, its collectables shown, its area the skater's.
	void startChallenge(int id)
	{
		frames(2);
		skater->m_challengeId = id;
		quiet([&] {
			world->InitCollectables(id);
			skater->initChallenge();
		});
		ASSERT_NE(skater->m_currentChallenge, nullptr);
		skater->m_challengeArea = world->m_currentAreaId;
	}
	//! Pushed ahead (from the bowl's floor, north up its quarter pipe) with B held until the skater stalls on a
	//! coping (150 frames at most); a given stick is held from the top of the vert on, and `everyFrame` runs after each
	//! frame.
	void rideOntoTheBowlsCoping(std::optional<float> stick, const std::function<void()>& everyFrame = [] {})
	{
		stickFrames(30, STICK_UP);
		releaseStick();
		press(ButtonType::B_BUTTON);
		for (int i = 0; i < 150 && !skater->m_isOnLip; ++i)
		{
			hold(ButtonType::B_BUTTON);
			if (stick && position().z() > 0.0f && !skater->m_isOnSpline)
				bus.raise(EvStickMove(*stick, 1.0f));
			frame();
			everyFrame();
		}
	}
	//! A drops the skater back in from the coping, B and the stick let go; then ten frames rolling.
	void dropBackIn()
	{
		releaseStick();
		release(ButtonType::B_BUTTON);
		press(ButtonType::A_BUTTON);
		release(ButtonType::A_BUTTON);
		for (int i = 0; i < 60 && skater->m_isOnSpline; ++i)
			frame();
		frames(10);
	}
	//! Rides on until the challenge is over and the skater closed it (at most `limit` frames).
	void rideUntilClosed(int limit)
	{
		for (int i = 0; i < limit && skater->m_isInChallenge; ++i)
			frame();
	}
	//! Pushed off north from (x, y) at riding speed, then rolling to (x, untilY).
	void rideNorth(float x, float y, float untilY)
	{
		startAt(x, y);
		stickFrames(25, STICK_UP);
		releaseStick();
		for (int i = 0; i < 400 && position().y() < untilY; ++i)
			frame();
	}
	//! An ollie with B held from the air on, until the board meets a rail; B stays held along it.
	bool grindAhead()
	{
		press(ButtonType::A_BUTTON);
		release(ButtonType::A_BUTTON);
		frame();
		press(ButtonType::B_BUTTON);
		for (int i = 0; i < 60; ++i)
		{
			hold(ButtonType::B_BUTTON);
			frame();
			if (skater->m_isOnSpline)
				return true;
		}
		return false;
	}
	void grindToTheEnd()
	{
		for (int i = 0; i < 300 && skater->m_isOnSpline; ++i)
		{
			hold(ButtonType::B_BUTTON);
			frame();
		}
		release(ButtonType::B_BUTTON);
	}
	//! Put at (x, y) and come to a stop there, facing north.
	void standAt(float x, float y)
	{
		startAt(x, y);
		skater->m_currentSpeed = 0.0f;
		frames(10);
	}
	bool completed(int id) const { return skater->m_isChallengeCompleted[id]; }
};

//! A giver: its number, the south edge of its zone (ridden into northwards at x), its zone's id, and the
//! challenges its list shows.
struct GiverCase
{
	int giver;
	float x, zoneSouth;
	int zoneId;
	std::vector<int> challenges;
	float floor = 0;
};
void PrintTo(const GiverCase& c, std::ostream* os) { *os << "giver " << c.giver; }

class GiverInDemoPark : public CareerInDemoPark, public testing::WithParamInterface<GiverCase>
{
};
} // namespace

TEST_P(GiverInDemoPark, StopsTheSkaterRidingIntoItsZoneAndListsWhatItOffers)
{
	const GiverCase& c = GetParam();
	// Started 100 short of the zone: the fountain's giver's zone begins 140 north of the street's rim.
	startAt(c.x, c.zoneSouth - 100, c.floor);
	stickFrames(15, STICK_UP);
	releaseStick();
	for (int i = 0; i < 200 && skater->m_npcChallengeId != c.zoneId; ++i)
		frame();
	ASSERT_EQ(skater->m_npcChallengeId, c.zoneId) << "the skater met the giver at y " << position().y();
	frames(30);
	EXPECT_EQ(skater->m_currentSpeed, 0.0f) << "the giver stopped the skater";
	ASSERT_EQ(skater->m_challengesObj.size, static_cast<int>(c.challenges.size()));
	for (size_t row = 0; row < c.challenges.size(); ++row)
	{
		EXPECT_EQ(skater->m_challengesObj.chalId[row], c.challenges[row]) << "row " << row;
		EXPECT_EQ(skater->m_challengesObj.title[row], ChallengeCatalogue::NameTextId(c.challenges[row]));
	}
	// The list is the giver's as the catalogue has it.
	const int* offered = ChallengeCatalogue::GiverChallenges(c.giver);
	ASSERT_NE(offered, nullptr);
	EXPECT_EQ(std::vector<int>(offered, offered + c.challenges.size()), c.challenges);
	EXPECT_EQ(offered[c.challenges.size()], 0);
}

INSTANTIATE_TEST_SUITE_P(Demo, GiverInDemoPark,
                         testing::Values(GiverCase{1, 0, 1000, 1, {1, 2, 3}}, GiverCase{6, -1850, -150, 12, {12}},
                                         GiverCase{12, -900, 250, 21, {21, 23}}, GiverCase{17, 1050, -1820, 33, {33}},
                                         GiverCase{2, 2250, -820, 4, {4}}, GiverCase{3, 2600, -720, 5, {5, 6, 8}},
                                         GiverCase{13, 2455, 20, 29, {29, 30, 31}}, GiverCase{16, 2065, -250, 37, {37, 40}},
                                         GiverCase{8, -620, 2600, 28, {28}, BOWL_FLOOR},
                                         GiverCase{5, 620, 2600, 9, {9, 10, 11}, BOWL_FLOOR}));

// Between them the park's givers offer a challenge of every kind but the tutorial's, each made with the
// demo's tuning.
TEST_F(CareerInDemoPark, TheParksGiversOfferAChallengeOfEveryKind)
{
	std::set<int> kinds;
	for (int giver : {1, 2, 3, 5, 6, 8, 12, 13, 16, 17})
		for (const int* id = ChallengeCatalogue::GiverChallenges(giver); *id; ++id)
		{
			startChallenge(*id);
			kinds.insert(skater->m_currentChallenge->m_type);
			quiet([this] { skater->deinitChallenge(); });
		}
	EXPECT_EQ(kinds.size(), 14u);
	EXPECT_EQ(kinds.count(Challenge::TUTORIAL), 0u);
}

// The king's rail north of its giver (challenge 21): a grind on it is the king's, and one grind from end to end
// scores the goal (the heads-up display hands the king the grind's points; it is not part of this fixture).
TEST_F(CareerInDemoPark, OneGrindOfTheKingsRailScoresTheKingsGoal)
{
	startAt(-900.0f, -1300.0f);
	startChallenge(21);
	auto* king = dynamic_cast<KingChallenge*>(skater->m_currentChallenge.get());
	ASSERT_NE(king, nullptr);
	stickFrames(30, STICK_UP);
	releaseStick();
	ASSERT_TRUE(grindAhead()) << "at y " << position().y();
	frames(2);
	EXPECT_EQ(skater->m_currentSplineChallengeId, 21);
	EXPECT_TRUE(king->isGrinding());
	grindToTheEnd();
	frames(10);
	ASSERT_FALSE(log.tricks.empty());
	EXPECT_GE(log.tricks.back().score, king->m_nbGoalScore);
	EXPECT_FALSE(king->isGrinding()) << "off the rail the next grind starts again";
}

// The lip king (challenge 28): ridden straight up the bowl's quarter pipe with B held (in the bowl B starts no
// manual), the skater arrives at the coping from the vert and stalls there: a lip on the challenge's spline,
// which the lip king counts. A drops it back in, and the lip trick scores the king's goal (the heads-up display
// hands the king the points; it is not part of this fixture).
TEST_F(CareerInDemoPark, RiddenUpTheBowlsQuarterPipeTheSkaterStallsOnTheCopingForTheLipKing)
{
	startAt(0.0f, 3100.0f, BOWL_FLOOR);
	startChallenge(28);
	auto* king = dynamic_cast<KingChallenge*>(skater->m_currentChallenge.get());
	ASSERT_NE(king, nullptr);
	EXPECT_TRUE(king->m_lipOnly);
	rideOntoTheBowlsCoping(std::nullopt,
	                       [this] { EXPECT_FALSE(skater->m_isInManual) << "B in the bowl is kept for the lip"; });
	ASSERT_TRUE(skater->m_isOnLip) << "at y " << position().y() << ", z " << position().z();
	EXPECT_EQ(skater->m_currentSplineChallengeId, 28);
	frame();
	EXPECT_TRUE(king->isGrinding()) << "the lip is the king's";
	dropBackIn();
	EXPECT_FALSE(skater->m_isOnSpline) << "dropped back in";
	EXPECT_EQ(log.bails, 0);
	ASSERT_FALSE(log.tricks.empty());
	EXPECT_GE(log.tricks.back().score, king->m_nbGoalScore);
}

// The pipe's east end is a quarter pipe rising east with a coping on its lip: ridden east up it with B held, the
// skater climbs its curve to the vert, stalls on the coping, and A drops it back in, rolling west on the floor.
TEST_F(CareerInDemoPark, RiddenEastUpThePipesEndTheSkaterStallsOnItsCopingAndDropsBackIn)
{
	startAt(3150.0f, -300.0f);
	// Turned east, as a start point of yaw 90 turns the skater.
	skater->SetTurnAngle(PI / 2);
	btTransform pose = skater->GetWorldTransform();
	pose.setRotation(btQuaternion(btVector3(0, 0, 1), PI / 2));
	world->m_ghostObject->setWorldTransform(pose);
	frames(2);
	ASSERT_NEAR(heading(), 0.0f, 0.05f);
	float highest = position().z();
	rideOntoTheBowlsCoping(std::nullopt, [&] { highest = std::max(highest, float(position().z())); });
	ASSERT_TRUE(skater->m_isOnLip) << "at x " << position().x() << ", z " << position().z() << ", highest " << highest;
	EXPECT_NEAR(position().x(), 3900.0f, 40.0f) << "on the lip";
	const float feet = -skater->m_controllerHalfHeight; // from the skater's position down to its wheels
	EXPECT_GT(position().z() + feet, 200.0f);
	dropBackIn();
	frames(30);
	EXPECT_FALSE(skater->m_isOnSpline) << "dropped back in";
	EXPECT_LT(position().z() + feet, 20.0f) << "down on the pipe's floor";
	EXPECT_LT(position().x(), 3650.0f) << "rolled back west off the curve";
	EXPECT_EQ(log.bails, 0);
}

// A skater who rides onto the coping in a manual (as a park whose pools let B start one would have it) takes the
// lip all the same: the manual ends there, and the lip's entry clip plays out and the lip settles.
TEST_F(CareerInDemoPark, ALipTakenInAManualSettles)
{
	startAt(0.0f, 3100.0f, BOWL_FLOOR);
	stickFrames(30, STICK_UP);
	releaseStick();
	press(ButtonType::B_BUTTON);
	skater->m_isInManual = true; // a tail manual, as "SetManual" starts one
	skater->m_manualType = 1;
	for (int i = 0; i < 150 && !skater->m_isOnLip; ++i)
	{
		hold(ButtonType::B_BUTTON);
		frame();
	}
	ASSERT_TRUE(skater->m_isOnLip) << "at y " << position().y() << ", z " << position().z();
	EXPECT_FALSE(skater->m_isInManual);
	EXPECT_EQ(log.bails, 0);
}

// A skater who rolls onto a flush rail in a manual (B held on the flat) takes the grind: the manual ends there,
// the grind's entry clip plays out, the grind settles and is ridden to the rail's end with no bail.
TEST_F(CareerInDemoPark, AGrindTakenInAManualSettles)
{
	startAt(-900.0f, -1100.0f); // the lip king's flush rail ahead
	stickFrames(30, STICK_UP);
	releaseStick();
	press(ButtonType::B_BUTTON);
	bool manualBefore = false;
	for (int i = 0; i < 60 && !skater->m_isOnSpline; ++i)
	{
		manualBefore = skater->m_isInManual;
		hold(ButtonType::B_BUTTON);
		frame();
	}
	ASSERT_TRUE(skater->m_isOnSpline) << "at y " << position().y();
	EXPECT_TRUE(manualBefore) << "rolled onto the rail in a manual";
	EXPECT_FALSE(skater->m_isInManual);
	for (int i = 0; i < 40 && !skater->m_isOnGrind; ++i)
	{
		hold(ButtonType::B_BUTTON);
		frame();
	}
	EXPECT_TRUE(skater->m_isOnGrind) << "the grind settled";
	for (int i = 0; i < 60 && skater->m_isOnSpline; ++i)
	{
		hold(ButtonType::B_BUTTON);
		frame();
	}
	release(ButtonType::B_BUTTON);
	frames(10);
	EXPECT_GT(position().y(), -150.0f) << "off the rail's far end";
	EXPECT_EQ(log.bails, 0);
}

// The valve (challenge 5): grinding the flush rail through the valve zone opens it.
TEST_F(CareerInDemoPark, GrindingThroughTheValveOpensIt)
{
	startAt(2600.0f, -990.0f);
	startChallenge(5);
	stickFrames(30, STICK_UP);
	releaseStick();
	ASSERT_TRUE(grindAhead()) << "at y " << position().y();
	grindToTheEnd();
	rideUntilClosed(300);
	EXPECT_TRUE(completed(5));
}

// The three marked rails (challenge 29), in a line: one grind of each, B held from an ollie onto the first on;
// the stick down brings the skater to a stop past each rail (the grind counts as it rolls off), a push rolls it
// onto the next.
TEST_F(CareerInDemoPark, GrindingTheThreeMarkedRailsWinsTheThreeGrinds)
{
	startAt(3050.0f, -990.0f);
	startChallenge(29);
	standAt(3050.0f, -990.0f);
	stickFrames(12, STICK_UP);
	releaseStick();
	frames(5);
	ASSERT_TRUE(grindAhead()) << "the first rail, at y " << position().y();
	// Frames with B held and the stick held one way (or let go), up to `limit` or until `until` holds.
	auto holdingB = [this](int limit, std::optional<float> stick, const std::function<bool()>& until) {
		for (int i = 0; i < limit && !until(); ++i)
		{
			hold(ButtonType::B_BUTTON);
			if (stick)
				bus.raise(EvStickMove(*stick, 1.0f));
			frame();
		}
		releaseStick();
	};
	for (int rail = 2; rail <= 3; ++rail)
	{
		holdingB(120, STICK_DOWN, [this] { return !skater->m_isOnSpline && skater->m_currentSpeed <= 0.0f; });
		holdingB(12, STICK_UP, [] { return false; });
		holdingB(120, std::nullopt, [this] { return skater->m_isOnSpline; });
		ASSERT_TRUE(skater->m_isOnSpline) << "rail " << rail << ", at y " << position().y();
	}
	grindToTheEnd();
	rideUntilClosed(300);
	EXPECT_TRUE(completed(29));
}

// The cans of challenge 8, in a line east of the valve rail: ridden through, all three are taken.
TEST_F(CareerInDemoPark, RidingThroughTheCansCollectsThem)
{
	startAt(2750.0f, -990.0f);
	startChallenge(8);
	stickFrames(40, STICK_UP);
	releaseStick();
	for (int i = 0; i < 300 && position().y() < 400.0f; ++i)
		frame();
	rideUntilClosed(400);
	EXPECT_TRUE(completed(8));
}

// The flying bullet (challenge 6): the target in the pipe's far corner, reached in time.
TEST_F(CareerInDemoPark, RidingIntoTheTargetWinsTheFlyingBullet)
{
	startAt(3300.0f, 200.0f);
	startChallenge(6);
	stickFrames(20, STICK_UP);
	releaseStick();
	rideUntilClosed(400);
	EXPECT_TRUE(completed(6));
}

// The nose manual run (challenge 12): held on the belt from its start zone to its end zone.
TEST_F(CareerInDemoPark, ANoseManualAlongTheBeltWinsTheManualRun)
{
	startAt(-1850.0f, -1600.0f);
	startChallenge(12);
	stickFrames(10, STICK_UP);
	bus.raise(EvStickMove(STICK_UP, 1.0f));
	press(ButtonType::B_BUTTON);
	for (int i = 0; i < 300 && !skater->m_currentChallenge->IsCompleted() && position().y() < -700.0f; ++i)
	{
		hold(ButtonType::B_BUTTON);
		bus.raise(EvStickMove(STICK_UP, 1.0f));
		frame();
	}
	releaseStick();
	release(ButtonType::B_BUTTON);
	rideUntilClosed(300);
	EXPECT_TRUE(completed(12)) << "at y " << position().y();
}

// The time lap (challenge 2) and the roof (challenge 23): their zones, taken in order.
TEST_F(CareerInDemoPark, TheLapsWaypointsInOrderAndTheRoofOfTheFirstBox)
{
	startChallenge(2);
	startAt(300.0f, -1200.0f);
	startAt(300.0f, -200.0f);
	rideUntilClosed(60);
	EXPECT_TRUE(completed(2));

	startChallenge(23);
	btTransform pose = skater->GetWorldTransform();
	pose.setOrigin(btVector3(-500.0f, 400.0f, 160.0f));
	world->m_ghostObject->setWorldTransform(pose);
	frames(30);
	rideUntilClosed(60);
	EXPECT_TRUE(completed(23)) << "at z " << position().z();
}

// The transfer (challenge 4): ridden up the quarter pipe's west part (marked 1) a little east of north, the
// skater takes off from its vert, flies up along the face drifting east and comes down on its east part
// (marked 2): the landing counts as the transfer between them.
TEST_F(CareerInDemoPark, AVertFlightFromTheQuarterPipesWestPartToItsEastPartIsATransfer)
{
	startAt(2150.0f, 300.0f);
	skater->SetTurnAngle(4.0f * SIMD_RADS_PER_DEG);
	startChallenge(4);
	stickFrames(30, STICK_UP);
	releaseStick();
	int fromZone = -1;
	bool fromVert = false, wentVertical = false;
	float tookOffX = 0.0f;
	for (int i = 0; i < 300 && skater->m_isInChallenge; ++i)
	{
		frame();
		wentVertical = wentVertical || (skater->m_isGoingVertical && !fromVert);
		if (skater->m_inAirFromVert && !fromVert)
		{
			fromZone = skater->m_transferZone;
			tookOffX = position().x();
		}
		fromVert = fromVert || skater->m_inAirFromVert;
	}
	EXPECT_TRUE(wentVertical) << "riding straight up the top of the curve before the take-off";
	EXPECT_TRUE(fromVert) << "a flight from the vert";
	EXPECT_EQ(fromZone, 1) << "taken off from the part marked 1, at x " << tookOffX;
	EXPECT_GT(position().x(), 2340.0f) << "down on the part marked 2";
	EXPECT_TRUE(completed(4));
}

// Ridden straight north up the transfer's quarter pipe (its foot at y 610), the skater climbs the curve with the
// camera chasing from below and leaves the ramp from the vert: from the foot through the first second of the
// flight, nothing of the park stands between the chase camera and the skater it looks at.
TEST_F(CareerInDemoPark, TheChaseCameraStaysOutOfTheTransferRampUpItsCurveAndThroughAVertTakeOff)
{
	startAt(2500.0f, 300.0f);
	stickFrames(30, STICK_UP);
	releaseStick();
	ASSERT_NE(world->m_chaseCamera, nullptr);
	int watched = 0, flightFrames = 0;
	std::string blocked;
	for (int i = 0; i < 150 && flightFrames < 30; ++i)
	{
		frame();
		if (position().y() < 610.0f && watched == 0)
			continue;
		++watched;
		flightFrames += skater->m_inAirFromVert ? 1 : 0;
		const zaz::core::vector3df eye = world->m_chaseCamera->m_finalCameraSceneNodePosition;
		const zaz::core::vector3df look = skater->GetTargetPosition() + zaz::core::vector3df(0, 0, 40);
		const btVector3 from(look.X, look.Y, look.Z), to(eye.X, eye.Y, eye.Z);
		ClosestNotMe ray(world->m_ghostObject);
		world->GetDynamicsWorld()->rayTest(from, to, ray);
		if (ray.hasHit())
			blocked += " " + std::to_string(watched) + " (camera at y " + std::to_string(int(eye.Y)) + ", z " +
			           std::to_string(int(eye.Z)) + ")";
	}
	EXPECT_EQ(flightFrames, 30) << "a flight from the vert";
	EXPECT_EQ(blocked, "") << "frames from the foot with a surface between the camera and the skater";
}

// The fountain (challenge 33): once around its loop in one grind.
TEST_F(CareerInDemoPark, OnceAroundTheFountainInOneGrind)
{
	startAt(960.0f, -1630.0f);
	startChallenge(33);
	stickFrames(15, STICK_UP);
	releaseStick();
	ASSERT_TRUE(grindAhead()) << "at y " << position().y();
	EXPECT_EQ(skater->m_currentSplineChallengeId, 33);
	grindToTheEnd();
	rideUntilClosed(300);
	EXPECT_TRUE(completed(33)) << "at " << position().x() << ", " << position().y();
}

// The mega ramp (challenge 40): a quarter pipe of the mega kind, steep enough that a skater riding straight up
// it leaves it from vert.
TEST_F(CareerInDemoPark, RiddenStraightUpTheMegaRampTheSkaterLeavesItFromVert)
{
	startAt(3490.0f, -900.0f);
	stickFrames(60, STICK_UP);
	releaseStick();
	bool onMegaRamp = false;
	for (int i = 0; i < 150 && !skater->m_inAirFromVert; ++i)
	{
		frame();
		onMegaRamp = onMegaRamp || skater->m_isOnHugeRamp;
	}
	EXPECT_TRUE(onMegaRamp) << "at y " << position().y();
	EXPECT_TRUE(skater->m_inAirFromVert) << "at y " << position().y() << ", z " << position().z();
}

// The caravan of the pipe's gameplay map: its trigger box around it, resting until a grind shakes it.
TEST_F(CareerInDemoPark, TheCaravanRestsUntilShaken)
{
	startAt(2500.0f, 0.0f);
	frames(2);
	const int pipe = world->m_currentAreaId;
	ASSERT_GE(pipe, 0);
	AnimatedTriggerObject* caravan = world->m_triggerFx[pipe][0];
	ASSERT_NE(caravan, nullptr);
	EXPECT_TRUE(caravan->IsCaravan());
	EXPECT_TRUE(caravan->IsInTriggerBox({2825, 575, 60}));
	EXPECT_FALSE(caravan->IsInTriggerBox({2500, 0, 10}));
	ASSERT_NE(caravan->GetCurrentAnimName(), nullptr);
	EXPECT_STREQ(caravan->GetCurrentAnimName(), "caravan_idle");
	AnimatedTriggerObject::SetCaravanShaking(true);
	frames(2);
	ASSERT_NE(caravan->GetCurrentAnimName(), nullptr);
	EXPECT_STREQ(caravan->GetCurrentAnimName(), "caravan_inpact_by_grind");
	AnimatedTriggerObject::StopCaravanShaking();
}

// The sun of the sky: hidden, and a glow made to stand where it is.
TEST_F(CareerInDemoPark, TheSkysSunIsHiddenAndGlows)
{
	ASSERT_NE(world->m_skyBox, nullptr);
	zaz::scene::ISceneNode* sun = SceneNodeTraverseTools::FindSceneNode(world->m_skyBox, "sun");
	ASSERT_NE(sun, nullptr);
	EXPECT_FALSE(sun->isVisible());
	const zaz::core::vector3df at = sun->getAbsolutePosition();
	EXPECT_NEAR(at.X, 0.0f, 1.0f);
	EXPECT_NEAR(at.Y, -6000.0f, 1.0f);
	EXPECT_NEAR(at.Z, 16000.0f, 1.0f);
	EXPECT_NE(world->m_sunGlow, nullptr);
}

namespace
{
//! The stick held as the skater rises out of the bowl's quarter pipe onto its coping: the lip trick it picks and
//! the name the trick scores under.
struct LipTrick
{
	std::optional<float> stick;
	int type;
	const char* trick;
};

class LipTrickInDemoPark : public CareerInDemoPark, public testing::WithParamInterface<LipTrick>
{
};
} // namespace

// Ridden up the bowl's quarter pipe with B held, the stick held from the top of the vert picks the lip trick; A
// drops the skater back in and the trick scores under its own name.
TEST_P(LipTrickInDemoPark, TheStickPicksTheLipTrickThatScores)
{
	const LipTrick& lip = GetParam();
	startAt(0.0f, 3100.0f, BOWL_FLOOR);
	rideOntoTheBowlsCoping(lip.stick);
	ASSERT_TRUE(skater->m_isOnLip) << "at y " << position().y() << ", z " << position().z();
	EXPECT_EQ(skater->m_lipType, lip.type);
	dropBackIn();
	EXPECT_FALSE(skater->m_isOnSpline) << "dropped back in";
	EXPECT_EQ(log.bails, 0);
	ASSERT_EQ(log.tricks.size(), 1u);
	EXPECT_EQ(trickName(log.tricks[0].id), lip.trick);
}

// The skater stands regular: right is the invert of type 0, left the one of type 1.
INSTANTIATE_TEST_SUITE_P(Demo, LipTrickInDemoPark,
	testing::Values(LipTrick{std::nullopt, 4, "Blunt to fakie"}, LipTrick{STICK_UP, 3, "Noseblunt"},
		LipTrick{STICK_DOWN, 2, "Boneless"}, LipTrick{STICK_RIGHT, 0, "Invert"}, LipTrick{STICK_LEFT, 1, "Invert"}));
