// The invitation pop-up.
#include "KestraStateChatInvitation.h"

#include "CGLImage.h"
#include "CKestra.h"
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "CKestraMessageBox.h"
#include "KestraMenu.h"
#include "KestraMenuItem.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinChatRoom.h"
#include "KestraOvrinLogin.h"
#include "KestraOvrinPayload.h"
#include "KestraOvrinUser.h"
#include "KestraSentence.h"
#include "KestraStateChat.h"
#include "KestraStateHandler.h"
#include "StringManager.h"

#include <cstdio>
#include <cstring>

const char* const KestraStateChatInvitation::kGamePrefix = "-gameinv-";

namespace
{
const int kFunctionLogout = 17;
const int kFunctionPhoto = 70;
const int kFunctionDownloadAvatar = 101;
const int kPartnerNameBytes = 16;
//! The error text of a name the service does not take (its code 48): a room address longer than a room may
//! have is such a name.
const int kNameNotAllowedText = 141;
//! The reason's lines that fit between the inviter's name and the buttons.
const int kReasonLines = 4;
const unsigned kVeil = 0x80000000;

const char* userName()
{
	const char* name = KestraState::m_gl_user ? KestraState::m_gl_user->getUserName() : nullptr;
	return name ? name : "";
}

} // namespace

KestraStateChatInvitation::KestraStateChatInvitation(KestraStateHandler* handler, KestraState* beneath)
    : KestraState(handler, false), m_beneath(beneath), m_buttons(new KestraMenu(0, 0))
{
	const struct
	{
		int id, x, normal, selected;
	} kButtons[] = {{kRefuseItem, 107, 104, 105}, {kAcceptItem, 314, 106, 107}};
	for (const auto& b : kButtons)
	{
		m_buttons->AddMenuItem(this, b.id, nullptr, kestra::MakeTouchRect(b.x, 223, 63, 45));
		m_buttons->GetItemById(b.id)->SetPic(0, b.normal, 0, 0);
		m_buttons->GetItemById(b.id)->SetSelPic(0, b.selected, 0, 0);
	}
	if (!m_messageBox)
		m_messageBox.reset(new CKestraMessageBox(nullptr, nullptr));
}

KestraStateChatInvitation::~KestraStateChatInvitation()
{
	m_buttons.reset();
	for (std::unique_ptr<Invitation>& invitation : m_invitations)
		invitation.reset();
	m_avatar.reset();
	CKestra* host = CKestra::Instance();
	if (host && host->GetPendingInvitation() == this)
		host->SetPendingInvitation(nullptr);
}

std::string KestraStateChatInvitation::InviterAccount(const char* inviterJid, const std::string& roomDomain)
{
	const std::string jid = inviterJid ? inviterJid : "";
	const size_t at = jid.find('@');
	const size_t slash = jid.find('/');
	const std::string domain = at == std::string::npos ? std::string() : jid.substr(at + 1, slash - at - 1);
	if (!roomDomain.empty() && domain == roomDomain && slash != std::string::npos)
		return jid.substr(slash + 1);
	return jid.substr(0, at);
}

std::string KestraStateChatInvitation::inviterAccount(const Invitation& invitation) const
{
	return InviterAccount(invitation.inviter.c_str(), m_gl_chat ? m_gl_chat->GetRoomDomain() : std::string());
}

// Intended: unsafe input: an inviter posed as another player by sending that player's name: the pop-up showed the name with that player's photo, and an accepted play invitation started a game against that player instead of the sender; the sender's account now shows beside a different chosen name, and the photo and the game use it.
std::string KestraStateChatInvitation::ShownName(const char* invitorName, const char* inviterJid,
                                                 const std::string& roomDomain)
{
	const std::string user = InviterAccount(inviterJid, roomDomain);
	// The inviter writes the display name himself; the address's user part is the server's word.
	const std::string_view chosen =
	    invitorName ? std::string_view(invitorName, strnlen(invitorName, kMaxNameBytes + 1)) : std::string_view();
	if (chosen.empty() || user.empty() || chosen == user)
		return KestraSentence::Join(std::string_view(), chosen.empty() ? user : chosen, std::string_view(),
		                            kMaxNameBytes);
	// Intended: unsafe input: a long chosen name cut to its bytes lost the sender's account beside it, which then no longer told who invited; the account stays and the chosen name gives way, cut between characters.
	return KestraSentence::Join(std::string_view(), chosen, AccountMark(user), kMaxNameBytes);
}

std::string KestraStateChatInvitation::AccountMark(const std::string& account)
{
	return " (" + account + ")";
}

// ---- the stack of invitations

int KestraStateChatInvitation::PushInvitation(const char* room, const char* name, const char* reason,
                                              const char* inviter)
{
	if (m_top + 1 >= kMaxInvitations)
		return 0;
	Invitation* invitation = new Invitation{room ? room : "", name ? name : "", KestraPageText(), inviter ? inviter : ""};
	// Intended: unsafe input: the reason is kept as far as a page shows it and wrapped once, where a peer's reason of hundreds of kilobytes was kept whole and wrapped again on every frame.
	invitation->reason.Set(reason);
	m_invitations[++m_top].reset(invitation);
	// Intended: wrong result: a newer invitation on top showed the previous inviter's picture; the picture shown belongs to the invitation shown.
	m_avatar.reset();
	m_avatarFetching = false;
	return 1;
}

void KestraStateChatInvitation::PopInvitation()
{
	if (m_top < 0)
		return;
	m_invitations[m_top--].reset();
	m_avatar.reset();
	m_avatarFetching = false;
}

bool KestraStateChatInvitation::isGameInvitation(const Invitation& invitation) const
{
	return invitation.room.compare(0, std::strlen(kGamePrefix), kGamePrefix) == 0;
}

void KestraStateChatInvitation::popAndCloseWhenEmpty()
{
	PopInvitation();
	if (m_top < 0)
		m_handler->PopKestraState(true);
}

// ---- accept and refuse

void KestraStateChatInvitation::accept()
{
	const Invitation* shown = Shown();
	if (!shown)
		return;
	if (isGameInvitation(*shown))
	{
		CancelRequest();
		RegisterOnlineObject();
		m_gl_login->SendLogout();
		m_loggingOut = true;
		return;
	}
	// Intended: failure told as success: an invitation to a room address longer than a room may be closed the pop-up and joined nothing without a word; the user is told.
	if (shown->room.size() > kestra::OvrinChat::kMaxNameChars)
		return showRefusal(kNameNotAllowedText);
	const Invitation invitation = *shown;
	CKestra* host = CKestra::Instance();
	KestraState* chat = host ? host->GetChatState() : nullptr;
	if (chat)
		acceptIntoChatScreen(invitation, chat);
	else
		acceptWithoutChatScreen(invitation);
}

void KestraStateChatInvitation::acceptWithoutChatScreen(const Invitation& shown)
{
	kestra::OvrinChatRoom* room = m_gl_chat->AcceptRoomInvitation(shown.room.c_str(), userName());
	PopInvitation();
	if (!room)
	{
		if (m_top < 0)
			m_handler->PopKestraState(true);
		return;
	}
	KestraState* chat = new KestraStateChat(m_handler, room);
	CKestra* host = CKestra::Instance();
	if (m_top < 0)
	{
		if (!m_handler->PushKestraState(chat))
			delete chat;
		if (host && host->GetPendingInvitation() == this)
			host->SetPendingInvitation(nullptr);
		return;
	}
	// The remaining invitations move to a second pop-up above the chat screen; this one, now empty, goes
	// when it is on top again.
	KestraStateChatInvitation* rest = new KestraStateChatInvitation(m_handler, m_beneath);
	for (int i = 0; i <= m_top; ++i)
	{
		const Invitation& waiting = *m_invitations[i];
		rest->PushInvitation(waiting.room.c_str(), waiting.name.c_str(), waiting.reason.c_str(),
		                     waiting.inviter.c_str());
		m_invitations[i].reset();
	}
	m_top = -1;
	if (!m_handler->PushKestraState(chat))
		delete chat;
	if (!m_handler->PushKestraState(rest))
	{
		delete rest;
		return;
	}
	// Intended: crash: the second pop-up drew the screen under the chat screen beneath it, and later invitations went to this emptied pop-up under the chat screen.
	rest->SetLastState(chat);
	if (host && host->GetPendingInvitation() == this)
		host->SetPendingInvitation(rest);
	rest->RegisterOnlineObject();
}

void KestraStateChatInvitation::acceptIntoChatScreen(const Invitation& shown, KestraState* screen)
{
	KestraStateChat* chat = static_cast<KestraStateChat*>(screen);
	if (chat->RoomCount() >= KestraStateChat::kMaxRooms)
	{
		m_gl_chat->RejectRoomInvitation(shown.room.c_str(), shown.inviter.c_str(), userName());
		return showRefusal(206);
	}
	if (!chat->IsInRoom(shown.room.c_str()))
		chat->AddChatRoom(m_gl_chat->AcceptRoomInvitation(shown.room.c_str(), userName()));
	popAndCloseWhenEmpty();
}

void KestraStateChatInvitation::showRefusal(int text)
{
	m_refusalShown = true;
	m_messageBox->SetTitle(kestra::GetString(38, -1));
	m_messageBox->SetText(kestra::GetString(text, -1));
}

void KestraStateChatInvitation::refuse()
{
	if (const Invitation* shown = Shown())
		m_gl_chat->RejectRoomInvitation(shown->room.c_str(), shown->inviter.c_str(), userName());
	popAndCloseWhenEmpty();
}

void KestraStateChatInvitation::startGame()
{
	m_loggingOut = false;
	const Invitation* shown = Shown();
	char partner[kPartnerNameBytes] = {};
	// The partner is the account that sent the invitation, not the name it chose to show.
	// Intended: corrupted data: the account is cut between characters, where a cut inside one handed the game a broken name.
	if (shown)
		kestra::OvrinPayload::CopyBounded(partner, sizeof partner, inviterAccount(*shown).c_str());
	if (CKestra* host = CKestra::Instance())
		host->AutoStartGame(2, partner);
	m_handler->TerminateGame();
}

void KestraStateChatInvitation::OnMenuItemClicked(int id)
{
	if (m_loggingOut)
		return;
	if (id == kAcceptItem)
		return accept();
	if (id == kRefuseItem)
		return refuse();
	KestraState::OnMenuItemClicked(id);
}

// ---- the inviter's picture

void KestraStateChatInvitation::endAvatarFetch(kestra::CGLImage* image)
{
	m_avatar.reset(image);
	m_avatarFetching = false;
}

void KestraStateChatInvitation::readPhoto()
{
	const char* id = m_gl_user->getOtherUserAvatar();
	if (!id || !*id)
		return endAvatarFetch(new kestra::CGLImage());
	if (kestra::CGLImage* cached = LoadPicFromLocal(id))
		return endAvatarFetch(cached);
	m_gl_user->sendDownloadAvatar(id);
}

void KestraStateChatInvitation::readAvatar(const char* data, int length)
{
	kestra::CGLImage* image = ReadAvatarAnswer(data, length, m_gl_user->getOtherUserAvatar());
	endAvatarFetch(image ? image : new kestra::CGLImage());
}

void KestraStateChatInvitation::OnRequestSuccess(int function, char* data, int length)
{
	if (function == kFunctionLogout && m_loggingOut)
		return startGame();
	if (function == kFunctionPhoto && m_avatarFetching)
		return readPhoto();
	if (function == kFunctionDownloadAvatar && m_avatarFetching)
		return readAvatar(data, length);
	KestraState::OnRequestSuccess(function, data, length);
}

void KestraStateChatInvitation::OnRequestFailure(int function, int code)
{
	// The game starts even when the service could not be told.
	if (m_loggingOut)
		return startGame();
	if (function == kFunctionPhoto || function == kFunctionDownloadAvatar)
		return endAvatarFetch(new kestra::CGLImage());
	KestraState::OnRequestFailure(function, code);
}

// ---- touches and frames

bool KestraStateChatInvitation::HandleEvent(kestra::_event event)
{
	if (m_refusalShown)
	{
		if (event.type == kestra::kTouchPressed)
		{
			m_refusalShown = false;
			popAndCloseWhenEmpty();
		}
	}
	else if (!m_loggingOut)
		m_buttons->HandleEvent(event);
	return true;
}

void KestraStateChatInvitation::SwitchState()
{
	if (m_top < 0)
		m_handler->PopKestraState(true);
}

void KestraStateChatInvitation::UpdateAnimation()
{
	if (!m_avatar && !m_avatarFetching && Shown() && componentsExist())
	{
		m_gl_user->sendGetUserPhoto(inviterAccount(*Shown()).c_str());
		m_avatarFetching = true;
	}
	KestraState::UpdateAnimation();
	m_buttons->Update();
}

void KestraStateChatInvitation::Paint()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	if (m_beneath && m_beneath != this)
		m_beneath->Paint();
	if (!g || !sprite)
		return;
	g->m_color = kVeil;
	g->m_tintImages = true;
	sprite->PaintFrame(g, 0, 0, 0, 0);
	g->m_tintImages = false;
	if (m_loggingOut)
		return PaintLoading();
	if (m_refusalShown)
		return m_messageBox->Repaint(m_handler);
	const Invitation* shown = Shown();
	if (!shown)
		return;
	sprite->PaintFrame(g, 102, 0, 0, 0);
	sprite->PaintFrame(g, 103, 0, 0, 0);
	PaintAvatar(m_avatar.get(), 118, 93, 45, 45);
	char title[128];
	std::snprintf(title, sizeof title, "%s%d", kestra::GetString(isGameInvitation(*shown) ? 189 : 166, -1), Count());
	if (kestra::CKestraFont* font = m_handler->GetFont(1))
		font->DrawString(g, title, 280, 96, 3);
	if (kestra::CKestraFont* font = m_handler->GetFont(3))
		font->DrawString(g, kestra::GetString(40, -1), 170, 139, 36);
	// The sender's account beside a name he chose stays in view when the name is cut to its width.
	const std::string account = AccountMark(inviterAccount(*shown));
	const bool accountShown = shown->name.size() > account.size() &&
	                          shown->name.compare(shown->name.size() - account.size(), account.size(), account) == 0;
	KestraPageText::DrawLine(g, m_handler->GetFont(12), shown->name.c_str(), 204, 139, 36, 165,
	                         accountShown ? account.size() : 0);
	// Intended: unsafe input: a reason of any length was drawn over the whole pop-up, over its title, the inviter's name, his picture and the buttons; it shows at most four lines, between the name and the buttons.
	m_invitations[m_top]->reason.Draw(g, m_handler->GetFont(6), 254, 240, 177, 3, kReasonLines);
	m_buttons->Repaint(m_handler);
}
