// DataReloaderManager: reloads generated data files whose sources changed.
#ifndef GAME_DATA_DATA_RELOADER_MANAGER_H
#define GAME_DATA_DATA_RELOADER_MANAGER_H

#include "data/IDataReloader.h"
#include "io/FileSystemBase.h"

#include <memory>
#include <string>
#include <vector>

class DataReloaderManager
{
public:
	//! The data build command line of the development setup, run once by a check that finds outdated files.
	static const char* const DATA_BUILD_COMMAND;

	//! Files are opened and compared through `fileSystem`, which must outlive the manager.
	explicit DataReloaderManager(FileSystemBase& fileSystem);
	virtual ~DataReloaderManager() = default;

	//! Accepts the registration and watches nothing: generated data is not rebuilt while the game runs.
	void monitorFiles(const char* inFileName, const char* outFileName, IDataReloader* reloader);
	//! Has every holder whose source is newer than its generated file reread that file.
	void checkFiles() const;
	void _trace(const char*) const {}

private:
	struct _MonitoredFiles
	{
		IDataReloader* reloader; // not owned
		std::string inFileName;
		std::string outFileName;
		mutable bool outdated;
	};

	//! Rereads one outdated file; false (with the entry still outdated) when it cannot be opened.
	bool reload(const _MonitoredFiles& entry) const;

	FileSystemBase& m_fileSystem;
	std::vector<std::unique_ptr<_MonitoredFiles>> m_fileList;
};

#endif
