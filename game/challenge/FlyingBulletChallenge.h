// FlyingBulletChallenge: the target zone against the clock; the middle zones on the way advance the
// world's guidance.
#ifndef GAME_CHALLENGE_FLYING_BULLET_CHALLENGE_H
#define GAME_CHALLENGE_FLYING_BULLET_CHALLENGE_H

#include "challenge/Challenge.h"

class FlyingBulletChallenge : public Challenge
{
public:
	explicit FlyingBulletChallenge(unsigned goalTime);
	void Update() override;
	bool IsCompleted() override;

	bool m_bReachedTarget = false;
	zaz::u32 m_nbGoalTime;
};

#endif
