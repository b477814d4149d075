// The user's games as covers in perspective swiped sideways; the middle cover shows the game's trophies as a
// grid of icons (earned ones with their icon, the others locked) and the selected trophy's name, points and
// description. Everything shown is asked of the service one request at a time; game and trophy icons are
// kept as PNG files in the application folder.
#ifndef KESTRA_STATE_TROPHY_H
#define KESTRA_STATE_TROPHY_H

#include "KestraState.h"
#include "TrophyInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace kestra
{
class CGLImage;
}

class KestraStateTrophy : public KestraState
{
public:
	static constexpr int kCoverStep = 120;
	static constexpr int kCellSize = 74;
	static constexpr int kColumns = 4;

	explicit KestraStateTrophy(KestraStateHandler* handler);
	~KestraStateTrophy() override;

	void OnRequestSuccess(int function, char* data, int length) override;
	void OnRequestFailure(int function, int code) override;
	bool HandleEvent(kestra::_event event) override;
	//! On top again (after an invitation, say): the request whose answer went to the other screen is sent
	//! again, so the loading goes on.
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kTrophy; }
	bool IsProcess() override { return false; }

	//! The entries of a trophy-list answer (shared with the main menu and the login screen).
	static TrophyInfo* processTrophyList(const char* text, int length, int& count);
	int GetPageLines(int game) const;
	//! The game shown by cover slot a (-3 to 3 around the middle) when the covers rest at cover index k.
	static int GameOfSlot(int k, int a);

	void LoadGameIcon();
	void LoadCurTrophyIcon();

	int GetGameCount() const { return int(m_games.size()); }
	int GetCoverPosition() const { return m_coverPosition; }
	int GetCurrentGame() const { return m_currentGame; }
	int GetSelectedTrophy(int game) const { return m_games[size_t(game)].selected; }
	int GetGridOffset(int game) const { return m_games[size_t(game)].gridOffset; }
	kestra::CGLImage* GetGameIcon(int game) const { return m_games[size_t(game)].icon.get(); }
	int GetEarnedCount(int game) const { return m_games[size_t(game)].earnedCount; }
	const TrophyInfo* GetEarned(int game) const { return m_games[size_t(game)].earned.get(); }
	int GetTrophyCount(int game) const { return m_games[size_t(game)].fullCount; }
	const TrophyInfo* GetTrophies(int game) const { return m_games[size_t(game)].full.get(); }

private:
	struct Game
	{
		std::string name;
		int productId = 0;
		int trophyValue = 0;
		std::unique_ptr<kestra::CGLImage> icon;
		std::unique_ptr<TrophyInfo[]> earned;
		int earnedCount = 0;
		std::unique_ptr<TrophyInfo[]> full;
		int fullCount = 0;
		int gridOffset = 0;
		int selected = 0;
		//! Its icon, and each earned trophy's, looked for (in the store, then asked for).
		bool iconDone = false;
		std::vector<bool> earnedIconDone;
		bool trophyIconsDone = false;
		//! For each trophy of the full list, the index of the first earned entry with its id, -1 when it is not
		//! earned: made once as the lists arrive, so that a frame finds each cell's trophy at once.
		std::vector<int> earnedOf;
	};

	bool HandleEventView(kestra::_event event);
	void startGesture(int x, int y);
	void moveGesture(int x, int y);
	void tap(int x, int y);
	void endSwipe(int x);
	int thumbTop(int rows, int gridOffset) const;
	//! The cover index k of the middle slot and how far (r, -60 to 60) the covers are moved from it.
	void coverPlace(int& k, int& r) const;
	//! The games whose covers show, the middle one first.
	std::vector<int> shownGames() const;
	//! The earned trophies whose cells show in the game's grid.
	std::vector<int> shownEarned(const Game& game) const;
	static void indexEarned(Game& game);
	//! The grid's rows [first, end) whose cells show through its clip at the game's scroll.
	static void shownRows(const Game& game, int& first, int& end);
	void PaintCover(int slot);
	void paintCoverTexts(const Game& game, float l, int t);
	void paintSelection(const Game& game, float l, int t, int L);
	void paintGrid(const Game& game, float l, int L);
	void paintLoading(float x, int y, float scale);

	void requestEarnedList();
	void requestFullList();
	void requestGameIcon();
	void requestTrophyIcon();
	void readGameIcon(const char* data, int length);
	void readTrophyIcon(const char* data, int length);
	void resendPending();
	//! The icon request awaited has ended with no answer to read.
	bool iconRequestLost() const;

	std::vector<Game> m_games;
	int m_pressX = 0;
	bool m_swiping = false;
	int m_swipeOffset = 0;
	int m_coverPosition = 0;
	bool m_thumbGrabbed = false;
	int m_lastY = 0;
	bool m_gridDragging = false;
	int m_currentGame = 0;
	bool m_pressed = false;
	int m_requestIndex = 0;
	int m_iconGame = 0;
	int m_iconTrophy = 0;
	bool m_loadingStarted = false;
	//! The request whose answer has not come yet (0 none), sent again when the screen is on top again.
	int m_pending = 0;
	bool m_gameIconsDone = false;
	//! The frame's decodes ran out while icons were loading: UpdateAnimation goes on.
	bool m_waiting = false;
};

#endif
