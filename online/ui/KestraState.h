// The base of every online screen: observer of the shared SDK components while on top, its back and go
// buttons, and the utilities several screens share.
#ifndef KESTRA_STATE_H
#define KESTRA_STATE_H

#include "KestraOvrinObserver.h"
#include "KestraTouchEvent.h"

#include <functional>
#include <memory>
#include <vector>

class CKestraMessageBox;
class KestraMenu;
class KestraStateHandler;

namespace kestra
{
class CGLImage;
class OvrinChat;
class OvrinLogin;
class OvrinMessage;
class OvrinUser;
class OvrinUserFriend;
} // namespace kestra

class KestraState : public kestra::OvrinObserver
{
public:
	//! Screen ids returned by State().
	enum Id
	{
		kProfile = 1,
		kFriends = 2,
		kMenu = 3,
		kLogin = 4,
		kChat = 6,
		kEdit = 7,
		kMessage = 8,
		kTrophy = 9,
		kChatInvitation = 10,
		kDisconnect = 11
	};
	static constexpr int kBackItem = 0;
	static constexpr int kGoItem = 1;
	static constexpr int kKeepAliveFunction = 16;
	static constexpr int kNetworkErrorCode = -2;
	static constexpr int kTimeoutCode = 41;

	//! The first screen creates the shared SDK components; cancelRunning cancels the requests still running.
	KestraState(KestraStateHandler* handler, bool cancelRunning);
	//! The last screen releases the SDK components and logs out of chat.
	virtual ~KestraState();
	KestraState(const KestraState&) = delete;
	KestraState& operator=(const KestraState&) = delete;

	// kestra::OvrinObserver
	void OnMenuItemClicked(int id) override;
	void OnNetworkError() override;
	void OnRequestTimeout(int function) override;
	void OnRequestSuccess(int function, char* data, int length) override;
	void OnRequestFailure(int function, int code) override;
	void OnChatConnected() override {}
	void OnChatDisconnect(int code) override;
	void OnChatRoster(const char*, const char*, const char*, int) override {}
	void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
	void OnChatSession(char*) override {}
	void OnChatMessage(char*, char*) override {}
	void OnChatAddBuddy(const char*) override {}
	void OnChatRemoveBuddy(const char*) override {}
	void OnChatBuddyRequest(const char*, const char*) override {}
	void OnChatRoomInvitation(const char* room, const char* from, const char* reason, const char* password,
	                          const char* invitorName) override;
	void OnChatRoomMessage(const char* room, const char* from, const char* text) override;
	void OnChatRoomFound(const char*, const char*) override {}
	void OnChatRoomPresence(const char* room, const char* from, int presence) override;
	void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
	void OnChatRoomConfigResult(const char*, bool) override {}

	//! The base menu's; true when it consumed the event.
	virtual bool HandleEvent(kestra::_event event);
	//! Called when the screen is on top again after a pop with switch.
	virtual void SwitchState() = 0;
	virtual void Paint();
	//! Polls the SDK components, counts the frame and updates the base menu.
	virtual void UpdateAnimation();
	virtual int State() = 0;
	//! True while the screen waits for an answer.
	virtual bool IsProcess() = 0;
	virtual void PaintLoading();
	//! An avatar (64 x 64 pixels) scaled to w x h when both are positive; the waiting animation without image.
	virtual void PaintAvatar(kestra::CGLImage* image, int x, int y, int w, int h);
	//! Cancels the running requests of the message, user and friend components.
	virtual void CancelRequest();

	//! Makes this screen the observer of every SDK component.
	void RegisterOnlineObject();
	void EnableGo(bool enable);
	const char* GetErrorString(int code) const;

	//! The first of count entries that wanted holds for, those in `shown` (on screen) before the others; -1
	//! when there is none. Screens decode their pictures in this order, a frame's budget at a time.
	static int FirstWanted(int count, const std::vector<int>& shown, const std::function<bool(int)>& wanted);
	static bool CheckInput(const char* text);
	static bool CheckEmail(const char* text);
	static const char* IndexToCountry(int index);
	static int CountryToIndex(const char* code);
	//! Reads the whole file of the local cache (in its own folder, KestraCacheFolder) into a new[] buffer. Names
	//! must be plain file names.
	static bool LoadFileFromLocal(const char* name, char*& data, int& length);
	//! Puts the bytes in the local cache under `name`, creating the cache's folder when it is missing.
	static bool SaveFileToLocal(const char* name, const char* data, int length);
	//! The cached picture of avatar `id`; a null image for an empty id, null when the cache has no picture of
	//! it that decodes.
	static kestra::CGLImage* LoadPicFromLocal(const char* id);
	static bool SavePicToLocal(const char* id, const char* data, int length);
	//! The picture of an avatar answer (Base64 after its status byte), kept in the local cache under `id` when
	//! it decodes; null when the answer holds no Base64.
	static kestra::CGLImage* ReadAvatarAnswer(const char* data, int length, const char* id);
	//! True for a plain file name of ASCII letters, digits, '-', '_', '.', '@' and spaces, neither "." nor
	//! holding "..".
	static bool IsSafeFileName(const char* name);

	static kestra::OvrinLogin* m_gl_login;
	static kestra::OvrinMessage* m_gl_message;
	static kestra::OvrinUser* m_gl_user;
	static kestra::OvrinUserFriend* m_gl_userFriend;
	static kestra::OvrinChat* m_gl_chat;
	static int m_instanceCount;
	static int m_frameCount;
	static int m_iKeepFailedCount;
	static bool m_bLoginFromOtherPlace;
	static bool m_bAutoLogin;

protected:
	static bool componentsExist() { return m_gl_login != nullptr; }
	KestraMenu* baseMenu() const { return m_menu.get(); }

	KestraStateHandler* m_handler;
	std::unique_ptr<KestraMenu> m_menu;
	std::unique_ptr<CKestraMessageBox> m_messageBox;

private:
	static bool isSafeNameCharacter(char c);
	void buildBaseMenu();
	static void createComponents();
	static void releaseComponents();
};

#endif
