// IFileStream: a game file-system handle that can also seek and tell.
#ifndef GAME_IO_I_FILE_STREAM_H
#define GAME_IO_I_FILE_STREAM_H

#include "io/IStreamBase.h"

class IFileStream : public IStreamBase
{
public:
	//! Moves to an absolute position from the start.
	virtual void seek(unsigned long long position) = 0;
	virtual unsigned long long tell() const = 0;
};

#endif
