// RecordFileReader: the big-endian record files (.gmap, .array) read with every count, size and length checked.
#ifndef GAME_IO_RECORD_FILE_READER_H
#define GAME_IO_RECORD_FILE_READER_H

#include "io/DataStream.h"
#include "io/ResStream.h"

#include <memory>
#include <string>
#include <vector>

//! A record file is a 32-bit count N, then N records, each a 32-bit size S and S bytes of fields;
//! a record may hold more bytes than its fields, which are skipped. Every value must lie inside its
//! record and every record inside the file; the reader's `ShortValues` say what becomes of a value that
//! does not: by default the reader becomes invalid and a file read by ReadRecords is refused whole.
class RecordFileReader
{
public:
	//! What becomes of a value that does not lie inside its record and the file.
	enum class ShortValues
	{
		//! The reader becomes invalid: this and every later value read 0.
		REFUSE_FILE,
		//! This value and the rest of its record read 0 ("" for a text); the next record is read as it is,
		//! and a record cut short by the file's end has the bytes that are there.
		READ_AS_ZERO,
	};

	//! Reads the whole file into memory; a file that cannot be read leaves the reader invalid.
	explicit RecordFileReader(const char* fileName, ShortValues shortValues = ShortValues::REFUSE_FILE);

	//! True while the file was read and every value so far lay inside its record and the file.
	bool IsValid() const { return m_valid; }
	const std::string& GetFileName() const { return m_fileName; }

	//! The record count; when it is negative or more records than the rest of the file could frame
	//! (each takes at least its 4-byte size): 0 and the reader invalid, or, reading short values as
	//! zero, as many records as the file could frame, the file marked damaged.
	unsigned ReadCount();
	//! Reads a record's size and limits the following reads to it; false (invalid) when the size is
	//! negative or runs past the end of the file.
	bool BeginRecord();
	//! Moves to the byte after the record and lifts its limit; false when the reader is invalid.
	bool EndRecord();

	// Fields; 0 or "" once the reader is invalid.
	int ReadInt();
	//! The next 32-bit value without moving; false, and the reader unchanged, when fewer than four
	//! bytes remain in the record.
	bool PeekInt(int& value);
	//! A 32-bit length n and n bytes; a negative n or one past the record's end invalidates.
	std::string ReadString();
	//! As ReadString; a length above `maxLength` invalidates too (names that must fit a buffer).
	std::string ReadString(int maxLength);
	//! A 16.16 fixed-point number.
	float ReadFixed() { return static_cast<float>(ReadInt()) * (1.0f / 65536.0f); }
	//! True when the file or the record being read has no byte left.
	bool AtEnd() const { return m_data.Tell() >= m_limit; }
	//! Marks the file as damaged (a value the caller found out of its bounds).
	void Invalidate() { m_valid = false; }

	//! Reads the count and every record with `readFields`; on any damage logs the file as refused
	//! and clears `records`, or, reading short values as zero, logs it and keeps every record, the
	//! damaged ones with their unreadable fields empty. Returns the number of records kept.
	template <class Record>
	unsigned ReadRecords(std::vector<std::unique_ptr<Record>>& records, void (*readFields)(RecordFileReader&, Record&));

private:
	//! True when `bytes` more bytes lie inside the current limit; invalidates the reader otherwise.
	bool has(long long bytes);
	//! A value does not lie inside its record and the file: handled as `m_shortValues` says.
	void shortValue();
	void logRefused() const;
	void logDamaged() const;

	std::string m_fileName;
	ResStream m_file;
	DataStream m_data;
	int m_limit = 0; // end of the record being read, else of the file
	bool m_valid = false;
	ShortValues m_shortValues;
	bool m_damaged = false; // a value was read as zero
};

template <class Record>
unsigned RecordFileReader::ReadRecords(std::vector<std::unique_ptr<Record>>& records,
	void (*readFields)(RecordFileReader&, Record&))
{
	records.clear();
	const unsigned count = ReadCount();
	records.reserve(count);
	for (unsigned i = 0; i < count && BeginRecord(); ++i)
	{
		std::unique_ptr<Record> record(new Record());
		readFields(*this, *record);
		if (!EndRecord())
			break;
		records.push_back(std::move(record));
	}
	// Intended: failure told as success: a cut-short or damaged file gave zero-filled or overlapping records, silently taken for data.
	if (!m_valid)
	{
		logRefused();
		records.clear();
	}
	else if (m_damaged)
		logDamaged();
	return static_cast<unsigned>(records.size());
}

#endif
