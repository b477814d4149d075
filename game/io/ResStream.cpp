// ResStream: a memory stream filled with a whole file when it is made.
#include "io/ResStream.h"

#include "io/FileStream.h"

ResStream::ResStream(int)
{
}

ResStream::ResStream(const char* name, int openMode)
{
	int size = 0;
	m_fileBlock = FileStream::Load(name, &size, false);
	Open(openMode, m_fileBlock ? size : 0, m_fileBlock);
	m_useFileStream = m_fileBlock != nullptr;
}

ResStream::~ResStream()
{
	Close();
	delete[] m_fileBlock;
}
