// FileStream: a byte stream over a C standard I/O file opened relative to the application folder.
#ifndef GAME_IO_FILE_STREAM_H
#define GAME_IO_FILE_STREAM_H

#include "io/Stream.h"

#include <cstdio>

class FileStream : public Stream
{
public:
	FileStream() = default;
	//! Opens the file; a caller that must know whether it opened calls Open itself.
	FileStream(const char* name, int openMode);
	~FileStream() override;

	//! Opens `name` (a name containing ".brtex" opens the ".tga" file in its place) under the
	//! application folder, then as "./name"; true when a file is open.
	bool Open(const char* name, int openMode);
	void Close() override;
	bool IsFileOpen() const { return m_file != nullptr; }

	using Stream::Read;
	using Stream::Write;
	int Read(void* buffer, int size) override;
	int Write(const void* buffer, int size) override;
	void Seek(int offset, int origin) override;
	int Tell() const override;
	//! Hands buffered writes to the system; false when they could not all be written (a full disk).
	bool Flush();
	//! Length measured by the last successful Open.
	int Size() const { return m_size; }

	//! Reads the whole file into a new block (release it with delete[]); stores its length in
	//! `*size` when given. Null, with `*size` untouched, when the file cannot be read whole.
	static char* Load(const char* name, int* size, bool flag);

private:
	static const char* cModeFor(int openMode);
	bool openMapped(const char* name, const char* mode);
	bool measureSize();

	std::FILE* m_file = nullptr;
	int m_size = 0;
};

#endif
