// TricksChallenge: an area's trick list performed within a time limit, in list order (only the current trick
// shown) or in any order (up to five shown), with each trick's key hint for the skater's stance.
#ifndef GAME_CHALLENGE_TRICKS_CHALLENGE_H
#define GAME_CHALLENGE_TRICKS_CHALLENGE_H

#include "challenge/Challenge.h"
#include "challenge/TrickMoveContainer.h"
#include "events/GameEvents.h"

#include <string>

class TricksChallenge : public Challenge
{
public:
	enum Trick
	{
		TRICK_BONELESS,
		TRICK_50_50_GRIND,
		TRICK_MELON_GRAB,
		TRICK_SHUV_IT,
		TRICK_INDY,
		TRICK_IMPOSSIBLE,
		TRICK_NOSE_GRAB,
		TRICK_360_FLIP,
		TRICK_HEEL_FLIP,
		TRICK_MELON,
		TRICK_TAIL_GRAB,
		TRICK_KICK_FLIP,
		TRICK_GRIND_CARAVAN,
		TRICK_DOUBLE_IMPOSSIBLE,
		TRICK_INVERT,
		TRICK_NOSE_MANUAL,
		TRICK_50_GRIND,
		TRICK_GRIND_3_TIMES,
		TRICK_NOLLIE,
		TRICK_BOARD_SLIDE,
		TRICK_NOSE_SLIDE,
		TRICK_DOUBLE_SHUV_IT,
		TRICK_TRIPLE_KICK_FLIP,
		NUM_TRICKS
	};
	static constexpr int MAX_LIST = 10;
	static constexpr int LINES = TrickListRows::ROWS;
	static constexpr int MAX_RECORDS = 30;
	static constexpr int AREA_LIST_COUNT = 8;
	//! Name text of every trick, by trick number.
	static const int trickStrings[NUM_TRICKS];
	//! The key hints, records 0 to NUM_TRICKS − 1 filled at every construction and language change.
	static TrickMoveContainer moveKeyContainer[MAX_RECORDS];
	static TrickDescriptions descStrings;
	//! The 11 grind names that count for the grind-3-times trick.
	static const int grinds[11];
	//! Whether a challenge id has a trick list (3, 7, 10, 15, 17, 24, 25, 31).
	static bool HasList(int challengeId);
	//! The area lists are read from the constants at the first construction only; after this the next
	//! construction reads them again (ChallengeServices::Set calls it for its new constants).
	static void ForgetAreaLists();

	TricksChallenge(int id, bool bail, bool list, unsigned goalTime);
	void Update() override;
	bool IsCompleted() override;
	//! One completed trick of a landed combo, by its name text id.
	void SendTrickCompleted(int trickName);
	//! The key hint of line `pos` (from 1) for the stance.
	void ShowDescription(int pos, bool goofy);
	//! Any-order mode: the trick of line `pos` (from 1) is done.
	bool GetTrickCompleted(int pos) const;
	void removeMove(int index);
	//! Every text again in the new language.
	void ChangeLanguage();
	bool isBail() const { return m_nbBail; }
	void TricksDone() { m_nbTricksCompleted = m_trickListSize; }
	void TricksBail();

	bool m_showTimesGrinded = false;
	bool m_isCaravan = false;
	int m_trickList[MAX_LIST];
	int m_trickListSize = 0;
	std::string movesleft[MAX_LIST];
	char m_tricks[LINES][TrickListRows::ROW_SIZE] = {};
	zaz::u32 m_nbGoalTime;
	bool m_nbBail;
	bool m_nbList;
	int m_nbTricksCompleted = 0;
	int m_nbTricksCompletedIndexes[8];
	int m_id;
	bool m_tricksShowed = false;
	int m_timesGrinded = 0;

private:
	//! The eight area lists of trick numbers, -1 after the last, by the order of the challenge ids.
	static int s_areaLists[AREA_LIST_COUNT][MAX_LIST];
	static bool s_areaListsRead;
	static void readAreaLists();

	void loadHints();
	void loadNames();
	void buildLines();
	//! The line that shows the grind-3-times trick (0 when none).
	int grindLine() const;
	//! The list position a reported trick completes; -1 for none.
	int findPosition(int trickName) const;
	void completeInList(int position);
	void completeAnyOrder(int position);
	void record(int trick);
	bool recorded(int trick) const;
	void showDescriptions();
	void raiseList(bool arrow) const;
};

#endif
