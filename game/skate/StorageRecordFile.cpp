// StorageRecordFile: loading a save record from its file with the header checked, and saving it whole.
#include "skate/StorageRecordFile.h"

#include "io/FileSystemSDL.h"
#include "io/SaveFailure.h"

#include <algorithm>
#include <cerrno>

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

bool StorageRecordFile::write(const char* fileName, const Image& image)
{
	FileSystemSDL fileSystem;
	IFileStream* file = fileSystem.openSavefile(fileName);
	if (!file)
		return false;
	const bool written = file->write(image.data(), image.size()) == image.size();
	return fileSystem.closeSavefile(file) && written;
}

std::string StorageRecordFile::keptProgress(const ProgressPart* parts, size_t count, const Taken& taken)
{
	std::vector<std::string> kept, lost;
	size_t start = 0;
	for (size_t i = 0; i < count; ++i)
	{
		const size_t end = parts[i].end;
		// Intended: failure told as success: a part lying within the bytes read was told as kept, though its values were refused or not taken.
		const bool whole = end <= taken.bytes && end <= taken.read.size() && end <= taken.kept.size() &&
		                   std::equal(taken.read.begin() + start, taken.read.begin() + end, taken.kept.begin() + start);
		(whole ? kept : lost).push_back(parts[i].name);
		start = end;
	}
	return SaveFailure::KeptProgress(kept, lost);
}

bool StorageRecordFile::reportUnsaved(const char* fileName)
{
	// Intended: failure told as success: a save that could not be written was dropped silently, the player believing the progress kept.
	SaveFailure::Report(fileName, errno);
	return false;
}
