// StorageRecordFile: loading a save record from its file with the header checked, and saving it whole.
#ifndef GAME_SKATE_STORAGE_RECORD_FILE_H
#define GAME_SKATE_STORAGE_RECORD_FILE_H

#include "skate/StorageData.h"

#include <algorithm>
#include <vector>

//! A record kind used here provides its on-disk image (ToImage, FromImage, both of exactly its
//! size), IsLoadable (whether values read from a file may be kept) and ResetHeader (the current
//! version and size).
class StorageRecordFile
{
public:
	using Image = std::vector<zaz::u8>;

	//! What a record kind takes from a stored record for one CheckStorageData result.
	enum Take
	{
		TAKE_NOTHING, // the record stays as it was
		TAKE_PREFIX,  // the first min(stored size, record size) bytes
		TAKE_WHOLE
	};
	using LoadRules = Take[STORAGE_DATA_CHECK_RESULTS];

	//! Reads `fileName` (a bare name in the application folder) over `record` by `rules`. A missing
	//! file, a file shorter than a header or than its stored size, and stored values the record
	//! refuses leave the record as it was. Whatever happens, the record's header is current after.
	template <class Record>
	static StorageLoadResult Load(Record& record, const char* fileName, const LoadRules& rules);

	//! Writes `image` to a temporary file that replaces `fileName` only once it is complete, so a
	//! failed save keeps the old file. True when the new file is in place.
	static bool Save(const char* fileName, const Image& image);

private:
	//! Reads the file's first bytes over `image` (up to its size). LOADED when the file holds at
	//! least a header and as many bytes as that header's size says; NO_FILE or TRUNCATED otherwise.
	static StorageLoadResult readStored(const char* fileName, Image& image);
	static StorageLoadResult resultOf(StorageDataCheckError check);
	static size_t bytesTaken(Take take, zaz::u32 storedSize, size_t recordSize);
};

template <class Record>
StorageLoadResult StorageRecordFile::Load(Record& record, const char* fileName, const LoadRules& rules)
{
	// The stored record: the file's bytes over a default one.
	Image stored = Record().ToImage();
	StorageLoadResult result = readStored(fileName, stored);
	if (result == StorageLoadResult::LOADED)
	{
		Record storedRecord;
		storedRecord.FromImage(stored);
		const StorageDataCheckError check = CheckStorageData(storedRecord, Record());
		result = resultOf(check);
		const size_t taken = bytesTaken(rules[check], storedRecord.m_size, stored.size());
		if (taken > 0)
		{
			Image image = record.ToImage();
			std::copy(stored.begin(), stored.begin() + taken, image.begin());
			Record candidate(record);
			candidate.FromImage(image);
			if (candidate.IsLoadable())
				record = candidate;
			else
				result = StorageLoadResult::INVALID_RECORD;
		}
	}
	record.ResetHeader();
	return result;
}

#endif
