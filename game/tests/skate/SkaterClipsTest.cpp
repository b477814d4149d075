// The skater's clip control: the filter a request passes by the skater's state, the board that plays every
// clip beside the skater, queued clips played in order as each ends, the collision clip played afterwards,
// and the script's clip names with their character and stance substitutions.
#include "SkaterRideSupport.h"

#include "core/Application.h"
#include "core/Random.h"
#include "Keycodes.h"
#include "world/colObjectProperty.h"

#include <functional>

namespace
{
using namespace ride_test;

// Each test starts with a freshly spawned skater whose current clip is "neutral". That clip counts
// as a trick still playing, so a test that needs the skater free of tricks has to call endClip()
// first.
class Clips : public RideTest
{
protected:
	Clips() { spawn(); }
	// Reads the board's own animator, not the skater's, so comparing it with clip() shows whether
	// a request reached both.
	std::string boardClip() const { return skater->m_skateboard->GetCurrentAnimName(); }
	// Enters through the script binding instead of SetAnim, because the "%s" substitution, the
	// stance swap and the emptying of the queue are tested on that path.
	void playAnim(const char* name)
	{
		CallFunc call;
		call.AddArg(Token::String(name));
		skater->script_PlayAnim(call);
	}
};

TEST_F(Clips, TheFilterLetsThroughWhatTheStateAllows)
{
	struct Case
	{
		const char* what;
		// A function rather than a value, because it has to run after the loop's spawn(). The
		// lambdas capture the fixture and so reach the skater that exists at the time of the call.
		std::function<void()> state;
		const char* name;
		bool plays;
	};
	// Most states are tried with a refused and an accepted name. The decision rests on the clip's
	// name: during a grind "fs_crooked_grind_unbalanced" passes, while "bs_50-50_unbalanced" does
	// not.
	const Case cases[] = {
		{"respawn", [this] { respawning = true; }, "idle_ground__loop", false},
		{"respawn", [this] { respawning = true; }, "fall_left_side_01", true},
		{"tutorial respawn", [this] { respawning = tutorialRespawn = true; }, "idle_ground__loop", true},
		{"grind", [this] { skater->m_isOnGrind = true; }, "ollie_jump_up_idle", false},
		{"grind", [this] { skater->m_isOnGrind = true; }, "fs_crooked_grind_unbalanced", true},
		{"grind", [this] { skater->m_isOnGrind = true; }, "fall_grind_sidewalk_front_01", true},
		// A grind's own clips without "grind" in their names are refused like any other.
		{"grind", [this] { skater->m_isOnGrind = true; }, "bs_50-50_unbalanced", false},
		{"grind", [this] { skater->m_isOnGrind = true; }, "five_o_idle_jump_prepare", false},
		{"grind", [this] { skater->m_isOnGrind = true; }, "idle_ground__loop", false},
		{"wall jump", [this] { skater->m_predictedWallJump = skater->m_isWallRiding = true; },
			"idle_ground__loop", false},
		{"wall jump", [this] { skater->m_predictedWallJump = skater->m_isWallRiding = true; },
			"wallride_left", true},
		{"blocked start", [this] { skater->m_needBlockPlayerAnims = true; }, "skating_idle_ground_start",
			false},
		{"sidewalk step", [this] { skater->m_GoTOSidewalkAnimStep = 0; }, "idle_ground_skate_speed_02",
			false},
		{"sidewalk step", [this] { skater->m_GoTOSidewalkAnimStep = 0; }, "trick_a", true},
	};
	for (const Case& c : cases)
	{
		// A new skater for each row, so that flags set on the skater by one row cannot decide the
		// next.
		spawn();
		c.state();
		skater->SetAnim(c.name, false, 200.0f, 1.0f, 1.0f);
		// Comparing two bools checks both directions in one line: an accepted clip must be playing
		// and a refused one must not. This works because no row asks for "neutral", the clip that
		// already plays after a spawn.
		EXPECT_EQ(clip() == c.name, c.plays) << c.what << ": " << c.name;
		EXPECT_EQ(boardClip() == c.name, c.plays) << "the board follows: " << c.name;
	}
}

TEST_F(Clips, AStartClipUnblocksTheStartRequests)
{
	skater->m_needBlockPlayerAnims = true;
	skater->SetAnim("skate_on_hand_grab", false, 200.0f, 1.0f, 1.0f);
	EXPECT_EQ(clip(), "skate_on_hand_grab");
	EXPECT_FALSE(skater->m_needBlockPlayerAnims);
	// The filter table shows this same name refused while the block is set. It passes here because
	// the clip before it has cleared the flag.
	skater->SetAnim("skating_idle_ground_start", false, 200.0f, 1.0f, 1.0f);
	EXPECT_EQ(clip(), "skating_idle_ground_start");
}

TEST_F(Clips, ThreeQueuedClipsPlayInOrderAndTheTrickEndsAfterTheLast)
{
	skater->SetAnim("trick_a", false, 200.0f, 1.0f, 1.0f);
	// The entries go straight into the queue with true as their second field, yet IsLooping() has
	// to stay false when they play.
	for (const char* name : {"trick_b", "trick_c", "kickflip_right"})
		skater->m_trickSequence.push_back(Skater::AnimQ{name, true, 100.0f, 1.0f});
	for (const char* expected : {"trick_b", "trick_c", "kickflip_right"})
	{
		// Each end takes one entry from the front of the queue. The trick flag stays at 1 in
		// between, so the whole chain counts as a single trick.
		endClip();
		EXPECT_EQ(clip(), expected);
		EXPECT_FALSE(skater->IsLooping()) << "queued clips never loop";
		EXPECT_EQ(skater->m_isDoingTrick, 1);
	}
	// With the queue empty, this end clears the trick flag. No other clip is started, so the last
	// name remains the current one.
	endClip();
	EXPECT_EQ(skater->m_isDoingTrick, 0);
	EXPECT_EQ(clip(), "kickflip_right");
}

TEST_F(Clips, ARequestDuringAWallCollisionWaitsForTheClipsEnd)
{
	skater->SetAnim("trick_a", false, 200.0f, 1.0f, 1.0f);
	skater->m_isWallCollision = true;
	skater->m_isPowerSlide = true;
	// During a power slide the request is neither played nor remembered, hence the empty name in
	// m_beforeCollisionAnim.
	skater->SetAnim("trick_b", false, 200.0f, 1.0f, 1.0f);
	EXPECT_EQ(clip(), "trick_a");
	EXPECT_TRUE(skater->m_beforeCollisionAnim.name.empty()) << "dropped while power sliding";
	skater->m_isPowerSlide = false;
	// The same request without the power slide still may not interrupt the clip that plays during
	// the collision.
	skater->SetAnim("trick_b", false, 200.0f, 1.0f, 1.0f);
	EXPECT_EQ(clip(), "trick_a");
	// The clip's end clears the collision flag by itself, and the skater is then found in the
	// looping ground idle, not in trick_b.
	endClip();
	EXPECT_FALSE(skater->m_isWallCollision);
	EXPECT_EQ(clip(), "idle_ground__loop");
	EXPECT_TRUE(skater->IsLooping());
}

TEST_F(Clips, ABoardScaleAboveTheSkatersLoopsTheBoardAndScalesTheTotalTime)
{
	// The last two arguments are the skater's scale and the board's. With 1.0 against 2.0 only the
	// board loops, although the request asks for no loop.
	skater->SetAnim("trick_a", false, 200.0f, 1.0f, 2.0f);
	EXPECT_FALSE(skater->IsLooping());
	EXPECT_TRUE(skater->m_skateboard->IsLooping());
	skater->SetAnim("trick_b", false, 200.0f, 1.0f, 0.8f);
	EXPECT_EQ(skater->m_scaleSkateBoard, 0) << "0.8 truncates to 0";
	// The result is pushed onto the parameter stack, so the depth before the call is also the
	// index of the new element, whatever the stack already held.
	const int depth = skater->m_paramStack.Count();
	skater->script_GetAnimTotalTime(CallFunc());
	ASSERT_EQ(skater->m_paramStack.Count(), depth + 1);
	EXPECT_FLOAT_EQ(skater->m_paramStack.elems[depth].number, 0.0f) << "clip length x 0";
}

TEST_F(Clips, TheWorldReadsTheLengthOfTheClipPlayingNow)
{
	skater->SetAnim("trick_a", false, 200.0f, 1.0f, 1.0f);
	const IWorldSkater& world = *skater;
	EXPECT_FLOAT_EQ(world.GetAnimTotalTime(), static_cast<float>(CLIP_LENGTH));
}

TEST_F(Clips, ScriptNamesTakeTheCharacterAndTheStance)
{
	services.character = 0;
	// Installed again after each change of the character, here and further down.
	services.install();
	// For character 0 the "%s" becomes "_man", so "kickflip%s_left" turns into
	// "kickflip_man_left".
	playAnim("kickflip%s_left");
	EXPECT_EQ(clip(), "kickflip_man_left");
	skater->ChangeGoofiness();
	playAnim("kickflip%s_left");
	EXPECT_EQ(clip(), "kickflip_man_right") << "goofy swaps the sides";
	services.character = 1;
	services.install();
	// For character 1 both "%s" become empty, which leaves "kickflip_left". The skater is still
	// goofy from the call above, so the side is swapped and the result is "kickflip_right".
	playAnim("kickflip%s%s_left");
	EXPECT_EQ(clip(), "kickflip_right");
	// Anything but "%s" in a name is text, never a format.
	playAnim("odd%n%x_clip");
	EXPECT_EQ(clip(), "odd%n%x_clip");
}

TEST_F(Clips, PlayAnimEmptiesTheQueueAndAJumpPrepareRemembersTheExitSide)
{
	skater->m_trickSequence.push_back(Skater::AnimQ{"trick_b", false, 100.0f, 1.0f});
	// Grind type 0 with m_left at 1 has to give exit direction -1 once a jump prepare clip is
	// requested.
	skater->m_grindType = 0;
	skater->m_left = 1;
	playAnim("bs_50-50_idle_jump_prepare");
	EXPECT_TRUE(skater->m_trickSequence.empty());
	EXPECT_EQ(skater->m_grindExitDirection, -1);
}

TEST_F(Clips, RidingOntoTheSidewalkPlaysTheStepClipOnceAndThenTheRememberedClip)
{
	// AddBox takes a centre and half extents, so the road's top lies at z = -50 + 50 = 0 and the
	// sidewalk's at -40 + 50 = 10.
	btCollisionObject* road = level.AddBox(btVector3(0, 0, -50), btVector3(100, 100, 50), {colObjectProperty::ROAD});
	btCollisionObject* sidewalk =
		level.AddBox(btVector3(500, 0, -40), btVector3(100, 100, 50), {colObjectProperty::FLOOR, colObjectProperty::SIDEWALK});
	// A speed is needed here: the end of this test shows that a skater standing still has its step
	// state reset.
	skater->m_maxSpeed = 300;
	// The hit object is put in by hand in place of a ray cast, so the check sees exactly the
	// surface the test wants ahead.
	skater->m_objectColliding[RayInfo::Ahead] = road;
	// The first call only records the road as the surface ridden so far. The step clip needs a
	// change from road to sidewalk, so nothing plays yet.
	skater->checkToPlayGoTOSidewalkAnim();
	EXPECT_EQ(skater->m_preObj, colObjectProperty::ROAD);
	EXPECT_EQ(clip(), "neutral");
	skater->m_objectColliding[RayInfo::Ahead] = sidewalk;
	skater->checkToPlayGoTOSidewalkAnim();
	EXPECT_EQ(clip(), "sidewalk_ollie_idle_ground");
	EXPECT_EQ(skater->m_GoTOSidewalkAnimStep, 0);
	skater->checkToPlayGoTOSidewalkAnim();
	EXPECT_EQ(skater->m_GoTOSidewalkAnimStep, 0) << "still on the sidewalk: no second step";

	// Both requests come while the step is at 0 and are held back. The later one replaces the
	// earlier, so powerslide_switch is what plays once the step ends.
	skater->SetAnim("idle_ground_skate_speed_02", true, 200.0f, 1.0f, 1.0f);
	skater->SetAnim("powerslide_switch", false, 200.0f, 1.0f, 1.0f);
	EXPECT_EQ(clip(), "sidewalk_ollie_idle_ground") << "riding clips wait for the step's end";
	zaz::scene::ITimelineController* t = AnimatedWorldObject::GetTimeline(skater->m_pAnimatorSet[0]);
	// Moves the main timeline to the clip's end without telling the skater, so the next check has
	// to notice the end, play the remembered clip and set the step back to -1.
	t->jumpTo(t->getCurrentClipEnd());
	skater->checkToPlayGoTOSidewalkAnim();
	EXPECT_EQ(clip(), "powerslide_switch");
	EXPECT_EQ(skater->m_GoTOSidewalkAnimStep, -1);

	skater->m_maxSpeed = 0;
	skater->m_previousMovement.setZero();
	// Set to a real surface first, so that the -1 expected below can only come from the reset.
	skater->m_preObj = colObjectProperty::SIDEWALK;
	skater->checkToPlayGoTOSidewalkAnim();
	EXPECT_EQ(skater->m_preObj, -1) << "standing still resets the step state";
}

// The first ground step after a flight ends its bookkeeping: the air flags clear, the landing time is gone,
// the next flight may wall-ride again, the roof landed on is forgotten, a mega-ramp floor counts as the huge
// ramp, and the wall ride's exit jump lands with the medium landing clip.
TEST_F(Clips, TheFirstGroundStepEndsTheFlight)
{
	level.AddFloor({colObjectProperty::MEGA_RAMP});
	spawn();
	// The rays are cast before the flight is faked, so the skater already stands on the mega ramp
	// when the step runs.
	skater->CastAllRays(&level.World(), skater_test::DT);
	ASSERT_TRUE(skater->OnGround());
	skater->SetAnim("bs_wallride_idle_to_ollie_jump_up_idle", false, 200.0f, 1.0f, 1.0f);
	// Checked at once, so that a refusal by the filter shows here and not as a wrong landing clip
	// at the end.
	ASSERT_EQ(clip(), "bs_wallride_idle_to_ollie_jump_up_idle");
	// The flags and values here are set to the opposite of what the landing should leave, so each
	// expectation below proves that the step wrote them.
	skater->m_isDoingAir = skater->m_predictedWallJump = skater->m_jumpedOffHugeRamp = true;
	skater->m_firstAirWallCollision = skater->m_isOnHugeRamp = false;
	skater->m_wallRideOrientation = -1;
	skater->m_landedRoofTopId = 4;
	skater->m_landingTime = 0.5f;
	level.Step(*skater, skater_test::DT);
	ASSERT_TRUE(skater->OnGround());
	EXPECT_FALSE(skater->m_isDoingAir);
	EXPECT_FALSE(skater->m_predictedWallJump);
	EXPECT_FALSE(skater->m_jumpedOffHugeRamp);
	EXPECT_TRUE(skater->m_firstAirWallCollision);
	EXPECT_TRUE(skater->m_isOnHugeRamp);
	EXPECT_EQ(skater->m_wallRideOrientation, 1);
	EXPECT_EQ(skater->m_landedRoofTopId, -1);
	// Set to -1 on landing, then counted down by the step's end.
	EXPECT_NEAR(skater->m_landingTime, -1.0f - skater_test::DT, 1e-6f);
	EXPECT_EQ(clip(), "ollie_jump_landing_to_idle_ground_medium");
}

// A wall at 45 degrees, its face through (60, 0) and (0, 60): ahead and to the right of a skater facing +y,
// ahead and to the left of one facing +x. The skater meets it in the air.
TEST_F(Clips, AWallRideEntersByStanceOrientationAndWallSideAndAFailedOneCrashesByHeight)
{
	Application& app = Application::GetInstance();
	// The application is a singleton, so the slow motion caused by the crash rows would otherwise
	// last beyond this test.
	const float savedSlowMotion = app.m_updateSpeedFactor;
	const float halfSqrt2 = 0.70710678f;
	// The unit normal of the wall's face, pointing back toward the origin. Going 50 against it
	// from (0, 60), half the wall's thickness, gives the box's centre.
	const btVector3 face(-halfSqrt2, -halfSqrt2, 0);
	level.AddFloor({colObjectProperty::FLOOR});
	// The box reaches from z = -100 to 1100, so a skater meets the same wall at feet height 40 and
	// at 500.
	btCollisionObject* wall = level.AddBox(btVector3(0, 60, 500) - face * 50.0f, btVector3(1000, 50, 600),
		{colObjectProperty::WALL}, btQuaternion(btVector3(0, 0, 1), -45.0f * 3.14159265f / 180.0f));
	// The wall's property record hangs on its user pointer. The rows switch m_canWallRide there,
	// so one wall serves for rides and crashes.
	auto* record = static_cast<colObjectProperty*>(wall->getUserPointer());
	// Among the rows with orientation 1 or -1, reversing one of stance, orientation or side swaps
	// "bs" and "fs", and reversing two restores it. Regular, -1, right gives "bs"; goofy, -1,
	// right gives "fs"; goofy, 1, right gives "bs" again. The crash rows differ only in height.
	const struct
	{
		const char* what;
		bool goofy;
		int orientation;
		bool wallLeft, rideable;
		float feetZ;
		const char* clip;
	} cases[] = {
		{"regular -1 right", false, -1, false, true, 500, "bs_ollie_jump_up_to_wallride_idle"},
		{"regular -1 left", false, -1, true, true, 500, "fs_ollie_jump_up_to_wallride_idle"},
		{"regular 1 right", false, 1, false, true, 500, "fs_ollie_jump_up_to_wallride_idle"},
		{"goofy 1 right", true, 1, false, true, 500, "bs_ollie_jump_up_to_wallride_idle"},
		{"goofy 1 left", true, 1, true, true, 500, "fs_ollie_jump_up_to_wallride_idle"},
		{"goofy -1 right", true, -1, false, true, 500, "fs_ollie_jump_up_to_wallride_idle"},
		{"no orientation, left", false, 0, true, true, 500, "bs_ollie_jump_up_to_wallride_idle"},
		{"crash from high up", false, 1, false, false, 500, "fall_from_wall_impact"},
		{"crash from low", false, 1, false, false, 40, "fall_from_small_wall"},
	};
	for (const auto& c : cases)
	{
		record->m_canWallRide = c.rideable;
		// A crash row leaves the factor at 0.4, so it is set back before each row.
		app.m_updateSpeedFactor = 1.0f;
		spawn(btVector3(0, 0, c.feetZ), c.wallLeft ? 90.0f : 0.0f);
		skater->m_isGoofy = c.goofy;
		skater->m_wallRideOrientation = c.orientation;
		// The previous movement has to agree with the heading given to spawn(), since it carries
		// the skater toward the wall.
		skater->m_previousMovement = c.wallLeft ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
		level.Step(*skater, skater_test::DT); // casts the rays that see the wall
		ASSERT_FALSE(skater->m_isWallCollision) << c.what;
		// The collision shows only in this second step, which acts on the ray hits gathered by the
		// first.
		level.Step(*skater, skater_test::DT);
		ASSERT_TRUE(skater->m_isWallCollision) << c.what;
		EXPECT_EQ(skater->m_isWallRiding, c.rideable) << c.what;
		EXPECT_EQ(clip(), c.clip) << c.what;
		// A crash slows the game down by "bailSpeedFactor" (40 %).
		EXPECT_FLOAT_EQ(app.m_updateSpeedFactor, c.rideable ? 1.0f : 0.4f) << c.what;
	}
	app.m_updateSpeedFactor = savedSlowMotion;
}

TEST_F(Clips, TheStaticOverlayPlaysOnSkaterAndBoardButNotDuringAWallCollision)
{
	services.character = 0;
	services.install();
	CallFunc call;
	call.AddArg(Token::String("kickflip%s_left"));
	skater->script_PlayAnimStatic(call);
	// Animator 2 holds the overlay, apart from the main clip in animator 0 that clip() reports.
	// The board has the same arrangement.
	zaz::scene::ITimelineController* overlay = AnimatedWorldObject::GetTimeline(skater->m_pAnimatorSet[2]);
	zaz::scene::ITimelineController* boardOverlay =
		AnimatedWorldObject::GetTimeline(skater->m_skateboard->m_pAnimatorSet[2]);
	ASSERT_TRUE(overlay && boardOverlay);
	EXPECT_STREQ(overlay->getClipName(overlay->getCurrentClipIndex()), "kickflip_man_left");
	EXPECT_EQ(boardOverlay->getCurrentClipIndex(), overlay->getCurrentClipIndex());

	skater->m_isWallCollision = true;
	// The overlay must keep its earlier clip, which shows that the request was refused and not
	// merely delayed in its effect on the name.
	skater->SetStaticAnim("trick_c");
	EXPECT_STREQ(overlay->getClipName(overlay->getCurrentClipIndex()), "kickflip_man_left");
	skater->m_isWallCollision = false;

	skater->performTrick("trick_a");
	EXPECT_EQ(clip(), "neutral") << "the clip that plays is a trick until it ends";
	endClip();
	skater->performTrick("trick_a");
	EXPECT_EQ(clip(), "trick_a");
	skater->performTrick("trick_b");
	EXPECT_EQ(clip(), "trick_a") << "a trick plays only when none does";
}

TEST_F(Clips, KeyJPlaysTheBigOllieOnItsPress)
{
	endClip(); // no trick plays
	COnFootControlHandler& handler = *controls.GetOnFootHandler();
	const EvKeyboard release(0, zaz::KEY_KEY_J, false, false, false, false, false);
	// The release goes first, while the big ollie is not yet playing, to show that letting the key
	// go does not start it.
	handler.onEvent(&release, nullptr);
	EXPECT_NE(clip(), "ollie_max__loop");
	const EvKeyboard press(0, zaz::KEY_KEY_J, true, false, false, false, false);
	handler.onEvent(&press, nullptr);
	EXPECT_EQ(clip(), "ollie_max__loop");
	EXPECT_EQ(handler.m_buttonPressed, 0) << "no input bit";
}

TEST_F(Clips, AFallingSkaterLeansIntoTheRecoveryOverlayTowardItsTurn)
{
	zaz::scene::ITimelineController* overlay = AnimatedWorldObject::GetTimeline(skater->m_pAnimatorSet[2]);
	ASSERT_TRUE(overlay);
	auto overlayClip = [&] { return std::string(overlay->getClipName(overlay->getCurrentClipIndex())); };
	btTransform facingY; // the forward row is +y
	facingY.setIdentity();
	skater->m_isJumping = false;
	// A negative jump time means the skater is no longer rising. With a positive one the overlay
	// is not touched, as the last case shows.
	skater->m_jumpTime = -1.0f;
	skater->m_landingNormal = btVector3(0, 0, 1);
	skater->m_landingDeltaTimeTotal = 1.0f;
	// Out of a vert flight onto flat ground, turning toward the travel direction: its side names the clip,
	// the whole turn still to do (0.6667 per radian, at most 0.9) its weight.
	const struct
	{
		btVector3 travel;
		const char* clip;
		float weight;
	} cases[] = {
		{btVector3(-1, 1, -1), "recovery_left", 0.6666667f * SIMD_PI / 4},
		{btVector3(1, 1, -1), "recovery_right", 0.6666667f * SIMD_PI / 4},
		{btVector3(1, -0.2f, -1), "recovery_right", 0.9f},
	};
	for (const auto& c : cases)
	{
		// Set for each row, so every turn starts with the same landing time left. At 0 the middle
		// clip would be chosen instead.
		skater->m_landingDeltaTime = 0.6f;
		skater->m_previousMovement = c.travel;
		// Clears the overlay's weight, so that the value checked below cannot be left over from
		// the row before.
		skater->SetStaticAnimWeight(0.0f);
		skater->getCollidedOrientation(0.1f, true, facingY, true);
		EXPECT_EQ(overlayClip(), c.clip) << c.travel.x();
		// The overlay's weight is what the primary clip gives up. A turn of 45 degrees is 0.785
		// radians, times 0.6667 gives 0.524. The last row turns about 101 degrees, 1.768 radians,
		// which would give 1.18 and is held at 0.9.
		EXPECT_NEAR(1.0f - skater->m_primaryAnimWeight, c.weight, 1e-5f) << c.travel.x();
	}
	// Nothing left to turn: the middle clip.
	skater->m_landingDeltaTime = 0.0f;
	skater->getCollidedOrientation(0.1f, true, facingY, true);
	EXPECT_EQ(overlayClip(), "recovery_midle");
	// Still rising from a jump: the overlay is left alone.
	skater->m_jumpTime = 0.2f;
	skater->m_landingDeltaTime = 0.6f;
	// This travel with 0.6 left chose "recovery_left" in the first row, so the unchanged middle
	// clip proves that the jump time alone keeps the overlay as it was.
	skater->m_previousMovement = btVector3(-1, 1, -1);
	skater->getCollidedOrientation(0.1f, true, facingY, true);
	EXPECT_EQ(overlayClip(), "recovery_midle");
}

TEST_F(Clips, AFallClipPlaysOneOfTheFourFallSounds)
{
	PlayedSounds sounds(services, {"skater_fall_1.wav", "skater_fall_2.wav", "skater_fall_3.wav", "skater_fall_4.wav"});
	// The seed is set right before the request, because any draw in between would move the
	// sequence on and pick another sound.
	Random::s_seed = 0; // the next value is 177149: 1 modulo 4, so the second sound
	skater->SetAnim("fall_left_side_01", false, 200.0f, 1.0f, 1.0f);
	// Comparing the whole list also proves that exactly one sound was played.
	EXPECT_EQ(sounds.played, std::vector<std::string>{"skater_fall_2.wav"});
	skater->SetAnim("trick_a", false, 200.0f, 1.0f, 1.0f);
	EXPECT_EQ(sounds.played.size(), 1u) << "other clips are silent";
	// The recorder is local to this test while the skater belongs to the fixture and would outlive
	// it, so the skater is destroyed first.
	skater.reset();
}
} // namespace
