// The hub of the online client: the user's avatar, name, reputation, trophies, friend and message counts,
// the advertisement, and the buttons to every other screen. Refreshes its counts every minute.
#ifndef KESTRA_STATE_MENU_H
#define KESTRA_STATE_MENU_H

#include "KestraPageText.h"
#include "KestraState.h"
#include "KestraTouchRect.h"

#include <memory>

class KestraMenu;
struct TrophyInfo;

class KestraStateMenu : public KestraState
{
public:
	enum SubState
	{
		kMain = 0,
		kWaiting = 1,
		kError = 2,
		kNewMessages = 3,
		kReputation = 4,
		kBindTrophies = 5
	};
	enum Item
	{
		kTrophiesItem = 1024,
		kChatItem = 1025,
		kMessagesItem = 1026,
		kLogoutItem = 1027,
		kProfileItem = 1028,
		kFriendsItem = 1029,
		kLeaderBoardItem = 1030
	};
	static constexpr unsigned kRefreshMs = 60000;

	explicit KestraStateMenu(KestraStateHandler* handler);
	~KestraStateMenu() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int function, char* data, int length) override;
	void OnRequestFailure(int function, int code) override;
	bool HandleEvent(kestra::_event event) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kMenu; }
	bool IsProcess() override { return m_subState == kWaiting; }
	void PaintAvatar(kestra::CGLImage* image, int x, int y, int w, int h) override;

	void PaintMain();
	void PaintNotify();
	void PaintReputationDetail();
	//! New messages of every type in the last message-count answer.
	static int GetNewMsgCount();

	int GetSubState() const { return m_subState; }
	bool IsRefreshing() const { return m_refreshing; }
	KestraMenu* GetMainMenu() const { return m_mainMenu.get(); }
	CKestraMessageBox* GetMessageBox() const { return m_messageBox.get(); }

private:
	void buildMainMenu();
	void logout(bool backToLogin);
	void leave();
	void endRefresh();
	void startRefresh();
	//! The error box (title text 22) with the text, until the next release.
	void showError(const char* text);
	void askTrophyBinding();
	void readMessageHeaders();
	//! Pushes the screen, or deletes it when the stack is full.
	void push(KestraState* screen);
	void paintDimmed();

	std::unique_ptr<KestraMenu> m_mainMenu;
	std::unique_ptr<KestraMenu> m_confirmMenu;
	kestra::_TouchRect m_avatarBox;
	kestra::_TouchRect m_reputationBox;
	kestra::_TouchRect m_advertisingBox;
	//! The advertisement's title as last wrapped.
	KestraPageText m_advertisingTitle;
	int m_subState = kMain;
	bool m_backToLogin = false;
	bool m_loggingOut = false;
	bool m_friendsAfterGames = false;
	bool m_refreshing = false;
	bool m_userInfoAfterAward = false;
	bool m_leaderBoard = false;
	unsigned m_lastRefreshTime = 0;
	TrophyInfo* m_trophyList = nullptr;
	int m_trophyCount = 0;
};

#endif
