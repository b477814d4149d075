// zaz::io::IFileSystem: opens files through the registered ZIP, PAK and folder archives and the disk.
#ifndef ZAZ_I_FILE_SYSTEM_H
#define ZAZ_I_FILE_SYSTEM_H

#include "IFileList.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "IZazXMLReader.h"
#include "zazString.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace io
{
class IAttributes;
class IXMLWriter;

class IFileSystem : public virtual IReferenceCounted
{
public:
	// ---- files

	//! Opens name for reading: every ZIP archive in order of addition, then every PAK archive, then
	//! every folder archive, then the disk. The caller owns the result; null when nothing has the name.
	virtual IReadFile* createAndOpenFile(const c8* name) = 0;

	//! A read file over length bytes at memory, owned by the caller; null when memory is null. With
	//! deleteMemoryWhenDropped the block (allocated with new[]) is freed together with the file.
	virtual IReadFile* createMemoryReadFile(void* memory, s32 length, const c8* fileName,
	                                        bool deleteMemoryWhenDropped) = 0;

	//! A new or truncated disk file, or one opened for appending; owned by the caller, null on failure.
	virtual IWriteFile* createAndWriteFile(const c8* name, bool append) = 0;

	// ---- archives (only ever added; each stays registered until the file system goes)

	//! Opens name (itself possibly an entry of an earlier archive) and registers it as a ZIP archive.
	//! False when the file cannot be opened; a file that holds no archive adds an archive with no entries.
	virtual bool addZipFileArchive(const c8* name, bool ignoreCase, bool ignorePaths) = 0;

	//! Registers a folder whose files are served by their names under it. Always true.
	virtual bool addFolderFileArchive(const c8* folder, bool ignoreCase, bool ignorePaths) = 0;

	//! Opens name and registers it as a PAK archive; false when the file cannot be opened.
	virtual bool addPakFileArchive(const c8* name, bool ignoreCase, bool ignorePaths) = 0;

	// ---- folders and path texts

	//! The working-directory text; nothing in the engine sets it, so it is empty.
	virtual const c8* getWorkingDirectory() = 0;

	//! Changes the process's working folder; true on success.
	virtual bool changeWorkingDirectoryTo(const c8* folder) = 0;

	//! The name as given: no folder is resolved.
	virtual core::stringc getAbsolutePath(const core::stringc& name) const = 0;

	//! The part before the last '/' or '\': "." without a separator, empty when it is the first character.
	virtual core::stringc getFileDir(const core::stringc& name) const = 0;

	//! The part after the last separator, without the text from the last '.' on unless keepExtension.
	virtual core::stringc getFileBasename(const core::stringc& name, bool keepExtension) const = 0;

	//! A new listing owned by the caller: it holds the single parent-folder entry "..".
	virtual IFileList* createFileList() = 0;

	//! True when an archive lists name or the disk file can be opened.
	virtual bool existFile(const c8* name) = 0;
	virtual bool existFile(const core::stringc& name) = 0;

	// ---- XML and attribute lists (every result owned by the caller)

	//! A wide-character reader over the file opened by name; null when it cannot be opened.
	virtual IXMLReader* createXMLReader(const c8* filename) = 0;
	//! A wide-character reader over file; null for a null file.
	virtual IXMLReader* createXMLReader(IReadFile* file) = 0;
	//! The same with 8-bit characters.
	virtual IXMLReaderUTF8* createXMLReaderUTF8(const c8* filename) = 0;
	virtual IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) = 0;

	//! A writer into a new or truncated file; null when the file cannot be created.
	virtual IXMLWriter* createXMLWriter(const c8* filename) = 0;
	//! A writer into file; over a null file it writes nothing.
	virtual IXMLWriter* createXMLWriter(IWriteFile* file) = 0;

	//! An empty attribute list that resolves texture names through driver (may be null).
	virtual IAttributes* createEmptyAttributes(video::IVideoDriver* driver = nullptr) = 0;
};

//! A new file system with no archives, owned by the caller.
IFileSystem* createFileSystem();
} // namespace io
} // namespace zaz

#endif
