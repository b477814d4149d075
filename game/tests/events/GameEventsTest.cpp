// Every event class carries its fixed id, and event payloads are stored as given.
#include "events/GameEvents.h"

#include "events/EventRegister.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Owns an event through its base class, paired with the id the test demands of it.
struct Expected
{
	std::unique_ptr<IEvent> event;
	int id;
};

// Builds a T from the remaining arguments, forwarded unchanged; the id is kept apart and never
// reaches the constructor, so the class has to supply its own.
template <class T, class... Args>
Expected make(int id, Args&&... args)
{
	return Expected{std::unique_ptr<IEvent>(new T(std::forward<Args>(args)...)), id};
}

char g_rows[5][128] = {"a", "b", "c", "d", "e"};
} // namespace

TEST(GameEvents, EveryClassHasItsId)
{
	// Targets for the pointers handed to EvShowChallenge. They are declared before the table, so
	// they outlive the events in it.
	int value = 0;
	bool done = false;
	// A plain array, because the entries hold unique_ptr and could not be copied out of an
	// initializer list into a container.
	Expected table[] = {
		make<EvKeyboard>(0, L'a', 65, true, false, false, false, false),
		make<EvMouseButton>(2, int(EvMouseButton::LEFT), true, short(1), short(2)),
		make<EvMouseWheel>(3, 1),
		make<EvAcceleration>(6, 0.f, 0.f, 1.f),
		make<EvStickMove>(8, 0.f, 1.f),
		make<EvStickReleased>(9, 0.f, 1.f),
		make<EvStickPressed>(10, 0.f, 1.f),
		make<EvVirtualButton>(11, EvVButton::ButtonState::HELD, EvVButton::ButtonType::B_BUTTON),
		make<EvTrickDone>(14, 1, 2, true),
		make<EvTrickMultBonus>(15, 2.f, 1.f),
		make<EvTimedTrickFinish>(16),
		make<EvTrickCompleted>(17, 100),
		make<EvTrickBail>(18),
		make<EvTrickPause>(19),
		make<EvTrickResetScore>(20),
		make<EvTrickResume>(21),
		make<EvBalanceInit>(22, 1, 2, 3),
		make<EvBalanceDeinit>(23),
		make<EvHideChallengeButton>(25),
		make<EvShowDialogHud>(26),
		make<EvHideDialogHud>(27),
		make<EvShowDialog>(28, 1, 2, "text"),
		make<EvShowPrevPage>(29),
		make<EvShowNextPage>(30),
		make<EvShowGetPages>(31),
		make<EvShowChallenge>(32, 1, &value, &value, &done, &value),
		make<EvShowChallengeDesc>(33, 1, "1000", 2),
		make<EvShowChallengeTrickList>(34, g_rows, true),
		make<EvRemoveChallengeTrickList>(35, 1, g_rows, false, true),
		make<EvHideChallengeTrickList>(36),
		make<EvRefreshChallengeTrickList>(37),
		make<EvInitChallengeControls>(38, 1, "k1", "k2", "d"),
		make<EvUpdateChallengeMove>(39, 1, "ollie"),
		make<EvInitChallengeObjective>(40),
		make<EvDeinitChallengeObjective>(41),
		make<EvCreateChallengeObjective>(42, "t", "s", "r"),
		make<EvHideObjectives>(45),
		make<EvUpdateAlert>(46),
		make<EvShowAlert>(47),
		make<EvHideAlert>(48),
		make<EvShowScore>(49),
		make<EvHideScore>(50),
		make<EvShowUnlockedItem>(51, 1, 2),
		make<EvHideUnlockedItem>(52),
		make<EvShowUnlockedTrophy>(53, 4),
		make<EvHideUnlockedTrophy>(54),
		make<EvTimer>(55, 1000),
		make<EvHideTimer>(56),
		make<EvShowTutorialHud>(57),
		make<EvShowTutorialText>(58, 7, 1, "x", 2, "y", 3, true, false),
		make<EvHideTutorialHud>(59),
		make<EvReduceTutorialHud>(60),
		make<EvShowSkipTutorial>(61),
		make<EvHideSkipTutorial>(62),
		make<EvShowMapIcon>(63),
		make<EvHideMapIcon>(64),
		make<EvPauseGame>(65),
		make<EvResumeGame>(66),
		make<EvSetLanguageInGame>(67, 1),
		make<EvSetLanguageMainMenu>(68, 2),
	};
	std::set<int> ids;
	for (const Expected& e : table)
	{
		EXPECT_EQ(e.event->getEventID(), e.id);
		ids.insert(e.id);
	}
	// Ids from 0 to 68 that no class in the table carries.
	const std::set<int> unused = {1, 4, 5, 7, 12, 13, 24, 43, 44};
	// The two counts are 0 or 1 and must differ, so an id belongs to exactly one set. Id 14 gives
	// 1 and 0, id 24 gives 0 and 1; an id missing from both would give 0 and 0 and fail.
	for (int id = 0; id <= 68; ++id)
		EXPECT_NE(ids.count(id), unused.count(id)) << "id " << id;
}

TEST(GameEvents, TutorialTextKeepsItsOwnIdBesideTheEventId)
{
	// The leading 7 is the text's own id, while the event id stays 58 as in the table above.
	const EvShowTutorialText text(7, 1, "x", 2, "y", 3, true, false);
	EXPECT_EQ(text.m_id, 7);
	EXPECT_EQ(text.getEventID(), EventId::EvShowTutorialText);
}

TEST(GameEvents, TrickListRowsAreCopiedAndAlwaysTerminated)
{
	char rows[5][128];
	for (auto& row : rows)
		std::memset(row, 'x', sizeof(row)); // no terminator anywhere
	// Writes eight letters and a terminator; the rest of the row stays 'x', so the copy must end
	// at the terminator to compare equal.
	std::strcpy(rows[1], "kickflip");
	const EvShowChallengeTrickList list(rows, true);
	// A full row of 128 without a terminator loses its last character to one, leaving 127.
	EXPECT_EQ(std::string(list.tricklist[0]), std::string(127, 'x'));
	EXPECT_STREQ(list.tricklist[1], "kickflip");
	// Changing the source after construction shows that the event holds a copy: list keeps the
	// small k, while removal, built later, gets the capital.
	rows[1][0] = 'K';
	EXPECT_STREQ(list.tricklist[1], "kickflip");
	EXPECT_TRUE(list.arrow);

	const EvRemoveChallengeTrickList removal(3, rows, false, true);
	EXPECT_STREQ(removal.tricklist[1], "Kickflip");
	EXPECT_EQ(removal.pos, 3);
	EXPECT_TRUE(removal.remove);
}

TEST(EventRegister, StartsAndResetsWithEveryKeyUp)
{
	EventRegister keys;
	for (bool down : keys.m_isKeyPressed)
		EXPECT_FALSE(down);
	// Sets one key so that the check after Reset cannot pass merely because the array started out
	// clear.
	keys.m_isKeyPressed['a'] = true;
	keys.Reset();
	EXPECT_FALSE(keys.m_isKeyPressed['a']);
}
