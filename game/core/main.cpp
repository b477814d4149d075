// Program entry and main loop: application folder, engine device, start-up, then one iteration per frame.
#include "core/AppPath.h"
#include "core/Application.h"
#include "core/EssentialFiles.h"
#include "core/FrameClock.h"
#include "core/FrameLimiter.h"
#include "core/MediaPlayerSDL.h"
#include "core/OnlineMode.h"
#include "core/ResizingWindow.h"
#include "data/FileManager.h"
#include "effects/CCustomZazFactory.h"
#include "states/GSMainMenu.h"
#include "states/GSMoviePlayer.h"

#include "CFileSystem.h"
#include "CKestra.h"
#include "CZazDeviceIPhoneOS.h"
#include "platform/input_script_player.h"
#include "platform/pdk.h"
#include "platform/process_heap.h"
#include "platform/screen.h"
#include "zazDevice.h"

#include <GLES/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
const zaz::s32 WindowWidth = 320;
const zaz::s32 WindowHeight = 480;
const zaz::u32 BitsPerPixel = 16;
const wchar_t* const WindowCaption = L"Skate  - SDL emu";

// The OpenGL ES driver when this build has it; the null driver otherwise, so the program still runs
// its states, timing and files (nothing is drawn).
zaz::DazizidoDevice* createEngineDevice()
{
	const zaz::core::dimension2d<zaz::s32> size(WindowWidth, WindowHeight);
	// The device makes its scene manager through the game's factory, registered before main.
	CCustomZazFactory::instance();
	zaz::DazizidoDevice* device = zaz::createDevice(zaz::video::EDT_OPENGL, size, BitsPerPixel, false, false, false, nullptr);
	// Without SDL's video the platform refused the screen itself (a display that cannot be opened) and said why.
	if (device || SDL_WasInit(SDL_INIT_VIDEO) == 0)
		return device;
	std::fprintf(stderr, "No OpenGL ES driver: running on the null video driver, nothing is drawn\n");
	device = zaz::createDevice(zaz::video::EDT_NULL, size, BitsPerPixel, false, false, false, nullptr);
	// A null device whose platform failed has no driver at all: nothing could run on it.
	if (device && !device->getVideoDriver())
	{
		device->drop();
		device = nullptr;
	}
	return device;
}

void pushEvent(SDL_Event event)
{
	SDL_PushEvent(&event);
}

void pushActivation(bool gained)
{
	SDL_Event event = {};
	event.type = SDL_ACTIVEEVENT;
	event.active.gain = gained ? 1 : 0;
	event.active.state = SDL_APPACTIVE | SDL_APPINPUTFOCUS;
	pushEvent(event);
}

void pushQuit()
{
	SDL_Event event = {};
	event.type = SDL_QUIT;
	pushEvent(event);
}

// Only the application's activation or input focus counts: a desktop's mouse pointer entering or leaving the
// window, which the handheld never reports, is no focus change and does not end the wait.
bool isFocusEvent(const SDL_Event& event, bool gained)
{
	return event.type == SDL_ACTIVEEVENT && (event.active.gain != 0) == gained &&
	       (event.active.state & (SDL_APPACTIVE | SDL_APPINPUTFOCUS));
}

// Waits for the activation to come back. Touches and other input made meanwhile are dropped.
// Intended: wrong result: a quit is handed back to the device, so the program ends while in the background instead of
// waiting for a focus that never returns.
void waitForFocus()
{
	SDL_Event event;
	for (;;)
	{
		if (!SDL_WaitEvent(&event))
			return;
		if (event.type == SDL_QUIT)
			return pushQuit();
		if (isFocusEvent(event, true))
			break;
	}
	PDL_NotifyMusicPlaying(true);
	SDL_Delay(1);
	zaz::isOpenIGM = true;
	pushActivation(true);
}

// What one batch of events during the movie asks for.
struct MovieBatch
{
	bool focusLost = false;
	bool stopped = false;
	bool quit = false;
	bool done() const { return focusLost || stopped || quit; }
};

void handleMovieEvent(const SDL_Event& event, MovieBatch& batch)
{
	switch (event.type)
	{
	case SDL_ACTIVEEVENT:
		batch.focusLost = batch.focusLost || isFocusEvent(event, false);
		break;
	case SDL_KEYDOWN:
	case SDL_MOUSEBUTTONDOWN:
	case SDL_USEREVENT:
		SDLMediaPlayerEvent();
		batch.stopped = true;
		break;
	case SDL_QUIT:
		// Intended: wrong result: a quit during the movie stops it and ends the program instead of being dropped.
		SDLMediaPlayerEvent();
		batch.quit = true;
		break;
	default:
		break;
	}
}

// The movie pump: the platform shows the movie; the screen behind it is black. A key, a touch or the
// movie's end stops it; a focus loss is handed on to the device; a quit stops it and ends the program.
void playMovie()
{
	MovieBatch batch;
	while (!batch.done())
	{
		glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
		glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		platform::swapBuffers();
		SDL_Event event;
		if (!SDL_WaitEvent(&event))
			return;
		do
			handleMovieEvent(event, batch);
		while (SDL_PollEvent(&event));
	}
	PDL_NotifyMusicPlaying(true);
	pushActivation(!isMoviePlaying);
	if (batch.quit)
		pushQuit();
}

// Without a resource map the data folder has nothing the game could load.
bool hasGameData()
{
	return FileManager::s_mgr && FileManager::s_mgr->GetNumEntries() > 0;
}

void forwardTouchToOnlineMode(zaz::s32 type, zaz::s32 x, zaz::s32 y)
{
	OnlineMode::updateKestra(static_cast<unsigned char>(type), static_cast<unsigned short>(x),
	                         static_cast<unsigned short>(y));
}

// SKATE_MAX_FPS: the most frames a second the loop shows, for developers and tests that play the game slowly.
int frameRateCap()
{
	const char* cap = std::getenv("SKATE_MAX_FPS");
	return cap ? std::atoi(cap) : 0;
}

// A frame has been made: a scripted run's clock moves on by exactly one logic step, then the loop sleeps
// until the next frame is due rather than keeping a core busy.
void finishFrame(FrameLimiter& limiter, const Application& app)
{
	FrameClock::Advance(app.logicStepMs());
	limiter.waitForNextFrame(app.m_targetFPS);
}

// Game-mode and online-mode frames run at the application's frame rate.
void runMainLoop(zaz::DazizidoDevice* device, Application& app)
{
	FrameLimiter limiter;
	limiter.setCap(frameRateCap());
	while (device->run())
	{
		if (zaz::isInterrupted && !isMoviePlaying)
		{
			app.Update();
			waitForFocus();
			continue;
		}
		if (app.GetKestraState())
		{
			OnlineMode::RunFrame(app);
			finishFrame(limiter, app);
			continue;
		}
		if (isMoviePlaying)
			playMovie();
		else if (!zaz::isInterrupted)
		{
			ResizingWindow::inst();
			app.Update();
			finishFrame(limiter, app);
		}
	}
}
} // namespace

int main(int, char** argv)
{
	platform::keepFreedMemoryInHeap();
	// Standard output is a file in scripted runs: line by line, so that a run that aborts still shows its last
	// lines (a fully buffered log loses everything since its last flush).
	std::setvbuf(stdout, nullptr, _IOLBF, 0);
	// A scripted or recorded run paces by its frames' time, not the wall clock, so that its outcome does not
	// hang on the machine's load; every other run keeps the real-time pacing.
	if (platform::framesAreScripted())
		FrameClock::Install();
	SetAppPathFromProgramPath(argv[0]);
	zaz::io::CFileSystem::ApplicationPathMapper = GetCurrentPath;
	// A folder the game cannot play is refused in one line, before anything else is started or said.
	std::string problem;
	if (!EssentialFiles::check(problem))
	{
		std::fprintf(stderr, "The game cannot start: %s\n", problem.c_str());
		return 1;
	}
	zaz::DazizidoDevice* device = createEngineDevice();
	if (!device)
	{
		std::fprintf(stderr, "The engine device could not be created\n");
		PDL_Quit();
		return 1;
	}
	device->setWindowCaption(WindowCaption);
	device->setResizeAble(true);
	zaz::MovieEndedHook = SDLMediaPlayerEvent;
	zaz::PlatformTouchHook = forwardTouchToOnlineMode;
	Application::s_notifyOnlineTrophy = CKestra::NotifyTrophy;
	GSMoviePlayer::s_createMainMenu = GSMainMenu::Create;

	Application& app = Application::GetInstance();
	app.InitSDL(device);
	if (!hasGameData())
	{
		std::fprintf(stderr, "No game data in %s: its resource map names no file\n", g_appPath);
		app.Quit();
		return 1;
	}
	runMainLoop(device, app);
	app.Quit();
	return 0;
}
