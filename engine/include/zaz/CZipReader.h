// zaz::io::CZipReader: the entries of a ZIP archive served as engine read files.
#ifndef ZAZ_C_ZIP_READER_H
#define ZAZ_C_ZIP_READER_H

#include "IReadFile.h"
#include "SArchiveEntryName.h"

namespace zaz
{
namespace io
{
//! The 30-byte local file header as stored (little-endian), field by field.
struct SZIPFileHeader
{
	u32 Sig = 0;
	u16 VersionToExtract = 0;
	//! Bit 3: sizes and CRC-32 follow the data in a descriptor (and in the central directory).
	u16 GeneralBitFlag = 0;
	//! 0 stored, 8 deflated.
	u16 CompressionMethod = 0;
	u16 LastModFileTime = 0;
	u16 LastModFileDate = 0;
	u32 CRC32 = 0;
	u32 CompressedSize = 0;
	u32 UncompressedSize = 0;
	u16 FilenameLength = 0;
	u16 ExtraFieldLength = 0;
};

struct SZipFileEntry : SArchiveEntryName
{
	//! Position of the entry's first data byte in the archive file.
	long fileDataPosition = 0;
	//! The local header; for entries with a data descriptor, the CRC-32 and sizes are the real ones.
	SZIPFileHeader header;
	//! Stored entries: 0 not yet checked, 1 the data matched its CRC-32, 2 it did not.
	u8 storedCrcState = 0;
};

//! Walks the local file headers once when made, keeps the entries sorted by simple name and opens
//! them: a stored entry as a window onto the archive file, a deflated entry inflated into memory.
//! Every entry's data lies inside the archive file, and every opened entry has its CRC-32 checked.
class CZipReader : public virtual IReferenceCounted
{
public:
	//! Scans file from its current position; a null file gives a reader with no entries.
	CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths);
	~CZipReader() override;

	//! The entry called name as a read file owned by the caller, or null.
	virtual IReadFile* openFile(const c8* name);

	//! The entry at index (below the count) as a read file owned by the caller, or null when it cannot
	//! be delivered (unsupported method, damaged data, no memory); each such case is logged.
	IReadFile* openFile(s32 index);

	//! Index of the entry called name under the reader's flags, or -1.
	s32 findFile(const c8* name);

	u32 getFileCount() const { return FileList.size(); }

	//! The entry at index in sorted order; index must be below the count.
	const SZipFileEntry* getFileInfo(s32 index) const { return &FileList[static_cast<u32>(index)]; }

protected:
	//! Reads one local header and its entry; false at the end of the entries or at damage.
	bool scanLocalHeader();

	IReadFile* File;
	bool IgnoreCase;
	bool IgnorePaths;
	core::array<SZipFileEntry> FileList;

private:
	//! Sizes and CRC-32 of one entry as the central directory records them.
	struct SCentralRecord
	{
		u32 localHeaderOffset = 0;
		u32 crc32 = 0;
		u32 compressedSize = 0;
		u32 uncompressedSize = 0;
		bool operator<(const SCentralRecord& other) const { return localHeaderOffset < other.localHeaderOffset; }
	};

	bool takeSizesFromCentralDirectory(SZIPFileHeader& header, long localHeaderPosition);
	void readCentralDirectory();
	bool findEndOfCentralDirectory(u32& directoryOffset, u16& count);
	void readCentralRecords(u16 count);
	void skipDataDescriptor(const SZIPFileHeader& header);
	IReadFile* openStoredEntry(SZipFileEntry& entry);
	IReadFile* openDeflatedEntry(const SZipFileEntry& entry);
	//! Inflates the entry into output (its uncompressed size) through input (a 64 KiB piece buffer);
	//! null on success, else the line to log.
	const c8* inflateEntry(const SZipFileEntry& entry, c8* output, u8* input);
	bool storedDataMatchesCrc(const SZipFileEntry& entry);

	//! Where the archive starts in File: offsets of the central directory count from here.
	long ArchiveStart = 0;
	//! The central directory, read the first time an entry needs it.
	core::array<SCentralRecord> CentralDirectory;
	bool CentralDirectoryRead = false;
};
} // namespace io
} // namespace zaz

#endif
