// HudMenu: the trick score: moves chained into a combo, timed moves earning per second, landings multiplied
// by the number of moves, bails, the total and best score, and the three score trophies.
#include "hud/HudMenu.h"

#include "core/Application.h"
#include "data/PyDataConstants.h"
#include "hud/IHudGame.h"
#include "menus/SwfMenu.h"
#include "script/ScriptNumber.h"
#include "text/StringMgr.h"

#include "osTimer.h"

#include <climits>
#include <strings.h>

namespace
{
// Trophy list indices of the score trophies.
constexpr int TEETH_GRINDER = 5;
constexpr int COMBO_GRINDER = 8;
constexpr int ZERO_GRAVITY = 9;
// String ids of the grind moves.
constexpr int FIRST_GRIND_ID = 327704;
constexpr int LAST_GRIND_ID = 327715;

// Unsigned, so that a difference stays right when the clock wraps: from 4294967000 to 704 is 1000
// ms.
zaz::u32 now()
{
	return zaz::os::Timer::getRealTime();
}

//! Scores saturate instead of wrapping.
// Intended: wrong result: score sums and products saturate, as 32-bit wrapping would show a long combo as a negative score.
int saturate(long long value)
{
	// The sum or product must already be computed in long long by the caller; an int overflow
	// could not be undone here.
	return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

int saturate(double value)
{
	return ScriptToInt(value);
}

const char* formatted(int value)
{
	StringMgr* strings = StringMgr::Get();
	// Without a StringMgr the result lives in this one buffer and the next call overwrites it, so
	// pass it on at once.
	static char plain[16];
	if (strings != nullptr)
		return strings->Format(value);
	snprintf(plain, sizeof plain, "%d", value);
	return plain;
}


bool inTutorial()
{
	const IHudGame::SkaterState* s = HudMenu::skater();
	return s != nullptr && s->m_isInTutorial;
}

int gameType()
{
	return IHudGame::s_game != nullptr ? IHudGame::s_game->World().m_gameType : 1;
}
} // namespace

bool HudMenu::isGrind(int trickText)
{
	return trickText >= FIRST_GRIND_ID && trickText <= LAST_GRIND_ID;
}

// Returns 0 when the constants are not there, so a caller that divides by a value or uses it as a
// width has to allow for zero.
int HudMenu::constant(const char* table, const char* key) const
{
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	return constants != nullptr ? constants->getConstant(table, key) : 0;
}

// Callers pass their condition each time it is computed; the flag keeps a trophy from being
// unlocked twice. The index must lie within m_isTrophyUnlocked.
void HudMenu::unlockTrophyOnce(int trophy, bool earned)
{
	Application& game = Application::GetInstance();
	if (earned && !game.m_isTrophyUnlocked[trophy])
		game.UnlockTrophy(trophy);
}

// Adds a move to the combo. A plain move's score counts at once; a timed move's score is points
// per second, which StopTimedTrick books later. Either kind raises the multiplier by one.
void HudMenu::Push_move(int trickText, int score, bool timedTrick)
{
	if (inTutorial())
		return;
	if (!m_isDoingTrick)
	{
		CallFlashFunction("start_combo");
		m_isDoingTrick = true;
	}
	StringMgr* strings = StringMgr::Get();
	const char* name = strings != nullptr ? strings->GetString(trickText) : nullptr;
	SetFlashVariable("moveName", name != nullptr ? name : "");
	CallFlashFunction("push_move");
	m_isMoveGrind = false;
	if (timedTrick)
	{
		// These fields hold a single running move, so an earlier timed move has to be booked by
		// StopTimedTrick before another one starts.
		m_currentTrickValue = score;
		m_currentTrickStartTime = now();
		m_isMoveGrind = isGrind(trickText);
	}
	else
		m_comboScore = saturate((long long)m_comboScore + score);
	++m_comboMultiplier;
	SetFlashVariable("tempScore", formatted(m_comboScore));
	CallFlashFunction("push_score");
	m_hasPushedMove = true;
	m_hasLandedMove = false;
}

void HudMenu::StopTimedTrick()
{
	const bool running = m_currentTrickStartTime != 0;
	// Without a running move this value means nothing, hence the `running` tests below. A move
	// worth 200 that lasted 1500 ms earns 300.
	const float elapsed = float(zaz::u32(now() - m_currentTrickStartTime)) * 0.001f;
	const int earned = running ? saturate(double(elapsed) * m_currentTrickValue) : 0;
	m_comboScore = saturate((long long)m_comboScore + earned);
	if (m_comboScore > 0 && !inTutorial())
	{
		SetFlashVariable("tempScore", formatted(m_comboScore));
		CallFlashFunction("push_score");
	}
	unlockTrophyOnce(COMBO_GRINDER, earned >= constant("Trophy", "ComboGrinder_pts") && m_isMoveGrind);
	const float speed = IHudGame::s_game != nullptr ? IHudGame::s_game->GetSpeed() : 0.0f;
	// Grind length is estimated from the speed at its end: 4 seconds at speed 500 give 4 * 0.02 *
	// 500 = 40.
	unlockTrophyOnce(TEETH_GRINDER, running && m_isMoveGrind &&
	                                    elapsed * 0.02f * speed > float(constant("Trophy", "TeethGrinder_grindLength")));
	m_pauseTime = 0;
	// A start time of 0 means that no timed move is running, so a second call books nothing.
	m_currentTrickStartTime = 0;
	m_currentTrickValue = 0;
}

void HudMenu::Landed_trick(int bonus)
{
	if (inTutorial())
		return;
	// Has to come before the product, so that the points of a move still running are multiplied
	// too.
	StopTimedTrick();
	// Three moves worth 300 with a bonus of 50 give 3 * 350 = 1050. With no move pushed the
	// multiplier is 0 and so is the total.
	const int total = saturate((long long)m_comboMultiplier * ((long long)bonus + m_comboScore));
	SetFlashVariable("currScore", formatted(total));
	CallFlashFunction("landed_trick");
	unlockTrophyOnce(ZERO_GRAVITY, total >= constant("Trophy", "ZeroGravity_pts"));
	const int challenge = IHudGame::s_game != nullptr ? IHudGame::s_game->ChallengeType() : IHudGame::NO_CHALLENGE;
	// Only a high-score challenge adds landings up; elsewhere the total starts from zero at each
	// landing.
	if (challenge != IHudGame::TYPE_HIGHSCORE)
		m_totalScore = 0;
	Check_HighScore(total);
	long long sum = (long long)m_totalScore + total;
	if (sum > MAX_TOTAL_SCORE)
		sum = MAX_TOTAL_SCORE;
	// Holds just a bonus that ApplyBonus has not yet moved into the combo, as that method zeroes
	// it; the same bonus is not added twice.
	m_totalScore = saturate(sum + m_multBonusScore);
	Push_HighScore(m_totalScore);
	ResetComboScore();
	// The challenge gets this landing's points, not the running total.
	if (challenge == IHudGame::TYPE_HIGHSCORE || challenge == IHudGame::TYPE_KING_OF_THE_HILL)
		IHudGame::s_game->AddHighScore(total);
	else if (challenge == IHudGame::TYPE_MEGA_RAMP)
	{
		IHudGame::MegaRampState* ramp = IHudGame::s_game->MegaRamp();
		if (ramp != nullptr && ramp->m_grinded && ramp->m_inAirFromRamp)
			ramp->m_nbScore = saturate((long long)ramp->m_nbScore + total);
	}
	m_hasPushedMove = false;
	m_hasLandedMove = true;
}

// Computes the extra points without adding them: a combo of 400 at 1.5 gives 200. They wait until
// the movie sends apply_bonus with "true".
void HudMenu::MultBonus(float multiplier, float)
{
	double affected = m_comboScore;
	// A running timed move counts with what it has earned so far, though those points are not
	// booked yet.
	if (m_currentTrickStartTime != 0 && m_pauseTime == 0)
		affected = double(saturate(m_comboScore + m_currentTrickValue * 0.001 * float(zaz::u32(now() - m_currentTrickStartTime))));
	m_multBonusScore = saturate(affected * (double(multiplier) - 1.0));
	CallFlashFunction("bonus");
}

void HudMenu::ApplyBonus(const char* argument)
{
	if (strcasecmp(argument, "true") != 0)
		return;
	m_comboScore = saturate((long long)m_comboScore + m_multBonusScore);
	m_multBonusScore = 0;
	UpdateComboScore(m_comboScore);
}

// The points of a running timed move are lost as well, since the reset clears it without
// StopTimedTrick. The total score stays.
void HudMenu::Bail()
{
	CallFlashFunction("bail");
	ResetComboScore();
	m_hasPushedMove = false;
}

void HudMenu::ResetComboScore()
{
	m_isDoingTrick = false;
	m_comboScore = 0;
	m_multBonusScore = 0;
	m_comboMultiplier = 0;
	m_currentTrickStartTime = 0;
	m_currentTrickValue = 0;
}

void HudMenu::UpdateComboScore(int score)
{
	if (inTutorial())
		return;
	SetFlashVariable("tempScore", formatted(score));
	CallFlashFunction("push_score");
}

void HudMenu::tickTimedTrickDisplay()
{
	if (m_currentTrickStartTime == 0 || m_pauseTime != 0)
		return;
	const zaz::u32 t = now();
	// Display only: m_comboScore stays unchanged, because StopTimedTrick adds the same points when
	// the move ends.
	if (t == m_currentTrickStartTime || m_comboScore + m_currentTrickValue != 0)
		UpdateComboScore(saturate(m_comboScore + double(zaz::u32(t - m_currentTrickStartTime)) * 0.001 * m_currentTrickValue));
}

void HudMenu::ResetScore()
{
	m_totalScore = 0;
	m_challengeScore = 0;
	SetFlashVariable("hiScore", formatted(0));
	CallFlashFunction("push_hiScore");
	ResetComboScore();
}

void HudMenu::Push_HighScore(int score)
{
	if (inTutorial() || movie() == nullptr || !movie()->IsLoaded())
		return;
	const IHudGame::SkaterState* s = skater();
	const bool freeRide = gameType() == 1;
	// In free ride the stored best is shown and the argument is ignored, so Check_HighScore has to
	// run first, as it does in Landed_trick.
	SetFlashVariable("hiScore", formatted(freeRide && s != nullptr ? s->m_highestScore : score));
	CallFlashFunction("push_hiScore");
	m_scoreInitialized = true;
}

void HudMenu::Check_HighScore(int score)
{
	IHudGame::SkaterState* s = skater();
	if (s == nullptr || s->m_isInTutorial || gameType() != 1 || score <= s->m_highestScore)
		return;
	s->m_highestScore = score;
	IHudGame::s_game->SaveSkaterConfiguration();
}

void HudMenu::ShowScore()
{
	CallFlashFunction("show_scoreboard");
	CallFlashFunction("push_score");
}

void HudMenu::PauseTimedTrick()
{
	m_pauseTime = now();
}

void HudMenu::ResumeTimedTrick()
{
	if (m_pauseTime == 0)
		return;
	// Moves the start forward by the length of the pause. Start 1000, paused at 3000, resumed at
	// 8000: the start becomes 6000 and 2000 ms stay earned.
	m_currentTrickStartTime += now() - m_pauseTime;
	m_pauseTime = 0;
}

void HudMenu::PauseTrickTimer()
{
	// Separate from m_pauseTime, so the running score display does not stop for this pause.
	m_startPauseTime = now();
}

void HudMenu::RestartTrickTimer()
{
	if (m_currentTrickStartTime == 0)
		return;
	const zaz::u32 t = now();
	const zaz::u32 moved = m_currentTrickStartTime + (t - m_startPauseTime);
	// A move that began after the pause mark would get a start in the future, and its unsigned
	// elapsed time would be huge. Start 5000, mark 2000 and now 6000 give 9000, cut to 6000.
	m_currentTrickStartTime = moved > t ? t : moved;
}
