// The intro-movie state.
#include "states/GSMoviePlayer.h"

#include "core/Application.h"
#include "core/IMediaPlayer.h"
#include "core/Logs.h"
#include "input/TouchScreenSDL.h"
#include "states/GS3DStuff.h"
#include "states/StateMachine.h"

#include "rect.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

// Plays one movie and leaves when it stops or the screen is touched. setMovie stores the name and
// the player, and hasMovie guards each use of them; without both, the first update leaves at once.
// leave picks the next state, or ends the program when there is none.
StateBase* (*GSMoviePlayer::s_createMainMenu)() = nullptr;

namespace
{
const float SCREEN_WIDTH = 480.0f;
const float SCREEN_HEIGHT = 320.0f;

// Ends the main loop the way the platform does: the device's next run() sees the quit.
void requestQuit()
{
	SDL_Event quit = {};
	quit.type = SDL_QUIT;
	SDL_PushEvent(&quit);
}

// The development entry: SKATE_START=park goes from the intro straight into a run of the level.
bool startsInThePark()
{
	const char* start = std::getenv("SKATE_START");
	return start && std::strcmp(start, "park") == 0;
}
} // namespace

void GSMoviePlayer::setMovie(const char* name)
{
	// Only the pointer is kept, so the name must stay valid until dtor, as resume plays it again.
	m_movieName = name;
	m_mediaPlayer = Application::GetInstance().m_mediaPlayer;
	if (hasMovie())
		m_mediaPlayer->playMovie(name);
}

void GSMoviePlayer::pause(const StateMachine*)
{
	if (hasMovie())
		m_mediaPlayer->stopMovie();
}

void GSMoviePlayer::resume(const StateMachine*)
{
	if (hasMovie())
		m_mediaPlayer->playMovie(m_movieName);
}

void GSMoviePlayer::dtor(const StateMachine*)
{
	if (hasMovie())
	{
		m_mediaPlayer->stopMovie();
		m_mediaPlayer->DestroyMe();
	}
	// With both pointers cleared, a later pause or resume does nothing.
	m_movieName = nullptr;
	m_mediaPlayer = nullptr;
}

void GSMoviePlayer::update(StateMachine* sm)
{
	if (!hasMovie())
		return leave(sm);
	TouchScreenBase* touches = Application::GetInstance().m_touchScreen;
	const bool screenTouched =
	    touches && touches->isRegionPressed(zaz::core::rect<float>(0.0f, 0.0f, SCREEN_WIDTH, SCREEN_HEIGHT));
	if (screenTouched || !m_mediaPlayer->IsPlaying())
	{
		// Clears the touch that ended the movie so that the next state does not take it as its
		// own.
		if (touches)
			touches->clear();
		leave(sm);
	}
}

void GSMoviePlayer::leave(StateMachine* sm)
{
	// The park setting wins over an installed main menu.
	if (StateBase* next = startsInThePark() ? new GS3DStuff() : s_createMainMenu ? s_createMainMenu() : nullptr)
	{
		sm->_switchState(next);
		return;
	}
	Logs::info("No main menu in this build: the program ends after the intro");
	sm->popState();
	requestQuit();
}
