// StorageRecordFile: loading a save record from its file with the header checked, and saving it whole.
#include "skate/StorageRecordFile.h"

#include "io/FileSystemSDL.h"
#include "skate/StorageImageReader.h"

StorageLoadResult StorageRecordFile::readStored(const char* fileName, Image& image)
{
	FileSystemSDL fileSystem;
	IFileStream* file = fileSystem.openFile(fileName);
	if (!file)
		return StorageLoadResult::NO_FILE;
	const unsigned long long length = file->size();
	const unsigned long long wanted = std::min<unsigned long long>(length, image.size());
	const unsigned long long got = file->read(image.data(), wanted);
	fileSystem.closeFile(file);
	if (length < StorageData::STORAGE_DATA_SIZE || got != wanted)
		return StorageLoadResult::TRUNCATED;

	StorageData header;
	StorageImageReader reader(image);
	StorageData::VisitHeader(header, reader);
	// A save cut short (by a crash or a full disk) must not pass for a record of defaults.
	return header.m_size > length ? StorageLoadResult::TRUNCATED : StorageLoadResult::LOADED;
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

size_t StorageRecordFile::bytesTaken(Take take, zaz::u32 storedSize, size_t recordSize)
{
	switch (take)
	{
	case TAKE_WHOLE:
		return recordSize;
	case TAKE_PREFIX:
		return std::min<size_t>(storedSize, recordSize);
	default:
		return 0;
	}
}

bool StorageRecordFile::Save(const char* fileName, const Image& image)
{
	FileSystemSDL fileSystem;
	IFileStream* file = fileSystem.openSavefile(fileName);
	if (!file)
		return false;
	const bool written = file->write(image.data(), image.size()) == image.size();
	return fileSystem.closeSavefile(file) && written;
}
