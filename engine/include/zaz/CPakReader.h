// zaz::io::CPakReader: the entries of a PAK archive served as windows onto the archive file.
#ifndef ZAZ_C_PAK_READER_H
#define ZAZ_C_PAK_READER_H

#include "IReadFile.h"
#include "SArchiveEntryName.h"

namespace zaz
{
namespace io
{
//! The 12-byte header: 'P', 'A' and two unexamined bytes, then the directory's position and length.
struct SPAKFileHeader
{
	c8 tag[4] = {0, 0, 0, 0};
	u32 offset = 0;
	u32 length = 0;
};

struct SPakFileEntry : SArchiveEntryName
{
	//! Where the entry's bytes start, from the start of the archive file.
	u32 pos = 0;
	//! Number of the entry's bytes.
	u32 length = 0;
};

//! Reads the directory of 64-byte entries (56-byte name, position, length) once and keeps it sorted by
//! simple name. Only directory entries and entry data that lie inside the archive file are listed.
class CPakReader : public IReferenceCounted
{
public:
	//! Reads the header at file's current position; a null file gives a reader with no entries.
	CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths);
	~CPakReader() override;

	//! The entry called name as a window owned by the caller, or null.
	virtual IReadFile* openFile(const c8* name);

	//! The entry at index (below the count) as a window owned by the caller.
	IReadFile* openFile(s32 index);

	//! Index of the entry called name under the reader's flags, or -1.
	s32 findFile(const c8* name);

	u32 getFileCount() const { return FileList.size(); }

	//! The entry at index in sorted order; index must be below the count.
	const SPakFileEntry* getFileInfo(s32 index) const { return &FileList[static_cast<u32>(index)]; }

private:
	//! Reads the header and, when the signature is a PAK's, the directory.
	void readDirectory();

	IReadFile* File;
	SPAKFileHeader header;
	core::array<SPakFileEntry> FileList;
	bool IgnoreCase;
	bool IgnorePaths;
};
} // namespace io
} // namespace zaz

#endif
