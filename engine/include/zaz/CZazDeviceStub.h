// zaz::CZazDeviceStub: what every engine device shares: its core objects, their creation and the input chain.
#ifndef ZAZ_C_ZAZ_DEVICE_STUB_H
#define ZAZ_C_ZAZ_DEVICE_STUB_H

#include "CVideoModeList.h"
#include "DazizidoDevice.h"
#include "SDazizidoCreationParameters.h"

namespace zaz
{
class CZazDeviceStub : public DazizidoDevice
{
public:
	//! Creates the binary-scene cache, the timer and the file system (through the factory), adopts an
	//! installed logger and checks the record's version. The platform device adds the rest.
	explicit CZazDeviceStub(const SDazizidoCreationParameters& params);
	~CZazDeviceStub() override;

	video::IVideoDriver* getVideoDriver() override { return VideoDriver; }
	io::IFileSystem* getFileSystem() override { return FileSystem; }
	gui::IGUIEnvironment* getGUIEnvironment() override { return GUIEnvironment; }
	scene::ISceneManager* getSceneManager() override { return SceneManager; }
	gui::ICursorControl* getCursorControl() override { return CursorControl; }
	ILogger* getLogger() override { return Logger; }
	video::IVideoModeList* getVideoModeList() override { return &VideoModeList; }
	IOSOperator* getOSOperator() override { return Operator; }
	ITimer* getTimer() override { return Timer; }

	bool isFullscreen() const override { return CreationParams.Fullscreen; }
	//! The handheld's 16-bit frame buffer, whatever the window's depth.
	video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_R5G6B5; }
	const c8* getVersion() const override { return DAZIZIDO_SDK_VERSION; }

	void setEventReceiver(IEventReceiver* receiver) override;
	IEventReceiver* getEventReceiver() override { return UserReceiver; }
	bool postEventFromUser(const SEvent& event) override;
	void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) override;

	//! The device's copy of its creation record; its version text is the engine's own.
	const SDazizidoCreationParameters& getCreationParameters() const { return CreationParams; }

	//! True when version is this engine's; otherwise logs a warning. Changes nothing either way.
	bool checkVersion(const c8* version);

protected:
	//! Creates the GUI environment and the scene manager through the factory, once the driver exists.
	void createGUIAndScene();
	//! Drops the file system, GUI environment, driver, scene managers, cursor control and OS operator and clears
	//! their fields; a platform device calls it before it closes its screen, the stub's teardown again.
	void dropOwnedParts();

	IReferenceCounted* ResFileManager = nullptr;
	video::IVideoDriver* VideoDriver = nullptr;
	gui::IGUIEnvironment* GUIEnvironment = nullptr;
	scene::ISceneManager* SceneManager = nullptr;
	ITimer* Timer = nullptr;
	gui::ICursorControl* CursorControl = nullptr;
	IEventReceiver* UserReceiver = nullptr;
	ILogger* Logger = nullptr;
	IOSOperator* Operator = nullptr;
	io::IFileSystem* FileSystem = nullptr;
	scene::ISceneManager* InputReceivingSceneManager = nullptr;
	video::CVideoModeList VideoModeList;
	SDazizidoCreationParameters CreationParams;

private:
	void adoptInstalledLogger();
	void dropLogger();
};
} // namespace zaz

#endif
