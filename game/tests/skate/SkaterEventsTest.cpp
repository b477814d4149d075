// The skater's own input events: the tutorial's input flags on the injected clock, and the speed-class
// tuning keys.
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "replay/ReplayManager.h"
#include "skate/SkaterTestLevel.h"

#include "Keycodes.h"

#include <gtest/gtest.h>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

class SkaterEvents : public ::testing::Test
{
protected:
	void SetUp() override
	{
		services.bus = &bus;
		services.constants = {{"Speed1", 300}, {"Speed4", 600}, {"minSpeedMultiplier", 100}, {"maxSpeedMultiplier", 100}};
		services.install();
		level.AddFloor();
		skater = level.Spawn(btVector3(0, 0, 0));
	}
	void press(EvVButton::ButtonState::State state)
	{
		bus.raise(EvVirtualButton(state, EvVButton::ButtonType::A_BUTTON));
	}
	void key(int code) { bus.raise(EvKeyboard(0, code, true, false, false, false, false)); }

	TestServices services;
	EventManager bus;
	TestLevel level;
	std::unique_ptr<Skater> skater;
};

TEST_F(SkaterEvents, TutorialInputCountsOnlyAfterItsDelay)
{
	press(EvVButton::ButtonState::PRESSED);
	EXPECT_FALSE(skater->IsAllKeyPressed()); // no delay running
	skater->m_isFirstTutorialDelay = services.now;
	services.now += 1000;
	press(EvVButton::ButtonState::PRESSED);
	EXPECT_FALSE(skater->IsAllKeyPressed()); // not more than a second yet
	services.now += 1;
	press(EvVButton::ButtonState::PRESSED);
	EXPECT_TRUE(skater->IsAllKeyPressed());
	bus.raise(EvStickReleased(0, 0)); // every event starts by clearing it
	EXPECT_FALSE(skater->IsAllKeyPressed());

	// A stick push offers "up" to a challenge's tutorial that waits for it.
	skater->m_waitingTutorialUp = true;
	bus.raise(EvStickMove(0, 1));
	EXPECT_FALSE(skater->IsPossibleUp()); // no challenge
	skater->m_challengeId = 2;
	bus.raise(EvStickMove(0, 1));
	EXPECT_TRUE(skater->IsAllKeyPressed());
	EXPECT_TRUE(skater->IsPossibleUp());
}

TEST_F(SkaterEvents, ATutorialPressSurvivesOnlyHeldAndReleasedButtons)
{
	skater->m_tutorialPress = true;
	press(EvVButton::ButtonState::HELD);
	press(EvVButton::ButtonState::RELEASED);
	EXPECT_TRUE(skater->m_tutorialPress);
	press(EvVButton::ButtonState::PRESSED);
	EXPECT_FALSE(skater->m_tutorialPress);
	// With a tutorial window open inside a challenge, nothing clears it.
	skater->m_tutorialPress = true;
	skater->m_tutorialClosed = false;
	skater->m_challengeId = 4;
	bus.raise(EvStickMove(0, 1));
	EXPECT_TRUE(skater->m_tutorialPress);
}

// The keys by the codes of the skater's key table; the arrows' codes of the engine tune nothing.
TEST_F(SkaterEvents, SpeedClassTuningKeys)
{
	const int up = 273, down = 274, next = 275, previous = 276;
	int* speeds = skater->m_skaterAggregatedStats.m_speedadj;
	key(up);
	EXPECT_EQ(speeds[0], 300); // not tuning
	key(80);
	EXPECT_TRUE(Skater::s_skaterBeingModified);
	key(up);
	key(up);
	key(zaz::KEY_UP);
	EXPECT_EQ(speeds[0], 310);
	const int order[] = {2, 3, 4, 1};
	for (int expected : order)
	{
		key(next);
		EXPECT_EQ(skater->m_speedBeingChanged, expected);
	}
	key(zaz::KEY_RIGHT);
	key(previous);
	EXPECT_EQ(skater->m_speedBeingChanged, 4);
	key(down);
	EXPECT_EQ(speeds[3], 595);
	key(80);
	EXPECT_FALSE(Skater::s_skaterBeingModified);
	EXPECT_EQ(skater->m_speedBeingChanged, -1);
	// Key releases do nothing.
	bus.raise(EvKeyboard(0, 80, false, true, false, false, false));
	EXPECT_EQ(skater->m_speedBeingChanged, -1);
}

TEST_F(SkaterEvents, ReplayKeysSetThePlaybackRate)
{
	ReplayManager replay;
	services.replay = &replay;
	services.install();
	const struct
	{
		int code;
		float rate; // from a rate of 4
	} cases[] = {{258, -2.0f}, {259, 2.0f}, {260, 0.0f}, {262, 0.0f}, {264, 2.0f}, {265, 8.0f},
	             {zaz::KEY_NUMPAD2, 4.0f}, {zaz::KEY_NUMPAD9, 4.0f}};
	for (const auto& c : cases)
	{
		replay.m_playbackRate = 4.0f;
		key(c.code);
		EXPECT_EQ(replay.m_playbackRate, c.rate) << c.code;
	}
	services.replay = nullptr;
	services.install();
}
} // namespace
