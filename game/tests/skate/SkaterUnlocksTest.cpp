// Unlocks of a run: the listed items not yet owned are unlocked (and stay listed to be shown), owned ones
// are dropped, whole collections earn their trophies, and the skater's progress is written into the
// character's record without touching its stance or tutorial flag.
#include "challenge/ChallengeServices.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "script/ScriptTestSupport.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterTestLevel.h"
#include "skate/StrPos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;
using Status = Gear::GearElement;

struct ShownItems : IEventReceiver
{
	std::vector<std::pair<int, int>> shown;
	int hidden = 0;
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		if (event->getEventID() == EventId::EvShowUnlockedItem)
		{
			const auto* item = static_cast<const EvShowUnlockedItem*>(event);
			shown.emplace_back(item->m_itemType, item->m_itemId);
		}
		else
			++hidden;
		return true;
	}
};

class SkaterUnlocks : public ::testing::Test
{
protected:
	void SetUp() override
	{
		services.bus = &bus;
		services.install();
		SkaterServices hooks = SkaterServices::Get();
		hooks.genericCharacter = [this](int i) { return i >= 0 && i < 2 ? &generic[i] : nullptr; };
		hooks.saveGenericCharacters = [this] { ++genericSaves; };
		hooks.unlockTrophy = [this](int id) { trophies.push_back(id); };
		SkaterServices::Set(hooks);
		bus.attach(EventId::EvShowUnlockedItem, &items);
		bus.attach(EventId::EvHideUnlockedItem, &items);
		level.AddFloor();
		skater = level.Spawn(btVector3(0, 0, 0));
	}
	void TearDown() override { skater.reset(); }
	static SkaterConfiguration onFile()
	{
		SkaterConfiguration record;
		record.Load("tatooguy.sav");
		return record;
	}

	TestServices services;
	EventManager bus;
	ShownItems items;
	Status generic[2] = {{Status::LOCKED, -1}, {Status::LOCKED, -1}};
	int genericSaves = 0;
	std::vector<int> trophies;
	TestLevel level;
	std::unique_ptr<Skater> skater;
};

TEST_F(SkaterUnlocks, OnlyItemsNotYetOwnedAreUnlockedAndKept)
{
	Gear& gear = skater->m_gear;
	gear.m_nbElements[Gear::DECK] = 4; // decks 0 to 2 are given, deck 3 completes the collection
	gear.m_nbElements[Gear::TRUCK] = 5;
	gear.m_elements[Gear::DECK][0].m_status = Status::UNLOCKED;
	gear.m_elements[Gear::TRUCK][3].m_status = Status::UNLOCKED; // truck 4 stays locked
	skater->m_unlockables = {{Gear::DECK, 0, false}, {Gear::DECK, 3, false}, {Gear::TRUCK, 2, false},
	                         {-1, 0, false}, {Gear::WHEELS, 40, false}, {-1, 9, false}};
	skater->UnlockItems();

	ASSERT_EQ(skater->m_unlockables.size(), 3u);
	EXPECT_EQ(skater->m_unlockables[0].m_id, 3);
	EXPECT_EQ(skater->m_unlockables[1].m_type, Gear::TRUCK);
	EXPECT_EQ(skater->m_unlockables[2].m_type, -1);
	for (const auto& entry : skater->m_unlockables)
		EXPECT_TRUE(entry.m_justUnlocked);
	EXPECT_EQ(gear.m_elements[Gear::DECK][3].m_status, Status::UNLOCKED);
	EXPECT_EQ(generic[0].m_status, Status::UNLOCKED);
	EXPECT_EQ(generic[1].m_status, Status::UNLOCKED);
	EXPECT_EQ(genericSaves, 1);
	EXPECT_EQ(trophies, std::vector<int>{15}); // every deck; truck 4 is still locked
	EXPECT_EQ(onFile().m_gear.m_elements[Gear::DECK][3].m_status, Status::UNLOCKED);

	// A second pass keeps the entries not shown yet and unlocks nothing more.
	skater->UnlockItems();
	EXPECT_EQ(skater->m_unlockables.size(), 3u);
	EXPECT_EQ(trophies.size(), 1u);
	EXPECT_EQ(genericSaves, 1);
}

// The result automaton names items by kind text and kit number: the first element of that kind holding the
// kit, else the chosen item; the same kit named twice is unlocked and shown once.
TEST_F(SkaterUnlocks, ScriptNamesItemsByKindAndKit)
{
	Gear& gear = skater->m_gear;
	gear.m_nbElements[Gear::DECK] = 8;
	gear.m_elements[Gear::DECK][7].m_status = Status::LOCKED; // the decks are not all owned
	gear.m_nbElements[Gear::TRUCK] = 2; // three or fewer items: any unlock completes the collection
	gear.m_elements[Gear::DECK][4].m_kitId = 7;
	gear.m_elements[Gear::DECK][6].m_kitId = 7;
	gear.m_elements[Gear::TRUCK][1].m_kitId = -3;
	gear.m_currentId[Gear::WHEELS] = 5;
	gear.m_elements[Gear::WHEELS][5].m_status = Status::UNLOCKED;
	const struct
	{
		Token kind;
		float number;
	} calls[] = {
		{Token::String("deck"), 7.9f},      // truncated to 7: the first of the two elements with kit 7
		{Token::String("truck"), 253.0f},   // compared as a signed byte: -3
		{Token::String("wheels"), 42.0f},   // no element holds it: the chosen wheels, owned already
		{Token::String("generic_characters"), 3.0f},
		{Token::String("board"), 7.0f},     // no such kind
		{Token::Number(1), 7.0f},           // no text
		{Token::String("deck"), 7.0f},      // the same item again
	};
	for (const auto& call : calls)
		callFunction(*skater, "SetUnlockable", {call.kind, Token::Number(call.number)});
	const std::vector<std::pair<int, int>> listed = {
		{Gear::DECK, 4}, {Gear::TRUCK, 1}, {Gear::WHEELS, 5}, {-1, 0}, {Gear::DECK, 4}};
	ASSERT_EQ(skater->m_unlockables.size(), listed.size());
	for (size_t i = 0; i < listed.size(); ++i)
	{
		EXPECT_EQ(skater->m_unlockables[i].m_type, listed[i].first) << i;
		EXPECT_EQ(skater->m_unlockables[i].m_id, listed[i].second) << i;
		EXPECT_FALSE(skater->m_unlockables[i].m_justUnlocked) << i;
	}
	EXPECT_EQ(numberResult(callFunction(*skater, "HasUnlockedItem", {})), 0.0f);

	skater->UnlockItems();
	const std::vector<std::pair<int, int>> kept = {{Gear::DECK, 4}, {Gear::TRUCK, 1}, {-1, 0}};
	ASSERT_EQ(skater->m_unlockables.size(), kept.size());
	for (size_t i = 0; i < kept.size(); ++i)
		EXPECT_EQ(std::make_pair(skater->m_unlockables[i].m_type, skater->m_unlockables[i].m_id), kept[i]) << i;
	EXPECT_EQ(gear.m_elements[Gear::DECK][6].m_status, Status::LOCKED);
	EXPECT_EQ(trophies, std::vector<int>{16});
	EXPECT_EQ(numberResult(callFunction(*skater, "HasUnlockedItem", {})), 1.0f);
}

TEST_F(SkaterUnlocks, ItemsAreShownOneByOneThenTheSkaterGoesBackToTheChallengeMenu)
{
	skater->m_unlockables = {{Gear::DECK, 1, false}, {Gear::WHEELS, 2, true}, {Gear::TRUCK, 0, true}};
	callFunction(*skater, "ShowUnlockedItem", {});
	EXPECT_EQ(items.shown, (std::vector<std::pair<int, int>>{{Gear::WHEELS, 2}}));
	EXPECT_TRUE(skater->m_unlockedItemHudVisible);
	EXPECT_TRUE(skater->m_respawnChallenge);
	EXPECT_EQ(skater->m_unlockables.size(), 2u);

	skater->m_previousIsChallenge = true;
	callFunction(*skater, "HideUnlockedItem", {});
	EXPECT_EQ(items.hidden, 1);
	EXPECT_FALSE(skater->m_unlockedItemHudVisible);
	EXPECT_TRUE(skater->m_previousIsChallenge); // one more item to show first
	EXPECT_FALSE(skater->m_isInChallengeMenu);

	callFunction(*skater, "ShowUnlockedItem", {});
	callFunction(*skater, "ShowUnlockedItem", {}); // nothing left to show
	EXPECT_EQ(items.shown.size(), 2u);
	callFunction(*skater, "HideUnlockedItem", {});
	EXPECT_FALSE(skater->m_previousIsChallenge);
	EXPECT_FALSE(skater->m_respawnChallenge);
	EXPECT_TRUE(skater->m_isInChallengeMenu);
	EXPECT_TRUE(skater->m_justHideUnlockedItem);
}

TEST_F(SkaterUnlocks, SavingWritesTheProgressAndKeepsTheStanceAndTutorial)
{
	SkaterConfiguration record;
	record.m_isGoofy = true;
	record.m_tutorial = 1;
	record.m_highScore = 10;
	ASSERT_TRUE(record.Save("tatooguy.sav"));
	skater->m_highestScore = 4321;
	skater->m_hasShownIntro = true;
	skater->m_isChallengeCompleted[45] = true;
	skater->m_gear.m_currentId[Gear::WHEELS] = 2;
	callFunction(*skater, "SaveSkaterConfiguration", {});
	const SkaterConfiguration saved = onFile();
	EXPECT_EQ(saved.m_highScore, 4321);
	EXPECT_TRUE(saved.m_hasShownIntro);
	EXPECT_FALSE(saved.m_hasShownOutro);
	EXPECT_TRUE(saved.m_isChallengeCompleted[45]);
	EXPECT_EQ(saved.m_gear.m_currentId[Gear::WHEELS], 2);
	EXPECT_TRUE(saved.m_isGoofy);
	EXPECT_EQ(saved.m_tutorial, 1);

	// Without a file the record is made from the defaults and written.
	std::filesystem::remove(services.folder.path("tatooguy.sav"));
	skater->SaveSkaterConfiguration();
	EXPECT_EQ(onFile().m_highScore, 4321);
	EXPECT_FALSE(onFile().m_isGoofy);
}
TEST(StrPos, FindsTheFirstOccurrenceOrTheFirstOneNotListed)
{
	EXPECT_EQ(strpos("idle_ground_fall", "fall"), 12);
	EXPECT_EQ(strpos("fall_left", "fall"), 0);
	EXPECT_EQ(strpos("idle_ground", "fall"), -1);
	const struct
	{
		const char* text;
		std::vector<int> listed;
		int offset;
	} cases[] = {
		{"a_fall_fall_fall", {}, 2},
		{"a_fall_fall_fall", {2}, 7},
		{"a_fall_fall_fall", {7, 2}, 12}, // the list is scanned again for each occurrence
		{"a_fall_fall_fall", {2, 7, 12}, -1},
		{"fall_fall", {}, -1}, // first at offset 0
		{"idle_ground", {}, -1},
	};
	for (const auto& c : cases)
		EXPECT_EQ(strpos(c.text, "fall", c.listed.data(), static_cast<int>(c.listed.size())), c.offset)
			<< c.text << " with " << c.listed.size() << " listed";
}

} // namespace

TEST_F(SkaterUnlocks, UnlockingEverythingReachesTheFileTheProfileAndThePauseMenusCopy)
{
	std::vector<std::pair<int, int>> profileValues;
	const ChallengeServices previous = ChallengeServices::Get();
	ChallengeServices challenges = previous;
	challenges.saveValue = [&](int id, zaz::u32 value, int type) { profileValues.emplace_back(id, int(value) * 10 + type); };
	ChallengeServices::Set(challenges);
	SkaterConfiguration menuCopy; // what the pause menu would write back after an equipment change
	menuCopy.m_gear.m_currentId[Gear::DECK] = 7;
	SkaterServices hooks = SkaterServices::Get();
	hooks.menuRecord = [&] { return &menuCopy; };
	SkaterServices::Set(hooks);
	Gear& gear = skater->m_gear;
	gear.m_nbElements[Gear::DECK] = 5;
	gear.m_nbElements[Gear::TRUCK] = 2;
	gear.m_nbElements[Gear::WHEELS] = 0;
	gear.m_elements[Gear::DECK][5].m_status = Status::LOCKED; // past the character's decks: stays locked

	skater->UnlockAll();
	ChallengeServices::Set(previous);
	hooks.menuRecord = nullptr; // the copy lives in this test only
	SkaterServices::Set(hooks);

	for (int deck = 0; deck < 5; ++deck)
		EXPECT_EQ(gear.m_elements[Gear::DECK][deck].m_status, Status::UNLOCKED) << deck;
	EXPECT_EQ(gear.m_elements[Gear::DECK][5].m_status, Status::LOCKED);
	EXPECT_EQ(gear.m_elements[Gear::TRUCK][1].m_status, Status::UNLOCKED);
	std::vector<int> expectedTrophies{15, 16, 17};
	for (int trophy = 0; trophy < 15; ++trophy)
		expectedTrophies.push_back(trophy);
	EXPECT_EQ(trophies, expectedTrophies);
	ASSERT_EQ(profileValues.size(), 46u);
	EXPECT_EQ(profileValues.front(), std::make_pair(0, 11));
	EXPECT_EQ(profileValues.back(), std::make_pair(45, 11));
	EXPECT_EQ(generic[1].m_status, Status::UNLOCKED);
	EXPECT_EQ(genericSaves, 1);

	const SkaterConfiguration saved = onFile();
	EXPECT_TRUE(saved.m_hasShownIntro);
	EXPECT_TRUE(saved.m_hasShownOutro);
	EXPECT_TRUE(saved.m_isChallengeCompleted[0] && saved.m_isChallengeCompleted[45]);
	EXPECT_EQ(saved.m_gear.m_elements[Gear::DECK][4].m_status, Status::UNLOCKED);
	// The pause menu's copy holds the same gear, its choice of deck included.
	EXPECT_EQ(menuCopy.m_gear.m_elements[Gear::DECK][4].m_status, Status::UNLOCKED);
	EXPECT_EQ(menuCopy.m_gear.m_elements[Gear::TRUCK][1].m_status, Status::UNLOCKED);
	EXPECT_EQ(menuCopy.m_gear.m_currentId[Gear::DECK], gear.m_currentId[Gear::DECK]);
}
