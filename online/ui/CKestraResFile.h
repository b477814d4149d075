// A resource pack: a sorted table of name hashes and one stored or zlib-compressed record per name.
#ifndef KESTRA_C_KESTRA_RES_FILE_H
#define KESTRA_C_KESTRA_RES_FILE_H

#include "CKestraFileStream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kestra
{

//! Pack layout, little-endian: record count N (s32), method (s32), N + 1 entries {name hash u32, record
//! offset s32}, then the records. Record i spans offset(i) to offset(i + 1): its unpacked size (u32) and
//! its data, stored as is (method 0) or as one zlib stream (method 1).
class CKestraResFile
{
public:
	struct Entry
	{
		uint32_t hash;
		int32_t offset;
	};

	enum EMethod
	{
		METHOD_STORED = 0,
		METHOD_ZLIB = 1,
		//! Accepted in a pack but with no settled encoding: its records are read and discarded, never delivered.
		METHOD_UNSETTLED = 2
	};

	CKestraResFile() {}
	CKestraResFile(const CKestraResFile&) = delete;
	CKestraResFile& operator=(const CKestraResFile&) = delete;
	virtual ~CKestraResFile();

	//! Opens the pack file (relative to the application folder) and reads its table; 1 on success. A missing
	//! file leaves the pack as it was; a damaged table (negative count, too short a file, hashes out of order,
	//! offsets out of order or past the end) leaves it closed and empty.
	int Open(const char* name);
	void Close();
	bool IsOpen() const { return m_stream != nullptr; }
	int GetRecordCount() const { return m_count; }
	int GetMethod() const { return m_method; }

	//! The entry of the name (any case, either slash), or null.
	const Entry* FindRecord(const char* name) const;
	//! The record's unpacked size, or -1 when its size field cannot be read or cannot be right for its
	//! stored bytes (a damaged record).
	int GetRecordSize(const Entry* entry);
	//! The stored bytes of the record, size field included.
	int GetRecordPackedSize(const Entry* entry) const;
	//! Fills the buffer with the whole unpacked record; false (and the buffer's contents undefined) when the
	//! record does not fit, is damaged, or uses a method that cannot be read.
	bool ReadRecord(const Entry* entry, void* buffer, unsigned bufferSize);

	//! The lookup hash: A to Z lower-cased, '/' taken as '\\', hash = hash * 31 + signed byte, over at most
	//! the first 127 characters.
	static uint32_t ComputeHash(const char* name);

private:
	bool ReadTable(int fileLength);
	bool IsTableConsistent(int fileLength) const;
	//! Seeks to the record and reads its size field; false when the seek or read fails.
	bool SeekToRecord(const Entry* entry, uint32_t& unpackedSize);
	int StoredDataSize(const Entry* entry) const;
	bool IsPlausibleUnpackedSize(uint32_t unpackedSize, int storedSize) const;
	bool ReadStored(void* buffer, int storedSize);
	bool ReadCompressed(void* buffer, uint32_t unpackedSize, int storedSize);
	void ReadAndDiscard(int storedSize);

	int m_count = 0;
	std::vector<Entry> m_table;
	std::unique_ptr<CKestraFileStream> m_stream;
	int m_method = 0;
};

//! Lower-cases a text in place (A to Z only).
void strlwr(char* text);

} // namespace kestra

#endif
