// The engine device on SDL 1.2 and the PDK: platform set-up, driver creation and the event pump.
#include "CZazDeviceIPhoneOS.h"

#include "CNullDriver.h"
#include "IVideoDriver.h"
#include "osTimer.h"
#include "zazOpenGLDriver.h"
#include "platform/audio_driver.h"
#include "platform/cinema.h"
#include "platform/pdk.h"
#include "platform/screen.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace zaz
{
bool isInterrupted = false;
bool isOpenIGM = false;
s32 touchID = -1;
void (*PlatformTouchHook)(s32 type, s32 x, s32 y) = nullptr;
void (*MovieEndedHook)() = nullptr;

namespace
{
const s32 PDL_ORIENTATION_PORTRAIT = 0;
const s32 PDL_ORIENTATION_LANDSCAPE = 3;
// Width of the handheld's screen in portrait; touches are turned about it.
const s32 PortraitScreenWidth = 320;
const char* const WindowCaption = "skate";

typedef video::IVideoDriver* (*DriverCreator)(const SDazizidoCreationParameters& params, io::IFileSystem* fileSystem,
                                              CZazDeviceIPhoneOS* device);

video::IVideoDriver* createNullDriverOnDevice(const SDazizidoCreationParameters& params, io::IFileSystem* fileSystem,
                                              CZazDeviceIPhoneOS*)
{
	return video::createNullDriver(fileSystem, params.WindowSize);
}

// The drivers this device can build, by requested type. The OpenGL ES driver is the row of the OpenGL
// family: every type whose family bits give EDT_OPENGL_FAMILY.
struct SDriverRow
{
	video::E_DRIVER_TYPE type;
	DriverCreator create;
};
const SDriverRow DriverTable[] = {
	{video::EDT_NULL, createNullDriverOnDevice},
	{video::EDT_OPENGL_FAMILY, video::createOpenGLDriver},
};

DriverCreator findDriverCreator(video::E_DRIVER_TYPE type)
{
	for (const SDriverRow& row : DriverTable)
	{
		const bool sameFamily = row.type != video::EDT_NULL && (type & video::EDT_FAMILY_MASK) == row.type;
		if (row.type == type || sameFamily)
			return row.create;
	}
	return nullptr;
}

void reportSDLError(const char* why)
{
	std::fprintf(stderr, "SDL error: %s\n", why);
}

// SDL_Quit runs at process exit, registered once however many devices the process creates.
void registerSDLQuitOnce()
{
	static bool registered = false;
	if (!registered)
		std::atexit(SDL_Quit);
	registered = true;
}

// The platform's mouse button number as the engine's press or release; EMIE_COUNT for buttons it has none for.
EMOUSE_INPUT_EVENT mouseEventOfButton(u8 button, bool pressed)
{
	switch (button)
	{
	case SDL_BUTTON_LEFT:
		return pressed ? EMIE_LMOUSE_PRESSED_DOWN : EMIE_LMOUSE_LEFT_UP;
	case SDL_BUTTON_RIGHT:
		return pressed ? EMIE_RMOUSE_PRESSED_DOWN : EMIE_RMOUSE_LEFT_UP;
	case SDL_BUTTON_MIDDLE:
		return pressed ? EMIE_MMOUSE_PRESSED_DOWN : EMIE_MMOUSE_LEFT_UP;
	default:
		return EMIE_COUNT;
	}
}
} // namespace

CZazDeviceIPhoneOS::CZazDeviceIPhoneOS(const SDazizidoCreationParameters& params)
	: CZazDeviceStub(params)
{
	if (!initPlatform() || !openVideoMode())
		return;
	SDL_WM_SetCaption(WindowCaption, nullptr);
	CursorControl = new CCursorControl(CreationParams.WindowSize);
	if (!createDriver())
		return;
	createGUIAndScene();
	// The desktop has a keyboard, and the skater, the chase camera, the development keys and the input scripts
	// reach the game through its events, so its keys are translated.
	createKeyMap();
	Close = false;
}

CZazDeviceIPhoneOS::~CZazDeviceIPhoneOS()
{
	PDL_SetOrientation(PDL_ORIENTATION_PORTRAIT);
	PDL_ScreenTimeoutEnable(true);
	// The driver's GL objects go while its context still exists.
	dropOwnedParts();
	if (ScreenOpen)
		platform::closeScreen();
}

bool CZazDeviceIPhoneOS::initPlatform()
{
	if (!platform::chooseVideoDriver())
		return false;
	platform::chooseAudioDriver();
	if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) < 0)
	{
		reportSDLError(SDL_GetError());
		return false;
	}
	registerSDLQuitOnce();
	PDL_SetOrientation(PDL_ORIENTATION_LANDSCAPE);
	PDL_NotifyMusicPlaying(true);
	PDL_ScreenTimeoutEnable(false);
	return true;
}

// The platform's screen stands in for SDL's OpenGL video mode: an OpenGL ES 1.1 double-buffered context on
// the portrait frame buffer and the window, full screen when the record asks for it.
bool CZazDeviceIPhoneOS::openVideoMode()
{
	ScreenOpen = platform::openScreen(CreationParams.Stencilbuffer, CreationParams.Fullscreen,
	                                  CreationParams.DriverType != video::EDT_NULL);
	if (!ScreenOpen)
		reportSDLError(platform::screenError().c_str());
	return ScreenOpen;
}

bool CZazDeviceIPhoneOS::createDriver()
{
	const DriverCreator create = findDriverCreator(CreationParams.DriverType);
	if (!create)
	{
		std::fprintf(stderr, "Engine device: no video driver of type %d on this platform\n",
		             static_cast<int>(CreationParams.DriverType));
		return false;
	}
	VideoDriver = create(CreationParams, FileSystem, this);
	if (!VideoDriver)
		std::fprintf(stderr, "Engine device: the video driver of type %d could not be created\n",
		             static_cast<int>(CreationParams.DriverType));
	return VideoDriver != nullptr;
}

bool CZazDeviceIPhoneOS::run()
{
	os::Timer::tick();
	SDL_Event event;
	while (!Close)
	{
		if (!SDL_PollEvent(&event))
			return true;
		handleEvent(event);
	}
	return false;
}

void CZazDeviceIPhoneOS::handleEvent(const SDL_Event& event)
{
	switch (event.type)
	{
	case SDL_ACTIVEEVENT:
		// A desktop also reports the mouse pointer leaving the window, which is no loss of activation.
		if (event.active.state & (SDL_APPACTIVE | SDL_APPINPUTFOCUS))
			handleActivation(event.active.gain != 0);
		break;
	case SDL_MOUSEMOTION:
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
		handleTouch(event);
		break;
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		handleKey(event);
		break;
	case SDL_QUIT:
		Close = true;
		break;
	case SDL_USEREVENT:
		if (event.user.code == CIN_END_OF_MOVIE_CODE && MovieEndedHook)
			MovieEndedHook();
		break;
	default:
		break;
	}
}

// A loss asks for the pause menu; a regain only lifts the interruption, so the request survives it.
void CZazDeviceIPhoneOS::handleActivation(bool gained)
{
	PDL_NotifyMusicPlaying(true);
	SDL_Delay(1);
	if (gained)
	{
		isInterrupted = false;
		return;
	}
	isOpenIGM = true;
	isInterrupted = true;
}

void CZazDeviceIPhoneOS::handleTouch(const SDL_Event& event)
{
	const bool moved = event.type == SDL_MOUSEMOTION;
	const s32 x = moved ? event.motion.x : event.button.x;
	const s32 y = moved ? event.motion.y : event.button.y;
	touchID = moved ? event.motion.which : event.button.which;
	if (PlatformTouchHook)
		PlatformTouchHook(event.type, x, y);
	const EMOUSE_INPUT_EVENT kind =
	    moved ? EMIE_MOUSE_MOVED : mouseEventOfButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
	if (kind != EMIE_COUNT)
		postTouch(x, y, kind);
}

// Portrait platform coordinates become landscape engine ones, x along the long side.
void CZazDeviceIPhoneOS::postTouch(s32 portraitX, s32 portraitY, EMOUSE_INPUT_EVENT kind)
{
	SEvent event{};
	event.EventType = EET_MOUSE_INPUT_EVENT;
	event.ControllerIndex = touchID;
	event.MouseInput.X = portraitY;
	event.MouseInput.Y = PortraitScreenWidth - portraitX;
	event.MouseInput.Event = kind;
	postEventFromUser(event);
}

// A key the table knows goes to the receivers as the engine's key code; its character is the one SDL gives
// when it translates text, else the symbol itself for the keys that stand for one ASCII character.
void CZazDeviceIPhoneOS::handleKey(const SDL_Event& event)
{
	const SDL_keysym& symbol = event.key.keysym;
	const s32 row = KeyMap.binary_search(SKeyMap(symbol.sym, 0));
	if (row < 0)
		return;
	SEvent key{};
	key.EventType = EET_KEY_INPUT_EVENT;
	key.KeyInput.Key = static_cast<EKEY_CODE>(KeyMap[row].Key);
	key.KeyInput.Char = symbol.unicode ? symbol.unicode : (symbol.sym < 128 ? symbol.sym : 0);
	key.KeyInput.PressedDown = event.type == SDL_KEYDOWN;
	key.KeyInput.Shift = (symbol.mod & KMOD_SHIFT) != 0;
	key.KeyInput.Control = (symbol.mod & KMOD_CTRL) != 0;
	postEventFromUser(key);
}
} // namespace zaz
