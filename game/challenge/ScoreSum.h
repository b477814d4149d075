// ScoreSum: adds a landed combo's points to a challenge's score without passing the largest int.
#ifndef GAME_CHALLENGE_SCORE_SUM_H
#define GAME_CHALLENGE_SCORE_SUM_H

#include <climits>

// Intended: wrong result: a plain int sum overflowed (undefined) when a long run's combos passed the largest int.
inline int ScoreSum(int score, int added)
{
	const long long sum = static_cast<long long>(score) + added;
	return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

#endif
