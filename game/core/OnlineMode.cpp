// Online mode of the main loop. The online client draws with OpenGL directly, behind the engine driver's
// state shadows: the driver is told to resynchronise when the game takes over again.
#include "core/OnlineMode.h"

#include "core/Application.h"
#include "input/TouchScreenSDL.h"

#include "CKestra.h"
#include "CZazDeviceIPhoneOS.h"
#include "IVideoDriver.h"
#include "platform/screen.h"
#include "zazDevice.h"

#include <GLES/gl.h>
#include <SDL.h>

CKestra* OnlineMode::s_host = nullptr;

void OnlineMode::RunFrame(Application& app)
{
	if (!s_host)
	{
		createHost(app);
		return;
	}
	glDisableClientState(GL_COLOR_ARRAY);
	if (s_host->Update())
		leave(app);
	glEnableClientState(GL_COLOR_ARRAY);
	glFlush();
	glFinish();
	platform::swapBuffers();
}

void OnlineMode::createHost(Application& app)
{
	const int language = CKestra::LanguageForGame(app.m_gameLanguage < 0 ? 0 : app.m_gameLanguage);
	s_host = new CKestra(nullptr, nullptr, nullptr, language, nullptr, false);
	s_host->SetInviteToPlay(false);
	s_host->SetOrientation(0);
}

void OnlineMode::leave(Application& app)
{
	app.SetKestraState(false);
	delete s_host;
	s_host = nullptr;
	if (app.m_touchScreen)
		app.m_touchScreen->clear();
	if (app.m_zazDevice)
		if (zaz::video::IVideoDriver* driver = app.m_zazDevice->getVideoDriver())
			driver->resynchronizeState();
}

void OnlineMode::updateKestra(unsigned char sdlEventType, unsigned short x, unsigned short y)
{
	if (!s_host)
		return;
	switch (sdlEventType)
	{
	case SDL_MOUSEMOTION:
	case SDL_MOUSEBUTTONDOWN:
		s_host->handleTouch(float(x), float(y), true);
		break;
	case SDL_MOUSEBUTTONUP:
		s_host->handleTouch(float(x), float(y), false);
		break;
	default:
		break;
	}
}
