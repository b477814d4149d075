// Folder archive: names opened from disk under a base folder, exactly as asked.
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

IReadFile* CUnZipReader::openFile(const c8* name)
{
	if (!name)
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
