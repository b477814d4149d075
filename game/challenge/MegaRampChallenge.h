// MegaRampChallenge: the points scored in the air after grinding off the mega ramp, each attempt against
// its own clock.
#ifndef GAME_CHALLENGE_MEGA_RAMP_CHALLENGE_H
#define GAME_CHALLENGE_MEGA_RAMP_CHALLENGE_H

#include "challenge/Challenge.h"
#include "hud/IHudGame.h"

//! Its scoring fields are the ones the HUD scores through (the HUD adds a landed total to m_nbScore while the
//! grind and air flags are both set).
class MegaRampChallenge : public Challenge, public IHudGame::MegaRampState
{
public:
	MegaRampChallenge(int goalScore, unsigned timeLimit);
	void Update() override;
	bool IsCompleted() override;
	//! A bail or a respawn ends the attempt: back to waiting for the grind.
	void ResetAttempt();

	// m_grinded: set by the skater while it grinds a rail of this challenge; m_inAirFromRamp: set by it in
	// the air from the ramp after the grind; m_nbScore: the attempt's points.
	zaz::u32 m_nbTimeLimit; // ms per attempt
	int m_nbGoalScore;

private:
	//! Objects 1 and 2 mark the way to the ramp, object 3 the ramp during an attempt.
	void showWaiting(bool waiting) const;
};

#endif
