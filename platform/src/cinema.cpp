// The cinema stand-in: checks the movie file and reports the end of every movie at once through SDL.
#include "platform/cinema.h"

#include "platform/debug_log.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>

namespace
{
// Shows no picture: playing a movie merely queues the user event that marks its end, so whoever
// reads SDL's queue finds it over at once. The calls build on s_cinema in order: CIN_Init, then
// CIN_LoadCIN, then CIN_Play.
struct CinemaState
{
    bool started = false;
    bool movieLoaded = false;
};

CinemaState s_cinema;

bool isReadableFile(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // stat succeeds on a file the process may not read, so only opening it settles that.
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool pushEndOfMovie()
{
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    event.user.code = CIN_END_OF_MOVIE_CODE;
    return SDL_PushEvent(&event) == 0;
}
} // namespace

int32_t CIN_Init()
{
    platform::debugLog("CIN_Init");
    s_cinema.started = true;
    return 1;
}

int32_t CIN_LoadCIN(const char* path)
{
    // A failed load also forgets the movie loaded before, so CIN_Play then returns 0.
    s_cinema.movieLoaded = s_cinema.started && path && isReadableFile(path);
    platform::debugLog("CIN_LoadCIN(\"%s\"): %s", path ? path : "(null)", s_cinema.movieLoaded ? "loaded" : "failed");
    return s_cinema.movieLoaded ? 1 : 0;
}

int32_t CIN_Play()
{
    // movieLoaded stays set, so playing again queues another end.
    const bool ended = s_cinema.movieLoaded && pushEndOfMovie();
    platform::debugLog("CIN_Play: %s", ended ? "end of movie queued" : "nothing to play");
    return ended ? 1 : 0;
}

void CIN_Stop()
{
    platform::debugLog("CIN_Stop");
}

void CIN_DeInit()
{
    platform::debugLog("CIN_DeInit");
    s_cinema = CinemaState();
}
