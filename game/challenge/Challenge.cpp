// Challenge: the shared clock, pause rule, best values and objective events of every challenge kind.
#include "challenge/Challenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Keeps the time, pause and best-value rules of a challenge and sends its progress to the HUD.
// start() stamps the start time and readClock() refreshes the current time; limits and saved times
// are worked out from those two fields, so the clock must be read before either is used. Progress
// goes the same way: setCount() or setMissingScore() fills m_value, which the objective events
// then carry.
const int COUNT_TITLE = TextId(3, 288), COUNT_SUBTITLE = TextId(3, 289);
const int SCORE_TITLE = TextId(3, 291), SCORE_SUBTITLE = TextId(3, 290);
} // namespace

Challenge::Challenge() = default;

Challenge::Challenge(int type)
	: m_type(type)
{
}

const ChallengeServices& Challenge::services()
{
	return ChallengeServices::Get();
}

void Challenge::start(int type)
{
	m_type = type;
	m_result = false;
	m_bCheatWin = false;
	m_nbStartTime = services().Now();
	m_nbCurrentTime = m_nbStartTime;
}

void Challenge::Pause()
{
	// A second Pause() must not move the start of the pause, or the time already paused would
	// count as played.
	if (m_bIsPaused)
		return;
	m_bIsPaused = true;
	m_nPauseStartTime = static_cast<int>(services().Now());
}

void Challenge::Resume()
{
	if (!m_bIsPaused)
		return;
	m_bIsPaused = false;
	// Shifts the start by the length of the pause: started at 1000, paused at 5000 and resumed at
	// 8000 gives a start of 4000, so a clock of 9000 reads 5000 ms elapsed.
	m_nbStartTime += services().Now() - static_cast<zaz::u32>(m_nPauseStartTime);
}

void Challenge::readClock()
{
	m_nbCurrentTime = services().Now();
}

int Challenge::secondsLeft(zaz::u32 limit) const
{
	// The test comes first because the unsigned subtraction would wrap to a huge number past the
	// limit.
	return timeLeft(limit) ? static_cast<int>((limit - elapsed()) / 1000u) : 0;
}

bool Challenge::cheatWin()
{
	if (m_bCheatWin)
		m_result = true;
	return m_bCheatWin;
}

void Challenge::saveBestTime()
{
	saveBest(elapsed(), BEST_TIME);
}

void Challenge::saveBestScore(int score)
{
	saveBest(static_cast<zaz::u32>(score), BEST_SCORE);
}

void Challenge::saveBest(zaz::u32 value, BestValueType type)
{
	const ChallengeServices& s = services();
	const int id = s.ChallengeId();
	const zaz::u32 stored = s.storedValue ? s.storedValue(id) : 0;
	const bool better = type == BEST_TIME ? value < stored : value > stored;
	// A stored 0 means no value yet; without this test a first time could never be below it and
	// would not be saved.
	if ((better || stored == 0) && s.saveValue)
		s.saveValue(id, value, type);
}

void Challenge::setObjectiveText(int textId)
{
	std::snprintf(m_objectiveText, sizeof m_objectiveText, "%s", services().Text(textId));
}

void Challenge::setCount(int done, int goal)
{
	std::snprintf(m_value, sizeof m_value, "%d/%d", done, goal);
}

void Challenge::setMissingScore(int goal, int score)
{
	std::snprintf(m_value, sizeof m_value, "%s", services().Format(std::max(goal - score, 0)).c_str());
}

void Challenge::raiseCountObjective() const
{
	const ChallengeServices& s = services();
	s.Raise(EvCreateChallengeObjective(s.Text(COUNT_TITLE), s.Text(COUNT_SUBTITLE), m_value));
}

void Challenge::raiseScoreObjective() const
{
	const ChallengeServices& s = services();
	s.Raise(EvCreateChallengeObjective(s.Text(SCORE_TITLE), s.Text(SCORE_SUBTITLE), m_value));
}

void Challenge::raiseTimer(int seconds) const
{
	services().Raise(EvTimer(seconds));
}
