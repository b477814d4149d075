// MegaRampChallenge: the points scored in the air after grinding off the mega ramp, each attempt against
// its own clock.
#ifndef GAME_CHALLENGE_MEGA_RAMP_CHALLENGE_H
#define GAME_CHALLENGE_MEGA_RAMP_CHALLENGE_H

#include "challenge/Challenge.h"

class MegaRampChallenge : public Challenge
{
public:
	MegaRampChallenge(int goalScore, unsigned timeLimit);
	void Update() override;
	bool IsCompleted() override;
	//! A bail or a respawn ends the attempt: back to waiting for the grind.
	void ResetAttempt();

	bool m_grinded = false;       // set by the skater while it grinds a rail of this challenge
	bool m_inAirFromRamp = false; // set by the skater in the air from the ramp after the grind
	zaz::u32 m_nbTimeLimit;       // ms per attempt
	int m_nbScore = 0;            // added by the HUD while both flags are set
	int m_nbGoalScore;

private:
	//! Objects 1 and 2 mark the way to the ramp, object 3 the ramp during an attempt.
	void showWaiting(bool waiting) const;
};

#endif
