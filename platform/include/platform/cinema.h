// Our stand-in for the handheld's cinema (movie) library: no movie is shown, its end is signalled at once.
#ifndef PLATFORM_CINEMA_H
#define PLATFORM_CINEMA_H

#include <cstdint>

// The code of the SDL user event (SDL_USEREVENT) that tells the game a movie has ended.
const int32_t CIN_END_OF_MOVIE_CODE = 0xE000;

// Starts the library; non-zero on success (always, on the desktop).
int32_t CIN_Init();

// Loads the movie at path: non-zero when the library is started and path names a readable regular file,
// 0 otherwise (missing file, folder, null path, library not started).
int32_t CIN_LoadCIN(const char* path);

// Plays the loaded movie. Nothing is decoded: the movie ends at once, so one SDL user event with the code
// CIN_END_OF_MOVIE_CODE is pushed onto the SDL event queue, as the device does when a movie ends.
// Non-zero when the event was queued; 0 with no loaded movie or when SDL's event queue is not running.
int32_t CIN_Play();

// Stops the movie; the movie has already ended, so nothing happens beyond a debug line.
void CIN_Stop();

// Ends the library and forgets the loaded movie.
void CIN_DeInit();

#endif
