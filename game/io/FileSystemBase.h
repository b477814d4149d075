// FileSystemBase: the game's own loose-file service (sprites, constant tables, saves).
#ifndef GAME_IO_FILE_SYSTEM_BASE_H
#define GAME_IO_FILE_SYSTEM_BASE_H

#include "io/IFileStream.h"

class FileSystemBase
{
public:
	virtual ~FileSystemBase() = default;

	virtual const char* getRootPath() const = 0;
	//! The folder of the game's data, also the engine's working folder.
	virtual const char* getResourcesPath() const = 0;
	//! Gives back a handle from one of the open operations and nulls the caller's pointer.
	virtual void closeFile(IFileStream*& file) = 0;
	// Each open returns a handle the caller owns, or null when the file cannot be opened.
	virtual IFileStream* openFile(const char* name) = 0;
	virtual IFileStream* openResource(const char* name) = 0;
	//! For writing a save; the old save stays whole until the new one is closed complete.
	virtual IFileStream* openSavefile(const char* name) = 0;
	virtual bool isFileNewerThan(const char* name, const char* other) const = 0;
};

#endif
