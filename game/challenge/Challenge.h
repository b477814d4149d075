// Challenge: the base of every challenge kind: kind number, result, cheat win, the skater's zone, the
// objective text, the start time and the pause rule, and the ways every kind reports to the HUD and
// stores its best value.
#ifndef GAME_CHALLENGE_CHALLENGE_H
#define GAME_CHALLENGE_CHALLENGE_H

#include "zazTypes.h"

struct ChallengeServices;
struct ZoneInformation;

class Challenge
{
public:
	//! The fourteen kinds by `m_type`.
	enum Kind
	{
		HIGH_SCORE = 0,
		TRICK_LIST = 1,
		TRICK_ANY_ORDER = 2,
		COLLECT = 3,
		TIME_LAP = 4,
		FLYING_BULLET = 5,
		KING = 6,
		TRANSFER = 7,
		MANUAL = 8,
		ROOF = 9,
		VALVE = 10,
		FOUNTAIN = 11,
		TUTORIAL = 12,
		THREE_GRINDS = 13,
		MEGA_RAMP = 14
	};
	//! What a kind stores as its best value.
	enum BestValueType
	{
		BEST_SCORE = 0, // higher is better
		BEST_TIME = 1   // ms, lower is better
	};
	static constexpr int OBJECTIVE_SIZE = 256;
	//! The progress text: a count "%d/%d" or a formatted score.
	// Intended: crash: a ten-byte progress text overflowed for a goal from the constant table past nine characters.
	static constexpr int VALUE_SIZE = 32;

	Challenge();
	explicit Challenge(int type);
	virtual ~Challenge() = default;
	Challenge(const Challenge&) = delete;
	Challenge& operator=(const Challenge&) = delete;

	//! One skater frame: reads the clock, tests goal and limit, raises HUD events, sets the result and
	//! saves the best value at success.
	virtual void Update() = 0;
	//! Over: won, timed out or won by cheat (which sets the result). `m_result` tells success.
	virtual bool IsCompleted() = 0;
	//! Paused time counts neither against a limit nor in a best time.
	virtual void Pause();
	virtual void Resume();

	int m_type = -1;
	bool m_result = false;
	bool m_bCheatWin = false;
	//! The zone that holds the skater, stored by the driver before every Update; may be null.
	const ZoneInformation* m_zoneInfo = nullptr;
	char m_objectiveText[OBJECTIVE_SIZE] = {};
	bool m_bIsPaused = false;
	int m_nPauseStartTime = 0;
	zaz::u32 m_nbStartTime = 0;
	//! Progress text and the real time read by the last Update or IsCompleted.
	char m_value[VALUE_SIZE] = {};
	zaz::u32 m_nbCurrentTime = 0;

protected:
	static const ChallengeServices& services();
	//! Every kind's construction: its kind, no result, no cheat, started now.
	void start(int type);
	//! Reads the real time into m_nbCurrentTime.
	void readClock();
	//! Now − start, unsigned (pauses excluded).
	zaz::u32 elapsed() const { return m_nbCurrentTime - m_nbStartTime; }
	bool timeLeft(zaz::u32 limit) const { return elapsed() < limit; }
	//! Whole seconds left of the limit; 0 once it has passed.
	int secondsLeft(zaz::u32 limit) const;
	//! The cheat win: the result set; true when the cheat is on.
	bool cheatWin();
	//! The best value of the skater's current challenge, stored when better than the profile's.
	void saveBestTime();
	void saveBestScore(int score);
	void setObjectiveText(int textId);

	// Objective events with the counting or the scoring titles; the result is m_value.
	void setCount(int done, int goal);
	void setMissingScore(int goal, int score);
	void raiseCountObjective() const;
	void raiseScoreObjective() const;
	void raiseTimer(int seconds) const;

private:
	void saveBest(zaz::u32 value, BestValueType type);
};

#endif
