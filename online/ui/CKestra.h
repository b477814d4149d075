// The host of the online UI: owns its drawing objects and the stack of screens, of which the top one is
// updated, fed with the frame's touch event and painted.
#ifndef CKESTRA_H
#define CKESTRA_H

#include "CKestraGL3DCamera.h"
#include "CKestraGlRenderer.h"
#include "KestraFrameBudget.h"
#include "KestraSaveFiles.h"
#include "KestraStateHandler.h"

#include <functional>
#include <memory>
#include <vector>

class KestraState;
class KestraStateChatInvitation;
class KestraStateDisconnect;

namespace kestra
{
class CGLImage;
class CKestraDisplay;
class CKestraGraphicsGL;
class CKestraResFile;
class CKestraResourceManager;
class CKestraTouchpad;
class KestraTextureTable;
class StringManager;
} // namespace kestra

class CKestra : public KestraStateHandler, public KestraSaveFiles
{
public:
	static constexpr int kFontCount = 14;
	static constexpr int kSpriteCount = 2;
	//! Slot 0 stays empty; slots 1 to 19 hold screens.
	static constexpr int kStackSlots = 20;
	static constexpr int kMaxScreens = kStackSlots - 1;
	static constexpr int kScreenWidth = 480;
	static constexpr int kScreenHeight = 320;
	static constexpr int kLanguageSlots = 6;

	//! Makes the screen that the first Update shows in place of the login screen (for tests).
	using ScreenFactory = std::function<KestraState*(KestraStateHandler* host)>;
	static void SetFirstScreenFactory(ScreenFactory factory);

	CKestra(void* handle0, void* handle1, void* handle2, int language, const char* device, bool leaderBoardEntry);
	virtual ~CKestra();
	CKestra(const CKestra&) = delete;
	CKestra& operator=(const CKestra&) = delete;

	//! The one host, while it exists.
	static CKestra* Instance() { return g_pKestraInstance; }
	//! Online UI language slot (0 to 5) of a game language index.
	static int LanguageForGame(int gameLanguage);
	static const char* LanguageForServer(int slot);

	//! One frame; true when the UI has finished and the host must be deleted.
	bool Update();
	//! Stores the latest touch for the next Update. A finger that touched and lifted since the last Update
	//! still counts as down for that one, so that a tap shorter than a frame is not lost.
	void handleTouch(float x, float y, bool down);
	void SetOrientation(int) {}
	void SetInviteToPlay(bool invite) { m_inviteToPlay = invite; }
	bool IsInviteToPlay() const { return m_inviteToPlay; }
	void DropGameModeChooseScreen() { m_dropGameModeScreen = true; }
	bool IsGameModeChooseScreenDropped() const { return m_dropGameModeScreen; }
	bool HasLeaderBoardEntry() const { return m_leaderBoardEntry; }
	int GetLanguage() const { return m_language; }
	const char* GetDevice() const { return m_device; }
	const char* GetDeviceId() const { return m_deviceId; }

	// KestraStateHandler
	//! False (the caller keeps the screen) once 19 screens are stacked.
	bool PushKestraState(KestraState* screen) override;
	//! The popped screen is deleted at the start of the next Update.
	bool PopKestraState(bool switchState) override;
	KestraState* GetCurState() override;
	void TerminateGame() override { m_exit = true; }
	void ClearScreen() override;
	kestra::CKestraFont* GetFont(int index) override;
	kestra::CKestraGraphics* GetGraphics() override;
	kestra::CKestraASprite* GetASprite(int index) override;
	void DrawButton(kestra::_TouchRect rect) override;
	void DrawImage(kestra::CKestraImage* image, int x, int y, int anchor) override;

	//! The lowest chat screen on the stack; null when there is none.
	KestraState* GetChatState();
	//! Deletes the popped screens now.
	void PopKestraStateAction();
	//! Drops every screen above the topmost chat screen; false when there is none.
	bool PopToStateChat();
	int GetScreenCount() const { return m_top; }
	//! The only display mode: 480 x 320.
	int GetCurrentDisplayMode() const { return 0; }
	//! Screen size of the mode, camera and renderer set up again.
	void SetupScreen(int mode);
	//! SetupScreen with the display's mode.
	void UpdateOrientation();
	//! SetupScreen with the mode, stored in the display first.
	void SetupLandscape(int mode);
	static int Random(int n);
	static int Random(int a, int b);
	static unsigned GetCurMTime();

	//! The advertisement the login screen fetches and the menu screen shows.
	struct Advertising
	{
		char title[128] = {};
		char description[128] = {};
		char link[128] = {};
		char fileType[10] = {};
		int attachmentId = 0;
		int fileSize = 0;
		int width = 0;
		int height = 0;
		int times = 0;
		std::unique_ptr<kestra::CGLImage> image;
		//! The menu draws the picture's region of 200 x 146 pixels.
		static constexpr int kDrawnSide = 200;
	};
	Advertising& GetAdvertising() { return m_advertising; }
	//! The logged-in user's avatar; the host deletes it when it ends.
	static kestra::CGLImage* g_pAvatarImage;
	//! The invitation pop-up while it exists; the host pushes it in its next Update when the top screen
	//! allows it and it is not on the stack already.
	void SetPendingInvitation(KestraStateChatInvitation* screen) { m_pendingInvitation = screen; }
	KestraStateChatInvitation* GetPendingInvitation() const { return m_pendingInvitation; }
	//! A connection-lost screen the host pushes in its next Update.
	void SetPendingDisconnect(KestraStateDisconnect* screen) { m_pendingDisconnect = screen; }
	KestraStateDisconnect* GetPendingDisconnect() const { return m_pendingDisconnect; }

	//! Hands the game a partner to play with in the launch mode; the client ends right after.
	void AutoStartGame(int mode, const char* partner);
	int GetAutoStartMode() const { return m_autoStartMode; }
	const char* GetAutoStartPartner() const { return m_autoStartPartner; }

	//! The start-up of the first Update spread over several calls (one font or sprite a call), for a caller
	//! that shows progress; true once everything is loaded and the first screen pushed.
	bool Loading();

private:
	enum LoadingStep
	{
		kLoadDisplay,
		kLoadFonts,
		kLoadSprites,
		kLoadStrings,
		kLoadFirstScreen,
		kLoadDone
	};

	void Initialize();
	void InitFont();
	void initialiseDisplay();
	void openFontPack();
	void closeFontPack();
	void openResourcePack();
	void loadFont(int i);
	void loadSprite(int i);
	void loadStrings();
	void pushFirstScreen();
	void initialiseGl();
	void deletePoppedScreens();
	bool isOwnedByStack(const KestraState* screen) const;
	void pushPendingScreens();
	void paint();
	//! Update's frame, without the count of its decodes.
	bool runFrame();
	//! The line of SKATE_PICTURE_DECODES, when it is set: the decodes of the frames run, the most in one.
	void sayDecodes() const;

	static CKestra* g_pKestraInstance;
	static ScreenFactory s_firstScreen;
	//! Where Loading is; back to the start when it finishes and when the host ends.
	static int g_loadingState;

	std::unique_ptr<kestra::StringManager> m_stringManager;
	std::unique_ptr<kestra::CKestraASprite> m_sprites[kSpriteCount];
	KestraStateChatInvitation* m_pendingInvitation = nullptr;
	KestraStateDisconnect* m_pendingDisconnect = nullptr;
	bool m_exit = false;
	int m_autoStartMode = 0;
	char m_autoStartPartner[16] = {};
	std::unique_ptr<kestra::CKestraResFile> m_resourcePack;
	std::unique_ptr<kestra::CKestraResourceManager> m_resourceManager;
	std::unique_ptr<kestra::CKestraDisplay> m_display;
	kestra::CKestraGlRenderer m_renderer;
	kestra::CKestraGL3DCamera m_camera;
	int m_screenWidth = kScreenWidth;
	int m_screenHeight = kScreenHeight;
	std::unique_ptr<kestra::CKestraGraphicsGL> m_graphics;
	std::unique_ptr<kestra::CKestraFont> m_fonts[kFontCount];
	std::unique_ptr<kestra::CKestraTouchpad> m_touchpad;
	KestraState* m_stack[kStackSlots] = {};
	int m_top = 0;
	// Popped screens live until the next Update, so a screen may finish the callback in which it popped;
	// kept apart from the stack so that a push in the same frame cannot hide them.
	std::vector<KestraState*> m_popped;
	int m_language;
	const char* m_device;
	char m_deviceId[64] = {};
	bool m_leaderBoardEntry;
	bool m_inviteToPlay = false;
	bool m_dropGameModeScreen = false;
	float m_touchX = 0;
	float m_touchY = 0;
	bool m_touchDown = false;
	//! A press since the last Update, whether or not the finger is still down.
	bool m_pressUnread = false;
	std::unique_ptr<kestra::KestraTextureTable> m_imageCache;
	//! The pictures the frame being run may still decode.
	KestraFrameBudget m_frameBudget;
	//! What the picture decoder was handed in the frames run, counted at the decoder (not the budget).
	struct DecodeTally
	{
		unsigned pictures = 0;
		unsigned frames = 0;
		unsigned mostInAFrame = 0;
	} m_decodes;
	Advertising m_advertising;
	// The pack open during start-up, and Loading's count of fonts or sprites in its current step.
	std::unique_ptr<kestra::CKestraResFile> m_loadingPack;
	int m_loadingStep = 0;
};

#endif
