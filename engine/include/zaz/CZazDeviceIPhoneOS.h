// zaz::CZazDeviceIPhoneOS: the engine device on SDL 1.2 and the PDK: window, GL screen, driver and event pump.
#ifndef ZAZ_C_ZAZ_DEVICE_IPHONE_OS_H
#define ZAZ_C_ZAZ_DEVICE_IPHONE_OS_H

#include "CZazDeviceStub.h"
#include "ICursorControl.h"
#include "IImagePresenter.h"
#include "SKeyMap.h"
#include "zazArray.h"

union SDL_Event;

namespace zaz
{
// Process-wide state shared with the game's main loop and frame loop; written by run(), read between calls.
//! Activation was lost and not regained yet.
extern bool isInterrupted;
//! Set on every loss of activation: the game is to open its pause menu; the game clears it.
extern bool isOpenIGM;
//! The finger (the platform's device index) of the last touch event; -1 before the first.
extern s32 touchID;

//! Hooks the game installs before it runs the device; null hooks are not called.
//! Receives every platform touch before it is turned to landscape: SDL event type, portrait x and y.
extern void (*PlatformTouchHook)(s32 type, s32 x, s32 y);
//! Called when the movie player's end-of-movie user event arrives.
extern void (*MovieEndedHook)();

class CZazDeviceIPhoneOS : public CZazDeviceStub, video::IImagePresenter
{
public:
	//! Use createDeviceEx, which checks that the construction succeeded.
	explicit CZazDeviceIPhoneOS(const SDazizidoCreationParameters& params);
	//! Gives the handheld back its portrait orientation and screen time-out and closes the screen.
	~CZazDeviceIPhoneOS() override;

	//! The event pump: ticks the engine clock, then handles queued platform events until the queue is empty
	//! or a quit arrives; false once the device is to close (later events stay queued).
	bool run() override;
	void yield() override {}
	void sleep(u32, bool) override {}
	video::IVideoModeList* getVideoModeList() override { return nullptr; }
	void setWindowCaption(const wchar_t*) override {}
	bool isWindowActive() const override { return WindowActive; }
	bool isWindowFocused() const override { return WindowActive; }
	bool isWindowMinimized() const override { return false; }
	//! Does nothing: only the platform's quit request ends the main loop.
	void closeDevice() override {}
	void setResizeAble(bool) override {}
	//! The driver and the main loop swap buffers themselves.
	bool present(video::IImage*, void*, core::rect<s32>*) override { return true; }

	//! Fills the key table with the 102 rows of SDL key symbols and engine key codes, sorted by symbol (the
	//! symbol of the print key stands for two codes). The event pump posts the keys it finds there.
	void createKeyMap();
	const core::array<SKeyMap>& getKeyMap() const { return KeyMap; }

	//! The pointer of a touch screen: a stored position that the platform pointer does not follow.
	class CCursorControl : public gui::ICursorControl
	{
	public:
		explicit CCursorControl(const core::dimension2d<s32>& windowSize);

		void setVisible(bool visible) override { IsVisible = visible; }
		bool isVisible() const override { return IsVisible; }
		void setPosition(const core::position2d<f32>& pos) override { setPosition(pos.X, pos.Y); }
		void setPosition(f32 x, f32 y) override;
		void setPosition(const core::position2d<s32>& pos) override;
		void setPosition(s32 x, s32 y) override;
		core::position2d<s32> getPosition() override { return CursorPos; }
		core::position2d<f32> getRelativePosition() override;
		void setReferenceRect(core::rect<s32>* rect = nullptr) override;

	private:
		core::position2d<s32> CursorPos;
		core::dimension2d<s32> WindowSize;
		core::dimension2d<f32> InvWindowSize;
		core::rect<s32> ReferenceRect;
		bool IsVisible = true;
		bool UseReferenceRect = false;
	};

private:
	bool initPlatform();
	bool openVideoMode();
	bool createDriver();
	void handleEvent(const SDL_Event& event);
	void handleActivation(bool gained);
	void handleTouch(const SDL_Event& event);
	void handleKey(const SDL_Event& event);
	void postTouch(s32 portraitX, s32 portraitY, EMOUSE_INPUT_EVENT kind);

	//! Set until construction succeeds, so a device whose platform set-up failed runs no frame.
	bool Close = true;
	//! Nothing on this platform changes it: focus changes go to the interruption flags.
	bool WindowActive = true;
	bool ScreenOpen = false;
	core::array<SKeyMap> KeyMap;
};
} // namespace zaz

#endif
