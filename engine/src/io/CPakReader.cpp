// PAK archive reader: header, directory of 64-byte entries bounded by the file, entries as windows.
#include "CPakReader.h"

#include "littleEndian.h"

namespace zaz
{
namespace io
{
namespace
{
const u32 HeaderSize = 12;
const u32 DirectoryEntrySize = 64;
const u32 NameSize = 56;

bool fitsInFile(u64 position, u64 length, long fileSize)
{
	return position + length <= static_cast<u64>(fileSize);
}
} // namespace

CPakReader::CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
    : File(file), IgnoreCase(ignoreCase), IgnorePaths(ignorePaths)
{
	if (!File)
		return;
	File->grab();
	readDirectory();
	FileList.sort();
}

CPakReader::~CPakReader()
{
	if (File)
		File->drop();
}

void CPakReader::readDirectory()
{
	u8 raw[HeaderSize] = {};
	File->read(raw, HeaderSize);
	for (u32 i = 0; i < 4; ++i)
		header.tag[i] = static_cast<c8>(raw[i]);
	header.offset = readU32LE(raw + 4);
	header.length = readU32LE(raw + 8);
	if (header.tag[0] != 'P' || header.tag[1] != 'A')
		return;

	// Only as many entries as the file really holds: the stored length is not trusted.
	const long fileSize = File->getSize();
	u32 count = header.length / DirectoryEntrySize;
	if (!fitsInFile(header.offset, 0, fileSize))
		count = 0;
	else if (!fitsInFile(header.offset, static_cast<u64>(count) * DirectoryEntrySize, fileSize))
		count = static_cast<u32>((static_cast<u64>(fileSize) - header.offset) / DirectoryEntrySize);
	if (!File->seek(static_cast<long>(header.offset), false))
		return;

	for (u32 i = 0; i < count; ++i)
	{
		u8 record[DirectoryEntrySize];
		if (File->read(record, DirectoryEntrySize) != static_cast<s32>(DirectoryEntrySize))
			break;
		SPakFileEntry entry;
		entry.pos = readU32LE(record + NameSize);
		entry.length = readU32LE(record + NameSize + 4);
		// Intended: unsafe input: an entry whose bytes lie outside the file was listed as a window onto data
		// that is not there; it is left out.
		if (!fitsInFile(entry.pos, entry.length, fileSize))
			continue;
		// A name that fills all 56 bytes has no terminator.
		const c8* name = reinterpret_cast<const c8*>(record);
		u32 nameLength = 0;
		while (nameLength < NameSize && name[nameLength])
			++nameLength;
		entry.setNames(core::stringc(name, nameLength), IgnoreCase, IgnorePaths);
		FileList.push_back(entry);
	}
}

IReadFile* CPakReader::openFile(const c8* name)
{
	const s32 index = findFile(name);
	return index < 0 ? nullptr : openFile(index);
}

IReadFile* CPakReader::openFile(s32 index)
{
	const SPakFileEntry& entry = FileList[static_cast<u32>(index)];
	File->seek(static_cast<long>(entry.pos), false);
	return createLimitReadFile(entry.simpleFileName.c_str(), File, static_cast<long>(entry.length));
}

s32 CPakReader::findFile(const c8* name)
{
	return findArchiveEntry(FileList, name, IgnoreCase, IgnorePaths);
}
} // namespace io
} // namespace zaz
