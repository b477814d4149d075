// GSMoviePlayer: the intro-movie state; moves on to the main menu when the movie ends or the screen is touched.
#ifndef GAME_STATES_GS_MOVIE_PLAYER_H
#define GAME_STATES_GS_MOVIE_PLAYER_H

#include "states/StateBase.h"

class IMediaPlayer;

class GSMoviePlayer : public StateBase
{
public:
	//! Makes the main-menu state; installed by the main menu. While none is installed the program ends
	//! after the intro, with a log line.
	static StateBase* (*s_createMainMenu)();

	//! Starts the movie on the application's player.
	void setMovie(const char* name);

	void dtor(const StateMachine* sm) override;
	void pause(const StateMachine* sm) override;
	void resume(const StateMachine* sm) override;
	void update(StateMachine* sm) override;

private:
	bool hasMovie() const { return m_movieName && m_mediaPlayer; }
	//! Forgets the touches and switches to the main menu (or ends the program without one).
	void leave(StateMachine* sm);

	const char* m_movieName = nullptr;
	IMediaPlayer* m_mediaPlayer = nullptr;
};

#endif
