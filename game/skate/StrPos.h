// Byte-offset text search used by the skater's clip choice.
#ifndef GAME_SKATE_STRPOS_H
#define GAME_SKATE_STRPOS_H

//! The byte offset of the first occurrence of `substr` in `searchin`; -1 when there is none.
int strpos(const char* searchin, const char* substr);

//! The offset of the first occurrence of `substr` that is not among the first `occurences` entries of
//! `notin`, moving on to the next occurrence whenever the current one is listed. -1 when `substr` does not
//! occur, when it first occurs at offset 0, or when every later occurrence is listed.
int strpos(const char* searchin, const char* substr, const int* notin, int occurences);

#endif
