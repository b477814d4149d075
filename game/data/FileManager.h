// FileManager: the resource map ("zzzz_mapping.bin"): every data file by id, loaded as shared blocks.
#ifndef GAME_DATA_FILE_MANAGER_H
#define GAME_DATA_FILE_MANAGER_H

#include "zazTypes.h"

#include <map>
#include <string>
#include <vector>

class BufferStream;
class DataStream;

class FileManager
{
public:
	//! The map file, under the application folder.
	static const char* const MAPPING_FILE;

	//! One resource as the map describes it.
	struct Entry
	{
		std::string constantname; // with every '-' read as '_'
		std::string dvdname;      // path under the application folder, '/'-separated
		size_t nameStart;         // where the short name starts in dvdname
		zaz::s32 offset;          // in a packed data file; kept, not used for loading
		zaz::s32 size;
		std::vector<zaz::s32> deps;
	};

	//! Reads the map into the singleton s_mgr (replacing one already there); a missing or damaged
	//! map is reported and keeps the entries read before the damage.
	static void Init();
	static void Destroy();
	static FileManager* s_mgr;

	// Forwarders to the singleton: -1 and null while there is none.
	static int GetId(const char* name);
	static const char* GetName(int id);

	//! The id whose short name, failing that whose constant name, equals `name` ignoring case; -1.
	int _GetId(const char* name) const;
	//! The first id whose stored path equals `path` ignoring case; -1.
	int _GetIdFromDvdName(const char* path) const;
	//! The id whose loaded block is `block`; -1 for null or a block not loaded here.
	int _GetId(const void* block) const;

	// Entry fields; null, 0 or -1 for an id outside the map.
	const char* _GetName(int id) const;
	const char* _GetCstName(int id) const;
	const char* _GetDvdName(int id) const;
	int _GetFileSize(int id) const;
	int _GetFileOffset(int id) const;
	int _GetDepCount(int id) const;
	//! -1 when the id or the index is out of range.
	int _GetDep(int id, int index) const;
	int _GetRefCount(int id) const;
	int GetNumEntries() const { return static_cast<int>(m_entries.size()); }

	//! The resource's bytes, shared: the first load reads the file, later loads add a reference.
	//! Null (and no reference taken) for a bad id or a file missing or shorter than the map says.
	//! Stores the size in `*size` when given.
	void* _Load(int id, int* size, bool physical);
	//! Drops one reference; the block is freed with the last. Nothing for an entry not loaded.
	void _Unload(int id);
	void _Unload(const void* block);
	//! Reads up to `size` bytes of the resource's file into `buffer`, uncached; the count read, or
	//! -1 for a bad id or a file that cannot be opened.
	int GetFileBuffer(int id, void* buffer, int size) const;
	//! Ids of the files directly in `folder` (prefix compared ignoring case; one '/' after it may
	//! follow). With `ids` null, only counts; otherwise stores at most `capacity` ids and returns
	//! how many it stored.
	int _GetResIdsFromDvdFolder(const char* folder, int* ids, int capacity) const;

	static char* StringToShortName(char* name) { return name; }
	static char* StringToShortName(char* name, int) { return name; }
	void _ListLoadedResources(bool) const {}
	void _ListUsedResources(bool) const {}

	FileManager(const FileManager&) = delete;
	FileManager& operator=(const FileManager&) = delete;
	//! Frees the table; blocks still loaded stay valid for whoever holds them.
	~FileManager();

private:
	struct resinfo
	{
		int ref = 0;
		int size = 0;
		char* ptr = nullptr;
		bool isUsed = false;
		bool isPhysicalAlloc = false;
	};

	//! Case-insensitive ordering of the name indexes.
	//! Case-insensitive order; transparent, so that a lookup by a C string makes no std::string (the game looks
	//! sounds up by name every frame).
	struct ltstri
	{
		using is_transparent = void;
		bool operator()(const char* a, const char* b) const;
		bool operator()(const std::string& a, const std::string& b) const { return (*this)(a.c_str(), b.c_str()); }
		bool operator()(const std::string& a, const char* b) const { return (*this)(a.c_str(), b); }
		bool operator()(const char* a, const std::string& b) const { return (*this)(a, b.c_str()); }
	};

	FileManager();
	bool readMapping();
	bool readEntry(DataStream& in, const BufferStream& data);
	// Intended: crash: every id is checked, so an id outside the map gives null, 0 or -1 instead of a read
	// outside the table.
	bool isValidId(int id) const { return id >= 0 && id < GetNumEntries(); }
	static bool isInFolder(const std::string& path, const char* folder);

	std::vector<Entry> m_entries;
	std::vector<resinfo> m_resinfos;
	// Intended: crash: the name indexes belong to the map and own copies of the names, so a lookup after Destroy or a
	// second Init never reads the freed names of an earlier map.
	std::map<std::string, int, ltstri> m_str2id;
	std::map<std::string, int, ltstri> m_cstr2id;
};

#endif
