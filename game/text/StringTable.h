// StringTable: one named table of a language file, its header always and its keys and strings once loaded.
#ifndef GAME_TEXT_STRING_TABLE_H
#define GAME_TEXT_STRING_TABLE_H

#include <string>
#include <vector>

class StringMgr;

class StringTable
{
public:
	//! Longest table name kept (the name field holds 32 bytes with its terminator).
	static constexpr int MAX_NAME_LENGTH = 31;

	StringTable(int id, int size, const std::string& name);

	int GetId() const { return m_id; }
	const char* GetName() const { return m_strId.c_str(); }
	int GetSize() const { return m_size; }
	//! True once the keys and strings are loaded; a table read for its header only has none.
	bool IsLoaded() const { return m_ref > 0; }

	//! Takes the table's keys and strings: blobs of NUL-terminated texts with the offset of each.
	void SetContent(std::vector<char> keys, std::vector<int> keyOffsets, std::vector<char> strings,
	                std::vector<int> stringOffsets);

	//! The string at index, reformatted for display by `owner` when needed; null for an index outside the
	//! table or a table without strings.
	const char* GetString(int index, StringMgr& owner) const;
	//! The first string whose key equals `key` ignoring case; null when none does.
	const char* GetString(const char* key, StringMgr& owner) const;
	//! index | id << 16 of the first key that equals `key` ignoring case; -1 when none does.
	int GetStringId(const char* key) const;

private:
	int indexOfKey(const char* key) const;

	const int m_id;
	std::string m_strId;
	const int m_size;
	int m_ref = 0;
	std::vector<char> m_allStrings;
	std::vector<int> m_offset;
	std::vector<int> m_offsetStrId;
	std::vector<char> m_allStrId;
};

#endif
