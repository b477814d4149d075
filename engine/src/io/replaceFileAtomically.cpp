// Writing a file beside its target and renaming it over the target once complete.
#include "replaceFileAtomically.h"

#include "CFileSystem.h"

#include <cstdio>
#include <sys/stat.h>

namespace zaz
{
namespace io
{
namespace
{
const c8 PartialFileSuffix[] = ".part";

bool hasSizeOnDisk(const core::stringc& name, long size)
{
	struct stat status;
	return stat(name.c_str(), &status) == 0 && status.st_size == size;
}
} // namespace

bool replaceFileAtomically(IFileSystem* fileSystem, const c8* name, const std::function<bool(IWriteFile*)>& write)
{
	if (!fileSystem || !name)
		return false;
	const core::stringc partial = core::stringc(name) + PartialFileSuffix;
	IWriteFile* file = fileSystem->createAndWriteFile(partial.c_str(), false);
	if (!file)
		return false;
	const bool written = write(file);
	const long size = file->getPos();
	file->drop();
	// The write file opened the partial through the application folder mapping: rename and remove must
	// name the same files.
	const core::stringc partialOnDisk = CFileSystem::diskName(partial.c_str());
	if (written && hasSizeOnDisk(partialOnDisk, size) &&
	    std::rename(partialOnDisk.c_str(), CFileSystem::diskName(name).c_str()) == 0)
		return true;
	std::remove(partialOnDisk.c_str());
	return false;
}
} // namespace io
} // namespace zaz
