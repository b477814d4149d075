// FileSystemSDL: the game file system on C standard I/O, rooted at the application folder.
#ifndef GAME_IO_FILE_SYSTEM_SDL_H
#define GAME_IO_FILE_SYSTEM_SDL_H

#include "io/FileSystemBase.h"

class FileSystemSDL : public FileSystemBase
{
public:
	//! Size of each path-prefix buffer and of a joined name (with its terminator).
	static constexpr int PATH_CAPACITY = 255;

	FileSystemSDL();

	const char* getRootPath() const override { return m_rootPath; }
	const char* getResourcesPath() const override { return m_resourcesPath; }
	void closeFile(IFileStream*& file) override;
	IFileStream* openFile(const char* name) override;
	IFileStream* openResource(const char* name) override;
	//! Writes to a temporary file beside the save, which replaces the save when the handle is
	//! closed after every write succeeded; a failed save leaves the old file in place.
	IFileStream* openSavefile(const char* name) override;
	//! Gives back a handle from openSavefile (and nulls the caller's pointer): true when the save
	//! is complete in place of the old file, false when the old file was kept.
	bool closeSavefile(IFileStream*& file);
	//! Data builds do not run on this platform: never newer.
	bool isFileNewerThan(const char* name, const char* other) const override;

private:
	class _FileHandle;

	void _getPaths();
	static IFileStream* _createHandle(const char* prefix, const char* name, bool forWriting);

	char m_rootPath[PATH_CAPACITY];
	char m_dataPath[PATH_CAPACITY];
	char m_resourcesPath[PATH_CAPACITY];
	char m_savefilesPath[PATH_CAPACITY];
};

//! True when `name`, under the application folder, can be opened for reading.
bool CheckFileExists(const char* name);

#endif
