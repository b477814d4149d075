// The device stub: creation and teardown of the engine's core objects, the logger, the version check and the
// input chain.
#include "CZazDeviceStub.h"

#include "CLogger.h"
#include "CTimer.h"
#include "CZazFactory.h"
#include "ICursorControl.h"
#include "IFileSystem.h"
#include "IGUIEnvironment.h"
#include "IOSOperator.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "osPrinter.h"
#include "osTimer.h"
#include "zazString.h"

#include <cstring>

namespace zaz
{
namespace
{
// Takes the pointer by reference and nulls it, so a repeated call on the same member does nothing.
// Teardown relies on this, because dropOwnedParts can run twice for one device.
template <class T>
void dropAndClear(T*& part)
{
	if (part)
		part->drop();
	part = nullptr;
}

// Only the engine's own logger routes lines to the application's receiver.
void setLoggerReceiver(ILogger* logger, IEventReceiver* receiver)
{
	if (CLogger* engineLogger = dynamic_cast<CLogger*>(logger))
		engineLogger->setReceiver(receiver);
}
} // namespace

CZazDeviceStub::CZazDeviceStub(const SDazizidoCreationParameters& params)
	: UserReceiver(params.EventReceiver)
	, CreationParams(params)
{
	// Only the stored copy gets the engine's own version. The check at the end of the constructor
	// reads the caller's params, so a mismatch still shows.
	CreationParams.SDKVersion = DAZIZIDO_SDK_VERSION;
	ResFileManager = CZazFactory::getInstance()->createResFileManager(this);
	Timer = new CTimer();
	os::Timer::initTimer();
	// Runs before the first log line below and needs UserReceiver, which the initializer list has
	// already set.
	adoptInstalledLogger();
	FileSystem = CZazFactory::getInstance()->createFileSystem();
	core::stringc line = "Dazizido Engine version ";
	line += getVersion();
	os::Printer::log(line.c_str(), ELL_INFORMATION);
	checkVersion(params.SDKVersion);
}

CZazDeviceStub::~CZazDeviceStub()
{
	// Does nothing if a derived destructor has already called it, as CZazDeviceIPhoneOS does while
	// its screen is still open.
	dropOwnedParts();
	dropAndClear(Timer);
	// Comes after the parts, so the installed logger is still in place while they are torn down.
	dropLogger();
	dropAndClear(ResFileManager);
}

// Gives up this device's references only: a part that someone else has grabbed outlives the call.
// Timer, logger and ResFileManager are left to the destructor.
void CZazDeviceStub::dropOwnedParts()
{
	dropAndClear(FileSystem);
	dropAndClear(GUIEnvironment);
	dropAndClear(VideoDriver);
	dropAndClear(SceneManager);
	dropAndClear(InputReceivingSceneManager);
	dropAndClear(CursorControl);
	dropAndClear(Operator);
}

void CZazDeviceStub::adoptInstalledLogger()
{
	if (!os::Printer::Logger)
		return;
	Logger = os::Printer::Logger;
	// This reference is the one that dropLogger gives back.
	Logger->grab();
	setLoggerReceiver(Logger, UserReceiver);
}

// The process-wide logger is forgotten only when this device held its last reference.
void CZazDeviceStub::dropLogger()
{
	if (!Logger)
		return;
	// Compared before the drop, which may delete the object. If another logger has been installed
	// since, the global pointer is left alone.
	const bool installed = os::Printer::Logger == Logger;
	if (Logger->drop() && installed)
		os::Printer::Logger = nullptr;
	Logger = nullptr;
}

// A null version counts as a mismatch and is printed as an empty string. The constructor ignores
// the result, so a mismatch warns but does not stop creation.
bool CZazDeviceStub::checkVersion(const c8* version)
{
	if (version && std::strcmp(getVersion(), version) == 0)
		return true;
	core::stringc warning = "Warning: The library version of the Dazizido Engine (";
	warning += getVersion();
	warning += ") does not match the version the application was compiled with (";
	warning += version ? version : "";
	warning += "). This may cause problems.";
	os::Printer::log(warning.c_str(), ELL_WARNING);
	return false;
}

void CZazDeviceStub::createGUIAndScene()
{
	// The GUI environment comes first because the scene manager takes it as an argument. The
	// driver and cursor control must already be set by the derived device.
	GUIEnvironment = CZazFactory::getInstance()->createGUIEnvironment(FileSystem, VideoDriver, Operator);
	SceneManager =
	    CZazFactory::getInstance()->createSceneManager(VideoDriver, FileSystem, CursorControl, GUIEnvironment);
	// The receiver is already stored; setting it again passes it to the GUI environment, which did
	// not exist until now.
	setEventReceiver(UserReceiver);
}

void CZazDeviceStub::setEventReceiver(IEventReceiver* receiver)
{
	UserReceiver = receiver;
	setLoggerReceiver(Logger, receiver);
	if (GUIEnvironment)
		GUIEnvironment->setUserEventReceiver(receiver);
}

// Offers the event to the user receiver, then the GUI, then one scene manager, and stops at the
// first that returns true. False means that none of them took it.
bool CZazDeviceStub::postEventFromUser(const SEvent& event)
{
	if (UserReceiver && UserReceiver->OnEvent(event))
		return true;
	if (GUIEnvironment && GUIEnvironment->postEventFromUser(event))
		return true;
	// An explicitly set scene manager replaces the device's own for input; the two are not both
	// asked.
	scene::ISceneManager* inputReceiver = InputReceivingSceneManager ? InputReceivingSceneManager : SceneManager;
	return inputReceiver && inputReceiver->postEventFromUser(event);
}

void CZazDeviceStub::setInputReceivingSceneManager(scene::ISceneManager* sceneManager)
{
	// Grabbed before the old one is dropped, so setting the same manager again cannot free it in
	// between. Null hands input back to SceneManager.
	if (sceneManager)
		sceneManager->grab();
	if (InputReceivingSceneManager)
		InputReceivingSceneManager->drop();
	InputReceivingSceneManager = sceneManager;
}
} // namespace zaz
