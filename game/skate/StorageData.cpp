// StorageData: the header of every save record (version text and record size), and how a stored header is judged.
#include "skate/StorageData.h"

#include <cstring>

const char StorageData::STORAGE_DATA_VERSION[] = "0.0.1";

namespace
{
const char* const VERSION_SEPARATORS = ".\r\n";

//! A header's version text bounded to its 16 bytes, as a NUL-terminated copy.
struct VersionText
{
	explicit VersionText(const char (&version)[StorageData::VERSION_CAPACITY])
	{
		std::memcpy(text, version, sizeof(version));
		text[sizeof(version)] = '\0';
	}
	char text[StorageData::VERSION_CAPACITY + 1];
};

//! Splits `text` in place into at most `capacity` parts; returns the number of parts.
int splitVersion(char* text, char** parts, int capacity)
{
	int count = 0;
	char* rest = nullptr;
	for (char* part = strtok_r(text, VERSION_SEPARATORS, &rest); part && count < capacity;
		 part = strtok_r(nullptr, VERSION_SEPARATORS, &rest))
		parts[count++] = part;
	return count;
}
} // namespace

StorageData::StorageData()
{
	SetHeader(STORAGE_DATA_VERSION, STORAGE_DATA_SIZE);
}

void StorageData::SetHeader(const char* version, zaz::u32 size)
{
	std::memset(m_version, 0, sizeof(m_version));
	std::strncpy(m_version, version, sizeof(m_version) - 1);
	m_size = size;
}

bool StorageData::HoldsVersionText() const
{
	size_t length = 0;
	for (; length < sizeof(m_version) && m_version[length] != '\0'; ++length)
	{
		const unsigned char c = static_cast<unsigned char>(m_version[length]);
		if ((c < 0x20 || c > 0x7E) && c != '\r' && c != '\n')
			return false;
	}
	if (length == 0 || length == sizeof(m_version))
		return false;
	for (size_t i = length; i < sizeof(m_version); ++i)
		if (m_version[i] != '\0')
			return false;
	return true;
}

StorageDataCheckError CheckStorageData(const StorageData& stored, const StorageData& current)
{
	VersionText storedText(stored.m_version);
	VersionText currentText(current.m_version);
	if (std::strcmp(storedText.text, currentText.text) == 0)
	{
		return stored.m_size == current.m_size ? STORAGE_DATA_CHECK_NO_ERROR
											   : STORAGE_DATA_CHECK_ERROR_FILESIZE_MISMATCH;
	}
	// A 16-byte text holds at most 8 parts.
	const int MAX_PARTS = StorageData::VERSION_CAPACITY / 2;
	char* storedParts[MAX_PARTS];
	char* currentParts[MAX_PARTS];
	const int storedCount = splitVersion(storedText.text, storedParts, MAX_PARTS);
	const int currentCount = splitVersion(currentText.text, currentParts, MAX_PARTS);
	for (int i = 0;; ++i)
	{
		if ((i < storedCount) != (i < currentCount))
			return STORAGE_DATA_CHECK_ERROR_MAJOR_VERSION_MISMATCH;
		if (i >= storedCount)
			return STORAGE_DATA_CHECK_ERROR_MINOR_VERSION_MISMATCH;
		if (std::strcmp(storedParts[i], currentParts[i]) != 0)
		{
			return i == 2 ? STORAGE_DATA_CHECK_ERROR_MINOR_VERSION_MISMATCH
						  : STORAGE_DATA_CHECK_ERROR_MAJOR_VERSION_MISMATCH;
		}
	}
}
