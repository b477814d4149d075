// The control manager and the on-foot handler: keys, the virtual stick and buttons on an injected clock,
// hold timers, just-released windows and the automata's queries.
#include "camera/ChaseCamera.h"
#include "controls/CControlManager.h"
#include "controls/COnFootControlHandler.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "script/Automat.h"
#include "script/ScriptTestSupport.h"
#include "skate/SkaterTestLevel.h"

#include "Keycodes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Handler = COnFootControlHandler;
using skater_test::TestLevel;
using skater_test::TestServices;

class ControlInput : public ::testing::Test
{
protected:
	void SetUp() override
	{
		services.bus = &bus;
		services.constants = {{"accelerationIntensityThreshold", 50}, {"breakingIntensityThreshold", 40},
		                      {"breakDelay", 200}};
		services.install();
		level.AddFloor();
		skater = level.Spawn(btVector3(0, 0, 0));
		manager.setTarget(skater.get());
	}

	void key(int code, bool pressed) { bus.raise(EvKeyboard(0, code, pressed, false, false, false, false)); }
	void button(EvVButton::ButtonState::State state, EvVButton::ButtonType::Type type)
	{
		bus.raise(EvVirtualButton(state, type));
	}
	void stick(float angle, float intensity) { bus.raise(EvStickMove(angle, intensity)); }
	Handler& handler() { return *manager.GetOnFootHandler(); }
	float script(const char* name, std::vector<Token> args = {})
	{
		return numberResult(callFunction(manager, name, std::move(args)));
	}

	TestServices services;
	EventManager bus;
	TestLevel level;
	std::unique_ptr<Skater> skater;
	CControlManager manager{&bus};
};

TEST(ControlManagerWithoutTarget, QueriesAnswerNothingAndEventsAreNotHeard)
{
	TestServices services;
	EventManager bus;
	services.bus = &bus;
	services.install();
	CControlManager manager(&bus);
	EXPECT_FALSE(manager.IsHoldingA());
	EXPECT_FALSE(manager.IsJustReleasedUp());
	EXPECT_EQ(manager.GetIntensity(), 0.0f);
	manager.PressUp();
	manager.ReleaseAllKeys();
	EXPECT_EQ(numberResult(callFunction(manager, "IsHoldingA", {})), 0.0f);
	EXPECT_EQ(numberResult(callFunction(manager, "IsJustPressAnywhere", {})), 0.0f);
	manager.Update(0);
	bus.raise(EvVirtualButton(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::A_BUTTON));
	EXPECT_FALSE(manager.IsHoldingA());
}

TEST_F(ControlInput, DirectionKeysSteerAlongTheCombinedDirection)
{
	const struct
	{
		std::vector<int> keys;
		float angle;
		int forward, left, right;
		float turn;
	} cases[] = {
		{{zaz::KEY_KEY_W}, 0.0f, 1, 0, 0, 0.0f},
		// Up and left make 45 degrees, which is not below 45: a left latch with no turn.
		{{zaz::KEY_KEY_W, zaz::KEY_KEY_A}, 0.7853982f, 0, 1, 0, 0.0f},
		// Down and left make 134 degrees: a turn of 0.75 x 89, no braking.
		{{zaz::KEY_KEY_S, zaz::KEY_KEY_A}, 2.338741f, 0, 1, 0, -66.75f},
		{{zaz::KEY_KEY_D}, -1.5707964f, 0, 0, 1, 33.75f},
		// A pressed direction clears its opposite.
		{{zaz::KEY_KEY_A, zaz::KEY_KEY_D}, -1.5707964f, 0, 0, 1, 33.75f},
	};
	for (const auto& c : cases)
	{
		// Every key press steers; the latches of the frame are read after the last one.
		for (int code : c.keys)
		{
			skater->ResetControlUpdate();
			key(code, true);
		}
		EXPECT_FLOAT_EQ(handler().m_angle, c.angle) << c.keys.size();
		EXPECT_EQ(handler().m_intensity, 1.0f);
		EXPECT_EQ(skater->m_forward, c.forward);
		EXPECT_EQ(skater->m_backward, 0);
		EXPECT_EQ(skater->m_left, c.left);
		EXPECT_EQ(skater->m_right, c.right);
		EXPECT_NEAR(skater->m_angle, c.turn, 1e-3f);
		for (int code : c.keys)
			key(code, false);
		EXPECT_EQ(handler().m_buttonPressed & Handler::BUTTON_DIRECTIONS, 0);
	}
}

TEST_F(ControlInput, PullingBackBrakesOnlyAfterTheDelay)
{
	const float back = 3.1f;
	stick(back, 1.0f);
	EXPECT_EQ(skater->m_backward, 0); // the first pull only starts the delay
	EXPECT_EQ(skater->m_breakingStartTime, 1000u);
	EXPECT_TRUE(manager.IsPressingDown());
	services.now += 200;
	stick(back, 1.0f);
	EXPECT_EQ(skater->m_backward, 0); // 200 ms is not more than the delay
	services.now += 1;
	stick(back, 1.0f);
	EXPECT_EQ(skater->m_backward, 1);

	// Any steering that does not pull back ends the delay; on a grind the second pull brakes at once.
	skater->ResetControlUpdate();
	stick(0.0f, 1.0f);
	EXPECT_EQ(skater->m_breakingStartTime, 0u);
	skater->ResetControlUpdate();
	skater->m_isOnGrind = true;
	stick(back, 1.0f);
	EXPECT_EQ(skater->m_backward, 0);
	stick(back, 1.0f);
	EXPECT_EQ(skater->m_backward, 1);
}

TEST_F(ControlInput, StickSectorsAndThresholds)
{
	const struct
	{
		float angle, intensity;
		zaz::u16 bit;
		int forward, left;
		float turn;
	} cases[] = {
		{0.0f, 0.6f, Handler::BUTTON_UP, 1, 0, 0.0f},
		// Straight ahead below the acceleration threshold: nothing at all.
		{0.0f, 0.4f, 0, 0, 0, 0.0f},
		// A weak push just left of ahead turns left by up to 33.75 but is no direction.
		{0.2f, 0.4f, 0, 0, 1, -0.75f * (45.0f - 0.2f * 57.295776f)},
		{1.6f, 0.3f, Handler::BUTTON_LEFT, 0, 1, -0.75f * (1.6f * 57.295776f - 45.0f)},
		// Pulled back below the braking threshold: a right turn, no direction.
		{-2.6f, 0.3f, 0, 0, 0, 0.75f * std::fabs(-2.6f * 57.295776f + 45.0f)},
	};
	for (const auto& c : cases)
	{
		skater->ResetControlUpdate();
		stick(c.angle, c.intensity);
		EXPECT_EQ(handler().m_buttonPressed & Handler::BUTTON_DIRECTIONS, c.bit) << c.angle;
		EXPECT_EQ(skater->m_forward, c.forward) << c.angle;
		EXPECT_EQ(skater->m_left, c.left) << c.angle;
		EXPECT_NEAR(skater->m_angle, c.turn, 1e-3f) << c.angle;
	}
}

TEST_F(ControlInput, JustReleasedWindows)
{
	stick(1.6f, 1.0f);
	bus.raise(EvStickReleased(0, 0));
	EXPECT_TRUE(manager.IsJustReleasedLeft());
	EXPECT_FALSE(manager.IsJustReleasedRight());
	services.now += 99;
	EXPECT_EQ(script("IsJustReleasedLeft"), 1.0f);
	services.now += 1;
	EXPECT_FALSE(manager.IsJustReleasedLeft()); // 100 ms after the release

	// B stays released until the manager's next pass; A stays until pressed again.
	button(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::B_BUTTON);
	button(EvVButton::ButtonState::RELEASED, EvVButton::ButtonType::B_BUTTON);
	EXPECT_TRUE(manager.IsJustReleasedB());
	manager.Update(0);
	EXPECT_FALSE(manager.IsJustReleasedB());

	// A released where the automata did not run at once (the handler's set, as a script leaves it).
	handler().m_buttonJustReleased |= Handler::BUTTON_A;
	EXPECT_EQ(script("IsJustReleasedA"), 1.0f);
	services.step = 0.25f;
	manager.Update(0);
	EXPECT_EQ(script("IsJustReleasedA"), 1.0f);
	manager.Update(0); // 500 ms since the release: the window is over though the bit is still set
	EXPECT_TRUE(manager.IsJustReleasedA());
	EXPECT_EQ(script("IsJustReleasedA"), 0.0f);

	handler().m_buttonJustReleased |= Handler::BUTTON_A;
	script("ResetJustReleasedA");
	EXPECT_EQ(script("IsJustReleasedA"), 0.0f);

	// With the cheat input on, every pass empties the released set, A included.
	services.cheat = true;
	handler().m_buttonJustReleased |= Handler::BUTTON_A;
	manager.Update(0);
	EXPECT_FALSE(manager.IsJustReleasedA());
}

TEST_F(ControlInput, HoldingTimersAndTheTimeArgument)
{
	services.step = 0.1f;
	key(zaz::KEY_KEY_L, true);
	EXPECT_EQ(skater->m_actionA, 1);
	EXPECT_EQ(script("IsHoldingA"), 1.0f); // no time: -1, held at once
	key(zaz::KEY_KEY_L, true);             // the key repeats: no longer "just pressed"
	EXPECT_EQ(script("IsJustPressA"), 0.0f);
	manager.Update(0);
	manager.Update(0);
	manager.Update(0);
	EXPECT_EQ(manager.m_timeAIsHold, 300);
	EXPECT_EQ(script("IsHoldingA", {Token::Number(300.9f)}), 1.0f);
	EXPECT_EQ(script("IsHoldingA", {Token::Number(301.0f)}), 0.0f);
	EXPECT_EQ(numberResult(callFunction(manager, "IsHoldingA", {Token::Number(0)}, {{"time", Token::Number(400)}})),
		0.0f); // the keyword wins over the positional argument

	// Directions count pressed time; a stick in the left sector counts as left.
	stick(1.6f, 1.0f);
	manager.Update(0);
	manager.Update(0);
	EXPECT_EQ(manager.m_timeLeftIsHold, 200);
	EXPECT_EQ(script("IsPressingLeft", {Token::Number(200)}), 1.0f);
	bus.raise(EvStickReleased(0, 0));
	manager.Update(0);
	EXPECT_EQ(manager.m_timeLeftIsHold, 0);

	// A disabled manager advances nothing.
	manager.SetEnabled(false);
	manager.Update(0);
	EXPECT_EQ(manager.m_timeAIsHold, 600);
}

TEST_F(ControlInput, VirtualButtonsAreSeenOnlyByTheAutomataRunInsideTheHandler)
{
	button(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::A_BUTTON);
	EXPECT_EQ(skater->m_actionA, 1);
	EXPECT_TRUE(manager.IsHoldingA());
	EXPECT_EQ(script("IsJustPressA"), 0.0f); // cleared again after the handler's own script run
	button(EvVButton::ButtonState::RELEASED, EvVButton::ButtonType::A_BUTTON);
	EXPECT_FALSE(manager.IsHoldingA());
	EXPECT_FALSE(manager.IsJustReleasedA());

	// B and C presses stay visible until their first held event.
	button(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::C_BUTTON);
	EXPECT_EQ(skater->m_actionC, 1);
	button(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::B_BUTTON);
	EXPECT_TRUE(manager.IsPressingB());
	button(EvVButton::ButtonState::HELD, EvVButton::ButtonType::B_BUTTON);
	EXPECT_FALSE(manager.IsPressingB());
	EXPECT_TRUE(manager.IsHoldingB());
	button(EvVButton::ButtonState::RELEASED_OUTSIDE, EvVButton::ButtonType::B_BUTTON);
	EXPECT_FALSE(manager.IsHoldingB());
	EXPECT_FALSE(manager.IsJustReleasedB()); // let go outside the button: no release

	button(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::ANYWHERE);
	EXPECT_EQ(script("IsJustPressAnywhere"), 1.0f);

	// Locked: nothing changes.
	manager.ReleaseAllKeys();
	manager.lock();
	button(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::B_BUTTON);
	stick(0.0f, 1.0f);
	EXPECT_FALSE(manager.IsHoldingB());
	EXPECT_FALSE(manager.IsPressingUp());
}

TEST_F(ControlInput, ButtonKeysActAsTheHudsButtonsHeldAtEveryPass)
{
	key(zaz::KEY_KEY_L, true);
	EXPECT_EQ(skater->m_actionA, 1);
	EXPECT_TRUE(manager.IsHoldingA());
	EXPECT_EQ(script("IsJustPressA"), 0.0f) << "seen only by the automata run inside the handler, as the button";
	skater->m_actionA = 0;
	key(zaz::KEY_KEY_L, true); // a repeat of the held key is no new press
	EXPECT_EQ(skater->m_actionA, 0);
	manager.Update(0);
	EXPECT_EQ(skater->m_actionA, 1) << "held at every pass, its action going on";
	key(zaz::KEY_KEY_L, false);
	EXPECT_FALSE(manager.IsHoldingA());
	EXPECT_TRUE(manager.IsJustReleasedA()) << "the key's release stays seen";
	skater->m_actionA = 0;
	manager.Update(0);
	EXPECT_EQ(skater->m_actionA, 0) << "no longer held";

	key(zaz::KEY_KEY_K, true);
	EXPECT_EQ(skater->m_actionB, 1);
	EXPECT_TRUE(manager.IsPressingB());
	manager.Update(0);
	EXPECT_FALSE(manager.IsPressingB()) << "held, as the button's held event leaves it";
	EXPECT_TRUE(manager.IsHoldingB());
	key(zaz::KEY_KEY_K, false);
	EXPECT_TRUE(manager.IsJustReleasedB());
}

TEST_F(ControlInput, FreeCameraTakesTheSteeringButNotTheHandlersSets)
{
	ChaseCamera camera(nullptr);
	skater->m_camera = &camera;
	camera.m_bEnableUpdateTargetYaw = false;
	stick(0.0f, 1.0f);
	EXPECT_EQ(skater->m_forward, 1);
	EXPECT_TRUE(camera.m_bEnableUpdateTargetYaw) << "the camera follows the skater's yaw again";

	skater->ResetControlUpdate();
	camera.m_bEnableUpdateTargetYaw = false;
	camera.m_bEnableFreeCamera = camera.m_bEnableUpdateFreeCamera = true;
	stick(0.0f, 1.0f);
	key(zaz::KEY_KEY_A, true);
	EXPECT_EQ(skater->m_forward, 0);
	EXPECT_EQ(skater->m_left, 0);
	EXPECT_FALSE(camera.m_bEnableUpdateTargetYaw);
	EXPECT_TRUE(manager.IsPressingLeft());
	// A free camera that is not being flown leaves the steering to the skater.
	camera.m_bEnableUpdateFreeCamera = false;
	key(zaz::KEY_KEY_W, true);
	EXPECT_EQ(skater->m_left, 1);
	skater->m_camera = nullptr;
}

TEST_F(ControlInput, CheatInputKeepsAPendingReleaseOfAOnItsPress)
{
	for (const bool cheat : {false, true})
	{
		services.cheat = cheat;
		handler().m_buttonJustReleased = Handler::BUTTON_A;
		button(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::A_BUTTON);
		EXPECT_EQ(manager.IsJustReleasedA(), cheat) << cheat;
	}
}

TEST_F(ControlInput, UnsetTargetStopsHearingAndSetTargetResumes)
{
	manager.unsetTarget();
	key(zaz::KEY_KEY_K, true);
	EXPECT_FALSE(manager.IsHoldingB());
	manager.setTarget(skater.get());
	key(zaz::KEY_KEY_K, true);
	EXPECT_TRUE(manager.IsHoldingB());
	EXPECT_EQ(skater->m_actionB, 1);
}

TEST_F(ControlInput, ScriptTableDispatchesEveryEntryAndPassesOthersOn)
{
	const char* names[] = {"IsHoldingA", "IsJustPressA", "IsHoldingB", "IsJustPressB", "IsPressingUp",
		"IsPressingDown", "IsPressingLeft", "IsPressingRight", "IsJustReleasedA", "IsJustReleasedB",
		"IsJustReleasedUp", "IsJustReleasedDown", "IsJustReleasedLeft", "IsJustReleasedRight",
		"IsJustPressAnywhere"};
	for (const char* name : names)
		EXPECT_EQ(script(name), 0.0f) << name;
	key(zaz::KEY_KEY_K, true);
	key(zaz::KEY_KEY_W, true);
	EXPECT_EQ(script("IsHoldingB"), 1.0f);
	EXPECT_EQ(script("IsJustPressB"), 1.0f);
	EXPECT_EQ(script("IsPressingUp"), 1.0f);
	EXPECT_TRUE(callFunction(manager, "ResetJustReleasedA", {}).empty());
	// The base runner's functions are still reached.
	EXPECT_EQ(callFunction(manager, "GetControl", {}).size(), 1u);
}

TEST_F(ControlInput, BalanceKeysFeedTheActiveAxisWithTheScreenTurn)
{
	skater->m_balanceDirection = 1; // a manual: forward and back drive Z
	stick(0.0f, 1.0f);
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, -0.1f);
	EXPECT_TRUE(skater->m_balanceDpad);
	// A tilt sample right after the keys is dropped.
	bus.raise(EvAcceleration(0.9f, 0.0f, 0.1f));
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, -0.1f);
	EXPECT_FALSE(skater->m_balanceDpad);

	services.turned = true;
	skater->ResetControlUpdate();
	stick(0.0f, 1.0f);
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, 0.1f);

	// Within 300 ms of asking for a manual no input is taken.
	skater->ResetControlUpdate();
	skater->m_startedBalanceTime = services.now - 299;
	services.turned = false;
	stick(0.0f, 1.0f);
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, 0.1f);
}

TEST_F(ControlInput, GrindBalanceKeysDriveYAndSlowAReversal)
{
	skater->m_balanceDirection = 2; // a grind: left and right drive Y
	stick(-1.5707964f, 1.0f);
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleY, 0.1f);
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, 0.0f);
	EXPECT_FLOAT_EQ(skater->m_previousInitBalanceAngle, 0.1f);
	skater->m_balanceChangeDirectionSpeedFactor = 1.0f;
	skater->ResetControlUpdate();
	stick(1.5707964f, 1.0f);
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleY, -0.1f);
	EXPECT_FLOAT_EQ(skater->m_balanceChangeDirectionSpeedFactor, 0.2f) << "the side changed";
	// Forward steers but is no input on the grind's axis.
	skater->ResetControlUpdate();
	stick(0.0f, 1.0f);
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleY, -0.1f);
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, 0.0f);
}

TEST_F(ControlInput, TiltAfterTheKeysStartsItsReferenceAtTheDevice)
{
	skater->m_balanceDirection = 1;
	stick(0.0f, 1.0f);
	ASSERT_FLOAT_EQ(skater->m_accelerometerAngleZ, -0.1f);
	bus.raise(EvAcceleration(0.5f, 0.0f, -0.8f)); // right after the keys: dropped
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, -0.1f);
	skater->m_balanceChangeDirectionSpeedFactor = 1.0f;
	bus.raise(EvAcceleration(0.5f, 0.0f, -0.8f));
	const float lx = 0.4f * 0.5f, lz = 0.4f * -0.8f;
	EXPECT_FLOAT_EQ(skater->m_initialBalanceAngle, std::atan2(lx, std::fabs(lz)));
	EXPECT_FLOAT_EQ(skater->m_maxBalanceAngle, std::atan2(lx, std::fabs(lz)));
	EXPECT_FLOAT_EQ(skater->m_balanceStrength, -0.1f) << "towards the side the keys pushed";
	EXPECT_FLOAT_EQ(skater->m_balanceChangeDirectionSpeedFactor, 0.2f);
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, 0.0f) << "the device is at its reference";
	// A tilt within 0.03 of the reference is still no input; beyond it, one towards its side.
	const struct
	{
		float x;
		float input;
	} cases[] = {{0.22f, 0.0f}, {0.3f, 0.1f}};
	for (const auto& c : cases)
	{
		// From the reference's low-pass values, z held: x alone moves the tilt (0.018 and 0.085 away).
		skater->m_AccelLowPassX = lx, skater->m_AccelLowPassZ = lz;
		bus.raise(EvAcceleration(c.x, 0.0f, lz));
		EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, c.input) << c.x;
	}
}

TEST_F(ControlInput, TiltIsRelativeToItsReferenceAndReversesAtTheTurningPoint)
{
	skater->m_balanceDirection = 1;
	// Tilting the device towards +x: the low-pass values move towards the sample.
	const float ax = 0.5f, az = -0.8f;
	bus.raise(EvAcceleration(ax, 0.0f, az));
	const float lx = 0.4f * ax, lz = 0.4f * az;
	EXPECT_FLOAT_EQ(skater->m_maxBalanceAngle, std::atan2(lx, std::fabs(lz)));
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, 0.1f);
	// Tilting back by more than 0.1 from the furthest point moves the reference there: the input flips.
	bus.raise(EvAcceleration(-0.5f, 0.0f, az));
	EXPECT_FLOAT_EQ(skater->m_initialBalanceAngle, std::atan2(lx, std::fabs(lz)));
	EXPECT_FLOAT_EQ(skater->m_accelerometerAngleZ, -0.1f);
	EXPECT_FLOAT_EQ(skater->m_balanceChangeDirectionSpeedFactor, 0.2f);
	// While the d-pad is touched the sample is dropped.
	services.dpad = true;
	const float before = skater->m_AccelLowPassX;
	bus.raise(EvAcceleration(1.0f, 0.0f, az));
	EXPECT_EQ(skater->m_AccelLowPassX, before);
}
} // namespace
