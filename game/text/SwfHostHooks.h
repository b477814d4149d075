// The Flash player's host hooks: the files it opens by name come from the application folder, and the
// font names of the movies are routed to the game's fonts.
#ifndef GAME_TEXT_SWF_HOST_HOOKS_H
#define GAME_TEXT_SWF_HOST_HOOKS_H

#include <cstdio>

//! Opens the path, taken relative to the application folder, in the mode; null when either is null or
//! the file cannot be opened.
FILE* fs_open_func(const char* path, const char* mode);

//! Installs fs_open_func as the player's opener of named files and get_fontfile as its font-file hook.
void RegisterSwfHostHooks();

#endif
