// The messages screen.
#include "KestraStateMessage.h"

#include "CKestra.h"
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "CKestraMessageBox.h"
#include "KestraBase64.h"
#include "KestraMenu.h"
#include "KestraOvrinApi.h"
#include "KestraOvrinMessage.h"
#include "KestraOvrinPayload.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "KestraStateEdit.h"
#include "KestraStateFriends.h"
#include "KestraStateHandler.h"
#include "StringManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const int kFunctionAddFriend = 59;
const int kFunctionFriends = 61;
const int kFunctionConfirmFriend = 62;
const int kFunctionHeaders = 75;
const int kFunctionRead = 76;
const int kFunctionSend = 77;
const int kFunctionDelete = 78;
const int kFunctionSentHeaders = 92;
const int kFunctionReadSent = 93;
const int kFunctionDeleteSent = 94;

const int kUserMessage = 2;
const int kFriendRequest = 4;
const int kAllTypes = 63;
const int kTextFont = 6;
const int kAttentionFont = 8;
//! Lines between a message's body and the attention text.
const int kAttentionGap = 3;
const int kTextX = 105;
const int kTextTop = 115;
const int kTextHeight = 159;
const int kTextWidth = 265;
//! The sender's name of the message read, up to the buttons on the page's right.
const int kSenderWidth = 295;
//! A list row's date: its day and its time.
const int kDateLines = 2;
const int kCaretHalfPeriod = 15;
const int kMoveThreshold = 2;
const int kFriction = 5;
//! The colour of a read message's date: a brown of its own beside an unread row's white.
// Intended: wrong result: the date's brown at 31% opacity could not be read on any row (at most 2.2:1 even on white); it is drawn opaque
const unsigned kReadDateColour = 0xFF662600;

//! Messages that cannot be answered (1, 32) and user messages are read at once; the others are notices.
bool readsDirectly(int type)
{
	return type == 1 || type == kUserMessage || type == 32;
}

int hostLanguage()
{
	CKestra* host = CKestra::Instance();
	return host ? host->GetLanguage() : 0;
}

//! The decoded text, or the text itself when it is not Base64.
std::string decoded(const char* text)
{
	if (!text)
		return std::string();
	char* bytes = nullptr;
	int length = 0;
	std::string result = text;
	if (base64_decode(text, int(std::strlen(text)), bytes, length))
		result.assign(bytes, size_t(length));
	delete[] bytes;
	return result;
}

std::string encoded(const char* text)
{
	char* out = nullptr;
	int length = 0;
	base64_encode(text, int(std::strlen(text)), out, length);
	std::string result = out ? std::string(out, size_t(length)) : std::string();
	delete[] out;
	return result;
}
} // namespace

KestraStateMessage::KestraStateMessage(KestraStateHandler* handler, const char* name)
    : KestraState(handler, true), m_givenName(name)
{
	if (!m_messageBox)
		m_messageBox.reset(new CKestraMessageBox(nullptr, nullptr));
	if (name)
	{
		// Intended: corrupted data: a recipient's name is cut between characters, where a cut inside one wrote to a broken name.
		kestra::OvrinPayload::CopyBounded(m_recipient, sizeof m_recipient, name);
		EnableGo(true);
		m_view = m_returnView = kWrite;
	}
	else
	{
		EnableGo(false);
		m_view = m_returnView = kInbox;
	}
	m_selectedRow = m_gl_message && m_gl_message->getMsgListCount() > 0 ? 0 : -1;
	if (KestraMenuItem* go = baseMenu()->GetItemById(kGoItem))
		go->SetTitle(kestra::GetString(42, -1));
	buildMenus();
}

KestraStateMessage::~KestraStateMessage() = default;

void KestraStateMessage::buildMenus()
{
	struct Spec
	{
		int id, text, x, y, w, h, picture, picX, picY, titleX, titleY, anchor;
	};
	auto build = [this](std::unique_ptr<KestraMenu>& menu, std::initializer_list<Spec> items) {
		menu.reset(new KestraMenu(0, 0));
		for (const Spec& s : items)
		{
			menu->AddMenuItem(this, s.id, s.text >= 0 ? kestra::GetString(s.text, -1) : nullptr,
			                  kestra::MakeTouchRect(s.x, s.y, s.w, s.h));
			KestraMenuItem* item = menu->GetItemById(s.id);
			item->SetFont(3, -1);
			item->SetTitlePos(s.titleX, s.titleY, s.anchor, 0);
			item->SetPic(0, s.picture, s.picX, s.picY);
			item->SetSelPic(0, s.picture + 1, s.picX, s.picY);
		}
	};
	build(m_listMenu, {{kNewItem, 225, 255, 250, 60, 60, 156, 0, 0, 30, -3, 33},
	                   {kDeleteItem, 227, 332, 250, 60, 60, 158, 0, 0, 30, -3, 33},
	                   {kSentListItem, 233, 408, 250, 60, 60, 160, 0, 0, 30, -3, 33},
	                   {kRefreshItem, -1, 408, 15, 60, 35, 162, 0, -5, 30, 35, 17}});
	build(m_sentMenu, {{kDeleteItem, -1, 408, 250, 60, 60, 77, 0, 230, 30, -3, 33}});
	build(m_readMenu, {{kReplyItem, -1, 408, 250, 60, 60, 86, 0, 0, 30, -3, 33},
	                   {kDeleteReadItem, -1, 408, 35, 45, 60, 77, 0, 0, 30, -3, 33},
	                   {kAddFriendItem, -1, 408, 180, 60, 60, 88, 0, 0, 30, -3, 33}});
	build(m_writeMenu, {{kChooseRecipientItem, -1, 408, 35, 60, 60, 128, 0, 0, 30, -3, 33}});
	m_confirmMenu.reset(CKestraMessageBox::GenerateConfirmMenu(this));
}

// ---- helpers

void KestraStateMessage::DecodeTitles(bool everyHeader)
{
	// Every title goes back to the component, which cuts it to a title's size: a decoded one only once decoded.
	for (int i = 0; m_gl_message && i < m_gl_message->getMsgListCount(); ++i)
	{
		const char* title = m_gl_message->getMsgTitle(i);
		const bool encoded = everyHeader || m_gl_message->getMsgType(i) == kUserMessage;
		m_gl_message->setMsgTitle(i, encoded ? decoded(title) : std::string(title ? title : ""));
	}
}

void KestraStateMessage::keepBody(bool encoded)
{
	const char* body = m_gl_message->getMsgBody();
	// Intended: corrupted data: a body is cut as far as a page shows it after it is decoded, between characters, where its Base64 text was cut and then decoded into a body ending inside a character.
	m_gl_message->setMsgBody(kestra::OvrinPayload::Bounded(encoded ? decoded(body) : std::string(body ? body : ""),
	                                                       KestraPageText::kMaxBytes));
}

void KestraStateMessage::findLink()
{
	checkHttpLink(m_gl_message->getMsgBody(), m_linkStart, m_linkEnd);
	m_linkPlaced = false;
}

void KestraStateMessage::checkHttpLink(const char* text, int& start, int& end)
{
	start = end = -1;
	if (!text)
		return;
	const int length = int(std::strlen(text));
	const char prefix[] = "http://";
	for (int i = 0; i < length - 7; ++i)
	{
		int k = 0;
		while (k < 7 && std::tolower(static_cast<unsigned char>(text[i + k])) == prefix[k])
			++k;
		if (k < 7)
			continue;
		start = i;
		end = length;
		for (int j = i + 7; j < length; ++j)
			if (text[j] == ' ' || text[j] == '\t' || text[j] == '\r' || text[j] == '\n')
			{
				end = j;
				break;
			}
		return;
	}
}

bool KestraStateMessage::IsTouchInLinkArea(int x, int y) const
{
	if (m_linkStart < 0)
		return false;
	const int h = lineHeight();
	if (h <= 0)
		return false;
	const int x0 = m_linkBox[0], y0 = m_linkBox[1], x1 = m_linkBox[2], y1 = m_linkBox[3];
	if ((y1 - y0) / h == 0)
		return x0 < x && x < x1 && y0 < y && y < y0 + h;
	return (x0 < x && x <= 369 && y0 < y && y < y0 + h) || (106 <= x && x <= 369 && y0 + h < y && y < y1) ||
	       (105 < x && x < x1 && y0 < y && y < y1 + h);
}

std::string KestraStateMessage::GetDateTimeStrByLang(const char* text, int language)
{
	if (!text || !*text)
		return std::string();
	if (language == -1)
		language = hostLanguage();
	if (language < 0 || language > 5)
		return std::string();
	int values[6] = {};
	const char* p = text;
	for (int n = 0; n < 6 && *p; ++n)
	{
		while (*p == ' ')
			++p;
		int value = 0;
		bool negative = *p == '-' && n == 0;
		if (negative)
			++p;
		while (*p >= '0' && *p <= '9')
			value = (value * 10 + (*p++ - '0')) % 100000;
		values[n] = int16_t(negative ? -value : value);
		while (*p && *p != '-' && *p != ':' && *p != '/' && *p != ' ')
			++p;
		if (*p)
			++p;
	}
	const int year = values[0], month = values[1], day = values[2];
	const int order[3] = {language <= 1 ? month : day, language <= 1 ? day : month, year};
	const char separator = language == 2 ? '.' : '/';
	auto zero = [](int v) { return v <= 9 ? "0" : ""; };
	char out[64];
	std::snprintf(out, sizeof out, "%s%d%c%s%d%c%s%d %s%d:%s%d:%s%d", zero(order[0]), order[0], separator,
	              zero(order[1]), order[1], separator, zero(order[2]), order[2], zero(values[3]), values[3],
	              zero(values[4]), values[4], zero(values[5]), values[5]);
	return out;
}

int KestraStateMessage::lineHeight() const
{
	kestra::CKestraFont* font = m_handler->GetFont(kTextFont);
	return font ? font->GetLineHeight() : 0;
}

int KestraStateMessage::lineSpacing() const
{
	kestra::CKestraFont* font = m_handler->GetFont(kTextFont);
	return font ? font->GetLineSpacing() : 0;
}

void KestraStateMessage::ChangeOffset(int offset)
{
	if (m_view == kRead || m_view == kWrite)
		return ChangeMsgBoxOffset(offset, m_textLines, kVisibleLines, kTextFont, kThumbRange);
	const int n = m_gl_message ? m_gl_message->getMsgListCount() : 0;
	m_scrollOffset = n <= 3 || offset < 0 ? 0 : std::min(offset, kRowHeight * (n - 4));
	m_scrollOffset = std::max(0, m_scrollOffset);
}

void KestraStateMessage::ChangeMsgBoxOffset(int offset, int lines, int visible, int fontIndex, int range)
{
	kestra::CKestraFont* font = m_handler->GetFont(fontIndex);
	const int h = font ? font->GetLineHeight() : 0;
	const int s = font ? font->GetLineSpacing() : 0;
	const int max = (lines - visible) * h - s;
	m_scrollOffset = lines <= visible || offset < 0 || max <= 0 ? 0 : std::min(offset, max);
	if (m_view == kRead && m_linkStart >= 0)
	{
		refreshReadPages();
		placeLinkBox(kTextTop - m_scrollOffset);
	}
	m_thumbOffset = lines > visible && max > 0 ? m_scrollOffset * range / max : 0;
}

void KestraStateMessage::showBox(int title, const char* text, int returnView)
{
	m_messageBox->SetTitle(title >= 0 ? kestra::GetString(title, -1) : " ");
	m_messageBox->SetText(text);
	m_returnView = returnView;
	m_view = kBox;
}

void KestraStateMessage::wait(int returnView)
{
	m_returnView = returnView;
	m_view = kWaiting;
}

void KestraStateMessage::pushEdit(int title, char* buffer, unsigned limit)
{
	KestraState* edit = new KestraStateEdit(m_handler, kestra::GetString(title, -1), buffer, false, limit, true);
	if (!m_handler->PushKestraState(edit))
		delete edit;
}

// ---- clicks

void KestraStateMessage::send()
{
	if (!m_recipient[0])
		return showBox(22, kestra::GetString(179, -1), kWrite);
	if (!CheckInput(m_recipient))
		return showBox(22, GetErrorString(67), kWrite);
	if (!m_body[0])
		return showBox(22, kestra::GetString(188, -1), kWrite);
	// The subject is the body's first line, cut to its length.
	// Intended: corrupted data: the subject is cut between characters, where a cut inside one sent a subject ending in a broken character.
	kestra::OvrinPayload::CopyBounded(m_subject, sizeof m_subject, m_body);
	if (char* newline = std::strchr(m_subject, '\n'))
		*newline = '\0';
	wait(kWrite);
	const std::string subject = encoded(m_subject);
	const std::string body = encoded(m_body);
	m_gl_message->SendOnlineMessage(m_recipient, kUserMessage, subject.c_str(), body.c_str(), int(body.size()));
}

void KestraStateMessage::OnMenuItemClicked(int id)
{
	const char* sender = m_gl_message->getMsgSender(m_gl_message->getCurrentMsgPosition());
	switch (id)
	{
	case kBackItem:
		if (m_view == kInbox)
			break;
		if (m_view == kRead && m_readingSent)
		{
			m_gl_message->SendGetMySentMessageHeader(2, 0, 0);
			return wait(kRead);
		}
		if (m_givenName)
		{
			m_handler->PopKestraState(true);
			return;
		}
		m_gl_message->SendGetMessageHeader(kAllTypes, 0, 0, 0);
		EnableGo(false);
		return wait(m_view);
	case kGoItem:
		return send();
	case kNewItem:
	case kReplyItem:
		if (id == kReplyItem)
			kestra::OvrinPayload::CopyBounded(m_recipient, sizeof m_recipient, sender);
		else
			m_recipient[0] = '\0';
		m_subject[0] = m_body[0] = '\0';
		EnableGo(true);
		m_view = kWrite;
		return ChangeOffset(0);
	case kDeleteItem:
	case kDeleteReadItem:
		if (m_gl_message->getMsgListCount() == 0 || m_selectedRow < 0)
			return;
		m_messageBox->SetTitle(kestra::GetString(38, -1));
		m_messageBox->SetText(kestra::GetString(177, -1));
		m_messageBox->SetButtonType(1);
		m_deletePending = m_confirmShown = true;
		m_returnView = m_view;
		m_view = kBox;
		return;
	case kSentListItem:
		m_gl_message->SendGetMySentMessageHeader(2, 0, 0);
		return wait(kInbox);
	case kRefreshItem:
		if (m_view != kInbox)
			return;
		m_gl_message->SendGetMessageHeader(kAllTypes, 0, 0, 0);
		return wait(kInbox);
	case kAddFriendItem:
		m_gl_userFriend->sendAddUserFriend(sender, kestra::GetString(151, -1));
		return wait(kRead);
	case kChooseRecipientItem:
		m_gl_userFriend->sendGetUserFriends(0, 0);
		return wait(kWrite);
	case CKestraMessageBox::kConfirmItem:
	case CKestraMessageBox::kCancelItem:
	{
		const bool yes = id == CKestraMessageBox::kConfirmItem;
		m_confirmShown = false;
		if (m_deletePending)
		{
			m_deletePending = false;
			if (!yes)
			{
				m_view = m_returnView;
				return;
			}
			const int messageId = m_gl_message->getMsgID(m_selectedRow);
			if (m_returnView == kSent || m_readingSent)
				m_gl_message->SendDeleteMySentMessage(messageId);
			else
				m_gl_message->SendDeleteMessage(messageId);
			m_view = kWaiting;
			return;
		}
		const int position = m_gl_message->getCurrentMsgPosition();
		if (m_gl_message->getMsgType(position) == kFriendRequest)
		{
			m_gl_userFriend->sendConfirmUserFriend(sender, yes ? 1 : 0);
			m_view = kWaiting;
			return;
		}
		m_view = m_returnView;
		return;
	}
	default:
		break;
	}
	KestraState::OnMenuItemClicked(id);
}

// ---- answers

void KestraStateMessage::readMessage()
{
	const int type = m_gl_message->getMsgType(m_gl_message->getCurrentMsgPosition());
	keepBody(type == kUserMessage);
	if (readsDirectly(type))
		m_gl_userFriend->sendGetUserFriends(0, 0);
	else
	{
		showBox(-1, m_gl_message->getMsgBody(), kInbox);
		m_messageBox->SetButtonType(1);
		m_confirmShown = true;
	}
	findLink();
}

void KestraStateMessage::readFriends()
{
	if (m_returnView == kWrite)
	{
		m_view = kWrite;
		ChangeOffset(0);
		// The friends screen in its picking mode writes the chosen name into the recipient.
		KestraState* friends = new KestraStateFriends(m_handler, m_recipient);
		if (!m_handler->PushKestraState(friends))
			delete friends;
		return;
	}
	if (m_returnView != kInbox)
		return;
	const int position = m_gl_message->getCurrentMsgPosition();
	const char* sender = m_gl_message->getMsgSender(position);
	KestraMenuItem* reply = m_readMenu->GetItemById(kReplyItem);
	KestraMenuItem* addFriend = m_readMenu->GetItemById(kAddFriendItem);
	reply->SetVisible(true);
	addFriend->SetVisible(true);
	bool known = sender && m_gl_user->getUserName() && std::strcmp(sender, m_gl_user->getUserName()) == 0;
	for (int i = 0; sender && !known && i < m_gl_userFriend->GetFriendsCount(); ++i)
		known = m_gl_userFriend->GetName(i) && std::strcmp(m_gl_userFriend->GetName(i), sender) == 0;
	if (known)
		addFriend->SetVisible(false);
	const int type = m_gl_message->getMsgType(position);
	if (type == 1 || type == 32)
	{
		reply->SetVisible(false);
		addFriend->SetVisible(false);
	}
	m_view = kRead;
	ChangeOffset(0);
}

void KestraStateMessage::OnRequestSuccess(int function, char* data, int length)
{
	switch (function)
	{
	case kFunctionAddFriend:
		kestra::OV_DEBUG_OUT("[KestraStateMessage] Add Friend Successfully!\n");
		m_view = kRead;
		return ChangeOffset(0);
	case kFunctionFriends:
		kestra::OV_DEBUG_OUT("[KestraStateMessage] Get friends list OK!\n");
		return readFriends();
	case kFunctionConfirmFriend:
		kestra::OV_DEBUG_OUT("[KestraStateMessage] Confirm Friend Successfully!\n");
		m_gl_message->SendGetMessageHeader(kAllTypes, 0, 0, 0);
		return wait(kInbox);
	case kFunctionHeaders:
		kestra::OV_DEBUG_OUT("[KestraStateMessage] Reget Message Successfully!\n");
		DecodeTitles(false);
		m_view = kInbox;
		EnableGo(false);
		if (m_readAfterRefresh)
		{
			m_readAfterRefresh = false;
			m_view = kWaiting;
			m_gl_message->SendReadMessage(m_gl_message->getMsgID(m_selectedRow));
		}
		if (m_sent)
		{
			m_sent = false;
			showBox(241, kestra::GetString(178, -1), kInbox);
		}
		ChangeOffset(0);
		m_selectedRow = m_gl_message->getMsgListCount() > 0 ? 0 : -1;
		return;
	case kFunctionRead:
		kestra::OV_DEBUG_OUT("[KestraStateMessage] Get Message Successfully!\n");
		return readMessage();
	case kFunctionSend:
		kestra::OV_DEBUG_OUT("[KestraStateMessage] Send Message Successfully!\n");
		m_sent = true;
		if (m_givenName)
			return showBox(241, kestra::GetString(178, -1), kWrite);
		m_gl_message->SendGetMessageHeader(kAllTypes, 0, 0, 0);
		return wait(kWrite);
	case kFunctionDelete:
		kestra::OV_DEBUG_OUT("[KestraStateMessage] Del Message Successfully!\n");
		if (m_returnView != kInbox && m_returnView != kRead)
			return;
		m_gl_message->SendGetMessageHeader(kAllTypes, 0, 0, 0);
		return wait(kInbox);
	case kFunctionSentHeaders:
		kestra::OV_DEBUG_OUT("[KestraStateMessage] Get Send Message Successfully!\n");
		ChangeOffset(0);
		m_readingSent = false;
		DecodeTitles(true);
		m_view = kSent;
		m_selectedRow = m_gl_message->getMsgListCount() > 0 ? 0 : -1;
		return;
	case kFunctionReadSent:
		m_view = kRead;
		m_readMenu->GetItemById(kReplyItem)->SetVisible(false);
		m_readMenu->GetItemById(kAddFriendItem)->SetVisible(false);
		ChangeOffset(0);
		keepBody(true);
		findLink();
		return;
	case kFunctionDeleteSent:
		kestra::OV_DEBUG_OUT("[KestraStateMessage] Del Sent Message Successfully!\n");
		m_gl_message->SendGetMySentMessageHeader(2, 0, 0);
		return wait(kSent);
	default:
		return KestraState::OnRequestSuccess(function, data, length);
	}
}

void KestraStateMessage::OnRequestFailure(int function, int code)
{
	if (function == kKeepAliveFunction)
		return KestraState::OnRequestFailure(function, code);
	m_messageBox->SetTitle(kestra::GetString(22, -1));
	// The service refuses an unknown recipient with 58: shown as the invalid-recipient text.
	m_messageBox->SetText(GetErrorString(function == kFunctionSend && code == 58 ? 67 : code));
	m_view = kBox;
	switch (function)
	{
	case kFunctionAddFriend:
		return kestra::OV_DEBUG_OUT("[KestraStateMessage] Add Friend Failed!\n");
	case kFunctionFriends:
		kestra::OV_DEBUG_OUT("[KestraStateMessage] Get friends list Failed!\n");
		return KestraState::OnRequestFailure(function, code);
	case kFunctionConfirmFriend:
		return kestra::OV_DEBUG_OUT("[KestraStateMessage] Confirm Friend Failed!\n");
	case kFunctionHeaders:
		return kestra::OV_DEBUG_OUT("[KestraStateMessage] Reget Message Failed!\n");
	case kFunctionRead:
		return kestra::OV_DEBUG_OUT("[KestraStateMessage] Get Message Failed!\n");
	case kFunctionSend:
		return kestra::OV_DEBUG_OUT("[KestraStateMessage] Send Message Failed!\n");
	case kFunctionDelete:
		return kestra::OV_DEBUG_OUT("[KestraStateMessage] Del Message Failed!\n");
	default:
		return KestraState::OnRequestFailure(function, code);
	}
}

// ---- touch

void KestraStateMessage::dragStart(int y)
{
	m_dragY = y;
	m_dragging = true;
}

void KestraStateMessage::dragMove(int y)
{
	m_previousScrollOffset = m_scrollOffset;
	ChangeOffset(m_scrollOffset + m_dragY - y);
	if (std::abs(m_dragY - y) > kMoveThreshold)
		m_moved = true;
	m_dragY = y;
}

bool KestraStateMessage::menuThenBase(KestraMenu& menu, const kestra::_event& e)
{
	return menu.HandleEvent(e) || KestraState::HandleEvent(e);
}

void KestraStateMessage::openSelected(bool sentList)
{
	m_velocity = 0;
	m_readingSent = sentList;
	const int id = m_gl_message->getMsgID(m_selectedRow);
	if (sentList)
		m_gl_message->SendReadMySentMessage(id);
	else if (readsDirectly(m_gl_message->getMsgType(m_selectedRow)))
		m_gl_message->SendReadMessage(id);
	else
	{
		m_readAfterRefresh = true;
		m_gl_message->SendGetMessageHeader(kAllTypes, 0, 0, 0);
	}
	wait(sentList ? kSent : kInbox);
}

bool KestraStateMessage::handleList(const kestra::_event& e, KestraMenu& menu, bool sentList)
{
	switch (e.type)
	{
	case kestra::kTouchPressed:
		if (e.y >= kListTop && e.y <= kListTop + kListHeight)
		{
			dragStart(e.y);
			return true;
		}
		return menuThenBase(menu, e);
	case kestra::kTouchHeld:
		if (!m_dragging)
			return menuThenBase(menu, e);
		dragMove(e.y);
		return true;
	case kestra::kTouchReleased:
	{
		if (!m_dragging)
			return menuThenBase(menu, e);
		m_dragging = false;
		if (m_moved)
		{
			m_moved = false;
			return false;
		}
		if (e.x < 34 || e.x > 446 || e.y < kListTop || e.y >= kListTop + kListHeight)
			return true;
		// Intended: wrong result: sent rows are hit-tested 8 pixels lower, where they are drawn, so a tap never picks the row above the one touched.
		// Rows are hit-tested where they are drawn: the sent list draws them eight pixels lower.
		const int shift = sentList ? 8 : 0;
		const int row = (e.y + m_scrollOffset - kListTop - shift) / kRowHeight;
		if (e.y + m_scrollOffset - kListTop - shift < 0 || row >= m_gl_message->getMsgListCount())
			return true;
		if (row != m_selectedRow)
		{
			m_selectedRow = row;
			m_velocity = 0;
		}
		else
			openSelected(sentList);
		return true;
	}
	default:
		return menuThenBase(menu, e);
	}
}

bool KestraStateMessage::handleRead(const kestra::_event& e)
{
	const bool inText = e.x >= kTextX && e.x <= 370 && e.y > 114 && e.y < 280;
	switch (e.type)
	{
	case kestra::kTouchPressed:
		if (e.x >= 365 && e.x <= 394 && e.y >= m_thumbOffset + 103 && e.y < m_thumbOffset + 133)
		{
			m_thumbGrabbed = true;
			return true;
		}
		if (inText)
		{
			dragStart(e.y);
			m_linkPressed = IsTouchInLinkArea(e.x, e.y);
			return true;
		}
		return menuThenBase(*m_readMenu, e);
	case kestra::kTouchHeld:
		if (m_thumbGrabbed)
		{
			const int max = (m_textLines - kVisibleLines) * lineHeight() - lineSpacing();
			ChangeMsgBoxOffset((e.y - 120) * max / kThumbRange, m_textLines, kVisibleLines, kTextFont, kThumbRange);
			return true;
		}
		if (m_dragging)
		{
			dragMove(e.y);
			return true;
		}
		return menuThenBase(*m_readMenu, e);
	case kestra::kTouchReleased:
		if (m_thumbGrabbed)
		{
			m_thumbGrabbed = false;
			return true;
		}
		if (m_dragging)
		{
			// A tap on the link is recognised but opens nothing: the client has no browser.
			m_dragging = m_linkPressed = false;
			if (m_moved)
			{
				m_moved = false;
				return false;
			}
			return true;
		}
		return menuThenBase(*m_readMenu, e);
	default:
		return menuThenBase(*m_readMenu, e);
	}
}

bool KestraStateMessage::handleWrite(const kestra::_event& e)
{
	const bool inText = e.x >= kTextX && e.x <= 370 && e.y > 114 && e.y < 280;
	switch (e.type)
	{
	case kestra::kTouchPressed:
		if (inText)
		{
			dragStart(e.y);
			return true;
		}
		m_writeMenu->HandleEvent(e);
		return KestraState::HandleEvent(e);
	case kestra::kTouchHeld:
		if (m_dragging)
		{
			dragMove(e.y);
			return true;
		}
		return menuThenBase(*m_writeMenu, e);
	case kestra::kTouchReleased:
		if (m_dragging)
		{
			m_dragging = false;
			if (m_moved)
			{
				m_moved = false;
				return false;
			}
			if (e.x >= 80 && e.x <= 399 && e.y >= 100 && e.y <= 259)
				pushEdit(26, m_body, kBodyBytes - 1);
			return true;
		}
		if (e.x >= 107 && e.x <= 376 && e.y >= 65 && e.y <= 89)
		{
			pushEdit(150, m_recipient, kRecipientBytes - 1);
			return true;
		}
		return menuThenBase(*m_writeMenu, e);
	default:
		return menuThenBase(*m_writeMenu, e);
	}
}

bool KestraStateMessage::handleBox(const kestra::_event& e)
{
	if (m_confirmShown)
		return m_confirmMenu->HandleEvent(e);
	if (e.type != kestra::kTouchReleased)
		return KestraState::HandleEvent(e);
	m_view = m_returnView;
	if (m_givenName && m_sent)
	{
		m_sent = false;
		m_handler->PopKestraState(true);
	}
	m_confirmShown = false;
	return true;
}

bool KestraStateMessage::HandleEvent(kestra::_event e)
{
	switch (m_view)
	{
	case kInbox:
		return handleList(e, *m_listMenu, false);
	case kSent:
		return handleList(e, *m_sentMenu, true);
	case kRead:
		return handleRead(e);
	case kWrite:
		return handleWrite(e);
	case kWaiting:
		return true;
	case kBox:
		return handleBox(e);
	default:
		return false;
	}
}

void KestraStateMessage::UpdateAnimation()
{
	if (m_dragging)
	{
		m_velocity = m_scrollOffset - m_previousScrollOffset;
		m_previousScrollOffset = m_scrollOffset;
	}
	else if (m_velocity != 0)
	{
		ChangeOffset(m_scrollOffset + m_velocity);
		if (std::abs(m_velocity) > kFriction)
			m_velocity += m_velocity > 0 ? -kFriction : kFriction;
		else if (m_scrollOffset % kRowHeight == 0)
			m_velocity = 0;
		else if (std::abs(m_velocity) > 1)
			m_velocity += m_velocity > 0 ? -1 : 1;
	}
	for (KestraMenu* menu : {m_listMenu.get(), m_readMenu.get(), m_writeMenu.get(), m_confirmMenu.get(),
	                         m_sentMenu.get()})
		menu->Update();
	KestraState::UpdateAnimation();
}

// ---- painting

void KestraStateMessage::Paint()
{
	m_handler->ClearScreen();
	switch (m_view)
	{
	case kWaiting:
		paintView(m_returnView);
		return PaintLoading();
	case kBox:
		paintView(m_returnView);
		m_messageBox->Repaint(m_handler);
		if (m_confirmShown)
			m_confirmMenu->Repaint(m_handler);
		return;
	default:
		return paintView(m_view);
	}
}

void KestraStateMessage::paintView(int view)
{
	switch (view)
	{
	case kInbox:
		return paintList(false);
	case kSent:
		return paintList(true);
	case kRead:
		return paintRead();
	case kWrite:
		return paintWrite();
	default:
		return;
	}
}

void KestraStateMessage::paintList(bool sentList)
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	if (!g || !sprite)
		return;
	sprite->PaintFrame(g, 0, 0, 0, 0);
	sprite->PaintFrame(g, 127, 0, 0, 0);
	if (kestra::CKestraFont* title = m_handler->GetFont(2))
		title->DrawString(g, kestra::GetString(39, -1), 65, 28, 20);
	const int n = m_gl_message->getMsgListCount();
	const int shift = sentList ? 8 : 0;
	g->SetClip(0, kListTop, 480, kListHeight);
	for (int i = 0; i < n; ++i)
	{
		const int t = kListTop - m_scrollOffset + kRowHeight * i;
		if (t - kListTop >= kListHeight)
			break;
		if (t + kRowHeight >= kListTop)
		{
			if (i == m_selectedRow)
				sprite->PaintFrame(g, 271, 0, t + shift, 0);
			const bool read = !sentList && m_gl_message->getMsgReadState(i) != 0;
			kestra::CKestraFont* fonts[3] = {m_handler->GetFont(read ? 7 : 4), m_handler->GetFont(read ? 8 : 6),
			                                 m_handler->GetFont(read ? 9 : 3)};
			if (read && fonts[2])
				fonts[2]->SetFontColor(kReadDateColour);
			if (!sentList)
				sprite->PaintFrame(g, read ? 150 : 151, 20, t + (read ? 7 : 12), 0);
			const int textY = t + 24 + shift;
			const char* sender = m_gl_message->getMsgSender(i);
			const char* title = m_gl_message->getMsgTitle(i);
			KestraPageText::DrawLine(g, fonts[0], sender, 65, textY, 6, 90);
			// A row's title is wrapped when it changes, not again on every frame.
			if (m_titleTexts.size() <= size_t(i))
				m_titleTexts.resize(size_t(i) + 1);
			m_titleTexts[size_t(i)].Set(title);
			if (title)
				m_titleTexts[size_t(i)].Draw(g, fonts[1], 200, 165, textY, 6, 2);
			// Intended: unsafe input: a date whose numbers the service put out of a calendar's range wrapped to more lines than its row holds, drawn over the rows beside it; it shows the date's two lines.
			KestraPageText date;
			date.Set(GetDateTimeStrByLang(m_gl_message->getMsgCreatedTime(i), -1));
			date.Draw(g, fonts[2], 90, 420, textY, 3, kDateLines);
		}
		sprite->PaintFrame(g, 94, 0, t + 43 + shift, 0);
	}
	g->ResetClip();
	if (m_scrollOffset > 0)
		sprite->PaintFrame(g, 152, 0, -3, 0);
	if (m_scrollOffset < kRowHeight * (n - 4))
		sprite->PaintFrame(g, 154, 0, 0, 0);
	(sentList ? m_sentMenu : m_listMenu)->Repaint(m_handler);
	KestraState::Paint();
}

void KestraStateMessage::paintScrollBar()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	g->SetClip(kTextX, 120, 280, kThumbRange);
	sprite->PaintFrame(g, 182, 376, 110, 0);
	g->ResetClip();
	sprite->PaintFrame(g, 98, 370, 110 + m_thumbOffset, 0);
}

void KestraStateMessage::paintWrite()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraFont* font = m_handler->GetFont(kTextFont);
	if (!g || !sprite || !font)
		return;
	sprite->PaintFrame(g, 0, 0, 0, 0);
	sprite->PaintFrame(g, 127, 0, 0, 0);
	if (kestra::CKestraFont* title = m_handler->GetFont(2))
		title->DrawString(g, kestra::GetString(23, -1), 65, 28, 20);
	sprite->PaintFrame(g, 94, 0, 100, 0);
	font->DrawString(g, kestra::GetString(41, -1), 98, 80, 10);
	sprite->PaintFrame(g, 130, 0, 0, 0);
	KestraPageText::DrawLine(g, font, m_recipient, 105, 80, 6, 205);
	sprite->PaintFrame(g, 131, 0, 0, 0);
	const std::string shown = std::string(m_body) + ((m_frameCount / kCaretHalfPeriod) % 2 == 0 ? "|" : "");
	m_textLines = font->InitPage(shown.c_str(), kTextWidth);
	g->SetClip(kTextX, kTextTop, 280, kTextHeight);
	const bool scrolls = m_textLines > kVisibleLines;
	font->DrawPage(g, shown.c_str(), kTextX, kTextTop - (scrolls ? m_scrollOffset : 0), 20, 0);
	g->ResetClip();
	if (scrolls)
		paintScrollBar();
	m_writeMenu->Repaint(m_handler);
	KestraState::Paint();
}

// The message read is wrapped when it changes rather than at every frame.
bool KestraStateMessage::refreshReadPages()
{
	kestra::CKestraFont* font = m_handler->GetFont(kTextFont);
	if (!font || !m_gl_message)
		return false;
	// A message a user wrote carries the service's attention text three lines below its body.
	const int position = m_gl_message->getCurrentMsgPosition();
	const char* attention = m_gl_message->getMsgType(position) == kUserMessage && m_gl_user ? m_gl_user->getAttention()
	                                                                                         : nullptr;
	kestra::CKestraFont* attentionFont = attention ? m_handler->GetFont(kAttentionFont) : nullptr;
	if (m_bodyText.Set(m_gl_message->getMsgBody()))
		m_linkPlaced = false;
	m_attentionText.Set(attentionFont ? attention : nullptr);
	m_textLines = m_bodyText.Lines(font, kTextWidth) +
	              (attentionFont ? kAttentionGap + m_attentionText.Lines(attentionFont, kTextWidth) : 0);
	if (m_linkStart >= 0 && !m_linkPlaced)
		font->InitLinkPosition(m_bodyText.c_str(), kTextX, 0, kTextWidth, m_linkStart, m_linkEnd, m_linkBoxAtTop);
	m_linkPlaced = true;
	return true;
}

void KestraStateMessage::placeLinkBox(int top)
{
	m_linkBox[0] = m_linkBoxAtTop[0];
	m_linkBox[1] = m_linkBoxAtTop[1] + top;
	m_linkBox[2] = m_linkBoxAtTop[2];
	m_linkBox[3] = m_linkBoxAtTop[3] + top;
}

void KestraStateMessage::paintRead()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraFont* font = m_handler->GetFont(kTextFont);
	if (!g || !sprite || !font)
		return;
	const int position = m_gl_message->getCurrentMsgPosition();
	sprite->PaintFrame(g, 0, 0, 0, 0);
	sprite->PaintFrame(g, 127, 0, 0, 0);
	if (kestra::CKestraFont* title = m_handler->GetFont(2))
		title->DrawString(g, kestra::GetString(26, -1), 65, 28, 20);
	sprite->PaintFrame(g, 94, 0, 90, 0);
	font->DrawString(g, kestra::GetString(m_readingSent ? 41 : 40, -1), 98, 70, 10);
	// Intended: unsafe input: the sender's name, as long as the service sends it, ran across the page over the delete button; it is cut to the room before the buttons.
	KestraPageText::DrawLine(g, font, m_gl_message->getMsgSender(position), kTextX, 70, 6, kSenderWidth);
	sprite->PaintFrame(g, 131, 0, 0, 0);
	refreshReadPages();
	const int h = font->GetLineHeight();
	g->SetClip(kTextX, kTextTop, 280, kTextHeight);
	const int top = kTextTop - (m_textLines > kVisibleLines ? m_scrollOffset : 0);
	if (m_linkStart >= 0)
	{
		placeLinkBox(top);
		g->m_color = 0xFF000000;
		const int underline = h - font->GetLineSpacing();
		const int x0 = m_linkBox[0], y0 = m_linkBox[1], x1 = m_linkBox[2], y1 = m_linkBox[3];
		if (y0 == y1)
			g->DrawLine(x0, y0 + underline, x1, y0 + underline);
		else if (h > 0)
		{
			g->DrawLine(x0, y0 + underline, 370, y0 + underline);
			// The middle lines from the first that reaches the text's window to the last in it.
			const int firstShown = std::max(1, (kTextTop - h - y0) / h);
			for (int y = y0 + firstShown * h; y < y1 && y <= kTextTop + kTextHeight; y += h)
				g->DrawLine(kTextX, y + underline, 370, y + underline);
			g->DrawLine(kTextX, y1 + underline, x1, y1 + underline);
		}
	}
	m_bodyText.Draw(g, font, kTextWidth, kTextX, top, 20, 0);
	if (!m_attentionText.Empty())
		m_attentionText.Draw(g, m_handler->GetFont(kAttentionFont), kTextWidth, kTextX,
		                     top + (m_bodyText.Lines(font, kTextWidth) + kAttentionGap) * h, 20, 0);
	g->ResetClip();
	if (m_textLines > kVisibleLines)
		paintScrollBar();
	m_readMenu->Repaint(m_handler);
	KestraState::Paint();
}
