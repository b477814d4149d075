// One stdio file of the application folder, opened with the online UI's mode bits.
#include "CKestraRawFile.h"

#include "KestraHostServices.h"

#include <string>

namespace kestra
{

char g_kestraSavePath[512] = "";

CKestraRawFile::~CKestraRawFile()
{
	Close();
}

const char* CKestraRawFile::StdioMode(int mode)
{
	// Either write bit is tested first and beats the others, so mode 3 (read and write) gives "wb"
	// and empties an existing file.
	if (mode & (KESTRA_FILE_WRITE | KESTRA_FILE_WRITE_ALT))
		return "wb";
	// A read bit wins over append: mode 9 reads.
	if ((mode & KESTRA_FILE_APPEND) && !(mode & KESTRA_FILE_READ))
		return "ab";
	return "rb";
}

int CKestraRawFile::Open(const char* name, int mode)
{
	// Closing comes before the name check, so even a failed or null open drops the previous file.
	Close();
	if (!name)
		return 0;
	m_handle = std::fopen(MapResourcePath(name).c_str(), StdioMode(mode));
	return m_handle ? 1 : 0;
}

int CKestraRawFile::OpenMacOtherPath(const char* name, int mode)
{
	// Unlike Open, a null name here returns early and leaves a file that is already open
	// untouched.
	if (!name)
		return 0;
	return Open((std::string(g_kestraSavePath) + name).c_str(), mode);
}

unsigned CKestraRawFile::Read(void* dst, unsigned count)
{
	// Items of one byte make the result a byte count, which is short at the end of the file.
	return m_handle ? static_cast<unsigned>(std::fread(dst, 1, count, m_handle)) : 0;
}

unsigned CKestraRawFile::Write(const void* src, unsigned count)
{
	return m_handle ? static_cast<unsigned>(std::fwrite(src, 1, count, m_handle)) : 0;
}

int CKestraRawFile::GetPosition()
{
	return m_handle ? static_cast<int>(std::ftell(m_handle)) : 0;
}

int CKestraRawFile::GetLength()
{
	if (!m_handle)
		return 0;
	// The position is saved and restored so that measuring doesn't move the next read or write.
	const long position = std::ftell(m_handle);
	std::fseek(m_handle, 0, SEEK_END);
	const long length = std::ftell(m_handle);
	std::fseek(m_handle, position, SEEK_SET);
	return length < 0 ? 0 : static_cast<int>(length);
}

int CKestraRawFile::Seek(int offset, int whence)
{
	static const int stdioWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
	if (!m_handle || whence < 0 || whence > 2)
		return 0;
	return std::fseek(m_handle, offset, stdioWhence[whence]) == 0 ? 1 : 0;
}

void CKestraRawFile::Close()
{
	if (m_handle)
		std::fclose(m_handle);
	// Nulling the handle lets Close run again, as from Open or the destructor, without a second
	// fclose.
	m_handle = nullptr;
}

} // namespace kestra
