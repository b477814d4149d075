// Engine file system: archive search order, existence test, path texts and the mapped disk open.
#include "CFileSystem.h"

#include "CAttributes.h"
#include "CFileList.h"
#include "CMemoryReadFile.h"
#include "CPakReader.h"
#include "CUnZipReader.h"
#include "CXMLWriter.h"
#include "CZipReader.h"

#include <sys/stat.h>
#include <unistd.h>

namespace zaz
{
namespace io
{
// Finds and opens files by name, asking the zip readers first, then the pak readers, then the
// folder readers, and turning to createReadFile only when none of them has the name. Archives are
// opened through this same search, so one that lies inside another must be added after it. The
// remaining methods split path texts and make file lists, attribute lists, and XML readers and
// writers, and those made from a file name drop their own hold on the file once the object over it
// exists.
CFileSystem::PathMapper CFileSystem::ApplicationPathMapper = nullptr;
c8 CFileSystem::WorkingDirectory[1024] = {};

namespace
{
template <class TReader>
void dropAll(core::array<TReader*>& readers)
{
	for (u32 i = 0; i < readers.size(); ++i)
		readers[i]->drop();
}

// Readers are asked in the order they were added, so the earliest one wins when several hold the
// same name.
template <class TReader>
IReadFile* openFromAny(core::array<TReader*>& readers, const c8* name)
{
	for (u32 i = 0; i < readers.size(); ++i)
		if (IReadFile* file = readers[i]->openFile(name))
			return file;
	return nullptr;
}

template <class TReader>
bool anyLists(core::array<TReader*>& readers, const c8* name)
{
	for (u32 i = 0; i < readers.size(); ++i)
		if (readers[i]->findFile(name) != -1)
			return true;
	return false;
}

//! Highest index of '/' or '\' in name, or -1.
s32 lastSeparator(const core::stringc& name)
{
	// A separator that does not occur gives -1, so the larger result is the right one in every
	// case: "a/b\c" gives 1 and 3, hence 3.
	const s32 slash = name.findLast('/');
	const s32 backslash = name.findLast('\\');
	return slash > backslash ? slash : backslash;
}

//! Opens name through the file system (so it may be an entry of an earlier archive) and registers a
//! reader over it; false when the file cannot be opened.
template <class TReader>
bool addArchive(CFileSystem& fileSystem, core::array<TReader*>& readers, const c8* name, bool ignoreCase,
                bool ignorePaths)
{
	IReadFile* file = fileSystem.createAndOpenFile(name);
	if (!file)
		return false;
	readers.push_back(new TReader(file, ignoreCase, ignorePaths));
	// Gives up the hold that came with opening the file. The reader must have taken its own in its
	// constructor, or the file would be gone here.
	file->drop();
	return true;
}
} // namespace

CFileSystem::~CFileSystem()
{
	dropAll(ZipFileSystems);
	dropAll(PakFileSystems);
	dropAll(UnZipFileSystems);
}

core::stringc CFileSystem::diskName(const c8* name)
{
	// The mapper returns text made with new[] that this method must free, or null to leave the
	// name as it is. The text is copied before it is deleted.
	c8* mapped = ApplicationPathMapper ? ApplicationPathMapper(name) : nullptr;
	const core::stringc result(mapped ? mapped : name);
	delete[] mapped;
	return result;
}

FILE* CFileSystem::open(const c8* name, const c8* mode)
{
	if (!name)
		return nullptr;
	FILE* file = fopen(diskName(name).c_str(), mode);
	// Intended: wrong result: stdio opens a folder for reading too, and it was handed out as a file of nonsense size.
	struct stat status;
	// The check is made on the open handle, so it concerns the very file that fopen returned. If
	// fstat fails, the file is still handed out.
	if (file && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode))
	{
		fclose(file);
		return nullptr;
	}
	return file;
}

IReadFile* CFileSystem::createAndOpenFile(const c8* name)
{
	if (!name)
		return nullptr;
	if (IReadFile* file = openFromAny(ZipFileSystems, name))
		return file;
	if (IReadFile* file = openFromAny(PakFileSystems, name))
		return file;
	if (IReadFile* file = openFromAny(UnZipFileSystems, name))
		return file;
	return createReadFile(name);
}

IReadFile* CFileSystem::createMemoryReadFile(void* memory, s32 length, const c8* fileName, bool deleteMemoryWhenDropped)
{
	if (!memory)
		return nullptr;
	return new CMemoryReadFile(memory, length, fileName, deleteMemoryWhenDropped);
}

IWriteFile* CFileSystem::createAndWriteFile(const c8* name, bool append)
{
	return createWriteFile(name, append);
}

bool CFileSystem::addZipFileArchive(const c8* name, bool ignoreCase, bool ignorePaths)
{
	return addArchive(*this, ZipFileSystems, name, ignoreCase, ignorePaths);
}

bool CFileSystem::addPakFileArchive(const c8* name, bool ignoreCase, bool ignorePaths)
{
	return addArchive(*this, PakFileSystems, name, ignoreCase, ignorePaths);
}

bool CFileSystem::addFolderFileArchive(const c8* folder, bool ignoreCase, bool ignorePaths)
{
	UnZipFileSystems.push_back(new CUnZipReader(folder, ignoreCase, ignorePaths));
	return true;
}

bool CFileSystem::changeWorkingDirectoryTo(const c8* folder)
{
	// chdir acts on the whole process, so relative names that any code opens afterwards start from
	// the new folder.
	return folder && chdir(folder) == 0;
}

core::stringc CFileSystem::getFileDir(const core::stringc& name) const
{
	const s32 separator = lastSeparator(name);
	if (separator < 0)
		return core::stringc(".");
	return name.subString(0, separator);
}

core::stringc CFileSystem::getFileBasename(const core::stringc& name, bool keepExtension) const
{
	const s32 separator = lastSeparator(name);
	const s32 length = static_cast<s32>(name.size());
	// The dot is sought in the whole name, folders included.
	const s32 dot = keepExtension ? -1 : name.findLast('.');
	// Number of characters to take off the end, dot included. A dot that is found makes it at
	// least 1, so 0 can stand for nothing to remove.
	const s32 cut = dot < 0 ? 0 : length - dot;
	if (separator >= 0)
	{
		// For "dir/a.txt" without its extension, length 9, separator 3 and cut 4 leave 1
		// character, "a". For "dir/" the count is 0 and the result is empty.
		const s32 count = length - separator - 1 - cut;
		if (count <= 0 || separator + 1 >= length)
			return core::stringc();
		return name.subString(static_cast<u32>(separator + 1), count);
	}
	if (cut == 0)
		return name;
	return name.subString(0, length - cut);
}

IFileList* CFileSystem::createFileList()
{
	return new CFileList();
}

bool CFileSystem::existFile(const c8* name)
{
	if (!name)
		return false;
	// Archives are only asked whether they list the name; nothing is opened in them. On disk the
	// test is a real open, so a folder or an unreadable file counts as absent.
	if (anyLists(ZipFileSystems, name) || anyLists(PakFileSystems, name) || anyLists(UnZipFileSystems, name))
		return true;
	FILE* file = open(name, "rb");
	if (!file)
		return false;
	fclose(file);
	return true;
}

namespace
{
//! Opens name through the file system and makes a reader over it; the reader keeps its own hold.
template <class TReader>
TReader* createReaderOverFile(CFileSystem& fileSystem, const c8* name, TReader* (*create)(IReadFile*))
{
	IReadFile* file = fileSystem.createAndOpenFile(name);
	if (!file)
		return nullptr;
	TReader* reader = create(file);
	// Runs even when create returned null, so a failed reader does not leak the file.
	file->drop();
	return reader;
}
} // namespace

IXMLReader* CFileSystem::createXMLReader(const c8* filename)
{
	return createReaderOverFile(*this, filename, createIXMLReader);
}

IXMLReader* CFileSystem::createXMLReader(IReadFile* file)
{
	return createIXMLReader(file);
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(const c8* filename)
{
	return createReaderOverFile(*this, filename, createIXMLReaderUTF8);
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(IReadFile* file)
{
	return createIXMLReaderUTF8(file);
}

IXMLWriter* CFileSystem::createXMLWriter(const c8* filename)
{
	IWriteFile* file = createAndWriteFile(filename, false);
	if (!file)
		return nullptr;
	IXMLWriter* writer = createXMLWriter(file);
	file->drop();
	return writer;
}

IXMLWriter* CFileSystem::createXMLWriter(IWriteFile* file)
{
	return new CXMLWriter(file);
}

IAttributes* CFileSystem::createEmptyAttributes(video::IVideoDriver* driver)
{
	return new CAttributes(driver);
}

IFileSystem* createFileSystem()
{
	return new CFileSystem();
}
} // namespace io
} // namespace zaz
