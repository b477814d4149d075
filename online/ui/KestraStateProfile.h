// The logged-in user's profile: avatar, country, user name, password and e-mail with its flag. Changes are
// collected on the screen and sent, one request after the other, when the user confirms; the avatar and
// country pages choose in a paged grid that is dragged, flicked or stepped with arrows and snaps to a page.
#ifndef KESTRA_STATE_PROFILE_H
#define KESTRA_STATE_PROFILE_H

#include "KestraState.h"
#include "KestraTouchRect.h"

#include <memory>
#include <string>
#include <vector>

class KestraMenu;

namespace kestra
{
class CGLImage;
class CKestraFont;
} // namespace kestra

class KestraStateProfile : public KestraState
{
public:
	enum Page
	{
		kMain = 1,
		kSelAvatar = 2,
		kSelCountry = 3,
		kChangePwd = 4,
		kWaiting = 7,
		kBox = 8
	};
	enum Item
	{
		kAvatarItem = 2560,
		kCountryItem = 2561,
		kNameItem = 2562,
		kEmailItem = 2563,
		kPasswordItem = 2564,
		kEmailFlagItem = 2565,
		kOldPasswordItem = 2567,
		kNewPasswordItem = 2568,
		kConfirmPasswordItem = 2569,
		kSubmitItem = 2571
	};
	static constexpr int kNameBytes = 16;
	static constexpr int kEmailBytes = 128;
	static constexpr int kAvatarIdBytes = 32;
	static constexpr int kCountryCount = 83;

	//! The paged grid of the avatar and country pages.
	struct Grid
	{
		int offset = 0, previousOffset = 0;
		int selection = 0;
		int x = 0, y = 0, viewWidth = 0, pageWidth = 0, totalWidth = 0;
		int cellCount = 0, cellSize = 0, cellGap = 0;
		int lastX = 0;
		bool dragging = false, moved = false;
		int pageCount = 0, page = 0;
		int dotsX = 0, dotsY = 0;
		int stillFrames = 0, velocity = 0;
		int cellsPerPage = 0;
		float flyX = 0, flyY = 0, flyDistanceX = 0, flyDistanceY = 0;
		bool flying = false;
		int picked = -1;
		float flyScale = 0;
		bool popIn = false;
		float baseScale = 1;
		bool leftPressed = false, rightPressed = false, pressedInCell = false;
	};

	explicit KestraStateProfile(KestraStateHandler* handler);
	~KestraStateProfile() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int function, char* data, int length) override;
	void OnRequestFailure(int function, int code) override;
	void OnChatConnected() override;
	bool HandleEvent(kestra::_event event) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kProfile; }
	bool IsProcess() override { return m_state == kWaiting; }

	void SetEmailFlag(bool flag);
	//! The first failing input check's error code, 0 when everything may be sent.
	int CheckProfile() const;
	void InitSelAvatarData();
	void InitSelCountryData();
	void PageUp();
	void PageDown();

	int GetPage() const { return m_state; }
	int GetReturnPage() const { return m_returnState; }
	const Grid& GetGrid() const { return m_grid; }
	int GetPendingCountry() const { return m_pendingCountry; }
	int GetPendingAvatar() const { return m_pendingAvatarIndex; }
	bool GetEmailFlag() const { return m_emailFlag; }
	char* GetNameBuffer() { return m_userName; }
	char* GetEmailBuffer() { return m_email; }
	char* GetOldPassword() { return m_oldPassword; }
	char* GetNewPassword() { return m_newPassword; }
	char* GetConfirmPassword() { return m_confirmPassword; }
	int GetAvatarCount() const { return int(m_avatars.size()); }
	kestra::CGLImage* GetAvatar(int i) const { return m_avatars[size_t(i)].get(); }
	CKestraMessageBox* GetMessageBox() const { return m_messageBox.get(); }

private:
	void buildMainMenu();
	void buildPasswordMenu();
	void showMessage(int title, const char* text, int returnState);
	void pushEdit(int title, char* buffer, bool password, unsigned limit);

	void SendChangeUsername();
	void SendChangeUserInfo();
	void SendChangeAvatar();
	void submitPassword();
	const char* passwordError() const;
	void moveTermsStamp(const char* oldName, const char* newName);

	void readAvatarList();
	int findAvatar(const char* id) const;
	//! An empty entry for each avatar of the list; CheckAvatarList fills them.
	void LoadAvatarListFromLocal();
	//! Fills the avatars, those on screen first: from the cache as far as the frame may decode, and the first
	//! one the cache does not hold is downloaded; true when none is missing. What the frame cannot decode
	//! waits for UpdateAnimation on the next frames.
	bool CheckAvatarList();
	void readAvatar(const char* data, int length);
	//! The avatars on screen: the grid's cells in view and the preview on the avatar page, the pending one on
	//! the main page.
	std::vector<int> shownAvatars() const;
	//! Where the avatar page draws entry i, and whether that is within the grid's view.
	int avatarCellX(int i) const;
	bool avatarCellShown(int x) const;

	bool HandleEventMain(kestra::_event event);
	bool HandleEventChangePwd(kestra::_event event);
	bool HandleEventGrid(kestra::_event event, bool avatars);
	bool pressGrid(int x, int y, bool avatars);
	bool holdGrid(int x, int y, bool avatars);
	bool releaseGrid(int x, int y, bool avatars);
	void tapCountry(int x, int y);
	void tapAvatar(int x, int y);
	void startFly(float x, float y);
	bool inBand(int x, int y, bool avatars) const;
	void updateGrid(bool avatars);
	void clampOffset();

	void PaintMain();
	void PaintChangePwd();
	void PaintSelAvatar();
	void PaintSelCountry();
	void PaintListAvatar(int entry, int x, int y, int w, int h);
	void paintPage(int state);
	//! Frames 0 and 2 (and the grid pages' frame 1 above them), then the page's title.
	void paintBackdrop(int titleFont, int titleText, bool gridFrame);
	void paintPageDots();
	void paintStars(kestra::CKestraFont* font, const char* text, int x, int y, int anchor);

	kestra::_TouchRect m_previewTarget;
	std::unique_ptr<KestraMenu> m_mainMenu;
	std::unique_ptr<KestraMenu> m_passwordMenu;
	int m_pendingCountry = 0;
	char m_pendingAvatarId[kAvatarIdBytes] = {};
	int m_pendingAvatarIndex = -1;
	char m_email[kEmailBytes] = {};
	char m_userName[kNameBytes] = {};
	bool m_emailFlag = false;
	char m_oldPassword[kNameBytes] = {};
	char m_newPassword[kNameBytes] = {};
	char m_confirmPassword[kNameBytes] = {};
	bool m_backToMain = false;
	bool m_nameChanged = false;
	int m_state = kMain;
	int m_returnState = kMain;
	Grid m_grid;
	std::vector<std::unique_ptr<kestra::CGLImage>> m_avatars;
	int m_downloadIndex = -1;
	//! Set while an avatar download is being asked for: a failure heard then is the request's refusal.
	bool m_sendingDownload = false;
	//! The frame's decodes ran out while the avatars were filled: UpdateAnimation goes on.
	bool m_avatarsWaiting = false;
	std::string m_chosenAvatarId;
};

#endif
