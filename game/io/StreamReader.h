// StreamReader: length-prefixed strings over the game file system's streams.
#ifndef GAME_IO_STREAM_READER_H
#define GAME_IO_STREAM_READER_H

#include "io/IStreamBase.h"

class StreamReader
{
public:
	//! Reads a 32-bit little-endian length L and up to `size` - 1 of its bytes, then a terminating
	//! zero. True only when the whole string was there and fit; bytes that did not fit stay unread.
	//! With `size` 0 nothing is stored.
	static bool readString(IStreamBase* s, char* buffer, unsigned long long size);
	//! Writes the low 32 bits of `size` as a little-endian length, then `size` bytes of `text`.
	static bool writeString(IStreamBase* s, const char* text, unsigned long long size);
};

#endif
