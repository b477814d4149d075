// StringTable: lookups by index and by key name in one loaded table.
#include "text/StringTable.h"

#include "text/StringMgr.h"

#include <strings.h>

StringTable::StringTable(int id, int size, const std::string& name) : m_id(id), m_strId(name), m_size(size) {}

void StringTable::SetContent(std::vector<char> keys, std::vector<int> keyOffsets, std::vector<char> strings,
                             std::vector<int> stringOffsets)
{
	m_allStrId = std::move(keys);
	m_offsetStrId = std::move(keyOffsets);
	m_allStrings = std::move(strings);
	m_offset = std::move(stringOffsets);
	// IsLoaded() reads this counter, so it rises only once all four vectors are in place.
	++m_ref;
}

const char* StringTable::GetString(int index, StringMgr& owner) const
{
	// A table read for its header only still has a nonzero m_size but empty vectors, so the range
	// test alone would not protect the indexing below.
	if (!IsLoaded() || index < 0 || index >= m_size)
		return nullptr;
	return owner.Reformat(&m_allStrings[size_t(m_offset[size_t(index)])]);
}

const char* StringTable::GetString(const char* key, StringMgr& owner) const
{
	const int index = indexOfKey(key);
	return index < 0 ? nullptr : GetString(index, owner);
}

int StringTable::GetStringId(const char* key) const
{
	const int index = indexOfKey(key);
	// The shift binds before the OR: index 5 of table 2 gives 131077, which
	// StringMgr::GetString(int) splits back. Parse caps counts at 0xFFFF, so an index never
	// reaches the table bits.
	return index < 0 ? -1 : index | m_id << 16;
}

int StringTable::indexOfKey(const char* key) const
{
	if (key == nullptr || !IsLoaded())
		return -1;
	for (int i = 0; i < m_size; ++i)
		if (strcasecmp(&m_allStrId[size_t(m_offsetStrId[size_t(i)])], key) == 0)
			return i;
	return -1;
}
