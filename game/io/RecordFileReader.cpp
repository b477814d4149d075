// RecordFileReader: the big-endian record files (.gmap, .array) read with every count, size and length checked.
#include "io/RecordFileReader.h"

#include "core/Logs.h"

#include <cstdio>

RecordFileReader::RecordFileReader(const char* fileName, ShortValues shortValues)
	: m_fileName(fileName ? fileName : "")
	, m_file(m_fileName.c_str(), Stream::MODE_READ)
	, m_data(m_file, DataStream::BIG_END)
	, m_limit(m_file.Size())
	, m_valid(m_file.IsLoadedFromFile())
	, m_shortValues(shortValues)
{
}

bool RecordFileReader::has(long long bytes)
{
	if (m_valid && bytes >= 0 && bytes <= m_limit - m_data.Tell())
		return true;
	shortValue();
	return false;
}

void RecordFileReader::shortValue()
{
	if (m_shortValues == ShortValues::REFUSE_FILE || !m_valid)
	{
		m_valid = false;
		return;
	}
	// Intended: unsafe input: a value past its record's end was read from the next record's bytes, and a negative record size
	// went back over earlier records; such a value reads 0, as one past the file's end does, and so does the rest
	// of its record (the next value would be taken from the middle of this one).
	m_damaged = true;
	m_data.Seek(m_limit, Stream::ORIGIN_START);
}

unsigned RecordFileReader::ReadCount()
{
	const int count = ReadInt();
	// Each record takes at least its size field, so a larger count cannot be honest.
	const long long framed = (m_limit - m_data.Tell()) / 4;
	if (m_valid && m_shortValues == ShortValues::READ_AS_ZERO && (count < 0 || count > framed))
	{
		// Intended: unsafe input: a count larger than the file's bytes could frame (cut short or hostile) made as many records, up to 2^31 of them; the records stop at as many as its bytes could frame.
		m_damaged = true;
		return static_cast<unsigned>(framed);
	}
	if (!has(4LL * count))
		return 0;
	return static_cast<unsigned>(count);
}

bool RecordFileReader::BeginRecord()
{
	const int size = ReadInt();
	if (m_shortValues == ShortValues::READ_AS_ZERO && m_valid && size > m_limit - m_data.Tell())
	{
		// Cut short by the file's end: the record has the bytes that are there.
		m_damaged = true;
		return true;
	}
	if (!has(size))
		return m_valid;
	m_limit = m_data.Tell() + size;
	return true;
}

bool RecordFileReader::EndRecord()
{
	if (!m_valid)
		return false;
	m_data.Seek(m_limit, Stream::ORIGIN_START);
	m_limit = m_file.Size();
	return true;
}

int RecordFileReader::ReadInt()
{
	return has(4) ? m_data.ReadInt() : 0;
}

bool RecordFileReader::PeekInt(int& value)
{
	if (!m_valid || m_limit - m_data.Tell() < 4)
		return false;
	value = m_data.Peek4();
	return true;
}

std::string RecordFileReader::ReadString()
{
	const int length = ReadInt();
	if (length == 0 || !has(length))
		return std::string();
	return std::string(m_file.GetBytes(length), static_cast<size_t>(length));
}

std::string RecordFileReader::ReadString(int maxLength)
{
	int length = 0;
	if (!PeekInt(length) || length > maxLength)
	{
		shortValue();
		return std::string();
	}
	return ReadString();
}

void RecordFileReader::logDamaged() const
{
	char line[512];
	std::snprintf(line, sizeof(line), "Record file %s is cut short or damaged: what could not be read is left empty",
		m_fileName.c_str());
	Logs::warning(line);
}

void RecordFileReader::logRefused() const
{
	char line[512];
	std::snprintf(line, sizeof(line), "Record file %s is missing or damaged: none of its records are used",
		m_fileName.c_str());
	Logs::warning(line);
}
