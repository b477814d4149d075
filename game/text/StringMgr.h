// StringMgr: the localized strings of the current language, read from "text.<code>.bin", and numbers
// written with the language's thousands separator.
#ifndef GAME_TEXT_STRING_MGR_H
#define GAME_TEXT_STRING_MGR_H

#include "text/StringTable.h"

#include <memory>
#include <string>
#include <vector>

enum TypeLanguage
{
	English = 0,
	French = 1,
	German = 2,
	Spanish = 3,
	Italian = 4,
	Japanese = 5,
	None = 6
};

//! The two-letter codes of the languages English to Japanese, as the files and the movies name them.
extern const char* const LANGUAGE_NAMES[None];

class StringMgr
{
public:
	//! Makes itself the global instance.
	StringMgr();
	~StringMgr();
	StringMgr(const StringMgr&) = delete;
	StringMgr& operator=(const StringMgr&) = delete;

	//! The global instance; null when none exists.
	static StringMgr* Get();

	//! Read every table's strings at the next SetLanguage, not only the headers.
	void SetLoadAllTable(bool all) { m_loadAllTable = all; }
	//! Switches to the language's file, taken whole from the resource map. Nothing for the current
	//! language. A missing or malformed file is logged and leaves no tables; false then.
	bool SetLanguage(TypeLanguage language);
	//! Reads a language file's bytes in place of the current tables; false (logged, no tables) when the
	//! file is malformed. `name` names it in the log.
	bool Parse(const unsigned char* data, int size, const char* name);

	//! The string of id (table << 16 | index); null for an id of no loaded string.
	const char* GetString(int id);
	//! The string with that key in the named table, names compared ignoring case; null when absent.
	const char* GetString(const char* table, const char* key);
	//! The id of that key; -1 when absent.
	int GetStringId(const char* table, const char* key) const;
	//! The value with the language's thousands separator; overwritten by the next call.
	const char* Format(int value);

	int GetTableCount() const { return m_tableCount; }
	TypeLanguage getCurrentLanguage() const { return m_currentLanguage; }

	//! A display copy of `text` when it holds a space before "!", "?", ":" or ";" (that space becomes
	//! U+00A0) or a "|" (which becomes 0x11); `text` itself otherwise. A copy stays valid until the second
	//! following one.
	const char* Reformat(const char* text);

private:
	const StringTable* tableNamed(const char* name) const;
	void clearTables();

	std::string m_formatedStrings[2];
	int m_currentBuffer = 0;
	TypeLanguage m_currentLanguage = None;
	int m_tableCount = -1;
	std::vector<std::unique_ptr<StringTable>> m_tables;
	bool m_loadAllTable = false;
	char m_formatted[24] = {};

	static StringMgr* s_instance;
};

#endif
