// DataReloaderManager: reloads generated data files whose sources changed.
#include "data/DataReloaderManager.h"

#include "core/ExecCommand.h"
#include "core/Logs.h"

// A check makes two passes over the file list: the first marks entries whose source is newer, then
// one build command runs, and the second reopens the marked outputs for their reloaders.
const char* const DataReloaderManager::DATA_BUILD_COMMAND = "cmd.exe /C \"%CD%/../../../make/sconsmakedata\"";

DataReloaderManager::DataReloaderManager(FileSystemBase& fileSystem)
	: m_fileSystem(fileSystem)
{
}

void DataReloaderManager::monitorFiles(const char*, const char*, IDataReloader*)
{
}

void DataReloaderManager::checkFiles() const
{
	bool anyOutdated = false;
	for (const auto& entry : m_fileList)
	{
		if (m_fileSystem.isFileNewerThan(entry->inFileName.c_str(), entry->outFileName.c_str()))
			entry->outdated = true;
		// An entry whose reload failed earlier is still marked, so it alone triggers another build
		// at the next check.
		anyOutdated = anyOutdated || entry->outdated;
	}
	if (!anyOutdated)
		return;

	ExecCommand(DATA_BUILD_COMMAND);
	for (const auto& entry : m_fileList)
	{
		if (entry->outdated && reload(*entry))
			entry->outdated = false;
	}
}

bool DataReloaderManager::reload(const _MonitoredFiles& entry) const
{
	IFileStream* stream = m_fileSystem.openResource(entry.outFileName.c_str());
	if (!stream)
	{
		Logs::error("Can't open file for reloading the data:");
		Logs::error(entry.outFileName.c_str());
		return false;
	}
	// The stream is closed as soon as this returns, so a reloader must not keep the pointer.
	entry.reloader->reloadData(stream, entry.outFileName.c_str());
	m_fileSystem.closeFile(stream);
	return true;
}
