// StorageData: the header of every save record (version text and record size), and how a stored header is judged.
#ifndef GAME_SKATE_STORAGE_DATA_H
#define GAME_SKATE_STORAGE_DATA_H

#include "zazTypes.h"

//! How a stored header compares with the current one of its record kind.
enum StorageDataCheckError
{
	STORAGE_DATA_CHECK_NO_ERROR = 0,
	STORAGE_DATA_CHECK_ERROR_FILESIZE_MISMATCH = 1,
	STORAGE_DATA_CHECK_ERROR_MAJOR_VERSION_MISMATCH = 2,
	STORAGE_DATA_CHECK_ERROR_MINOR_VERSION_MISMATCH = 3,
	STORAGE_DATA_CHECK_RESULTS = 4
};

//! What a record's Load did. Only LOADED means the record now holds the file; what the mismatch
//! results leave in the record depends on its kind (see GameProfile and SkaterConfiguration).
//! Not convertible to bool on purpose: "not LOADED" covers both "nothing there" and "file kept
//! aside", which callers must tell apart before saving over a file.
enum class StorageLoadResult
{
	LOADED,                 // current version and size: the whole record was taken
	NO_FILE,                // missing or unreadable: the record is unchanged
	TRUNCATED,              // shorter than a header or than its header says: the record is unchanged
	SIZE_MISMATCH,          // current version, other size
	MAJOR_VERSION_MISMATCH, // first or second part of the version differs, or parts are missing or extra
	MINOR_VERSION_MISMATCH, // only the third part differs
	INVALID_RECORD,         // a stored value no record may hold (such as an unknown character): unchanged
	NO_HEADER               // its first bytes hold no version text (garbage, zeros): no save at all, unchanged
};

class StorageData
{
public:
	//! Bytes of the version text, terminator and NUL padding included.
	static constexpr int VERSION_CAPACITY = 16;
	static constexpr zaz::u32 STORAGE_DATA_SIZE = 20;
	static const char STORAGE_DATA_VERSION[];

	//! Version STORAGE_DATA_VERSION, size STORAGE_DATA_SIZE.
	StorageData();

	//! The header's on-disk layout, for the record image reader and writer.
	template <class Self, class Visitor>
	static void VisitHeader(Self& header, Visitor& visitor)
	{
		visitor.Chars(header.m_version, VERSION_CAPACITY);
		visitor.UInt32(header.m_size);
	}

	//! Whether the version bytes hold a version text as every record is written with: characters (printable,
	//! or line breaks) ended by a NUL, the rest NUL. Garbage or zeros in their place are no save's header.
	bool HoldsVersionText() const;

	char m_version[VERSION_CAPACITY]; // NUL-terminated, the rest NUL
	zaz::u32 m_size;                  // of the whole record, in bytes

protected:
	//! Clears the version bytes, copies `version` (at most 15 characters) and sets the size.
	void SetHeader(const char* version, zaz::u32 size);
};

//! For a record taken from a save that could not be read whole: a stored value outside [low, high],
//! which no game writes, gives way to the value the record held before.
template <class T>
void KeepStoredValueWithin(T& value, const T& previous, T low, T high)
{
	if (value < low || value > high)
		value = previous;
}

//! Compares a stored header with a current one. Equal texts: no error, or a size mismatch. Other
//! texts are split into parts at '.', CR and LF (runs count as one) and walked in step: a part
//! missing on one side or a differing first or second part is a major mismatch, a differing third
//! part (or texts that differ only in separators) a minor one. A stored text without terminator
//! is read to its 16 bytes.
StorageDataCheckError CheckStorageData(const StorageData& stored, const StorageData& current);

#endif
