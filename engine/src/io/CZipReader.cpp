// ZIP archive reader: local-header scan, central-directory sizes for entries with a data descriptor,
// stored entries as windows and deflated entries inflated into memory, all checked against their CRC-32.
#include "CZipReader.h"

#include "CLimitReadFile.h"
#include "CMemoryReadFile.h"
#include "littleEndian.h"
#include "osPrinter.h"

#include <zlib.h>

#include <memory>
#include <new>

namespace zaz
{
namespace io
{
namespace
{
const u32 LocalHeaderSignature = 0x04034B50;
const u32 DataDescriptorSignature = 0x08074B50;
const u32 CentralHeaderSignature = 0x02014B50;
const u32 EndOfCentralDirectorySignature = 0x06054B50;
const u32 LocalHeaderSize = 30;
const u32 CentralHeaderSize = 46;
const u32 EndOfCentralDirectorySize = 22;
const u32 MaxCommentSize = 0xFFFF;
const u16 FlagDataDescriptor = 0x0008;
const u16 MethodStored = 0;
const u16 MethodDeflated = 8;
//! Deflate cannot expand better than 1032:1, so a larger declared size is a lie about the data.
const u64 MaxDeflateRatio = 1032;
const u32 ChunkSize = 64 * 1024;
const c8* const ErrorDecompressing = "Error decompressing";
const c8* const CrcMismatch = "file is damaged (CRC-32 mismatch).";

SZIPFileHeader parseLocalHeader(const u8* raw)
{
	SZIPFileHeader header;
	header.Sig = readU32LE(raw);
	header.VersionToExtract = readU16LE(raw + 4);
	header.GeneralBitFlag = readU16LE(raw + 6);
	header.CompressionMethod = readU16LE(raw + 8);
	header.LastModFileTime = readU16LE(raw + 10);
	header.LastModFileDate = readU16LE(raw + 12);
	header.CRC32 = readU32LE(raw + 14);
	header.CompressedSize = readU32LE(raw + 18);
	header.UncompressedSize = readU32LE(raw + 22);
	header.FilenameLength = readU16LE(raw + 26);
	header.ExtraFieldLength = readU16LE(raw + 28);
	return header;
}

//! Reads exactly size bytes or reports failure.
bool readExactly(IReadFile* file, void* buffer, u32 size)
{
	return size == 0 || file->read(buffer, size) == static_cast<s32>(size);
}

void logEntryError(const c8* text, const SZipFileEntry& entry)
{
	os::Printer::log(text, entry.simpleFileName.c_str(), ELL_ERROR);
}
} // namespace

CZipReader::CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
    : File(file), IgnoreCase(ignoreCase), IgnorePaths(ignorePaths)
{
	if (!File)
		return;
	File->grab();
	ArchiveStart = File->getPos();
	while (scanLocalHeader())
	{
	}
	FileList.sort();
	// The central directory only served the scan.
	CentralDirectory.clear();
}

CZipReader::~CZipReader()
{
	if (File)
		File->drop();
}

bool CZipReader::scanLocalHeader()
{
	const long headerPosition = File->getPos();
	u8 raw[LocalHeaderSize];
	if (!readExactly(File, raw, LocalHeaderSize))
		return false;
	SZipFileEntry entry;
	entry.header = parseLocalHeader(raw);
	if (entry.header.Sig != LocalHeaderSignature)
		return false;

	// The name length is 16 bits, so a name is at most 65535 bytes: read it whole.
	core::array<c8> name;
	name.set_used(entry.header.FilenameLength + 1u);
	if (!readExactly(File, name.pointer(), entry.header.FilenameLength))
		return false;
	name[entry.header.FilenameLength] = 0;
	entry.setNames(core::stringc(name.const_pointer()), IgnoreCase, IgnorePaths);

	if ((entry.header.GeneralBitFlag & FlagDataDescriptor) && !takeSizesFromCentralDirectory(entry.header, headerPosition))
		return false;

	// Positions are worked out rather than asked for, so that each entry costs one seek.
	entry.fileDataPosition = headerPosition + static_cast<long>(LocalHeaderSize) + entry.header.FilenameLength +
	                         entry.header.ExtraFieldLength;
	const u64 dataEnd = static_cast<u64>(entry.fileDataPosition) + entry.header.CompressedSize;
	// Intended: an entry whose data would run past the end of the file is damage: the scan ends before it
	// instead of listing an entry whose bytes are not there.
	if (dataEnd > static_cast<u64>(File->getSize()) || !File->seek(static_cast<long>(dataEnd), false))
		return false;
	if (entry.header.GeneralBitFlag & FlagDataDescriptor)
		skipDataDescriptor(entry.header);

	FileList.push_back(entry);
	return true;
}

bool CZipReader::takeSizesFromCentralDirectory(SZIPFileHeader& header, long localHeaderPosition)
{
	if (!CentralDirectoryRead)
		readCentralDirectory();
	SCentralRecord key;
	key.localHeaderOffset = static_cast<u32>(localHeaderPosition - ArchiveStart);
	const s32 index = CentralDirectory.binary_search(key);
	if (index < 0)
		return false;
	const SCentralRecord& record = CentralDirectory[static_cast<u32>(index)];
	header.CRC32 = record.crc32;
	header.CompressedSize = record.compressedSize;
	header.UncompressedSize = record.uncompressedSize;
	return true;
}

void CZipReader::readCentralDirectory()
{
	CentralDirectoryRead = true;
	const long scanPosition = File->getPos();
	u32 directoryOffset = 0;
	u16 count = 0;
	if (findEndOfCentralDirectory(directoryOffset, count) && File->seek(ArchiveStart + static_cast<long>(directoryOffset), false))
		readCentralRecords(count);
	CentralDirectory.sort();
	File->seek(scanPosition, false);
}

bool CZipReader::findEndOfCentralDirectory(u32& directoryOffset, u16& count)
{
	// The end record sits in the last 22 bytes plus at most a 65535-byte comment.
	const long fileSize = File->getSize();
	const long longestTail = static_cast<long>(EndOfCentralDirectorySize + MaxCommentSize);
	const long tailStart = fileSize - longestTail > ArchiveStart ? fileSize - longestTail : ArchiveStart;
	const long tailSize = fileSize - tailStart;
	if (tailSize < static_cast<long>(EndOfCentralDirectorySize) || !File->seek(tailStart, false))
		return false;
	core::array<u8> tail;
	tail.set_used(static_cast<u32>(tailSize));
	if (!readExactly(File, tail.pointer(), static_cast<u32>(tailSize)))
		return false;
	for (s32 i = static_cast<s32>(tailSize - EndOfCentralDirectorySize); i >= 0; --i)
	{
		const u8* record = &tail[static_cast<u32>(i)];
		if (readU32LE(record) == EndOfCentralDirectorySignature)
		{
			count = readU16LE(record + 10);
			directoryOffset = readU32LE(record + 16);
			return true;
		}
	}
	return false;
}

void CZipReader::readCentralRecords(u16 count)
{
	for (u16 i = 0; i < count; ++i)
	{
		u8 header[CentralHeaderSize];
		if (!readExactly(File, header, CentralHeaderSize) || readU32LE(header) != CentralHeaderSignature)
			return;
		SCentralRecord record;
		record.crc32 = readU32LE(header + 16);
		record.compressedSize = readU32LE(header + 20);
		record.uncompressedSize = readU32LE(header + 24);
		record.localHeaderOffset = readU32LE(header + 42);
		CentralDirectory.push_back(record);
		// Name, extra field and comment follow the fixed part.
		const long variable = static_cast<long>(readU16LE(header + 28)) + readU16LE(header + 30) + readU16LE(header + 32);
		if (!File->seek(variable, true))
			return;
	}
}

void CZipReader::skipDataDescriptor(const SZIPFileHeader& header)
{
	// The descriptor is 12 bytes (CRC-32 and both sizes), optionally behind its own 4-byte signature.
	u8 start[8];
	const long position = File->getPos();
	const bool hasSignature = readExactly(File, start, sizeof(start)) && readU32LE(start) == DataDescriptorSignature &&
	                     readU32LE(start + 4) == header.CRC32;
	File->seek(position + (hasSignature ? 16 : 12), false);
}

IReadFile* CZipReader::openFile(const c8* name)
{
	const s32 index = findFile(name);
	return index < 0 ? nullptr : openFile(index);
}

s32 CZipReader::findFile(const c8* name)
{
	return findArchiveEntry(FileList, name, IgnoreCase, IgnorePaths);
}

IReadFile* CZipReader::openFile(s32 index)
{
	SZipFileEntry& entry = FileList[static_cast<u32>(index)];
	switch (entry.header.CompressionMethod)
	{
	case MethodStored:
		return openStoredEntry(entry);
	case MethodDeflated:
		return openDeflatedEntry(entry);
	default:
		logEntryError("file has unsupported compression method.", entry);
		return nullptr;
	}
}

IReadFile* CZipReader::openStoredEntry(SZipFileEntry& entry)
{
	// Intended: a stored entry whose bytes fail their CRC-32 is refused rather than handed out damaged.
	if (entry.storedCrcState == 0)
		entry.storedCrcState = storedDataMatchesCrc(entry) ? 1 : 2;
	if (entry.storedCrcState != 1)
	{
		logEntryError(CrcMismatch, entry);
		return nullptr;
	}
	File->seek(entry.fileDataPosition, false);
	return createLimitReadFile(entry.simpleFileName.c_str(), File, static_cast<long>(entry.header.UncompressedSize));
}

bool CZipReader::storedDataMatchesCrc(const SZipFileEntry& entry)
{
	// Stored data is its own uncompressed form: both sizes must agree.
	if (entry.header.CompressedSize != entry.header.UncompressedSize || !File->seek(entry.fileDataPosition, false))
		return false;
	core::array<u8> chunk;
	chunk.set_used(ChunkSize);
	uLong crc = crc32(0L, Z_NULL, 0);
	u32 remaining = entry.header.UncompressedSize;
	while (remaining > 0)
	{
		const u32 size = remaining < ChunkSize ? remaining : ChunkSize;
		if (!readExactly(File, chunk.pointer(), size))
			return false;
		crc = crc32(crc, chunk.const_pointer(), size);
		remaining -= size;
	}
	return crc == entry.header.CRC32;
}

IReadFile* CZipReader::openDeflatedEntry(const SZipFileEntry& entry)
{
	const u32 size = entry.header.UncompressedSize;
	// Intended: a declared size beyond what deflate can expand to is refused, so a hostile header cannot
	// claim gigabytes of memory.
	if (size > static_cast<u64>(entry.header.CompressedSize) * MaxDeflateRatio)
	{
		logEntryError(ErrorDecompressing, entry);
		return nullptr;
	}
	std::unique_ptr<c8[]> output(new (std::nothrow) c8[size ? size : 1]);
	// Small entries, the usual kind, read their packed bytes in one piece of their own size.
	const u32 inputSize = entry.header.CompressedSize < ChunkSize ? entry.header.CompressedSize + 1 : ChunkSize;
	std::unique_ptr<u8[]> input(new (std::nothrow) u8[inputSize]);
	if (!output || !input)
	{
		logEntryError("Not enough memory for decompressing", entry);
		return nullptr;
	}
	if (const c8* failure = inflateEntry(entry, output.get(), input.get()))
	{
		logEntryError(failure, entry);
		return nullptr;
	}
	// The memory file owns the inflated bytes from here on.
	return createMemoryReadFile(output.release(), static_cast<long>(size), entry.fullName.c_str(), true);
}

const c8* CZipReader::inflateEntry(const SZipFileEntry& entry, c8* output, u8* input)
{
	const u32 size = entry.header.UncompressedSize;
	z_stream stream = {};
	stream.next_out = reinterpret_cast<Bytef*>(output);
	stream.avail_out = size;
	// Raw deflate: the entry carries no zlib header.
	if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
		return ErrorDecompressing;

	File->seek(entry.fileDataPosition, false);
	u32 remaining = entry.header.CompressedSize;
	int status = Z_OK;
	while (status == Z_OK)
	{
		if (stream.avail_in == 0 && remaining > 0)
		{
			const u32 piece = remaining < ChunkSize ? remaining : ChunkSize;
			if (!readExactly(File, input, piece))
				break;
			remaining -= piece;
			stream.next_in = input;
			stream.avail_in = piece;
		}
		status = inflate(&stream, remaining == 0 ? Z_FINISH : Z_NO_FLUSH);
	}
	inflateEnd(&stream);

	// Intended: an inflated entry must fill exactly its declared size and match its CRC-32, or it is refused as damaged.
	// Anything but one whole stream of exactly the declared size is damage, not data.
	if (status != Z_STREAM_END || stream.total_out != size)
		return ErrorDecompressing;
	if (crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(output), size) != entry.header.CRC32)
		return CrcMismatch;
	return nullptr;
}
} // namespace io
} // namespace zaz
