// The challenge and tutorial windows: dialog pages measured in the movie's real text field, the selection
// and trick-list screens, the timer, localized formats, and the commands of the windows' buttons.
#include "hud/HudTestSupport.h"

#include "hud/HudEventRouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace hud_test;

namespace
{
// Each test starts with a built HUD and an empty event log. Movie calls, game calls and bus events
// go to three separate logs, and take() hands one over and empties it, so an expected list covers
// what happened since the last take() on that log.
class HudChallenge : public HudTest
{
protected:
	void SetUp() override
	{
		HudTest::SetUp();
		makeHud();
		bus.raise(EvHideScore()); // applies the log's subscriptions
		events.take();
	}
	void TearDown() override
	{
		// The language lives in the application singleton, so a test that ends on language 5 would
		// pass it on to the next one if it were not put back here.
		Application::GetInstance().m_gameLanguage = 0;
		HudTest::TearDown();
	}

	//! "w001 w002 ... w<count>".
	static std::string words(int count)
	{
		// Each word is four characters, so a text of n words has 5n - 1: 199 for 40 words, 1999
		// for 400. The zero padding keeps that true up to 999, and the numbers make a lost or
		// repeated word visible.
		std::ostringstream s;
		for (int i = 1; i <= count; ++i)
		{
			char word[8];
			snprintf(word, sizeof word, "w%03d", i);
			s << (i > 1 ? " " : "") << word;
		}
		return s.str();
	}

	static bool endsWith(const std::string& s, const std::string& tail)
	{
		// The size is tested first because the subtraction is unsigned and would wrap for a string
		// shorter than the tail.
		return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
	}
};
} // namespace

TEST_F(HudChallenge, ADialogIsPagedToFitItsTextField)
{
	const std::string text = words(40);
	// Paging is state kept in the HUD between calls, so a new text needs a reset first. In the
	// calls below the third argument moves a page forward and the fourth a page back; with both
	// false the page is shown without moving.
	hud->ResetChallengeText();
	EXPECT_EQ(hud->ShowChallengeText(text.c_str(), 0, false, false), HudMenu::CHALLENGE_NEXT);
	const std::string first = hud->member("dialog_txt");
	ASSERT_TRUE(endsWith(first, " ...")) << first;
	// Only the three dots are left out of the comparison. The space before them belongs to the
	// text, being the separator after the page's last word.
	ASSERT_EQ(text.compare(0, first.size() - 3, first, 0, first.size() - 3), 0) << "the page is the text's start";

	// Page by page, each starts with the word that overflowed the one before; together they are the text.
	std::string joined = first.substr(0, first.size() - 3);
	int flags = HudMenu::CHALLENGE_NEXT;
	int pages = 1;
	// Each page keeps its trailing space when it is joined, so the pages put together must give
	// the text back byte for byte, with no separator added or lost.
	while (flags & HudMenu::CHALLENGE_NEXT)
	{
		flags = hud->ShowChallengeText(text.c_str(), 0, true, false);
		EXPECT_TRUE(flags & HudMenu::CHALLENGE_PREV);
		const std::string page = hud->member("dialog_txt");
		const bool more = flags & HudMenu::CHALLENGE_NEXT;
		EXPECT_EQ(endsWith(page, " ..."), more) << page;
		joined += more ? page.substr(0, page.size() - 3) : page;
		// This also bounds the loop: if the next flag failed to clear, the test would stop when
		// the count reached nine.
		ASSERT_LT(++pages, 9);
	}
	// At least three pages are needed for the loop to have crossed a middle page, one with
	// neighbours on both sides.
	EXPECT_GT(pages, 2);
	EXPECT_EQ(joined, text);
	EXPECT_TRUE(hud->m_maxPage);

	EXPECT_EQ(hud->ShowChallengeText(text.c_str(), 0, true, false) & HudMenu::CHALLENGE_NEXT, 0) << "no page past the last";
	// Back on a measured page, its recorded end cuts it.
	flags = hud->ShowChallengeText(text.c_str(), 0, false, true);
	EXPECT_EQ(flags, HudMenu::CHALLENGE_PREV);
	EXPECT_FALSE(hud->member("dialog_txt").empty());
	// The page number counts from zero, so the loop ends on the first page. A page reached by
	// going back is cut at its recorded end and gets no dots, unlike when it was first shown.
	while (hud->m_challengePageNum > 0)
		hud->ShowChallengeText(text.c_str(), 0, false, true);
	EXPECT_EQ(hud->member("dialog_txt"), first.substr(0, first.size() - 3)) << "the first page again, to its recorded end";
}

TEST_F(HudChallenge, ADialogOfMoreThanEightPagesStopsAtTheLastItCanRecord)
{
	const std::string text = words(400);
	hud->ResetChallengeText();
	int flags = hud->ShowChallengeText(text.c_str(), 0, false, false);
	int shown = 1;
	// The limit of 50 only keeps a flag that stays set from hanging the test; the count expected
	// below is far smaller.
	while ((flags & HudMenu::CHALLENGE_NEXT) && shown < 50)
	{
		flags = hud->ShowChallengeText(text.c_str(), 0, true, false);
		++shown;
	}
	EXPECT_EQ(shown, HudMenu::DIALOG_PAGES);
	EXPECT_EQ(hud->m_challengePageNum, HudMenu::DIALOG_PAGES - 1);
	EXPECT_TRUE(endsWith(hud->member("dialog_txt"), "...")) << "the rest of the text is cut";
	// Going back relies on these recorded ends, so each page before the last must have a positive
	// one. The last page has no page after it and is left out.
	for (int page = 0; page < HudMenu::DIALOG_PAGES - 1; ++page)
		EXPECT_GT(hud->m_challengePagePositions[page], 0) << page;
}

TEST_F(HudChallenge, ShortTextsEmptyWordsAndJapaneseAreShownWhole)
{
	// A double space makes an empty word of length 0, which must not be taken for the end of the
	// text. In language 5 a space does not separate words, so the long third text is one single
	// word and stays on one page.
	const struct
	{
		int language;
		const char* text;
	} cases[] = {
		{0, "Skate on."},
		{0, "two  spaces  do not end it"},
		{5, "\xE3\x81\x82\xE3\x81\x84 long long long long long long long long long long long long long long long long"},
		{0, ""},
	};
	for (const auto& c : cases)
	{
		Application::GetInstance().m_gameLanguage = c.language;
		hud->ResetChallengeText();
		// A result of 0 means neither a next nor a previous page, and the last page counts as
		// reached on the first call.
		EXPECT_EQ(hud->ShowChallengeText(c.text, 0, false, false), 0) << c.text;
		EXPECT_EQ(hud->member("dialog_txt"), c.text);
		EXPECT_TRUE(hud->m_maxPage);
	}
}

TEST_F(HudChallenge, AFirstWordTallerThanTheFieldStillLeadsItsPage)
{
	// One word that the field wraps over more lines than it shows, then more words.
	const std::string tall(400, 'x');
	const std::string text = tall + " and the rest";
	hud->ResetChallengeText();
	// A word too tall for the field is still placed when it is the first on its page. Leaving it
	// for the next page would give an empty page and the same word again, without end.
	EXPECT_EQ(hud->ShowChallengeText(text.c_str(), 0, false, false), HudMenu::CHALLENGE_NEXT);
	EXPECT_EQ(hud->member("dialog_txt"), tall + " ...");
	EXPECT_EQ(hud->ShowChallengeText(text.c_str(), 0, true, false), HudMenu::CHALLENGE_PREV);
	EXPECT_EQ(hud->member("dialog_txt"), "and the rest");

	// A word longer than a whole page is cut at the page's size.
	const std::string huge(3000, 'y');
	hud->ResetChallengeText();
	// The remainder of the 3000 bytes is dropped, not carried over: the result is 0, so no next
	// page is offered.
	EXPECT_EQ(hud->ShowChallengeText(huge.c_str(), 0, false, false), 0);
	EXPECT_EQ(hud->member("dialog_txt"), std::string(HudMenu::DIALOG_PAGE_BYTES - 4, 'y'));
}

TEST_F(HudChallenge, TheNextWordIsMeasuredToItsSeparator)
{
	const struct
	{
		int language;
		const char* text;
		// The plain length when a separator follows, the length plus 1000 when the word ends the
		// text, and -1 when nothing is left. "abc" alone gives 1003, while a leading space gives
		// an empty word, 0.
		int length;
	} cases[] = {{0, "abc def", 3}, {0, "abc", 1003}, {0, "", -1}, {0, " abc", 0}, {5, "ab cd\x11" "e", 5}, {5, "ab cd", 1005}};
	// Language 5 separates words at byte 0x11 and not at a space: "ab cd" followed by that byte
	// measures 5, and without it 1005. The literal is split after the escape because the following
	// e is a hex digit and would be read into it.
	for (const auto& c : cases)
	{
		Application::GetInstance().m_gameLanguage = c.language;
		EXPECT_EQ(hud->getNextWordLength(c.text), c.length) << c.text;
	}
}

TEST_F(HudChallenge, TheSelectionScreenSendsThePresentChallengesByPosition)
{
	// The movie joins an argument list ordered by the element names as text ("10" before "2").
	const auto joined = [](const std::vector<std::string>& values) {
		// With 13 values the names sort as 0, 1, 10, 11, 12, 2 and so on, so the fourth
		// challenge's title, number 10, comes third in the joined text.
		std::vector<std::pair<std::string, std::string>> named;
		for (size_t i = 0; i < values.size(); ++i)
			named.emplace_back(std::to_string(i), values[i]);
		std::sort(named.begin(), named.end());
		std::string out;
		for (const auto& n : named)
			out += (out.empty() ? "" : ",") + n.second;
		return out;
	};
	int difficulties[4] = {0, 1, 2, 1};
	bool done[4] = {false, true, false, true};
	int ids[4] = {6, 2, 3, 4};
	const struct
	{
		// A title of 0 marks a missing challenge. The ids are 131072 plus a string number, so
		// 131080 shows as "menu8". Missing challenges after the last present one are not sent at
		// all.
		int titles[4];
		int gameType;
		// In game type 2 the first challenge reads "disabled" until this is set; in type 1 it
		// keeps its difficulty either way.
		bool valveDone;
		std::vector<std::string> values;
	} cases[] = {
		{{131080, 0, 0, 0}, 2, false, {"menu10", "menu8", "disabled", "false"}},
		{{131080, 0, 0, 0}, 2, true, {"menu10", "menu8", "easy", "false"}},
		{{131080, 0, 0, 0}, 1, false, {"menu10", "menu8", "easy", "false"}},
		{{131080, 131081, 131082, 131083},
		 1,
		 false,
		 {"menu10", "menu8", "easy", "false", "menu9", "med", "true", "menu10", "hard", "false", "menu11", "med", "true"}},
		// A missing challenge in the middle keeps its place and does not drop the last one.
		{{131080, 0, 131082, 0}, 1, false, {"menu10", "menu8", "easy", "false", "", "med", "true", "menu10", "hard", "false"}},
	};
	// The copy is not const, so its titles can be passed as a plain int array, like the other
	// three arguments.
	for (auto c : cases)
	{
		fake.world.m_gameType = c.gameType;
		fake.skater.m_valveChallengeCompleted = c.valveDone;
		hud->ShowChallenge(131082, c.titles, difficulties, done, ids);
		EXPECT_EQ(hud->take(), (std::vector<std::string>{echo("call_challenge_scr1", joined(c.values)), "init_moveList:"}));
		EXPECT_FALSE(hud->m_bControlsVisible);
	}
}

TEST_F(HudChallenge, TrickListLinesFlipToTheirControlHints)
{
	// Five fixed rows; the empty ones are not sent to the movie.
	const char rows[5][128] = {"ollie", "kickflip", "", "", ""};
	hud->ShowChallengeTricks(rows, true);
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"init_chal_tricklist:", "init_moveList:", "create_tricklist:ollie,kickflip"}));
	hud->ShowInitChallengeControls(2, "A", "", "press A");
	hud->ShowInitChallengeControls(2, "A", "", "press A");
	hud->ShowInitChallengeControls(9, "A", "B", "out of range");
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"switch_controls:2,A,null,press A", "switch_move:2,kickflip"}));

	fake.challenge = IHudGame::TYPE_TUTORIAL;
	fake.completed[1] = true;
	hud->RefreshChallengeTricks();
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"create_tricklist:ollie,kickflip", "move_done_tricklist:2"}));
}

TEST_F(HudChallenge, TheTimerShowsMinutesAndSecondsOnlyWhileShown)
{
	// Minutes are not padded, seconds are, and a negative time shows as zero.
	const struct
	{
		int seconds;
		const char* text;
	} cases[] = {{75, "1:15"}, {0, "0:00"}, {600, "10:00"}, {-5, "0:00"}};
	for (const auto& c : cases)
		EXPECT_STREQ(TimerToString(c.seconds), c.text) << c.seconds;

	hud->ShowTimer(true);
	// Showing a timer that is already shown sends nothing more to the movie.
	hud->ShowTimer(true);
	EXPECT_EQ(hud->take(), std::vector<std::string>{"show_timer:"});
	// Setting the time only stores it; the next Update writes the text and tells the movie to
	// fetch it.
	hud->setTimer(75);
	hud->Update();
	EXPECT_EQ(hud->member("timerValue"), "1:15");
	hud->setTimer(-1);
	hud->Update();
	EXPECT_EQ(hud->member("timerValue"), "0:00");
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"push_timer:", "push_timer:"}));
	hud->ShowTimer(false);
	hud->take();
	hud->Update();
	EXPECT_TRUE(hud->take().empty());
}

TEST_F(HudChallenge, LocalizedFormatsTakeOneValueAndNothingElse)
{
	// Only the first %d or %s takes the value and %% becomes one percent sign. Other sequences
	// stay as plain text, so a translated string with a stray %n or a second %s cannot ask for an
	// argument that was not given.
	const struct
	{
		const char* format;
		const char* value;
		const char* result;
	} cases[] = {
		{"Best: %d pts", "120", "Best: 120 pts"}, {"Go to %s now", "beach", "Go to beach now"},
		{"%d%% done %n %x %s", "7", "7% done %n %x %s"}, {"no value", "1", "no value"}, {"ends in %", "1", "ends in %"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(FormatWithOneValue(c.format, c.value), c.result) << c.format;

	hud->ShowChallengeBtn(131084, 28, 120);
	EXPECT_EQ(hud->member("prev_result"), "Go to 120 now");
	hud->OnFSCommand("Display_string", "beach");
	EXPECT_EQ(hud->member("destination"), "Go to area33 now");
	hud->OnFSCommand("Display_string", "moon");
	EXPECT_EQ(hud->member("destination"), "Go to moon now") << "an unknown area is named as it came";
}

// The HUD draws its text fields over everything while it plays, the reward and trophy pop-ups included; the
// challenge selection shows its own texts in place, and starting or leaving the challenge turns the buffering
// back on.
TEST_F(HudChallenge, TextBufferingIsOffOnlyWhileTheChallengeSelectionShows)
{
	ASSERT_NE(hud->fx(), nullptr);
	EXPECT_TRUE(hud->fx()->IsTextBufferingEnabled()) << "on from the start";
	hud->ShowUnlockedItem(-1, 0);
	hud->ShowUnlockedTrophy(3);
	EXPECT_TRUE(hud->fx()->IsTextBufferingEnabled()) << "under the pop-ups";
	hud->HideUnlockedItem();
	hud->HideUnlockedTrophy();
	EXPECT_TRUE(hud->fx()->IsTextBufferingEnabled());
	int titles[4] = {131080, 0, 0, 0}, difficulties[4] = {0, 0, 0, 0}, ids[4] = {2, 0, 0, 0};
	bool done[4] = {};
	hud->ShowChallenge(131082, titles, difficulties, done, ids);
	EXPECT_FALSE(hud->fx()->IsTextBufferingEnabled());
	// Both ways out of the selection are tried, and it has to be opened again in between because
	// starting the challenge has already turned the buffering on.
	hud->OnFSCommand("start_challenge", "");
	EXPECT_TRUE(hud->fx()->IsTextBufferingEnabled());
	hud->ShowChallenge(131082, titles, difficulties, done, ids);
	hud->OnFSCommand("exit", "");
	EXPECT_TRUE(hud->fx()->IsTextBufferingEnabled());
}

TEST_F(HudChallenge, TheWindowsButtonsDriveTheChallenge)
{
	hud->OnFSCommand("chal_selected", "12");
	EXPECT_EQ(fake.skater.m_selectedCallengeId, 12);
	EXPECT_EQ(hud->take(), std::vector<std::string>{"hide_chal_scr1:"});

	// A button touched while the skater waits in challenge respawn only unblocks it.
	fake.skater.m_respawnChallenge = true;
	hud->m_challengeSelectionSelected = true;
	// The choice of 12 has to survive this touch: the command is spent on ending the respawn, and
	// its argument 3 is ignored.
	hud->OnFSCommand("chal_selected", "3");
	EXPECT_EQ(fake.skater.m_selectedCallengeId, 12);
	EXPECT_FALSE(fake.skater.m_respawnChallenge);
	EXPECT_TRUE(fake.skater.m_blockedKeyPress);

	hud->OnFSCommand("start_challenge", "");
	EXPECT_EQ(fake.take(), (std::vector<std::string>{"StartChallenge", "NPCFX npc_fx_reapare", "ChallengeRespawn 0"}));

	// Exit works in two steps. Challenge 12 is still chosen, so the first one goes back to the
	// selection and resets the id to -1; only then does the second one leave the screen. The
	// capitals show that command names ignore case.
	hud->OnFSCommand("exit", "");
	EXPECT_EQ(fake.take(), (std::vector<std::string>{"ResetChallenge", "LoadAutomat PlayerStartChallenge.graphml"}))
		<< "with a challenge chosen, exit leaves its description";
	EXPECT_EQ(fake.skater.m_selectedCallengeId, -1);
	EXPECT_EQ(events.take(), std::vector<std::string>{"event 50"});
	hud->take();
	hud->OnFSCommand("EXIT", "");
	EXPECT_EQ(fake.take(), (std::vector<std::string>{"ResetChallenge", "ResetCameraPos", "SetCameraAnim ''",
	                                                 "LoadAutomat Player.graphml", "NPCFX npc_fx_reapare"}));
	EXPECT_EQ(events.take(), std::vector<std::string>{"event 49"});
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"hide_chal_scr1:", "exit_challenge_screen:"}));

	hud->OnFSCommand("switch_moveList", "2");
	fake.challenge = IHudGame::TYPE_TRICK_LIST;
	hud->OnFSCommand("switch_moveList", "2");
	fake.completed[2] = true;
	hud->OnFSCommand("switch_moveList", "3");
	EXPECT_EQ(fake.take(), std::vector<std::string>{"SetChallengeTrickDesc 2"}) << "no challenge, or a done line: nothing";

	// The command only sets a flag. The challenge is taken down in the next Update, which is why
	// the game's calls are read after it.
	hud->OnFSCommand("exitChallenge", "TRUE");
	EXPECT_TRUE(hud->m_bCancelChallenge);
	hud->Update();
	EXPECT_EQ(fake.take(), (std::vector<std::string>{"deinitChallenge", "StopCaravanShaking"}));
	EXPECT_EQ(events.take(), (std::vector<std::string>{"released 0 0", "event 49", "event 45", "event 36", "event 41"}));
	EXPECT_TRUE(fake.skater.m_canStartShacking);

	fake.skater.m_bNeedDisplayLeaveTutorial = true;
	hud->take();
	hud->Update();
	EXPECT_EQ(hud->take(), std::vector<std::string>{"DisplayLeaveTutorial:"});
	EXPECT_TRUE(fake.skater.m_bDisplayingLeaveTutorial);

	hud->OnFSCommand("freezeTut", "true");
	EXPECT_TRUE(hud->m_isPaused);
	EXPECT_TRUE(fake.skater.m_tutorialPress);
	EXPECT_EQ(fake.take(), (std::vector<std::string>{"goToFirstTutorialBox", "resetForTutorial"}));
	hud->OnFSCommand("exitTutorial", "true");
	hud->OnFSCommand("skip", "");
	EXPECT_EQ(fake.take(), (std::vector<std::string>{"LeaveTutorial 1", "SkipTutorial"}));
}

TEST_F(HudChallenge, ADialogOpenedByTheGameStartsOnItsFirstPage)
{
	const std::string text = words(40);
	// The router must exist before the dialog event is raised, since it is what turns dialog
	// events into pages.
	HudEventRouter router(*hud, bus);
	bus.raise(EvShowDialog(0, 2, text.c_str()));
	EXPECT_EQ(router.GetDialogPageFlags(), HudMenu::CHALLENGE_NEXT) << "no page before the first";
	const std::string first = hud->member("dialog_txt");
	EXPECT_EQ(text.compare(0, 4, first, 0, 4), 0) << first;
	EXPECT_EQ(hud->member("narrator"), "viz");
	bus.raise(EvShowNextPage());
	EXPECT_EQ(router.GetDialogPageFlags(), HudMenu::CHALLENGE_PREV | HudMenu::CHALLENGE_NEXT);
	EXPECT_NE(hud->member("dialog_txt"), first);
	bus.raise(EvShowPrevPage());
	EXPECT_EQ(router.GetDialogPageFlags(), HudMenu::CHALLENGE_NEXT);
	// The page keeps its trailing space but not its dots when it is gone back to, so adding three
	// dots gives the text of the first showing.
	EXPECT_EQ(hud->member("dialog_txt") + "...", first) << "the first page again, whole";
}
