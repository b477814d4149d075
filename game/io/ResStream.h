// ResStream: a memory stream filled with a whole file when it is made.
#ifndef GAME_IO_RES_STREAM_H
#define GAME_IO_RES_STREAM_H

#include "io/BufferStream.h"

class ResStream : public BufferStream
{
public:
	//! An empty, unopened stream: every read delivers 0 bytes.
	ResStream() = default;
	//! The same: resources are not reached by id on this platform.
	explicit ResStream(int id);
	//! Loads the whole file; a file that cannot be read gives an empty readable stream.
	ResStream(const char* name, int openMode);
	~ResStream() override;

	bool IsLoadedFromFile() const { return m_useFileStream; }

private:
	bool m_useFileStream = false;
	char* m_fileBlock = nullptr; // the loaded file, freed with the stream
};

#endif
