// TutorialChallenge: one stage of the tutorial: the basic tricks it teaches with their key hints, won when
// each has been done, in any order; no clock and no best value.
#ifndef GAME_CHALLENGE_TUTORIAL_CHALLENGE_H
#define GAME_CHALLENGE_TUTORIAL_CHALLENGE_H

#include "challenge/Challenge.h"
#include "challenge/TrickMoveContainer.h"
#include "events/GameEvents.h"

#include <string>

class TutorialChallenge : public Challenge
{
public:
	enum Trick
	{
		TRICK_OLLIE,
		TRICK_SHUV_IT,
		TRICK_NOSE_GRAB,
		TRICK_NOSE_MANUAL,
		TRICK_GRIND,
		NUM_TRICKS
	};
	static constexpr int LINES = TrickListRows::ROWS;
	static constexpr int MAX_RECORDS = 30;
	static const int trickStrings[NUM_TRICKS];
	// The stage lists by challenge id 41 to 45, each ended by -1.
	static const int TUTO_JUMP[], TUTO_AIR[], TUTO_MANUALS[], TUTO_GRIND[], TUTO_MAP[];
	static TrickMoveContainer moveKeyContainer[MAX_RECORDS];
	static TrickDescriptions descStrings;

	//! `id`: 41 to 45; any other id gives an empty stage.
	explicit TutorialChallenge(int id);
	void Update() override;
	bool IsCompleted() override;
	//! A trick by its name text id (a grind as the generic grind).
	void SendTrickCompleted(int trickName);
	void ShowDescription(int pos, bool goofy);
	bool GetTrickCompleted(int pos) const;
	void removeMove(int index);
	void ChangeLanguage();
	void TricksDone() { m_nbTricksCompleted = m_trickListSize; }
	void TricksBail();

	const int* m_trickList;
	int m_trickListSize = 0;
	std::string movesleft[10];
	char m_tricks[LINES][TrickListRows::ROW_SIZE] = {};
	int m_nbTricksCompleted = 0;
	int m_nbTricksCompletedIndexes[8];
	int m_id;
	bool m_tricksShowed = false;

private:
	void loadHints();
	void loadNames();
	void buildLines();
	int findPosition(int trickName) const;
	bool recorded(int trick) const;
	void showDescriptions();
	//! The stage's end: the sounds of the lesson stopped and the tutorial told, once.
	void finish();
};

#endif
