// FileSystemSDL: the game file system on C standard I/O, rooted at the application folder.
#include "io/FileSystemSDL.h"

#include "core/AppPath.h"
#include "io/SaveTemporaries.h"
#include "platform/durable_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
void setPrefix(char* buffer, const char* value)
{
	std::memset(buffer, 0, FileSystemSDL::PATH_CAPACITY);
	std::strncat(buffer, value, FileSystemSDL::PATH_CAPACITY - 1);
}

//! The prefix and name mapped to the application folder; empty when they do not fit the buffer.
std::string mappedPath(const char* prefix, const char* name)
{
	if (std::strlen(prefix) + std::strlen(name) >= size_t(FileSystemSDL::PATH_CAPACITY))
		return std::string();
	const std::string joined = std::string(prefix) + name;
	std::unique_ptr<char[]> path(GetCurrentPath(joined.c_str()));
	return path.get();
}
} // namespace

//! A handle on one open file. A save handle writes a temporary file of its own (never through a link) and puts
//! it in place of the save only when it is closed with every write complete.
// Intended: lost data: a save is written beside the old file and renamed over it, so a failed or cut-off write
// never destroys the save that was there.
class FileSystemSDL::_FileHandle : public IFileStream
{
public:
	_FileHandle(const std::string& path, bool forWriting)
		: isReadable(true)
		, isWritable(forWriting)
		, m_path(path)
	{
		filePtr = forWriting ? platform::createTemporaryFile(path, SaveTemporaries::REPLACING, false, m_temporary)
		                     : std::fopen(path.c_str(), "rb");
	}

	~_FileHandle() override { close(); }

	//! Closes the file; a save handle then puts its temporary file in place of the save when every
	//! write succeeded, and removes it otherwise. True when all of that worked.
	bool close()
	{
		if (!filePtr)
			return false;
		std::FILE* file = filePtr;
		filePtr = nullptr;
		if (!isWritable)
			return std::fclose(file) == 0;
		const bool placed = !m_writeFailed && platform::moveTemporaryIntoPlace(file, m_temporary, m_path);
		if (!placed)
			platform::removeTemporaryFile(file, m_temporary);
		const int failure = errno; // what the caller reports, not the clean-up's outcome
		std::fclose(file);
		errno = failure;
		return placed;
	}

	bool isOpen() const { return filePtr != nullptr; }

	unsigned long long size() const override
	{
		const long position = std::ftell(filePtr);
		std::fseek(filePtr, 0, SEEK_END);
		const long length = std::ftell(filePtr);
		std::fseek(filePtr, position, SEEK_SET);
		return length < 0 ? 0 : static_cast<unsigned long long>(length);
	}

	bool canRead() const override { return isReadable; }
	bool canWrite() const override { return isWritable; }

	unsigned long long read(unsigned char* buffer, unsigned long long length) override
	{
		return canRead() ? std::fread(buffer, 1, length, filePtr) : 0;
	}

	unsigned long long write(const unsigned char* buffer, unsigned long long length) override
	{
		if (!canWrite())
			return 0;
		const size_t written = std::fwrite(buffer, 1, length, filePtr);
		if (written != length)
			m_writeFailed = true;
		return written;
	}

	void seek(unsigned long long position) override { std::fseek(filePtr, static_cast<long>(position), SEEK_SET); }
	unsigned long long tell() const override { return static_cast<unsigned long long>(static_cast<long long>(std::ftell(filePtr))); }

private:
	std::FILE* filePtr = nullptr;
	bool isReadable;
	bool isWritable;
	std::string m_path;
	std::string m_temporary; // where a save is written before it takes m_path's place
	bool m_writeFailed = false;
};

FileSystemSDL::FileSystemSDL()
{
	_getPaths();
}

void FileSystemSDL::_getPaths()
{
	setPrefix(m_rootPath, "./");
	setPrefix(m_dataPath, "../../PyData/");
	setPrefix(m_resourcesPath, "./");
	setPrefix(m_savefilesPath, "./");
}

IFileStream* FileSystemSDL::_createHandle(const char* prefix, const char* name, bool forWriting)
{
	if (!name)
		return nullptr;
	const std::string path = mappedPath(prefix, name);
	if (path.empty())
		return nullptr;
	std::unique_ptr<_FileHandle> handle(new _FileHandle(path, forWriting));
	return handle->isOpen() ? handle.release() : nullptr;
}

void FileSystemSDL::closeFile(IFileStream*& file)
{
	delete file;
	file = nullptr;
}

bool FileSystemSDL::closeSavefile(IFileStream*& file)
{
	_FileHandle* handle = static_cast<_FileHandle*>(file);
	const bool saved = handle && handle->canWrite() && handle->close();
	closeFile(file);
	return saved;
}

IFileStream* FileSystemSDL::openFile(const char* name)
{
	return _createHandle(m_rootPath, name, false);
}

IFileStream* FileSystemSDL::openResource(const char* name)
{
	return _createHandle(m_resourcesPath, name, false);
}

IFileStream* FileSystemSDL::openSavefile(const char* name)
{
	return _createHandle(m_savefilesPath, name, true);
}

bool FileSystemSDL::isFileNewerThan(const char*, const char*) const
{
	return false;
}

bool CheckFileExists(const char* name)
{
	std::unique_ptr<char[]> path(GetCurrentPath(name));
	std::FILE* file = std::fopen(path.get(), "rb");
	if (!file)
		return false;
	std::fclose(file);
	return true;
}
