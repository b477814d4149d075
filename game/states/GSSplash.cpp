// The splash state: logo, language, then the intro movie.
#include "states/GSSplash.h"

#include "core/Application.h"
#include "core/DeviceLanguage.h"
#include "core/Logs.h"
#include "input/TouchScreenSDL.h"
#include "states/GSMoviePlayer.h"
#include "states/StateMachine.h"
#include "text/StringMgr.h"

#include "DazizidoDevice.h"
#include "ITexture.h"
#include "ITimer.h"
#include "IVideoDriver.h"

#include <cstdlib>
#include <cstring>

const char* const GSSplash::LOGO_TEXTURE = "./logoZel.tga";
const char* const GSSplash::INTRO_MOVIE = "zlogo.m4v";

namespace
{
const int LANGUAGE_COUNT = 6;
//! Device language codes by game language index.
const char* const DeviceLanguageCodes[LANGUAGE_COUNT] = {"en", "fr", "de", "es", "it", "ja"};
const int ENGLISH = 0;
const int LOGO_WIDTH = 480;
const int LOGO_HEIGHT = 320;

zaz::u32 realTime()
{
	return Application::GetInstance().m_zazDevice->getTimer()->getRealTime();
}
} // namespace

int GSSplash::LanguageOfDevice(const char* code)
{
	for (int language = 0; language < LANGUAGE_COUNT; ++language)
		if (code && std::strcmp(code, DeviceLanguageCodes[language]) == 0)
			return language;
	return -1;
}

void GSSplash::ctor(const StateMachine*)
{
	zaz::video::IVideoDriver* driver = Application::s_videoDriver;
	m_splash = driver ? driver->getTexture(LOGO_TEXTURE) : nullptr;
	if (m_splash)
		m_splash->setMagFilter(zaz::video::ETFT_NEAREST);
	else
		Logs::error("The splash logo texture could not be loaded");
	m_loadText = false;
	m_logoTimer = -1;
}

void GSSplash::dtor(const StateMachine*)
{
	Application& app = Application::GetInstance();
	if (app.m_touchScreen)
		app.m_touchScreen->clear();
	if (m_splash && Application::s_videoDriver)
		Application::s_videoDriver->removeTexture(m_splash);
	m_splash = nullptr;
	m_logoTimer = -1;
}

void GSSplash::settleLanguage()
{
	Application& app = Application::GetInstance();
	// The record starts without a language: the load puts a stored language outside 0 to 5 back to the
	// record's own, which must then read as none, not as English.
	GameProfile profile;
	profile.m_gameLanguage = -1;
	const StorageLoadResult loaded = profile.Load(GameProfile::s_gameProfileResource);
	if (GameProfile::HoldsStoredProfile(loaded) && profile.m_gameLanguage >= 0 && profile.m_gameLanguage < LANGUAGE_COUNT)
	{
		app.m_gameLanguage = profile.m_gameLanguage;
		// Intended: lost data: a profile cut short but holding its language was shown in the menus as the player's progress,
		// its damage told only once a run saved over it; written back now, it is kept aside and told in the first menu.
		if (loaded != StorageLoadResult::LOADED)
			app.SaveLanguage();
		return;
	}
	char* code = GetDeviceLanguage();
	int language = LanguageOfDevice(code);
	std::free(code);
	if (language < 0)
	{
		language = ENGLISH;
		app.m_gotoLanguageMenu = true;
	}
	app.m_gameLanguage = language;
	app.SaveLanguage();
}

void GSSplash::update(StateMachine* sm)
{
	if (m_loadText)
	{
		m_loadText = false;
		settleLanguage();
		if (StringMgr* strings = StringMgr::Get())
		{
			strings->SetLoadAllTable(true);
			strings->SetLanguage(TypeLanguage(Application::GetInstance().m_gameLanguage));
		}
	}
	const zaz::u32 now = realTime();
	if (m_logoTimer == -1)
	{
		m_logoTimer = now;
		m_loadText = true;
	}
	if (now - static_cast<zaz::u32>(m_logoTimer) >= static_cast<zaz::u32>(LOGO_DURATION_MS))
	{
		// The switch deletes this state once this update returns: nothing of it is touched after.
		GSMoviePlayer* movie = sm->switchState<GSMoviePlayer>();
		movie->setMovie(INTRO_MOVIE);
	}
}

void GSSplash::Draw2D(const StateMachine*)
{
	if (!m_splash || !Application::s_videoDriver)
		return;
	Application::s_videoDriver->draw2DImage(m_splash, zaz::core::position2d<zaz::s32>(0, 0),
	                                        zaz::core::rect<zaz::s32>(0, 0, LOGO_WIDTH, LOGO_HEIGHT), nullptr,
	                                        zaz::video::SColor(255, 255, 255, 255), false);
}
