// Folder listing of the file system: the parent-folder entry, its order and its full name.
#include "CFileList.h"

namespace zaz
{
namespace io
{
CFileList::CFileList()
{
	FileEntry parent;
	parent.Name = "..";
	parent.isDirectory = true;
	Files.push_back(parent);
	Files.sort();
}

bool CFileList::FileEntry::operator<(const FileEntry& other) const
{
	if (isDirectory != other.isDirectory)
		return isDirectory;
	return Name.lower_ignore_case(other.Name);
}

const c8* CFileList::getFileName(u32 index) const
{
	return index < Files.size() ? Files[index].Name.c_str() : nullptr;
}

const c8* CFileList::getFullFileName(u32 index)
{
	if (index >= Files.size())
		return nullptr;
	FileEntry& entry = Files[index];
	if (entry.FullName.size() < entry.Name.size())
	{
		entry.FullName = Path;
		if (Path.size() > 3)
			entry.FullName.append('/');
		entry.FullName.append(entry.Name);
	}
	return entry.FullName.c_str();
}

bool CFileList::isDirectory(u32 index) const
{
	return index < Files.size() && Files[index].isDirectory;
}
} // namespace io
} // namespace zaz
