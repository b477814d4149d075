// MediaPlayerSDL: the movie player over the platform's cinema library; the end of a movie arrives as an SDL event.
#ifndef GAME_CORE_MEDIA_PLAYER_SDL_H
#define GAME_CORE_MEDIA_PLAYER_SDL_H

#include "core/IMediaPlayer.h"

//! The cinema library was initialised.
extern bool isMoviePlayerLoaded;
//! A movie file was loaded into it (loaded once, kept).
extern bool isMoviedLoaded;
//! The movie plays; while set, the main loop pumps events for the movie instead of running game frames.
extern bool isMoviePlaying;

//! Stops a playing movie; called on the movie's end event, a key press or a touch.
void SDLMediaPlayerEvent();

class MediaPlayerSDL : public IMediaPlayer
{
public:
	//! Initialises the cinema library; a failure is reported on standard error and leaves the player idle.
	MediaPlayerSDL();

	void playMovie(const char* name) override;
	void stopMovie() override;
	bool IsPlaying() override;
	void DestroyMe() override;
};

#endif
