// StorageRecordFile: loading a save record from its file with the header checked, and saving it whole.
#ifndef GAME_SKATE_STORAGE_RECORD_FILE_H
#define GAME_SKATE_STORAGE_RECORD_FILE_H

#include "io/DamagedSave.h"
#include "skate/StorageData.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

//! A record kind used here provides its on-disk image (ToImage of exactly its size, and FromImage
//! taking the fields within a limit), IsLoadable (whether values read from a file may be kept),
//! RestoreInvalidFields (gives fields a save cannot hold their earlier values) and ResetHeader (the
//! current version and size).
class StorageRecordFile
{
public:
	using Image = std::vector<zaz::u8>;

	//! What a record kind takes from a stored record for one CheckStorageData result.
	enum Take
	{
		TAKE_NOTHING, // the record stays as it was
		TAKE_FIELDS   // every field lying wholly within the stored size, the file and the record
	};
	using LoadRules = Take[STORAGE_DATA_CHECK_RESULTS];

	//! A run of a record's fields the player knows by one name ("score"), ending `end` bytes into the record;
	//! a record kind lists its runs in their order on disk.
	struct ProgressPart
	{
		size_t end;
		const char* name;
	};

	//! What a load took from a stored record: its fields' image as read from the file and as kept (a value the
	//! record refuses gives way to the record's own), both empty when nothing was taken.
	struct Taken
	{
		size_t bytes = 0; // how many of the file's first bytes the fields were read from
		Image read, kept;
	};

	//! Reads `fileName` (a bare name in the application folder) over `record` by `rules`. A file cut
	//! short (shorter than its stored size) gives TRUNCATED and still yields the fields it holds
	//! whole; from a file not read whole only valid values are taken; a missing file, a file shorter than a
	//! header, one whose header holds no version text (NO_HEADER) and stored values the record refuses leave the
	//! record as it was. Whatever happens, the record's header is current after. `taken`, when given, tells what
	//! the record took.
	template <class Record>
	static StorageLoadResult Load(Record& record, const char* fileName, const LoadRules& rules, Taken* taken = nullptr);

	//! Writes `record` to a temporary file that replaces `fileName` only once it is complete, so a
	//! failed save keeps the old file. A stored file that is not a whole current record is first
	//! kept aside (SetAsideDamagedSave), so progress it holds is never written over; when it cannot
	//! be, nothing is written. The player is told which of the record's `parts` a load by `rules`
	//! takes whole from the file kept aside, the progress the game goes on with. True when the new
	//! file is in place; a failure is reported with its reason to the log and to the player (SaveFailure).
	template <class Record, size_t PARTS>
	static bool Save(const Record& record, const char* fileName, const LoadRules& rules,
	                 const ProgressPart (&parts)[PARTS]);

private:
	//! Reads the file's first bytes over `image` (up to its size) and its length. LOADED when the
	//! file holds at least a header; NO_FILE or TRUNCATED otherwise.
	static StorageLoadResult readStored(const char* fileName, Image& image, size_t& length);
	static StorageLoadResult resultOf(StorageDataCheckError check);
	static bool write(const char* fileName, const Image& image);
	//! The parts a load took whole, every value as stored (lying wholly within the bytes read, none refused),
	//! told against the others: "only settings kept", "only score and tutorial lost", "all kept", "all lost".
	static std::string keptProgress(const ProgressPart* parts, size_t count, const Taken& taken);
	//! Reports the failed save of `fileName` with the reason errno holds; false.
	static bool reportUnsaved(const char* fileName);
};

template <class Record>
StorageLoadResult StorageRecordFile::Load(Record& record, const char* fileName, const LoadRules& rules, Taken* taken)
{
	Taken took;
	Image stored = Record().ToImage();
	size_t length = 0;
	StorageLoadResult result = readStored(fileName, stored, length);
	if (result == StorageLoadResult::LOADED)
	{
		Record storedHeader;
		storedHeader.FromImage(stored, StorageData::STORAGE_DATA_SIZE);
		const StorageDataCheckError check = CheckStorageData(storedHeader, Record());
		// Intended: failure told as success: a save cut short (even an empty file) passed for a whole one, reported as loaded.
		// Only a header of this record's version tells how long the save was meant to be (a garbage one is
		// of no version).
		const bool ownVersion = check != STORAGE_DATA_CHECK_ERROR_MAJOR_VERSION_MISMATCH;
		result = ownVersion && length < storedHeader.m_size ? StorageLoadResult::TRUNCATED : resultOf(check);
		// Intended: corrupted data: garbage or zeros in a save's place were taken as a record of another version, and kept as progress.
		if (!ownVersion && !storedHeader.HoldsVersionText())
			result = StorageLoadResult::NO_HEADER;
		else if (rules[check] == TAKE_FIELDS)
		{
			Record candidate(record);
			const size_t readable = std::min<size_t>({length, storedHeader.m_size, stored.size()});
			candidate.FromImage(stored, readable);
			const Image read = candidate.ToImage();
			// Intended: corrupted data: out-of-range values of a save not read whole overwrote the record's valid ones.
			if (result != StorageLoadResult::LOADED)
				candidate.RestoreInvalidFields(record);
			if (candidate.IsLoadable())
			{
				record = candidate;
				took = {readable, read, candidate.ToImage()};
			}
			else
				result = StorageLoadResult::INVALID_RECORD;
		}
	}
	record.ResetHeader();
	if (taken)
		*taken = took;
	return result;
}

template <class Record, size_t PARTS>
bool StorageRecordFile::Save(const Record& record, const char* fileName, const LoadRules& rules,
                             const ProgressPart (&parts)[PARTS])
{
	static const LoadRules WHOLE_ONLY = {TAKE_FIELDS, TAKE_NOTHING, TAKE_NOTHING, TAKE_NOTHING};
	Record stored;
	const StorageLoadResult found = Load(stored, fileName, WHOLE_ONLY);
	if (found != StorageLoadResult::LOADED && found != StorageLoadResult::NO_FILE)
	{
		Record readable;
		Taken taken;
		Load(readable, fileName, rules, &taken);
		errno = 0;
		// Intended: lost data: a stored file that could not be read whole was written over, losing the progress it held.
		if (!SetAsideDamagedSave(fileName, keptProgress(parts, PARTS, taken)))
			return reportUnsaved(fileName);
	}
	errno = 0;
	return write(fileName, record.ToImage()) || reportUnsaved(fileName);
}

#endif
