// ThreeGrindsChallenge: three marked rails grinded, in any order.
#ifndef GAME_CHALLENGE_THREE_GRINDS_CHALLENGE_H
#define GAME_CHALLENGE_THREE_GRINDS_CHALLENGE_H

#include "challenge/Challenge.h"

class ThreeGrindsChallenge : public Challenge
{
public:
	static constexpr int RAILS = 3;
	ThreeGrindsChallenge();
	void Update() override;
	bool IsCompleted() override;
	//! Rail `index` (0 to 2) was grinded: its marker goes out and the count shows; others are ignored.
	void SetGrinded(int index);

	bool m_grinded[RAILS] = {};

private:
	int grindedCount() const;
};

#endif
