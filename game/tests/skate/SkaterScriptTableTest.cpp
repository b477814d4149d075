// The skater's full table of script functions as the automata reach it by index: every row answers with the
// kind of result it promises, and the challenge givers' list page, dialogs and unlock list behave as the
// automata fill them.
#include "challenge/ChallengeServices.h"
#include "core/Application.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "script/ScriptTestSupport.h"
#include "skate/SkaterTestLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

//! Records what the skater raises; answers the page query as the menu layer does.
struct EventLog : IEventReceiver
{
	std::vector<int> ids;
	std::vector<std::pair<int, int>> dialogs; // text id, portrait
	std::string dialogText;
	int shownTitle = 0, shownLastId = 0;
	std::pair<int, int> description{0, 0}; // text id, difficulty
	std::string previousBest;
	Skater* skater = nullptr;
	bool nextPage = false, prevPage = false;

	bool onEvent(const IEvent* event, const EventManager*) override
	{
		ids.push_back(event->getEventID());
		if (event->getEventID() == EventId::EvShowDialog)
		{
			const auto* dialog = static_cast<const EvShowDialog*>(event);
			dialogs.emplace_back(dialog->m_textId, dialog->m_imageId);
			dialogText = dialog->m_textStr ? dialog->m_textStr : "";
		}
		if (event->getEventID() == EventId::EvShowChallenge)
		{
			const auto* page = static_cast<const EvShowChallenge*>(event);
			shownTitle = page->titleId;
			shownLastId = page->challengeId[3];
		}
		if (event->getEventID() == EventId::EvShowChallengeDesc)
		{
			const auto* desc = static_cast<const EvShowChallengeDesc*>(event);
			description = {desc->desc, desc->difficulty};
			previousBest = desc->previousscore ? desc->previousscore : "(null)";
		}
		if (event->getEventID() == EventId::EvShowGetPages && skater)
			skater->SetChallengePages(nextPage, prevPage);
		return true;
	}
};

class SkaterScriptTable : public ::testing::Test
{
protected:
	void SetUp() override
	{
		services.bus = &bus;
		services.character = 2;
		services.install();
		level.AddFloor();
		skater = level.Spawn(btVector3(0, 0, 0));
		log.skater = skater.get();
		for (int id : {EventId::EvShowDialog, EventId::EvShowPrevPage, EventId::EvShowNextPage, EventId::EvShowGetPages,
		               EventId::EvShowChallenge, EventId::EvShowChallengeDesc})
			bus.attach(id, &log);
	}
	void TearDown() override
	{
		skater.reset();
		bus.clearEvents();
	}
	std::vector<Token> call(const char* name, std::vector<Token> args = {}) { return callFunction(*skater, name, args); }
	static Token n(float value) { return Token::Number(value); }

	TestServices services;
	EventManager bus;
	EventLog log;
	TestLevel level;
	std::unique_ptr<Skater> skater;
};

TEST_F(SkaterScriptTable, EveryIndexReachesItsRowAndPushesWhatTheRowReturns)
{
	// The rows that answer, by index: the text rows push a string, the others a number; the rest push nothing.
	const std::set<int> numbers = {2,  6,  7,  8,  9,  10, 12, 13, 15, 20, 21, 23, 24, 34, 35, 36, 37, 38, 39,
	                               40, 41, 42, 45, 46, 47, 48, 54, 56, 60, 62, 64, 65, 68, 69, 73, 77, 79, 80,
	                               81, 82, 83, 84, 86, 87, 88, 92, 94, 95, 96, 99};
	const std::set<int> texts = {78, 85};
	ASSERT_EQ(std::size(Skater::s_functions), 100u);
	for (int row = 0; row < 100; ++row)
	{
		CallFunc nothing;
		const int depth = skater->m_paramStack.Count();
		skater->FunctionCall(nothing, skater->m_firstFunctionIdx + row);
		const int pushed = skater->m_paramStack.Count() - depth;
		const bool answers = numbers.count(row) || texts.count(row);
		ASSERT_EQ(pushed, answers ? 1 : 0) << "row " << row << " " << Skater::s_functions[row].m_name;
		if (answers)
		{
			EXPECT_EQ(skater->m_paramStack.elems[depth].IsNumber(), numbers.count(row) == 1)
				<< "row " << row << " " << Skater::s_functions[row].m_name;
		}
		skater->m_paramStack.elemCount = depth;
	}
	// The automata find the rows by these names at these places.
	const struct
	{
		int row;
		const char* name;
	} named[] = {{0, "Skaterdummy_fn"}, {1, "PlayAnim"}, {49, "ShowDialog"}, {70, "SetUnlockable"},
	             {76, "ResetPlayer"}, {93, "WallCollisionEndSpeedChange"}, {99, "CanJump"}};
	for (const auto& c : named)
		EXPECT_STREQ(Skater::s_functions[c.row].m_name, c.name);
}

TEST_F(SkaterScriptTable, TheListPageHoldsFourRowsAndASelectionWithinThem)
{
	skater->m_isChallengeCompleted[7] = true;
	call("AddChallengeTitle", {n(0x30001)});
	for (int id : {7, 8, 9, 10, 11}) // the fifth row does not fit the page
		call("AddChallengeField", {n(100.0f + id), n(2), n(static_cast<float>(id))});
	EXPECT_EQ(skater->m_challengesObj.size, 4);
	EXPECT_TRUE(skater->m_challengesObj.done[0]);
	EXPECT_FALSE(skater->m_challengesObj.done[1]);
	EXPECT_EQ(skater->m_challengesObj.title[3], 110);

	const struct
	{
		int selected, id;
	} selections[] = {{-1, -1}, {0, 7}, {3, 10}, {4, -1}, {99, -1}};
	for (const auto& c : selections)
	{
		skater->m_selectedCallengeId = c.selected;
		EXPECT_EQ(numberResult(call("GetSelectedChallengeId")), c.id) << c.selected;
	}

	call("ShowChallenge");
	EXPECT_EQ(log.shownTitle, 0x30001);
	EXPECT_EQ(log.shownLastId, 10);
	EXPECT_TRUE(skater->m_isInChallengeDialog);

	// Closing the page empties it, leaves the dialogues and forgets the camera the givers turned to.
	skater->m_isInDialog = true;
	skater->m_cameraPosition = zaz::core::vector3df(1, 2, 3);
	call("ResetChallenge");
	EXPECT_EQ(skater->m_challengesObj.size, 0);
	EXPECT_EQ(skater->m_challengesObj.chalId[3], -1);
	EXPECT_FALSE(skater->m_isInChallengeDialog);
	EXPECT_FALSE(skater->m_isInDialog);
	EXPECT_EQ(skater->GetCameraPosition(), zaz::core::vector3df());

	// Numbers past the integers are saturated, and not a number is 0, as every script number made an integer.
	call("ResetChallenge");
	call("AddChallengeField", {n(1e30f), n(std::nanf("")), n(-1e30f)});
	EXPECT_EQ(skater->m_challengesObj.title[0], INT32_MAX);
	EXPECT_EQ(skater->m_challengesObj.difficulty[0], 0);
	EXPECT_EQ(skater->m_challengesObj.chalId[0], INT32_MIN);
	EXPECT_FALSE(skater->m_challengesObj.done[0]);

	// A completion flag past the saved ones is not read.
	call("AddChallengeTitle", {n(1)});
	call("ResetChallenge");
	call("AddChallengeField", {n(1), n(1), n(46)});
	EXPECT_FALSE(skater->m_challengesObj.done[0]);
	EXPECT_EQ(skater->m_challengesObj.size, 1);
	EXPECT_EQ(skater->m_selectedCallengeId, -1);
}

TEST_F(SkaterScriptTable, AChallengesDescriptionShowsItsBestTimeOrScore)
{
	const ChallengeServices previous = ChallengeServices::Get();
	ChallengeServices c = previous;
	c.storedValue = [](int id) -> zaz::u32 { return id == 7 ? 754000 : id == 8 ? 12345 : 0; };
	c.text = [](int id) -> const char* {
		return id == 3 * 65536 + 209 ? "Best time" : id == 3 * 65536 + 208 ? "Best score" : "?";
	};
	c.formatNumber = [](int value) { return "<" + std::to_string(value) + ">"; };
	ChallengeServices::Set(c);
	Application& app = Application::GetInstance();
	app.m_challengeValues[7].type = 1; // a time, in ms
	app.m_challengeValues[8].type = 0; // a score
	for (int id : {7, 8, 9})
		call("AddChallengeField", {n(100), n(static_cast<float>(id - 5)), n(static_cast<float>(id))});
	const struct
	{
		int row;
		const char* line;
		int difficulty;
	} cases[] = {{0, "Best time: 12:34", 2}, {1, "Best score: <12345>", 3}, {2, "", 4}, {-1, "", 0}};
	for (const auto& r : cases)
	{
		skater->m_selectedCallengeId = r.row;
		call("ShowChallengeDescription", {n(0x30077)});
		EXPECT_EQ(log.previousBest, r.line) << r.row;
		EXPECT_EQ(log.description, std::make_pair(0x30077, r.difficulty)) << r.row;
	}
	app.m_challengeValues[7] = app.m_challengeValues[8] = ChallengeValue{};
	ChallengeServices::Set(previous);
}

TEST_F(SkaterScriptTable, DialogsShowTheSpeakersPortrait)
{
	const struct
	{
		std::vector<Token> args;
		int text, portrait; // text -1: no dialog
	} cases[] = {
		{{}, -1, 0},
		{{n(-1), n(4)}, -1, 0},
		{{n(0x50018)}, 0x50018, 2},             // the current character speaks
		{{n(12), n(5)}, 12, 5},                 // another speaker
		{{n(12), n(2), n(6)}, 12, 6},           // the player's own character: the third portrait
		{{n(12), n(2)}, 12, 2},                 // ... which defaults to the current character
	};
	for (const auto& c : cases)
	{
		log.dialogs.clear();
		call("ShowDialog", c.args);
		if (c.text == -1)
		{
			EXPECT_TRUE(log.dialogs.empty());
			continue;
		}
		ASSERT_EQ(log.dialogs.size(), 1u);
		EXPECT_EQ(log.dialogs[0], std::make_pair(c.text, c.portrait));
	}
	log.dialogs.clear();
	call("ShowDialogStr");
	EXPECT_TRUE(log.dialogs.empty());
	call("ShowDialogStr", {Token::String("Hey!"), n(3)});
	ASSERT_EQ(log.dialogs.size(), 1u);
	EXPECT_EQ(log.dialogs[0].second, 3);
	EXPECT_EQ(log.dialogText, "Hey!");
}

TEST_F(SkaterScriptTable, PagesAreAskedOfTheMenuLayer)
{
	log.nextPage = true;
	EXPECT_EQ(numberResult(call("HasChallengeNextPage")), 1.0f);
	EXPECT_EQ(numberResult(call("HasChallengePrevPage")), 0.0f);
	log.nextPage = false, log.prevPage = true;
	EXPECT_EQ(numberResult(call("HasChallengeNextPage")), 0.0f);
	EXPECT_EQ(numberResult(call("HasChallengePrevPage")), 1.0f);
	log.ids.clear();
	call("GotoChallengeNextPage");
	call("GotoChallengePrevPage");
	EXPECT_EQ(log.ids, (std::vector<int>{EventId::EvShowNextPage, EventId::EvShowPrevPage}));

	call("SetIsInChallenge");
	EXPECT_EQ(numberResult(call("GetIsInChallenge")), 1.0f);
	call("ResetIsInChallenge");
	EXPECT_EQ(numberResult(call("GetIsInChallenge")), 0.0f);
}

TEST_F(SkaterScriptTable, UnlocksNameAnItemByItsKit)
{
	for (int element = 0; element < Gear::MAX_ELEMENTS; ++element)
		skater->m_gear.m_elements[Gear::DECK][element].m_kitId = -1;
	skater->m_gear.m_elements[Gear::DECK][3].m_kitId = 7;
	skater->m_gear.m_elements[Gear::DECK][4].m_kitId = 0;
	skater->m_gear.m_elements[Gear::DECK][5].m_kitId = 7;
	skater->m_gear.m_currentId[Gear::DECK] = 6;
	skater->m_gear.m_currentId[Gear::TRUCK] = 2;
	const struct
	{
		std::vector<Token> args;
		int type, id; // type -2: nothing added
	} cases[] = {
		{{Token::String("deck"), n(7)}, Gear::DECK, 3},    // the first item of that kit
		{{Token::String("deck"), n(263)}, Gear::DECK, 3},  // compared as a signed byte
		{{Token::String("truck"), n(9)}, Gear::TRUCK, 2},  // no such kit: the chosen truck
		{{Token::String("deck"), n(-1)}, Gear::DECK, 0},   // -1, the kit of items without one: the first of them
		{{Token::String("deck"), n(0)}, Gear::DECK, 4},
		{{Token::String("deck"), n(1e30f)}, Gear::DECK, 6},  // past the integers: no kit, the chosen deck
		{{Token::String("deck"), n(-1e30f)}, Gear::DECK, 6},
		{{Token::String("deck"), n(std::nanf(""))}, Gear::DECK, 6},
		{{Token::String("generic_characters")}, -1, 0},
		{{Token::String("hat"), n(1)}, -2, 0},
		{{}, -2, 0},
	};
	for (const auto& c : cases)
	{
		skater->m_unlockables.clear();
		call("SetUnlockable", c.args);
		if (c.type == -2)
		{
			EXPECT_TRUE(skater->m_unlockables.empty());
			continue;
		}
		ASSERT_EQ(skater->m_unlockables.size(), 1u);
		EXPECT_EQ(skater->m_unlockables[0].m_type, c.type);
		EXPECT_EQ(skater->m_unlockables[0].m_id, c.id);
		EXPECT_FALSE(skater->m_unlockables[0].m_justUnlocked);
	}
	call("SetUnlockable", {Token::String("wheels"), n(0)});
	call("SetUnlockable", {Token::String("deck"), n(0)});
	EXPECT_EQ(numberResult(call("HasUnlockedItem")), 0.0f);
	skater->m_unlockables[1].m_justUnlocked = true;
	EXPECT_EQ(numberResult(call("HasUnlockedItem")), 1.0f);
}
TEST_F(SkaterScriptTable, AChallengesGlowingObjectsShowByTheLevelsCount)
{
	auto shown = [&] {
		std::vector<int> glows;
		for (int glow = 0; glow < IWorldSkater::GLOW_SLOTS; ++glow)
			if (skater->m_ChallengeVisibility[glow])
				glows.push_back(glow);
		return glows;
	};
	skater->m_numChallengeVisibleObjects[3] = 2;
	skater->m_challengeId = 3;
	call("SetChallengeArea");
	EXPECT_EQ(shown(), (std::vector<int>{1, 2}));

	// Challenge ids and glow numbers from the level that lie outside the tables change nothing.
	for (int id : {-5, IWorldSkater::CHALLENGE_RECORDS, 1000})
	{
		skater->m_challengeId = id;
		call("SetChallengeArea");
		skater->SetGlowVisible(id, true);
	}
	EXPECT_EQ(shown(), (std::vector<int>{1, 2}));

	// A refresh shows them only when asked, once.
	skater->SetChallengeObjectsVisible(3, false);
	skater->m_challengeId = 3;
	skater->RefreshChallengeVisibility();
	EXPECT_TRUE(shown().empty());
	skater->m_bRefreshChallengeVisibility = true;
	skater->RefreshChallengeVisibility();
	EXPECT_EQ(shown(), (std::vector<int>{1, 2}));
	EXPECT_FALSE(skater->m_bRefreshChallengeVisibility);
}
} // namespace
