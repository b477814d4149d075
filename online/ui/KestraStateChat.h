// The chat-room screen: a tab per joined room, the selected room's lines in coloured bubbles, the user's and
// (in a room of two) the partner's avatar, and the buttons to invite a friend, open a room, leave a room,
// exit, choose the text colour and type a line.
#ifndef KESTRA_STATE_CHAT_H
#define KESTRA_STATE_CHAT_H

#include "KestraPageText.h"
#include "KestraState.h"

#include <list>
#include <map>
#include <memory>
#include <string>

class KestraMenu;

namespace kestra
{
class CGLImage;
class OvrinChatRoom;
class OvrinChatRoomList;
} // namespace kestra

class KestraStateChat : public KestraState
{
public:
	enum Mode
	{
		kChatting = 1,
		kWaiting = 2,
		kPicker = 3,
		kConfirmExit = 4,
		kConfirmLeave = 5,
		kConfirmFriend = 6,
		kNotice = 7
	};
	enum Item
	{
		kSendItem = 3072,
		kExitItem = 3073,
		kColourItem = 3074,
		kInviteItem = 3075,
		kLeaveItem = 3076,
		kNewRoomItem = 3077,
		kInputItem = 3078
	};
	static constexpr int kMaxRooms = 8;
	static constexpr int kMaxOccupants = 20;
	static constexpr int kColourCount = 8;
	static constexpr int kInputBytes = 256;
	static constexpr int kNameBytes = 16;
	//! The most kept of a line, sixteen times the longest this client sends.
	static constexpr size_t kMaxLineBytes = 4096;
	//! What a room's lines may hold, each counted as its talker's and its text's bytes and kLineRecordBytes for
	//! the rest of its record: some twenty thousand lines of an ordinary chat, more than any conversation says, so
	//! that only a flood reaches it, whose oldest lines then go; eight rooms hold at most 32 MiB.
	static constexpr size_t kMaxRoomBytes = 4 * 1024 * 1024;
	static constexpr size_t kLineRecordBytes = 128;
	static const char* const kSystemTalker;

	struct MsgRecord
	{
		std::string talker;
		//! The line, cut to kMaxLineBytes, with its wrapped lines.
		KestraPageText text{kMaxLineBytes};
		int colour = 0;
		bool friendTalker = true;
	};
	struct ChatRoomInfo
	{
		//! Oldest first.
		std::list<MsgRecord> lines;
		//! The lines' bytes as kMaxRoomBytes counts them.
		size_t keptBytes = 0;
		bool isPrivate = true;
		bool partnerIsFriend = true;
		std::unique_ptr<kestra::CGLImage> partnerImage;
	};

	//! Around one created and joined room, which the screen now owns.
	KestraStateChat(KestraStateHandler* handler, kestra::OvrinChatRoom* room);
	~KestraStateChat() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int function, char* data, int length) override;
	void OnRequestFailure(int function, int code) override;
	void OnChatDisconnect(int code) override;
	void OnChatRoomMessage(const char* room, const char* from, const char* text) override;
	void OnChatRoomPresence(const char* room, const char* from, int presence) override;
	void OnChatRoomInvitationDecline(const char* room, const char* from, const char* reason) override;
	void OnChatRoomConfigResult(const char* room, bool success) override;
	bool HandleEvent(kestra::_event event) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kChat; }
	bool IsProcess() override { return false; }

	//! Creates and joins the user's first room ("1-" and the user's name) and pushes a chat screen around it;
	//! the room, or null when the chat is not logged in.
	static kestra::OvrinChatRoom* OpenFirstRoom(KestraStateHandler* handler);

	//! Adds another created and joined room (owned from now on) and shows it.
	void AddChatRoom(kestra::OvrinChatRoom* room);
	bool IsInRoom(const char* roomJid) const;
	int RoomCount() const;
	//! True when some room's JID begins with name (any case) followed by '@'.
	bool IsExist(const char* name) const;

	//! The wire form of a line: the colour between backslashes, then the text, at most 255 bytes in all.
	static std::string EncodeLine(int colour, const char* text);
	//! Splits a received line into its colour (0 without a prefix; 0 for one outside the table) and text.
	static int DecodeLine(const char* line, std::string& text);
	//! The font colour of a colour index; index 0's for one outside the table.
	static unsigned ColourValue(int index);

	int GetMode() const { return m_mode; }
	int GetTextColour() const { return m_textColour; }
	int GetPickerIndex() const { return m_pickerIndex; }
	int GetScroll() const { return m_scroll; }
	int GetMaxScroll() const { return m_maxScroll; }
	int GetSpeed() const { return m_speed; }
	kestra::OvrinChatRoom* GetCurrentRoom() const { return m_currentRoom; }
	const ChatRoomInfo* GetRoomInfo(const char* roomJid) const;
	const ChatRoomInfo* GetCurrentInfo() const { return m_currentInfo; }
	char* GetInput() { return m_input; }
	CKestraMessageBox* GetMessageBox() const { return m_messageBox.get(); }
	//! The talker whose line (or partner picture) is at screen y, or "" for none.
	std::string GetPosTalker(int y) const;
	//! Left edge and width of the tab of room i in key order.
	void TabBounds(int i, double& left, double& width) const;

private:
	struct ColourSwatch
	{
		int index;
		bool inside;
	};

	void buildButtons();
	void addRecord(const std::string& key);
	void appendLine(ChatRoomInfo& info, const std::string& talker, const std::string& text, int colour,
	                bool friendTalker);
	void appendSystemLine(ChatRoomInfo& info, const std::string& text);
	void selectRoom(kestra::OvrinChatRoom* room, bool toBottom);
	//! The height of the line's text as the list wraps it.
	int lineHeight(MsgRecord& line) const;
	//! What the line counts towards kMaxRoomBytes.
	static size_t keptBytes(const MsgRecord& line);
	void UpdateMobileHeight();
	void scrollToBottom();
	void setScroll(int scroll);
	void CheckShowAvatar(const char* roomJid);
	bool isOccupant(kestra::OvrinChatRoom* room, const char* name) const;
	bool isFriend(const char* name) const;
	bool isOwnName(const char* name) const;
	const char* partnerOf(kestra::OvrinChatRoom* room) const;
	void showNotice(int title, const char* text);
	void askConfirm(int mode, int title, const std::string& text);
	void sendInput();
	void inviteChosenFriend();
	void openNewRoom();
	void leaveCurrentRoom();
	void readFriendList();
	void fetchPartnerAvatar();
	void readPartnerPhoto();
	void readPartnerAvatar(const char* data, int length);
	void endAvatarFetch(kestra::CGLImage* image);

	bool HandleEventChat(const kestra::_event& e);
	void HandleEventSetColor(const kestra::_event& e);
	ColourSwatch swatchAt(int x, int y) const;
	void UpdateAnimationChat();
	void PaintChat();
	void PaintSetColor();
	void PaintMessageRect(int top, int height, bool mine);
	void paintLines();
	void paintTabs();

	kestra::OvrinChatRoom* m_currentRoom = nullptr;
	std::unique_ptr<kestra::OvrinChatRoomList> m_rooms;
	int m_mode = kWaiting;
	char m_input[kInputBytes] = {};
	std::map<std::string, ChatRoomInfo> m_records;
	ChatRoomInfo* m_currentInfo = nullptr;
	int m_textColour = 0;
	int m_pickerIndex = 0;
	std::unique_ptr<KestraMenu> m_buttons;
	std::unique_ptr<KestraMenu> m_confirmMenu;
	bool m_avatarFetching = false;
	ChatRoomInfo* m_avatarTarget = nullptr;
	int m_scroll = 0;
	int m_previousScroll = 0;
	int m_lastTouchY = 0;
	bool m_dragging = false;
	bool m_thumbDragging = false;
	int m_speed = 0;
	int m_maxScroll = 0;
	std::unique_ptr<char[]> m_inviteName;
	std::string m_talkerName;
	bool m_friendsLoaded = false;
	bool m_friendsRequested = false;
	bool m_tabPressed = false;
	bool m_invitePending = false;
	bool m_chatAfterFriends = false;
	bool m_pickerPressing = false;
	bool m_pickerOutsidePress = false;
};

#endif
