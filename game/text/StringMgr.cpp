// StringMgr: the language file's reader (every count, length and offset checked against the file), the
// lookups and the number formatting.
#include "text/StringMgr.h"

#include "core/Logs.h"
#include "data/FileManager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

const char* const LANGUAGE_NAMES[None] = {"EN", "FR", "DE", "SP", "IT", "JP"};

StringMgr* StringMgr::s_instance = nullptr;

namespace
{
// Intended: unsafe input: a truncated or hostile language file is refused with a logged error instead of being read past its end.
//! Little-endian reads that fail, and stay failed, at the end of the bytes.
class BoundedReader
{
public:
	BoundedReader(const unsigned char* data, int size) : m_data(data), m_size(size) {}

	int s32()
	{
		const unsigned char* p = take(4);
		return p ? int(unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24) : 0;
	}
	int s16()
	{
		const unsigned char* p = take(2);
		return p ? int(short(p[0] | p[1] << 8)) : 0;
	}
	//! count bytes, or null (failed) when fewer are left.
	const unsigned char* take(int count)
	{
		if (m_failed || count < 0 || count > m_size - m_offset)
		{
			m_failed = true;
			return nullptr;
		}
		const unsigned char* p = m_data + m_offset;
		m_offset += count;
		return p;
	}
	bool failed() const { return m_failed; }
	//! The bytes not read yet.
	int remaining() const { return m_size - m_offset; }

private:
	const unsigned char* m_data;
	int m_size;
	int m_offset = 0;
	bool m_failed = false;
};

//! True when every offset starts a NUL-terminated text inside the blob.
bool offsetsInside(const std::vector<int>& offsets, const std::vector<char>& blob)
{
	for (int offset : offsets)
		if (offset < 0 || size_t(offset) >= blob.size() || std::memchr(&blob[size_t(offset)], 0, blob.size() - size_t(offset)) == nullptr)
			return false;
	return true;
}

//! Reads one table body into `table`, or skips it; false when it does not fit the file or contradicts
//! itself.
bool readBody(BoundedReader& in, StringTable& table, bool load)
{
	const int keyBytes = in.s32();
	const int stringBytes = in.s32();
	const int count = table.GetSize();
	// Sizes are checked against the bytes left before anything is reserved for them.
	if (in.failed() || keyBytes < 0 || stringBytes < 0 || keyBytes > in.remaining() || stringBytes > in.remaining())
		return false;
	if (!load)
		return in.take(keyBytes) && in.take(count) && in.take(count) && in.take(count) && in.take(count) &&
		       in.take(stringBytes);

	std::vector<int> keyOffsets(size_t(count), 0);
	for (int& offset : keyOffsets)
		offset = in.s16();
	const unsigned char* keys = in.take(keyBytes);
	if (keys == nullptr)
		return false;
	std::vector<char> keyBlob(keys, keys + keyBytes);

	std::vector<char> strings;
	strings.reserve(size_t(stringBytes));
	std::vector<int> stringOffsets(size_t(count), 0);
	for (int& offset : stringOffsets)
	{
		const int length = in.s16();
		const unsigned char* text = in.take(length + 1);
		if (length < 0 || text == nullptr || text[length] != 0 || int(strings.size()) + length + 1 > stringBytes)
			return false;
		offset = int(strings.size());
		strings.insert(strings.end(), text, text + length + 1);
	}
	if (int(strings.size()) != stringBytes || !offsetsInside(keyOffsets, keyBlob))
		return false;
	table.SetContent(std::move(keyBlob), std::move(keyOffsets), std::move(strings), std::move(stringOffsets));
	return true;
}

void logRefused(const char* name, const std::string& why)
{
	Logs::error(("StringMgr: '" + std::string(name) + "' refused: " + why).c_str());
}
} // namespace

StringMgr::StringMgr()
{
	s_instance = this;
}

StringMgr::~StringMgr()
{
	if (s_instance == this)
		s_instance = nullptr;
}

StringMgr* StringMgr::Get()
{
	return s_instance;
}

void StringMgr::clearTables()
{
	m_tables.clear();
	m_tableCount = 0;
}

bool StringMgr::SetLanguage(TypeLanguage language)
{
	if (language == m_currentLanguage)
		return true;
	if (language < English || language >= None)
		return false;
	clearTables();
	// The language is the current one only once its tables are in: after a failed load, asking for it
	// again tries again.
	m_currentLanguage = None;
	char name[32];
	std::snprintf(name, sizeof name, "text.%s.bin", LANGUAGE_NAMES[language]);

	FileManager* files = FileManager::s_mgr;
	const int id = files ? files->_GetId(name) : -1;
	int size = 0;
	errno = 0;
	void* data = id >= 0 ? files->_Load(id, &size, false) : nullptr;
	if (data == nullptr)
	{
		const int readError = errno;
		logRefused(name, id < 0 ? std::string("not in the resource map")
		                        : "its file " + std::string(files->_GetDvdName(id)) +
		                              (readError ? std::string(" cannot be read: ") + std::strerror(readError)
		                                         : std::string(" is shorter than the resource map says")));
		m_loadAllTable = false;
		return false;
	}
	const bool read = Parse(static_cast<const unsigned char*>(data), size, name);
	files->_Unload(id);
	if (read)
		m_currentLanguage = language;
	return read;
}

bool StringMgr::Parse(const unsigned char* data, int size, const char* name)
{
	clearTables();
	const bool loadAll = m_loadAllTable;
	m_loadAllTable = false;
	BoundedReader in(data, size);
	const int tableCount = in.s32();
	// Every table header takes at least six bytes, so a count the file cannot hold is refused before
	// anything is allocated for it.
	if (in.failed() || tableCount < 0 || tableCount > size / 6)
	{
		logRefused(name, "bad table count");
		return false;
	}
	std::vector<std::unique_ptr<StringTable>> tables;
	for (int i = 0; i < tableCount; ++i)
	{
		const int count = in.s32();
		const int nameLength = in.s16();
		const unsigned char* tableName = in.take(nameLength);
		// A table's body holds at least four bytes per string.
		if (tableName == nullptr || count < 0 || count > 0xFFFF || count > size / 4 || nameLength > StringTable::MAX_NAME_LENGTH)
		{
			logRefused(name, "bad table header");
			return false;
		}
		tables.emplace_back(new StringTable(i, count, std::string(reinterpret_cast<const char*>(tableName), size_t(nameLength))));
	}
	for (auto& table : tables)
		if (!readBody(in, *table, loadAll))
		{
			logRefused(name, "a table body runs past the file or contradicts its sizes");
			return false;
		}
	m_tables = std::move(tables);
	m_tableCount = tableCount;
	return true;
}

const char* StringMgr::Reformat(const char* text)
{
	bool needed = std::strchr(text, '|') != nullptr;
	for (const char* p = text; !needed && *p != 0; ++p)
		needed = p[0] == ' ' && p[1] != 0 && std::strchr("!?:;", p[1]) != nullptr;
	if (!needed)
		return text;
	std::string& out = m_formatedStrings[m_currentBuffer];
	m_currentBuffer = (m_currentBuffer + 1) % 2;
	out.clear();
	for (const char* p = text; *p != 0; ++p)
	{
		if (p[0] == ' ' && p[1] != 0 && std::strchr("!?:;", p[1]) != nullptr)
			out += "\xC2\xA0";
		else if (*p == '|')
			out += '\x11';
		else
			out += *p;
	}
	return out.c_str();
}

const StringTable* StringMgr::tableNamed(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	for (const auto& table : m_tables)
		if (strcasecmp(table->GetName(), name) == 0)
			return table.get();
	return nullptr;
}

const char* StringMgr::GetString(int id)
{
	const unsigned table = unsigned(id) >> 16;
	if (table >= m_tables.size())
		return nullptr;
	return m_tables[table]->GetString(id & 0xFFFF, *this);
}

const char* StringMgr::GetString(const char* table, const char* key)
{
	const StringTable* found = tableNamed(table);
	return found ? found->GetString(key, *this) : nullptr;
}

int StringMgr::GetStringId(const char* table, const char* key) const
{
	const StringTable* found = tableNamed(table);
	return found ? found->GetStringId(key) : -1;
}

const char* StringMgr::Format(int value)
{
	char digits[16];
	// The separators group the digits only; a minus sign stays in front of them.
	std::snprintf(digits, sizeof digits, "%u", value < 0 ? 0u - unsigned(value) : unsigned(value));
	const char* sign = value < 0 ? "-" : "";
	const bool groupsFromTenThousand = m_currentLanguage == French || m_currentLanguage == Spanish;
	const int length = int(std::strlen(digits));
	const int separators = (length - 1) / 3;
	if (separators == 0 || (groupsFromTenThousand && value <= 9999 && value >= -9999))
	{
		std::snprintf(m_formatted, sizeof m_formatted, "%s%s", sign, digits);
		return m_formatted;
	}
	const char* separator = ",";
	if (m_currentLanguage == German)
		separator = ".";
	else if (m_currentLanguage == French || m_currentLanguage == Spanish || m_currentLanguage == Italian)
		separator = " ";
	std::string out = sign;
	const int lead = length - 3 * separators;
	out.append(digits, size_t(lead));
	for (int i = 0; i < separators; ++i)
		out.append(separator).append(digits + lead + 3 * i, 3);
	std::snprintf(m_formatted, sizeof m_formatted, "%s", out.c_str());
	return m_formatted;
}
