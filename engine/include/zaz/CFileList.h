// zaz::io::CFileList: the folder listing the file system hands out, holding the parent-folder entry.
#ifndef ZAZ_C_FILE_LIST_H
#define ZAZ_C_FILE_LIST_H

#include "IFileList.h"
#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
//! Built without reading any folder: one entry, "..", a folder, under the empty folder path.
class CFileList : public IFileList
{
public:
	CFileList();

	u32 getFileCount() const override { return Files.size(); }
	const c8* getFileName(u32 index) const override;
	const c8* getFullFileName(u32 index) override;
	bool isDirectory(u32 index) const override;

	struct FileEntry
	{
		core::stringc Name;
		//! Empty until getFullFileName builds it.
		core::stringc FullName;
		s32 Size = 0;
		bool isDirectory = false;

		//! Folders first, then names compared with 'A'..'Z' folded (signed characters, shorter first).
		bool operator<(const FileEntry& other) const;
		bool operator==(const FileEntry& other) const { return !(*this < other) && !(other < *this); }
	};

private:
	core::stringc Path;
	core::array<FileEntry> Files;
};
} // namespace io
} // namespace zaz

#endif
