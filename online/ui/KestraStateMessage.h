// The mailbox: the inbox, the sent messages, reading a message and writing one. Opened by the main menu on
// the inbox, or with a recipient straight on the write view.
#ifndef KESTRA_STATE_MESSAGE_H
#define KESTRA_STATE_MESSAGE_H

#include "KestraPageText.h"
#include "KestraState.h"

#include <memory>
#include <string>
#include <vector>

class KestraMenu;

class KestraStateMessage : public KestraState
{
public:
	enum View
	{
		kInbox = 0,
		kRead = 1,
		kWrite = 2,
		kSent = 3,
		kWaiting = 4,
		kBox = 5
	};
	enum Item
	{
		kNewItem = 2048,
		kDeleteItem = 2049,
		kRefreshItem = 2052,
		kSentListItem = 2053,
		kReplyItem = 2304,
		kDeleteReadItem = 2305,
		kAddFriendItem = 2306,
		kChooseRecipientItem = 2817
	};
	static constexpr int kRowHeight = 46;
	static constexpr int kListTop = 50;
	static constexpr int kListHeight = 184;
	static constexpr int kVisibleLines = 7;
	static constexpr int kThumbRange = 154;
	static constexpr int kRecipientBytes = 16;
	static constexpr int kSubjectChars = 31;
	static constexpr int kBodyBytes = 180;

	//! With a name the screen opens on the write view to that recipient and closes after sending.
	KestraStateMessage(KestraStateHandler* handler, const char* name);
	~KestraStateMessage() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int function, char* data, int length) override;
	void OnRequestFailure(int function, int code) override;
	bool HandleEvent(kestra::_event event) override;
	void SwitchState() override {}
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kMessage; }
	bool IsProcess() override { return m_view == kWaiting; }

	void ChangeOffset(int offset);
	void ChangeMsgBoxOffset(int offset, int lines, int visibleLines, int font, int range);
	//! The first "http://" (any case) of text: its start and the end of the link, or -1 and -1.
	static void checkHttpLink(const char* text, int& start, int& end);
	bool IsTouchInLinkArea(int x, int y) const;
	//! The creation time "YYYY-MM-DD hh:mm:ss" written in the language's order; -1 is the host's language.
	static std::string GetDateTimeStrByLang(const char* text, int language);
	//! Replaces the titles of the header list held by their Base64 decoding: of every header, or else of the
	//! messages written by users (type 2) only. A title that is not Base64 stays as it came. Either is then cut
	//! to a title's size, between characters.
	static void DecodeTitles(bool everyHeader);

	int GetView() const { return m_view; }
	int GetReturnView() const { return m_returnView; }
	int GetSelectedRow() const { return m_selectedRow; }
	int GetScrollOffset() const { return m_scrollOffset; }
	int GetVelocity() const { return m_velocity; }
	const char* GetRecipient() const { return m_recipient; }
	const char* GetBody() const { return m_body; }
	const char* GetSubject() const { return m_subject; }
	char* GetBodyBuffer() { return m_body; }
	int GetLinkStart() const { return m_linkStart; }
	int GetLinkEnd() const { return m_linkEnd; }
	CKestraMessageBox* GetMessageBox() const { return m_messageBox.get(); }
	KestraMenu* GetReadMenu() const { return m_readMenu.get(); }

private:
	void buildMenus();
	void showBox(int title, const char* text, int returnView);
	void wait(int returnView);
	void send();
	void openSelected(bool sentList);
	bool handleList(const kestra::_event& e, KestraMenu& menu, bool sentList);
	bool handleRead(const kestra::_event& e);
	bool handleWrite(const kestra::_event& e);
	bool handleBox(const kestra::_event& e);
	bool menuThenBase(KestraMenu& menu, const kestra::_event& e);
	void dragStart(int y);
	void dragMove(int y);
	void readMessage();
	void readFriends();
	//! Cuts the message read to what a page shows, after decoding it from Base64 when it is encoded.
	void keepBody(bool encoded);
	//! Looks for a link in the message read; its box is placed when the page is next refreshed.
	void findLink();
	int lineHeight() const;
	int lineSpacing() const;
	void pushEdit(int title, char* buffer, unsigned limit);
	void paintList(bool sentList);
	//! Wraps the message read and its attention text again when either changed; false without a font.
	bool refreshReadPages();
	//! The link's box for the body's top at y.
	void placeLinkBox(int top);
	void paintRead();
	void paintWrite();
	void paintScrollBar();
	void paintView(int view);

	int m_view = kInbox;
	int m_returnView = kInbox;
	int m_selectedRow = -1;
	char m_recipient[kRecipientBytes] = {};
	const char* m_givenName = nullptr;
	char m_subject[kSubjectChars + 1] = {};
	char m_body[kBodyBytes] = {};
	int m_thumbOffset = 0;
	int m_scrollOffset = 0;
	int m_previousScrollOffset = 0;
	int m_dragY = 0;
	bool m_dragging = false;
	bool m_moved = false;
	int m_velocity = 0;
	bool m_thumbGrabbed = false;
	bool m_confirmShown = false;
	std::unique_ptr<KestraMenu> m_listMenu;
	std::unique_ptr<KestraMenu> m_readMenu;
	std::unique_ptr<KestraMenu> m_writeMenu;
	std::unique_ptr<KestraMenu> m_confirmMenu;
	std::unique_ptr<KestraMenu> m_sentMenu;
	bool m_deletePending = false;
	bool m_sent = false;
	bool m_readAfterRefresh = false;
	bool m_readingSent = false;
	int m_textLines = 0;
	int m_linkStart = -1;
	int m_linkEnd = -1;
	int m_linkBox[4] = {};
	//! The link's box for the body's top at 0.
	int m_linkBoxAtTop[4] = {};
	//! Whether m_linkBoxAtTop holds the box of the link found in the body as last wrapped.
	bool m_linkPlaced = false;
	//! The texts of the message read as last wrapped, and their lines.
	KestraPageText m_bodyText;
	KestraPageText m_attentionText;
	//! The list's titles as last wrapped, by row.
	std::vector<KestraPageText> m_titleTexts;
	bool m_linkPressed = false;
};

#endif
