// PyDataConstants: the tuning constants of the generated tables, found by group and key name.
#include "data/PyDataConstants.h"

#include "core/Logs.h"
#include "io/LittleEndian.h"
#include "io/StreamReader.h"

#include <string>

namespace
{
const char* const TABLE_FILES[] = {"system_pycst.bin", "Gameplay_pycst.bin", "metatypes_pycst.bin"};

// Sources and outputs watched for reloading, exactly as the data build names them.
const char* const WATCHED_FILES[][2] = {
	{"system.pycst", "system_pycst.bin"},
	{"Gameplay.cst", "Gameplay_cst.bin"},
	{"metatypes.cst", "metatypes_cst.bin"},
};

bool readU32(IStreamBase* stream, zaz::u32& value)
{
	unsigned char b[4];
	if (stream->read(b, 4) != 4)
		return false;
	value = readLE32(b);
	return true;
}
} // namespace

PyDataConstants::PyDataConstants(FileSystemBase& fileSystem, DataReloaderManager& reloader)
{
	for (const char* name : TABLE_FILES)
	{
		IFileStream* file = fileSystem.openResource(name);
		if (!file)
		{
			Logs::error(("Can't load the file \"" + std::string(name) + "\"").c_str());
			continue;
		}
		reloadData(file, name);
		fileSystem.closeFile(file);
	}
	for (const auto& watched : WATCHED_FILES)
		reloader.monitorFiles(watched[0], watched[1], this);
}

void PyDataConstants::reloadData(IStreamBase* stream, const char*)
{
	zaz::u32 groupCount = 0;
	if (!readU32(stream, groupCount))
		return;
	for (zaz::u32 g = 0; g < groupCount; ++g)
	{
		char group[NAME_CAPACITY];
		zaz::u32 keyCount = 0;
		if (!StreamReader::readString(stream, group, sizeof(group)) || !readU32(stream, keyCount))
		{
			Logs::error("Name buffer too small for the class name. (Or the data is malformed)");
			return;
		}
		if (!readKeys(stream, group, keyCount))
			return;
	}
}

bool PyDataConstants::readKeys(IStreamBase* stream, const std::string& group, zaz::u32 keyCount)
{
	for (zaz::u32 k = 0; k < keyCount; ++k)
	{
		char key[NAME_CAPACITY];
		zaz::u32 value = 0;
		if (!StreamReader::readString(stream, key, sizeof(key)) || !readU32(stream, value))
		{
			Logs::error("name buffer too small for member name. (Or the data is malformed)");
			return false;
		}
		m_constants[group][key] = static_cast<zaz::s32>(value);
	}
	return true;
}

zaz::s32 PyDataConstants::getConstant(const char* group, const char* key) const
{
	const auto groupIt = m_constants.find(group);
	if (groupIt == m_constants.end())
	{
		reportUnknownOnce(group, "Invalid class name:", group);
		return 0;
	}
	const auto keyIt = groupIt->second.find(key);
	if (keyIt == groupIt->second.end())
	{
		reportUnknownOnce(std::string(group) + "::" + key, "Invalid member name:", key);
		return 0;
	}
	return keyIt->second;
}

// Intended: unsafe input: a name missing from the tables and looked up every frame wrote two log lines a frame without end; each
// missing name is reported the first time only.
void PyDataConstants::reportUnknownOnce(const std::string& lookup, const char* report, const char* name) const
{
	if (!m_reportedUnknown.insert(lookup).second)
		return;
	Logs::error(report);
	Logs::error(name);
}
