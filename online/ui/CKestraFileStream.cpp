// A byte stream over one file of the application folder.
#include "CKestraFileStream.h"

namespace kestra
{

int CKestraFileStream::Open(const char* name, int mode)
{
	m_mode = mode;
	return m_file.Open(name, mode);
}

int CKestraFileStream::OpenMacOtherPath(const char* name, int mode)
{
	m_mode = mode;
	return m_file.OpenMacOtherPath(name, mode);
}

int CKestraFileStream::Read(void* dst, int count)
{
	return count > 0 ? static_cast<int>(m_file.Read(dst, static_cast<unsigned>(count))) : 0;
}

int CKestraFileStream::Write(const void* src, int count)
{
	return count > 0 ? static_cast<int>(m_file.Write(src, static_cast<unsigned>(count))) : 0;
}

} // namespace kestra
