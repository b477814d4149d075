// ZIP archive reader: local-header scan, data descriptors found behind their entries' data, stored entries
// as windows and deflated entries inflated into memory.
#include "CZipReader.h"

#include "CLimitReadFile.h"
#include "CMemoryReadFile.h"
#include "littleEndian.h"
#include "osPrinter.h"

#include <zlib.h>

#include <cstring>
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
const u32 LocalHeaderSize = 30;
const u32 DataDescriptorSize = 12;
const u16 FlagDataDescriptor = 0x0008;
const u16 MethodStored = 0;
const u16 MethodDeflated = 8;
//! Deflate cannot expand better than 1032:1, so a larger declared size is a lie about the data.
const u64 MaxDeflateRatio = 1032;
const u32 ChunkSize = 64 * 1024;
const c8* const ErrorDecompressing = "Error decompressing";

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
	while (scanLocalHeader())
	{
	}
	FileList.sort();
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

	// Positions are worked out rather than asked for, so that each entry costs one seek.
	entry.fileDataPosition = headerPosition + static_cast<long>(LocalHeaderSize) + entry.header.FilenameLength +
	                         entry.header.ExtraFieldLength;
	const bool hasDescriptor = (entry.header.GeneralBitFlag & FlagDataDescriptor) != 0;
	if (!(hasDescriptor ? takeSizesFromDataDescriptor(entry) : skipData(entry)))
		return false;
	FileList.push_back(entry);
	return true;
}

bool CZipReader::skipData(const SZipFileEntry& entry)
{
	const u64 dataEnd = static_cast<u64>(entry.fileDataPosition) + entry.header.CompressedSize;
	// Intended: unsafe input: an entry whose data runs past the end of the file was listed, its bytes not
	// there; the scan ends before it, as at damage.
	return dataEnd <= static_cast<u64>(File->getSize()) && File->seek(static_cast<long>(dataEnd), false);
}

bool CZipReader::takeSizesFromDataDescriptor(SZipFileEntry& entry)
{
	// The sizes follow the data, which ends where its deflate stream ends or, for any method, where a
	// signed descriptor that counts exactly the bytes before it begins.
	const long dataEnd = entry.header.CompressionMethod == MethodDeflated ? endOfDeflateStream(entry.fileDataPosition)
	                                                                      : endBeforeSignedDescriptor(entry.fileDataPosition);
	if (dataEnd < 0 || !File->seek(dataEnd, false))
		return false;
	u8 raw[4 + DataDescriptorSize];
	if (!readExactly(File, raw, 4))
		return false;
	const bool signedDescriptor = readU32LE(raw) == DataDescriptorSignature;
	const u8* fields = signedDescriptor ? raw + 4 : raw;
	if (!readExactly(File, raw + 4, signedDescriptor ? DataDescriptorSize : DataDescriptorSize - 4))
		return false;
	entry.header.CRC32 = readU32LE(fields);
	entry.header.CompressedSize = readU32LE(fields + 4);
	entry.header.UncompressedSize = readU32LE(fields + 8);
	// A descriptor that does not count the data it follows belongs to nothing this scan can trust.
	return entry.header.CompressedSize == static_cast<u32>(dataEnd - entry.fileDataPosition);
}

long CZipReader::endOfDeflateStream(long dataPosition)
{
	if (!File->seek(dataPosition, false))
		return -1;
	z_stream stream = {};
	if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
		return -1;
	std::unique_ptr<u8[]> input(new (std::nothrow) u8[ChunkSize]);
	std::unique_ptr<u8[]> output(new (std::nothrow) u8[ChunkSize]);
	int status = input && output ? Z_OK : Z_MEM_ERROR;
	while (status == Z_OK)
	{
		if (stream.avail_in == 0)
		{
			const s32 got = File->read(input.get(), ChunkSize);
			if (got <= 0)
				break;
			stream.next_in = input.get();
			stream.avail_in = static_cast<uInt>(got);
		}
		stream.next_out = output.get();
		stream.avail_out = ChunkSize;
		status = inflate(&stream, Z_NO_FLUSH);
		if (status == Z_BUF_ERROR && stream.avail_in > 0)
			status = Z_OK;
	}
	const long end = status == Z_STREAM_END ? dataPosition + static_cast<long>(stream.total_in) : -1;
	inflateEnd(&stream);
	return end;
}

long CZipReader::endBeforeSignedDescriptor(long dataPosition)
{
	// The signature and the compressed-size field 8 bytes after it are sought chunk by chunk; each chunk
	// keeps the last bytes of the one before, so that no descriptor is missed where two chunks meet.
	const u32 overlap = DataDescriptorSize - 1;
	std::unique_ptr<u8[]> chunk(new (std::nothrow) u8[ChunkSize + overlap]);
	if (!chunk || !File->seek(dataPosition, false))
		return -1;
	long chunkStart = dataPosition;
	u32 held = 0;
	for (;;)
	{
		const s32 got = File->read(chunk.get() + held, ChunkSize);
		if (got <= 0)
			return -1;
		held += static_cast<u32>(got);
		for (u32 i = 0; i + DataDescriptorSize <= held; ++i)
		{
			const long at = chunkStart + static_cast<long>(i);
			if (readU32LE(&chunk[i]) == DataDescriptorSignature &&
			    readU32LE(&chunk[i + 8]) == static_cast<u32>(at - dataPosition))
				return at;
		}
		const u32 kept = held < overlap ? held : overlap;
		memmove(chunk.get(), chunk.get() + held - kept, kept);
		chunkStart += static_cast<long>(held - kept);
		held = kept;
	}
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

IReadFile* CZipReader::openStoredEntry(const SZipFileEntry& entry)
{
	File->seek(entry.fileDataPosition, false);
	return createLimitReadFile(entry.simpleFileName.c_str(), File, static_cast<long>(entry.header.UncompressedSize));
}

IReadFile* CZipReader::openDeflatedEntry(const SZipFileEntry& entry)
{
	const u32 size = entry.header.UncompressedSize;
	// Intended: unsafe input: a hostile header's declared size claimed gigabytes of memory; a size beyond what
	// deflate can expand to is refused.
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

	// Intended: failure told as success: an inflation that failed or did not fill the declared size was handed out as the entry; it is refused.
	if (status != Z_STREAM_END || stream.total_out != size)
		return ErrorDecompressing;
	return nullptr;
}
} // namespace io
} // namespace zaz
