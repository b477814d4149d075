// Skater: manuals, the report of finished tricks with their repeat penalty, and the combo that ends
// completed or bailed.
#include "skate/Skater.h"

#include "challenge/MegaRampChallenge.h"
#include "challenge/ThreeGrindsChallenge.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "script/ScriptNumber.h"
#include "skate/SkaterRideHooks.h"
#include "skate/SkaterServices.h"
#include "trophy/Trophy.h"
#include "world/BulletVectors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
//! The board leans this far (50 degrees) or more from upright: no manual starts.
const float MANUAL_MAX_LEAN = 0.87266463f;
//! Tricks that do not end a running manual.
const int MANUAL_TRICKS[] = {0x5000c, 0x5000d};
const int THREE_GRINDS_CHALLENGE = 13;
const int MULTI_PART_GRIND_CHALLENGE_ID = 39;
const int THREE_GRINDS_CHALLENGE_ID = 29;

//! The score multipliers (percent) by repeat count, read from the tuning on the first report.
struct RepeatMultipliers
{
	bool read = false;
	int percent[4] = {};
};

RepeatMultipliers& repeatMultipliers()
{
	static RepeatMultipliers s_multipliers;
	return s_multipliers;
}
} // namespace

void Skater::script_SetManual(const CallFunc& call)
{
	const float upright = m_ghostObject->getWorldTransform().getBasis()[2].z();
	if (Math::SAFE_ACOS(upright) >= MANUAL_MAX_LEAN)
		return;
	Token token;
	if (!call.GetToken(0, token))
		return;
	if (token.IsString() && token.str)
	{
		if (!std::strcmp(token.str, "tail"))
		{
			m_isInManual = true;
			m_manualType = 1;
			raise(EvBalanceInit(2, 1, 2));
			setBalanceCritical(false, true);
			challengeManualStarted();
		}
		else if (!std::strcmp(token.str, "nose"))
		{
			// Intended: wrong result: a nose manual sets the manual flag too. Without it the balance never starts (its
			// nose-manual start and the "nose_manual_fall" bail could never run), "IsManual" answers 0 during a
			// nose manual, and "UnsetManual" cannot stop it: a plainly wrong result.
			m_isInManual = true;
			m_manualType = 2;
			raise(EvBalanceInit(2, 2, 1));
			setBalanceCritical(true, false);
			challengeManualStarted();
		}
		m_startedBalanceTime = SkaterServices::Get().Now();
		std::snprintf(m_animNameBeforeJump, sizeof(m_animNameBeforeJump), "%s", GetCurrentAnimName());
	}
	m_isWallCollision = false;
}

void Skater::script_UnsetManual(const CallFunc&)
{
	if (m_isInManual && m_balanceDirection > 0)
		stopBalance(false);
	SetAnim("idle_ground__loop", true, 400.0f, 1.0f, 1.0f);
	PlayCurAnimFromStart();
}

void Skater::script_IsManualBail(const CallFunc&) { PushNumber(m_isManualBail ? 1.0f : 0.0f); }
void Skater::script_DoNotPush(const CallFunc&) { PushNumber(m_manualSpeedChange ? 1.0f : 0.0f); }

void Skater::script_AddCompletedTrick(const CallFunc& call)
{
	const float score = call.GetNumber(1, 1.0f);
	AddCompletedTrick(ScriptToInt(call.GetNumber(0, -1.0f)), call.GetNumber("score", score),
		call.GetNumber("timed", 0.0f) == 1.0f);
}

void Skater::AddCompletedTrick(int id, float score, bool timed)
{
	RepeatMultipliers& multipliers = repeatMultipliers();
	if (!multipliers.read)
	{
		const char* keys[] = {"repeatMoveMult_1", "repeatMoveMult_2", "repeatMoveMult_3", "repeatMoveMult_4"};
		for (int i = 0; i < 4; ++i)
			multipliers.percent[i] = SkaterServices::Get().Constant(keys[i]);
		multipliers.read = true;
	}
	if (id == -1)
		return;
	m_balanceDirection = 0;
	if (id != MANUAL_TRICKS[0] && id != MANUAL_TRICKS[1])
		m_isInManual = false;
	m_trickCompletedQueue.push_back(id);
	// A combo of more distinct tricks than the table holds scores the others as first-time tricks.
	int count = 0;
	int row = 0;
	while (row < m_numMovesStored && m_moves[row][0] != id)
		++row;
	if (row < m_numMovesStored)
	{
		m_moves[row][1] = std::min(m_moves[row][1] + 1, 3);
		count = m_moves[row][1];
	}
	else if (m_numMovesStored < MAX_MOVES)
	{
		m_moves[m_numMovesStored][0] = id;
		m_moves[m_numMovesStored][1] = 0;
		++m_numMovesStored;
	}
	const int points = ScriptToInt(static_cast<float>(multipliers.percent[count]) * 0.01f *
	                               static_cast<float>(ScriptToInt(score)));
	raise(EvTrickDone(id, points, timed));
	challengeTrickDone(id);
}

void Skater::ClearCompletedTrick()
{
	if (!m_trickCompletedQueue.empty())
		raise(EvTrickCompleted(0));
	if (m_currentChallenge)
		challengeComboCompleted();
	while (!m_trickCompletedQueue.empty())
	{
		const int id = m_trickCompletedQueue.back();
		m_trickCompletedQueue.pop_back();
		challengeTrickCompleted(id);
	}
	resetWaterslides();
	for (auto& move : m_moves)
		move[0] = move[1] = 0;
	m_numMovesStored = 0;
	stopBalance(true);
}

// Each combo counts its own slide grinds.
void Skater::resetWaterslides()
{
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	Trophy* trophies = hooks.Trophies();
	if (trophies && !hooks.TrophyUnlocked(Trophy::WATERSLIDES))
		trophies->ResetWaterslides();
}

void Skater::BailTrick()
{
	m_manualAutomatTurnAngle = 0.0f;
	raise(EvTrickBail());
	m_trickCompletedQueue.clear();
	challengeBailed();
	stopBalance(true);
}

void Skater::ResetCombo()
{
	SetAutomatVariable("combo", 0);
	SetAutomatVariable("manual", 0);
	ClearCompletedTrick();
}

void Skater::script_BailTrick(const CallFunc&)
{
	BailTrick();
	m_isFallLand = true;
}

void Skater::script_StopTimedTrick(const CallFunc&) { raise(EvTimedTrickFinish()); }
void Skater::script_PauseTimedTrick(const CallFunc&) { raise(EvTrickPause()); }
void Skater::script_ResumeTimedTrick(const CallFunc&) { raise(EvTrickResume()); }

// --- Grind bookkeeping of the challenges ------------------------------------------------------------

void Skater::challengeComboCompleted()
{
	if (m_challengeId >= 0)
		kingGrindLeft();
	auto* grinds = dynamic_cast<ThreeGrindsChallenge*>(m_currentChallenge.get());
	if (grinds && m_grindedId >= 0)
	{
		// A rail of several parts counts once every part of it was ridden in the combo.
		const int parts = m_challengeId == MULTI_PART_GRIND_CHALLENGE_ID && m_grindedId < GRIND_COUNT
		                      ? std::min(m_grindPartSizes[m_grindedId], GRIND_COUNT - 1)
		                      : 0;
		bool allParts = true;
		for (int part = 1; part <= parts; ++part)
			allParts = allParts && m_grindPartIds[part];
		if (allParts)
			grinds->SetGrinded(m_grindedId - 1);
		for (bool& part : m_grindPartIds)
			part = false;
		m_grindedId = -1;
	}
	if (m_glowId >= 0 && m_challengeId >= 0)
	{
		SetGlowVisible(m_glowId, false);
		m_glowId = -1;
	}
}

void Skater::noteGrindForChallenges()
{
	if (GetCurrentChallengeType() == THREE_GRINDS_CHALLENGE && m_splineGrindId >= 0 &&
	    (m_currentSplineChallengeId == MULTI_PART_GRIND_CHALLENGE_ID ||
	     m_currentSplineChallengeId == THREE_GRINDS_CHALLENGE_ID) &&
	    (m_splineGrindId != m_grindedId || m_currentGrindPart > 0))
	{
		m_grindedId = m_splineGrindId;
		// Intended: crash: a part number from the level's data beyond the table wrote past it; only the table's parts are credited.
		if (m_currentGrindPart > 0 && m_currentGrindPart < GRIND_COUNT)
			m_grindPartIds[m_currentGrindPart] = true;
	}
	// Only a ride under way counts, not the step that starts it.
	auto* ramp = dynamic_cast<MegaRampChallenge*>(m_currentChallenge.get());
	if (ramp && m_currentSplineChallengeId == m_challengeId && m_isOnSpline)
		ramp->m_grinded = true;
	if (m_splineGlowId >= 0 && m_currentSplineChallengeId == m_challengeId && m_challengeId != 5)
		m_glowId = m_splineGlowId;
}
