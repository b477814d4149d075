// PyDataConstants: the tuning constants of the generated tables, found by group and key name.
#ifndef GAME_DATA_PY_DATA_CONSTANTS_H
#define GAME_DATA_PY_DATA_CONSTANTS_H

#include "data/DataReloaderManager.h"
#include "data/IDataReloader.h"
#include "io/FileSystemBase.h"

#include "zazTypes.h"

#include <functional>
#include <map>
#include <set>
#include <string>

class PyDataConstants : public IDataReloader
{
public:
	//! Room for a group or key name, with its terminator.
	static constexpr int NAME_CAPACITY = 256;

	//! Loads "system_pycst.bin", "Gameplay_pycst.bin" and "metatypes_pycst.bin" in this order (a
	//! later file overrides an earlier one) and registers them with `reloader`.
	PyDataConstants(FileSystemBase& fileSystem, DataReloaderManager& reloader);

	//! The value under (group, key), case-sensitive; 0 when missing, reported with two error lines the
	//! first time that name is asked for (a missing table is asked every frame).
	zaz::s32 getConstant(const char* group, const char* key) const;
	//! Reads one table and merges it in; a malformed or truncated table stops at the damage and
	//! keeps what was read before it.
	void reloadData(IStreamBase* stream, const char* name) override;
	void _trace(const char*) const {}

private:
	bool readKeys(IStreamBase* stream, const std::string& group, zaz::u32 keyCount);
	//! The first time the lookup (a group "Group" or a key "Group::Key") is found missing: the report and
	//! the missing name as two error lines.
	void reportUnknownOnce(const std::string& lookup, const char* report, const char* name) const;

	// Transparent comparison: a lookup by a C string makes no std::string (the game reads constants every frame).
	std::map<std::string, std::map<std::string, zaz::s32, std::less<>>, std::less<>> m_constants;
	mutable std::set<std::string> m_reportedUnknown;
};

#endif
