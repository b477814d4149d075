// Comparing the player with a friend: the games both own, each player's trophies in them and every trophy
// of those games, gathered one request at a time, with the games' and trophies' icons from the local store
// or the service.
#ifndef KESTRA_GAME_COMPARE_H
#define KESTRA_GAME_COMPARE_H

#include "KestraGameInfo.h"

#include <string>
#include <vector>

class KestraGameCompare
{
public:
	enum Progress
	{
		kGathering,
		//! The common games are known, with their trophy lists; icons may still be loading.
		kReady
	};
	static constexpr int kFunctionGameList = 63;
	static constexpr int kFunctionTrophyIcon = 84;
	static constexpr int kFunctionGameTrophies = 86;
	static constexpr int kFunctionUserTrophies = 87;
	static constexpr int kFunctionGameIcon = 90;

	//! Asks for the player's game list the first time, for the friend's every time after.
	void Start(const char* friendName);
	//! Hands an answer on; false when it is not one of the comparison's.
	bool OnAnswer(int function, const char* data, int length);
	//! A failed icon request: the next icon is asked.
	void OnIconFailure(int function);
	//! The user component's request ended with no answer to read (a network error): when it was the icon
	//! awaited, that icon is skipped as a failed one is. Continue asks for the next, once the component is free
	//! (the friends screen may ask for an avatar first).
	void OnIconLost();
	//! The user component's request was cancelled (by a screen pushed over the comparison): Continue asks again
	//! for the icon awaited.
	void OnIconCancelled();
	//! Shows the trophies of common game index; the number of trophies either player holds.
	int ChooseGame(int index);
	//! The common games and the chosen game's held trophies (indices into HeldTrophies) on screen: their icons
	//! are decoded first.
	void Show(std::vector<int> games, std::vector<int> trophies);
	//! Goes on loading the icons where the frame's budget of decodes stopped it; the user component must be
	//! free.
	void Continue();

	Progress GetProgress() const { return m_progress; }
	int CommonCount() const { return int(m_common.size()); }
	const KestraGameInfo& Common(int i) const { return m_common[size_t(i)]; }
	//! The player's and the friend's record of common game i.
	const KestraGameInfo* Own(int i) const;
	const KestraGameInfo* Friends(int i) const;
	int Total(int i) const { return m_common[size_t(i)].trophyCount; }
	int Held(int i) const { return m_held[size_t(i)]; }
	int Chosen() const { return m_chosen; }
	//! The trophies of the chosen game that either player holds, in the game's order.
	std::vector<const TrophyInfo*> HeldTrophies() const;
	const std::vector<int>& CommonIds() const { return m_commonIds; }

private:
	//! Where a common game is in the player's and the friend's lists: the first game of its product id in each.
	struct Places
	{
		size_t own;
		size_t other;
	};

	static std::vector<KestraGameInfo> readGameList();
	//! The games both own, in the player's order, with their places.
	void findCommonGames();
	void onGameList();
	void onUserTrophies(const char* data, int length);
	void onGameTrophies(const char* data, int length);
	void onGameIcon(const char* data, int length);
	void onTrophyIcon(const char* data, int length);
	void SortCommonGameList();
	void LoadGameIcon();
	void LoadTrophyIcon();
	//! The game icons while they load, then the chosen game's trophy icons.
	void loadIcons();
	//! Marks the icon `function` asked for as looked for; false when no such icon is awaited.
	bool skipIcon(int function);
	//! An icon's request is out.
	bool awaitsIcon() const;
	//! Trophies of common game `game` that either player holds, as indices into its trophy list.
	std::vector<int> heldIndices(int game) const;

	std::string m_friendName;
	bool m_ownBuilt = false;
	std::vector<KestraGameInfo> m_own;
	std::vector<KestraGameInfo> m_friend;
	std::vector<int> m_commonIds;
	//! The places of each common id, made once as the friend's list arrives.
	std::vector<Places> m_places;
	std::vector<KestraGameInfo> m_common;
	std::vector<int> m_held;
	size_t m_step = 0;
	//! The chosen game's trophy whose icon is asked for; -1 none.
	int m_trophyIcon = -1;
	bool m_awaitingOwnList = false;
	bool m_loadingGameIcons = false;
	//! Icons looked for (in the store, then asked for): of the common games, and of the chosen game's trophies.
	std::vector<bool> m_gameIconDone;
	std::vector<bool> m_trophyIconDone;
	//! The chosen game's held trophies (heldIndices).
	std::vector<int> m_chosenHeld;
	std::vector<int> m_shownGames;
	std::vector<int> m_shownTrophies;
	//! The frame's decodes ran out while icons were loading.
	bool m_waiting = false;
	int m_chosen = -1;
	Progress m_progress = kGathering;
};

#endif
