// zaz::DazizidoDevice: the engine device, owner of the driver, file system, GUI, scene manager and timer.
#ifndef ZAZ_DAZIZIDO_DEVICE_H
#define ZAZ_DAZIZIDO_DEVICE_H

#include "EColorFormat.h"
#include "IReferenceCounted.h"
#include "SEvent.h"

namespace zaz
{
class IEventReceiver;
class ILogger;
class IOSOperator;
class ITimer;
namespace gui
{
class ICursorControl;
class IGUIEnvironment;
} // namespace gui
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
class ISceneManager;
} // namespace scene
namespace video
{
class IVideoDriver;
class IVideoModeList;
} // namespace video

class DazizidoDevice : public virtual IReferenceCounted
{
public:
	//! The first device of the process sizes the process-buffer heap.
	DazizidoDevice();
	//! The last device of the process releases the process-buffer heap.
	~DazizidoDevice() override;

	// --- Frame ---
	//! Advances the engine clock and handles the platform's pending events; false once the device is to close.
	virtual bool run() = 0;
	virtual void yield() = 0;
	virtual void sleep(u32 timeMs, bool pauseTimer = false) = 0;

	// --- Parts the device owns; none is grabbed for the caller, and any may be null ---
	virtual video::IVideoDriver* getVideoDriver() = 0;
	virtual io::IFileSystem* getFileSystem() = 0;
	virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;
	virtual scene::ISceneManager* getSceneManager() = 0;
	virtual gui::ICursorControl* getCursorControl() = 0;
	virtual ILogger* getLogger() = 0;
	virtual video::IVideoModeList* getVideoModeList() = 0;
	virtual IOSOperator* getOSOperator() = 0;
	virtual ITimer* getTimer() = 0;

	// --- Window ---
	virtual void setWindowCaption(const wchar_t* text) = 0;
	virtual bool isWindowActive() const = 0;
	virtual bool isWindowFocused() const = 0;
	virtual bool isWindowMinimized() const = 0;
	//! The full-screen flag of the creation record.
	virtual bool isFullscreen() const = 0;
	virtual video::ECOLOR_FORMAT getColorFormat() const = 0;
	virtual void closeDevice() = 0;
	//! The engine's version text, "1.4.2".
	virtual const c8* getVersion() const = 0;

	// --- Input ---
	//! The application's receiver, first in the input chain; not owned, may be null.
	virtual void setEventReceiver(IEventReceiver* receiver) = 0;
	virtual IEventReceiver* getEventReceiver() = 0;
	//! Offers an event to the application's receiver, the GUI environment and the scene manager, in this
	//! order; the first that consumes it ends the chain. True when one consumed it.
	virtual bool postEventFromUser(const SEvent& event) = 0;
	//! A scene manager that takes the device's input in place of its own one; grabbed; null restores the own.
	virtual void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) = 0;

	virtual void setResizeAble(bool resize = false) = 0;
	//! Does nothing on this engine.
	virtual void setScreenCapture(bool) {}

	//! Number of devices alive in the process.
	static s32 ProcessBufferInitCount;
};
} // namespace zaz

#endif
