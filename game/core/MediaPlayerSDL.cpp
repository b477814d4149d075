// The movie player over the platform's cinema library.
#include "core/MediaPlayerSDL.h"

#include "core/AppPath.h"

#include "platform/cinema.h"

#include <cstdio>

bool isMoviePlayerLoaded = false;
bool isMoviedLoaded = false;
bool isMoviePlaying = false;

void SDLMediaPlayerEvent()
{
	if (isMoviePlaying)
		CIN_Stop();
	isMoviePlaying = false;
}

MediaPlayerSDL::MediaPlayerSDL()
{
	isMoviePlayerLoaded = false;
	isMoviedLoaded = false;
	isMoviePlaying = false;
	if (CIN_Init())
		isMoviePlayerLoaded = true;
	else
		std::fprintf(stderr, "cinema initialization failed!\n");
}

void MediaPlayerSDL::playMovie(const char* name)
{
	if (!isMoviePlayerLoaded)
		return;
	if (!isMoviedLoaded)
	{
		char* path = GetCurrentPath(name);
		const bool loaded = CIN_LoadCIN(path) != 0;
		delete[] path;
		if (!loaded)
		{
			std::fprintf(stderr, "Loading movie failed\n");
			return;
		}
		isMoviedLoaded = true;
	}
	if (!isMoviePlaying)
		CIN_Play();
	isMoviePlaying = true;
}

void MediaPlayerSDL::stopMovie()
{
	SDLMediaPlayerEvent();
}

bool MediaPlayerSDL::IsPlaying()
{
	return isMoviePlayerLoaded && isMoviePlaying;
}

void MediaPlayerSDL::DestroyMe()
{
	if (isMoviePlaying)
		stopMovie();
	if (isMoviePlayerLoaded)
		CIN_DeInit();
	// Intended: crash: the flags are cleared, so a second DestroyMe or a later play never uses the de-initialised library.
	isMoviePlayerLoaded = false;
	isMoviedLoaded = false;
}
