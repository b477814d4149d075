// The profile screen and its avatar and country grids.
#include "KestraStateProfile.h"

#include "CGLImage.h"
#include "CKestra.h"
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "CKestraMessageBox.h"
#include "KestraFrameBudget.h"
#include "KestraMenu.h"
#include "KestraMenuItem.h"
#include "KestraOvrinApi.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinUser.h"
#include "KestraPageText.h"
#include "KestraSentence.h"
#include "KestraStateEdit.h"
#include "KestraStateHandler.h"
#include "StringManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
// Request numbers: OnRequestSuccess and OnRequestFailure switch on them to tell which request an
// answer belongs to.
const int kFunctionChangeName = 14;
const int kFunctionKeepAlive = 16;
const int kFunctionChangePassword = 50;
const int kFunctionUploadPhoto = 71;
const int kFunctionUserInfo = 81;
const int kFunctionUpdateInfo = 82;
const int kFunctionDownloadAvatar = 101;
const int kFunctionAvatarList = 103;

// Texts.
const int kErrorTitle = 22;
const int kDoneTitle = 241;
const int kPasswordChangedText = 191;
const int kWrongOldPasswordText = 142;
// Indexed by the avatar's state less one: state 1 shows text 212, state 2 text 213.
const int kBlockedAvatarTexts[2] = {212, 213};
// Added to a selection that counts from 1, so the first country's name is text 52. Selection 0
// means no country and draws no name.
const int kFirstCountryText = 51;

// Error codes of the checks.
const int kNoNameCode = 46;
const int kNoEmailCode = 54;
const int kBadEmailCode = 55;
const int kPasswordsDifferCode = 1000;
const int kNoOldPasswordCode = 1001;
const int kNoNewPasswordCode = 1002;
const int kBadCharacterCode = 1003;

// Indexed by the host's language, so a language outside 0 to 5 would read past the table.
// Languages 0 and 1 share set 0; language 5 takes set 3, which gives button frames 140 and 145.
const int kPictureSet[6] = {0, 0, 1, 2, 4, 3};
const int kPreviewX = 28, kPreviewY = 18;
//! The user's name beside the preview of the avatar page, up to the page's right edge.
const int kPreviewNameWidth = 300;

int hostLanguage()
{
	CKestra* host = CKestra::Instance();
	return host ? host->GetLanguage() : 0;
}

// Intended: wrong result: a text of the service longer than the field that keeps it was cut inside a character; it is cut between characters.
void copyText(char* buffer, size_t size, const char* text)
{
	KestraSentence::FormatInto(buffer, size, nullptr, text);
}

//! The grid's parameters of one page kind.
struct GridLayout
{
	// The sizes depend on one another. The x pitch is cell plus gap (56 + 20 = 76), and a page is
	// its columns plus the page gap: 5 * 76 + 20 = 400 for avatars, 4 * 96 + 54 = 438 for
	// countries. The painting and tapping code repeats many of these numbers as literals, so a
	// change here must be made there too.
	int x, y, viewWidth, pageWidth, cellSize, cellGap, cellsPerPage;
	float baseScale, shrinkTarget;
	int pitchX, drawPitchY, tapPitchY, pageGap;
};
// The scales apply to a picture 64 wide: 0.875 makes the 56 of a cell, 0.828125 the 53 of the
// preview.
const GridLayout kAvatarLayout = {60, 101, 360, 400, 56, 20, 10, 0.875f, 0.828125f, 76, 66, 61, 20};
const GridLayout kCountryLayout = {57, 101, 366, 438, 78, 18, 8, 1.0f, 53.0f / 78.0f, 96, 78, 78, 54};
const GridLayout& layout(bool avatars)
{
	return avatars ? kAvatarLayout : kCountryLayout;
}
} // namespace

// Copies the user's values into this screen's own fields. The pages edit those copies, and the
// send chain later compares them with the user's values to find what changed.
KestraStateProfile::KestraStateProfile(KestraStateHandler* handler)
    : KestraState(handler, true), m_previewTarget(kestra::MakeTouchRect(kPreviewX, kPreviewY, 0, 0))
{
	if (m_gl_user)
	{
		copyText(m_email, sizeof m_email, m_gl_user->getEmail());
		copyText(m_userName, sizeof m_userName, m_gl_user->getUserName());
		copyText(m_pendingAvatarId, sizeof m_pendingAvatarId, m_gl_user->getAvatarId());
		m_pendingCountry = CountryToIndex(m_gl_user->getCountry());
		// A null id becomes an empty string, since a std::string must not be assigned from a null
		// pointer.
		m_chosenAvatarId = m_gl_user->getAvatarId() ? m_gl_user->getAvatarId() : "";
	}
	buildMainMenu();
	buildPasswordMenu();
	// Back and Go carry no title on the main page. The password page gives Back one while it is
	// open.
	for (int id : {kBackItem, kGoItem})
		if (KestraMenuItem* item = baseMenu()->GetItemById(id))
			item->SetTitle("");
	if (!m_messageBox)
		m_messageBox.reset(new CKestraMessageBox(nullptr, nullptr));
}

KestraStateProfile::~KestraStateProfile() = default;

// Builds the five picture buttons and the e-mail flag's line. Clicks on them come back to
// OnMenuItemClicked with the ids given here.
void KestraStateProfile::buildMainMenu()
{
	const int set = kPictureSet[hostLanguage()];
	m_mainMenu.reset(new KestraMenu(0, 0));
	const struct
	{
		int id, x, y;
	} buttons[] = {{kAvatarItem, 144, 80}, {kCountryItem, 382, 80}, {kNameItem, 382, 139}, {kPasswordItem, 382, 173},
	               {kEmailItem, 382, 207}};
	for (const auto& b : buttons)
	{
		m_mainMenu->AddMenuItem(this, b.id, nullptr, kestra::MakeTouchRect(b.x, b.y, 79, 26));
		KestraMenuItem* item = m_mainMenu->GetItemById(b.id);
		item->SetFont(5, -1);
		item->SetPic(0, 137 + set, b.x, b.y);
		// The pressed picture starts 7 pixels further up and left than the normal one, while the
		// touch area stays where it is.
		item->SetSelPic(0, 142 + set, b.x - 7, b.y - 7);
	}
	m_mainMenu->AddMenuItem(this, kEmailFlagItem, kestra::GetString(14, -1), kestra::MakeTouchRect(120, 250, 280, 32));
	KestraMenuItem* flag = m_mainMenu->GetItemById(kEmailFlagItem);
	flag->SetFont(3, -1);
	flag->SetTitlePos(30, 13, 6, 250);
	flag->SetPic(0, 17, 120, 250);
	flag->SetSelPic(0, 18, 115, 245);
	SetEmailFlag(m_gl_user && m_gl_user->getEmailFlag() != 0);
}

void KestraStateProfile::buildPasswordMenu()
{
	m_passwordMenu.reset(new KestraMenu(0, 0));
	const struct
	{
		int id, title, y;
	} fields[] = {{kOldPasswordItem, 48, 74}, {kNewPasswordItem, 49, 130}, {kConfirmPasswordItem, 50, 186}};
	// PaintChangePwd keeps its own copy of the heights 74, 130 and 186 for the stars it draws in
	// these fields, so the two tables must change together.
	for (const auto& f : fields)
	{
		m_passwordMenu->AddMenuItem(this, f.id, kestra::GetString(f.title, -1), kestra::MakeTouchRect(56, f.y, 368, 54));
		KestraMenuItem* item = m_passwordMenu->GetItemById(f.id);
		item->SetFont(6, -1);
		item->SetTitlePos(8, 5, 20, 0);
		item->SetPic(0, 83, 56, f.y + 22);
	}
	m_passwordMenu->AddMenuItem(this, kSubmitItem, kestra::GetString(51, -1), kestra::MakeTouchRect(368, 277, 113, 38));
	KestraMenuItem* submit = m_passwordMenu->GetItemById(kSubmitItem);
	submit->SetFont(5, -1);
	submit->SetPic(0, 99, 0, 0);
	submit->SetSelPic(0, 100, 0, 0);
}

// Keeps the flag and its picture in step: frame 16 when set, 17 when cleared. An unchanged flag
// returns early and leaves the picture alone.
void KestraStateProfile::SetEmailFlag(bool flag)
{
	if (flag == m_emailFlag)
		return;
	if (KestraMenuItem* item = m_mainMenu->GetItemById(kEmailFlagItem))
		item->SetPic(0, flag ? 16 : 17, 120, 250);
	m_emailFlag = flag;
}

// Puts the message box over a page. The return state is both the page painted beneath the box and
// the page shown once the box is dismissed, so it must not be kBox or kWaiting.
void KestraStateProfile::showMessage(int title, const char* text, int returnState)
{
	m_messageBox->SetTitle(kestra::GetString(title, -1));
	m_messageBox->SetText(text);
	m_returnState = returnState;
	m_state = kBox;
}

// The edit screen is handed the member buffer itself, not a copy. Callers pass the buffer's size
// less one as the limit, which leaves room for the terminating zero.
void KestraStateProfile::pushEdit(int title, char* buffer, bool password, unsigned limit)
{
	m_handler->PushKestraState(new KestraStateEdit(m_handler, kestra::GetString(title, -1), buffer, password, limit, false));
}

// ---- clicks

void KestraStateProfile::OnMenuItemClicked(int id)
{
	// Works in two steps. The items of the pages are dealt with here and return; Back and Go fall
	// out of this switch, and the next one decides by the current page what they mean.
	switch (id)
	{
	case kAvatarItem:
		m_gl_user->sendGetAvatarList();
		m_returnState = kMain;
		m_state = kWaiting;
		return;
	case kCountryItem:
		return InitSelCountryData();
	case kNameItem:
		return pushEdit(44, m_userName, false, kNameBytes - 1);
	case kEmailItem:
		return pushEdit(43, m_email, false, kEmailBytes - 1);
	case kPasswordItem:
		// Passwords typed on an earlier visit are wiped, so the page opens with empty fields.
		m_oldPassword[0] = m_newPassword[0] = m_confirmPassword[0] = '\0';
		// This page is sent with its own submit item, so Go is switched off until the page is
		// left.
		EnableGo(false);
		if (KestraMenuItem* back = baseMenu()->GetItemById(kBackItem))
			back->SetTitle(kestra::GetString(0, -1));
		m_state = kChangePwd;
		return;
	case kEmailFlagItem:
		// The flag can only be set while there is an e-mail address; with an empty one a tap
		// clears it.
		return SetEmailFlag(m_email[0] != '\0' && !m_emailFlag);
	case kOldPasswordItem:
		return pushEdit(48, m_oldPassword, true, kNameBytes - 1);
	case kNewPasswordItem:
		return pushEdit(49, m_newPassword, true, kNameBytes - 1);
	case kConfirmPasswordItem:
		return pushEdit(50, m_confirmPassword, true, kNameBytes - 1);
	case kSubmitItem:
		return submitPassword();
	case kBackItem:
	case kGoItem:
		break;
	default:
		return;
	}
	const bool ok = id == kGoItem;
	switch (m_state)
	{
	case kMain:
		if (!ok)
		{
			// Leaving by Back sends nothing: the changes live only in this screen's fields until
			// Go starts the send chain.
			m_handler->PopKestraState(true);
			return;
		}
		if (const int code = CheckProfile())
			return showMessage(kErrorTitle, GetErrorString(code), kMain);
		// The waiting state is set before the send, so that an answer arriving inside the call can
		// still change the state without being overwritten here.
		m_returnState = kMain;
		m_state = kWaiting;
		return SendChangeUsername();
	case kSelAvatar:
		if (ok)
		{
			// The grid's selection counts from 1 and the avatar list from 0. Selection 0, nothing
			// chosen, therefore becomes index -1, which SendChangeAvatar takes as no change.
			m_pendingAvatarIndex = m_grid.selection - 1;
			copyText(m_pendingAvatarId, sizeof m_pendingAvatarId, m_chosenAvatarId.c_str());
		}
		// Reached by Back as well, which leaves the pending avatar as it was.
		m_state = kMain;
		return;
	case kSelCountry:
		if (ok)
			m_pendingCountry = m_grid.selection;
		m_state = kMain;
		return;
	case kChangePwd:
		if (ok)
			return;
		EnableGo(true);
		if (KestraMenuItem* back = baseMenu()->GetItemById(kBackItem))
			back->SetTitle("");
		m_state = kMain;
		return;
	default:
		return;
	}
}

// Returns 0 when the profile may be sent, or else the code of the first check that fails. With
// both name and e-mail empty, the missing name (46) is the one reported.
int KestraStateProfile::CheckProfile() const
{
	if (m_userName[0] == '\0')
		return kNoNameCode;
	if (m_email[0] == '\0')
		return kNoEmailCode;
	if (!CheckEmail(m_email))
		return kBadEmailCode;
	if (!CheckInput(m_userName))
		return kBadCharacterCode;
	return 0;
}

// ---- the send chain: name, then e-mail and country, then avatar, then the user's information again

void KestraStateProfile::SendChangeUsername()
{
	// A link of the chain either sends its request and returns, or finds nothing changed and calls
	// the next link at once. OnRequestSuccess picks the chain up again at the link after the one
	// answered. With nothing changed at all, only the user's information is requested.
	const char* current = m_gl_user->getUserName();
	if (std::strcmp(m_userName, current ? current : "") != 0)
		return m_gl_user->sendChangeUserName(current, m_gl_user->getPassword(), m_userName);
	SendChangeUserInfo();
}

// E-mail, flag and country travel in one request, so a change to one of them sends all three.
void KestraStateProfile::SendChangeUserInfo()
{
	const char* email = m_gl_user->getEmail();
	if (std::strcmp(m_email, email ? email : "") != 0 || m_emailFlag != (m_gl_user->getEmailFlag() != 0) ||
	    m_pendingCountry != CountryToIndex(m_gl_user->getCountry()))
		return m_gl_user->sendUpdateUserInfo(m_email, m_emailFlag ? 1 : 0, IndexToCountry(m_pendingCountry), nullptr,
		                                     nullptr, -1, nullptr);
	SendChangeAvatar();
}

// An avatar is sent only when an entry of the list is chosen and its id differs from the user's,
// ignoring case. Otherwise the chain goes straight to its last request.
void KestraStateProfile::SendChangeAvatar()
{
	const char* chosen = m_pendingAvatarIndex >= 0 ? m_gl_user->getUserAvatarId(m_pendingAvatarIndex) : nullptr;
	const char* current = m_gl_user->getAvatarId();
	if (chosen && strcasecmp(chosen, current ? current : "") != 0)
		return m_gl_user->sendUploadUserPhoto(chosen);
	// The chain's last request. Its answer closes the screen or, after a change of name, starts
	// the new chat login.
	m_gl_user->sendGetUserInfo(nullptr);
}

// Returns the text of the first check that fails, or null when the passwords may be sent. It
// returns a text rather than a code because the wrong old password has a plain string of its own,
// while the others go through GetErrorString.
const char* KestraStateProfile::passwordError() const
{
	const char* kept = m_gl_user->getPassword();
	if (m_oldPassword[0] == '\0')
		return GetErrorString(kNoOldPasswordCode);
	// The old password is compared with the one kept in the user component, so a wrong one is
	// refused without a request.
	if (std::strcmp(m_oldPassword, kept ? kept : "") != 0)
		return kestra::GetString(kWrongOldPasswordText, -1);
	if (m_newPassword[0] == '\0')
		return GetErrorString(kNoNewPasswordCode);
	if (!CheckInput(m_newPassword) || !CheckInput(m_oldPassword) || !CheckInput(m_confirmPassword))
		return GetErrorString(kBadCharacterCode);
	if (std::strcmp(m_newPassword, m_confirmPassword) != 0)
		return GetErrorString(kPasswordsDifferCode);
	return nullptr;
}

void KestraStateProfile::submitPassword()
{
	if (const char* error = passwordError())
		return showMessage(kErrorTitle, error, kChangePwd);
	// A new password equal to the old one needs no request: the same message as after a successful
	// change is shown at once.
	if (std::strcmp(m_oldPassword, m_newPassword) == 0)
	{
		// Makes the box lead to the main page when dismissed, although the password page is still
		// painted beneath it.
		m_backToMain = true;
		return showMessage(kDoneTitle, kestra::GetString(kPasswordChangedText, -1), kChangePwd);
	}
	m_returnState = kChangePwd;
	m_state = kWaiting;
	m_gl_user->sendChangePassword(m_gl_user->getUserName(), m_oldPassword, m_newPassword, m_confirmPassword);
}

// The stamp is kept in a file named after the user, so a change of name must carry it over. The
// old name may be null, the new one must not be. Without a stamp under the old name nothing is
// written.
void KestraStateProfile::moveTermsStamp(const char* oldName, const char* newName)
{
	const std::string oldFile = std::string("gcTime_") + (oldName ? oldName : "");
	const std::string newFile = std::string("gcTime_") + newName;
	char* stamp = nullptr;
	int length = 0;
	if (!LoadFileFromLocal(oldFile.c_str(), stamp, length))
		return;
	SaveFileToLocal(newFile.c_str(), stamp, length);
	// Cut to its first byte the old name's stamp matches no terms date: whoever takes that name next is asked
	// to accept the terms again.
	SaveFileToLocal(oldFile.c_str(), stamp, std::min(length, 1));
	// The loaded buffer belongs to this method, which must free it as an array.
	delete[] stamp;
}

// ---- answers

void KestraStateProfile::OnRequestSuccess(int function, char* data, int length)
{
	switch (function)
	{
	case kFunctionChangeName:
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Change username OK!\n");
		// Uses the new name from the field together with the unchanged password, so the saved
		// login fits the renamed account.
		CKestra::SaveUserInfo(m_bAutoLogin, m_userName, m_gl_user->getPassword(), 0);
		// Relies on the user component still giving the old name here, so it has to run before the
		// user's information is requested again.
		moveTermsStamp(m_gl_user->getUserName(), m_userName);
		// Remembered until the end of the chain, where the chat has to be logged in again under
		// the new name.
		m_nameChanged = true;
		return SendChangeUserInfo();
	case kFunctionUpdateInfo:
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Change user info OK!\n");
		return SendChangeAvatar();
	case kFunctionUploadPhoto:
	{
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Change avatar OK!\n");
		const char* id = m_gl_user->getUserAvatarId(m_pendingAvatarIndex);
		// The shared picture is held by a plain pointer, so the old one is deleted before it is
		// replaced. The main page falls back on this picture when no list entry is pending.
		delete CKestra::g_pAvatarImage;
		CKestra::g_pAvatarImage = LoadPicFromLocal(id);
		m_gl_user->setAvatarId(id);
		return m_gl_user->sendGetUserInfo(nullptr);
	}
	case kFunctionUserInfo:
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Reget user info OK!\n");
		// After a change of name the screen stays in its waiting state until OnChatConnected
		// closes it. Without one, or without a chat, it closes here.
		if (m_nameChanged && m_gl_chat)
		{
			m_gl_chat->Logout();
			m_gl_chat->Login(m_gl_user->getUserName(), m_gl_user->getPassword());
			return;
		}
		m_handler->PopKestraState(true);
		return;
	case kFunctionChangePassword:
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Change password OK!\n");
		// The user component gets the new password first, because the line below saves what that
		// component holds.
		m_gl_user->setPassword(m_newPassword);
		CKestra::SaveUserInfo(m_bAutoLogin, m_gl_user->getUserName(), m_gl_user->getPassword(), 0);
		m_backToMain = true;
		return showMessage(kDoneTitle, kestra::GetString(kPasswordChangedText, -1), kChangePwd);
	case kFunctionAvatarList:
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Load avatar info list OK!\n");
		return readAvatarList();
	case kFunctionDownloadAvatar:
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Download avatar data OK!\n");
		return readAvatar(data, length);
	default:
		return KestraState::OnRequestSuccess(function, data, length);
	}
}

void KestraStateProfile::OnRequestFailure(int function, int code)
{
	// Keep-alive and avatar download failures show no box, as the user did not ask for those
	// requests directly.
	if (function != kFunctionKeepAlive && function != kFunctionDownloadAvatar)
	{
		// If the waiting or message overlay is already up, the page beneath it is kept as the page
		// to return to. Returning to the overlay itself would leave the user on a box that reopens
		// or on an endless wait.
		showMessage(kErrorTitle, GetErrorString(code), m_state == kWaiting || m_state == kBox ? m_returnState : m_state);
		kestra::OV_DEBUG_OUT("[KestraStateProfile] OnRequestFailure.\n");
	}
	if (function == kFunctionDownloadAvatar && m_sendingDownload)
	{
		// Intended: crash: a download refused as it was asked for was asked for again from inside its own refusal, without end, until the stack overflowed.
		m_avatars[size_t(m_downloadIndex)].reset(new kestra::CGLImage());
		return;
	}
	CheckAvatarList();
	// The requests of this screen's pages only add a log line, as their box is already up; the
	// rest go on to the base class.
	switch (function)
	{
	case kFunctionChangeName:
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Change username failed!\n");
		return;
	case kFunctionChangePassword:
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Change password failed!\n");
		return;
	case kFunctionUploadPhoto:
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Change avatar failed!\n");
		return;
	case kFunctionUpdateInfo:
		kestra::OV_DEBUG_OUT("[KestraStateProfile] Change user info failed!\n");
		return;
	case kFunctionDownloadAvatar:
		return;
	default:
		return KestraState::OnRequestFailure(function, code);
	}
}

// Ends the wait that a change of name leaves after the last answer of the send chain.
void KestraStateProfile::OnChatConnected()
{
	kestra::OV_DEBUG_OUT("[KestraStateProfile] Relogin chat server OK!\n");
	m_handler->PopKestraState(true);
}

void KestraStateProfile::SwitchState()
{
	CheckAvatarList();
}

// ---- avatars

int KestraStateProfile::findAvatar(const char* id) const
{
	// The search runs to the end, so of several entries with the same id the last one wins. A null
	// id, or one not in the list, gives -1; null entries are skipped.
	int found = -1;
	for (int i = 0; id && i < m_gl_user->getNumberAvatarList(); ++i)
		if (const char* entry = m_gl_user->getUserAvatarId(i))
			if (strcasecmp(entry, id) == 0)
				found = i;
	return found;
}

void KestraStateProfile::readAvatarList()
{
	// Finds the pending avatar again in the list just received, since its index may have moved. If
	// it is gone, the user's own avatar becomes pending; the index stays -1 if that is missing
	// too.
	m_pendingAvatarIndex = findAvatar(m_pendingAvatarId);
	if (m_pendingAvatarIndex < 0)
	{
		copyText(m_pendingAvatarId, sizeof m_pendingAvatarId, m_gl_user->getAvatarId());
		m_pendingAvatarIndex = findAvatar(m_pendingAvatarId);
	}
	// The order matters. The picture slots must match the new list before anything indexes them,
	// and the grid must be set up with the state on kSelAvatar before CheckAvatarList can tell
	// which cells are on screen.
	LoadAvatarListFromLocal();
	InitSelAvatarData();
	CheckAvatarList();
}

void KestraStateProfile::LoadAvatarListFromLocal()
{
	// Intended: unsafe input: every cached avatar of the list (up to 256 pictures of up to 2048 x 2048) was decoded at once when the avatar page opened, and the game's watchdog ended the game after seconds without a frame; a frame decodes what its budget allows, the cells on screen first, and UpdateAnimation goes on with the rest frame by frame.
	m_avatars.clear();
	// The list was cleared first so that all slots start empty. Resizing alone would keep pictures
	// of the former list under the same indices.
	m_avatars.resize(size_t(m_gl_user->getNumberAvatarList()));
}

// Fills empty picture slots from local files until it must stop. True means that no slot is empty.
// False means that it stopped for the frame's budget, which sets m_avatarsWaiting, or for a
// download, whose answer calls this method again through readAvatar.
bool KestraStateProfile::CheckAvatarList()
{
	m_avatarsWaiting = false;
	const auto empty = [this](int i) { return !m_avatars[size_t(i)]; };
	for (int i; (i = FirstWanted(GetAvatarCount(), shownAvatars(), empty)) >= 0;)
	{
		if (!KestraFrameBudget::FrameCanDecode())
		{
			m_avatarsWaiting = true;
			return false;
		}
		const char* id = m_gl_user->getUserAvatarId(i);
		m_avatars[size_t(i)].reset(LoadPicFromLocal(id));
		if (m_avatars[size_t(i)])
			continue;
		// The index is kept because readAvatar uses it to tell which slot the answer belongs to.
		// The flag is up only during the call, so OnRequestFailure can recognise a refusal made
		// inside it.
		m_downloadIndex = i;
		m_sendingDownload = true;
		m_gl_user->sendDownloadAvatar(id);
		m_sendingDownload = false;
		// A request refused on the spot left the entry its placeholder: the next missing one is asked for.
		if (!m_avatars[size_t(i)])
			return false;
	}
	// With no download open, readAvatar drops any data that still arrives.
	m_downloadIndex = -1;
	return true;
}

// Lists the entries whose pictures matter most right now: the pending one on the main page, the
// selected one and then the visible cells on the avatar page, none elsewhere.
std::vector<int> KestraStateProfile::shownAvatars() const
{
	// The waiting and message overlays show the page beneath them.
	const int page = m_state == kWaiting || m_state == kBox ? m_returnState : m_state;
	if (page == kMain)
		return {m_pendingAvatarIndex};
	if (page != kSelAvatar)
		return {};
	std::vector<int> shown = {m_grid.selection - 1};
	for (int i = 0; i < GetAvatarCount(); ++i)
		if (avatarCellShown(avatarCellX(i)))
			shown.push_back(i);
	return shown;
}

// Entries fill columns from top to bottom, two to a column and ten to a page, with 20 extra pixels
// between pages. Entry 12 lies at 76 * 6 + 20 * 1 = 476, which is one page of 400 plus one column.
int KestraStateProfile::avatarCellX(int i) const
{
	return m_grid.x + m_grid.offset + 76 * (i / 2) + 20 * (i / 10);
}

// True as soon as part of the 56 pixel wide cell lies in the view. A cell whose right edge just
// touches the view's left edge also counts.
bool KestraStateProfile::avatarCellShown(int x) const
{
	return m_grid.x <= x + 56 && x < m_grid.x + m_grid.viewWidth;
}

void KestraStateProfile::readAvatar(const char* data, int length)
{
	if (m_downloadIndex >= 0 && m_downloadIndex < GetAvatarCount())
	{
		kestra::CGLImage* image = ReadAvatarAnswer(data, length, m_gl_user->getUserAvatarId(m_downloadIndex));
		// An answer that gives no picture still fills the slot, with an empty image. An empty slot
		// would count as missing and be asked for again.
		m_avatars[size_t(m_downloadIndex)].reset(image ? image : new kestra::CGLImage());
	}
	CheckAvatarList();
}

// ---- the grids

void KestraStateProfile::InitSelAvatarData()
{
	// Coming from another page, the grid starts on the pending avatar. If the avatar page was
	// already open, the choice made there is kept.
	if (m_state != kSelAvatar && m_returnState != kSelAvatar)
	{
		m_grid.selection = m_pendingAvatarIndex + 1;
		m_chosenAvatarId = m_pendingAvatarId;
	}
	const int avatars = GetAvatarCount();
	const GridLayout& l = kAvatarLayout;
	// Assigning a whole new Grid also drops any drag, flight or pressed arrow left from before.
	// The old selection is read before it is overwritten.
	m_grid = Grid{0, 0, m_grid.selection, l.x, l.y, l.viewWidth, l.pageWidth, 0, avatars + 1, l.cellSize, l.cellGap};
	// There is at least one page even with no avatars, so the scroll range in clampOffset is never
	// turned round.
	m_grid.pageCount = (avatars + 10) / 10;
	m_grid.totalWidth = m_grid.pageCount * l.pageWidth;
	// Centres the row of dots, which stand 15 pixels apart: two pages start at (486 - 30) / 2 =
	// 228.
	m_grid.dotsX = (486 - 15 * m_grid.pageCount) / 2;
	m_grid.dotsY = 255;
	m_grid.cellsPerPage = l.cellsPerPage;
	m_grid.baseScale = l.baseScale;
	m_state = kSelAvatar;
}

// Needs no request, so the page opens at once. The total width 4818 is 11 pages of 438; the page
// count below must agree with it.
void KestraStateProfile::InitSelCountryData()
{
	const GridLayout& l = kCountryLayout;
	m_grid = Grid{0, 0, m_pendingCountry, l.x, l.y, l.viewWidth, l.pageWidth, 4818, kCountryCount, l.cellSize, l.cellGap};
	m_grid.pageCount = 11;
	m_grid.dotsX = 160;
	m_grid.dotsY = 255;
	m_grid.cellsPerPage = l.cellsPerPage;
	m_grid.baseScale = l.baseScale;
	m_state = kSelCountry;
}

// Changes only the page number. updateGrid then slides the grid there over the next frames.
void KestraStateProfile::PageUp()
{
	m_grid.page = std::max(0, m_grid.page - 1);
}

void KestraStateProfile::PageDown()
{
	m_grid.page = std::min(m_grid.pageCount - 1, m_grid.page + 1);
}

// The touch area of the two rows. For avatars it starts 10 pixels above the grid and covers y 91
// to 222; for countries it is exactly the two rows, y 101 to 256.
bool KestraStateProfile::inBand(int x, int y, bool avatars) const
{
	if (x < m_grid.x || x >= m_grid.x + m_grid.viewWidth)
		return false;
	if (avatars)
		return y >= m_grid.y - 10 && y < m_grid.y - 10 + 2 * (m_grid.cellSize + 10);
	return y >= m_grid.y && y < m_grid.y + 2 * m_grid.cellSize;
}

bool KestraStateProfile::HandleEventGrid(kestra::_event event, bool avatars)
{
	switch (event.type)
	{
	case kestra::kTouchPressed:
		return pressGrid(event.x, event.y, avatars) || KestraState::HandleEvent(event);
	case kestra::kTouchHeld:
		return holdGrid(event.x, event.y, avatars) || KestraState::HandleEvent(event);
	case kestra::kTouchReleased:
		// The end of a drag is settled by releaseGrid alone. An arrow turns the page on release,
		// not on press, so that sliding off it can cancel the turn.
		if (m_grid.dragging)
			return releaseGrid(event.x, event.y, avatars);
		if (m_grid.leftPressed)
		{
			m_grid.leftPressed = false;
			PageUp();
		}
		else if (m_grid.rightPressed)
		{
			m_grid.rightPressed = false;
			PageDown();
		}
		return KestraState::HandleEvent(event);
	default:
		return KestraState::HandleEvent(event);
	}
}

bool KestraStateProfile::pressGrid(int x, int y, bool avatars)
{
	Grid& g = m_grid;
	if (inBand(x, y, avatars))
	{
		// Any press on the rows begins as a drag. Whether it was a tap is decided on release, by
		// whether the finger moved.
		g.dragging = true;
		g.lastX = x;
		// On a picture, not in a gap (remainders take the dividend's sign, so the band's top edge counts).
		if (avatars)
			g.pressedInCell = (x - g.x) % 76 < 56 && (y - g.y) % 61 < 56;
		return true;
	}
	// The arrows answer only when the grid rests exactly on a page, not while it is still sliding.
	if (g.offset % g.pageWidth != 0)
		return false;
	if (x > 24 && x <= 44 && y > 144 && y <= 184 && g.page > 0)
		g.leftPressed = true;
	else if (!g.leftPressed && x > 432 && x <= 452 && y > 144 && y <= 184 && g.page < g.pageCount - 1)
		g.rightPressed = true;
	else
		return false;
	// On the country page the press is also passed on to the base class; on the avatar page it
	// stops here.
	return avatars;
}

bool KestraStateProfile::holdGrid(int x, int y, bool avatars)
{
	Grid& g = m_grid;
	if (g.dragging)
	{
		// On the avatar page the speed is thus taken from the last movement event alone. On the
		// country page it is the way covered since the last frame.
		if (avatars)
			g.previousOffset = g.offset;
		g.offset += x - g.lastX;
		clampOffset();
		// A step of less than 2 pixels scrolls the grid but does not count as movement, so a
		// slightly shaking finger can still tap. A larger one also breaks off a flight or pop-in
		// under way.
		if (std::abs(x - g.lastX) >= 2)
		{
			g.moved = true;
			g.stillFrames = 0;
			g.flying = false;
			g.picked = -1;
			g.popIn = false;
		}
		g.lastX = x;
		return true;
	}
	const bool inLeft = x > 24 && x <= 44 && y > 144 && y <= 184;
	const bool inRight = x > 432 && x <= 452 && y > 144 && y <= 184;
	// A finger that leaves the arrow it pressed cancels the page turn.
	if ((g.leftPressed && !inLeft) || (g.rightPressed && !inRight))
	{
		g.leftPressed = g.rightPressed = false;
		return avatars;
	}
	return false;
}

bool KestraStateProfile::releaseGrid(int x, int y, bool avatars)
{
	Grid& g = m_grid;
	g.dragging = false;
	// How far the grid has been pulled from its resting place, positive towards the next page. On
	// page 1 of the avatars the resting place is -400, so an offset of -600 gives 200.
	const int d = -(g.page * g.pageWidth) - g.offset;
	// If the finger had come to rest, distance decides: it must exceed half the view, 180 for
	// avatars, so the 200 above turns the page. After a flick any distance is enough, as long as
	// the speed points the same way.
	if (g.stillFrames > 0)
	{
		if (d > g.viewWidth / 2)
			PageDown();
		else if (d < -(g.viewWidth / 2))
			PageUp();
	}
	else if (d > 0 && g.velocity < 0)
		PageDown();
	else if (d < 0 && g.velocity > 0)
		PageUp();
	// A drag ends here, after the page has been chosen, so that it does not also pick the cell
	// under the finger.
	if (g.moved)
	{
		g.moved = false;
		if (avatars)
			g.pressedInCell = false;
		return false;
	}
	if (avatars)
		tapAvatar(x, y);
	else
		tapCountry(x, y);
	return true;
}

void KestraStateProfile::tapCountry(int x, int y)
{
	if (!inBand(x, y, false))
		return;
	// Uses the page number rather than the scroll offset, as if the page were at rest. On page 1,
	// a tap at x 157, y 181 is column 1, row 1, so cell 8 + 1 + 2 * 1 = 11.
	const int column = (x - m_grid.x) / 96;
	const int cell = m_grid.page * 8 + (y - m_grid.y) / 78 + 2 * column;
	// Ignores the places after the last country and the cell whose animation is still running.
	if (cell < kCountryCount && cell != m_grid.picked)
	{
		m_grid.picked = cell;
		startFly(float(m_grid.x + 96 * column), float(m_grid.y + 78 * (cell % 2)));
	}
}

void KestraStateProfile::tapAvatar(int x, int y)
{
	if (!m_grid.pressedInCell)
		return;
	m_grid.pressedInCell = false;
	const int column = (x - m_grid.x) / 76;
	// The touch area ends at y 222, so the row is 0 or 1, and the strip above the grid rounds to
	// row 0. Page 1, column 2, lower row gives 10 + 1 + 4 = 15.
	const int entry = m_grid.page * 10 + (y - m_grid.y) / 61 + 2 * column;
	// An entry whose picture has not arrived yet cannot be chosen either.
	if (entry < 0 || entry >= GetAvatarCount() || entry + 1 == m_grid.picked || !m_avatars[size_t(entry)])
		return;
	const int state = m_gl_user->getUserAvatarState(entry);
	if (state == 1 || state == 2)
		return showMessage(kErrorTitle, kestra::GetString(kBlockedAvatarTexts[state - 1], -1), kSelAvatar);
	// For avatars the picked number counts from 1, like the selection. For countries it is the
	// cell itself, counting from 0. In both grids -1 means none.
	m_grid.picked = entry + 1;
	startFly(float(m_grid.x + 76 * column), float(m_grid.y + 66 * (entry % 2)));
}

// Starts the picked picture's flight from its cell to the preview. The full distances are stored
// because updateGrid moves by a third of them per frame.
void KestraStateProfile::startFly(float x, float y)
{
	m_grid.flyX = x;
	m_grid.flyY = y;
	m_grid.flyDistanceX = std::fabs(float(m_previewTarget.x) - x);
	m_grid.flyDistanceY = std::fabs(float(m_previewTarget.y) - y);
	m_grid.flyScale = m_grid.baseScale;
	m_grid.flying = true;
	m_grid.popIn = false;
}

void KestraStateProfile::clampOffset()
{
	// The offset runs from 0 on the first page down to the last page's left edge: three avatar
	// pages allow -800 to 0.
	m_grid.offset = std::max(m_grid.pageWidth - m_grid.totalWidth, std::min(0, m_grid.offset));
}

// Runs once per update while a grid page is open. It measures the finger's speed during a drag,
// slides the grid to its page afterwards, and moves the picked picture's flight and pop-in on.
void KestraStateProfile::updateGrid(bool avatars)
{
	Grid& g = m_grid;
	if (g.dragging)
	{
		g.velocity = g.offset - g.previousOffset;
		g.previousOffset = g.offset;
		// Counts the updates in which the finger hardly moved. releaseGrid uses the count to tell
		// a resting finger from a flick.
		g.stillFrames = std::abs(g.velocity) <= 2 ? g.stillFrames + 1 : 0;
	}
	else
	{
		const int target = -(g.page * g.pageWidth);
		const int diff = target - g.offset;
		const bool coasting = std::abs(g.velocity) > 2;
		// After a flick the grid keeps its speed, otherwise it moves 20 pixels per frame, and it
		// snaps when closer than one step. From -350 to a page at -400 it goes -370, -390, -400.
		const int step = coasting ? g.velocity : diff > 0 ? 20 : -20;
		const int snap = coasting ? std::abs(g.velocity) : 20;
		if (std::abs(diff) < snap)
		{
			g.offset = target;
			g.velocity = 0;
		}
		else
		{
			const int before = g.offset + step;
			g.offset = before;
			clampOffset();
			// At the first or last page's edge the speed is dropped, so the following frames use
			// the steady 20 pixel steps instead of pushing on against the edge.
			if (g.offset != before)
				g.velocity = 0;
		}
	}
	if (g.flying)
	{
		const float targetX = float(m_previewTarget.x);
		// The flight ends when less than one step remains. Only then does the selection change, so
		// the preview shows the new picture as the flying one reaches it.
		if (std::fabs(g.flyX - targetX) < g.flyDistanceX / 3)
		{
			g.flying = false;
			g.popIn = true;
			g.flyScale = 0;
			if (avatars)
			{
				g.selection = g.picked;
				const char* id = m_gl_user->getUserAvatarId(g.picked - 1);
				m_chosenAvatarId = id ? id : "";
			}
			else
				g.selection = g.picked + 1;
		}
		else
		{
			// The target may lie on either side in x, but the preview is above the grid, so y only
			// ever decreases.
			g.flyX += g.flyX >= targetX ? -g.flyDistanceX / 3 : g.flyDistanceX / 3;
			g.flyY -= g.flyDistanceY / 3;
			g.flyScale += (layout(avatars).shrinkTarget - g.baseScale) / 3;
		}
	}
	if (g.popIn)
	{
		// The cell's picture grows back in its place by 0.1 per frame: nine frames for an avatar
		// at 0.875. Clearing the picked number afterwards lets the same cell be picked again.
		g.flyScale += 0.1f;
		if (g.flyScale - g.baseScale >= 0)
		{
			g.popIn = false;
			g.picked = -1;
		}
	}
}

// ---- frames

bool KestraStateProfile::HandleEvent(kestra::_event event)
{
	switch (m_state)
	{
	case kMain:
		return HandleEventMain(event);
	case kSelAvatar:
		return HandleEventGrid(event, true);
	case kSelCountry:
		return HandleEventGrid(event, false);
	case kChangePwd:
		return HandleEventChangePwd(event);
	case kBox:
		// The box swallows all events and closes when a touch is released.
		if (event.type == kestra::kTouchReleased)
		{
			if (m_backToMain)
			{
				m_backToMain = false;
				EnableGo(true);
				m_state = kMain;
			}
			else
				m_state = m_returnState;
		}
		return true;
	default:
		// Any other state, such as waiting for an answer, swallows input so that no second request
		// can be started from the page beneath.
		return true;
	}
}

bool KestraStateProfile::HandleEventMain(kestra::_event event)
{
	return m_mainMenu->HandleEvent(event) || KestraState::HandleEvent(event);
}

bool KestraStateProfile::HandleEventChangePwd(kestra::_event event)
{
	return m_passwordMenu->HandleEvent(event) || KestraState::HandleEvent(event);
}

void KestraStateProfile::UpdateAnimation()
{
	// The e-mail is tested in every update because the edit screen works on the field itself: once
	// it is emptied there, the flag is cleared here.
	if (m_state == kSelAvatar || m_state == kSelCountry)
		updateGrid(m_state == kSelAvatar);
	else if (m_state == kMain && m_email[0] == '\0')
		SetEmailFlag(false);
	m_mainMenu->Update();
	m_passwordMenu->Update();
	KestraState::UpdateAnimation();
	// The avatars go on where the frame's budget stopped them, once the user component, which carries one
	// request at a time, is free.
	if (m_avatarsWaiting && !m_gl_user->IsBusy())
		CheckAvatarList();
}

void KestraStateProfile::Paint()
{
	m_handler->ClearScreen();
	if (!m_handler->GetGraphics() || !m_handler->GetASprite(0))
		return;
	switch (m_state)
	{
	// The page beneath is painted first and the overlay over it, which is why m_returnState must
	// name a real page.
	case kWaiting:
		paintPage(m_returnState);
		return PaintLoading();
	case kBox:
		paintPage(m_returnState);
		return m_messageBox->Repaint(m_handler);
	default:
		return paintPage(m_state);
	}
}

void KestraStateProfile::paintPage(int state)
{
	switch (state)
	{
	case kSelAvatar:
		return PaintSelAvatar();
	case kSelCountry:
		return PaintSelCountry();
	case kChangePwd:
		return PaintChangePwd();
	default:
		return PaintMain();
	}
}

// Draws one star for each byte of the text, so the password itself never reaches the screen. A
// null text draws nothing.
void KestraStateProfile::paintStars(kestra::CKestraFont* font, const char* text, int x, int y, int anchor)
{
	if (font)
		font->DrawString(m_handler->GetGraphics(), std::string(std::strlen(text ? text : ""), '*').c_str(), x, y, anchor);
}

void KestraStateProfile::paintBackdrop(int titleFont, int titleText, bool gridFrame)
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	sprite->PaintFrame(g, 0, 0, 0, 0);
	sprite->PaintFrame(g, 2, 0, 0, 0);
	if (gridFrame)
		sprite->PaintFrame(g, 1, 0, 0, 0);
	if (kestra::CKestraFont* title = m_handler->GetFont(titleFont))
		title->DrawString(g, kestra::GetString(titleText, -1), 180, 35, 6);
}

void KestraStateProfile::PaintMain()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	paintBackdrop(1, 135, false);
	// Until the avatar list has been loaded, or when no entry is pending, the shared picture is
	// shown instead.
	PaintAvatar(m_pendingAvatarIndex >= 0 && m_pendingAvatarIndex < GetAvatarCount()
	                ? m_avatars[size_t(m_pendingAvatarIndex)].get()
	                : CKestra::g_pAvatarImage,
	            23, 28, 92, 92);
	if (kestra::CKestraASprite* flags = m_handler->GetASprite(1))
	{
		// Shrinks a flag of 78 by 53 to 39 by 26, the height of the buttons.
		g->BeginScale(0.5f, 26.0f / 53.0f, 320, 80);
		flags->PaintFrame(g, m_pendingCountry, 320, 80, 0);
		g->EndScale();
	}
	for (int y : {135, 169, 203, 237})
		sprite->PaintFrame(g, 94, 0, y, 0);
	if (kestra::CKestraFont* label = m_handler->GetFont(6))
	{
		label->DrawString(g, kestra::GetString(44, -1), 23, 154, 6);
		label->DrawString(g, kestra::GetString(45, -1), 23, 188, 6);
		label->DrawString(g, kestra::GetString(43, -1), 23, 222, 6);
		paintStars(label, m_gl_user->getPassword(), 120, 188, 6);
		KestraPageText::DrawLine(g, label, m_email, 120, 222, 6, 255);
	}
	KestraPageText::DrawLine(g, m_handler->GetFont(0), m_userName, 120, 154, 6, 255);
	// The menu is drawn after the rows so that its buttons lie on top of them.
	m_mainMenu->Repaint(m_handler);
	KestraState::Paint();
}

void KestraStateProfile::PaintChangePwd()
{
	paintBackdrop(2, 47, false);
	m_passwordMenu->Repaint(m_handler);
	const struct
	{
		const char* text;
		int y;
	} fields[] = {{m_oldPassword, 74}, {m_newPassword, 130}, {m_confirmPassword, 186}};
	for (const auto& f : fields)
		paintStars(m_handler->GetFont(3), f.text, 56 + 10, f.y + 54 / 2 + 12, 2);
	KestraState::Paint();
}

void KestraStateProfile::paintPageDots()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	for (int p = 0; p < m_grid.pageCount; ++p)
		sprite->PaintFrame(g, p == m_grid.page ? 13 : 12, m_grid.dotsX + 15 * p, m_grid.dotsY, 0);
}

void KestraStateProfile::PaintSelCountry()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraASprite* flags = m_handler->GetASprite(1);
	paintBackdrop(2, 237, true);
	if (flags)
	{
		// Shrinks the flag of 78 by 53 to a preview of 54 by 36.
		g->BeginScale(54.0f / 78.0f, 36.0f / 53.0f, kPreviewX, kPreviewY);
		flags->PaintFrame(g, m_grid.selection, kPreviewX, kPreviewY, 0);
		g->EndScale();
	}
	if (m_grid.selection > 0)
		if (kestra::CKestraFont* font = m_handler->GetFont(6))
			font->DrawString(g, kestra::GetString(m_grid.selection + kFirstCountryText, -1), 28, 60, 20);
	// Keeps flags that are half scrolled out from being drawn over the page's frame.
	g->SetClip(57, 101, 366, 156);
	for (int c = 0; flags && c < kCountryCount; ++c)
	{
		// Flag 8, the first of page 1, lies at 96 * 4 + 54 * 1 = 438, exactly one page width
		// along.
		const int x = m_grid.x + m_grid.offset + 96 * (c / 2) + 54 * (c / 8);
		const int y = m_grid.y + 78 * (c % 2);
		if (m_grid.x > x + 78 || x > m_grid.x + m_grid.viewWidth)
			continue;
		// A flag in flight is left out of its cell; it is drawn further down, at its flying
		// position.
		if (c == m_grid.picked && m_grid.flying)
			continue;
		const bool popping = c == m_grid.picked && m_grid.popIn;
		// Scales around the middle of the 78 pixel cell, so the flag grows from its centre.
		if (popping)
			g->BeginScale(m_grid.flyScale, m_grid.flyScale, x + 39, y + 39);
		flags->PaintFrame(g, c + 1, x, y, 0);
		if (popping)
			g->EndScale();
	}
	// The clip is opened again before the flying flag is drawn, since its path leads out of the
	// grid to the preview.
	g->SetClip(0, 0, 480, 320);
	paintPageDots();
	if (m_grid.flying && flags)
	{
		g->BeginScale(m_grid.flyScale, m_grid.flyScale, int(m_grid.flyX), int(m_grid.flyY));
		flags->PaintFrame(g, m_grid.picked + 1, int(m_grid.flyX), int(m_grid.flyY), 0);
		g->EndScale();
	}
	if (m_grid.page > 0)
		sprite->PaintFrame(g, m_grid.leftPressed ? 5 : 4, 0, 0, 0);
	if (m_grid.page < m_grid.pageCount - 1)
		sprite->PaintFrame(g, m_grid.rightPressed ? 7 : 6, 0, 0, 0);
	KestraState::Paint();
}

void KestraStateProfile::PaintSelAvatar()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	paintBackdrop(2, 236, true);
	const int selected = m_grid.selection - 1;
	PaintAvatar(selected >= 0 && selected < GetAvatarCount() ? m_avatars[size_t(selected)].get() : CKestra::g_pAvatarImage,
	            kPreviewX, kPreviewY, 53, 53);
	// Intended: unsafe input: the user's name as the service sends it was drawn at any width and on as many lines as it breaks into, over the avatars' grid; it is cut to one line beside the preview.
	KestraPageText::DrawLine(g, m_handler->GetFont(6), m_gl_user->getUserName(), 88, 60, 20, kPreviewNameWidth);
	g->SetClip(52, 91, 370, 170);
	for (int i = 0; i < GetAvatarCount(); ++i)
	{
		const int x = avatarCellX(i);
		const int y = m_grid.y + 66 * (i % 2);
		if (!avatarCellShown(x))
			continue;
		if (i + 1 == m_grid.picked && m_grid.flying)
			continue;
		if (i + 1 == m_grid.picked && m_grid.popIn)
		{
			// The picture is drawn unscaled in size, 64 wide, and 4 pixels further up and left, so
			// its centre matches that of the 56 pixel cell. At the final scale of 0.875 it fills
			// the cell exactly.
			g->BeginScale(m_grid.flyScale, m_grid.flyScale, x + 28, y + 28);
			PaintListAvatar(i, x - 4, y - 4, -1, -1);
			g->EndScale();
		}
		else
			PaintListAvatar(i, x, y, 56, 56);
	}
	g->SetClip(0, 0, 480, 320);
	paintPageDots();
	if (m_grid.flying)
	{
		// The caller sets the scale here and passes -1 for the size, so that PaintListAvatar does
		// not add a scale of its own.
		g->BeginScale(m_grid.flyScale, m_grid.flyScale, int(m_grid.flyX), int(m_grid.flyY));
		PaintListAvatar(m_grid.picked - 1, int(m_grid.flyX), int(m_grid.flyY), -1, -1);
		g->EndScale();
	}
	if (m_grid.page > 0)
		sprite->PaintFrame(g, m_grid.leftPressed ? 5 : 4, 0, 0, 0);
	if (m_grid.page < m_grid.pageCount - 1)
		sprite->PaintFrame(g, m_grid.rightPressed ? 7 : 6, 0, 0, 0);
	KestraState::Paint();
}

// Draws one entry of the list with its state mark. A positive width and height scale it to that
// size, based on pictures of 64 by 64; -1 leaves the scale to the caller. An index outside the
// list draws nothing.
void KestraStateProfile::PaintListAvatar(int entry, int x, int y, int w, int h)
{
	if (entry < 0 || entry >= GetAvatarCount())
		return;
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	const bool scaled = w > 0 && h > 0;
	if (scaled)
		g->BeginScale(float(w) / 64.0f, float(h) / 64.0f, x, y);
	PaintAvatar(m_avatars[size_t(entry)].get(), x, y, -1, -1);
	const int state = m_gl_user->getUserAvatarState(entry);
	// The mark of a blocked avatar is drawn inside the same scale, so it shrinks and flies with
	// the picture.
	if (state == 1 || state == 2)
		m_handler->GetASprite(0)->PaintFrame(g, state == 1 ? 278 : 277, x, y, 0);
	if (scaled)
		g->EndScale();
}
