// The friends screen.
#include "KestraStateFriends.h"

#include "CGLImage.h"
#include "CKestra.h"
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "CKestraMessageBox.h"
#include "KestraBase64.h"
#include "KestraFrameBudget.h"
#include "KestraMenu.h"
#include "KestraMenuItem.h"
#include "KestraOvrinApi.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinChatRoom.h"
#include "KestraOvrinLogin.h"
#include "KestraOvrinMessage.h"
#include "KestraOvrinPayload.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "KestraStateChat.h"
#include "KestraStateEdit.h"
#include "KestraStateHandler.h"
#include "KestraStateLogin.h"
#include "KestraStateMessage.h"
#include "StringManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
// Runs the friends screen as a set of pages chosen by m_page: the list, one friend's page, the
// game comparison, and overlays for deleting, rating, game mode, loading and messages. Touches,
// frame updates and painting are each dispatched on that page. Requests such as adding or deleting
// a friend show the loading page until the answer moves on, and m_previousPage names the page to
// return to. m_touched is the row that requests act on, m_selected the friend whose page is open.
// Pictures arrive bit by bit over the frames, as avatars and comparison icons share one user
// component.
const int kFunctionLogout = 17;
const int kFunctionAddFriend = 59;
const int kFunctionDeleteFriend = 60;
const int kFunctionFriends = 61;
const int kFunctionReputation = 67;
const int kFunctionRate = 68;
const int kFunctionSendMessage = 77;
const int kFunctionDownloadAvatar = 101;

// Maps the language number to a set of button pictures; languages 0 and 1 share set 0. The number
// must lie between 0 and 5, the bounds of the table.
const int kPictureSet[6] = {0, 0, 1, 2, 4, 3};
// Compared with the step between two touch events, not with the distance from the press: a step of
// 3 pixels makes the touch a drag.
const int kMoveThreshold = 2;
const unsigned kVeil = 0x80000000;
// Icons as the service sends them: games 57 pixels square, trophies 48 shown at 40.
const int kGameIconSide = 57;
const int kTrophyIconSide = 48;
//! The lines of a friend's state that its row holds, and that its place on the friend's page holds above the
//! page's buttons.
const int kListStateLines = 2;
const int kDetailStateLines = 4;

int hostLanguage()
{
	CKestra* host = CKestra::Instance();
	return host ? host->GetLanguage() : 0;
}

// Ignores case, and a null name matches nothing, not even another null.
bool sameName(const char* a, const char* b)
{
	return a && b && strcasecmp(a, b) == 0;
}

// The encoder allocates the output, which is copied by its length and then released here. The text
// must not be null.
std::string encoded(const char* text)
{
	char* out = nullptr;
	int length = 0;
	base64_encode(text, int(std::strlen(text)), out, length);
	std::string result = out ? std::string(out, size_t(length)) : std::string();
	delete[] out;
	return result;
}

// Formats twice: the first call only measures, the second writes into a string of that length plus
// one byte for the terminator, which is then trimmed off. A value of any length therefore fits.
// The pattern must take a single string; a null value prints as nothing, and an empty or failed
// result gives an empty string.
std::string format(const char* pattern, const char* value)
{
	const int length = std::snprintf(nullptr, 0, pattern, value ? value : "");
	if (length <= 0)
		return std::string();
	std::string text(size_t(length) + 1, '\0');
	std::snprintf(&text[0], text.size(), pattern, value ? value : "");
	text.resize(size_t(length));
	return text;
}
} // namespace

// With a pickedName the screen is a picker: a tap on a row copies the friend's name there and
// closes the screen, and the add button is neither painted nor touchable. That buffer must hold
// kNameBytes and outlive the screen. Without one, a tap opens the friend's page.
KestraStateFriends::KestraStateFriends(KestraStateHandler* handler, char* pickedName)
    : KestraState(handler, true), m_reputationArea(kestra::MakeTouchRect(145, 42, 138, 72)), m_pickedName(pickedName)
{
	EnableGo(false);
	if (KestraMenuItem* back = baseMenu()->GetItemById(kBackItem))
		back->SetTitle("");
	buildMenus();
	if (!m_messageBox)
		m_messageBox.reset(new CKestraMessageBox(nullptr, nullptr));
	ChangeFriendCount(m_gl_userFriend ? m_gl_userFriend->GetFriendsCount() : 0);
}

KestraStateFriends::~KestraStateFriends() = default;

// Builds the menus of all pages once. Their items report to OnMenuItemClicked, so the item numbers
// must differ between the menus, as one switch there serves them all.
void KestraStateFriends::buildMenus()
{
	const int set = kPictureSet[hostLanguage()];
	m_listMenu.reset(new KestraMenu(0, 0));
	m_listMenu->AddMenuItem(this, kAddItem, nullptr, kestra::MakeTouchRect(406, 0, 62, 65));
	m_listMenu->GetItemById(kAddItem)->SetPic(0, 128, 0, 0);
	m_listMenu->GetItemById(kAddItem)->SetSelPic(0, 129, 0, 0);

	m_detailMenu.reset(new KestraMenu(0, 0));
	m_detailMenu->AddMenuItem(this, kDeleteItem, kestra::GetString(219, -1), kestra::MakeTouchRect(400, 20, 69, 71));
	KestraMenuItem* remove = m_detailMenu->GetItemById(kDeleteItem);
	remove->SetFont(3, -1);
	remove->SetPic(0, 77, 0, 0);
	remove->SetSelPic(0, 78, 0, 0);
	// Inviting to a game is an item that nothing shows.
	m_detailMenu->AddMenuItem(this, kInviteItem, nullptr, kestra::MakeTouchRect(105, 175, 165, 64));
	m_detailMenu->GetItemById(kInviteItem)->SetVisible(false);
	CKestra* host = CKestra::Instance();
	const bool invite = host && host->IsInviteToPlay();
	const struct
	{
		// Without the invitation the chat button stands midway between the columns at 105 and 277,
		// which is 191. Its picture is shifted by the same distance, 191 - 277 = -86.
		int id, x, y, picture, pictureX;
	} buttons[] = {{kChatItem, invite ? 277 : 191, 175, 38, invite ? 0 : -86},
	               {kCompareItem, 277, 242, 40, 0},
	               {kMessageItem, 105, 242, 39, 0}};
	for (const auto& b : buttons)
	{
		m_detailMenu->AddMenuItem(this, b.id, nullptr, kestra::MakeTouchRect(b.x, b.y, 165, 64));
		KestraMenuItem* item = m_detailMenu->GetItemById(b.id);
		// A set takes up eight frames, and a selected picture lies four frames after its normal
		// one. For language 4, whose set is 4, the chat button uses 8 * 4 + 38 = 70 and, when
		// selected, 74.
		item->SetPic(0, 8 * set + b.picture, b.pictureX, 0);
		item->SetSelPic(0, 8 * set + b.picture + 4, b.pictureX, 0);
	}
	// This menu's two buttons arrive in OnMenuItemClicked as kConfirmItem and kCancelItem.
	m_confirmMenu.reset(CKestraMessageBox::GenerateConfirmMenu(this));

	m_gameSetMenu.reset(new KestraMenu(0, 0));
	const struct
	{
		int id, x, picture, title;
	} modes[] = {{kGameModeOneItem, 78, 273, 194}, {kGameModeThreeItem, 244, 275, 195}};
	for (const auto& mode : modes)
	{
		m_gameSetMenu->AddMenuItem(this, mode.id, kestra::GetString(mode.title, -1),
		                           kestra::MakeTouchRect(mode.x, 187, 158, 37));
		KestraMenuItem* item = m_gameSetMenu->GetItemById(mode.id);
		item->SetFont(5, -1);
		// The middle of the 158 x 37 button: 158 / 2 = 79 and 37 / 2 = 18.
		item->SetTitlePos(79, 18, 3, 0);
		item->SetPic(0, mode.picture, 0, 0);
		item->SetSelPic(0, mode.picture + 1, 0, 0);
	}
}

// Null means either that there is no such row or that its avatar has not arrived yet. An avatar
// that could not be had is an empty image instead, which paintDetail tells apart with IsNull.
kestra::CGLImage* KestraStateFriends::GetAvatar(int i) const
{
	return i >= 0 && size_t(i) < m_avatars.size() ? m_avatars[size_t(i)].get() : nullptr;
}

// Goes by m_touched, not m_selected, so m_touched must be a friend's row again whenever the
// friend's page can be used.
const char* KestraStateFriends::selectedName() const
{
	return m_gl_userFriend->GetName(m_touched);
}

// ---- avatars and the list's size

void KestraStateFriends::ChangeFriendCount(int count)
{
	// Intended: unsafe input: the count answer is the service's word, and a hostile one (up to 9,999,999) made as many avatar slots; a screen shows no more friends than a list answer gives.
	m_count = std::clamp(count, 0, kestra::OvrinUserFriend::kMaxFriends);
	// Emptied first, because resizing alone would keep the old pictures in rows that may now
	// belong to other friends. The null slots that result are what UpdateFriendAvatar looks for.
	m_avatars.clear();
	m_avatars.resize(size_t(m_count));
	// An avatar still being downloaded was asked for a friend of the list before: its answer is dropped.
	m_downloadIndex = -1;
	m_lists[kFriendList].SetCount(m_count);
	ChangeOffset(m_lists[kFriendList].offset);
	// Intended: unsafe input: every cached avatar (up to 256 pictures of up to 2048 x 2048) was decoded at once when the list opened, and the game's watchdog ended the game after seconds without a frame; a frame decodes what its budget allows, the rows on screen first, and UpdateAnimation goes on with the rest frame by frame.
	UpdateFriendAvatar();
}

// On the list these are the rows in view. On the other pages it is the one friend shown there,
// whose avatar is thereby wanted before the others.
std::vector<int> KestraStateFriends::shownFriends() const
{
	// The loading and message overlays show the page beneath them.
	const int page = m_page == kLoading || m_page == kBox ? m_previousPage : m_page;
	return page == kList ? m_lists[kFriendList].Shown() : std::vector<int>{m_selected};
}

// Fills the empty avatar slots one after the other, the shown friends first. A picture stored
// locally fills its slot at once and the loop goes on. The first one not stored is downloaded and
// ends the loop; its answer or failure calls this method again, so that one download follows
// another.
void KestraStateFriends::UpdateFriendAvatar()
{
	m_avatarsComplete = false;
	// A slot holding an empty image counts as filled, so a picture that failed for good is not
	// asked for again.
	const auto empty = [this](int i) { return !m_avatars[size_t(i)]; };
	for (int i; (i = FirstWanted(m_count, shownFriends(), empty)) >= 0;)
	{
		// m_avatarsComplete stays false on this way out, which makes continuePictures call again
		// on a later frame.
		if (!KestraFrameBudget::FrameCanDecode())
			return;
		m_avatars[size_t(i)].reset(LoadPicFromLocal(m_gl_userFriend->GetAvatarId(i)));
		if (m_avatars[size_t(i)])
			continue;
		// Remembered because the answer does not go by row: readAvatar and the failure case find
		// the slot through this index.
		m_downloadIndex = i;
		m_gl_user->sendDownloadAvatar(m_gl_userFriend->GetAvatarId(i));
		return;
	}
	// Reached only when no slot is empty; it ends the calls from continuePictures until the next
	// list or return to this screen.
	m_avatarsComplete = true;
}

void KestraStateFriends::readAvatar(const char* data, int length)
{
	// Intended: crash: an avatar answer for a friend the list no longer holds (a shorter list answered while it was out) was written past the avatars; the next missing one is asked instead.
	if (m_downloadIndex < 0 || m_downloadIndex >= m_count)
		return UpdateFriendAvatar();
	// The list answered earlier in this frame may have taken its decode: the avatar is asked for again.
	if (!KestraFrameBudget::FrameCanDecode())
		return UpdateFriendAvatar();
	// An answer that gives no picture is stored as an empty image, otherwise the slot would stay
	// wanted and the same download would repeat without end.
	kestra::CGLImage* image = ReadAvatarAnswer(data, length, m_gl_userFriend->GetAvatarId(m_downloadIndex));
	m_avatars[size_t(m_downloadIndex)].reset(image ? image : new kestra::CGLImage());
	UpdateFriendAvatar();
}

void KestraStateFriends::SwitchState()
{
	// Intended: wrong result: the comparison's icon asked for when a screen was pushed over this one was cancelled with that screen's requests, and the comparison waited for it for good; it is asked again.
	m_compare.OnIconCancelled();
	UpdateFriendAvatar();
}

// ---- scrolling

void KestraStateFriends::ChangeOffset(int offset)
{
	m_lists[kFriendList].ChangeOffset(offset);
}

// Only the page in front moves: its list scrolls on or its buttons animate. The loading, rating
// and box pages have nothing to update here, but pictures go on loading on every page.
void KestraStateFriends::UpdateAnimation()
{
	switch (m_page)
	{
	case kCompare:
		m_lists[kGameList].Update();
		break;
	case kCompareDetail:
		m_lists[kTrophyList].Update();
		break;
	case kList:
		m_lists[kFriendList].Update();
		if (!m_pickedName)
			m_listMenu->Update();
		// The edit screen writes the typed name into m_newFriend, so the first frame of the list
		// after its return picks the name up.
		checkNewFriend();
		break;
	case kDetail:
		m_detailMenu->Update();
		break;
	case kDelete:
		m_confirmMenu->Update();
		break;
	case kGameSet:
		m_gameSetMenu->Update();
		break;
	default:
		break;
	}
	KestraState::UpdateAnimation();
	continuePictures();
}

// Tells the comparison which icons are in view, then hands the user component to whoever needs it
// most. Off the comparison pages both lists are empty, which also marks that avatars take
// precedence.
void KestraStateFriends::continuePictures()
{
	std::vector<int> games, trophies;
	if (m_page == kCompare)
		games = m_lists[kGameList].Shown();
	else if (m_page == kCompareDetail)
	{
		// The trophy page also shows the chosen game's own icon in its header, so that icon is
		// wanted along with the trophies.
		games = {m_compare.Chosen()};
		trophies = m_lists[kTrophyList].Shown();
	}
	m_compare.Show(games, trophies);
	if (!m_gl_user)
		return;
	// The comparison's pages show its icons: they go first there, the avatars everywhere else.
	const bool comparing = !games.empty();
	// IsBusy is asked again before each step, since the step before may just have sent a request
	// of its own.
	if (comparing && !m_gl_user->IsBusy())
		m_compare.Continue();
	// Intended: wrong result: an avatar being downloaded when the comparison's request took the user component was never answered, and the list's avatars stopped coming for good; whenever the component is free the next avatar is asked for.
	if (!m_avatarsComplete && !m_gl_user->IsBusy())
		UpdateFriendAvatar();
	// Away from its pages the comparison gets its turn last, when the avatars have left the
	// component free.
	if (!comparing && !m_gl_user->IsBusy())
		m_compare.Continue();
}

// Opens the message box over a page; previous is the page the box closes onto. A negative title
// leaves the title empty.
void KestraStateFriends::showBox(int title, const char* text, int previous)
{
	m_messageBox->SetTitle(title >= 0 ? kestra::GetString(title, -1) : "");
	m_messageBox->SetText(text);
	m_previousPage = previous;
	m_page = kBox;
}

void KestraStateFriends::checkNewFriend()
{
	if (!m_newFriend[0])
		return;
	// The name is copied and the member emptied before the checks, so one input is handled once,
	// whichever way the checks end. The player's own name, a name in a form not allowed and a
	// friend already in the list are each told in a box, without a request.
	char name[kNameBytes];
	std::memcpy(name, m_newFriend, sizeof name);
	m_newFriend[0] = '\0';
	if (sameName(name, m_gl_user->getUserName()))
		return showBox(22, kestra::GetString(175, -1), kList);
	if (!CheckInput(name))
		return showBox(22, GetErrorString(67), kList);
	// The comparison ignores case, so typing "ANNA" finds the friend "anna" already there.
	for (int i = 0; i < m_gl_userFriend->GetFriendsCount(); ++i)
		if (sameName(name, m_gl_userFriend->GetName(i)))
			return showBox(22, GetErrorString(1005), kList);
	// The answer asks for the list anew, and that second answer ends the loading page.
	m_gl_userFriend->sendAddUserFriend(name, kestra::GetString(151, -1));
	m_previousPage = m_page;
	m_page = kLoading;
}

// ---- touches

namespace
{
// What touchRows made of a touch: not its own, used for a press or a drag, or a tap that the
// caller must turn into a row.
enum ListTouch
{
	kNotTaken,
	kTaken,
	kTapped
};

//! Press, drag and release on a list's rows; a release without a drag is a tap.
ListTouch touchRows(KestraScrollList& list, const kestra::_event& e, bool mayPress)
{
	// Only the press has to lie on the rows. Once pressed, the list follows the finger wherever it
	// goes until the release.
	if (e.type == kestra::kTouchPressed && mayPress && e.y >= list.top && e.y < list.Bottom())
	{
		list.lastY = e.y;
		list.pressed = true;
		return kTaken;
	}
	if (e.type == kestra::kTouchHeld && list.pressed)
	{
		// The list follows the finger: at offset 100, a move from y 200 up to y 190 gives offset
		// 110.
		list.ChangeOffset(list.offset + list.lastY - e.y);
		if (std::abs(list.lastY - e.y) > kMoveThreshold)
			list.moved = true;
		list.lastY = e.y;
		return kTaken;
	}
	if (e.type == kestra::kTouchReleased && list.pressed)
	{
		list.pressed = false;
		// Read before it is reset, because the result depends on it while the next press must
		// start without it.
		const bool moved = list.moved;
		list.moved = false;
		return moved ? kTaken : kTapped;
	}
	return kNotTaken;
}
} // namespace

// The base screen's buttons come first, then the rows, and the add button gets what is left.
bool KestraStateFriends::handleList(const kestra::_event& e)
{
	if (KestraState::HandleEvent(e))
		return true;
	switch (touchRows(m_lists[kFriendList], e, true))
	{
	case kTapped:
		tapRow(e.x, e.y);
		return true;
	case kTaken:
		return true;
	default:
		return !m_pickedName && m_listMenu->HandleEvent(e);
	}
}

// Serves both comparison lists. A touch goes to the base screen's buttons, then to the scroll
// bar's thumb, then to the rows.
bool KestraStateFriends::handleCompareList(const kestra::_event& e, int index)
{
	if (KestraState::HandleEvent(e))
		return true;
	KestraScrollList& list = m_lists[index];
	if (list.Scrolls())
	{
		// The thumb is taken hold of in an area 30 pixels square, which starts 5 pixels further
		// left and higher than the picture PaintScrollBar draws, so that a finger finds it more
		// easily.
		const int thumbTop = list.top + list.thumbY - 11;
		if (e.type == kestra::kTouchPressed && e.x >= list.barX - 10 && e.x < list.barX + 20 && e.y >= thumbTop &&
		    e.y < thumbTop + 30)
		{
			m_thumbHeld = true;
			return true;
		}
		if (m_thumbHeld && e.type == kestra::kTouchHeld)
		{
			// Scales the finger's place along the visible height to the hidden part of the list.
			// With 3 visible rows of 40 pixels out of 9, a finger 64 pixels below the top gives 60
			// * 40 * 6 / 120 = 120, half of the 240 pixels that can be scrolled.
			list.ChangeOffset((e.y - list.top - 4) * list.rowHeight * (list.count - list.rows) /
			                  (list.rows * list.rowHeight));
			return true;
		}
	}
	// Stands outside the check for scrolling, so the thumb is let go even if the list has become
	// too short to scroll.
	if (m_thumbHeld && e.type == kestra::kTouchReleased)
	{
		m_thumbHeld = false;
		return true;
	}
	// Limits where a press may begin; a drag already under way may leave this range.
	const bool mayDrag = e.x >= 25 && e.x <= 435;
	const ListTouch touch = touchRows(list, e, mayDrag);
	// A tap has a meaning only in the list of games; the trophies can only be scrolled.
	if (touch == kTapped && index == kGameList)
		tapGame(e.x, e.y);
	return touch != kNotTaken;
}

void KestraStateFriends::tapGame(int, int y)
{
	KestraScrollList& games = m_lists[kGameList];
	// A tap is reported where the finger was lifted, which may be outside the rows although the
	// press was on them.
	if (y < games.top || y >= games.Bottom())
		return;
	const int row = (y + games.offset - games.top) / games.rowHeight;
	if (row < 0 || row >= games.count)
		return;
	// Stops the list, so that it stands at the same place when the player comes back from the
	// trophies.
	games.speed = 0;
	// From here until the way back to the friend's page m_touched is a row of games, not of
	// friends.
	m_touched = row;
	KestraScrollList& trophies = m_lists[kTrophyList];
	// ChooseGame selects the game and gives the number of trophy rows at once, so it has to run
	// before the offset is set and the page opens.
	trophies.SetCount(m_compare.ChooseGame(row));
	trophies.ChangeOffset(0);
	m_page = kCompareDetail;
}

void KestraStateFriends::openComparison()
{
	// The loading page stays until OnRequestSuccess finds the comparison ready. The game list is
	// emptied first, so that no rows of an earlier comparison count meanwhile.
	m_previousPage = m_page;
	m_page = kLoading;
	m_lists[kGameList].SetCount(0);
	m_lists[kGameList].ChangeOffset(0);
	m_compare.Start(m_gl_userFriend->GetName(m_selected));
}

void KestraStateFriends::tapRow(int x, int y)
{
	if (x <= 33 || x > 446 || y < kListTop || y >= kListTop + kVisibleRows * kRowHeight)
		return;
	// With rows of 60 pixels scrolled by 90, a tap 40 pixels below the top of the list gives (40 +
	// 90) / 60, row 2. Below the last friend the row is too large, and the tap does nothing.
	const int row = (y + m_lists[kFriendList].offset - kListTop) / kRowHeight;
	if (row < 0 || row >= m_count)
		return;
	m_lists[kFriendList].speed = 0;
	// A friend whose request is still pending has no page and cannot be picked.
	if (m_gl_userFriend->GetState(row) == 4)
		return;
	m_touched = row;
	if (m_pickedName)
	{
		// Intended: corrupted data: a friend's name is cut between characters, where a cut inside one chose a broken name.
		kestra::OvrinPayload::CopyBounded(m_pickedName, kNameBytes, m_gl_userFriend->GetName(row));
		m_handler->PopKestraState(true);
		return;
	}
	// m_selected keeps the friend while m_touched may change with the comparison.
	m_selected = row;
	m_page = kDetail;
}

// The buttons come first, then the stars: a press on them asks for the friend's reputation, and
// the answer opens the rating page.
bool KestraStateFriends::HandleEventDetail(const kestra::_event& e)
{
	if (m_detailMenu->HandleEvent(e))
		return true;
	if (e.type == kestra::kTouchPressed && m_reputationArea.Contains(e.x, e.y))
	{
		m_gl_user->sendGetReputation(selectedName());
		m_previousPage = kDetail;
		m_rating = 0;
		m_page = kLoading;
		return true;
	}
	return KestraState::HandleEvent(e);
}

bool KestraStateFriends::HandleEventDelete(const kestra::_event& e)
{
	return m_confirmMenu->HandleEvent(e) || KestraState::HandleEvent(e);
}

bool KestraStateFriends::handleGameSet(const kestra::_event& e)
{
	// A press outside the panel closes it, and touches inside go to the two mode buttons.
	const bool inside = e.x >= 69 && e.x <= 412 && e.y >= 59 && e.y <= 252;
	if (e.type == kestra::kTouchPressed && !inside)
	{
		m_page = kDetail;
		return true;
	}
	return m_gameSetMenu->HandleEvent(e);
}

// A press on one of the two icons chooses the rating and the release sends it. A press outside the
// panel goes back to the friend's page.
bool KestraStateFriends::handleRating(const kestra::_event& e)
{
	const auto inside = [&](int x0, int y0, int x1, int y1) { return e.x >= x0 && e.x <= x1 && e.y >= y0 && e.y <= y1; };
	const bool onGood = inside(152, 136, 209, 193);
	const bool onBad = inside(268, 136, 325, 193);
	switch (e.type)
	{
	case kestra::kTouchPressed:
		if (!inside(99, 75, 378, 237))
		{
			m_page = kDetail;
			return true;
		}
		m_rating = onGood ? kGoodRating : onBad ? kBadRating : 0;
		m_ratingPressed = m_rating != 0;
		return true;
	case kestra::kTouchHeld:
		// Sliding off the chosen icon takes the choice back for the rest of this touch; sliding
		// onto the icon again does not restore it.
		if (m_ratingPressed && !(m_rating == kGoodRating ? onGood : onBad))
		{
			m_ratingPressed = false;
			m_rating = 0;
		}
		return true;
	case kestra::kTouchReleased:
		if (!m_ratingPressed)
			return true;
		m_ratingPressed = false;
		m_gl_user->sendPointUserReputation(selectedName(), m_rating);
		// The answer to the rating ends the loading page by opening a box.
		m_page = kLoading;
		return true;
	default:
		return false;
	}
}

bool KestraStateFriends::HandleEvent(kestra::_event e)
{
	switch (m_page)
	{
	case kList:
		return handleList(e);
	case kDetail:
		return HandleEventDetail(e);
	case kCompare:
		return handleCompareList(e, kGameList);
	case kCompareDetail:
		return handleCompareList(e, kTrophyList);
	case kDelete:
		return HandleEventDelete(e);
	case kRating:
		return handleRating(e);
	case kGameSet:
		return handleGameSet(e);
	case kBox:
		if (e.type != kestra::kTouchReleased)
			return false;
		// Set after a rating: closing that box asks for the list again, so that the friend's page
		// shows the reputation the service now gives.
		if (m_refreshAfterBox)
		{
			m_refreshAfterBox = false;
			m_gl_userFriend->sendGetUserFriends(0, 0);
			m_previousPage = kDetail;
			m_page = kLoading;
			return true;
		}
		m_page = m_previousPage;
		return true;
	default:
		// The loading page takes every touch, so nothing can be pressed, not even back, before the
		// answer comes.
		return m_page == kLoading;
	}
}

// ---- clicks

void KestraStateFriends::OnMenuItemClicked(int id)
{
	// Clicks from all menus arrive here. A case that returns is finished, while one that breaks
	// goes on to the base screen, as back does from the list.
	switch (id)
	{
	case kBackItem:
		if (m_page == kDetail)
		{
			m_page = kList;
			return;
		}
		if (m_page == kCompare || m_page == kCompareDetail)
		{
			// The list being left returns to its top and stops, so it opens from the start next
			// time. From the trophies this leads to the games, and from the games to the friend's
			// page.
			KestraScrollList& list = m_lists[m_page == kCompare ? kGameList : kTrophyList];
			list.ChangeOffset(0);
			list.speed = 0;
			m_page = m_page == kCompare ? kDetail : kCompare;
			// Intended: lost data: the comparison's game row stayed the touched index, so the friend's page deleted (or rated) the friend of that row.
			if (m_page == kDetail)
				m_touched = m_selected;
			return;
		}
		break;
	case kCompareItem:
		return openComparison();
	case kAddItem:
	{
		if (m_page != kList)
			return;
		// Emptied so that leaving the edit screen with back leaves no name behind for
		// checkNewFriend.
		m_newFriend[0] = '\0';
		KestraState* edit = new KestraStateEdit(m_handler, kestra::GetString(168, -1), m_newFriend, false,
		                                        kNameBytes - 1, false);
		// A refused push leaves the new screen with the caller, which has to delete it.
		if (!m_handler->PushKestraState(edit))
			delete edit;
		return;
	}
	case kDeleteItem:
		m_messageBox->SetTitle(kestra::GetString(38, -1));
		m_messageBox->SetText(kestra::GetString(37, -1));
		m_messageBox->SetButtonType(1);
		// Only asks; the request goes out when kConfirmItem arrives, and kCancelItem returns to
		// the friend's page.
		m_previousPage = m_page;
		m_page = kDelete;
		return;
	case kInviteItem:
	{
		CKestra* host = CKestra::Instance();
		// Without the screen for choosing a mode, mode 1 is taken and the list is asked for at
		// once. Otherwise the choice on the panel does that.
		if (host && host->IsGameModeChooseScreenDropped())
		{
			m_launchMode = 1;
			refreshBefore(true);
		}
		else
			m_page = kGameSet;
		// Intended: corrupted data: the chosen friend's name is cut between characters, where a cut inside one invited a broken name.
		kestra::OvrinPayload::CopyBounded(m_chosenName, sizeof m_chosenName, selectedName());
		break;
	}
	case kGameModeOneItem:
	case kGameModeThreeItem:
		m_launchMode = id == kGameModeOneItem ? 1 : 3;
		return refreshBefore(true);
	case kChatItem:
		refreshBefore(false);
		// Kept by name, since the friend may stand in another row of the refreshed list;
		// readFriendList looks for it there.
		kestra::OvrinPayload::CopyBounded(m_chosenName, sizeof m_chosenName, selectedName());
		return;
	case kMessageItem:
	{
		KestraState* message = new KestraStateMessage(m_handler, selectedName());
		if (!m_handler->PushKestraState(message))
			delete message;
		return;
	}
	case CKestraMessageBox::kConfirmItem:
		m_page = kLoading;
		m_gl_userFriend->sendDelUserFriend(selectedName());
		return;
	case CKestraMessageBox::kCancelItem:
		m_page = kDetail;
		return;
	default:
		break;
	}
	KestraState::OnMenuItemClicked(id);
}

// ---- answers

void KestraStateFriends::refreshBefore(bool invite)
{
	(invite ? m_pendingInvite : m_pendingChat) = true;
	// An invitation may start from the game mode panel, which must not come back afterwards, so it
	// returns to the friend's page.
	m_previousPage = invite ? kDetail : m_page;
	m_page = kLoading;
	// The list is fetched first because the friend's state, language and row may have changed
	// since it was last read.
	m_gl_userFriend->sendGetUserFriends(0, 0);
}

// The game starts from the answer to the logout, whether it is a success or a failure, and not
// here.
void KestraStateFriends::logOutForGame()
{
	m_gl_login->SendLogout();
	m_logoutForGame = true;
}

void KestraStateFriends::startGame()
{
	m_logoutForGame = false;
	if (CKestra* host = CKestra::Instance())
		host->AutoStartGame(m_launchMode, m_selected >= 0 ? m_gl_userFriend->GetName(m_selected) : nullptr);
	m_handler->TerminateGame();
}

void KestraStateFriends::startChat()
{
	// readFriendList has just set this row from the new list, so the state and language read below
	// are current.
	const int friendIndex = m_touched;
	const char* name = m_gl_userFriend->GetName(friendIndex);
	// The invitation speaks the friend's language.
	const int language = KestraStateLogin::getLangIndexFromServer(m_gl_userFriend->GetCurrentLanguage(friendIndex));
	if (m_gl_userFriend->GetState(friendIndex) == 2)
	{
		// The direct invitation waits for no answer, so the page is set here. The other way stays
		// on the loading page until the message has been sent.
		m_page = kDetail;
		if (kestra::OvrinChatRoom* room = KestraStateChat::OpenFirstRoom(m_handler))
			room->Invite(kestra::OvrinChat::ToLower(name ? name : "").c_str(), kestra::GetString(159, language),
			             m_gl_user->getUserName());
		return;
	}
	// A friend who is not in the game gets the invitation as a message.
	const std::string title = encoded(kestra::GetString(166, language));
	// Title and text travel in Base64, and the length given is that of the encoded text.
	const std::string body = encoded(kestra::GetString(159, language));
	m_gl_message->SendOnlineMessage(name, 2, title.c_str(), body.c_str(), int(body.size()));
}

void KestraStateFriends::readFriendList()
{
	// Done before anything reads a row, so that the avatars and the list's size match the new
	// answer.
	ChangeFriendCount(m_gl_userFriend->GetFriendsCount());
	if (!m_pendingChat && !m_pendingInvite)
	{
		m_page = m_previousPage;
		return;
	}
	// Looks for the friend of a waiting chat or invitation by name. One who was in row 5 and now
	// stands in row 3 moves both indexes to 3, and the waiting step then goes on with them.
	for (int i = 0; i < m_gl_userFriend->GetFriendsCount(); ++i)
		if (sameName(m_gl_userFriend->GetName(i), m_chosenName))
		{
			m_touched = m_selected = i;
			if (m_pendingInvite)
			{
				m_pendingInvite = false;
				logOutForGame();
			}
			if (m_pendingChat)
			{
				m_pendingChat = false;
				startChat();
			}
			return;
		}
	// The friend is gone from the list: both waiting steps are dropped, and the box closes onto
	// the list instead of a page without a friend.
	m_touched = m_selected = 0;
	m_pendingChat = m_pendingInvite = false;
	showBox(22, kestra::GetString(210, -1), kList);
}

void KestraStateFriends::OnRequestSuccess(int function, char* data, int length)
{
	switch (function)
	{
	case kFunctionLogout:
		return startGame();
	case kFunctionAddFriend:
		// The screen already shows the loading page from checkNewFriend; the new list's answer
		// then leads to the list.
		m_gl_userFriend->sendGetUserFriends(0, 0);
		m_previousPage = kList;
		return;
	case kFunctionDeleteFriend:
		m_gl_userFriend->sendGetUserFriends(0, 0);
		// The row deleted must not be shown as a friend's page again, so the way back leads to the
		// list.
		m_page = kLoading;
		m_previousPage = kList;
		return;
	case kFunctionFriends:
		return readFriendList();
	case kFunctionReputation:
		m_page = kRating;
		return;
	case kFunctionRate:
		showBox(-1, kestra::GetString(198, -1), kDetail);
		// Tells the box's closing touch to fetch the list again.
		m_refreshAfterBox = true;
		return;
	case kFunctionSendMessage:
		// Also ends the loading page of a chat invitation sent as a message. A picker has no
		// friend's page to go to.
		if (!m_pickedName && m_selected >= 0)
			m_page = kDetail;
		return;
	case kFunctionDownloadAvatar:
		return readAvatar(data, length);
	default:
		// The comparison gets each answer not handled above; those it does not know go on to the
		// base screen.
		if (!m_compare.OnAnswer(function, data, length))
			return KestraState::OnRequestSuccess(function, data, length);
		// The comparison takes several answers, and its page opens only when they have made it
		// ready.
		if (m_page == kLoading && m_compare.GetProgress() == KestraGameCompare::kReady)
		{
			m_lists[kGameList].SetCount(m_compare.CommonCount());
			m_lists[kGameList].ChangeOffset(0);
			m_page = kCompare;
		}
		return;
	}
}

void KestraStateFriends::OnRequestFailure(int function, int code)
{
	// A missing icon leaves the waiting picture; nothing to tell.
	if (function == KestraGameCompare::kFunctionGameIcon || function == KestraGameCompare::kFunctionTrophyIcon)
		return m_compare.OnIconFailure(function);
	// The game starts even when the service could not be told.
	if (m_logoutForGame)
	{
		m_page = kLoading;
		m_previousPage = kDetail;
		startGame();
	}
	m_messageBox->SetTitle(kestra::GetString(22, -1));
	m_messageBox->SetText(GetErrorString(code));
	// Loading and box are overlays; as the page to return to, either would leave the player on it
	// after closing.
	if (m_page != kLoading && m_page != kBox)
		m_previousPage = m_page;
	m_page = kBox;
	switch (function)
	{
	case 0:
		// Intended: wrong result: an icon answer not in the service's format came only as this network error, and the comparison waited for that icon for good, asking for no other; the icon is skipped as a failed one is, and the error is still counted.
		if (m_gl_user && !m_gl_user->IsBusy())
			m_compare.OnIconLost();
		UpdateFriendAvatar();
		return KestraState::OnRequestFailure(function, code);
	case kFunctionAddFriend:
	case kFunctionDeleteFriend:
	case kFunctionFriends:
		return;
	case KestraGameCompare::kFunctionGameList:
	case KestraGameCompare::kFunctionUserTrophies:
	case KestraGameCompare::kFunctionGameTrophies:
		// The box closes onto the friend's page.
		m_previousPage = kDetail;
		return;
	case kFunctionRate:
		m_previousPage = kDetail;
		return;
	case kFunctionDownloadAvatar:
		// After a time-out the same avatar is asked again; any other failure leaves the default picture.
		if (code != kTimeoutCode && m_downloadIndex >= 0 && m_downloadIndex < m_count)
			m_avatars[size_t(m_downloadIndex)].reset(new kestra::CGLImage());
		// Goes on with the next empty slot, so one failed avatar does not hold up the rest.
		UpdateFriendAvatar();
		return;
	default:
		return KestraState::OnRequestFailure(function, code);
	}
}

// ---- painting

void KestraStateFriends::paintStars(int x, int y, int step, double reputation, int filled, int empty, bool wholePart)
{
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	// A star is filled while the value is greater than its index. A reputation of 3.5 fills four
	// stars as it is, and three when only the whole part counts.
	const double value = wholePart ? double(int(reputation)) : reputation;
	for (int k = 0; k < 5; ++k)
		sprite->PaintFrame(m_handler->GetGraphics(), value > k ? filled : empty, x + step * k, y, 0);
}

void KestraStateFriends::paintState(int i, int frameX, int frameY, int textX, int textY, int anchor, bool detail)
{
	const int state = m_gl_userFriend->GetState(i);
	const char* game = m_gl_userFriend->GetCurrentGame(i);
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraFont* font = m_handler->GetFont(3);
	const struct
	{
		int frame, text;
	} kStates[] = {{90, 32}, {91, 31}, {91, 30}, {90, 187}};
	// The table below is read with state - 1, so a state outside 1 to 4 is not painted.
	if (state < 1 || state > 4 || !font)
		return;
	sprite->PaintFrame(g, kStates[state - 1].frame, frameX, frameY, 0);
	// For state 3 the text is a pattern that takes the name of the game being played.
	const std::string text = state == 3 ? format(kestra::GetString(30, -1), game)
	                                    : std::string(kestra::GetString(kStates[state - 1].text, -1));
	// The list lays every state out in its 88-pixel column; the friend's page wraps only the two long
	// texts (the game being played, the pending request) in 80 pixels and writes the others on one line.
	if (detail && state < 3)
		return font->DrawString(g, text.c_str(), textX, textY, anchor);
	// A friend's state is wrapped when it changes, not again on every frame.
	if (m_stateTexts.size() <= size_t(i))
		m_stateTexts.resize(size_t(i) + 1);
	// Each friend has a text of its own by row, so painting several rows does not wrap them over
	// and over.
	m_stateTexts[size_t(i)].Set(text.c_str());
	// Intended: unsafe input: the game a friend plays, as the service names it, was drawn on as many lines as it wrapped to, over the rows around it and the page's buttons; it shows the lines its row or its place on the page holds.
	m_stateTexts[size_t(i)].Draw(g, font, detail ? 80 : 88, textX, textY, anchor,
	                             detail ? kDetailStateLines : kListStateLines);
}

void KestraStateFriends::paintList()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraASprite* flags = m_handler->GetASprite(1);
	sprite->PaintFrame(g, 0, 0, 0, 0);
	sprite->PaintFrame(g, 93, 1, -1, 0);
	if (kestra::CKestraFont* title = m_handler->GetFont(1))
		title->DrawString(g, kestra::GetString(29, -1), 65, 39, 6);
	if (!m_pickedName)
		m_listMenu->Repaint(m_handler);
	// Rows half scrolled out are cut at the list's edge and do not run over the title or the
	// screen below.
	g->SetClip(0, kListTop, 480, kVisibleRows * kRowHeight);
	for (int i = 0; i < m_count; ++i)
	{
		const int y = kListTop + kRowHeight * i - m_lists[kFriendList].offset;
		sprite->PaintFrame(g, 94, 0, y + kRowHeight, 0);
		// A row wholly outside the list skips its avatar, flag, texts and numbers.
		if (y + kRowHeight < kListTop || y >= kListTop + kVisibleRows * kRowHeight)
			continue;
		PaintAvatar(GetAvatar(i), 100, y + 5, 46, 46);
		if (flags)
		{
			g->BeginScale(0.5f, 0.5f, 24, y + 6);
			flags->PaintFrame(g, CountryToIndex(m_gl_userFriend->GetCountry(i)), 24, y + 6, 0);
			g->EndScale();
		}
		paintStars(5, y + 35, 15, m_gl_userFriend->GetReputation(i), 269, 270, false);
		KestraPageText::DrawLine(g, m_handler->GetFont(12), m_gl_userFriend->GetName(i), 160, y + 40, 36, 110);
		if (kestra::CKestraFont* font = m_handler->GetFont(13))
			font->DrawNumber(g, m_gl_userFriend->GetTotalTrophyScore(i), 321, y + 40, 40);
		sprite->PaintFrame(g, 268, 323, y + 18, 0);
		paintState(i, 437, y + 17, 390, y + 30, 3, false);
	}
	g->ResetClip();
	// The two marks tell that there is more above or below. With 10 friends and 4 visible rows,
	// the lower one goes once the offset reaches 6 rows.
	if (m_lists[kFriendList].offset > 0)
		sprite->PaintFrame(g, 152, 0, 0, 0);
	if (m_lists[kFriendList].offset < kRowHeight * (m_count - kVisibleRows))
		sprite->PaintFrame(g, 154, 0, 40, 0);
	KestraState::Paint();
}

void KestraStateFriends::paintDetail()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraASprite* flags = m_handler->GetASprite(1);
	const int i = m_selected;
	sprite->PaintFrame(g, 0, 0, 0, 0);
	sprite->PaintFrame(g, 80, 0, 0, 0);
	kestra::CGLImage* avatar = GetAvatar(i);
	// An empty image means that the friend has no picture to show and gets frame 293; null means
	// that it is still on its way.
	if (avatar && avatar->IsNull())
		sprite->PaintFrame(g, 293, 22, 15, 0);
	else
		PaintAvatar(avatar, 22, 15, 97, 97);
	if (flags)
	{
		g->BeginScale(0.5f, 0.5f, 5, 98);
		flags->PaintFrame(g, CountryToIndex(m_gl_userFriend->GetCountry(i)), 5, 98, 0);
		g->EndScale();
	}
	kestra::CKestraFont* font = m_handler->GetFont(0);
	KestraPageText::DrawLine(g, font, m_gl_userFriend->GetName(i), 134, 15, 20, 180);
	paintStars(134, 45, 21, m_gl_userFriend->GetReputation(i), 81, 82, true);
	if (font)
	{
		font->DrawNumber(g, m_gl_userFriend->GetTotalTrophyScore(i), 134, 110, 36);
		// Has to follow DrawNumber, as it takes the width of the number just drawn to stand 5
		// pixels to its right.
		sprite->PaintFrame(g, 79, 139 + font->GetWidth(), 85, 0);
	}
	paintState(i, 355, 55, 368, 90, 17, true);
	m_detailMenu->Repaint(m_handler);
	KestraState::Paint();
}

// Dims what has been painted so far. The callers paint the page first, then this, then their
// panel, which keeps its own colours.
void KestraStateFriends::paintVeil()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	g->EndDraw2D();
	g->BeginDraw2D(320, 480);
	g->m_color = kVeil;
	g->m_tintImages = true;
	m_handler->GetASprite(0)->PaintFrame(g, 0, 0, 0, 0);
	// Switched off again, or the pictures painted after the veil would be tinted too.
	g->m_tintImages = false;
}

void KestraStateFriends::paintGameSet()
{
	paintDetail();
	paintVeil();
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	m_handler->GetASprite(0)->PaintFrame(g, 272, 0, 0, 0);
	if (kestra::CKestraFont* title = m_handler->GetFont(2))
		title->DrawString(g, kestra::GetString(201, -1), 195, 100, 3);
	if (kestra::CKestraFont* text = m_handler->GetFont(6))
		text->DrawString(g, kestra::GetString(193, -1), 240, 145, 3);
	m_gameSetMenu->Repaint(m_handler);
}

// The page stays visible, the box comes over it, and the two buttons come last so that the box
// does not cover them.
void KestraStateFriends::PaintDelete()
{
	paintDetail();
	m_messageBox->Repaint(m_handler);
	m_confirmMenu->Repaint(m_handler);
}

void KestraStateFriends::paintRating()
{
	paintDetail();
	paintVeil();
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	for (int frame : {32, 33, 34})
		sprite->PaintFrame(g, frame, 0, 0, 0);
	if (kestra::CKestraFont* title = m_handler->GetFont(1))
		title->DrawString(g, kestra::GetString(167, -1), 200, 100, 3);
	kestra::CKestraFont* font = m_handler->GetFont(6);
	if (!font)
		return;
	// Each count goes with the middle of its text, which lies beneath the icon that handleRating
	// lets the player press.
	const int counts[2][2] = {{m_gl_user->getUserGoodReputationCount(), 182}, {m_gl_user->getUserBadReputationCount(), 298}};
	for (const auto& count : counts)
	{
		// Exactly one rating takes text 170; 0 and all larger counts take text 171.
		const std::string text = std::to_string(count[0]) + " " + kestra::GetString(count[0] == 1 ? 170 : 171, -1);
		font->DrawString(g, text.c_str(), count[1], 220, 3);
	}
}

void KestraStateFriends::PaintScrollBar(int index)
{
	const KestraScrollList& list = m_lists[index];
	if (!list.Scrolls())
		return;
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	sprite->PaintFrame(g, index == kGameList ? 282 : 283, 0, 0, 0);
	sprite->PaintFrame(g, 98, list.barX - 5, list.top + list.thumbY - 6, 0);
}

void KestraStateFriends::paintIcon(kestra::CGLImage* icon, int side, int x, int y, float scale, float waitingScale)
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	// The picture and its waiting animation differ in size, so each has the scale that suits the
	// same place.
	const float s = icon ? scale : waitingScale;
	g->BeginScale(s, s, x, y);
	// An icon is no avatar: its own side x side pixels fill the place, where an avatar's 64 x 64 region would
	// show it smaller and lower. Pictures keep their rows bottom up: the vertical mirror shows them upright.
	if (icon)
		g->DrawRegion(icon, 0, 0, side, side, 1, x, y, 0);
	else
		m_handler->GetASprite(0)->PaintFrame(g, 232 + m_frameCount % 8, x, y, 0);
	g->EndScale();
}

namespace
{
std::string fraction(int held, int total)
{
	return std::to_string(held) + "/" + std::to_string(total);
}
} // namespace

// The player stands on the left and the friend on the right, with the columns mirrored: 85 and 375
// for the values, 170 and 290 for the trophies.
void KestraStateFriends::paintCompare()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraFont* names = m_handler->GetFont(11);
	kestra::CKestraFont* labels = m_handler->GetFont(3);
	kestra::CKestraFont* values = m_handler->GetFont(6);
	sprite->PaintFrame(g, 0, 0, 0, 0);
	sprite->PaintFrame(g, 2, 0, 0, 0);
	if (kestra::CKestraFont* title = m_handler->GetFont(2))
		title->DrawString(g, kestra::GetString(235, -1), 180, 27, 20);
	PaintAvatar(CKestra::g_pAvatarImage, 40, 65, 0, 0);
	PaintAvatar(GetAvatar(m_selected), 376, 65, 0, 0);
	if (names)
	{
		KestraPageText::DrawLine(g, names, m_gl_user->getUserName(), 120, 65, 20, 90);
		names->DrawNumber(g, m_gl_user->getTotalTrophy(), 120, 128, 36);
		sprite->PaintFrame(g, 268, 125 + names->GetWidth(), 105, 0);
		KestraPageText::DrawLine(g, names, m_gl_userFriend->GetName(m_selected), 360, 65, 24, 90);
		names->DrawNumber(g, m_gl_userFriend->GetTotalTrophyScore(m_selected), 337, 128, 40);
		sprite->PaintFrame(g, 268, 342, 105, 0);
	}
	if (labels)
	{
		labels->DrawString(g, kestra::GetString(156, -1), 85, 155, 33);
		labels->DrawString(g, kestra::GetString(157, -1), 170, 155, 33);
		labels->DrawString(g, kestra::GetString(157, -1), 290, 155, 33);
		labels->DrawString(g, kestra::GetString(156, -1), 375, 155, 33);
	}
	sprite->PaintFrame(g, 281, 0, 0, 0);
	const KestraScrollList& list = m_lists[kGameList];
	g->SetClip(0, 169, 480, 120);
	for (int i = 0; i < m_compare.CommonCount(); ++i)
	{
		const int y = 169 + list.rowHeight * i - list.offset;
		if (y + list.rowHeight < list.top || y > list.top + 120)
			continue;
		if (i % 2 == 0)
			sprite->PaintFrame(g, 191, 32, y, 0);
		// 57 pixels scaled by 0.4912 make an icon of 28 pixels.
		paintIcon(m_compare.Common(i).icon.get(), kGameIconSide, 220, y + 2, 0.4912f, 0.4375f);
		const KestraGameInfo* own = m_compare.Own(i);
		const KestraGameInfo* other = m_compare.Friends(i);
		// A row without both sides' data, or without a font, still shows its icon.
		if (!values || !own || !other)
			continue;
		values->DrawString(g, std::to_string(own->trophyValue).c_str(), 85, y + 8, 17);
		values->DrawString(g, std::to_string(other->trophyValue).c_str(), 375, y + 8, 17);
		values->DrawString(g, fraction(own->trophyCount, m_compare.Total(i)).c_str(), 170, y + 8, 17);
		values->DrawString(g, fraction(other->trophyCount, m_compare.Total(i)).c_str(), 290, y + 8, 17);
	}
	g->ResetClip();
	PaintScrollBar(kGameList);
	KestraState::Paint();
}

void KestraStateFriends::paintCompareDetail()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	const int chosen = m_compare.Chosen();
	// Without a chosen game there is nothing to look up, and Common must not be asked for row -1.
	if (chosen < 0)
		return;
	const KestraGameInfo& game = m_compare.Common(chosen);
	const KestraGameInfo* own = m_compare.Own(chosen);
	const KestraGameInfo* other = m_compare.Friends(chosen);
	sprite->PaintFrame(g, 0, 0, 0, 0);
	sprite->PaintFrame(g, 2, 0, 0, 0);
	if (kestra::CKestraFont* title = m_handler->GetFont(2))
		title->DrawString(g, kestra::GetString(235, -1), 180, 27, 20);
	// 57 pixels scaled by 1.1228 make 64. The waiting animation stands 7 pixels further right than
	// the icon.
	paintIcon(game.icon.get(), kGameIconSide, game.icon ? 50 : 57, 40, 1.1228f, 1.0f);
	KestraPageText::DrawLine(g, m_handler->GetFont(12), game.name.c_str(), 130, 55, 20, 120);
	KestraPageText::DrawLine(g, m_handler->GetFont(11), m_gl_user->getUserName(), 290, 55, 17, 80);
	KestraPageText::DrawLine(g, m_handler->GetFont(11), m_gl_userFriend->GetName(m_selected), 390, 55, 17, 80);
	if (kestra::CKestraFont* font = m_handler->GetFont(3))
	{
		font->DrawString(g, kestra::GetString(156, -1), 130, 115, 36);
		font->DrawString(g, kestra::GetString(157, -1), 130, 95, 36);
	}
	kestra::CKestraFont* values = m_handler->GetFont(6);
	if (values && own && other)
	{
		values->DrawString(g, std::to_string(own->trophyValue).c_str(), 290, 115, 33);
		values->DrawString(g, std::to_string(other->trophyValue).c_str(), 390, 115, 33);
		values->DrawString(g, fraction(own->trophyCount, game.trophyCount).c_str(), 290, 95, 33);
		values->DrawString(g, fraction(other->trophyCount, game.trophyCount).c_str(), 390, 95, 33);
	}
	sprite->PaintFrame(g, 280, 0, 0, 0);
	const KestraScrollList& list = m_lists[kTrophyList];
	g->SetClip(0, 138, 480, 144);
	const std::vector<const TrophyInfo*> held = m_compare.HeldTrophies();
	for (size_t i = 0; i < held.size(); ++i)
	{
		const int y = 138 + list.rowHeight * int(i) - list.offset;
		if (y + list.rowHeight < 138 || y > 138 + 192)
			continue;
		if (i % 2 == 0)
			sprite->PaintFrame(g, 192, 32, y, 0);
		paintIcon(held[i]->icon.get(), kTrophyIconSide, 70, y + 1, 0.8333f, 0.625f);
		KestraPageText::DrawLine(g, values, held[i]->name.c_str(), 110, y + 15, 20, 160);
		// Frame 193 marks a trophy as held and 194 as not held, in the player's column first and
		// then in the friend's. Missing data count as not held.
		sprite->PaintFrame(g, own && own->Holds(held[i]->id) ? 193 : 194, 275, y + 5, 0);
		sprite->PaintFrame(g, other && other->Holds(held[i]->id) ? 193 : 194, 370, y + 5, 0);
	}
	g->ResetClip();
	PaintScrollBar(kTrophyList);
	KestraState::Paint();
}

void KestraStateFriends::Paint()
{
	// Checked once here, so the page painters use the graphics and sprite 0 without asking again.
	// Fonts and flags are checked where they are used.
	if (!m_handler->GetGraphics() || !m_handler->GetASprite(0))
		return;
	switch (m_page)
	{
	case kList:
		return paintList();
	case kDetail:
		return paintDetail();
	case kLoading:
		// The loading sign lies over the page the request came from; whatever is not the list is
		// shown as the friend's page.
		m_previousPage == kList ? paintList() : paintDetail();
		return PaintLoading();
	case kDelete:
		return PaintDelete();
	case kRating:
		return paintRating();
	case kGameSet:
		return paintGameSet();
	case kCompare:
		return paintCompare();
	case kCompareDetail:
		return paintCompareDetail();
	case kBox:
		// Intended: crash: a box raised before any friend was chosen draws the list, where the detail page would read friend -1.
		m_previousPage == kList || m_selected < 0 ? paintList() : paintDetail();
		return m_messageBox->Repaint(m_handler);
	default:
		return;
	}
}
