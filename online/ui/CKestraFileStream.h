// A byte stream over one file of the application folder (the resource packs' stream).
#ifndef KESTRA_C_KESTRA_FILE_STREAM_H
#define KESTRA_C_KESTRA_FILE_STREAM_H

#include "CKestraRawFile.h"
#include "CKestraStream.h"

namespace kestra
{

class CKestraFileStream : public CKestraStream
{
public:
	//! Opens the name relative to the application folder with the mode bits of CKestraRawFile; 1 or 0.
	int Open(const char* name, int mode);
	int OpenMacOtherPath(const char* name, int mode);

	int GetLength() override { return m_file.GetLength(); }
	int GetPosition() override { return m_file.GetPosition(); }
	int SetPosition(int position) override { return m_file.Seek(position, 0); }
	int Skip(int count) override { return m_file.Seek(count, 1); }
	//! True only for the plain read mode 1, as recorded by the last Open.
	bool IsReadOnly() override { return m_mode == KESTRA_FILE_READ; }
	int Read(void* dst, int count) override;
	int Write(const void* src, int count) override;
	void Close() override { m_file.Close(); }

private:
	CKestraRawFile m_file;
	int m_mode = 0;
};

} // namespace kestra

#endif
