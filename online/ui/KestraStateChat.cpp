// The chat-room screen.
#include "KestraStateChat.h"

#include "CGLImage.h"
#include "CKestra.h"
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "CKestraMessageBox.h"
#include "KestraBase64.h"
#include "KestraMenu.h"
#include "KestraMenuItem.h"
#include "KestraOvrinApi.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinChatRoom.h"
#include "KestraOvrinChatRoomList.h"
#include "KestraOvrinMessage.h"
#include "KestraOvrinPayload.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "KestraStateEdit.h"
#include "KestraStateFriends.h"
#include "KestraStateHandler.h"
#include "KestraSentence.h"
#include "KestraStateLogin.h"
#include "StringManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>

// Runs the chat-room screen: a list of rooms, a record of lines for each under the same room
// address, and one current room that is shown. Room events arrive through the observer calls, are
// decoded and appended to their record, and the view scrolls to the end. m_mode decides which
// handler gets touches and what is painted over the chat; waiting, notices, confirmations and the
// colour picker each have their mode. Texts and invited names come back from other screens through
// m_input and m_inviteName, which SwitchState picks up. Friend list and avatar answers complete
// the records later.
const char* const KestraStateChat::kSystemTalker = "Telvane";

namespace
{
const int kFunctionAddFriend = 59;
const int kFunctionFriends = 61;
const int kFunctionPhoto = 70;
const int kFunctionSendMessage = 77;
const int kFunctionDownloadAvatar = 101;
const int kFriendOnline = 2;
const int kWireBytes = 255;
//! A line the screen writes about someone (joined, left, asked to be a friend) and the name of a room it makes.
const size_t kSystemLineCharacters = 63;
// A UTF-8 character takes at most 4 bytes, so 63 of them fit in 252 and the character limit is the
// one that decides.
const size_t kSystemLineBytes = 4 * kSystemLineCharacters;
const size_t kRoomNameBytes = 63;

// The position is the colour number sent with a line, so reordering the table changes the colours
// of lines from other players. Entry 0 also serves for unknown numbers.
const unsigned kColours[KestraStateChat::kColourCount] = {0xff692500, 0xff00167e, 0xff005483, 0xff006a0e,
                                                          0xff928000, 0xff810259, 0xff000000, 0xffa30001};

// The line list: its window on the screen, the text's wrap width and the scroll bar's travel.
const int kLineWrap = 283;
// A height in pixels despite its name: UpdateMobileHeight subtracts it from the pixel height of
// all lines.
const int kVisibleLines = 191;
const int kClipTop = 72, kClipHeight = 196;
const int kFirstLineY = 77;
const int kThumbTravel = 181;
const int kThumbTop = 64;
const int kTabTop = 19, kTabBottom = 51, kTabLeft = 136;
const double kTabSpan = 344.0;
const int kFlingBrake = 5;
const int kFallbackLineHeight = 14;
const unsigned kVeil = 0x80000000;

bool sameName(const char* a, const char* b)
{
	// Null matches nothing, not even another null. Case is ignored.
	return a && b && strcasecmp(a, b) == 0;
}

// Intended: wrong result: a name formatted into 64 bytes cut the sentence short ("%s joined the room." lost its words after a long name) inside a character; the sentence stays whole and the name gives way, cut between characters, in 63 characters.
std::string formatText(const char* pattern, const char* name)
{
	return KestraSentence::Format(pattern, name, kSystemLineBytes, kSystemLineCharacters);
}

std::string formatNumber(const char* pattern, int value)
{
	char text[64];
	// The pattern is used as a real printf format, so it may take one int and nothing else. The
	// result is cut at 63 bytes.
	std::snprintf(text, sizeof text, pattern ? pattern : "%d", value);
	return text;
}

std::string encoded(const char* text)
{
	char* out = nullptr;
	int length = 0;
	base64_encode(text, int(std::strlen(text)), out, length);
	// The encoder's buffer is copied and then freed here; a failed encoding gives an empty string.
	std::string result = out && length > 0 ? std::string(out, size_t(length)) : std::string();
	delete[] out;
	return result;
}

const char* userName()
{
	const char* name = KestraState::m_gl_user ? KestraState::m_gl_user->getUserName() : nullptr;
	// An empty string stands in while there is no user component or name, so callers can use the
	// result without a test.
	return name ? name : "";
}
} // namespace

// ---- wire form of a line

std::string KestraStateChat::EncodeLine(int colour, const char* text)
{
	// Colour 3 makes the prefix \3\, which takes 3 bytes and leaves 252 of the 255 for the text.
	const std::string prefix = "\\" + std::to_string(colour) + "\\";
	const char* body = text ? text : "";
	// The typed text is cut, between characters, so that the prefixed line fits the wire's 255 bytes whole.
	return prefix + kestra::OvrinPayload::Bounded(body, size_t(kWireBytes) - prefix.size());
}

int KestraStateChat::DecodeLine(const char* line, std::string& text)
{
	text = line ? line : "";
	if (text.empty() || text[0] != '\\')
		return 0;
	const size_t end = text.find('\\', 1);
	// A lone leading backslash carries no colour: the line shows whole.
	if (end == std::string::npos)
		return 0;
	const std::string digits = text.substr(1, end - 1);
	// The marker is cut off before its number is checked, so a bad number hides it too: \3\hello
	// gives 3 and "hello", while \99\hello gives 0 and "hello".
	text.erase(0, end + 1);
	char* stop = nullptr;
	const long colour = std::strtol(digits.c_str(), &stop, 10);
	// The test of the stop character refuses numbers with a tail, such as "3a", which strtol alone
	// would read as 3.
	if (digits.empty() || *stop != '\0' || colour < 0 || colour >= kColourCount)
		return 0;
	return int(colour);
}

unsigned KestraStateChat::ColourValue(int index)
{
	// The index may come from anywhere; outside the table it falls back to the first colour.
	return kColours[index >= 0 && index < kColourCount ? index : 0];
}

// ---- construction

KestraStateChat::KestraStateChat(KestraStateHandler* handler, kestra::OvrinChatRoom* room)
    : KestraState(handler, true), m_rooms(new kestra::OvrinChatRoomList)
{
	buildButtons();
	m_confirmMenu.reset(CKestraMessageBox::GenerateConfirmMenu(this));
	if (!m_messageBox)
		m_messageBox.reset(new CKestraMessageBox(nullptr, nullptr));
	// Without a room the screen starts with no current room or record, which is why the methods
	// below test both for null.
	if (!room)
		return;
	m_rooms->Add(room->GetJid(), room);
	// The room list and the records share the room's address as key; a room must be added to and
	// removed from both.
	addRecord(room->GetJid());
	m_currentRoom = room;
	// This points into m_records, so it has to be dropped or set anew when the record is erased.
	m_currentInfo = &m_records[room->GetJid()];
	appendSystemLine(*m_currentInfo, kestra::GetString(204, -1));
	m_scroll = 0;
}

kestra::OvrinChatRoom* KestraStateChat::OpenFirstRoom(KestraStateHandler* handler)
{
	if (!m_gl_chat)
		return nullptr;
	// The same "number-name" form that openNewRoom counts on from.
	const std::string name = std::string("1-") + userName();
	kestra::OvrinChatRoom* room = m_gl_chat->CreateChatRoom(name.c_str(), userName());
	if (!room)
		return nullptr;
	KestraState* chat = new KestraStateChat(handler, room);
	if (!handler->PushKestraState(chat))
	{
		// A refused push leaves the screen with this method. Deleting it also leaves the room,
		// through the destructor, so null is returned and not the room.
		delete chat;
		return nullptr;
	}
	return room;
}

KestraStateChat::~KestraStateChat()
{
	m_buttons.reset();
	m_confirmMenu.reset();
	m_inviteName.reset();
	// Each room is left while the list still holds it; after the reset below there would be
	// nothing to call.
	for (int i = 0; i < m_rooms->Count(); ++i)
		m_rooms->Get(i)->Leave();
	m_rooms.reset();
	m_records.clear();
}

void KestraStateChat::buildButtons()
{
	m_buttons.reset(new KestraMenu(0, 0));
	const struct
	{
		int id, x, y, w, h, normal, selected;
	} kButtons[] = {{kInviteItem, 12, 88, 42, 44, 169, 170},  {kNewRoomItem, 12, 135, 42, 44, 171, 172},
	                {kLeaveItem, 12, 182, 42, 44, 173, 174},   {kExitItem, 12, 228, 42, 44, 175, 176},
	                {kColourItem, 9, 275, 46, 34, 166, 167},   {kInputItem, 64, 277, 336, 30, 178, 178}};
	for (const auto& b : kButtons)
	{
		m_buttons->AddMenuItem(this, b.id, nullptr, kestra::MakeTouchRect(b.x, b.y, b.w, b.h));
		// The item is fetched back by its id to get its pictures. The input field has frame 178
		// for both states, so a press does not change its look.
		KestraMenuItem* item = m_buttons->GetItemById(b.id);
		item->SetPic(0, b.normal, 0, 0);
		item->SetSelPic(0, b.selected, 0, 0);
	}
}

void KestraStateChat::addRecord(const std::string& key)
{
	// An existing record under the key is emptied and used again. The room counts as private and
	// the partner as a friend until events or the friend list say otherwise.
	ChatRoomInfo& info = m_records[key];
	info.lines.clear();
	info.keptBytes = 0;
	info.isPrivate = true;
	info.partnerIsFriend = true;
	info.partnerImage.reset();
}

void KestraStateChat::AddChatRoom(kestra::OvrinChatRoom* room)
{
	if (!room)
		return;
	m_rooms->Add(room->GetJid(), room);
	addRecord(room->GetJid());
	m_currentRoom = room;
	m_currentInfo = &m_records[room->GetJid()];
	// The loading picture stays until the room's configuration result or a presence in it switches
	// to chatting.
	m_mode = kWaiting;
	UpdateMobileHeight();
	m_scroll = 0;
	appendSystemLine(*m_currentInfo, kestra::GetString(204, -1));
	// Appending a line scrolls to the end, so the view is put back to the start afterwards.
	m_scroll = 0;
}

bool KestraStateChat::IsInRoom(const char* roomJid) const
{
	return roomJid && m_rooms->Find(roomJid) != nullptr;
}

int KestraStateChat::RoomCount() const
{
	return m_rooms->Count();
}

bool KestraStateChat::IsExist(const char* name) const
{
	const size_t length = name ? std::strlen(name) : 0;
	// The name must end where the address has its '@', and case is ignored: "1-bob" matches the
	// room 1-bob@ but not 1-bobby@. An empty name matches nothing.
	for (const auto& record : m_records)
		if (length && record.first.size() > length && strncasecmp(record.first.c_str(), name, length) == 0 &&
		    record.first[length] == '@')
			return true;
	return false;
}

const KestraStateChat::ChatRoomInfo* KestraStateChat::GetRoomInfo(const char* roomJid) const
{
	const auto found = roomJid ? m_records.find(roomJid) : m_records.end();
	return found == m_records.end() ? nullptr : &found->second;
}

// ---- lines and scrolling

void KestraStateChat::appendLine(ChatRoomInfo& info, const std::string& talker, const std::string& text,
                                 int colour, bool friendTalker)
{
	MsgRecord line;
	line.talker = talker;
	// Intended: unsafe input: a line is kept up to 4 KiB, cut between characters, and wrapped once, where a peer's lines of 200 KB were kept whole and wrapped twice on every frame.
	line.text.Set(text.c_str());
	line.colour = colour;
	line.friendTalker = friendTalker;
	// Counted after the text was set, so the kept and possibly cut text is measured and not the
	// one that came in.
	info.keptBytes += keptBytes(line);
	info.lines.push_back(std::move(line));
	// Intended: unsafe input: a talker flooding a room grew its lines without end; past a bound that no conversation reaches, its oldest lines go.
	while (info.keptBytes > kMaxRoomBytes && info.lines.size() > 1)
	{
		// Taken off the count before the line goes, since its size is read from the line. The
		// newest line stays even if it alone is above the bound.
		info.keptBytes -= keptBytes(info.lines.front());
		info.lines.pop_front();
	}
	scrollToBottom();
}

size_t KestraStateChat::keptBytes(const MsgRecord& line)
{
	// This must give the same value when a line is added and when it is dropped, or the total
	// would drift. The fixed share per record makes empty lines count as well.
	return line.talker.size() + std::strlen(line.text.c_str()) + kLineRecordBytes;
}

void KestraStateChat::appendSystemLine(ChatRoomInfo& info, const std::string& text)
{
	appendLine(info, kSystemTalker, text, 0, true);
}

int KestraStateChat::lineHeight(MsgRecord& line) const
{
	kestra::CKestraFont* font = m_handler->GetFont(9);
	if (!font)
		return kFallbackLineHeight;
	// The number of wrapped lines times the font's height: 3 wrapped lines in a font of 14 make
	// 42.
	return line.text.Lines(font, kLineWrap) * font->GetLineHeight();
}

void KestraStateChat::UpdateMobileHeight()
{
	int height = 0;
	if (m_currentInfo)
		for (MsgRecord& line : m_currentInfo->lines)
			height += lineHeight(line) + 10;
	// Each line adds a gap of 10. Five lines of 40 make 250, of which 191 are visible, so the view
	// can scroll by 59.
	m_maxScroll = std::max(0, height - kVisibleLines);
	m_scroll = std::min(m_scroll, m_maxScroll);
}

void KestraStateChat::scrollToBottom()
{
	// The limit has to be measured first; the old one would leave the view above a line just
	// added.
	UpdateMobileHeight();
	m_scroll = m_maxScroll;
}

void KestraStateChat::setScroll(int scroll)
{
	// Running into either end also stops the glide, which would otherwise go on pushing against
	// the end.
	if (scroll < 0 || scroll > m_maxScroll)
		m_speed = 0;
	m_scroll = std::max(0, std::min(scroll, m_maxScroll));
}

void KestraStateChat::selectRoom(kestra::OvrinChatRoom* room, bool toBottom)
{
	m_currentRoom = room;
	m_currentInfo = room ? &m_records[room->GetJid()] : nullptr;
	// A glide begun in the previous room must not carry on in this one.
	m_speed = 0;
	if (toBottom)
		scrollToBottom();
}

// ---- who is who

bool KestraStateChat::isOwnName(const char* name) const
{
	return sameName(name, userName());
}

bool KestraStateChat::isFriend(const char* name) const
{
	if (!m_gl_userFriend || !name)
		return false;
	// While no friend list has arrived the result is false for everyone, so callers look at
	// m_friendsLoaded where that matters.
	for (int i = 0; i < m_gl_userFriend->GetFriendsCount(); ++i)
		if (sameName(name, m_gl_userFriend->GetName(i)))
			return true;
	return false;
}

bool KestraStateChat::isOccupant(kestra::OvrinChatRoom* room, const char* name) const
{
	if (!room || !name)
		return false;
	for (int i = 0; i < room->GetParticipantCount(); ++i)
		if (sameName(room->GetParticipant(i)->name.c_str(), name))
			return true;
	return false;
}

const char* KestraStateChat::partnerOf(kestra::OvrinChatRoom* room) const
{
	// A partner exists just when exactly two are in the room; alone or in a group the result is
	// null. The pointer refers to the participant's own name and is not to be kept.
	if (!room || room->GetParticipantCount() != 2)
		return nullptr;
	const char* first = room->GetParticipant(0)->name.c_str();
	return isOwnName(first) ? room->GetParticipant(1)->name.c_str() : first;
}

void KestraStateChat::CheckShowAvatar(const char* roomJid)
{
	kestra::OvrinChatRoom* room = m_rooms->Find(roomJid);
	const auto found = m_records.find(roomJid);
	if (!room || found == m_records.end())
		return;
	ChatRoomInfo& info = found->second;
	const int occupants = room->GetParticipantCount();
	if (occupants >= 3)
		info.isPrivate = false;
	else if (occupants == 2)
	{
		// Two occupants make the room private again unless an earlier line came from someone who
		// has since gone. The private view paints no names beside lines, so such a line would seem
		// to be the partner's.
		info.isPrivate = true;
		for (const MsgRecord& line : info.lines)
			if (line.talker != kSystemTalker && !isOccupant(room, line.talker.c_str()))
				info.isPrivate = false;
	}
}

// ---- room events

void KestraStateChat::OnChatRoomMessage(const char* roomJid, const char* from, const char* text)
{
	// Messages for a room without a record, for instance one already left, are dropped.
	const auto found = roomJid ? m_records.find(roomJid) : m_records.end();
	if (found == m_records.end())
		return;
	std::string body;
	const int colour = DecodeLine(text, body);
	if (!from || !*from)
		return;
	ChatRoomInfo& info = found->second;
	// A line from someone not in the room ends the private view, since its author has to be named.
	if (info.isPrivate && !isOccupant(m_rooms->Find(roomJid), from))
		info.isPrivate = false;
	// Until the friend list is loaded everyone counts as a friend, so no stranger's mark appears
	// too early; readFriendList settles the flags later.
	const bool friendTalker = !m_friendsLoaded || isOwnName(from) || isFriend(from);
	appendLine(info, from, body, colour, friendTalker);
}

void KestraStateChat::OnChatRoomPresence(const char* roomJid, const char* from, int presence)
{
	kestra::OvrinChatRoom* room = roomJid ? m_rooms->Find(roomJid) : nullptr;
	if (!room || !from)
		return;
	// Comes first, because the checks below count the participants after the change.
	room->OnParticipantPresence(from, presence);
	ChatRoomInfo& info = m_records[roomJid];
	if (presence == kestra::OVRIN_ROOM_PRESENT)
	{
		appendSystemLine(info, formatText(kestra::GetString(172, -1), from));
		CheckShowAvatar(roomJid);
		if (room == m_currentRoom)
			m_mode = kChatting;
		// Just with up to two in the room does the newcomer count as the partner, and not before
		// the friend list is known.
		if (m_friendsLoaded && room->GetParticipantCount() <= 2 && !isOwnName(from))
			info.partnerIsFriend = isFriend(from);
	}
	else if (presence == kestra::OVRIN_ROOM_LEFT)
	{
		appendSystemLine(info, formatText(kestra::GetString(160, -1), from));
		// The room stops being private at once. CheckShowAvatar may make it private again when the
		// next participant arrives.
		info.isPrivate = false;
		info.partnerImage.reset();
		// Intended: wrong result: the photo still on its way belonged to the partner who left; given to the record, a new partner showed it.
		if (m_avatarTarget == &info)
			m_avatarTarget = nullptr;
	}
}

void KestraStateChat::OnChatRoomInvitationDecline(const char* room, const char* from, const char*)
{
	kestra::OV_DEBUG_OUT("[KestraStateChat] %s declined the invitation to %s\n", from ? from : "", room ? room : "");
}

void KestraStateChat::OnChatRoomConfigResult(const char* roomJid, bool success)
{
	// The failure goes through the base timeout to this class's OnRequestFailure with function 0
	// and code 41, which shows the notice.
	if (!success)
		return OnRequestTimeout(0);
	if (m_currentRoom && roomJid && std::strcmp(m_currentRoom->GetJid(), roomJid) == 0)
		m_mode = kChatting;
}

void KestraStateChat::OnChatDisconnect(int code)
{
	const std::string notice = formatNumber(kestra::GetString(162, -1), code);
	// Each room gets the notice, not just the one shown. The base call at the end then declares
	// the connection lost.
	for (auto& record : m_records)
		appendSystemLine(record.second, notice);
	scrollToBottom();
	KestraState::OnChatDisconnect(code);
}

// ---- web answers

void KestraStateChat::readFriendList()
{
	if (!m_friendsLoaded)
	{
		for (auto& record : m_records)
		{
			// Lines that came before the list was known get their real flag. It may turn false for
			// the player's own and the system lines, but paintLines reads it just for others.
			for (MsgRecord& line : record.second.lines)
				line.friendTalker = isFriend(line.talker.c_str());
			kestra::OvrinChatRoom* room = m_rooms->Find(record.first.c_str());
			if (record.second.isPrivate && partnerOf(room))
				record.second.partnerIsFriend = isFriend(partnerOf(room));
		}
		m_friendsLoaded = true;
		if (m_chatAfterFriends)
		{
			m_chatAfterFriends = false;
			m_mode = kChatting;
		}
	}
	// One answer serves two ends: it settles the flags above and, when an invitation is pending,
	// also opens the list to choose from.
	if (!m_invitePending)
		return;
	m_invitePending = false;
	// Zeroed, so the name stays empty if nobody is chosen. The friends screen gets the bare
	// pointer while this screen keeps the buffer for SwitchState.
	m_inviteName.reset(new char[kNameBytes]());
	m_mode = kChatting;
	KestraState* friends = new KestraStateFriends(m_handler, m_inviteName.get());
	if (!m_handler->PushKestraState(friends))
		delete friends;
}

void KestraStateChat::OnRequestSuccess(int function, char* data, int length)
{
	switch (function)
	{
	case kFunctionFriends:
		return readFriendList();
	case kFunctionAddFriend:
		// The new friend is not in the loaded list, so it is fetched again and all flags are
		// settled anew. The screen keeps waiting until that answer arrives.
		m_friendsLoaded = false;
		m_friendsRequested = true;
		m_chatAfterFriends = true;
		m_gl_userFriend->sendGetUserFriends(0, 0);
		return;
	case kFunctionPhoto:
		return readPartnerPhoto();
	case kFunctionDownloadAvatar:
		return readPartnerAvatar(data, length);
	default:
		return KestraState::OnRequestSuccess(function, data, length);
	}
}

void KestraStateChat::OnRequestFailure(int function, int code)
{
	switch (function)
	{
	// Function 0 is what the base passes for a network error and this screen for a failed room
	// configuration. Both show as a notice here and do not reach the base class's counter.
	case 0:
	case kFunctionAddFriend:
	case kFunctionFriends:
		m_invitePending = false;
		return showNotice(22, GetErrorString(code));
	case kFunctionPhoto:
	case kFunctionDownloadAvatar:
		// A null image marks the question as answered; with no image fetchPartnerAvatar would ask
		// again on the next frame.
		return endAvatarFetch(new kestra::CGLImage());
	case kFunctionSendMessage:
		return;
	default:
		return KestraState::OnRequestFailure(function, code);
	}
}

// ---- partner avatar

void KestraStateChat::fetchPartnerAvatar()
{
	// One fetch at a time, because an answer does not say which record it belongs to;
	// m_avatarTarget is what remembers it.
	if (m_avatarFetching)
		return;
	for (auto& record : m_records)
	{
		ChatRoomInfo& info = record.second;
		kestra::OvrinChatRoom* room = m_rooms->Find(record.first.c_str());
		const char* partner = partnerOf(room);
		// Records that already have an image, even a null one, are passed over, so each partner is
		// asked for once.
		if (!info.isPrivate || info.partnerImage || !partner)
			continue;
		m_gl_user->sendGetUserPhoto(partner);
		m_avatarTarget = &info;
		m_avatarFetching = true;
		return;
	}
}

void KestraStateChat::endAvatarFetch(kestra::CGLImage* image)
{
	// Takes ownership at once: if the partner or the room has gone and there is no target, the
	// image is freed on return.
	std::unique_ptr<kestra::CGLImage> owned(image);
	if (m_avatarTarget)
		m_avatarTarget->partnerImage = std::move(owned);
	m_avatarTarget = nullptr;
	m_avatarFetching = false;
}

void KestraStateChat::readPartnerPhoto()
{
	const char* id = m_gl_user->getOtherUserAvatar();
	if (kestra::CGLImage* cached = id && *id ? LoadPicFromLocal(id) : nullptr)
		return endAvatarFetch(cached);
	if (!id || !*id)
		return endAvatarFetch(new kestra::CGLImage());
	// Neither cached nor empty: the fetch stays open, and readPartnerAvatar ends it when the
	// download answers.
	m_gl_user->sendDownloadAvatar(id);
}

void KestraStateChat::readPartnerAvatar(const char* data, int length)
{
	kestra::CGLImage* image = ReadAvatarAnswer(data, length, m_gl_user->getOtherUserAvatar());
	// An answer that does not decode becomes a null image, for the same reason as a failed
	// request.
	endAvatarFetch(image ? image : new kestra::CGLImage());
}

// ---- buttons

void KestraStateChat::showNotice(int title, const char* text)
{
	m_messageBox->SetTitle(kestra::GetString(title, -1));
	m_messageBox->SetText(text);
	m_messageBox->SetButtonType(0);
	m_mode = kNotice;
}

void KestraStateChat::askConfirm(int mode, int title, const std::string& text)
{
	m_messageBox->SetTitle(kestra::GetString(title, -1));
	m_messageBox->SetText(text.c_str());
	m_messageBox->SetButtonType(1);
	m_mode = mode;
}

void KestraStateChat::sendInput()
{
	if (!m_input[0] || !m_currentRoom)
		return;
	m_currentRoom->SendChatMessage(EncodeLine(m_textColour, m_input).c_str());
	// Cleared after sending, because SwitchState sends whatever it finds here each time the screen
	// comes back to the top.
	m_input[0] = '\0';
}

void KestraStateChat::inviteChosenFriend()
{
	// The buffer is taken out of the member, so returning from another screen later does not
	// invite the same friend again.
	std::unique_ptr<char[]> name = std::move(m_inviteName);
	if (!name || !name[0] || !m_currentRoom || isOccupant(m_currentRoom, name.get()))
		return;
	for (int i = 0; i < m_gl_userFriend->GetFriendsCount(); ++i)
	{
		if (std::strcmp(m_gl_userFriend->GetName(i), name.get()) != 0)
			continue;
		// The invitation is written in the friend's language and not in the player's.
		const int language = KestraStateLogin::getLangIndexFromServer(m_gl_userFriend->GetCurrentLanguage(i));
		if (m_gl_userFriend->GetState(i) == kFriendOnline)
		{
			m_currentRoom->Invite(kestra::OvrinChat::ToLower(name.get()).c_str(), kestra::GetString(159, language),
			                      userName());
			return;
		}
		// A friend who is not online gets a stored message instead of a room invitation, with
		// title and body in Base64.
		const std::string title = encoded(kestra::GetString(166, language));
		const std::string body = encoded(kestra::GetString(159, language));
		m_gl_message->SendOnlineMessage(name.get(), 2, title.c_str(), body.c_str(), int(body.size()));
		return;
	}
}

void KestraStateChat::openNewRoom()
{
	if (m_rooms->Count() >= kMaxRooms)
		return showNotice(22, kestra::GetString(206, -1));
	for (int n = 1;; ++n)
	{
		// The number is put into the pattern and just the name is cut to fit, so candidates for a
		// long name still differ. With 1-bob and 2-bob taken, the third try gives 3-bob.
		const std::string candidate =
		    KestraSentence::Format((std::to_string(n) + "-%s").c_str(), userName(), kRoomNameBytes);
		if (IsExist(candidate.c_str()))
			continue;
		if (kestra::OvrinChatRoom* room = m_gl_chat->CreateChatRoom(candidate.c_str(), userName()))
			AddChatRoom(room);
		// One attempt is made with the first free number; if the room cannot be created, nothing
		// changes.
		return;
	}
}

void KestraStateChat::leaveCurrentRoom()
{
	if (!m_currentRoom)
		return;
	// Copied, since it is still needed to find the record and to remove the room after the room
	// has been left.
	const std::string key = m_currentRoom->GetJid();
	m_currentRoom->Leave();
	const auto found = m_records.find(key);
	// Cleared before the record is erased, or an avatar arriving later would be stored in a record
	// that no longer exists.
	if (m_avatarTarget == &found->second)
		m_avatarTarget = nullptr;
	m_records.erase(found);
	m_currentInfo = nullptr;
	kestra::OvrinChatRoom* next = m_rooms->Remove(key.c_str());
	m_currentRoom = nullptr;
	// Remove gives back the room to show next. When none is left there is nothing to chat in, and
	// the screen closes.
	if (!next)
	{
		m_handler->PopKestraState(true);
		return;
	}
	CancelRequest();
	selectRoom(next, true);
	m_mode = kChatting;
}

void KestraStateChat::OnMenuItemClicked(int id)
{
	switch (id)
	{
	case kInputItem:
	{
		// Intended: crash: a limit of 256 characters let a full line and its terminator overrun the 256-byte input; the limit leaves room for the terminator.
		KestraState* edit = new KestraStateEdit(m_handler, "Message", m_input, false, kInputBytes - 1, false);
		if (!m_handler->PushKestraState(edit))
			delete edit;
		return;
	}
	case kSendItem:
		return sendInput();
	case kInviteItem:
		if (m_currentRoom && m_currentRoom->GetParticipantCount() >= kMaxOccupants)
			return showNotice(22, kestra::GetString(192, -1));
		m_gl_userFriend->sendGetUserFriends(0, 0);
		// Marks the list as asked for, so UpdateAnimation does not send the same request again.
		m_friendsRequested = true;
		m_mode = kWaiting;
		m_invitePending = true;
		return;
	case kNewRoomItem:
		return openNewRoom();
	case kLeaveItem:
		return askConfirm(kConfirmLeave, 38, kestra::GetString(199, -1));
	case kExitItem:
		return askConfirm(kConfirmExit, 38, kestra::GetString(200, -1));
	case kColourItem:
		// The picker starts on the present colour, and old press flags are cleared so that the
		// release of the opening touch chooses nothing.
		m_pickerIndex = m_textColour;
		m_pickerPressing = m_pickerOutsidePress = false;
		m_mode = kPicker;
		return;
	case CKestraMessageBox::kConfirmItem:
		// The three questions share one confirm button; the mode tells which of them was asked.
		if (m_mode == kConfirmExit)
		{
			m_handler->PopKestraState(true);
			return;
		}
		if (m_mode == kConfirmLeave)
			return leaveCurrentRoom();
		if (m_mode == kConfirmFriend && !m_talkerName.empty())
		{
			m_mode = kWaiting;
			m_gl_userFriend->sendAddUserFriend(m_talkerName.c_str(), kestra::GetString(151, -1));
			m_talkerName.clear();
			return;
		}
		m_mode = kChatting;
		return;
	case CKestraMessageBox::kCancelItem:
		m_talkerName.clear();
		m_mode = kChatting;
		return;
	default:
		return KestraState::OnMenuItemClicked(id);
	}
}

void KestraStateChat::SwitchState()
{
	// An answer meant for the avatar may have gone to the screen that covered this one.
	m_avatarFetching = false;
	// Text left by the edit screen is sent as soon as this screen is on top again, without a press
	// on send.
	if (m_input[0])
		sendInput();
	if (m_inviteName)
		inviteChosenFriend();
}

// ---- touches

std::string KestraStateChat::GetPosTalker(int y) const
{
	if (!m_currentInfo)
		return std::string();
	// In a private room there are no names beside the lines, so the partner's picture, from 64 to
	// 120, is the place to touch.
	if (m_currentInfo->isPrivate && partnerOf(m_currentRoom))
		return y >= 64 && y <= 120 ? partnerOf(m_currentRoom) : std::string();
	const int target = y + m_scroll;
	int top = 70;
	for (MsgRecord& line : m_currentInfo->lines)
	{
		if (target < top - 9)
			return std::string();
		if (target >= top - 10 && target <= top + 10)
			return line.talker == kSystemTalker || isOwnName(line.talker.c_str()) ? std::string() : line.talker;
		top += lineHeight(line) + 10;
	}
	return std::string();
}

void KestraStateChat::TabBounds(int i, double& left, double& width) const
{
	// The current tab is 1.75 units wide and the others 1, which adds up to the count plus 0.75.
	// With three rooms a unit is 91.7 and the current tab 160.5, together 344.
	const double unit = kTabSpan / (m_rooms->Count() + 0.75);
	left = kTabLeft;
	for (int k = 0; k <= i && k < m_rooms->Count(); ++k)
	{
		width = m_rooms->Get(k) == m_currentRoom ? 1.75 * unit : unit;
		if (k < i)
			left += width;
	}
}

bool KestraStateChat::HandleEventChat(const kestra::_event& e)
{
	if (m_buttons->HandleEvent(e))
		return true;
	const bool onStrip = e.y >= kTabTop && e.y <= kTabBottom && e.x > kTabLeft - 1;
	switch (e.type)
	{
	case kestra::kTouchPressed:
	{
		// With a limit of 400 and a scroll of 200 the thumb begins at 90 + 64 = 154 and is caught
		// down to 183. The limit is tested because it is the divisor.
		const int thumbTop = m_maxScroll > 0 ? m_scroll * kThumbTravel / m_maxScroll + kThumbTop : 0;
		if (m_maxScroll > 0 && e.x > 376 && e.x <= 406 && e.y >= thumbTop && e.y < thumbTop + 30)
			m_thumbDragging = true;
		else if (onStrip)
			m_tabPressed = true;
		else if (e.x >= 396 && e.y >= 64 && e.y <= 241)
		{
			// Touching a name offers to add its owner as a friend; system lines, the player's own
			// and friends are passed over.
			const std::string talker = GetPosTalker(e.y);
			if (!talker.empty() && !isFriend(talker.c_str()))
			{
				// Intended: corrupted data: the talker's name is cut between characters, where a cut inside one asked to add a broken name.
				m_talkerName = kestra::OvrinPayload::Bounded(talker, kNameBytes - 1);
				askConfirm(kConfirmFriend, 38, formatText(kestra::GetString(202, -1), m_talkerName.c_str()));
			}
		}
		else if (m_maxScroll > 0)
		{
			m_dragging = true;
			m_lastTouchY = e.y;
		}
		return true;
	}
	case kestra::kTouchHeld:
		if (m_thumbDragging)
			setScroll(m_maxScroll * (e.y - 80) / kThumbTravel);
		else if (m_dragging)
		{
			// The position before the move is kept, so UpdateAnimationChat can take the difference
			// as the speed of the glide.
			m_previousScroll = m_scroll;
			setScroll(m_scroll + m_lastTouchY - e.y);
			m_lastTouchY = e.y;
		}
		else if (m_tabPressed && !onStrip)
			m_tabPressed = false;
		return true;
	case kestra::kTouchReleased:
		if (m_thumbDragging || m_dragging)
		{
			// A drag ends here without choosing a tab, even if the finger is lifted on the strip.
			// The last speed stays and starts the glide.
			m_thumbDragging = m_dragging = false;
			return true;
		}
		if (m_tabPressed && onStrip)
			for (int i = 0; i < m_rooms->Count(); ++i)
			{
				double left = 0, width = 0;
				TabBounds(i, left, width);
				// Neighbouring tabs share their edge; the break gives a touch there to the left
				// one.
				if (e.x >= left && e.x <= left + width)
				{
					selectRoom(m_rooms->Get(i), true);
					break;
				}
			}
		m_tabPressed = false;
		return true;
	default:
		return false;
	}
}

KestraStateChat::ColourSwatch KestraStateChat::swatchAt(int x, int y) const
{
	// The swatches repeat every 56 pixels and are hit within the first 35: a touch at 200, 200 is
	// in column 1 and row 1, which makes index 5. At x = 175 the remainder is 40, a gap, and the
	// index is -1.
	const int column = (x - 135) / 56, row = (y - 132) / 56;
	// Division truncates toward zero, so the panel's margin left of and above the first swatches counts
	// as part of them.
	const bool onSwatch = (x - 135) % 56 <= 34 && (y - 132) % 56 <= 34;
	const int index = column + 4 * row;
	const bool inside = x >= 100 && x <= 382 && y >= 59 && y <= 257;
	// Intended: wrong result: the panel's right margin is a fifth column; counted, it picked the next row's first colour.
	const bool inGrid = column < 4;
	return {onSwatch && inGrid && index >= 0 && index < kColourCount ? index : -1, inside};
}

void KestraStateChat::HandleEventSetColor(const kestra::_event& e)
{
	const ColourSwatch swatch = swatchAt(e.x, e.y);
	switch (e.type)
	{
	case kestra::kTouchPressed:
		if (swatch.inside && swatch.index >= 0)
		{
			// The choice is provisional while the finger is down; sliding onto another swatch
			// changes it, and leaving the panel drops the press.
			m_pickerIndex = swatch.index;
			m_pickerPressing = true;
		}
		else if (!swatch.inside)
			m_pickerOutsidePress = true;
		return;
	case kestra::kTouchHeld:
		if (m_pickerPressing && !swatch.inside)
			m_pickerPressing = false;
		else if (m_pickerPressing && swatch.index >= 0)
			m_pickerIndex = swatch.index;
		else if (m_pickerOutsidePress && swatch.inside)
			m_pickerOutsidePress = false;
		return;
	case kestra::kTouchReleased:
		if (m_pickerPressing)
		{
			// Taken over on release alone. A press and release outside the panel closes the picker
			// with the old colour.
			m_textColour = m_pickerIndex;
			m_mode = kChatting;
		}
		else if (m_pickerOutsidePress)
			m_mode = kChatting;
		m_pickerPressing = m_pickerOutsidePress = false;
		return;
	default:
		return;
	}
}

bool KestraStateChat::HandleEvent(kestra::_event e)
{
	switch (m_mode)
	{
	case kChatting:
		return HandleEventChat(e);
	case kPicker:
		HandleEventSetColor(e);
		return true;
	case kConfirmExit:
	case kConfirmLeave:
	case kConfirmFriend:
		return m_confirmMenu->HandleEvent(e);
	case kNotice:
		if (e.type == kestra::kTouchReleased)
			m_mode = kChatting;
		return true;
	// In the remaining modes, such as waiting, touches are swallowed so that nothing behind the
	// loading picture reacts.
	default:
		return true;
	}
}

// ---- frames

void KestraStateChat::UpdateAnimationChat()
{
	if (m_dragging)
	{
		// Measured every frame, so a finger held still before it lifts leaves a speed of 0 and no
		// glide.
		m_speed = m_scroll - m_previousScroll;
		m_previousScroll = m_scroll;
	}
	else if (m_speed != 0)
	{
		// The speed drops by 5 per frame and ends at 5 or less: 12 goes to 7, then 2, then 0.
		if (std::abs(m_speed) > kFlingBrake)
			m_speed += m_speed > 0 ? -kFlingBrake : kFlingBrake;
		else
			m_speed = 0;
		setScroll(m_scroll + m_speed);
	}
	m_buttons->Update();
	fetchPartnerAvatar();
}

void KestraStateChat::UpdateAnimation()
{
	// The range test below needs the confirm modes to stay next to each other in the enumeration,
	// from exit to friend.
	if (m_mode == kChatting)
		UpdateAnimationChat();
	else if (m_mode >= kConfirmExit && m_mode <= kConfirmFriend)
		m_confirmMenu->Update();
	KestraState::UpdateAnimation();
	// Asked for once, on the first frame with a friend component; the flag stays set so that the
	// request is not repeated every frame.
	if (!m_friendsLoaded && !m_friendsRequested && m_gl_userFriend)
	{
		m_gl_userFriend->sendGetUserFriends(0, 0);
		m_friendsRequested = true;
	}
}

// ---- painting

void KestraStateChat::PaintMessageRect(int top, int height, bool mine)
{
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	sprite->PaintFrame(g, mine ? 285 : 286, 0, top - 2, 0);
	// Below 24 pixels there is no room for middle pieces, so the bottom piece lies directly over
	// the top one.
	if (height < 24)
	{
		sprite->PaintFrame(g, mine ? 287 : 288, 0, top - 2, 0);
		return;
	}
	// Middle pieces follow every 9 pixels: a height of 50 takes three, at 0, 9 and 18, before the
	// bottom piece at 25.
	for (int covered = 0; covered < height - 23; covered += 9)
		sprite->PaintFrame(g, mine ? 289 : 290, 0, top - 2 + covered, 0);
	sprite->PaintFrame(g, mine ? 287 : 288, 0, top + height - 25, 0);
}

void KestraStateChat::paintLines()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraFont* text = m_handler->GetFont(9);
	kestra::CKestraFont* names = m_handler->GetFont(11);
	if (!m_currentInfo || !text)
		return;
	// Lines scrolled partly out of the window would otherwise paint over the tabs and the input
	// field.
	g->SetClip(0, kClipTop, 480, kClipHeight);
	int y = kFirstLineY - m_scroll;
	for (MsgRecord& line : m_currentInfo->lines)
	{
		if (y > 270)
			break;
		// The 5 added here and the 5 at the loop's end make the gap of 10 that UpdateMobileHeight
		// counts; they have to change together, or the end of the list cannot be reached.
		const int h = lineHeight(line) + 5;
		if (y + h >= 65)
		{
			if (line.talker != kSystemTalker)
			{
				const bool mine = isOwnName(line.talker.c_str());
				if (!mine && !m_currentInfo->isPrivate)
				{
					KestraPageText::DrawLine(g, names, line.talker.c_str(), 411, y - 7, 20, 70);
					if (!line.friendTalker)
						sprite->PaintFrame(g, 241, 395, y - 8, 0);
				}
				PaintMessageRect(y, h, mine);
			}
			text->SetFontColor(ColourValue(line.colour));
			line.text.Draw(g, text, kLineWrap, 85, y + h / 2, 6, 0);
			// The font is put back to white, since other texts drawn with it would take on the
			// line's colour.
			text->SetFontColor(0xFFFFFFFF);
		}
		y += h + 5;
	}
	g->ResetClip();
}

void KestraStateChat::paintTabs()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	for (int i = 0; i < m_rooms->Count(); ++i)
	{
		double left = 0, width = 0;
		TabBounds(i, left, width);
		kestra::OvrinChatRoom* room = m_rooms->Get(i);
		// The name is centred between margins of 16 and limited to the width less 32, so it stays
		// clear of the dividers.
		KestraPageText::DrawLine(g, m_handler->GetFont(room == m_currentRoom ? 1 : 10), room->GetName(),
		                         int(left + 16 + (width - 16) / 2), 35, 3, int(width - 32));
		if (i + 1 < m_rooms->Count())
			sprite->PaintFrame(g, 168, int(left + width), kTabTop, 0);
	}
}

void KestraStateChat::PaintChat()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	for (int frame : {0, 2, 181})
		sprite->PaintFrame(g, frame, 0, 0, 0);
	PaintAvatar(CKestra::g_pAvatarImage, 5, 15, 50, 50);
	KestraPageText::DrawLine(g, m_handler->GetFont(11), userName(), 60, 36, 20, 80);
	m_buttons->Repaint(m_handler);
	if (m_currentInfo && m_currentInfo->isPrivate)
		if (const char* partner = partnerOf(m_currentRoom))
		{
			PaintAvatar(m_currentInfo->partnerImage.get(), 413, 70, 52, 52);
			KestraPageText::DrawLine(g, m_handler->GetFont(11), partner, 438, 127, 17, 70);
			if (!m_currentInfo->partnerIsFriend)
				sprite->PaintFrame(g, 241, 395, 68, 0);
		}
	paintLines();
	if (m_maxScroll > 0)
	{
		sprite->PaintFrame(g, 182, 388, 75, 0);
		// Painted just when the list scrolls, which also keeps the division from a limit of 0.
		sprite->PaintFrame(g, 98, 382, m_scroll * kThumbTravel / m_maxScroll + 70, 0);
	}
	paintTabs();
	// The caret blinks: shown for 15 frames, hidden for the next 15.
	if (m_frameCount / 15 % 2 == 0)
		sprite->PaintFrame(g, 177, 77, 281, 0);
}

void KestraStateChat::PaintSetColor()
{
	PaintChat();
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	g->m_color = kVeil;
	g->m_tintImages = true;
	sprite->PaintFrame(g, 0, 0, 0, 0);
	// The tint is just for the veil over the chat; left on, it would darken the picker panel too.
	g->m_tintImages = false;
	sprite->PaintFrame(g, 284, 0, 0, 0);
	if (kestra::CKestraFont* title = m_handler->GetFont(2))
		title->DrawString(g, kestra::GetString(239, -1), 190, 83, 3);
	for (int i = 0; i < kColourCount; ++i)
	{
		// The mark lies 6 pixels left of and 5 above the swatch and is painted first, so the
		// swatch covers its middle.
		if (i == m_pickerIndex)
			sprite->PaintFrame(g, 259, 129 + 56 * (i % 4), 127 + 56 * (i / 4), 0);
		// The origin of 135, 132 and the step of 56 are those swatchAt reckons with; moved here
		// alone, touches would miss the swatches.
		sprite->PaintFrame(g, 260 + i, 135 + 56 * (i % 4), 132 + 56 * (i / 4), 0);
	}
}

void KestraStateChat::Paint()
{
	// The one test for graphics and sprite; the painting methods below use both without asking
	// again.
	if (!m_handler->GetGraphics() || !m_handler->GetASprite(0))
		return;
	switch (m_mode)
	{
	case kPicker:
		return PaintSetColor();
	case kWaiting:
		PaintChat();
		return PaintLoading();
	case kConfirmExit:
	case kConfirmLeave:
	case kConfirmFriend:
		PaintChat();
		m_messageBox->Repaint(m_handler);
		return m_confirmMenu->Repaint(m_handler);
	case kNotice:
		PaintChat();
		return m_messageBox->Repaint(m_handler);
	default:
		return PaintChat();
	}
}
