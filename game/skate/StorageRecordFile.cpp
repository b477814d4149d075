// StorageRecordFile: loading a save record from its file with the header checked, and saving it whole.
#include "skate/StorageRecordFile.h"

#include "core/AppPath.h"
#include "core/Logs.h"
#include "io/FileSystemSDL.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
//! How many set-aside copies of one save may pile up before the save refuses to write.
const int MAX_SET_ASIDE = 100;

bool exists(const std::string& path)
{
	std::FILE* file = std::fopen(path.c_str(), "rb");
	if (file)
		std::fclose(file);
	return file != nullptr;
}
} // namespace

StorageLoadResult StorageRecordFile::readStored(const char* fileName, Image& image, size_t& length)
{
	FileSystemSDL fileSystem;
	IFileStream* file = fileSystem.openFile(fileName);
	if (!file)
		return StorageLoadResult::NO_FILE;
	length = static_cast<size_t>(file->size());
	const unsigned long long wanted = std::min<unsigned long long>(length, image.size());
	const unsigned long long got = file->read(image.data(), wanted);
	fileSystem.closeFile(file);
	if (got != wanted)
		length = static_cast<size_t>(got);
	return length < StorageData::STORAGE_DATA_SIZE ? StorageLoadResult::TRUNCATED : StorageLoadResult::LOADED;
}

StorageLoadResult StorageRecordFile::resultOf(StorageDataCheckError check)
{
	static const StorageLoadResult RESULTS[STORAGE_DATA_CHECK_RESULTS] = {
		StorageLoadResult::LOADED,
		StorageLoadResult::SIZE_MISMATCH,
		StorageLoadResult::MAJOR_VERSION_MISMATCH,
		StorageLoadResult::MINOR_VERSION_MISMATCH,
	};
	return RESULTS[check];
}

bool StorageRecordFile::SetAside(const char* fileName)
{
	const std::unique_ptr<char[]> path(GetCurrentPath(fileName));
	for (int copy = 1; copy <= MAX_SET_ASIDE; ++copy)
	{
		std::string kept = std::string(path.get()) + ".damaged";
		if (copy > 1)
			kept += "." + std::to_string(copy);
		if (exists(kept))
			continue;
		if (std::rename(path.get(), kept.c_str()) != 0)
			break;
		const std::string keptName = std::string(fileName) + kept.substr(std::string(path.get()).size());
		Logs::warning((std::string(fileName) + " could not be read whole: kept as " + keptName).c_str());
		return true;
	}
	Logs::error((std::string(fileName) + " could not be read whole nor kept aside: not saved over").c_str());
	return false;
}

bool StorageRecordFile::write(const char* fileName, const Image& image)
{
	FileSystemSDL fileSystem;
	IFileStream* file = fileSystem.openSavefile(fileName);
	if (!file)
		return false;
	const bool written = file->write(image.data(), image.size()) == image.size();
	return fileSystem.closeSavefile(file) && written;
}
