// A resource pack: table checks at open, hashed binary lookup and checked reads of stored and zlib records.
#include "CKestraResFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <new>

namespace kestra
{

namespace
{
const int kHeaderBytes = 8;
const int kEntryBytes = 8;
const int kSizeFieldBytes = 4;
const int kMaxHashedName = 127;
//! Deflate never packs more than 1032 bytes into one; a larger claim is a damaged size field.
const uint64_t kMaxDeflateRatio = 1032;
} // namespace

void strlwr(char* text)
{
	for (; *text; ++text)
		if (*text >= 'A' && *text <= 'Z')
			*text = static_cast<char>(*text - 'A' + 'a');
}

CKestraResFile::~CKestraResFile()
{
	Close();
}

uint32_t CKestraResFile::ComputeHash(const char* name)
{
	if (!name)
		return 0;
	char lowered[kMaxHashedName + 1] = {0};
	for (int i = 0; i < kMaxHashedName && name[i]; ++i)
		lowered[i] = name[i];
	strlwr(lowered);
	uint32_t hash = 0;
	for (const char* c = lowered; *c; ++c)
	{
		const int value = *c == '/' ? '\\' : static_cast<int8_t>(*c);
		hash = hash * 31u + static_cast<uint32_t>(value);
	}
	return hash;
}

int CKestraResFile::Open(const char* name)
{
	std::unique_ptr<CKestraFileStream> stream(new CKestraFileStream);
	if (!stream->Open(name, KESTRA_FILE_READ))
		return 0;
	Close();
	m_stream = std::move(stream);
	const int fileLength = m_stream->GetLength();
	m_count = m_stream->ReadIntLE();
	m_method = m_stream->ReadIntLE();
	if (ReadTable(fileLength))
		return 1;
	std::fprintf(stderr, "kestra: pack \"%s\" has a damaged table\n", name);
	Close();
	return 0;
}

bool CKestraResFile::ReadTable(int fileLength)
{
	if (m_count < 0)
		return false;
	const int64_t tableBytes = static_cast<int64_t>(kEntryBytes) * (static_cast<int64_t>(m_count) + 1);
	if (fileLength - m_stream->GetPosition() < tableBytes)
		return false;
	m_table.resize(static_cast<size_t>(m_count) + 1);
	for (Entry& entry : m_table)
	{
		entry.hash = static_cast<uint32_t>(m_stream->ReadUIntLE());
		entry.offset = m_stream->ReadIntLE();
	}
	return IsTableConsistent(fileLength);
}

// Intended: unsafe input: a damaged table (offsets outside the file, records shorter than their size field, unsorted hashes) made reads fall outside the file or lookups miss; such a pack does not open.
bool CKestraResFile::IsTableConsistent(int fileLength) const
{
	const int64_t tableEnd = kHeaderBytes + static_cast<int64_t>(kEntryBytes) * (static_cast<int64_t>(m_count) + 1);
	if (m_table.front().offset < tableEnd || m_table.back().offset > fileLength)
		return false;
	for (int i = 0; i < m_count; ++i)
	{
		// Every record holds at least its size field; hashes rise strictly so the binary search holds.
		if (static_cast<int64_t>(m_table[i + 1].offset) - m_table[i].offset < kSizeFieldBytes)
			return false;
		if (i > 0 && m_table[i - 1].hash >= m_table[i].hash)
			return false;
	}
	return true;
}

void CKestraResFile::Close()
{
	m_table.clear();
	m_stream.reset();
	m_count = 0;
}

const CKestraResFile::Entry* CKestraResFile::FindRecord(const char* name) const
{
	if (!m_stream || m_count <= 0 || !name)
		return nullptr;
	const uint32_t hash = ComputeHash(name);
	const auto first = m_table.begin();
	const auto last = first + m_count;
	const auto found = std::lower_bound(first, last, hash, [](const Entry& e, uint32_t h) { return e.hash < h; });
	return found != last && found->hash == hash ? &*found : nullptr;
}

int CKestraResFile::StoredDataSize(const Entry* entry) const
{
	return GetRecordPackedSize(entry) - kSizeFieldBytes;
}

int CKestraResFile::GetRecordPackedSize(const Entry* entry) const
{
	return entry[1].offset - entry[0].offset;
}

bool CKestraResFile::SeekToRecord(const Entry* entry, uint32_t& unpackedSize)
{
	if (!m_stream || !m_stream->SetPosition(entry->offset))
		return false;
	uint8_t field[kSizeFieldBytes];
	if (m_stream->Read(field, kSizeFieldBytes) != kSizeFieldBytes)
		return false;
	unpackedSize = field[0] | field[1] << 8 | field[2] << 16 | static_cast<uint32_t>(field[3]) << 24;
	return true;
}

bool CKestraResFile::IsPlausibleUnpackedSize(uint32_t unpackedSize, int storedSize) const
{
	if (unpackedSize > static_cast<uint32_t>(INT32_MAX))
		return false;
	switch (m_method)
	{
	case METHOD_STORED:
		return unpackedSize == static_cast<uint32_t>(storedSize);
	case METHOD_ZLIB:
	case METHOD_UNSETTLED:
		return unpackedSize <= static_cast<uint64_t>(storedSize) * kMaxDeflateRatio;
	default:
		return false;
	}
}

int CKestraResFile::GetRecordSize(const Entry* entry)
{
	uint32_t unpackedSize = 0;
	if (!SeekToRecord(entry, unpackedSize) || !IsPlausibleUnpackedSize(unpackedSize, StoredDataSize(entry)))
		return -1;
	return static_cast<int>(unpackedSize);
}

// Intended: unsafe input: a compressed record inflated into the buffer whatever its size, and a lying size field overran it; every record is checked against the buffer and its own stored size, and a failed read says so.
bool CKestraResFile::ReadRecord(const Entry* entry, void* buffer, unsigned bufferSize)
{
	uint32_t unpackedSize = 0;
	const int storedSize = StoredDataSize(entry);
	if (!SeekToRecord(entry, unpackedSize) || !IsPlausibleUnpackedSize(unpackedSize, storedSize) ||
	    unpackedSize > bufferSize)
		return false;
	switch (m_method)
	{
	case METHOD_STORED: return ReadStored(buffer, storedSize);
	case METHOD_ZLIB: return ReadCompressed(buffer, unpackedSize, storedSize);
	default:
		// Nothing is known of how these bytes decode: they are read past, and the buffer keeps what it held.
		if (static_cast<unsigned>(storedSize) <= bufferSize)
			ReadAndDiscard(storedSize);
		return false;
	}
}

void CKestraResFile::ReadAndDiscard(int storedSize)
{
	std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[storedSize > 0 ? storedSize : 1]);
	if (scratch)
		m_stream->Read(scratch.get(), storedSize);
}

bool CKestraResFile::ReadStored(void* buffer, int storedSize)
{
	return m_stream->Read(buffer, storedSize) == storedSize;
}

bool CKestraResFile::ReadCompressed(void* buffer, uint32_t unpackedSize, int storedSize)
{
	std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[storedSize > 0 ? storedSize : 1]);
	if (!packed || m_stream->Read(packed.get(), storedSize) != storedSize)
		return false;
	uLongf inflated = unpackedSize;
	const int result = uncompress(static_cast<Bytef*>(buffer), &inflated, packed.get(), static_cast<uLong>(storedSize));
	return result == Z_OK && inflated == unpackedSize;
}

} // namespace kestra
