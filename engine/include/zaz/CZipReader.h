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
	//! Bit 3: sizes and CRC-32 follow the data in a descriptor.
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
	//! For an entry without a data descriptor: moves the file past its data; false when the data runs past the file.
	bool skipData(const SZipFileEntry& entry);
	//! For an entry with a data descriptor: finds where its data ends, takes its CRC-32 and sizes from the
	//! descriptor there and leaves the file after it; false when no descriptor that counts the data is found.
	bool takeSizesFromDataDescriptor(SZipFileEntry& entry);
	//! Where the raw deflate stream from dataPosition ends, or -1 when it does not end within the file.
	long endOfDeflateStream(long dataPosition);
	//! Where a descriptor with its signature begins whose compressed size counts the bytes from dataPosition
	//! to it, or -1 when there is none.
	long endBeforeSignedDescriptor(long dataPosition);
	IReadFile* openStoredEntry(const SZipFileEntry& entry);
	IReadFile* openDeflatedEntry(const SZipFileEntry& entry);
	//! Inflates the entry into output (its uncompressed size) through input (a 64 KiB piece buffer);
	//! null on success, else the line to log.
	const c8* inflateEntry(const SZipFileEntry& entry, c8* output, u8* input);

};
} // namespace io
} // namespace zaz

#endif
