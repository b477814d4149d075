// The friends list: avatars, flags, reputation, trophy scores and online states; one friend's page with
// delete, message and rating; adding a friend by name; and a pick mode in which another screen chooses a
// friend's name.
#ifndef KESTRA_STATE_FRIENDS_H
#define KESTRA_STATE_FRIENDS_H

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
		kBox = 9
	};
	enum Item
	{
		kAddItem = 1280,
		kDeleteItem = 1536,
		kInviteItem = 1537,
		kChatItem = 1538,
		kMessageItem = 1539,
		kCompareItem = 1540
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

	//! Forgets the avatars, sizes the list for count friends and starts fetching the missing avatars.
	void ChangeFriendCount(int count);
	void ChangeOffset(int offset);
	//! The next friend without an avatar: from the cache, else downloaded.
	void UpdateFriendAvatar();

	int GetPage() const { return m_page; }
	int GetSelectedFriend() const { return m_selected; }
	int GetScrollOffset() const { return m_offset; }
	int GetThumbHeight() const { return m_thumbHeight; }
	int GetThumbY() const { return m_thumbY; }
	int GetSpeed() const { return m_speed; }
	//! The buffer the add-friend button's edit screen fills.
	char* GetNewFriendBuffer() { return m_newFriend; }
	CKestraMessageBox* GetMessageBox() const { return m_messageBox.get(); }
	kestra::CGLImage* GetAvatar(int i) const;

private:
	void buildMenus();
	bool handleList(const kestra::_event& e);
	bool handleDetail(const kestra::_event& e);
	bool handleRating(const kestra::_event& e);
	void tapRow(int x, int y);
	void checkNewFriend();
	void showBox(int title, const char* text, int previous);
	void readFriendList();
	void readAvatar(const char* data, int length);
	void startChat();
	const char* selectedName() const;
	void paintList();
	void paintDetail();
	void paintRating();
	void paintStars(int x, int y, int step, double reputation, int filled, int empty, bool wholePart);
	void paintState(int state, const char* game, int frameX, int frameY, int textX, int textY, int anchor);

	bool m_downloading = false;
	int m_downloadIndex = -1;
	bool m_avatarsComplete = false;
	std::unique_ptr<KestraMenu> m_listMenu;
	std::unique_ptr<KestraMenu> m_detailMenu;
	std::unique_ptr<KestraMenu> m_confirmMenu;
	kestra::_TouchRect m_reputationArea;
	int m_rating = 0;
	bool m_ratingPressed = false;
	char m_newFriend[kNameBytes] = {};
	int m_count = 0;
	int m_thumbHeight = 0;
	int m_thumbY = 0;
	int m_offset = 0;
	int m_previousOffset = 0;
	int m_lastY = 0;
	bool m_pressed = false;
	bool m_moved = false;
	int m_speed = 0;
	int m_page = kList;
	int m_previousPage = kList;
	int m_touched = 0;
	int m_selected = -1;
	char* m_pickedName;
	std::vector<std::unique_ptr<kestra::CGLImage>> m_avatars;
	bool m_pendingChat = false;
	bool m_refreshAfterBox = false;
	char m_chosenName[kNameBytes] = {};
};

#endif
