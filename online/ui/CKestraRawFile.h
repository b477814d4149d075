// One stdio file of the application folder, opened with the online UI's mode bits.
#ifndef KESTRA_C_KESTRA_RAW_FILE_H
#define KESTRA_C_KESTRA_RAW_FILE_H

#include <cstdio>

namespace kestra
{

//! The save folder prefixed by OpenMacOtherPath; empty in this system.
extern char g_kestraSavePath[512];

//! Mode bits of Open: read, write, write (either write bit truncates), append.
enum EKestraFileMode
{
	KESTRA_FILE_READ = 1,
	KESTRA_FILE_WRITE = 2,
	KESTRA_FILE_WRITE_ALT = 4,
	KESTRA_FILE_APPEND = 8
};

class CKestraRawFile
{
public:
	CKestraRawFile() {}
	CKestraRawFile(const CKestraRawFile&) = delete;
	CKestraRawFile& operator=(const CKestraRawFile&) = delete;
	virtual ~CKestraRawFile();

	//! Opens the name relative to the application folder; 1 when it opened, else 0.
	int Open(const char* name, int mode);
	//! The same with the name under the save folder.
	int OpenMacOtherPath(const char* name, int mode);
	//! The stdio mode of the mode bits: "wb" for a write bit, else "ab" for append without read, else "rb".
	static const char* StdioMode(int mode);

	unsigned Read(void* dst, unsigned count);
	unsigned Write(const void* src, unsigned count);
	int GetPosition();
	//! The file's size; 0 when nothing is open.
	int GetLength();
	//! whence 0 from the start, 1 from the current position, 2 from the end; 1 on success, else 0.
	int Seek(int offset, int whence);
	void Close();
	bool IsOpen() const { return m_handle != nullptr; }

private:
	FILE* m_handle = nullptr;
};

} // namespace kestra

#endif
