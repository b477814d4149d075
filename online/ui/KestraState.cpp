// The online screens' common behaviour: the shared SDK components, back and go, failure counting, the
// forwarding of room events to the chat screen, and the shared utilities.
#include "KestraState.h"

#include "CGLImage.h"
#include "CKestra.h"
#include "CKestraASprite.h"
#include "CKestraGraphics.h"
#include "CKestraMessageBox.h"
#include "KestraBase64.h"
#include "KestraCacheFolder.h"
#include "KestraMenu.h"
#include "KestraPictureCache.h"
#include "KestraSaveFiles.h"
#include "KestraStateChatInvitation.h"
#include "KestraStateDisconnect.h"
#include "KestraOvrinApi.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinLogin.h"
#include "KestraOvrinMessage.h"
#include "KestraOvrinPayload.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "KestraStateHandler.h"
#include "OvrinEdition.h"
#include "OvrinFileTable.h"
#include "OvrinHost.h"
#include "StringManager.h"

#include <gloox/client.h>

#include <cstring>
#include <string>

// Holds the SDK components in statics shared by the online screens: the first screen built creates
// them, and the last one destroyed deletes them. A screen registers itself as their observer when
// it is built, so answers go to it until another registers. UpdateAnimation polls the components
// once a frame. Failed keep-alives and network errors raise one shared counter, and at three a
// connection-lost screen is handed to CKestra. The static helpers check names and texts, and they
// read and write pictures and small files in the local cache.
kestra::OvrinLogin* KestraState::m_gl_login = nullptr;
kestra::OvrinMessage* KestraState::m_gl_message = nullptr;
kestra::OvrinUser* KestraState::m_gl_user = nullptr;
kestra::OvrinUserFriend* KestraState::m_gl_userFriend = nullptr;
kestra::OvrinChat* KestraState::m_gl_chat = nullptr;
int KestraState::m_instanceCount = 0;
int KestraState::m_frameCount = 0;
int KestraState::m_iKeepFailedCount = 0;
bool KestraState::m_bLoginFromOtherPlace = false;
bool KestraState::m_bAutoLogin = false;

namespace
{
// The position is the country's index plus one, as IndexToCountry and CountryToIndex use it.
// Inserting or reordering entries changes what an index already handed out means, and the first
// entry doubles as the fallback.
const char* const kCountries[] = {
    "US", "AR", "AU", "AT", "BE", "BW", "BR", "BG", "CF", "CM", "CA", "CL", "CO", "HR", "CZ", "DK", "DO",
    "FI", "FR", "EC", "EG", "SV", "EE", "DE", "GR", "GT", "GN", "HN", "HK", "HU", "IN", "ID", "IE", "IT",
    "CI", "JM", "JP", "JO", "KE", "LV", "LI", "LT", "LU", "MO", "MK", "MG", "MY", "ML", "MT", "MU", "MX",
    "MD", "ME", "NL", "NZ", "NI", "NE", "NO", "PA", "PY", "PE", "PH", "PL", "PT", "PR", "RO", "RU", "AS",
    "SN", "SG", "ZA", "ES", "SI", "SE", "CH", "TW", "TH", "TR", "AE", "GB", "UY", "VG", "VE"};
const int kCountryCount = int(sizeof kCountries / sizeof kCountries[0]);

struct ErrorText
{
	int code;
	int text;
};
// Pairs of an error code and a string number. GetErrorString looks through the whole table, so of
// two entries with one code the later would win.
const ErrorText kErrorTexts[] = {
    {41, 137},  {46, 138},  {47, 139},  {48, 141},  {49, 142},    {54, 184},    {55, 18},
    {60, 144},  {62, 145},  {63, 146},  {65, 147},  {67, 176},    {69, 185},    {70, 207},
    {93, 217},  {97, 17},   {1000, 149}, {1001, 154}, {1002, 155}, {1003, 190}, {1004, 140},
    {1005, 244}};
const int kUnknownErrorText = 136;

const int kKeepAliveFailuresBeforeDisconnect = 3;
const int kAvatarSize = 64;
const int kLoadingFrames = 12;
const int kAvatarWaitingFrames = 8;

bool isWordCharacter(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

//! Reads the whole file the SDK's file layer opens as `name` into a new[] buffer.
bool readWholeFile(const std::string& name, char*& data, int& length)
{
	const int handle = kestra::OV_API_FILE_OPEN(name.c_str(), "rb");
	if (!handle)
		return false;
	const long size = kestra::OV_API_FILE_GET_LENGTH(handle);
	// The length is handed out as an int, so a file larger than an int can hold is refused before
	// anything is allocated.
	if (size < 0 || size > 0x7FFFFFFF)
	{
		kestra::OV_API_FILE_CLOSE(handle);
		return false;
	}
	// One byte more than the file, for a terminator that the reported length does not count; the
	// caller may read the buffer as a C string.
	char* buffer = new char[size_t(size) + 1];
	const size_t got = kestra::OV_API_FILE_READ(buffer, 1, size_t(size), handle);
	kestra::OV_API_FILE_CLOSE(handle);
	// A short read counts as a failure. The caller's data and length are set only on success, so
	// there is nothing to free after false.
	if (got != size_t(size))
	{
		delete[] buffer;
		return false;
	}
	buffer[size] = '\0';
	data = buffer;
	length = int(size);
	return true;
}
} // namespace

KestraState::KestraState(KestraStateHandler* handler, bool cancelRunning) : m_handler(handler)
{
	buildBaseMenu();
	if (m_instanceCount == 0)
		createComponents();
	// Login and chat are left running; just the three request components are cancelled.
	if (cancelRunning && componentsExist())
	{
		m_gl_message->Cancel();
		m_gl_user->Cancel();
		m_gl_userFriend->Cancel();
	}
	// The newest screen takes over the answers here, before it has been pushed.
	RegisterOnlineObject();
	// The frame count is shared, so building a screen restarts the animations that are counted by
	// it.
	m_frameCount = 0;
	++m_instanceCount;
}

KestraState::~KestraState()
{
	// The menu and the message box go by hand, before the components, because members would
	// otherwise outlive the body of the destructor.
	m_menu.reset();
	m_messageBox.reset();
	if (--m_instanceCount == 0)
		releaseComponents();
}

void KestraState::createComponents()
{
	// Intended: wrong result: the network failures counted in an earlier visit to the online screens counted in the next, whose
	// first failure then declared the connection lost.
	m_iKeepFailedCount = 0;
	m_gl_login = new kestra::OvrinLogin;
	m_gl_message = new kestra::OvrinMessage;
	m_gl_user = new kestra::OvrinUser;
	m_gl_userFriend = new kestra::OvrinUserFriend;
	m_gl_chat = new kestra::OvrinChat;
}

void KestraState::releaseComponents()
{
	delete m_gl_message;
	delete m_gl_login;
	delete m_gl_user;
	delete m_gl_userFriend;
	// Chat is logged out while its object still exists. The other deletes need no test, since
	// deleting null does nothing.
	if (m_gl_chat)
		m_gl_chat->Logout();
	delete m_gl_chat;
	// The pointers are cleared because componentsExist and other screens test them for null; a
	// stale one would be used after its object is gone.
	m_gl_message = nullptr;
	m_gl_login = nullptr;
	m_gl_user = nullptr;
	m_gl_userFriend = nullptr;
	m_gl_chat = nullptr;
}

void KestraState::buildBaseMenu()
{
	m_menu.reset(new KestraMenu(0, 0));
	kestra::CKestraASprite* sprite = m_handler ? m_handler->GetASprite(0) : nullptr;
	const int backFrame = 8;
	const int goFrame = 10;
	// Without a handler or sprite the touch areas have no size, but the items still exist, so
	// EnableGo and derived screens find them.
	const int backW = sprite ? sprite->GetFrameWidth(backFrame) : 0;
	const int backH = sprite ? sprite->GetFrameHeight(backFrame) : 0;
	const int goW = sprite ? sprite->GetFrameWidth(goFrame) : 0;
	const int goH = sprite ? sprite->GetFrameHeight(goFrame) : 0;
	const int language = -1;

	m_menu->AddMenuItem(this, kBackItem, kestra::GetString(0, language), kestra::MakeTouchRect(12, 251, backW, backH));
	KestraMenuItem* back = m_menu->GetItemById(kBackItem);
	back->SetFont(3, -1);
	back->SetPic(0, backFrame, 0, 0);
	// The pressed picture is the frame right after the normal one, 9 for back and 11 for go.
	back->SetSelPic(0, backFrame + 1, 0, 0);
	back->SetTitlePos(backW, 0, 24, 0);

	m_menu->AddMenuItem(this, kGoItem, kestra::GetString(3, language), kestra::MakeTouchRect(406, 251, goW, goH));
	KestraMenuItem* go = m_menu->GetItemById(kGoItem);
	go->SetFont(3, -1);
	go->SetPic(0, goFrame, 0, 0);
	go->SetSelPic(0, goFrame + 1, 0, 0);
	go->SetTitlePos(goW / 2, -3, 33, 0);
}

void KestraState::RegisterOnlineObject()
{
	if (!componentsExist())
		return;
	m_gl_login->RegisterObserver(this);
	m_gl_message->RegisterObserver(this);
	m_gl_userFriend->RegisterObserver(this);
	m_gl_user->RegisterObserver(this);
	m_gl_chat->RegisterObserver(this);
	// Chat is registered twice because room events go through an observer of their own; without
	// this call invitations and room messages would not follow the screen.
	m_gl_chat->RegisterRoomObserver(this);
}

void KestraState::CancelRequest()
{
	if (!componentsExist())
		return;
	m_gl_message->Cancel();
	m_gl_user->Cancel();
	m_gl_userFriend->Cancel();
}

void KestraState::OnMenuItemClicked(int id)
{
	// The base handles back alone; a click on go has no effect unless a screen overrides this.
	if (id == kBackItem)
		m_handler->PopKestraState(true);
}

void KestraState::OnNetworkError()
{
	// The network code passes the filter of OnRequestFailure whatever the function is, so 0 serves
	// here.
	OnRequestFailure(0, kNetworkErrorCode);
}

void KestraState::OnRequestTimeout(int function)
{
	OnRequestFailure(function, kTimeoutCode);
}

void KestraState::OnRequestSuccess(int function, char*, int)
{
	// Just a keep-alive answer clears the counter; the success of another request leaves it as it
	// is.
	if (function == kKeepAliveFunction)
		m_iKeepFailedCount = 0;
}

void KestraState::OnRequestFailure(int function, int code)
{
	// Above two a connection-lost screen is already on its way.
	if (m_iKeepFailedCount >= kKeepAliveFailuresBeforeDisconnect || State() == kLogin)
		return;
	// Network errors count for every function, other codes for the keep-alive alone. A timeout
	// (41) of function 61 is ignored here, while one of function 16 counts.
	if (code != kNetworkErrorCode && function != kKeepAliveFunction)
		return;
	++m_iKeepFailedCount;
	kestra::OV_DEBUG_OUT("[KestraState] Keep Alive Failed Count----------- %d\n", m_iKeepFailedCount);
	if (m_iKeepFailedCount < kKeepAliveFailuresBeforeDisconnect)
		return;
	// An edit screen on top is closed first, so that the notice does not come up over a half-typed
	// text.
	KestraState* top = m_handler->GetCurState();
	if (top && top->State() == kEdit)
		m_handler->PopKestraState(false);
	// The pop may have changed the top screen, so it is asked for again before it is tested and
	// passed on.
	top = m_handler->GetCurState();
	// Intended: crash: a loss declared while the notice shows queued a second one, which painted the freed first.
	const bool noticeShown = top && top->State() == kDisconnect;
	if (CKestra* host = CKestra::Instance(); host && !host->GetPendingDisconnect() && !noticeShown)
		host->SetPendingDisconnect(new KestraStateDisconnect(m_handler, top));
}

void KestraState::OnChatDisconnect(int)
{
	if (m_gl_chat && m_gl_chat->GetClient() && m_gl_chat->GetClient()->streamError() == gloox::StreamErrorConflict)
		m_bLoginFromOtherPlace = true;
	// One below the limit, so the call that follows raises the counter from 2 to 3 and declares
	// the loss at once instead of waiting for more failures.
	m_iKeepFailedCount = kKeepAliveFailuresBeforeDisconnect - 1;
	OnRequestFailure(kKeepAliveFunction, 0);
}

void KestraState::OnChatRoomInvitation(const char* room, const char* from, const char* reason, const char* password,
                                       const char* invitorName)
{
	const std::string roomDomain = m_gl_chat ? m_gl_chat->GetRoomDomain() : std::string();
	const std::string name = KestraStateChatInvitation::ShownName(invitorName, from, roomDomain);
	kestra::OV_DEBUG_OUT("[KestraState] Receive Chat Room Invitation!\n");
	kestra::OV_DEBUG_OUT("[KestraState] Room    : %s\n", room ? room : "");
	kestra::OV_DEBUG_OUT("[KestraState] Invitor : %s\n", name.c_str());
	kestra::OV_DEBUG_OUT("[KestraState] Reason  : %s\n", reason ? reason : "");
	kestra::OV_DEBUG_OUT("[KestraState] Password: %s\n", password ? password : "");
	CKestra* host = CKestra::Instance();
	KestraState* top = m_handler->GetCurState();
	// Invitations that arrive while the login screen is on top are dropped.
	if (!host || !top || top->State() == kLogin)
		return;
	if (top->State() == kEdit)
		m_handler->PopKestraState(false);
	// A pop-up still pending takes further invitations as well, so several in a row share one
	// screen.
	KestraStateChatInvitation* popup = host->GetPendingInvitation();
	if (!popup)
	{
		popup = new KestraStateChatInvitation(m_handler, this);
		host->SetPendingInvitation(popup);
		// The pop-up made itself the observer while it was built; this screen still is on top.
		RegisterOnlineObject();
	}
	popup->PushInvitation(room, name.c_str(), reason, from);
}

void KestraState::OnChatRoomMessage(const char* room, const char* from, const char* text)
{
	CKestra* host = CKestra::Instance();
	KestraState* chat = host ? host->GetChatState() : nullptr;
	// The test against this keeps a chat screen that ends up in the base version from calling
	// itself without end.
	if (chat && chat != this)
		chat->OnChatRoomMessage(room, from, text);
}

void KestraState::OnChatRoomPresence(const char* room, const char* from, int presence)
{
	CKestra* host = CKestra::Instance();
	KestraState* chat = host ? host->GetChatState() : nullptr;
	if (chat && chat != this)
		chat->OnChatRoomPresence(room, from, presence);
}

bool KestraState::HandleEvent(kestra::_event event)
{
	return m_menu && m_menu->HandleEvent(event);
}

void KestraState::Paint()
{
	if (m_menu)
		m_menu->Repaint(m_handler);
}

void KestraState::UpdateAnimation()
{
	if (componentsExist())
	{
		m_gl_login->Update();
		m_gl_message->Update();
		m_gl_userFriend->Update();
		m_gl_user->Update();
		m_gl_chat->Update();
	}
	// Counted once per frame by the screen being updated; the loading, avatar and caret animations
	// take their frames from it.
	++m_frameCount;
	if (m_menu)
		m_menu->Update();
}

void KestraState::PaintLoading()
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	if (!g || !sprite)
		return;
	g->EndDraw2D();
	g->BeginDraw2D(320, 480);
	g->m_tintImages = true;
	g->m_color = 0x88F08008;
	sprite->PaintFrame(g, 195, 0, 0, 0);
	// The three colours differ in their top byte alone, which rises, so the last of the three
	// frames stands out and the two before it trail.
	const unsigned colours[] = {0x99F08008, 0xCCF08008, 0xFFF08008};
	for (int i = 0; i < 3; ++i)
	{
		g->m_color = colours[i];
		// The frames wrap within 196 to 207: at frame count 11 the three painted are 207, 196 and
		// 197.
		sprite->PaintFrame(g, 196 + (m_frameCount + i) % kLoadingFrames, 0, 0, 0);
	}
	// Switched off again, or whatever is painted next would be tinted too.
	g->m_tintImages = false;
}

void KestraState::PaintAvatar(kestra::CGLImage* image, int x, int y, int w, int h)
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	if (!g)
		return;
	const bool scaled = w > 0 && h > 0;
	// The factor is relative to 64 pixels: a 50 x 50 avatar is scaled by 0.78125. The matching
	// EndScale below depends on the same condition.
	if (scaled)
		g->BeginScale(float(w) / kAvatarSize, float(h) / kAvatarSize, x, y);
	// No image at all means the answer is still awaited, and the animation runs. An image object
	// that is null means there is no picture, and a fixed frame stands in for it.
	if (!image)
	{
		if (sprite)
			sprite->PaintFrame(g, 232 + m_frameCount % kAvatarWaitingFrames, x, y, 0);
	}
	else if (image->IsNull())
	{
		if (sprite)
			sprite->PaintFrame(g, 224, x, y, 0);
	}
	else
		// Pictures keep their rows bottom up: the vertical mirror shows them upright.
		g->DrawRegion(image, 0, 0, kAvatarSize, kAvatarSize, 1, x, y, 0);
	if (scaled)
		g->EndScale();
}

void KestraState::EnableGo(bool enable)
{
	if (KestraMenuItem* go = m_menu ? m_menu->GetItemById(kGoItem) : nullptr)
		go->SetVisible(enable);
}

const char* KestraState::GetErrorString(int code) const
{
	int text = kUnknownErrorText;
	for (const ErrorText& entry : kErrorTexts)
		if (entry.code == code)
			text = entry.text;
	return kestra::GetString(text, -1);
}

int KestraState::FirstWanted(int count, const std::vector<int>& shown, const std::function<bool(int)>& wanted)
{
	// Indices outside the count are skipped, so a shown list made before the entries changed does
	// no harm. With 5 entries, {2, 3} shown and 1 and 3 wanted, the result is 3.
	for (const int i : shown)
		if (i >= 0 && i < count && wanted(i))
			return i;
	for (int i = 0; i < count; ++i)
		if (wanted(i))
			return i;
	return -1;
}

bool KestraState::CheckInput(const char* text)
{
	// Null and empty text pass, so a caller that needs some input must test for that itself.
	for (const char* p = text; p && *p; ++p)
		if (!isWordCharacter(*p))
			return false;
	return true;
}

bool KestraState::CheckEmail(const char* text)
{
	return !text || !std::strchr(text, ' ');
}

const char* KestraState::IndexToCountry(int index)
{
	// Indices start at 1: 1 gives "US", 2 gives "AR", and 0 or anything past the table gives an
	// empty string.
	return index >= 1 && index <= kCountryCount ? kCountries[index - 1] : "";
}

int KestraState::CountryToIndex(const char* code)
{
	for (int i = 0; code && i < kCountryCount; ++i)
		if (std::strcmp(kCountries[i], code) == 0)
			return i + 1;
	// Null and unknown codes fall back to the first country. The comparison minds case, so "us"
	// arrives here as well, with the same result.
	return 1;
}

//! The characters of the service's avatar ids ("s5-2009-05-01 10@20@30"), of icon names and of file types.
bool KestraState::isSafeNameCharacter(char c)
{
	return isWordCharacter(c) || c == '-' || c == '.' || c == '@' || c == ' ';
}

// Intended: unsafe input: a name from the service (an avatar id) holding ".." or a separator read and wrote files outside the application folder; such names are refused.
// Intended: unsafe input: a name holding a right-to-left override, invalid UTF-8 or any byte but ASCII letters, digits and "-_.@ " made such a file in the user's folder; such names are refused.
bool KestraState::IsSafeFileName(const char* name)
{
	// Null and empty are ruled out first because the string calls after them need a real string.
	// Two dots are refused anywhere, even in "a..b"; a separator fails the character test below.
	if (!name || !*name || std::strcmp(name, ".") == 0 || std::strstr(name, ".."))
		return false;
	for (const char* p = name; *p; ++p)
		if (!isSafeNameCharacter(*p))
			return false;
	return true;
}

bool KestraState::LoadFileFromLocal(const char* name, char*& data, int& length)
{
	if (IsSafeFileName(name))
	{
		// Reading asks whether the folder is usable and does not create it; SaveFileToLocal does
		// that.
		if (KestraCacheFolder::IsUsable() && readWholeFile(KestraCacheFolder::FileName(name), data, length))
			return true;
		// A date an earlier version kept in the application folder still holds: read there, never written or
		// removed there.
		if (KestraSaveFiles::IsTermsDateName(name) && readWholeFile(std::string("/") + name, data, length))
			return true;
	}
	kestra::OV_DEBUG_OUT("LoadFile(), Error creating file %s \n", name ? name : "");
	return false;
}

bool KestraState::SaveFileToLocal(const char* name, const char* data, int length)
{
	// Empty data is refused, so an existing file is not replaced by an empty one.
	if (!data || length <= 0)
	{
		kestra::OV_DEBUG_OUT("[KestraState]SaveFile(), Error data!\n");
		return false;
	}
	// Built before the name is checked so that the report of a refused name can give the path it
	// would have had.
	const std::string file = KestraCacheFolder::FileName(name ? name : "");
	if (!IsSafeFileName(name))
	{
		kestra::OV_DEBUG_OUT("[KestraState]SaveFile(), Error creating file %s \n", name ? name : "");
		OvrinFileTable::ReportNotSaved(OvrinHost::CurrentPath(file.c_str()), EINVAL);
		return false;
	}
	// Written as a save is (OvrinFileTable::Replace, which says a failure in the log), never through a link nor
	// half; not at all when the cache's folder cannot be had, which is said once.
	if (!KestraCacheFolder::MakeUsable() || !OvrinEdition::Kestra().files.Replace(file.c_str(), data, size_t(length)))
	{
		kestra::OV_DEBUG_OUT("[KestraState]SaveFile(), Error creating file %s \n", name);
		return false;
	}
	return true;
}

kestra::CGLImage* KestraState::LoadPicFromLocal(const char* id)
{
	// An empty id yields a null image rather than null, which PaintAvatar shows as "no picture"
	// instead of waiting.
	if (!id || !*id)
		return new kestra::CGLImage();
	return KestraPictureCache::Load(std::string(id) + ".png");
}

kestra::CGLImage* KestraState::ReadAvatarAnswer(const char* data, int length, const char* id)
{
	char* bytes = nullptr;
	int count = 0;
	kestra::CGLImage* image = nullptr;
	// The status byte is skipped, so an answer of length 1 has no picture in it. With an id the
	// picture is decoded and stored; without one it is just decoded.
	if (data && length > 1 && base64_decode(data + 1, length - 1, bytes, count) && count > 0)
		image = id ? KestraPictureCache::DecodeAndStore(std::string(id) + ".png", bytes, count)
		           : KestraPictureCache::Decode(bytes, count);
	// Reached on every path, also when decoding failed and bytes may still be null.
	delete[] bytes;
	return image;
}

bool KestraState::SavePicToLocal(const char* id, const char* data, int length)
{
	// Tested here because building a std::string from null is undefined; other bad names are
	// refused in SaveFileToLocal.
	if (!id)
	{
		kestra::OV_DEBUG_OUT("[KestraState] Save pic failed, for invalid data!\n");
		return false;
	}
	return SaveFileToLocal((std::string(id) + ".png").c_str(), data, length);
}
