// The player's font-file hook: which of the game's TrueType files renders a font name used in a movie.
#ifndef GAME_TEXT_FONT_FILE_H
#define GAME_TEXT_FONT_FILE_H

//! Writes into `path` (a buffer of `pathSize` bytes) the file for the movie font `name`: "Arial" is
//! "./Capture it.ttf"; every name in Japanese, and "Kozuka Gothic Pro M" and "M+ 1c" in any language,
//! is "./mplus-1c-regular.ttf" (in Japanese only while that file can be read); "Impact" and "Dream Orphans"
//! are "./francisc.ttf"; any other name is
//! "./<name>.ttf". Names are compared without case. The style is not used. False, with nothing written,
//! for a null name or buffer and for a path that does not fit the buffer.
bool get_fontfile(const char* name, bool bold, bool italic, char* path, int pathSize);

#endif
