// zaz::io::CFileSystem: the engine's file system over ZIP, PAK and folder archives and the disk.
#ifndef ZAZ_C_FILE_SYSTEM_H
#define ZAZ_C_FILE_SYSTEM_H

#include "IFileSystem.h"
#include "zazArray.h"

#include <cstdio>

namespace zaz
{
namespace io
{
class CZipReader;
class CPakReader;
class CUnZipReader;

class CFileSystem : public IFileSystem
{
public:
	CFileSystem() = default;
	~CFileSystem() override;

	IReadFile* createAndOpenFile(const c8* name) override;
	IReadFile* createMemoryReadFile(void* memory, s32 length, const c8* fileName, bool deleteMemoryWhenDropped) override;
	IWriteFile* createAndWriteFile(const c8* name, bool append) override;

	bool addZipFileArchive(const c8* name, bool ignoreCase, bool ignorePaths) override;
	bool addFolderFileArchive(const c8* folder, bool ignoreCase, bool ignorePaths) override;
	bool addPakFileArchive(const c8* name, bool ignoreCase, bool ignorePaths) override;

	const c8* getWorkingDirectory() override { return WorkingDirectory; }
	bool changeWorkingDirectoryTo(const c8* folder) override;
	core::stringc getAbsolutePath(const core::stringc& name) const override { return name; }
	core::stringc getFileDir(const core::stringc& name) const override;
	core::stringc getFileBasename(const core::stringc& name, bool keepExtension) const override;
	IFileList* createFileList() override;

	bool existFile(const c8* name) override;
	bool existFile(const core::stringc& name) override { return existFile(name.c_str()); }

	IXMLReader* createXMLReader(const c8* filename) override;
	IXMLReader* createXMLReader(IReadFile* file) override;
	IXMLReaderUTF8* createXMLReaderUTF8(const c8* filename) override;
	IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) override;
	IXMLWriter* createXMLWriter(const c8* filename) override;
	IXMLWriter* createXMLWriter(IWriteFile* file) override;
	IAttributes* createEmptyAttributes(video::IVideoDriver* driver = nullptr) override;

	//! Opens name, mapped onto the application folder, with the stdio mode; null when that fails or
	//! when name is a folder. Every disk open of the engine's read and write files goes through here.
	static FILE* open(const c8* name, const c8* mode);

	//! The name as the disk sees it, after the application folder mapping.
	static core::stringc diskName(const c8* name);

	//! Maps a file name onto the application folder; the result is allocated with new[] and released
	//! here after the open. The game installs its GetCurrentPath; null (the default) opens names as given.
	typedef c8* (*PathMapper)(const c8* name);
	static PathMapper ApplicationPathMapper;

	//! Shared by all file systems and never written: getWorkingDirectory's text is always empty.
	static c8 WorkingDirectory[1024];

private:
	core::array<CZipReader*> ZipFileSystems;
	core::array<CPakReader*> PakFileSystems;
	core::array<CUnZipReader*> UnZipFileSystems;
};
} // namespace io
} // namespace zaz

#endif
