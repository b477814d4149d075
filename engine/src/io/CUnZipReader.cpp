// Folder archive: names under a base folder opened from disk, with names that leave the folder refused.
#include "CUnZipReader.h"

#include "CUnzipReadFile.h"

namespace zaz
{
namespace io
{
namespace
{
bool isSeparator(c8 c)
{
	return c == '/' || c == '\\';
}
} // namespace

CUnZipReader::CUnZipReader(const c8* folder, bool ignoreCase, bool ignorePaths)
    : CZipReader(nullptr, ignoreCase, ignorePaths), Base(folder)
{
	if (Base.size() == 0 || !isSeparator(Base[Base.size() - 1]))
		Base.append('/');
}

bool CUnZipReader::isNameInsideFolder(const c8* name)
{
	if (!name || isSeparator(name[0]))
		return false;
	// Look at each folder step: ".." alone between separators (or the ends) climbs out.
	u32 stepStart = 0;
	for (u32 i = 0;; ++i)
	{
		if (name[i] && !isSeparator(name[i]))
			continue;
		if (i - stepStart == 2 && name[stepStart] == '.' && name[stepStart + 1] == '.')
			return false;
		if (!name[i])
			return true;
		stepStart = i + 1;
	}
}

IReadFile* CUnZipReader::openFile(const c8* name)
{
	// Intended: names that are absolute or climb out with ".." are refused, so a folder archive never opens files outside its folder.
	if (!isNameInsideFolder(name))
		return nullptr;
	const core::stringc diskName = Base + name;
	CUnzipReadFile* file = new CUnzipReadFile(diskName.c_str(), name);
	if (file->isOpen())
		return file;
	file->drop();
	return nullptr;
}

s32 CUnZipReader::findFile(const c8* name)
{
	IReadFile* file = openFile(name);
	if (!file)
		return -1;
	file->drop();
	return 1;
}
} // namespace io
} // namespace zaz
