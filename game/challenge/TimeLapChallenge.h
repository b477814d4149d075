// TimeLapChallenge: numbered waypoint zones in order up to the end zone against the clock.
#ifndef GAME_CHALLENGE_TIME_LAP_CHALLENGE_H
#define GAME_CHALLENGE_TIME_LAP_CHALLENGE_H

#include "challenge/Challenge.h"

class TimeLapChallenge : public Challenge
{
public:
	TimeLapChallenge(unsigned goalTime, int waypoints);
	void Update() override;
	bool IsCompleted() override;

	bool m_bReachedTarget = false; // over: end reached or time out
	zaz::u32 m_nbGoalTime;
	int m_waypoints;
	//! Time-lap id of the next waypoint; the world shows only that waypoint's marker.
	int m_currentWaypoint = 1;
	int m_displayWay = 0;
};

#endif
