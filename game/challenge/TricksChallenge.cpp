// TricksChallenge: the trick search (exact names, grinds, the caravan, doubles for singles), completion in
// list or any order, long lists shrinking to five, the display lines and the key hints.
#include "challenge/TricksChallenge.h"

#include "challenge/ChallengeServices.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Runs a list of tricks to be done in order or in any order before a time limit. A reported name
// goes through SendTrickCompleted to findPosition, which picks an entry, and then to the
// completion rule of the mode; removeMove updates the list and raises the display events. Update
// compares the count with the list size and decides the win. The area lists, key hints and
// description texts are static and shared by all instances, while names, lines and progress belong
// to each challenge.
const int GENERIC_GRIND = TextId(5, 38);
// These names find the caravan entry, but a match gives only its position; completion still
// depends on the caravan callbacks.
const int CARAVAN_GRINDS[] = {TextId(5, 24), TextId(5, 25), TextId(5, 30)};
//! The id whose list ends at the caravan, where the foreman waits.
const int CARAVAN_CHALLENGE = 10;

// Rows are indexed by trick number, in step with trickStrings, so a trick added to one table needs
// its row at the same place in the other.
const TrickMoveContainer::Keys HINT_KEYS[TricksChallenge::NUM_TRICKS] = {
    {"boneless_key_1", "boneless_key_2", "boneless_key_1", "boneless_key_2", "boneless_desc"},
    {"g5050grind_key_1", "g5050grind_key_2", "g5050grind_key_1", "g5050grind_key_2", "g5050grind_desc"},
    {"melon_grab_reg_key_1", "melon_grab_reg_key_2", "melon_grab_goofy_key_1", "melon_grab_goofy_key_2",
     "melon_grab_goofy_desc"},
    {"shuvit_key_1", "shuvit_key_2", "shuvit_key_1", "shuvit_key_2", "shuvit_desc"},
    {"indy_reg_key_1", "indy_reg_key_2", "indy_goofy_key_1", "indy_goofy_key_2", "indy_goofy_desc"},
    {"impossible_key_1", "impossible_key_2", "impossible_key_1", "impossible_key_2", "impossible_desc"},
    {"nose_grab_key_1", "nose_grab_key_2", "nose_grab_key_1", "nose_grab_key_2", "nose_grab_desc"},
    {"g360_flip_key_1", "g360_flip_key_2", "g360_flip_key_1", "g360_flip_key_2", "g360_flip_desc"},
    {"heel_flip_reg_key_1", "heel_flip_reg_key_2", "heel_flip_goofy_key_1", "heel_flip_goofy_key_2",
     "heel_flip_goofy_desc"},
    {"melon_grab_reg_key_1", "melon_grab_reg_key_2", "melon_grab_goofy_key_1", "melon_grab_goofy_key_2",
     "melon_grab_goofy_desc"},
    {"tail_grab_key_1", "tail_grab_key_2", "tail_grab_key_1", "tail_grab_key_2", "tail_grab_desc"},
    {"kick_flip_reg_key_1", "kick_flip_reg_key_2", "kick_flip_goofy_key_1", "kick_flip_goofy_key_2",
     "kick_flip_goofy_desc"},
    {"grind_cara_key_1", "grind_cara_key_2", "grind_cara_key_1", "grind_cara_key_2", "grind_cara_desc"},
    {"double_impossible_key_1", "double_impossible_key_2", "double_impossible_key_1", "double_impossible_key_2",
     "double_impossible_desc"},
    {"invert_reg_key_1", "invert_reg_key_2", "invert_goofy_key_1", "invert_goofy_key_2", "invert_goofy_desc"},
    {"nose_manual_key_1", "nose_manual_key_2", "nose_manual_key_1", "nose_manual_key_2", "nose_manual_desc"},
    {"g50grind_key_1", "g50grind_key_2", "g50grind_key_1", "g50grind_key_2", "g50grind_desc"},
    {"g5050grind_key_1", "g5050grind_key_2", "g5050grind_key_1", "g5050grind_key_2", "g5050grind_desc"},
    {"nollie_key_1", "nollie_key_2", "nollie_key_1", "nollie_key_2", "nollie_desc"},
    {"boardslide_key_1", "boardslide_key_2", "boardslide_key_1", "boardslide_key_2", "boardslide_desc"},
    {"noseslide_key_1", "noseslide_key_2", "noseslide_key_1", "noseslide_key_2", "noseslide_desc"},
    {"double_shuvit_key_1", "double_shuvit_key_2", "double_shuvit_key_1", "double_shuvit_key_2",
     "double_shuvit_desc"},
    {"triple_kick_flip_reg_key_1", "triple_kick_flip_reg_key_2", "triple_kick_flip_goofy_key_1",
     "triple_kick_flip_goofy_key_2", "triple_kick_flip_goofy_desc"},
};

//! The area lists by challenge id, each read from ten constants "<prefix>_move_1" to "<prefix>_move_10".
struct AreaList
{
	int challengeId;
	const char* prefix;
};
// A list's place here is also its row in s_areaLists: id 10 is at place 2 and so uses row 2.
const AreaList AREA_LISTS[TricksChallenge::AREA_LIST_COUNT] = {{3, "wlnd"},   {7, "fcty"},   {10, "cnst"},  {15, "pplt"},
                               {17, "lbst1"}, {24, "lbst2"}, {25, "rchl"}, {31, "resi"}};

// Returns a pointer into the table, not a copy, because the constructor subtracts the table's
// start from it to get the row.
const AreaList* areaList(int challengeId)
{
	for (const AreaList& list : AREA_LISTS)
		if (list.challengeId == challengeId)
			return &list;
	return nullptr;
}

bool isGrindName(int name)
{
	return std::find(std::begin(TricksChallenge::grinds), std::end(TricksChallenge::grinds), name) !=
	       std::end(TricksChallenge::grinds);
}
} // namespace

const int TricksChallenge::trickStrings[NUM_TRICKS] = {
    TextId(5, 2),  TextId(5, 24), TextId(5, 9),  TextId(5, 5),  TextId(5, 8),  TextId(5, 3),
    TextId(5, 10), TextId(5, 4),  TextId(5, 7),  TextId(5, 9),  TextId(5, 11), TextId(5, 6),
    TextId(5, 74), TextId(5, 20), TextId(5, 36), TextId(5, 12), TextId(5, 25), TextId(5, 38),
    TextId(5, 1),  TextId(5, 26), TextId(5, 29), TextId(5, 18), TextId(5, 17)};
const int TricksChallenge::grinds[11] = {TextId(5, 24), TextId(5, 25), TextId(5, 30), TextId(5, 26),
                                         TextId(5, 28), TextId(5, 29), TextId(5, 27), TextId(5, 33),
                                         TextId(5, 32), TextId(5, 34), TextId(5, 35)};
TrickMoveContainer TricksChallenge::moveKeyContainer[MAX_RECORDS];
TrickDescriptions TricksChallenge::descStrings;

int TricksChallenge::s_areaLists[AREA_LIST_COUNT][MAX_LIST];
bool TricksChallenge::s_areaListsRead = false;

bool TricksChallenge::HasList(int challengeId)
{
	return areaList(challengeId) != nullptr;
}

void TricksChallenge::ForgetAreaLists()
{
	// The old values stay in the table until the next construction reads the constants again.
	s_areaListsRead = false;
}

// The lists are read once, at the first construction; -1 ends one early.
void TricksChallenge::readAreaLists()
{
	for (int list = 0; list < AREA_LIST_COUNT; ++list)
	{
		// Filled first, so that leaving the loop early needs no further work to terminate the
		// list.
		std::fill(std::begin(s_areaLists[list]), std::end(s_areaLists[list]), -1);
		for (int i = 0; i < MAX_LIST; ++i)
		{
			char key[32];
			// The constants are numbered from 1: i = 0 of the first list reads "wlnd_move_1".
			std::snprintf(key, sizeof key, "%s_move_%d", AREA_LISTS[list].prefix, i + 1);
			const int trick = services().Constant(key);
			// Intended: crash: a number that names no trick read a name and a key hint from outside their tables; it
			// ends the list as -1 does.
			if (trick < 0 || trick >= NUM_TRICKS)
				break;
			s_areaLists[list][i] = trick;
		}
	}
	s_areaListsRead = true;
}

// The order of the steps matters: the area lists must be read before one is copied, the names
// loaded before the lines are built, and the lines built before the event that carries them. The
// hints must be loaded before showDescriptions raises them.
TricksChallenge::TricksChallenge(int id, bool bail, bool list, unsigned goalTime)
	: m_nbGoalTime(goalTime)
	, m_nbBail(bail)
	, m_nbList(list)
	, m_id(id)
{
	const ChallengeServices& s = services();
	loadHints();
	start(list ? TRICK_LIST : TRICK_ANY_ORDER);
	if (!s_areaListsRead)
		readAreaLists();
	std::fill(std::begin(m_trickList), std::end(m_trickList), -1);
	// Copies up to the first -1. An id without an area list leaves the size at 0.
	if (const AreaList* area = areaList(id))
		for (int i = 0; i < MAX_LIST && s_areaLists[area - AREA_LISTS][i] != -1; ++i)
			m_trickList[m_trickListSize++] = s_areaLists[area - AREA_LISTS][i];
	loadNames();
	setObjectiveText(TextId(3, 127));
	buildLines();
	raiseList(m_trickListSize > LINES);
	m_tricksShowed = true;
	s.Raise(EvHideScore());
	// -1 marks a free slot and cannot be mistaken for a trick, as tricks number from 0.
	std::fill(std::begin(m_nbTricksCompletedIndexes), std::end(m_nbTricksCompletedIndexes), -1);
	if (s.resetForeman)
		s.resetForeman();
	showDescriptions();
}

void TricksChallenge::loadHints()
{
	for (int t = 0; t < NUM_TRICKS; ++t)
		moveKeyContainer[t] = TrickMoveContainer::FromConstants(HINT_KEYS[t], services());
	descStrings.Load(services());
}

// Keeps movesleft parallel to m_trickList; it uses the current list, so it also fits one that has
// already shrunk.
void TricksChallenge::loadNames()
{
	for (int i = 0; i < m_trickListSize; ++i)
		movesleft[i] = services().Text(trickStrings[m_trickList[i]]);
}

void TricksChallenge::raiseList(bool arrow) const
{
	services().Raise(EvShowChallengeTrickList(m_tricks, arrow));
}

void TricksChallenge::buildLines()
{
	for (auto& line : m_tricks)
		line[0] = '\0';
	auto write = [this](int line, int entry) {
		// Shows the grinds still to do: after one grind the entry reads "x2".
		if (m_trickList[entry] == TRICK_GRIND_3_TIMES)
			std::snprintf(m_tricks[line], sizeof m_tricks[line], "%s x%d", movesleft[entry].c_str(), 3 - m_timesGrinded);
		else
			std::snprintf(m_tricks[line], sizeof m_tricks[line], "%s", movesleft[entry].c_str());
	};
	if (m_nbList)
	{
		if (m_nbTricksCompleted < LINES && m_nbTricksCompleted < m_trickListSize)
			write(0, m_nbTricksCompleted);
		return;
	}
	for (int j = 0; j < LINES && j < m_trickListSize; ++j)
		if (!movesleft[j].empty())
			write(j, j);
}

int TricksChallenge::grindLine() const
{
	int line = 0;
	for (int j = 0; j < LINES && j < m_trickListSize; ++j)
		if (m_trickList[j] == TRICK_GRIND_3_TIMES)
			line = j;
	return line;
}

// Finds the entry a reported name stands for, or -1. An exact name or a fitting grind returns at
// once, while a double or triple form is only remembered, so that an exact entry can still win.
// With shuv-it at 0 and double shuv-it at 1, a reported double first remembers 0 and then returns
// 1.
int TricksChallenge::findPosition(int trickName) const
{
	int candidate = -1;
	for (int i = 0; i < m_trickListSize; ++i)
	{
		const int t = m_trickList[i];
		const int name = trickStrings[t];
		if (trickName == name || (trickName == GENERIC_GRIND && t == TRICK_GRIND_CARAVAN))
			return i;
		if (t == TRICK_GRIND_CARAVAN &&
		    std::find(std::begin(CARAVAN_GRINDS), std::end(CARAVAN_GRINDS), trickName) != std::end(CARAVAN_GRINDS))
			return i;
		if (t == TRICK_GRIND_3_TIMES)
		{
			if (isGrindName(trickName))
				return i;
			if (candidate >= 0)
				return candidate;
			continue;
		}
		if (IsHigherTrickForm(trickName, name))
			candidate = i;
	}
	return candidate;
}

void TricksChallenge::SendTrickCompleted(int trickName)
{
	const int position = findPosition(trickName);
	if (position >= 0)
	{
		if (m_nbList)
			completeInList(position);
		else
			completeAnyOrder(position);
	}
	// Cleared after every report, matched or not, so the flag serves just the trick it came with.
	// It must stay after the completion, which reads it.
	if (services().clearCaravanTrickCompleted)
		services().clearCaravanTrickCompleted();
}

void TricksChallenge::completeInList(int position)
{
	// Entries before the current one are done and later ones must wait: with a count of 2, only
	// position 2 is accepted.
	if (position != m_nbTricksCompleted)
		return;
	const ChallengeServices& s = services();
	const int t = m_trickList[position];
	if (t == TRICK_GRIND_3_TIMES)
	{
		if (m_timesGrinded >= 3)
			return;
		++m_timesGrinded;
		// Update redraws the remaining number on this flag, since the first two grinds return
		// before removeMove.
		m_showTimesGrinded = true;
		if (m_timesGrinded < 3)
			return;
		m_nbTricksCompleted = position + 1;
		removeMove(position);
		return;
	}
	// Without the callback the caravan counts as not grinded, and the entry stays open.
	if (t == TRICK_GRIND_CARAVAN && !(s.caravanGrinded && s.caravanGrinded()))
		return;
	// Must come before removeMove, which takes one off again when a long list shrinks.
	m_nbTricksCompleted = position + 1;
	removeMove(position);
	// A grind flag left over from this trick must not complete a later caravan entry.
	if (s.clearCaravanGrinded)
		s.clearCaravanGrinded();
	if (t == TRICK_GRIND_CARAVAN)
		m_isCaravan = true;
}

// Identifies finished entries by trick number instead of position, because positions shift when a
// long list shrinks. Three-grinds entries need three reports, and the caravan entry asks a
// different callback from the one used in list mode.
void TricksChallenge::completeAnyOrder(int position)
{
	const ChallengeServices& s = services();
	const int t = m_trickList[position];
	if (recorded(t))
		return;
	if (t == TRICK_GRIND_3_TIMES)
	{
		if (m_timesGrinded >= 3)
			return;
		++m_timesGrinded;
		m_showTimesGrinded = true;
		if (m_timesGrinded < 3)
			return;
	}
	else if (t == TRICK_GRIND_CARAVAN && !(s.caravanTrickCompleted && s.caravanTrickCompleted()))
		return;
	// Recorded first, because removeMove may shift another trick into this position.
	record(t);
	removeMove(position);
	if (t == TRICK_GRIND_CARAVAN)
		m_isCaravan = true;
}

void TricksChallenge::record(int trick)
{
	// The count goes up even when there is no free slot; only the write is bounded.
	if (m_nbTricksCompleted >= 0 && m_nbTricksCompleted < static_cast<int>(std::size(m_nbTricksCompletedIndexes)))
		m_nbTricksCompletedIndexes[m_nbTricksCompleted] = trick;
	++m_nbTricksCompleted;
}

bool TricksChallenge::recorded(int trick) const
{
	return std::find(std::begin(m_nbTricksCompletedIndexes), std::end(m_nbTricksCompletedIndexes), trick) !=
	       std::end(m_nbTricksCompletedIndexes);
}

// Updates the list after a completion and raises the events. While more entries remain than there
// are lines, the finished one is cut out and the count goes back: ten entries with the first done
// become nine with a count of 0. From five entries on, the list keeps its size and the count rises
// instead, until both are equal.
void TricksChallenge::removeMove(int index)
{
	const ChallengeServices& s = services();
	if (m_trickListSize > LINES && (m_trickList[index] != TRICK_GRIND_3_TIMES || m_timesGrinded >= 3))
	{
		// A long list shrinks: the completion that called this is taken back, so the count stays.
		for (int i = index; i + 1 < m_trickListSize; ++i)
		{
			m_trickList[i] = m_trickList[i + 1];
			movesleft[i] = movesleft[i + 1];
		}
		--m_trickListSize;
		m_trickList[m_trickListSize] = -1;
		movesleft[m_trickListSize].clear();
		--m_nbTricksCompleted;
	}
	// Has to follow the shift, as the events below carry these lines.
	buildLines();
	if (!m_tricksShowed)
	{
		raiseList(m_trickListSize > LINES);
		m_tricksShowed = true;
	}
	else if (m_timesGrinded == 1 || m_timesGrinded == 2)
	{
		const int line = grindLine();
		s.Raise(EvUpdateChallengeMove(line + 1, m_tricks[line]));
	}
	if (m_nbList)
	{
		s.Raise(EvRemoveChallengeTrickList(1, m_tricks, false, false));
		s.Raise(EvUpdateChallengeMove(1, m_tricks[0]));
		return;
	}
	// Intended: crash: a position past the five lines (a long list that did not shrink) has no line to update.
	if (index < LINES)
		s.Raise(EvUpdateChallengeMove(index + 1, m_tricks[index]));
	// With nine entries left and none counted this is true; with five entries and one counted, 4
	// remain and it is false.
	const bool more = m_trickListSize - m_nbTricksCompleted > 4;
	s.Raise(EvRemoveChallengeTrickList(index + 1, m_tricks, more, more));
}

// Has two phases: while entries are open it refreshes the lines and the timer, or reports that
// time is up; once none is open it grants the win a single time. The time is read once, so both
// phases judge by the same moment.
void TricksChallenge::Update()
{
	const ChallengeServices& s = services();
	readClock();
	const bool inTime = timeLeft(m_nbGoalTime);
	if (m_nbTricksCompleted < m_trickListSize)
	{
		if (!inTime)
		{
			setObjectiveText(TextId(3, 130));
			if (m_nbTricksCompleted == 0)
				raiseList(m_trickListSize > LINES);
			raiseTimer(0);
			return;
		}
		buildLines();
		if (!m_tricksShowed)
		{
			s.Raise(EvHideScore());
			raiseList(m_trickListSize - m_nbTricksCompleted > LINES);
			m_tricksShowed = true;
		}
		else if ((m_timesGrinded == 1 || m_timesGrinded == 2) && m_showTimesGrinded)
		{
			const int line = m_nbList ? 0 : grindLine();
			s.Raise(EvUpdateChallengeMove(line + 1, m_tricks[line]));
			// Cleared so that each grind raises one update and not one per frame.
			m_showTimesGrinded = false;
		}
		raiseTimer(secondsLeft(m_nbGoalTime));
		return;
	}
	// A list finished after the limit is not a win, and a win already granted must not save the
	// time or raise its events again.
	if (!inTime || m_result)
		return;
	setObjectiveText(TextId(3, 129));
	if (m_nbTricksCompleted == 0)
		raiseList(m_trickListSize > LINES);
	raiseTimer(secondsLeft(m_nbGoalTime));
	m_result = true;
	// This list ends at the caravan, so the win also starts the trigger there and drops the grind
	// flag.
	if (m_id == CARAVAN_CHALLENGE)
	{
		if (s.enterCaravanTrigger)
			s.enterCaravanTrigger();
		if (s.clearCaravanGrinded)
			s.clearCaravanGrinded();
	}
	saveBestTime();
	s.Raise(EvShowScore());
}

// True once the list is won or the limit has passed, so the caller needs m_result to tell the two
// apart. If the caravan entry was completed, it also waits for the foreman's animation, and stays
// false while that callback is not set.
bool TricksChallenge::IsCompleted()
{
	if (cheatWin())
		return true;
	readClock();
	if (timeLeft(m_nbGoalTime) && !m_result)
		return false;
	if (m_isCaravan)
		return services().foremanAnimOver && services().foremanAnimOver();
	return true;
}

void TricksChallenge::ShowDescription(int pos, bool goofy)
{
	const int entry = m_nbList ? m_nbTricksCompleted : pos - 1;
	const int reported = m_nbList ? 1 : pos;
	// A line without a trick (past a short list, or after the last trick of a list) has no hint: it raises
	// nothing and stays empty instead of flipping to a hint with no keys.
	if (entry < 0 || entry >= m_trickListSize)
		return;
	const TrickMoveContainer& keys = moveKeyContainer[m_trickList[entry]];
	services().Raise(EvInitChallengeControls(reported, keys.Key1(goofy), keys.Key2(goofy), descStrings.Get(keys.m_desc)));
}

bool TricksChallenge::GetTrickCompleted(int pos) const
{
	// In list mode the record is not kept, so the answer is false there; the bounds also protect
	// the pos - 1 below.
	if (m_nbList || m_trickListSize == 0 || pos < 1 || pos > m_trickListSize)
		return false;
	return recorded(m_trickList[pos - 1]);
}

void TricksChallenge::TricksBail()
{
	// With m_nbBail set, a bail costs no progress.
	if (m_nbBail)
		return;
	// Intended: wrong result: a bail with nothing completed made the count negative.
	if (m_nbTricksCompleted <= 0)
		return;
	const int old = m_nbTricksCompleted--;
	if (old < static_cast<int>(std::size(m_nbTricksCompletedIndexes)))
		m_nbTricksCompletedIndexes[old] = -1;
}

void TricksChallenge::showDescriptions()
{
	const bool goofy = services().IsGoofy();
	// Goes over at least all the lines; positions past a short list return early in
	// ShowDescription.
	for (int pos = 1; pos <= std::max(LINES, m_trickListSize); ++pos)
		ShowDescription(pos, goofy);
}

// Reloads what holds copied text before anything is shown again: names before lines, description
// texts before the hints. Progress and the list itself stay as they are.
void TricksChallenge::ChangeLanguage()
{
	loadHints();
	loadNames();
	setObjectiveText(TextId(3, 127));
	buildLines();
	showDescriptions();
	raiseList(m_trickListSize > LINES);
}
