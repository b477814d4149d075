// Trick lists read from written constants: list order, any order, doubles for singles, long lists that
// shrink to five, the grind-3-times line, the caravan's foreman, key hints; and the tutorial's stages.
#include "challenge/ChallengeTestSupport.h"

#include "challenge/TricksChallenge.h"
#include "challenge/TutorialChallenge.h"

#include <gtest/gtest.h>

using namespace challenge_test;

namespace
{
using T = TricksChallenge;
// Text ids as SendTrickCompleted receives them. They are a different numbering from the T::TRICK_
// values that the list constants hold, so the two must not be mixed.
const int SHUV_IT = TextId(5, 5), DOUBLE_SHUV_IT = TextId(5, 18), TRIPLE_SHUV_IT = TextId(5, 19);
const int KICK_FLIP = TextId(5, 6), HEEL_FLIP = TextId(5, 7), NOSE_GRAB = TextId(5, 10), OLLIE = TextId(5, 0);
const int FIFTY_FIFTY = TextId(5, 24), BOARD_SLIDE = TextId(5, 26), GENERIC_GRIND = TextId(5, 38);
const int NOSE_MANUAL = TextId(5, 12), INDY = TextId(5, 8);

//! The constants of challenge 3's list ("wlnd_move_1" ...), ended by -1.
void writeList(Harness& h, std::vector<int> tricks)
{
	// The list is taken by value, so the end mark does not reach the caller's copy. Keys count
	// from 1: two tricks fill wlnd_move_1 and wlnd_move_2, and wlnd_move_3 becomes -1. A shorter
	// list written later leaves old keys behind its own -1.
	tricks.push_back(-1);
	for (size_t i = 0; i < tricks.size(); ++i)
		h.constants["wlnd_move_" + std::to_string(i + 1)] = tricks[i];
}

std::string name(int trick)
{
	// Turns a list value into the text shown for it, for comparison with recorded events and
	// m_tricks.
	return TextOf(T::trickStrings[trick]);
}

TEST(TrickList, ListModeIgnoresTricksOutOfOrderAndWinsInOrder)
{
	Harness h;
	h.challengeId = 3;
	writeList(h, {T::TRICK_SHUV_IT, T::TRICK_KICK_FLIP});
	// The second argument chooses the mode: false gives TRICK_LIST here, true gives
	// TRICK_ANY_ORDER in the seven-trick test.
	T c(3, false, true, 60000);
	EXPECT_EQ(T::TRICK_LIST, c.m_type);
	EXPECT_EQ(2, c.m_trickListSize);
	EXPECT_EQ(name(T::TRICK_SHUV_IT), h.recorder.Of(EventId::EvShowChallengeTrickList).front());
	EXPECT_STREQ("T3:127", c.m_objectiveText);
	c.SendTrickCompleted(KICK_FLIP);
	// The kick flip is on the list but second, so reporting it before the shuv-it counts nothing.
	EXPECT_EQ(0, c.m_nbTricksCompleted);
	c.SendTrickCompleted(SHUV_IT);
	EXPECT_EQ(1, c.m_nbTricksCompleted);
	EXPECT_STREQ(name(T::TRICK_KICK_FLIP).c_str(), c.m_tricks[0]); // the current trick moves up
	c.SendTrickCompleted(KICK_FLIP);
	// The clock moves only by this call, so the saved value must be exactly the 12000 ms between
	// the start and the winning update.
	h.Advance(12000);
	c.Update();
	EXPECT_TRUE(c.m_result);
	EXPECT_TRUE(c.IsCompleted());
	EXPECT_STREQ("T3:129", c.m_objectiveText);
	ASSERT_EQ(1u, h.saves.size());
	EXPECT_EQ(12000u, h.saves[0].value);
	EXPECT_EQ(EventId::EvShowScore, h.recorder.events.back().id);
}

TEST(TrickList, ADoubleCountsForAListedSingleUnlessTheDoubleIsListedToo)
{
	const struct
	{
		std::vector<int> list;
		int reported;
		// Holds the T::TRICK_ value that was credited, not its position in the list.
		int completedTrick; // -1: none
	} cases[] = {
	    {{T::TRICK_SHUV_IT, T::TRICK_KICK_FLIP}, DOUBLE_SHUV_IT, T::TRICK_SHUV_IT},
	    {{T::TRICK_HEEL_FLIP, T::TRICK_SHUV_IT, T::TRICK_KICK_FLIP, T::TRICK_DOUBLE_SHUV_IT}, DOUBLE_SHUV_IT,
	     T::TRICK_DOUBLE_SHUV_IT},
	    {{T::TRICK_DOUBLE_SHUV_IT, T::TRICK_KICK_FLIP}, SHUV_IT, -1},
	    {{T::TRICK_DOUBLE_SHUV_IT, T::TRICK_KICK_FLIP}, TRIPLE_SHUV_IT, T::TRICK_DOUBLE_SHUV_IT},
	    {{T::TRICK_KICK_FLIP, T::TRICK_HEEL_FLIP}, DOUBLE_SHUV_IT, -1},
	    // A later smaller form replaces an earlier one as the candidate.
	    {{T::TRICK_SHUV_IT, T::TRICK_KICK_FLIP, T::TRICK_DOUBLE_SHUV_IT}, TRIPLE_SHUV_IT, T::TRICK_DOUBLE_SHUV_IT},
	    // The grind-3-times entry ends the search with the candidate found before it.
	    {{T::TRICK_SHUV_IT, T::TRICK_GRIND_3_TIMES, T::TRICK_DOUBLE_SHUV_IT}, DOUBLE_SHUV_IT, T::TRICK_SHUV_IT},
	};
	for (const auto& c : cases)
	{
		// Each case needs its own harness, because the area lists are read once per set of
		// services and a shared one would keep the first case's list.
		Harness h;
		writeList(h, c.list);
		T challenge(3, true, false, 60000);
		challenge.SendTrickCompleted(c.reported);
		// The first slot names the credited entry and stays -1 when nothing matched. In the second
		// case a double shuv-it could count for the single at position 2, but the exact entry at
		// position 4 wins.
		const int recorded = challenge.m_nbTricksCompletedIndexes[0];
		EXPECT_EQ(c.completedTrick, recorded) << c.reported;
	}
}

TEST(TrickList, TheAreaListsAreReadAtTheFirstConstructionOnly)
{
	{
		Harness h;
		writeList(h, {T::TRICK_SHUV_IT, T::TRICK_KICK_FLIP});
		T first(3, true, false, 60000);
		// Overwrites wlnd_move_1 and puts -1 in wlnd_move_2. If the constants were read again, the
		// second challenge would have one trick instead of two.
		writeList(h, {T::TRICK_INDY});
		T second(3, true, false, 60000);
		EXPECT_EQ(2, second.m_trickListSize);
		EXPECT_EQ(T::TRICK_KICK_FLIP, second.m_trickList[1]);
	}
	Harness other; // other services: the lists are read again from their constants
	writeList(other, {T::TRICK_INDY});
	T third(3, true, false, 60000);
	EXPECT_EQ(1, third.m_trickListSize);
	EXPECT_EQ(T::TRICK_INDY, third.m_trickList[0]);
}

TEST(TrickList, AnyOrderListOfSevenShrinksToFiveBeforeCounting)
{
	Harness h;
	writeList(h, {T::TRICK_SHUV_IT, T::TRICK_KICK_FLIP, T::TRICK_HEEL_FLIP, T::TRICK_INDY, T::TRICK_NOSE_GRAB,
	              T::TRICK_NOLLIE, T::TRICK_IMPOSSIBLE});
	T c(3, true, false, 60000);
	EXPECT_EQ(T::TRICK_ANY_ORDER, c.m_type);
	EXPECT_TRUE(h.recorder.events.front().arrow); // seven tricks: more than the five lines
	// While the list is longer than five, a matching report removes its entry instead of counting.
	// Indy and shuv-it take it from 7 to 5, with still nothing completed.
	c.SendTrickCompleted(INDY);
	c.SendTrickCompleted(INDY); // gone from the list: matches nothing
	c.SendTrickCompleted(SHUV_IT);
	EXPECT_EQ(5, c.m_trickListSize);
	EXPECT_EQ(0, c.m_nbTricksCompleted);
	// Six reports for the five entries left: the repeated kick flip adds nothing, so the count
	// ends at 5.
	for (int trick : {TextId(5, 1), KICK_FLIP, HEEL_FLIP, KICK_FLIP, NOSE_GRAB, TextId(5, 3)})
		c.SendTrickCompleted(trick);
	EXPECT_EQ(5, c.m_nbTricksCompleted);
	// GetTrickCompleted counts lines from 1, unlike m_tricks, which counts from 0.
	EXPECT_TRUE(c.GetTrickCompleted(1));
	c.Update();
	EXPECT_TRUE(c.m_result);
}

TEST(TrickList, TheGrindThreeTimesLineCountsDownAnyOfTheElevenGrinds)
{
	Harness h;
	writeList(h, {T::TRICK_KICK_FLIP, T::TRICK_GRIND_3_TIMES});
	T c(3, true, false, 60000);
	const std::string grind = name(T::TRICK_GRIND_3_TIMES);
	EXPECT_EQ(grind + " x3", std::string(c.m_tricks[1]));
	// Drops the events of the construction, so that only the countdown's own line changes are
	// compared below.
	h.recorder.Clear();
	c.SendTrickCompleted(FIFTY_FIFTY);
	c.Update();
	c.Update(); // the line changes once
	c.SendTrickCompleted(BOARD_SLIDE);
	c.Update();
	// Two grinds take the line from x3 to x2 and x1. Three updates ran, yet only two events came,
	// because an update without a new grind sends none.
	EXPECT_EQ((std::vector<std::string>{grind + " x2", grind + " x1"}), h.recorder.Of(EventId::EvUpdateChallengeMove));
	EXPECT_FALSE(c.GetTrickCompleted(2));
	c.SendTrickCompleted(NOSE_MANUAL); // no grind
	c.SendTrickCompleted(TextId(5, 35));
	// The third grind completes the line at the report itself, with no update in between.
	EXPECT_TRUE(c.GetTrickCompleted(2));
}

TEST(TrickList, TimingOutWithNothingDoneShowsTheListAgain)
{
	Harness h;
	writeList(h, {T::TRICK_SHUV_IT});
	T c(3, true, true, 5000);
	h.recorder.Clear();
	// Reaching the limit exactly already counts as timed out.
	h.Advance(5000);
	c.Update();
	EXPECT_EQ((std::vector<int>{EventId::EvShowChallengeTrickList, EventId::EvTimer}), h.recorder.Ids());
	EXPECT_STREQ("T3:130", c.m_objectiveText);
	// IsCompleted tells that the challenge is over, not that it was won; m_result holds the
	// outcome.
	EXPECT_TRUE(c.IsCompleted());
	EXPECT_FALSE(c.m_result);
}

TEST(TrickList, AfterTheCaravanGrindTheEndWaitsForTheForeman)
{
	Harness h;
	// Challenge 10 reads its list from the cnst_move_ keys, which writeList does not write, so the
	// end mark is set by hand.
	h.constants["cnst_move_1"] = T::TRICK_GRIND_CARAVAN;
	h.constants["cnst_move_2"] = -1;
	T c(10, true, true, 60000);
	EXPECT_EQ(1, h.foremanResets);
	c.SendTrickCompleted(GENERIC_GRIND); // not grinded on the caravan
	EXPECT_EQ(0, c.m_nbTricksCompleted);
	// The same report is sent twice and only this flag differs, so it alone decides whether the
	// grind counts for the caravan.
	h.caravanGrinded = true;
	c.SendTrickCompleted(GENERIC_GRIND);
	c.Update();
	EXPECT_TRUE(c.m_result);
	EXPECT_EQ(1, h.caravanTriggers);
	// The win is already set and the caravan triggered once, but the challenge is not over until
	// the foreman is.
	EXPECT_FALSE(c.IsCompleted());
	h.foremanOver = true;
	EXPECT_TRUE(c.IsCompleted());
}

TEST(TrickList, KeyHintsFollowTheStanceAndLinesPastTheListAreEmpty)
{
	Harness h;
	writeList(h, {T::TRICK_KICK_FLIP});
	h.constants["kick_flip_reg_key_1"] = 0;   // "a"
	h.constants["kick_flip_reg_key_2"] = 6;   // "up"
	h.constants["kick_flip_goofy_key_1"] = 3; // "b"
	h.constants["kick_flip_goofy_key_2"] = 9; // "right"
	h.constants["kick_flip_goofy_desc"] = 1;
	h.constants["wlnd_move_2"] = -1;
	// Must be set before the construction, which sends the first key hints for the current stance.
	h.goofy = true;
	T c(3, true, false, 60000);
	std::vector<std::string> hints;
	for (const Captured& e : h.recorder.events)
		if (e.id == EventId::EvInitChallengeControls)
			hints.push_back(std::to_string(e.number) + ":" + e.text);
	// Lines 2 to 5 hold no trick: they get no hint, so the HUD keeps them empty.
	EXPECT_EQ((std::vector<std::string>{"1:b,right,T5:71"}), hints);
	h.recorder.Clear();
	// Passing false asks for the regular keys although the harness is still goofy.
	c.ShowDescription(1, false);
	EXPECT_EQ("a,up,T5:71", h.recorder.events.back().text);
	h.constants["kick_flip_reg_key_1"] = 42; // no such key picture
	c.ChangeLanguage();
	c.ShowDescription(1, false);
	// An unknown key number gives an empty name but keeps its comma, so the remaining parts stay
	// in their places.
	EXPECT_EQ(",up,T5:71", h.recorder.events.back().text);
}

TEST(Tutorial, StageTwoMarksBothTricksAndCompletesTheStepAtItsUpdates)
{
	Harness h;
	TutorialChallenge c(42);
	EXPECT_EQ(TutorialChallenge::TUTORIAL, c.m_type);
	// A tutorial stage has no running time: its start stays 0 and the timer is hidden.
	EXPECT_EQ(0u, c.m_nbStartTime);
	EXPECT_EQ(EventId::EvHideTimer, h.recorder.events.front().id);
	h.recorder.Clear();
	c.SendTrickCompleted(NOSE_GRAB);
	c.SendTrickCompleted(NOSE_GRAB);
	c.SendTrickCompleted(DOUBLE_SHUV_IT); // counts for the shuv-it
	std::vector<std::string> marked = h.recorder.Of(EventId::EvRemoveChallengeTrickList);
	EXPECT_EQ((std::vector<std::string>{"2", "1"}), marked);
	// Reporting the last trick only marks its line; the result and the tutorial step wait for
	// Update.
	EXPECT_FALSE(c.m_result);
	EXPECT_EQ(0, h.tutorialCompletions);
	c.Update();
	EXPECT_TRUE(c.m_result);
	EXPECT_TRUE(c.IsCompleted());
	EXPECT_EQ(1, h.tutorialCompletions);
	EXPECT_EQ((std::vector<std::string>{"sfx_", "_frt_"}), h.stoppedSounds);
	c.Update(); // until the driver ends it, each update of the finished stage completes it again
	EXPECT_EQ(2, h.tutorialCompletions);
	EXPECT_EQ((std::vector<std::string>{"sfx_", "_frt_", "sfx_", "_frt_"}), h.stoppedSounds);
	// Winning a tutorial stage writes no save, unlike a won trick list.
	EXPECT_TRUE(h.saves.empty());
}

TEST(Tutorial, OnlyTheStagesTrickLinesGetKeyHints)
{
	Harness h;
	// Reads the recorder each time it is called, so clearing the events first limits the answer to
	// what came afterwards.
	const auto hintedLines = [&h] {
		std::vector<int> lines;
		for (const Captured& e : h.recorder.events)
			if (e.id == EventId::EvInitChallengeControls)
				lines.push_back(e.number);
		return lines;
	};
	TutorialChallenge c(42); // two tricks: lines 3 to 5 are empty
	h.recorder.Clear();
	// Sends the hints anew, and again only for the lines that hold a trick.
	c.ChangeLanguage();
	EXPECT_EQ((std::vector<int>{1, 2}), hintedLines());
}

TEST(Tutorial, AnyGrindCompletesTheGrindStageAndTheMapStageIsWonAtOnce)
{
	Harness h;
	TutorialChallenge grind(44);
	grind.SendTrickCompleted(GENERIC_GRIND);
	grind.Update();
	EXPECT_TRUE(grind.m_result);
	TutorialChallenge map(45);
	// No trick is reported for this stage; a single update wins it.
	map.Update();
	EXPECT_TRUE(map.m_result);
	TutorialChallenge jump(41);
	jump.SendTrickCompleted(KICK_FLIP);
	jump.SendTrickCompleted(OLLIE);
	jump.Update();
	EXPECT_TRUE(jump.m_result);
	// The three stages share one harness, and each had a single update after its goal was met, so
	// each adds one completion.
	EXPECT_EQ(3, h.tutorialCompletions);
}

TEST(Tutorial, TheCheatHidesTheObjectivesAndCompletesTheStep)
{
	Harness h;
	TutorialChallenge c(43);
	h.recorder.Clear();
	EXPECT_FALSE(c.IsCompleted());
	c.m_bCheatWin = true;
	// No update runs here: with the flag set, the IsCompleted call itself sets the result, hides
	// the objectives and completes the step. It therefore has side effects and is called just once
	// after the flag.
	EXPECT_TRUE(c.IsCompleted());
	EXPECT_TRUE(c.m_result);
	EXPECT_EQ((std::vector<int>{EventId::EvHideObjectives}), h.recorder.Ids());
	EXPECT_EQ(1, h.tutorialCompletions);
}
} // namespace
