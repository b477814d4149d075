// The online main menu.
#include "KestraStateMenu.h"

#include "CGLImage.h"
#include "CKestra.h"
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "CKestraMessageBox.h"
#include "KestraMenu.h"
#include "KestraOvrinApi.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinLogin.h"
#include "KestraOvrinMessage.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "KestraStateChat.h"
#include "KestraStateFriends.h"
#include "KestraStateHandler.h"
#include "KestraStateLogin.h"
#include "KestraStateMessage.h"
#include "KestraStateProfile.h"
#include "KestraStateTrophy.h"
#include "StringManager.h"
#include "TrophyInfo.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Request numbers the service's answers come back with. OnRequestSuccess and OnRequestFailure
// switch on them, so a new request needs its number here and a case in both, or its answer goes to
// the base class.
const int kFunctionLogout = 17;
const int kFunctionFriends = 61;
const int kFunctionGameList = 63;
const int kFunctionReputation = 67;
const int kFunctionFriendCount = 73;
const int kFunctionMessageCount = 74;
const int kFunctionMessageHeaders = 75;
const int kFunctionUserInfo = 81;
const int kFunctionAwardTrophy = 85;
const int kFunctionGameTrophyList = 86;
//! The lines of the advertising title that its box beside the picture holds.
const int kAdvertisingTitleLines = 3;

//! The error box's text for a failure of the menu's own, which has no code of the service's.
const int kUnknownErrorText = 136;

// The values add up to 63, the number passed to SendGetMessageHeader, so a type added here must be
// added to that number too.
const int kMessageTypes[] = {1, 2, 4, 8, 16, 32};
//! Offset of each language slot's placeholder avatar from frame 225.
const int kPlaceholderAvatar[6] = {0, 0, 1, 2, 4, 3};
const unsigned kDimColour = 0x80000000;

// Language slot used as an index into kPlaceholderAvatar, so it has to stay within 0 to 5. Without
// a host it falls back to slot 0.
int hostLanguage()
{
	CKestra* host = CKestra::Instance();
	return host ? host->GetLanguage() : 0;
}

//! The text of a format with its values, whatever its length.
template <typename... Values>
std::string format(const char* pattern, Values... values)
{
	// A first pass with no buffer only measures. A result of 5 characters gets a buffer of 6 for
	// the terminator, and the returned string holds the 5. An empty or failed result gives an
	// empty string.
	const int length = std::snprintf(nullptr, 0, pattern, values...);
	if (length <= 0)
		return std::string();
	std::vector<char> text(size_t(length) + 1);
	std::snprintf(text.data(), text.size(), pattern, values...);
	return std::string(text.data(), size_t(length));
}
} // namespace

// The boxes are in screen coordinates and serve painting as well as touch. The refresh time starts
// at construction, so the periodic refresh counts from here until endRefresh sets it anew.
KestraStateMenu::KestraStateMenu(KestraStateHandler* handler)
    : KestraState(handler, true), m_avatarBox(kestra::MakeTouchRect(20, 30, 97, 97)),
      m_reputationBox(kestra::MakeTouchRect(136, 60, 125, 33)),
      m_advertisingBox(kestra::MakeTouchRect(193, 203, 285, 70)), m_lastRefreshTime(kestra::OV_API_GET_TIME())
{
	buildMainMenu();
	m_confirmMenu.reset(CKestraMessageBox::GenerateConfirmMenu(this));
	// The box may already exist from the base class; it is created only when missing, because
	// showError and askTrophyBinding use it without a check.
	if (!m_messageBox)
		m_messageBox.reset(new CKestraMessageBox(nullptr, nullptr));
	EnableGo(false);
	if (KestraMenuItem* back = baseMenu()->GetItemById(kBackItem))
		back->SetTitle("");
	// The new message notice comes up first when the counts already held show any; otherwise the
	// menu starts plain.
	m_subState = GetNewMsgCount() > 0 ? kNewMessages : kMain;
}

KestraStateMenu::~KestraStateMenu()
{
	// Holds a list only if one was parsed and not handed to UploadTrophyData, which sets the
	// pointer to null; deleting null is harmless.
	delete[] m_trophyList;
}

void KestraStateMenu::buildMainMenu()
{
	m_mainMenu.reset(new KestraMenu(0, 0));
	// One row for each button, laid out in three columns (x 252, 326, 400) and two rows (y 10,
	// 96). The last value is the sprite frame shown while the button is pressed.
	const struct
	{
		int id, text, x, y, w, h, pressed;
	} kButtons[] = {{kTrophiesItem, 224, 326, 10, 69, 71, 116}, {kProfileItem, 221, 252, 10, 69, 71, 115},
	                {kLogoutItem, 2, 400, 10, 69, 71, 117},     {kMessagesItem, 25, 400, 96, 69, 71, 120},
	                {kChatItem, 223, 252, 96, 69, 71, 118},     {kFriendsItem, 240, 326, 96, 69, 71, 119}};
	for (const auto& b : kButtons)
	{
		m_mainMenu->AddMenuItem(this, b.id, kestra::GetString(b.text, -1), kestra::MakeTouchRect(b.x, b.y, b.w, b.h));
		KestraMenuItem* item = m_mainMenu->GetItemById(b.id);
		item->SetFont(3, 0);
		// The title position follows from the button size: 34 is half the width of 69, rounded
		// down, and 71 is the height. Changing the sizes in the table means changing these as
		// well.
		item->SetTitlePos(34, 71, 17, 0);
		item->SetSelPic(0, b.pressed, 0, 0);
	}
	m_mainMenu->AddMenuItem(this, kLeaderBoardItem, kestra::GetString(218, -1),
	                        kestra::MakeTouchRect(285, 281, 244, 28));
	KestraMenuItem* board = m_mainMenu->GetItemById(kLeaderBoardItem);
	board->SetFont(5, -1);
	board->SetPic(0, 230, 0, 0);
	board->SetSelPic(0, 231, 0, 0);
	CKestra* host = CKestra::Instance();
	// The item is built in every case and only hidden when the host has no leader board, so
	// looking it up by id still works.
	board->SetVisible(host && host->HasLeaderBoardEntry());
}

int KestraStateMenu::GetNewMsgCount()
{
	if (!m_gl_message)
		return 0;
	int count = 0;
	// A negative count is taken as 0 so that it cannot lower the sum: counts of 2, -1 and 3 give
	// 5.
	for (int type : kMessageTypes)
		count += std::max(0, m_gl_message->getMsgCount(type, 1));
	return count;
}

// ---- touch and clicks

bool KestraStateMenu::HandleEvent(kestra::_event e)
{
	// What a touch does depends on the sub-state alone. Pages that close on a release ignore the
	// press, and the buttons of the main menu get events only in kMain.
	switch (m_subState)
	{
	case kMain:
		if (e.type == kestra::kTouchPressed && m_avatarBox.Contains(e.x, e.y))
		{
			m_subState = kWaiting;
			m_gl_user->sendGetUserInfo(nullptr);
			return true;
		}
		// These limits are separate from m_reputationBox, which only places the icons in
		// PaintMain. Moving the icons means moving this area too.
		if (e.type == kestra::kTouchPressed && e.x >= 130 && e.x <= 249 && e.y >= 65 && e.y <= 99)
		{
			m_subState = kWaiting;
			m_gl_user->sendGetReputation(nullptr);
			return true;
		}
		return m_mainMenu->HandleEvent(e) || KestraState::HandleEvent(e);
	case kWaiting:
		// Swallows every event while a request is under way, so that no second request can be
		// started from the menu before the answer sets another sub-state.
		return true;
	case kError:
		if (e.type != kestra::kTouchReleased)
			return false;
		m_subState = kMain;
		return true;
	case kNewMessages:
		if (e.type != kestra::kTouchReleased)
			return false;
		m_subState = kMain;
		// A release inside x 99 to 380 and y 64 to 263 asks for the message headers. Anywhere else
		// it just closes the notice, and the event is reported as not handled.
		if (e.x < 99 || e.x > 380 || e.y < 64 || e.y > 263)
			return false;
		m_subState = kWaiting;
		m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
		return true;
	case kReputation:
		if (e.type == kestra::kTouchPressed)
			m_subState = kMain;
		return false;
	case kBindTrophies:
		return m_confirmMenu->HandleEvent(e);
	default:
		return false;
	}
}

void KestraStateMenu::logout(bool backToLogin)
{
	// Remembered for leave(), which runs when the answer arrives: true goes back to the login
	// screen, false ends the online part.
	m_backToLogin = backToLogin;
	m_subState = kWaiting;
	kestra::OV_DEBUG_OUT("[KestraStateMenu] Login out...\n");
	m_gl_login->SendLogout();
	m_gl_chat->Logout();
	// Lets OnRequestFailure tell a network error during a logout, which still leaves the menu,
	// from one during any other request, which only shows the error box.
	m_loggingOut = true;
}

void KestraStateMenu::OnMenuItemClicked(int id)
{
	switch (id)
	{
	case kBackItem:
		return logout(false);
	case kLogoutItem:
		return logout(true);
	case kTrophiesItem:
		m_subState = kWaiting;
		return m_gl_user->sendGetUserGameList(nullptr, 0, 0);
	case kChatItem:
		KestraStateChat::OpenFirstRoom(m_handler);
		return;
	case kMessagesItem:
		m_subState = kWaiting;
		return m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
	case kProfileItem:
		m_subState = kWaiting;
		return m_gl_user->sendGetUserInfo(nullptr);
	case kFriendsItem:
		m_subState = kWaiting;
		// The friends screen needs two requests. The game list is asked for first, and this flag
		// makes its answer go on to the friends list instead of the trophy screen.
		m_friendsAfterGames = true;
		return m_gl_user->sendGetUserGameList(nullptr, 0, 0);
	case kLeaderBoardItem:
		m_subState = kWaiting;
		m_leaderBoard = true;
		// Leaves through the logout answer as well: m_leaderBoard makes leave() end the game
		// whatever m_backToLogin holds.
		return m_gl_login->SendLogout();
	case CKestraMessageBox::kConfirmItem:
	{
		// Read before the binding overwrites it, since the old value decides the next request.
		const int previous = CKestra::ReadTrophyAccount();
		// Intended: failure told as success: a binding the trophy record could not take went on as if it were bound, to end in the same question; it shows the error box and sends nothing.
		if (!CKestra::BindTrophyAccount(m_gl_user->getUserNumber()))
			return showError(kestra::GetString(kUnknownErrorText, -1));
		m_subState = kWaiting;
		// A record that belonged to no account has its trophies uploaded first: trophy list,
		// award, user info, then game list. A record taken over from another account skips the
		// upload and goes straight to the game list. By then the account matches, so the trophy
		// screen opens.
		if (previous == CKestra::kUnboundAccount)
			m_gl_user->sendGetGameTrophyList(-1);
		else
			m_gl_user->sendGetUserGameList(nullptr, 0, 0);
		return;
	}
	case CKestraMessageBox::kCancelItem:
		m_subState = kMain;
		return;
	default:
		return;
	}
}

// ---- answers

void KestraStateMenu::leave()
{
	if (m_leaderBoard)
	{
		// Entering the leader board is a hook of the host program that does nothing in this system.
		m_leaderBoard = false;
		m_handler->TerminateGame();
	}
	else if (m_backToLogin)
	{
		m_bAutoLogin = false;
		m_handler->PopKestraState(true);
	}
	else
		m_handler->TerminateGame();
}

// Starts a chain in which each answer sends the next request: reputation, message count, friend
// count. The last one calls endRefresh. While m_refreshing is set, a reputation answer continues
// the chain instead of opening the reputation page.
void KestraStateMenu::startRefresh()
{
	m_refreshing = true;
	m_gl_user->sendGetReputation(nullptr);
}

void KestraStateMenu::endRefresh()
{
	m_refreshing = false;
	// The interval to the next refresh counts from the end of the chain, not from its start.
	m_lastRefreshTime = kestra::OV_API_GET_TIME();
}

void KestraStateMenu::showError(const char* text)
{
	m_messageBox->SetTitle(kestra::GetString(22, -1));
	m_messageBox->SetText(text);
	m_subState = kError;
}

void KestraStateMenu::askTrophyBinding()
{
	const bool unbound = CKestra::ReadTrophyAccount() == CKestra::kUnboundAccount;
	const char* game = m_gl_user->getUserGameName(0);
	// A null name must not reach a %s in format().
	if (!game)
		game = "";
	m_messageBox->SetTitle(kestra::GetString(38, -1));
	// Text 196 asks about an unbound record, 197 about one bound to another account. The name is
	// passed twice so that a text may use it twice; printf-style formatting ignores a value left
	// over.
	m_messageBox->SetText(format(kestra::GetString(unbound ? 196 : 197, -1), game, game).c_str());
	m_messageBox->SetButtonType(1);
	m_subState = kBindTrophies;
}

void KestraStateMenu::push(KestraState* screen)
{
	// A screen that the handler refuses still belongs to the caller and is deleted here.
	if (!m_handler->PushKestraState(screen))
		delete screen;
}

void KestraStateMenu::readMessageHeaders()
{
	// The titles are decoded before the screen that shows them is created.
	KestraStateMessage::DecodeTitles(false);
	m_subState = kMain;
	push(new KestraStateMessage(m_handler, nullptr));
}

void KestraStateMenu::OnRequestSuccess(int function, char* data, int length)
{
	switch (function)
	{
	case kFunctionLogout:
		kestra::OV_DEBUG_OUT("[KestraStateMenu] Login out OK!\n");
		return leave();
	case kFunctionFriends:
		kestra::OV_DEBUG_OUT("[KestraStateMenu] Get friends list OK!\n");
		m_subState = kMain;
		return push(new KestraStateFriends(m_handler, nullptr));
	case kFunctionGameList:
		kestra::OV_DEBUG_OUT("[KestraStateMenu] Get user game list OK!\n");
		if (m_friendsAfterGames)
		{
			m_friendsAfterGames = false;
			m_subState = kWaiting;
			return m_gl_userFriend->sendGetUserFriends(0, 0);
		}
		// The trophy screen opens only when the offline record is bound to the logged-in account;
		// otherwise the player is asked first, and confirming leads back to this case.
		if (CKestra::ReadTrophyAccount() != m_gl_user->getUserNumber())
			return askTrophyBinding();
		m_subState = kMain;
		return push(new KestraStateTrophy(m_handler));
	case kFunctionReputation:
		if (m_refreshing)
			return m_gl_message->SendGetMessageCount(-1, 1);
		m_subState = kReputation;
		return;
	case kFunctionFriendCount:
		kestra::OV_DEBUG_OUT("[KestraStateMenu] Get friend count OK!\n");
		m_subState = kMain;
		if (m_refreshing)
			endRefresh();
		return;
	case kFunctionMessageCount:
		kestra::OV_DEBUG_OUT("[KestraStateMenu] Get Message count OK!\n");
		return m_gl_userFriend->sendGetUserFriendsCount();
	case kFunctionMessageHeaders:
		kestra::OV_DEBUG_OUT("[KestraStateMenu] Get Message list OK!\n");
		return readMessageHeaders();
	case kFunctionUserInfo:
		kestra::OV_DEBUG_OUT("[KestraStateMenu] Get user info OK!\n");
		// After an award the user info is only a step on the way to the game list, so the profile
		// must not open. The flag is cleared for the next plain request.
		if (m_userInfoAfterAward)
		{
			m_userInfoAfterAward = false;
			return m_gl_user->sendGetUserGameList(nullptr, 0, 0);
		}
		m_subState = kMain;
		return push(new KestraStateProfile(m_handler));
	case kFunctionAwardTrophy:
		m_userInfoAfterAward = true;
		return m_gl_user->sendGetUserInfo(nullptr);
	case kFunctionGameTrophyList:
		kestra::OV_DEBUG_OUT("[KestraStateMenu] Get cur game trophy list OK!\n");
		delete[] m_trophyList;
		m_trophyList = TrophyInfo::ParseList(data, length, m_trophyCount);
		// A negative result means no award was sent, so no award answer will come to continue the
		// chain and the game list is requested here. Otherwise kFunctionAwardTrophy carries on.
		if (KestraStateLogin::UploadTrophyData(m_trophyList, m_trophyCount) < 0)
			m_gl_user->sendGetUserGameList(nullptr, 0, 0);
		return;
	default:
		return KestraState::OnRequestSuccess(function, data, length);
	}
}

void KestraStateMenu::OnRequestFailure(int function, int code)
{
	// A failed keep-alive is left to the base class, without an error box over whatever the player
	// is doing.
	if (function == kKeepAliveFunction)
		return KestraState::OnRequestFailure(function, code);
	// A failed link of the refresh chain ends it with refreshing still set: no periodic refresh starts again
	// until the menu comes back on top (SwitchState).
	showError(GetErrorString(code));
	switch (function)
	{
	case 0:
		// A network error while not logging out only shows the error box.
		if (!m_loggingOut)
			return;
		kestra::OV_DEBUG_OUT("[KestraStateMenu] Login out failed!\n");
		m_bAutoLogin = false;
		if (m_backToLogin)
			m_handler->PopKestraState(true);
		else
			m_handler->TerminateGame();
		return;
	case kFunctionLogout:
		kestra::OV_DEBUG_OUT("[KestraStateMenu] Login out failed!\n");
		// A logout refused by the service leaves the menu just as a successful one does, so the
		// player is not held here.
		return leave();
	case kFunctionFriends:
		return kestra::OV_DEBUG_OUT("[KestraStateMenu] Get friends list failed!\n");
	case kFunctionFriendCount:
		return kestra::OV_DEBUG_OUT("[KestraStateMenu] Get friend count failed!\n");
	case kFunctionMessageCount:
		return kestra::OV_DEBUG_OUT("[KestraStateMenu] Get Message count failed!\n");
	case kFunctionMessageHeaders:
		return kestra::OV_DEBUG_OUT("[KestraStateMenu] Get Message list failed\n");
	case kFunctionAwardTrophy:
		return kestra::OV_DEBUG_OUT("[KestraStateMenu] Award trophy failed!\n");
	default:
		return KestraState::OnRequestFailure(function, code);
	}
}

// ---- frames

void KestraStateMenu::UpdateAnimation()
{
	// While the question is open only its own buttons are updated, and no periodic refresh can
	// start behind it.
	if (m_subState == kBindTrophies)
	{
		m_confirmMenu->Update();
		return KestraState::UpdateAnimation();
	}
	const bool clicked = m_mainMenu->Update();
	KestraState::UpdateAnimation();
	// A click may have sent a request or left the menu, so no refresh is started in the same
	// frame.
	if (clicked)
		return;
	if (!m_refreshing && unsigned(kestra::OV_API_GET_TIME() - m_lastRefreshTime) > kRefreshMs)
		startRefresh();
}

void KestraStateMenu::SwitchState()
{
	// The waiting state blocks touches until the friend count, the last answer of the refresh,
	// sets kMain.
	m_subState = kWaiting;
	startRefresh();
}

void KestraStateMenu::Paint()
{
	m_handler->ClearScreen();
	switch (m_subState)
	{
	case kMain:
		return PaintMain();
	case kWaiting:
		PaintMain();
		return PaintLoading();
	case kError:
		PaintMain();
		return m_messageBox->Repaint(m_handler);
	case kNewMessages:
		return PaintNotify();
	case kReputation:
		return PaintReputationDetail();
	case kBindTrophies:
		PaintMain();
		m_messageBox->Repaint(m_handler);
		return m_confirmMenu->Repaint(m_handler);
	default:
		return;
	}
}

void KestraStateMenu::PaintMain()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	if (!g || !sprite)
		return;
	sprite->PaintFrame(g, 0, 0, 0, 0);
	sprite->PaintFrame(g, 114, 0, 0, 0);
	CKestra* host = CKestra::Instance();
	if (host && host->GetAdvertising().image)
	{
		g->DrawRegion(host->GetAdvertising().image.get(), 0, 0, CKestra::Advertising::kDrawnSide, 146, 1, 0, 174, 0);
		sprite->PaintFrame(g, 292, 0, 174, 0);
		sprite->PaintFrame(g, 111, 0, 0, 0);
	}
	m_mainMenu->Repaint(m_handler);
	if (kestra::CKestraFont* font = m_handler->GetFont(1))
		font->DrawString(g, kestra::GetString(28, -1), 203, 195, 6);
	if (host)
	{
		// The service's title is wrapped when it changes, not again on every frame.
		m_advertisingTitle.Set(host->GetAdvertising().title);
		const kestra::_TouchRect& box = m_advertisingBox;
		// Intended: unsafe input: the service's title was drawn on all the lines it wrapped to, over the menu's buttons and its own picture; it shows the lines its box holds.
		m_advertisingTitle.Draw(g, m_handler->GetFont(4), box.w, box.x + box.w / 2, box.y + box.h / 2, 3,
		                        kAdvertisingTitleLines);
	}
	KestraPageText::DrawLine(g, m_handler->GetFont(0), m_gl_user->getUserName(), 136, 30, 20, 105);
	// Five icons, 21 apart: a reputation of 3 draws frame 113 at x 136, 157 and 178, and frame 82
	// at 199 and 220.
	for (int i = 0; i < 5; ++i)
		sprite->PaintFrame(g, m_gl_user->getUserReputation() > i ? 113 : 82, m_reputationBox.x + 21 * i,
		                   m_reputationBox.y, 0);
	if (kestra::CKestraFont* font = m_handler->GetFont(0))
	{
		font->DrawNumber(g, m_gl_user->getTotalTrophy(), 136, 100, 20);
		// The icon follows the number: 136 plus 3 of space plus the width the font reports after
		// drawing it. Keep it after DrawNumber.
		sprite->PaintFrame(g, 112, 139 + font->GetWidth(), 95, 0);
	}
	PaintAvatar(CKestra::g_pAvatarImage, m_avatarBox.x, m_avatarBox.y, m_avatarBox.w, m_avatarBox.h);
	// Each pair is a value and its x position. From 100 up the number is drawn with font 9 instead
	// of font 1.
	const int counts[2][2] = {{m_gl_userFriend->GetFriendsCount(), 383}, {GetNewMsgCount(), 457}};
	for (const auto& count : counts)
		if (kestra::CKestraFont* font = m_handler->GetFont(count[0] >= 100 ? 9 : 1))
			font->DrawNumber(g, count[0], count[1], 164, 33);
	KestraState::Paint();
}

void KestraStateMenu::PaintAvatar(kestra::CGLImage* image, int x, int y, int w, int h)
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	if (!g || !sprite)
		return;
	// Two different cases: an image object without content gets the placeholder of the language,
	// unscaled (slot 4 gives frame 229), while no image at all gets frame 224, scaled to the box.
	if (image && image->IsNull())
	{
		sprite->PaintFrame(g, 225 + kPlaceholderAvatar[hostLanguage()], x, y, 0);
		return;
	}
	const bool scaled = w > 0 && h > 0;
	// Pictures are 64 by 64, so the menu's box of 97 scales by about 1.52. A width or height of 0
	// or less draws at natural size.
	if (scaled)
		g->BeginScale(float(w) / 64, float(h) / 64, x, y);
	if (!image)
		sprite->PaintFrame(g, 224, x, y, 0);
	else
		g->DrawRegion(image, 0, 0, 64, 64, 1, x, y, 0);
	if (scaled)
		g->EndScale();
}

void KestraStateMenu::paintDimmed()
{
	PaintMain();
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	if (!g || !sprite)
		return;
	g->EndDraw2D();
	g->BeginDraw2D(320, 480);
	g->m_color = kDimColour;
	g->m_tintImages = true;
	sprite->PaintFrame(g, 0, 0, 0, 0);
	// Switched off again so that the page drawn on top keeps its own colours.
	g->m_tintImages = false;
}

void KestraStateMenu::PaintNotify()
{
	paintDimmed();
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	if (!g || !sprite)
		return;
	sprite->PaintFrame(g, 122, 0, 0, 0);
	sprite->PaintFrame(g, 121, 0, 0, 0);
	if (kestra::CKestraFont* font = m_handler->GetFont(2))
		font->DrawString(g, kestra::GetString(23, -1), 210, 87, 3);
	if (kestra::CKestraFont* font = m_handler->GetFont(6))
		font->DrawString(g, format(kestra::GetString(24, -1), GetNewMsgCount()).c_str(), 240, 220, 17);
}

void KestraStateMenu::PaintReputationDetail()
{
	paintDimmed();
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	if (!g || !sprite)
		return;
	for (int frame : {32, 33, 34})
		sprite->PaintFrame(g, frame, 0, 0, 0);
	if (kestra::CKestraFont* font = m_handler->GetFont(2))
		font->DrawString(g, kestra::GetString(169, -1), 200, 100, 3);
	kestra::CKestraFont* font = m_handler->GetFont(6);
	if (!font)
		return;
	const int counts[2][2] = {{m_gl_user->getUserGoodReputationCount(), 182},
	                          {m_gl_user->getUserBadReputationCount(), 298}};
	// Text 170 is used for a count of exactly 1 and 171 for all others, 0 included. The second
	// number of each pair is the x position.
	for (const auto& count : counts)
		font->DrawString(g, format("%d %s", count[0], kestra::GetString(count[0] == 1 ? 170 : 171, -1)).c_str(),
		                 count[1], 220, 3);
}
