// FileStream: a byte stream over a C standard I/O file opened relative to the application folder.
#include "io/FileStream.h"

#include "core/AppPath.h"
#include "platform/durable_file.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>

FileStream::FileStream(const char* name, int openMode)
{
	Open(name, openMode);
}

FileStream::~FileStream()
{
	Close();
}

const char* FileStream::cModeFor(int openMode)
{
	const bool read = openMode & MODE_READ;
	const bool write = openMode & MODE_WRITE;
	const bool append = openMode & MODE_APPEND;
	const bool create = openMode & MODE_CREATE;
	if (read && write)
		return create ? "w+b" : "r+b";
	if (read && append)
		return "a+b";
	if (read)
		return "rb";
	if (write)
		return "wb";
	if (append || create)
		return "ab";
	return "rb";
}

bool FileStream::openMapped(const char* name, const char* mode)
{
	std::unique_ptr<char[]> path(GetCurrentPath(name));
	m_file = std::fopen(path.get(), mode);
	return m_file != nullptr;
}

bool FileStream::measureSize()
{
	if (std::fseek(m_file, 0, SEEK_END) != 0)
		return false;
	const long length = std::ftell(m_file);
	if (length < 0 || length > INT_MAX || std::fseek(m_file, 0, SEEK_SET) != 0)
		return false;
	m_size = static_cast<int>(length);
	return true;
}

bool FileStream::Open(const char* name, int openMode)
{
	Close();
	if (!name)
		return false;
	std::string fileName = name;
	const size_t brtex = fileName.find(".brtex");
	if (brtex != std::string::npos)
		fileName = fileName.substr(0, brtex) + ".tga";

	const char* mode = cModeFor(openMode);
	if (!openMapped(fileName.c_str(), mode) && !openMapped(("./" + fileName).c_str(), mode))
		return false;
	// Intended: unsafe input: a file of 2 GiB or more (or one that cannot be measured) is refused instead of opened with a
	// size cut to the stream's 32 bits.
	if (!measureSize())
	{
		Close();
		return false;
	}
	return true;
}

void FileStream::Close()
{
	if (m_file)
		std::fclose(m_file);
	m_file = nullptr;
	Stream::Close();
}

int FileStream::Read(void* buffer, int size)
{
	if (!m_file || size <= 0)
		return 0;
	return static_cast<int>(std::fread(buffer, 1, size, m_file));
}

int FileStream::Write(const void* buffer, int size)
{
	if (!m_file || size <= 0)
		return 0;
	return static_cast<int>(std::fwrite(buffer, 1, size, m_file));
}

void FileStream::Seek(int offset, int origin)
{
	static constexpr int cOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
	if (m_file && origin >= ORIGIN_START && origin <= ORIGIN_END)
		std::fseek(m_file, offset, cOrigins[origin]);
}

bool FileStream::Flush()
{
	return m_file && !std::ferror(m_file) && platform::flushToDisk(m_file);
}

int FileStream::Tell() const
{
	return m_file ? static_cast<int>(std::ftell(m_file)) : 0;
}

char* FileStream::Load(const char* name, int* size, bool)
{
	FileStream file;
	if (!file.Open(name, MODE_READ))
		return nullptr;
	const int length = file.Size();
	std::unique_ptr<char[]> block(new char[length > 0 ? length : 1]);
	// Intended: failure told as success: a file that cannot be read to its measured end gives null, not a block with an unread tail.
	if (file.Read(block.get(), length) != length)
		return nullptr;
	if (size)
		*size = length;
	return block.release();
}
