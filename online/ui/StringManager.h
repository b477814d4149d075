// The online UI's text tables of the six language slots, and GetString over the host's tables.
#ifndef KESTRA_STRING_MANAGER_H
#define KESTRA_STRING_MANAGER_H

#include <cstdint>
#include <vector>

namespace kestra
{

//! One table per language slot from two resources named by the slot's stem: "<stem>.off" (s16 count C,
//! then C u16 offsets; offset k starts text k + 1, text 0 starts at 0) and "<stem>.bin" (NUL-terminated
//! UTF-8 texts, '|' standing for a line break).
class StringManager
{
public:
	static const int kLanguageCount = 6;
	static const int kLastId = 244;

	StringManager() {}
	StringManager(const StringManager&) = delete;
	StringManager& operator=(const StringManager&) = delete;

	//! Loads all six slots in order; 0.
	int load();
	//! Loads one slot; 0, or -1 for a slot outside 0 to 5. A missing resource loads as an empty table whose
	//! ids all give "?"; a count larger than its resource holds is cut to what it holds.
	int load(int slot);

	//! The text of the id in the language (-1: the host's current language); "?" for an id outside 0 to 244
	//! or beyond what the slot's tables hold. The text belongs to the manager.
	const char* getString(int id, int language) const;

	//! The count of the slot loaded last.
	int GetCount() const { return m_count; }

private:
	struct Table
	{
		std::vector<uint16_t> offsets;
		//! The texts, always closed by one extra NUL so that the last text ends inside the block.
		std::vector<char> block;
	};

	static void LoadOffsets(const char* name, Table& table);
	static void LoadBlock(const char* name, Table& table);
	const char* TextAt(const Table& table, int id) const;

	int m_count = 0;
	Table m_tables[kLanguageCount];
};

//! The text of the id on the running host's string manager; "?" when the host has none.
const char* GetString(int id, int language);

} // namespace kestra

#endif
