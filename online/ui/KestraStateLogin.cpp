// The login screen and its request chain.
#include "KestraStateLogin.h"

#include "CGLImage.h"
#include "CKestra.h"
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "CKestraMessageBox.h"
#include "KestraBase64.h"
#include "KestraMenu.h"
#include "KestraOvrinApi.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinLogin.h"
#include "KestraOvrinMessage.h"
#include "KestraOvrinPayload.h"
#include "KestraOvrinUser.h"
#include "KestraPictureCache.h"
#include "KestraOvrinUserFriend.h"
#include "KestraStateEdit.h"
#include "KestraStateHandler.h"
#include "KestraStateMenu.h"
#include "KestraStateProfile.h"
#include "StringManager.h"
#include "TrophyInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Shows the login, registration, forgotten-password and terms pages, and carries a login through
// its requests until the chat server accepts it. A click sends a request and moves to a waiting
// page; OnRequestSuccess then takes each step's answer and sends the next: login, new terms if
// any, attention, friend count, message count, trophies, user info, avatar, advertising and
// finally chat, whose success opens the menu screen. m_subState picks the page that is drawn and
// gets the touches, while m_previousSubState remembers the page under a wait or a message.
// m_requestTime gates the answers: while it is -1 they are dropped, so a step that expects one
// must leave a time there.
char kestra_country[3] = "";

namespace
{
// These numbers arrive as the function argument of OnRequestSuccess and OnRequestFailure and
// select the step of the chain. Reputation and photo have no step of their own here; they just
// name a line in the failure log.
const int kFunctionRegister = 11;
const int kFunctionLogin = 15;
const int kFunctionKeepAlive = 16;
const int kFunctionLogout = 17;
const int kFunctionRetrievePassword = 52;
const int kFunctionGameList = 63;
const int kFunctionReputation = 67;
const int kFunctionPhoto = 70;
const int kFunctionFriendCount = 73;
const int kFunctionMessageCount = 74;
const int kFunctionUserInfo = 81;
const int kFunctionAwardTrophy = 85;
const int kFunctionGameTrophyList = 86;
const int kFunctionAdvertising = 88;
const int kFunctionAdvertisingAttachment = 89;
const int kFunctionGeneralCondition = 98;
const int kFunctionAttention = 99;
const int kFunctionDownloadAvatar = 101;

// Slots 0 and 1 both hold EN, so a lookup by code gives slot 0 for English. The slot order must
// match kAcceptPictureSet, which is read with the same language number.
const char kLanguageCodes[6][3] = {"EN", "EN", "DE", "FR", "IT", "ES"};
//! Picture set of the accept button per language slot.
const int kAcceptPictureSet[6] = {0, 0, 1, 2, 4, 3};

const int kTermsTextX = 30;
const int kTermsTextY = 60;
const int kTermsTextWidth = 415;
// Serves both as the length of the thumb's track and as the visible height in the thumb's
// proportion: a text 640 pixels high gets a thumb of 160 * 160 / 640 = 40 pixels.
const int kThumbRange = 160;
const int kMinThumb = 10;
// Pixels per frame that a flick loses on each frame.
const int kFlickFriction = 5;

const char kTermsDatePrefix[] = "gcTime_";
const char kAdvertisingPicture[] = "ad.png";

// Without a host the language is slot 0, so the tables indexed by it still get a valid index.
int hostLanguage()
{
	CKestra* host = CKestra::Instance();
	return host ? host->GetLanguage() : 0;
}

const char* hostDevice()
{
	CKestra* host = CKestra::Instance();
	return host ? host->GetDevice() : nullptr;
}

const char* hostDeviceId()
{
	CKestra* host = CKestra::Instance();
	return host ? host->GetDeviceId() : nullptr;
}

const char* serverLanguage()
{
	return CKestra::LanguageForServer(hostLanguage());
}

int now()
{
	// Kept non-negative: -1 means that no answer is expected.
	return int(kestra::OV_API_GET_TIME() & 0x7FFFFFFF);
}

//! The fields of an answer split at '|', read in order in one pass.
class AnswerFields
{
public:
	// Holds a view and no copy: the answer's buffer must outlive this object and the views Next
	// gives out. NextText returns a copy that may be kept.
	AnswerFields(const char* text, int length) : m_text(text, size_t(length)) {}
	//! The next field; false once every field was read.
	bool Next(std::string_view& field)
	{
		// The position may equal the size, which yields one last empty field: "a|" reads as "a"
		// and then an empty field. An empty answer likewise has one empty field.
		if (m_at > m_text.size())
			return false;
		size_t end = m_text.find('|', m_at);
		if (end == std::string_view::npos)
			end = m_text.size();
		field = m_text.substr(m_at, end - m_at);
		// After the last field this lies one past the size, which is what makes both Next and
		// Separated answer false.
		m_at = end + 1;
		return true;
	}
	//! The next field, empty when there is none.
	std::string NextText()
	{
		std::string_view field;
		return Next(field) ? std::string(field) : std::string();
	}
	//! Whether a separator followed the field read last.
	bool Separated() const { return m_at <= m_text.size(); }

private:
	std::string_view m_text;
	size_t m_at = 0;
};

// One file per account name, so each account on the device keeps its own accepted date.
std::string termsFileName(const char* name)
{
	return std::string(kTermsDatePrefix) + name;
}

//! The content of the first element name of xml, whole: from the '>' after the first '<' followed by the name to
//! the next "</" followed by the name. Empty when either is missing.
std::string xmlContent(std::string_view xml, const char* name)
{
	if (!name || !*name)
		return std::string();
	// The closing '>' is left out of the search text so that an opening tag with attributes is
	// found as well; the content then starts after the next '>'.
	const std::string open = std::string("<") + name;
	const std::string close = std::string("</") + name;
	const size_t start = xml.find(open);
	if (start == std::string_view::npos)
		return std::string();
	const size_t contentStart = xml.find('>', start + open.size());
	if (contentStart == std::string_view::npos)
		return std::string();
	// The search starts behind the opening tag, so a closing tag that stands earlier in the text
	// is not taken for the end.
	const size_t end = xml.find(close, contentStart + 1);
	if (end == std::string_view::npos)
		return std::string();
	return std::string(xml.substr(contentStart + 1, end - contentStart - 1));
}

void copyText(char* out, int capacity, const char* text)
{
	// Intended: corrupted data: a text is cut between characters, where the service's advertising title cut inside one showed a broken last character.
	kestra::OvrinPayload::CopyBounded(out, size_t(capacity), text);
}
} // namespace

KestraStateLogin::KestraStateLogin(KestraStateHandler* handler) : KestraState(handler, true)
{
	EnableGo(false);
	// Has to come before LoadProfile: entering the login page empties the name and the password
	// and would wipe what was just loaded.
	SetSubState(kSubLogin);
	if (!m_messageBox)
		m_messageBox.reset(new CKestraMessageBox(nullptr, nullptr));
	m_timeStamp = 0;
	LoadProfile();
	// A stored password is the sign that the user wanted to be remembered, and it decides below
	// whether the login is sent at once.
	SetRememberMe(m_password[0] != '\0');
	// Set before the automatic login, because sendLogin replaces it with the time of the request;
	// the other way round the answer would be dropped.
	m_requestTime = -1;
	if (m_bAutoLogin && m_name[0])
	{
		sendLogin();
		SetSubState(kSubWaiting);
	}
	else
		m_password[0] = '\0';
	// The box starts ticked whatever the profile held. An automatic login has already been decided
	// above, and the profile saved when it succeeds carries this value.
	SetRememberMe(true);
	m_confirmMenu.reset(CKestraMessageBox::GenerateConfirmMenu(this));
	// Unlike the other pages' menus, which are built on first entry, this one is built here, and
	// the terms page uses it without a null test.
	buildTermsMenu();
}

KestraStateLogin::~KestraStateLogin()
{
	// The list is normally gone already, since UploadTrophyData frees it and sets the pointer to
	// null through its reference; deleting null does nothing.
	delete[] m_trophyList;
}

// ---- pages

namespace
{
// One menu item as a table row, so that a page's layout is data. A negative text leaves the title
// out, and a negative picture or selected leaves that picture out. Both pictures share picX and
// picY; an item whose selected look sits elsewhere gets a second SetSelPic after addItems.
struct ItemSpec
{
	int id;
	int text;
	int x, y, w, h;
	int picture, selected, picX, picY;
	int font;
	int titleX, titleY, anchor, titleWidth;
};

// Each item is added and then looked up by its id to receive its font, title place and pictures,
// so the ids within one menu must differ.
void addItems(KestraMenu& menu, kestra::OvrinObserver* observer, const std::vector<ItemSpec>& items)
{
	for (const ItemSpec& s : items)
	{
		menu.AddMenuItem(observer, s.id, s.text >= 0 ? kestra::GetString(s.text, -1) : nullptr,
		                 kestra::MakeTouchRect(s.x, s.y, s.w, s.h));
		KestraMenuItem* item = menu.GetItemById(s.id);
		item->SetFont(s.font, 0);
		item->SetTitlePos(s.titleX, s.titleY, s.anchor, s.titleWidth);
		if (s.picture >= 0)
			item->SetPic(0, s.picture, s.picX, s.picY);
		if (s.selected >= 0)
			item->SetSelPic(0, s.selected, s.picX, s.picY);
	}
}
} // namespace

void KestraStateLogin::buildLoginMenu()
{
	m_loginMenu.reset(new KestraMenu(0, 0));
	// The French words need the wider forgotten-password button.
	const bool wide = hostLanguage() == 5;
	// The name and password items have no pictures: they are just touch areas with a caption, and
	// paintLoginPage draws the typed text from their rectangles.
	addItems(*m_loginMenu, this,
	         {{kLoginItem, 6, 174, 250, 163, 63, 25, 26, 0, 0, 5, 100, 31, 3, 100},
	          {kCreateItem, 15, 341, 249, 62, 65, 27, 28, -65, 0, 3, 31, -3, 33, 0},
	          {kForgetItem, 7, wide ? 405 : 406, 249, wide ? 66 : 62, 65, 29, 30, 0, 0, 3, (wide ? 66 : 62) / 2, -3,
	           33, 0},
	          {kRememberItem, 46, 58, 210, 210, 25, 17, 18, 58, 210, 3, 30, 12, 6, 0},
	          {kNameItem, 4, 58, 92, 366, 53, -1, -1, 0, 0, 6, 8, 5, 20, 0},
	          {kPasswordItem, 5, 58, 149, 366, 53, -1, -1, 0, 0, 6, 8, 5, 20, 0}});
	// The check box's selected look sits five pixels up and left of the box.
	m_loginMenu->GetItemById(kRememberItem)->SetSelPic(0, 18, 53, 205);
	// A flag set before the menu existed could not change any picture, so it is applied again here
	// to make the box match it.
	SetRememberMe(m_bAutoLogin);
}

void KestraStateLogin::buildRegisterMenu()
{
	m_registerMenu.reset(new KestraMenu(0, 0));
	addItems(*m_registerMenu, this,
	         {{kRegisterOkItem, 15, 406, 249, 62, 65, 27, 28, 0, 0, 3, 31, -3, 33, 0},
	          {kRegisterNameItem, 10, 36, 98, 200, 48, -1, -1, 0, 0, 6, 8, 5, 20, 0},
	          {kRegisterEmailItem, 11, 243, 98, 200, 48, -1, -1, 0, 0, 6, 8, 5, 20, 0},
	          {kRegisterPasswordItem, 12, 35, 155, 200, 48, -1, -1, 0, 0, 6, 8, 5, 20, 0},
	          {kRegisterConfirmItem, 13, 243, 155, 200, 48, -1, -1, 0, 0, 6, 8, 5, 20, 0},
	          {kEmailFlagItem, 14, 35, 207, 300, 25, 17, 18, 35, 207, 3, 30, 12, 6, 0}});
	m_registerMenu->GetItemById(kEmailFlagItem)->SetSelPic(0, 18, 30, 202);
}

void KestraStateLogin::buildForgetMenu()
{
	m_forgetMenu.reset(new KestraMenu(0, 0));
	addItems(*m_forgetMenu, this, {{kForgetNameItem, 4, 55, 120, 366, 53, -1, -1, 0, 0, 6, 8, 5, 20, 0}});
}

void KestraStateLogin::buildTermsMenu()
{
	m_termsMenu.reset(new KestraMenu(0, 0));
	addItems(*m_termsMenu, this,
	         {{kAgreeItem, 203, 90, 240, 370, 25, 17, 18, 90, 240, 3, 30, 12, 6, 0},
	          {kAcceptItem, -1, 355, 276, 113, 28, acceptFrame(211), acceptFrame(210), 0, 0, 3, 0, 0, 3, 0}});
	m_termsMenu->GetItemById(kAgreeItem)->SetSelPic(0, 18, 85, 235);
	showAgreed(false);
}

// Each picture set holds three frames in a row: agreed at base 209, selected at 210 and not agreed
// at 211. Language slot 5 uses set 3, so its agreed frame is 3 * 3 + 209 = 218. The language must
// lie within the six slots of the table.
int KestraStateLogin::acceptFrame(int base) const
{
	return 3 * kAcceptPictureSet[hostLanguage()] + base;
}

// The flag, the tick picture and the accept button change together, so the button can be pressed
// only while the box is ticked.
void KestraStateLogin::showAgreed(bool agreed)
{
	m_termsAgreed = agreed;
	if (!m_termsMenu)
		return;
	m_termsMenu->GetItemById(kAgreeItem)->SetPic(0, agreed ? 16 : 17, 90, 240);
	KestraMenuItem* accept = m_termsMenu->GetItemById(kAcceptItem);
	accept->SetPic(0, acceptFrame(agreed ? 209 : 211), 0, 0);
	accept->SetEnable(agreed);
}

// Waiting and message have no menu of their own and give null, so callers must test the result.
KestraMenu* KestraStateLogin::GetPageMenu(int subState) const
{
	switch (subState)
	{
	case kSubLogin:
		return m_loginMenu.get();
	case kSubRegister:
		return m_registerMenu.get();
	case kSubForget:
		return m_forgetMenu.get();
	case kSubProtocol:
		return m_termsMenu.get();
	default:
		return nullptr;
	}
}

// Enters a page and runs its entry work: building its menu once, clearing its fields, or measuring
// the terms. Going to the current page does nothing. Several callers assign m_subState directly
// instead, because they need to skip this work, for example to keep typed fields or to show a
// message that is not an error.
void KestraStateLogin::SetSubState(int s)
{
	if (s == m_subState)
		return;
	// Kept so that a message following a wait can return to the page before the wait. For
	// register, waiting, message the previous page would be waiting; it is set back to register,
	// which is where the message then leads.
	const int older = m_previousSubState;
	m_previousSubState = m_subState;
	m_subState = s;
	// The go button belongs to the forgotten-password page, which turns it on again below.
	EnableGo(false);
	switch (s)
	{
	case kSubLogin:
		// After a message the typed name and password stay, so that the user can correct them
		// rather than type them again.
		if (m_previousSubState == kSubMessage)
			break;
		if (!m_loginMenu)
			buildLoginMenu();
		m_name[0] = m_password[0] = '\0';
		break;
	case kSubRegister:
		// A return from a failed registration keeps the whole form; arriving from the terms page
		// starts with an empty one.
		if (m_previousSubState == kSubMessage || m_previousSubState == kSubWaiting)
			break;
		if (!m_registerMenu)
			buildRegisterMenu();
		m_name[0] = m_password[0] = m_confirm[0] = m_email[0] = '\0';
		SetEmailFlag(false);
		break;
	case kSubForget:
		// The page has no send button of its own: it borrows the base menu's go item and gives it
		// other pictures and a title.
		if (KestraMenuItem* go = baseMenu()->GetItemById(kGoItem))
		{
			EnableGo(true);
			go->SetPic(0, 84, 0, 0);
			go->SetSelPic(0, 85, 0, 0);
			go->SetTitle(kestra::GetString(42, -1));
		}
		if (!m_forgetMenu)
			buildForgetMenu();
		m_name[0] = '\0';
		break;
	case kSubProtocol:
	{
		// Each visit asks for the agreement anew and starts at the top of the text with no drag or
		// flick left over.
		showAgreed(false);
		kestra::CKestraFont* font = m_handler->GetFont(6);
		// The width must be the one paintTermsPage draws with; otherwise the measured height, and
		// with it the thumb and the scroll range, would not fit the lines shown.
		const int lines = m_termsText.Lines(font, kTermsTextWidth);
		m_textHeight = font ? lines * font->GetLineHeight() : 0;
		// A text of no lines has no height to divide by: it shows a full-length thumb.
		m_thumbSize = m_textHeight > 0 ? kThumbRange * kThumbRange / m_textHeight : kThumbRange;
		m_thumbDragged = m_textDragged = false;
		m_thumbPosition = m_scrollOffset = m_previousOffset = m_lastTouchY = m_velocity = 0;
		break;
	}
	case kSubMessage:
		// The text comes from m_errorCode, so a caller has to store the code before it enters this
		// state.
		m_messageBox->SetText(GetErrorString(m_errorCode));
		m_messageBox->SetTitle(kestra::GetString(22, -1));
		if (m_previousSubState == kSubWaiting)
			m_previousSubState = older;
		break;
	default:
		break;
	}
}

void KestraStateLogin::SetEmailFlag(bool flag)
{
	m_emailFlag = flag;
	if (m_registerMenu)
		m_registerMenu->GetItemById(kEmailFlagItem)->SetPic(0, flag ? 16 : 17, 35, 207);
}

void KestraStateLogin::SetRememberMe(bool remember)
{
	m_bAutoLogin = remember;
	if (m_loginMenu)
		m_loginMenu->GetItemById(kRememberItem)->SetPic(0, remember ? 16 : 17, 58, 210);
}

void KestraStateLogin::SaveProfile()
{
	CKestra::SaveUserInfo(m_bAutoLogin, m_name, m_password, m_timeStamp);
}

void KestraStateLogin::LoadProfile()
{
	CKestra::ReadUserInfo(m_name, kNameBytes, m_password, kNameBytes, &m_timeStamp);
}

// The code is stored first because entering the message state reads it.
void KestraStateLogin::showError(int code)
{
	m_errorCode = code;
	SetSubState(kSubMessage);
}

// Noting the time is part of sending: without it OnRequestSuccess would take the answer for one
// that came too late and drop it.
void KestraStateLogin::sendLogin()
{
	m_gl_login->SendLogin(m_name, m_password, m_timeStamp, 1, false, hostDevice(), serverLanguage(), hostDeviceId());
	m_requestTime = now();
}

void KestraStateLogin::SendCreate()
{
	// The service gets a country in any case; US stands in while none has been set.
	if (!kestra_country[0])
		copyText(kestra_country, sizeof kestra_country, "US");
	m_gl_user->sendRegister(m_name, m_password, m_email, kestra_country, m_emailFlag, hostDevice(), serverLanguage(),
	                        hostDeviceId());
	m_requestTime = now();
	SetSubState(kSubWaiting);
	// Names the form as the page under the wait, so that a failure message leads back to it with
	// its fields kept.
	m_previousSubState = kSubRegister;
}

// The limit counts characters without the terminating NUL, hence the callers' size minus one. A
// screen the handler refuses is deleted here; once accepted it must not be.
void KestraStateLogin::pushEdit(int title, char* buffer, bool hidden, unsigned limit)
{
	KestraState* edit = new KestraStateEdit(m_handler, kestra::GetString(title, -1), buffer, hidden, limit, false);
	if (!m_handler->PushKestraState(edit))
		delete edit;
}

// ---- clicks

void KestraStateLogin::OnMenuItemClicked(int id)
{
	switch (id)
	{
	case kBackItem:
		if (m_subState == kSubRegister || m_subState == kSubForget)
			return SetSubState(kSubLogin);
		if (m_subState == kSubProtocol)
		{
			// Refusing the terms in the middle of a login ends that chain, so a later visit to the
			// terms for a new account must not resume it.
			m_termsNeeded = false;
			// Assigned directly so that the name and password typed before the terms came up are
			// still on the login page.
			m_subState = kSubLogin;
			return;
		}
		PaintLoading();
		break;
	case kGoItem:
		if (m_subState != kSubForget)
			break;
		if (!m_name[0])
			return showError(46);
		m_gl_user->sendRetrievalPassword(m_name);
		m_requestTime = now();
		return SetSubState(kSubWaiting);
	case kLoginItem:
		if (!m_name[0])
			return showError(46);
		if (!m_password[0])
			return showError(47);
		sendLogin();
		return SetSubState(kSubWaiting);
	case kForgetItem:
		return SetSubState(kSubForget);
	case kCreateItem:
		// A new account begins with the terms: their answer opens the terms page, and accepting
		// them there leads to the registration form.
		m_gl_user->sendGetGeneralCondition(serverLanguage());
		m_subState = kSubWaiting;
		m_previousSubState = kSubLogin;
		m_requestTime = now();
		return;
	case kNameItem:
	case kForgetNameItem:
		return pushEdit(4, m_name, false, kNameBytes - 1);
	case kPasswordItem:
		return pushEdit(5, m_password, true, kNameBytes - 1);
	case kRememberItem:
		return SetRememberMe(!m_bAutoLogin);
	case kRegisterOkItem:
		if (const int error = RegistrationError(m_name, m_password, m_confirm, m_email))
			return showError(error);
		return SendCreate();
	case kRegisterNameItem:
		return pushEdit(10, m_name, false, kNameBytes - 1);
	case kRegisterEmailItem:
		return pushEdit(11, m_email, false, kEmailBytes - 1);
	case kRegisterPasswordItem:
		return pushEdit(12, m_password, true, kNameBytes - 1);
	case kRegisterConfirmItem:
		return pushEdit(13, m_confirm, true, kNameBytes - 1);
	case kEmailFlagItem:
		// The tick needs an e-mail address; with an empty field it stays off however often it is
		// pressed.
		return SetEmailFlag(m_email[0] ? !m_emailFlag : false);
	case kAgreeItem:
		return showAgreed(!m_termsAgreed);
	case kAcceptItem:
		// Two ways lead here. If the terms were opened for a new account, the form follows; if
		// newer terms interrupted a login, the chain goes on with the attention request that
		// startLoginChain held back.
		if (!m_termsNeeded)
			return SetSubState(kSubRegister);
		m_termsNeeded = false;
		m_gl_user->sendGetAttention();
		m_subState = kSubWaiting;
		m_previousSubState = kSubLogin;
		// Showing the terms had set this to -1, so the clock must start again or the chain would
		// stop at the next answer.
		m_requestTime = now();
		writeTermsDate();
		return;
	case CKestraMessageBox::kConfirmItem:
		if (!m_askToLogin)
			break;
		// The name and password of the new account are still in the fields, so the login can be
		// sent without asking for them again.
		sendLogin();
		m_askToLogin = false;
		// Makes OnChatConnected open the profile screen on top of the menu.
		m_afterRegistration = true;
		m_subState = kSubWaiting;
		return;
	case CKestraMessageBox::kCancelItem:
		if (!m_askToLogin)
			break;
		// The state left is the message, so the fields are kept and the login page comes up filled
		// in with the new account.
		SetSubState(kSubLogin);
		m_askToLogin = false;
		return;
	default:
		break;
	}
	KestraState::OnMenuItemClicked(id);
}

// ---- answers

void KestraStateLogin::OnRequestSuccess(int function, char* data, int length)
{
	kestra::OV_DEBUG_OUT("[KestraStateLogin] OnRequestSuccess, fun_id = %d\n", function);
	if (m_requestTime == -1)
	{
		kestra::OV_DEBUG_OUT("[KestraStateLogin] OnRequestSuccess, fun_id = %d, but already time out!", function);
		return;
	}
	switch (function)
	{
	case kFunctionRegister:
		m_messageBox->SetTitle(kestra::GetString(241, -1));
		m_messageBox->SetText(kestra::GetString(205, -1));
		m_messageBox->SetButtonType(1);
		// Assigned directly: SetSubState would replace the two texts just set with an error text.
		// The same holds for the sent password below.
		m_subState = kSubMessage;
		m_previousSubState = kSubRegister;
		// From here the touches go to the confirm menu, whose two buttons decide whether the new
		// account logs in at once.
		m_askToLogin = true;
		m_requestTime = -1;
		// For a new account the accepted date is stored only now, because the file is named after
		// the account and the name was not typed yet when the terms were accepted.
		writeTermsDate();
		return;
	case kFunctionLogin:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Login OK!!!\n");
		m_gl_user->setPassword(m_password);
		// The other components need the user's id before the chain sends its first request through
		// them.
		m_gl_user->SetUID(m_gl_login->GetUID());
		m_gl_message->SetUID(m_gl_login->GetUID());
		m_gl_userFriend->SetUID(m_gl_login->GetUID());
		// Taken over before SaveProfile, so that the stored profile holds the stamp of this login
		// for the next one to send.
		m_timeStamp = m_gl_login->GetTimeStamp();
		SaveProfile();
		return startLoginChain(data, length);
	case kFunctionKeepAlive:
		// Intended: wrong result: a count of failures left above two by a lost connection ignored every failure after
		// the next login until a keep-alive answered over another screen, so a connection lost before then was never
		// told; the base hears the keep-alive's success here too, and the count starts again with the login.
		return KestraState::OnRequestSuccess(function, data, length);
	case kFunctionLogout:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Logout OK!!!\n");
		return SetSubState(kSubLogin);
	case kFunctionRetrievePassword:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Retrieval passowrd OK!\n");
		m_messageBox->SetTitle(kestra::GetString(241, -1));
		m_messageBox->SetText(kestra::GetString(186, -1));
		m_previousSubState = kSubForget;
		m_subState = kSubMessage;
		m_passwordSent = true;
		m_requestTime = -1;
		return;
	case kFunctionGameList:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Get game score OK!\n");
		return m_gl_user->sendGetGameTrophyList(-1);
	case kFunctionFriendCount:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Get friend count OK!\n");
		return m_gl_message->SendGetMessageCount(-1, 1);
	case kFunctionMessageCount:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Get message count OK!\n");
		return m_gl_user->sendGetGameTrophyList(-1);
	case kFunctionGameTrophyList:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Get current game all trophy list OK!\n");
		return readTrophyList(data, length);
	case kFunctionAwardTrophy:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Upload trophy list OK!\n");
		return m_gl_user->sendGetUserInfo(nullptr);
	case kFunctionUserInfo:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Get user info OK!\n");
		return readUserInfo();
	case kFunctionDownloadAvatar:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Download user avatar OK!\n");
		return readAvatar(data, length);
	case kFunctionAdvertising:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Get adv OK!\n");
		return readAdvertising(data, length);
	case kFunctionAdvertisingAttachment:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Get attachment OK!\n");
		return readAdvertisingAttachment(data, length);
	case kFunctionGeneralCondition:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Get general condition OK!\n");
		// The user now reads the terms and no answer is due; the accept button starts the clock
		// again.
		m_requestTime = -1;
		return readTerms(data, length);
	case kFunctionAttention:
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Get attention OK!\n");
		return m_gl_userFriend->sendGetUserFriendsCount();
	default:
		return KestraState::OnRequestSuccess(function, data, length);
	}
}

// Reads the key and value pairs of the login answer and decides whether terms must be accepted
// first. From "un|42|gct|d2" it takes user number 42 and terms date d2; if the account's file
// holds d1 the terms are requested, and if it holds d2 the attention request follows at once. An
// unknown key advances by one field, so its value is tested as a key too.
void KestraStateLogin::startLoginChain(const char* data, int length)
{
	if (data && length > 0)
	{
		// Keys are the fields a separator follows; each key's value is the field after it.
		AnswerFields fields(data, length);
		std::string_view key;
		while (fields.Next(key) && fields.Separated())
		{
			if (key == "gct")
			{
				m_termsDate.reset(new char[kEmailBytes]());
				copyText(m_termsDate.get(), kEmailBytes, fields.NextText().c_str());
			}
			else if (key == "un")
				m_gl_user->setUserNumber(fields.NextText().c_str());
		}
		char* accepted = nullptr;
		int acceptedLength = 0;
		std::string acceptedDate;
		// The buffer comes back with a length and is copied by it; it belongs to this method and
		// is freed below whether or not the file was read.
		if (LoadFileFromLocal(termsFileName(m_name).c_str(), accepted, acceptedLength))
			acceptedDate.assign(accepted, size_t(acceptedLength));
		delete[] accepted;
		// Without a date from the service there is nothing newer to accept.
		m_termsNeeded = m_termsDate && acceptedDate != m_termsDate.get();
		// The chain pauses here: the terms page takes over, and its accept button sends the
		// attention request instead of the line at the end.
		if (m_termsNeeded)
			return m_gl_user->sendGetGeneralCondition(serverLanguage());
	}
	m_gl_user->sendGetAttention();
}

// The file is named after m_name, so the field must still hold the account the date belongs to.
// Without a date nothing is written.
void KestraStateLogin::writeTermsDate()
{
	if (m_termsDate)
		SaveFileToLocal(termsFileName(m_name).c_str(), m_termsDate.get(), int(std::strlen(m_termsDate.get())));
}

void KestraStateLogin::readTerms(const char* data, int length)
{
	// "key|text|key|date"
	AnswerFields fields(data ? data : "", data ? length : 0);
	// Fields are taken by position, and the keys are skipped without a comparison. A missing
	// answer gives empty text and an empty date.
	fields.NextText();
	const std::string text = fields.NextText();
	fields.NextText();
	const std::string date = fields.NextText();
	// Intended: unsafe input: the terms are kept as far as a page shows them and wrapped once, where the service's megabytes were kept whole and wrapped again on every frame.
	m_termsText.Set(text.c_str());
	m_termsDate.reset(new char[kEmailBytes]());
	copyText(m_termsDate.get(), kEmailBytes, date.c_str());
	// Comes last because entering the page measures the text that was set above.
	SetSubState(kSubProtocol);
}

void KestraStateLogin::readTrophyList(const char* data, int length)
{
	delete[] m_trophyList;
	m_trophyList = TrophyInfo::ParseList(data, length, m_trophyCount);
	// A negative result means that no award request went out. No answer would then carry the chain
	// on, so the user info is requested directly; otherwise the award's answer does that.
	if (UploadTrophyData(m_trophyList, m_trophyCount) < 0)
		m_gl_user->sendGetUserInfo(nullptr);
}

void KestraStateLogin::readUserInfo()
{
	// The picture is global and owned through this raw pointer, so the old one is freed before it
	// is replaced. A picture found in the local store saves the download, and the chain goes on to
	// the advertising.
	delete CKestra::g_pAvatarImage;
	CKestra::g_pAvatarImage = LoadPicFromLocal(m_gl_user->getAvatarId());
	if (CKestra::g_pAvatarImage)
		m_gl_user->sendGetAdvRSS(-1);
	else
		m_gl_user->sendDownloadAvatar(m_gl_user->getAvatarId());
}

void KestraStateLogin::readAvatar(const char* data, int length)
{
	delete CKestra::g_pAvatarImage;
	// Cleared at once so that the global pointer does not refer to the deleted picture while the
	// answer is being decoded.
	CKestra::g_pAvatarImage = nullptr;
	CKestra::g_pAvatarImage = ReadAvatarAnswer(data, length, m_gl_user->getAvatarId());
	// No picture, or one that is not Base64: the empty avatar.
	if (!CKestra::g_pAvatarImage)
		CKestra::g_pAvatarImage = LoadPicFromLocal(nullptr);
	m_gl_user->sendGetAdvRSS(-1);
}

void KestraStateLogin::ReadAdvertisingText(const char* data, int length, CKestra::Advertising& ad)
{
	// Intended: wrong result: a NUL or a control character in the answer left the news box empty; they are dropped and the rest kept.
	std::string xml;
	// The cast matters where char is signed: bytes from 0x80 up would otherwise count as negative
	// and be dropped with the control characters. Line breaks and tabs are below 0x20 and go too.
	for (const char c : std::string_view(data, size_t(length)))
		if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
			xml += c;
	// Intended: wrong result: the item was cut to 1023 bytes before its elements were read, so that the title, the link or the attachment's number after a long description were lost or read from half a tag; the item is read whole and each element then cut to its own size.
	const std::string item = xmlContent(xml, "item");
	getXMLContent(ad.title, sizeof ad.title, item.c_str(), "title");
	getXMLContent(ad.description, sizeof ad.description, item.c_str(), "description");
	getXMLContent(ad.link, sizeof ad.link, item.c_str(), "link");
	getXMLContent(ad.fileType, sizeof ad.fileType, item.c_str(), "fileType");
	// Pairs each element with its field, so that all of them follow one rule; a missing element
	// gives an empty text and reads as 0.
	const struct
	{
		const char* name;
		int* value;
	} numbers[] = {{"attachment_id", &ad.attachmentId}, {"fileSize", &ad.fileSize}, {"width", &ad.width},
	               {"height", &ad.height}, {"times", &ad.times}};
	for (const auto& n : numbers)
	{
		const std::string number = xmlContent(item, n.name);
		// Intended: wrong result: a number longer than its 9 digits was cut to them and read as another number (the picture of another attachment was asked for); it reads as none, 0.
		*n.value = number.size() <= kNumberDigits ? std::atoi(number.c_str()) : 0;
	}
}

void KestraStateLogin::readAdvertising(const char* data, int length)
{
	CKestra* host = CKestra::Instance();
	if (host && data && length > 0)
	{
		CKestra::Advertising& ad = host->GetAdvertising();
		ReadAdvertisingText(data, length, ad);
		char* picture = nullptr;
		int pictureLength = 0;
		if (LoadFileFromLocal(kAdvertisingPicture, picture, pictureLength))
			ad.image.reset(KestraPictureCache::Decode(picture, pictureLength, CKestra::Advertising::kDrawnSide));
		delete[] picture;
	}
	// Outside the test on purpose: the chain must reach the chat login even when there is no host
	// or no advertising.
	loginChat();
}

void KestraStateLogin::readAdvertisingAttachment(const char* data, int length)
{
	CKestra* host = CKestra::Instance();
	char* bytes = nullptr;
	int count = 0;
	if (host && data && length > 0 && base64_decode(data, length, bytes, count) && count > 0)
	{
		CKestra::Advertising& ad = host->GetAdvertising();
		char name[64];
		// The name is made of the attachment's number and its type, as in AD-7.png for attachment
		// 7 of type png; snprintf cuts a longer one to the buffer.
		std::snprintf(name, sizeof name, "AD-%d.%s", ad.attachmentId, ad.fileType);
		ad.image.reset(KestraPictureCache::DecodeAndStore(name, bytes, count, CKestra::Advertising::kDrawnSide));
	}
	// Reached on each path: bytes starts as null, so freeing it is right even when nothing was
	// decoded.
	delete[] bytes;
	loginChat();
}

// Last step of the chain. Its result does not come through OnRequestSuccess but through
// OnChatConnected or OnChatDisconnect.
void KestraStateLogin::loginChat()
{
	m_gl_chat->Login(m_gl_user->getUserName(), m_gl_user->getPassword());
}

// Ends the login by putting the menu screen over this one, and after a registration the profile
// over the menu. A refused screen is deleted here, and without the menu no profile is tried. This
// screen is then reset to an empty login page that expects no answers.
void KestraStateLogin::OnChatConnected()
{
	kestra::OV_DEBUG_OUT("[KestraStateLogin] Login chat server OK!\n");
	KestraState* menu = new KestraStateMenu(m_handler);
	if (!m_handler->PushKestraState(menu))
		delete menu;
	else if (m_afterRegistration)
	{
		KestraState* profile = new KestraStateProfile(m_handler);
		if (!m_handler->PushKestraState(profile))
			delete profile;
	}
	m_afterRegistration = false;
	SetSubState(kSubLogin);
	m_requestTime = -1;
	// Cleared here as well because SetSubState returns early, without clearing, if the login page
	// is already current.
	m_name[0] = m_password[0] = '\0';
}

void KestraStateLogin::OnChatDisconnect(int code)
{
	kestra::OV_DEBUG_OUT("[KestraStateLogin] Login chat server failed, e_code = %d!\n", code);
	// A lost chat connection matters here only as the failure of a running login; on another page
	// it is ignored.
	if (m_subState != kSubWaiting)
		return;
	m_errorCode = code;
	// Set before the message state is entered, which after a wait returns to exactly this page.
	m_previousSubState = kSubLogin;
	SetSubState(kSubMessage);
}

void KestraStateLogin::OnRequestFailure(int function, int code)
{
	// A failed keep-alive or logout shows no message. Any other failure breaks the chain: the
	// login is withdrawn, later answers are dropped and the error is shown over the page that was
	// waiting.
	if (function != kFunctionKeepAlive && function != kFunctionLogout)
	{
		m_gl_login->SetLoggedIn(false);
		m_errorCode = code;
		m_requestTime = -1;
		SetSubState(kSubMessage);
		kestra::OV_DEBUG_OUT("[KestraStateLogin] OnRequestFailure: %d\n", function);
	}
	const struct
	{
		int function;
		const char* line;
	} kLines[] = {{kFunctionRegister, "Register failed!!!"},
	              {kFunctionLogin, "Login failed!!!"},
	              {kFunctionRetrievePassword, "Retrieval passowrd failed!"},
	              {kFunctionReputation, "Get reputation failed!"},
	              {kFunctionPhoto, "Get user avatar failed!"},
	              {kFunctionFriendCount, "Get friend count failed!"},
	              {kFunctionMessageCount, "Get message count failed!"},
	              {kFunctionUserInfo, "Get user info failed!"},
	              {kFunctionGeneralCondition, "Get general condition failed!"},
	              {kFunctionAttention, "Get attention failed!"}};
	// A failed logout leads to the login page just as a successful one does.
	if (function == kFunctionLogout)
	{
		kestra::OV_DEBUG_OUT("[KestraStateLogin] Logout failed!!!\n");
		return SetSubState(kSubLogin);
	}
	// A function in the table is finished once its line is logged; one that is not listed, such as
	// the keep-alive, goes on to the base class.
	for (const auto& entry : kLines)
		if (entry.function == function)
		{
			kestra::OV_DEBUG_OUT("[KestraStateLogin] %s\n", entry.line);
			return;
		}
	KestraState::OnRequestFailure(function, code);
}

// ---- touch

bool KestraStateLogin::HandleEvent(kestra::_event event)
{
	switch (m_subState)
	{
	case kSubLogin:
	case kSubRegister:
	case kSubForget:
	{
		// The page's own menu gets the event first, and the base screen with its back and go
		// buttons sees just what the page did not use.
		KestraMenu* page = GetPageMenu(m_subState);
		if (page && page->HandleEvent(event))
			return true;
		return KestraState::HandleEvent(event);
	}
	// While an answer is awaited, touches are ignored, so no second request can be started from
	// the page shown beneath.
	case kSubWaiting:
		return false;
	case kSubProtocol:
		if (m_termsMenu->HandleEvent(event))
			return true;
		if (handleTermsEvent(event))
			return true;
		return KestraState::HandleEvent(event);
	case kSubMessage:
		return handleMessageEvent(event);
	default:
		return false;
	}
}

// Keeps the offset between 0 and the text's height less the view, or at 0 when the text fits. At
// either end the speed is dropped as well, so that a flick does not push on against the edge.
void KestraStateLogin::clampScroll()
{
	const int end = std::max(0, m_textHeight - kTermsViewHeight);
	if (m_scrollOffset <= 0 || m_scrollOffset >= end)
		m_velocity = 0;
	m_scrollOffset = std::clamp(m_scrollOffset, 0, end);
}

bool KestraStateLogin::handleTermsEvent(const kestra::_event& e)
{
	const bool inText = e.x >= kTermsTextX && e.x <= 444 && e.y >= kTermsTextY && e.y <= 219;
	switch (e.type)
	{
	case kestra::kTouchPressed:
		// The touch area moves with the thumb: m_thumbPosition is what paintTermsPage last
		// computed, so the test matches the picture on screen.
		if (e.x >= 436 && e.x <= 465 && e.y >= m_thumbPosition + 49 && e.y < m_thumbPosition + 79)
			m_thumbDragged = true;
		else if (inText)
		{
			m_lastTouchY = e.y;
			m_textDragged = true;
		}
		return false;
	case kestra::kTouchHeld:
		if (m_thumbDragged)
		{
			// The thumb's track is the view less the thumb; a text that fits the view does not scroll.
			const int track = kThumbRange - std::max(m_thumbSize, kMinThumb);
			const int range = m_textHeight - kTermsViewHeight;
			// Turns the place on the track into a text offset. With a thumb of 40 the track is
			// 120, and for a range of 480 a touch at y 125 gives (125 - 65) * 480 / 120 = 240.
			// Touches beyond the track give values outside the range, which clampScroll cuts.
			m_scrollOffset = track > 0 && range > 0 ? (e.y - 65) * range / track : 0;
			clampScroll();
		}
		else if (m_textDragged)
		{
			if (inText)
			{
				// The offset before the move is kept so that UpdateAnimation can take the
				// difference as the speed of a flick. Moving the finger up makes the offset grow.
				m_previousOffset = m_scrollOffset;
				m_scrollOffset += m_lastTouchY - e.y;
				clampScroll();
				m_lastTouchY = e.y;
			}
			else
				m_textDragged = false;
		}
		return true;
	case kestra::kTouchReleased:
		// The speed is left alone: it is what lets the text run on after the finger is lifted.
		m_thumbDragged = m_textDragged = false;
		return false;
	default:
		return false;
	}
}

bool KestraStateLogin::handleMessageEvent(const kestra::_event& e)
{
	if (m_askToLogin)
		return m_confirmMenu->HandleEvent(e);
	if (m_passwordSent)
	{
		m_passwordSent = false;
		if (e.type == kestra::kTouchPressed)
		{
			// Makes SetSubState see the forgotten-password page as the one being left. Coming from
			// the message it would keep the fields, whereas now the login page starts empty.
			m_subState = kSubForget;
			SetSubState(kSubLogin);
		}
		return true;
	}
	if (e.type != kestra::kTouchReleased)
		return false;
	// The page under the box sees that it is entered from a message and therefore keeps what was
	// typed.
	SetSubState(m_previousSubState);
	return true;
}

// ---- frames

void KestraStateLogin::UpdateAnimation()
{
	for (KestraMenu* page : {m_loginMenu.get(), m_registerMenu.get(), m_forgetMenu.get()})
		if (page && page->Update())
			return;
	// The edit screen may have emptied the address after the box was ticked; the tick goes with
	// it.
	if (m_subState == kSubRegister && m_emailFlag && !m_email[0])
		SetEmailFlag(false);
	if (m_askToLogin)
		m_confirmMenu->Update();
	if (m_subState == kSubProtocol)
	{
		if (m_textDragged)
		{
			// While the finger drags, the last move is measured as the speed; after the release
			// the branch below uses it up.
			m_velocity = m_scrollOffset - m_previousOffset;
			m_previousOffset = m_scrollOffset;
		}
		else if (m_velocity != 0)
		{
			// Friction is applied before the move: a speed of 12 moves the text by 7, then by 2,
			// and then stops, 9 pixels in all. Dropping small speeds to 0 keeps the sign from
			// flipping back and forth.
			if (std::abs(m_velocity) <= kFlickFriction)
				m_velocity = 0;
			else
				m_velocity += m_velocity > 0 ? -kFlickFriction : kFlickFriction;
			m_scrollOffset += m_velocity;
			if (m_scrollOffset < 0)
				m_scrollOffset = m_velocity = 0;
			else if (m_scrollOffset >= m_textHeight - kTermsFlickStop + 1)
			{
				// Intended: wrong result: a text shorter than the flick's stop rests at its top, not pushed down by a negative offset.
				m_scrollOffset = std::max(0, m_textHeight - kTermsFlickStop);
				m_velocity = 0;
			}
		}
		m_termsMenu->Update();
	}
	KestraState::UpdateAnimation();
}

void KestraStateLogin::SwitchState()
{
	SetRememberMe(m_bAutoLogin);
	if (m_subState == kSubLogin)
		SaveProfile();
	// Answers to requests sent before the switch are no longer wanted and are dropped.
	m_requestTime = -1;
}

// Frames are painted in the order given, so the background comes first and later ones cover it.
void KestraStateLogin::paintFrames(std::initializer_list<int> frames)
{
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	if (!sprite || !g)
		return;
	for (int frame : frames)
		sprite->PaintFrame(g, frame, 0, 0, 0);
}

namespace
{
// One star for each byte of the text, so the password itself is not drawn.
std::string stars(const char* text)
{
	return std::string(std::strlen(text), '*');
}
} // namespace

void KestraStateLogin::paintLoginPage()
{
	paintFrames({0, 14, 31, 108});
	kestra::CKestraFont* font = m_handler->GetFont(3);
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	if (font && g && m_loginMenu)
	{
		// The text is placed from the item's rectangle, so moving an item in buildLoginMenu moves
		// the typed text with it.
		const kestra::_TouchRect name = m_loginMenu->GetItemById(kNameItem)->GetRect();
		const kestra::_TouchRect password = m_loginMenu->GetItemById(kPasswordItem)->GetRect();
		font->DrawString(g, m_name, name.x + 10, name.y + name.h / 2 + 15, 2, name.w);
		font->DrawString(g, stars(m_password).c_str(), password.x + 10, password.y + password.h / 2 + 15, 2);
	}
	if (m_loginMenu)
		m_loginMenu->Repaint(m_handler);
	KestraState::Paint();
}

void KestraStateLogin::paintRegisterPage()
{
	paintFrames({0, 14, 31, 15});
	kestra::CKestraFont* font = m_handler->GetFont(3);
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	if (font && g && m_registerMenu)
	{
		const struct
		{
			int item;
			std::string text;
		} fields[] = {{kRegisterNameItem, m_name},
		              {kRegisterEmailItem, m_email},
		              {kRegisterPasswordItem, stars(m_password)},
		              {kRegisterConfirmItem, stars(m_confirm)}};
		for (const auto& f : fields)
		{
			const kestra::_TouchRect r = m_registerMenu->GetItemById(f.item)->GetRect();
			font->DrawString(g, f.text.c_str(), r.x + 10, r.y + r.h / 2 + 11, 6, r.w - 10);
		}
	}
	if (m_registerMenu)
		m_registerMenu->Repaint(m_handler);
	KestraState::Paint();
}

void KestraStateLogin::paintForgetPage()
{
	paintFrames({0, 14, 31});
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraFont* font = m_handler->GetFont(3);
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	if (sprite && font && g && m_forgetMenu)
	{
		const kestra::_TouchRect r = m_forgetMenu->GetItemById(kForgetNameItem)->GetRect();
		sprite->PaintFrame(g, 83, r.x, r.y + 25, 0);
		font->DrawString(g, m_name, r.x + 10, r.y + r.h / 2 + 14, 2);
		const char* explanation = kestra::GetString(8, -1);
		// DrawPage is given no width, so the explanation is wrapped to the field's width here
		// first.
		font->InitPage(explanation, r.w);
		font->DrawPage(g, explanation, r.x, r.y + r.h + 10, 4, 0);
	}
	if (m_forgetMenu)
		m_forgetMenu->Repaint(m_handler);
	KestraState::Paint();
}

void KestraStateLogin::paintTermsPage()
{
	paintFrames({0, 96});
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	kestra::CKestraFont* font = m_handler->GetFont(6);
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	if (sprite && g)
	{
		g->BeginScale(0.55f, 0.55f, 295, 8);
		sprite->PaintFrame(g, 31, 211, -10, 0);
		g->EndScale();
	}
	if (font && g)
	{
		// The text is drawn shifted up by the scroll offset; without the clip its lines would run
		// over the title and the accept button.
		g->SetClip(kTermsTextX, kTermsTextY, kTermsTextWidth, kTermsViewHeight);
		m_termsText.Draw(g, font, kTermsTextWidth, kTermsTextX, kTermsTextY - m_scrollOffset, 20, 0);
		g->ResetClip();
	}
	const int thumb = std::max(m_thumbSize, kMinThumb);
	const int range = m_textHeight - kTermsViewHeight;
	// The reverse of the drag formula in handleTermsEvent: an offset of 240 in a range of 480 puts
	// a thumb of 40 at 240 * 120 / 480 = 60. A text that fits the view keeps it at 0 and avoids a
	// division by zero.
	m_thumbPosition = range > 0 ? m_scrollOffset * (kThumbRange - thumb) / range : 0;
	if (sprite && g)
	{
		sprite->PaintFrame(g, 95, 448, 65, 0);
		sprite->PaintFrame(g, 98, 442, m_thumbPosition + 55, 0);
	}
	m_termsMenu->Repaint(m_handler);
	KestraState::Paint();
}

void KestraStateLogin::paintPage(int subState)
{
	switch (subState)
	{
	case kSubLogin:
		return paintLoginPage();
	case kSubRegister:
		return paintRegisterPage();
	case kSubForget:
		return paintForgetPage();
	case kSubProtocol:
		return paintTermsPage();
	default:
		return;
	}
}

void KestraStateLogin::Paint()
{
	switch (m_subState)
	{
	case kSubWaiting:
		// A wait that follows the terms shows the login page beneath it instead of the terms.
		paintPage(m_previousSubState == kSubProtocol ? kSubLogin : m_previousSubState);
		PaintLoading();
		break;
	case kSubMessage:
		// The page is painted first and the box over it, so the form stays visible behind the
		// message.
		paintPage(m_previousSubState);
		m_messageBox->Repaint(m_handler);
		if (m_askToLogin)
			m_confirmMenu->Repaint(m_handler);
		break;
	default:
		paintPage(m_subState);
		break;
	}
}

// ---- shared helpers

int KestraStateLogin::UploadTrophyData(TrophyInfo*& list, int count)
{
	// The record is an array owned by this method, with one entry per trophy at the same position
	// as in the list. With entries 1, 0, 1 and points 10, 20, 30 the first and third ids are sent
	// and 40 is returned.
	uint8_t* record = CKestra::LoadTrophyData(m_gl_user ? m_gl_user->getUserNumber() : -1);
	std::vector<int> ids;
	int points = 0;
	// Bounded by both the list's count and the record's size, as the service may list more or
	// fewer trophies than the record holds. A missing record or list sends nothing.
	for (int i = 0; record && list && i < count && i < CKestra::kTrophyCount; ++i)
		if (record[i])
		{
			ids.push_back(list[i].id);
			points += list[i].points;
		}
	delete[] record;
	// The list is used up whether or not anything is sent; the caller's pointer becomes null so
	// that it cannot be freed twice. The ids were copied out before.
	delete[] list;
	list = nullptr;
	if (ids.empty())
		return -1;
	m_gl_user->sendAwardTrophy(ids.data(), int(ids.size()));
	return points;
}

// Returns the error number for showError, or 0 when the form may be sent. The tests run in a fixed
// order and the first failure wins, so one message shows at a time: different passwords give 1000
// even if the e-mail is empty too.
int KestraStateLogin::RegistrationError(const char* name, const char* password, const char* confirm,
                                        const char* email)
{
	if (!name[0])
		return 46;
	if (!CheckInput(name) || !CheckInput(password) || !CheckInput(confirm))
		return 1003;
	if (!password[0] || !confirm[0])
		return 1004;
	if (std::strcmp(password, confirm) != 0)
		return 1000;
	if (!email[0])
		return 54;
	if (!CheckEmail(email))
		return 55;
	return 0;
}

// Gives the first slot with this code: DE is 2, EN is 0. A null or unknown code falls back to 0,
// so the result is a valid index in any case.
int KestraStateLogin::getLangIndexFromServer(const char* code)
{
	for (int i = 0; code && i < 6; ++i)
		if (std::strcmp(kLanguageCodes[i], code) == 0)
			return i;
	return 0;
}

// Copies an element's content, cut to the buffer. Null xml or a missing element writes an empty
// text, so a reused buffer does not keep its old value; without a buffer or capacity nothing is
// written.
void KestraStateLogin::getXMLContent(char* out, int capacity, const char* xml, const char* name)
{
	if (!out || capacity <= 0)
		return;
	copyText(out, capacity, xml ? xmlContent(xml, name).c_str() : "");
}
