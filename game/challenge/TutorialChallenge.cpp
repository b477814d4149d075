// TutorialChallenge: the stage's tricks shown, each marked when done; the finished stage stops the
// lesson's sounds and lets the tutorial move on.
#include "challenge/TutorialChallenge.h"

#include "challenge/ChallengeServices.h"

#include <algorithm>
#include <cstdio>

namespace
{
const int GENERIC_GRIND = TextId(5, 38);
// Rows follow the order of the Trick enum, because loadHints pairs them with tricks by index
// alone. Both key pairs of a row hold the same names here.
const TrickMoveContainer::Keys HINT_KEYS[TutorialChallenge::NUM_TRICKS] = {
    {"ollie_key_1", "ollie_key_2", "ollie_key_1", "ollie_key_2", "ollie_desc"},
    {"shuvit_key_1", "shuvit_key_2", "shuvit_key_1", "shuvit_key_2", "shuvit_desc"},
    {"nose_grab_key_1", "nose_grab_key_2", "nose_grab_key_1", "nose_grab_key_2", "nose_grab_desc"},
    {"nose_manual_key_1", "nose_manual_key_2", "nose_manual_key_1", "nose_manual_key_2", "nose_manual_desc"},
    {"g5050grind_key_1", "g5050grind_key_2", "g5050grind_key_1", "g5050grind_key_2", "g5050grind_desc"},
};
// Matches no trick number, so recorded() finds nothing in a slot that has not been filled.
const int RECORD_EMPTY = -3;
} // namespace

// Indexed by Trick, so a new trick needs its entry here at the same position as in the enum.
const int TutorialChallenge::trickStrings[NUM_TRICKS] = {TextId(5, 0), TextId(5, 5), TextId(5, 10), TextId(5, 12),
                                                         TextId(5, 38)};
// The closing -1 is what the constructor counts up to; a list without it would be read past its
// end.
const int TutorialChallenge::TUTO_JUMP[] = {TRICK_OLLIE, -1};
const int TutorialChallenge::TUTO_AIR[] = {TRICK_SHUV_IT, TRICK_NOSE_GRAB, -1};
const int TutorialChallenge::TUTO_MANUALS[] = {TRICK_NOSE_MANUAL, -1};
const int TutorialChallenge::TUTO_GRIND[] = {TRICK_GRIND, -1};
const int TutorialChallenge::TUTO_MAP[] = {-1};
// Shared by all instances; loadHints refills the first NUM_TRICKS records at each construction and
// language change.
TrickMoveContainer TutorialChallenge::moveKeyContainer[MAX_RECORDS];
TrickDescriptions TutorialChallenge::descStrings;

namespace
{
const int* stageList(int id)
{
	switch (id)
	{
	case 41: return TutorialChallenge::TUTO_JUMP;
	case 42: return TutorialChallenge::TUTO_AIR;
	case 43: return TutorialChallenge::TUTO_MANUALS;
	case 44: return TutorialChallenge::TUTO_GRIND;
	default: return TutorialChallenge::TUTO_MAP;
	}
}
} // namespace

// The steps build on each other: the size is counted from the list, loadNames needs that size,
// buildLines needs the names, and the raised event carries the finished rows. Id 42, for example,
// gives a size of 2, while an unknown id gives 0.
TutorialChallenge::TutorialChallenge(int id)
	: m_trickList(stageList(id))
	, m_id(id)
{
	const ChallengeServices& s = services();
	loadHints();
	s.Raise(EvHideTimer());
	m_type = TUTORIAL; // the tutorial measures no time: its start stays 0
	while (m_trickList[m_trickListSize] != -1)
		++m_trickListSize;
	loadNames();
	buildLines();
	s.Raise(EvShowChallengeTrickList(m_tricks, m_trickListSize > LINES));
	std::fill(std::begin(m_nbTricksCompletedIndexes), std::end(m_nbTricksCompletedIndexes), RECORD_EMPTY);
	s.Raise(EvHideScore());
}

void TutorialChallenge::loadHints()
{
	for (int t = 0; t < NUM_TRICKS; ++t)
		moveKeyContainer[t] = TrickMoveContainer::FromConstants(HINT_KEYS[t], services());
	descStrings.Load(services());
}

// Rows past the end of the list become empty strings, so m_trickList is never read beyond its
// tricks.
void TutorialChallenge::loadNames()
{
	for (int j = 0; j < LINES; ++j)
		movesleft[j] = j < m_trickListSize ? services().Text(trickStrings[m_trickList[j]]) : "";
}

// A name longer than a row is cut to fit, with its terminator kept.
void TutorialChallenge::buildLines()
{
	for (int j = 0; j < LINES; ++j)
		std::snprintf(m_tricks[j], sizeof m_tricks[j], "%s", movesleft[j].c_str());
}

void TutorialChallenge::Update()
{
	// An empty stage has 0 of 0 tricks done and so finishes at its first update. TricksDone works
	// the same way, by making the two counts equal.
	if (m_nbTricksCompleted < m_trickListSize)
	{
		buildLines();
		if (!m_tricksShowed)
		{
			services().Raise(EvHideScore());
			services().Raise(EvShowChallengeTrickList(m_tricks, m_trickListSize - m_nbTricksCompleted > LINES));
			m_tricksShowed = true;
		}
		return;
	}
	finish();
}

// Repeated at every later update of the finished stage, until the driver ends it.
void TutorialChallenge::finish()
{
	const ChallengeServices& s = services();
	setObjectiveText(TextId(3, 129));
	m_result = true;
	s.StopSounds("sfx_");
	s.StopSounds("_frt_");
	if (s.completeTutorial)
		s.completeTutorial();
}

bool TutorialChallenge::IsCompleted()
{
	// Without the cheat the result turns true only once Update has run finish(), not at the moment
	// the last trick is reported.
	if (!m_bCheatWin)
		return m_result;
	services().Raise(EvHideObjectives());
	m_result = true;
	if (services().completeTutorial)
		services().completeTutorial();
	return true;
}

// An exact name wins at once. A higher form of a listed trick is only remembered, so a later exact
// match still takes precedence; among several higher forms the last line is kept.
int TutorialChallenge::findPosition(int trickName) const
{
	int candidate = -1;
	for (int i = 0; i < m_trickListSize; ++i)
	{
		const int t = m_trickList[i];
		if (trickName == trickStrings[t] || (trickName == GENERIC_GRIND && t == TRICK_GRIND))
			return i;
		if (IsHigherTrickForm(trickName, trickStrings[t]))
			candidate = i;
	}
	return candidate;
}

bool TutorialChallenge::recorded(int trick) const
{
	return std::find(std::begin(m_nbTricksCompletedIndexes), std::end(m_nbTricksCompletedIndexes), trick) !=
	       std::end(m_nbTricksCompletedIndexes);
}

// A trick already recorded is ignored, so two shuv-its in stage 42 count once and the nose grab is
// still needed. The count goes up before removeMove, which works out the remaining tricks from it.
void TutorialChallenge::SendTrickCompleted(int trickName)
{
	if (m_trickListSize == 0)
		return;
	const int position = findPosition(trickName);
	if (position < 0 || recorded(m_trickList[position]))
		return;
	// Keeps the write inside the record array; the count itself still advances.
	if (m_nbTricksCompleted < static_cast<int>(std::size(m_nbTricksCompletedIndexes)))
		m_nbTricksCompletedIndexes[m_nbTricksCompleted] = m_trickList[position];
	++m_nbTricksCompleted;
	removeMove(position);
}

// Takes a position from 0, while the events number the lines from 1. Neither the list nor the
// names shrink, so positions stay valid for later tricks.
void TutorialChallenge::removeMove(int index)
{
	const ChallengeServices& s = services();
	buildLines();
	if (index >= 0 && index < LINES)
		s.Raise(EvUpdateChallengeMove(index + 1, m_tricks[index]));
	const bool more = m_trickListSize - m_nbTricksCompleted > 4;
	s.Raise(EvRemoveChallengeTrickList(index + 1, m_tricks, more, more));
}

void TutorialChallenge::ShowDescription(int pos, bool goofy)
{
	const int entry = pos - 1;
	// A line past the stage's list has no hint: it raises nothing and stays empty.
	if (entry < 0 || entry >= m_trickListSize)
		return;
	const TrickMoveContainer& keys = moveKeyContainer[m_trickList[entry]];
	services().Raise(EvInitChallengeControls(pos, keys.Key1(goofy), keys.Key2(goofy), descStrings.Get(keys.m_desc)));
}

bool TutorialChallenge::GetTrickCompleted(int pos) const
{
	if (m_trickListSize == 0 || pos < 1 || pos > m_trickListSize)
		return false;
	return recorded(m_trickList[pos - 1]);
}

void TutorialChallenge::TricksBail()
{
	// Intended: wrong result: a bail with nothing completed made the count negative.
	if (m_nbTricksCompleted <= 0)
		return;
	const int old = m_nbTricksCompleted--;
	if (old < static_cast<int>(std::size(m_nbTricksCompletedIndexes)))
		m_nbTricksCompletedIndexes[old] = -1;
}

void TutorialChallenge::showDescriptions()
{
	const bool goofy = services().IsGoofy();
	// Positions past the list are harmless, since ShowDescription returns early for them.
	for (int pos = 1; pos <= std::max(LINES, m_trickListSize); ++pos)
		ShowDescription(pos, goofy);
}

// Names must be reloaded before the rows are built from them. The count and the records are left
// alone, so progress survives the change.
void TutorialChallenge::ChangeLanguage()
{
	loadHints();
	loadNames();
	buildLines();
	showDescriptions();
	services().Raise(EvShowChallengeTrickList(m_tricks, m_trickListSize > LINES));
}
