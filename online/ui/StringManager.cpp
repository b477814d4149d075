// The online UI's text tables of the six language slots, and GetString over the host's tables.
#include "StringManager.h"

#include "CKestraMemoryStream.h"
#include "KestraHostServices.h"

#include <algorithm>
#include <string>

namespace kestra
{

namespace
{
//! Resource name stem of each language slot; slots 0 and 1 are both English.
const char* const kLanguageStems[StringManager::kLanguageCount] = {"EN", "EN", "DE", "FR", "IT", "SP"};
const char* const kMissingText = "?";
const char kLineBreakMark = '|';
} // namespace

int StringManager::load()
{
	for (int slot = 0; slot < kLanguageCount; ++slot)
		load(slot);
	return 0;
}

int StringManager::load(int slot)
{
	// Intended: crash: a slot outside the six is refused (-1) instead of loading into memory past the tables.
	if (slot < 0 || slot >= kLanguageCount)
		return -1;
	const std::string stem = kLanguageStems[slot];
	Table& table = m_tables[slot];
	LoadOffsets((stem + ".off").c_str(), table);
	LoadBlock((stem + ".bin").c_str(), table);
	m_count = static_cast<int>(table.offsets.size());
	return 0;
}

void StringManager::LoadOffsets(const char* name, Table& table)
{
	CKestraMemoryStream stream(name);
	// Intended: unsafe input: a count claiming more offsets than the resource holds copied bytes from past its end; a negative one means none.
	const int announced = stream.ReadShortLE();
	const int count = std::max(0, std::min(announced, (stream.GetLength() - 2) / 2));
	table.offsets.resize(static_cast<size_t>(count));
	for (uint16_t& offset : table.offsets)
		offset = static_cast<uint16_t>(stream.ReadUShortLE());
}

void StringManager::LoadBlock(const char* name, Table& table)
{
	CKestraMemoryStream stream(name);
	// Intended: unsafe input: a terminator is added so a last text without its NUL never runs past the block.
	table.block.assign(static_cast<size_t>(stream.GetLength()) + 1, '\0');
	const int length = stream.Read(table.block.data(), stream.GetLength());
	std::replace(table.block.begin(), table.block.begin() + length, kLineBreakMark, '\n');
}

const char* StringManager::TextAt(const Table& table, int id) const
{
	// Intended: unsafe input: an id past a short offset table, or an offset past the block, gives "?" instead of a read outside them.
	size_t start = 0;
	if (id > 0)
	{
		if (static_cast<size_t>(id) > table.offsets.size())
			return kMissingText;
		start = table.offsets[id - 1];
	}
	// The block's last byte is the added NUL; a text must start before it.
	if (start + 1 >= table.block.size())
		return kMissingText;
	return table.block.data() + start;
}

const char* StringManager::getString(int id, int language) const
{
	if (static_cast<unsigned>(id) > static_cast<unsigned>(kLastId))
		return kMissingText;
	if (language == -1)
		language = HostServices().language;
	// Intended: crash: a language outside the six slots gives "?" instead of a table read out of bounds.
	if (language < 0 || language >= kLanguageCount)
		return kMissingText;
	return TextAt(m_tables[language], id);
}

const char* GetString(int id, int language)
{
	const StringManager* manager = HostServices().stringManager;
	return manager ? manager->getString(id, language) : kMissingText;
}

} // namespace kestra
