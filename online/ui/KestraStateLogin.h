// The first online screen: login, registration, forgotten password and the terms of use, and after a login
// the chain of requests that prepares the session before the chat logs in and the main menu opens.
#ifndef KESTRA_STATE_LOGIN_H
#define KESTRA_STATE_LOGIN_H

#include "CKestra.h"
#include "KestraPageText.h"
#include "KestraState.h"

#include <initializer_list>
#include <memory>

class KestraMenu;
struct TrophyInfo;

class KestraStateLogin : public KestraState
{
public:
	enum SubState
	{
		kSubNone = 0,
		kSubLogin = 1,
		kSubRegister = 2,
		kSubForget = 3,
		kSubWaiting = 4,
		kSubProtocol = 5,
		kSubMessage = 6
	};
	enum Item
	{
		kLoginItem = 256,
		kForgetItem = 257,
		kCreateItem = 258,
		kNameItem = 259,
		kPasswordItem = 260,
		kRememberItem = 261,
		kRegisterOkItem = 512,
		kRegisterNameItem = 513,
		kRegisterEmailItem = 514,
		kRegisterPasswordItem = 515,
		kRegisterConfirmItem = 516,
		kEmailFlagItem = 517,
		kAgreeItem = 518,
		kAcceptItem = 519,
		kForgetNameItem = 768
	};
	static constexpr int kNameBytes = 16;
	static constexpr int kEmailBytes = 128;
	//! The visible height of the terms text, and the height at which a flick stops short of its end.
	static constexpr int kTermsViewHeight = 160;
	static constexpr int kTermsFlickStop = 188;

	explicit KestraStateLogin(KestraStateHandler* handler);
	~KestraStateLogin() override;

	void SetSubState(int subState);
	void SetEmailFlag(bool flag);
	void SetRememberMe(bool remember);
	void SaveProfile();
	void LoadProfile();
	void SendCreate();

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int function, char* data, int length) override;
	void OnRequestFailure(int function, int code) override;
	void OnChatConnected() override;
	void OnChatDisconnect(int code) override;
	bool HandleEvent(kestra::_event event) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kLogin; }
	bool IsProcess() override { return m_subState == kSubWaiting; }

	int GetSubState() const { return m_subState; }
	int GetErrorCode() const { return m_errorCode; }
	const char* GetName() const { return m_name; }
	const char* GetPassword() const { return m_password; }
	bool IsTermsNeeded() const { return m_termsNeeded; }
	int GetScrollOffset() const { return m_scrollOffset; }
	int GetTextHeight() const { return m_textHeight; }
	KestraMenu* GetPageMenu(int subState) const;
	CKestraMessageBox* GetMessageBox() const { return m_messageBox.get(); }

	//! Awards the trophies that the offline record of the logged-in account holds; the sum of their points
	//! when the award was sent, else -1. The list is released and set to null in every case.
	static int UploadTrophyData(TrophyInfo*& list, int count);
	//! The error code of the first registration check that fails, in the order the page checks them; 0 when
	//! every check passes.
	static int RegistrationError(const char* name, const char* password, const char* confirm, const char* email);
	//! The language slot (0 to 5) of a service language code; 0 when none matches.
	static int getLangIndexFromServer(const char* code);
	//! Copies the content of the first element name of xml into out, at most capacity - 1 characters, and
	//! terminates it; out is left empty when the element is missing.
	static void getXMLContent(char* out, int capacity, const char* xml, const char* name);
	//! The advertising answer's first item into ad's texts (each cut to its field, between characters) and
	//! numbers (0 when missing or longer than kNumberDigits).
	static void ReadAdvertisingText(const char* data, int length, CKestra::Advertising& ad);
	static constexpr size_t kNumberDigits = 9;

private:
	void buildLoginMenu();
	void buildRegisterMenu();
	void buildForgetMenu();
	void buildTermsMenu();
	void showAgreed(bool agreed);
	void showError(int code);
	void sendLogin();
	void startLoginChain(const char* data, int length);
	void loginChat();
	void readAdvertising(const char* data, int length);
	void readAdvertisingAttachment(const char* data, int length);
	void readAvatar(const char* data, int length);
	void readUserInfo();
	void readTrophyList(const char* data, int length);
	void readTerms(const char* data, int length);
	void writeTermsDate();
	void clampScroll();
	int acceptFrame(int base) const;
	bool handleTermsEvent(const kestra::_event& event);
	bool handleMessageEvent(const kestra::_event& event);
	void pushEdit(int title, char* buffer, bool hidden, unsigned limit);
	void paintLoginPage();
	void paintRegisterPage();
	void paintForgetPage();
	void paintTermsPage();
	void paintPage(int subState);
	void paintFrames(std::initializer_list<int> frames);

	char m_name[kNameBytes] = {};
	char m_password[kNameBytes] = {};
	char m_confirm[kNameBytes] = {};
	char m_email[kEmailBytes] = {};
	bool m_emailFlag = false;
	int m_timeStamp = 0;
	std::unique_ptr<KestraMenu> m_loginMenu;
	std::unique_ptr<KestraMenu> m_registerMenu;
	std::unique_ptr<KestraMenu> m_forgetMenu;
	std::unique_ptr<KestraMenu> m_confirmMenu;
	std::unique_ptr<KestraMenu> m_termsMenu;
	bool m_askToLogin = false;
	//! The login under way follows a registration: the profile opens over the main menu.
	bool m_afterRegistration = false;
	bool m_passwordSent = false;
	int m_errorCode = 0;
	int m_subState = kSubNone;
	int m_previousSubState = kSubNone;
	int m_trophyCount = 0;
	TrophyInfo* m_trophyList = nullptr;
	int m_requestTime = -1;
	bool m_termsAgreed = false;
	KestraPageText m_termsText;
	std::unique_ptr<char[]> m_termsDate;
	bool m_termsNeeded = false;
	int m_textHeight = 0;
	int m_thumbSize = 0;
	int m_thumbPosition = 0;
	bool m_thumbDragged = false;
	int m_scrollOffset = 0;
	int m_previousOffset = 0;
	int m_lastTouchY = 0;
	bool m_textDragged = false;
	int m_velocity = 0;
};

//! The country sent with a registration; "US" when nothing set it before.
extern char kestra_country[3];

#endif
