// The friends list: avatars, flags, reputation, trophy scores and online states; one friend's page with
// delete, chat, message, rating and an invitation to a game; adding a friend by name; and a pick mode in
// which another screen chooses a friend's name.
#ifndef KESTRA_STATE_FRIENDS_H
#define KESTRA_STATE_FRIENDS_H

#include "KestraGameCompare.h"
#include "KestraPageText.h"
#include "KestraScrollList.h"
#include "KestraState.h"
#include "KestraTouchRect.h"

#include <memory>
#include <vector>

class KestraMenu;

namespace kestra
{
class CGLImage;
}

class KestraStateFriends : public KestraState
{
public:
	enum Page
	{
		kList = 1,
		kDetail = 2,
		kLoading = 3,
		kDelete = 4,
		kRating = 5,
		kCompare = 6,
		kCompareDetail = 7,
		kGameSet = 8,
		kBox = 9
	};
	enum Item
	{
		kAddItem = 1280,
		kDeleteItem = 1536,
		kInviteItem = 1537,
		kChatItem = 1538,
		kMessageItem = 1539,
		kCompareItem = 1540,
		kGameModeOneItem = 1541,
		kGameModeThreeItem = 1542
	};
	static constexpr int kVisibleRows = 4;
	static constexpr int kRowHeight = 50;
	static constexpr int kListTop = 58;
	static constexpr int kNameBytes = 16;
	static constexpr int kGoodRating = 5;
	static constexpr int kBadRating = 1;

	//! With pickedName (16 bytes, not owned) a tap on a friend writes the name there and closes the screen.
	KestraStateFriends(KestraStateHandler* handler, char* pickedName);
	~KestraStateFriends() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int function, char* data, int length) override;
	void OnRequestFailure(int function, int code) override;
	bool HandleEvent(kestra::_event event) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kFriends; }
	bool IsProcess() override { return m_page == kLoading; }

	//! Forgets the avatars, sizes the list for count friends and starts filling the avatars.
	void ChangeFriendCount(int count);
	void ChangeOffset(int offset);
	//! Fills the avatars, those on screen first: from the cache as far as the frame may decode, and the first
	//! one the cache does not hold is downloaded. What the frame cannot decode waits for the next frames.
	void UpdateFriendAvatar();
	//! The rating a press at x chooses: good left of the middle, bad right of it.
	void Evaluate(int x) { m_rating = x < 240 ? kGoodRating : kBadRating; }
	bool HandleEventDetail(const kestra::_event& e);
	bool HandleEventDelete(const kestra::_event& e);
	bool HandleEventCompare(const kestra::_event& e) { return KestraState::HandleEvent(e); }
	void PaintDelete();
	//! The comparison's lists move in UpdateAnimation; nothing else moves on its pages.
	void UpdateAnimationCompare() {}

	int GetPage() const { return m_page; }
	//! The game mode the game-set pop-up chose: 1 or 3.
	int GetLaunchMode() const { return m_launchMode; }
	int GetSelectedFriend() const { return m_selected; }
	int GetScrollOffset() const { return m_lists[kFriendList].offset; }
	int GetThumbHeight() const { return m_lists[kFriendList].thumbHeight; }
	int GetThumbY() const { return m_lists[kFriendList].thumbY; }
	int GetSpeed() const { return m_lists[kFriendList].speed; }
	//! The friend list (0), the common games (1) and the trophies of one of them (2).
	const KestraScrollList& GetList(int list) const { return m_lists[list]; }
	const KestraGameCompare& GetComparison() const { return m_compare; }
	//! The buffer the add-friend button's edit screen fills.
	char* GetNewFriendBuffer() { return m_newFriend; }
	CKestraMessageBox* GetMessageBox() const { return m_messageBox.get(); }
	kestra::CGLImage* GetAvatar(int i) const;

private:
	void buildMenus();
	enum ListIndex
	{
		kFriendList,
		kGameList,
		kTrophyList
	};
	bool handleList(const kestra::_event& e);
	bool handleCompareList(const kestra::_event& e, int list);
	void tapGame(int x, int y);
	void openComparison();
	void PaintScrollBar(int list);
	void paintCompare();
	void paintCompareDetail();
	//! A downloaded icon of side x side pixels scaled about (x, y), or while it is missing the turning picture.
	void paintIcon(kestra::CGLImage* icon, int side, int x, int y, float scale, float waitingScale);
	bool handleRating(const kestra::_event& e);
	bool handleGameSet(const kestra::_event& e);
	//! Asks for the friend list again before the chat or the game starts with the chosen friend.
	void refreshBefore(bool invite);
	void logOutForGame();
	//! Hands the chosen mode and friend to the game and ends the online client.
	void startGame();
	void tapRow(int x, int y);
	void checkNewFriend();
	void showBox(int title, const char* text, int previous);
	void readFriendList();
	void readAvatar(const char* data, int length);
	//! The friends whose avatars are on screen: the list's rows, or the friend whose page shows.
	std::vector<int> shownFriends() const;
	//! The comparison's icons and the avatars go on where the frame's budget stopped them, once the user
	//! component, which carries one request at a time, is free; those on screen get the frame first.
	void continuePictures();
	void startChat();
	const char* selectedName() const;
	void paintList();
	void paintDetail();
	void paintRating();
	void paintVeil();
	void paintGameSet();
	void paintStars(int x, int y, int step, double reputation, int filled, int empty, bool wholePart);
	//! The state of friend i: its picture and its text.
	void paintState(int i, int frameX, int frameY, int textX, int textY, int anchor, bool detail);

	int m_downloadIndex = -1;
	bool m_avatarsComplete = false;
	std::unique_ptr<KestraMenu> m_listMenu;
	std::unique_ptr<KestraMenu> m_detailMenu;
	std::unique_ptr<KestraMenu> m_confirmMenu;
	std::unique_ptr<KestraMenu> m_gameSetMenu;
	kestra::_TouchRect m_reputationArea;
	int m_rating = 0;
	bool m_ratingPressed = false;
	char m_newFriend[kNameBytes] = {};
	int m_count = 0;
	KestraScrollList m_lists[3] = {{kVisibleRows, kRowHeight, kListTop, 434}, {4, 30, 164, 438}, {3, 48, 138, 438}};
	bool m_thumbHeld = false;
	KestraGameCompare m_compare;
	int m_page = kList;
	int m_previousPage = kList;
	int m_touched = 0;
	int m_selected = -1;
	char* m_pickedName;
	std::vector<std::unique_ptr<kestra::CGLImage>> m_avatars;
	//! Each friend's state text as last wrapped.
	std::vector<KestraPageText> m_stateTexts;
	int m_launchMode = 1;
	bool m_pendingInvite = false;
	bool m_pendingChat = false;
	bool m_refreshAfterBox = false;
	bool m_logoutForGame = false;
	char m_chosenName[kNameBytes] = {};
};

#endif
