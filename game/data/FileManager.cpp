// FileManager: the resource map ("zzzz_mapping.bin"): every data file by id, loaded as shared blocks.
#include "data/FileManager.h"

#include "core/Logs.h"
#include "io/BufferStream.h"
#include "io/DataStream.h"
#include "io/FileStream.h"

#include <algorithm>
#include <memory>
#include <new>
#include <cstring>
#include <strings.h>

const char* const FileManager::MAPPING_FILE = "zzzz_mapping.bin";
FileManager* FileManager::s_mgr = nullptr;

namespace
{
// Smallest entry record: the two string lengths, offset, size and dependency count.
const int MIN_ENTRY_BYTES = 5 * 4;

int remainingBytes(const BufferStream& stream)
{
	return stream.Size() - stream.Tell();
}

//! A 32-bit length followed by that many bytes; false when the length passes the data.
bool readCountedString(DataStream& in, const BufferStream& data, std::string& out)
{
	const int length = in.ReadInt();
	if (in.Failed() || length < 0 || length > remainingBytes(data))
		return false;
	out.resize(length);
	return length == 0 || in.Read(&out[0], length) == length;
}
} // namespace

bool FileManager::ltstri::operator()(const char* a, const char* b) const
{
	return strcasecmp(a, b) < 0;
}

FileManager::FileManager() = default;

// Blocks still loaded are left to their holders: the map is destroyed at quit, when services that
// took a block may still be using it.
FileManager::~FileManager() = default;

void FileManager::Init()
{
	Destroy();
	s_mgr = new FileManager();
	if (!s_mgr->readMapping())
		Logs::error("The resource map \"zzzz_mapping.bin\" is missing or damaged");
}

void FileManager::Destroy()
{
	delete s_mgr;
	s_mgr = nullptr;
}

int FileManager::GetId(const char* name)
{
	return s_mgr ? s_mgr->_GetId(name) : -1;
}

const char* FileManager::GetName(int id)
{
	return s_mgr ? s_mgr->_GetName(id) : nullptr;
}

bool FileManager::readMapping()
{
	int fileSize = 0;
	std::unique_ptr<char[]> file(FileStream::Load(MAPPING_FILE, &fileSize, false));
	if (!file)
		return false;
	BufferStream data(Stream::MODE_READ, fileSize, file.get());
	DataStream in(data, DataStream::LITTLE_END);

	const int count = in.ReadInt();
	if (in.Failed() || count < 0 || count > remainingBytes(data) / MIN_ENTRY_BYTES)
		return false;
	m_entries.reserve(count);
	for (int id = 0; id < count; ++id)
	{
		if (!readEntry(in, data))
			break;
	}
	m_resinfos.resize(m_entries.size());
	for (size_t id = 0; id < m_entries.size(); ++id)
		m_resinfos[id].size = m_entries[id].size;
	return static_cast<int>(m_entries.size()) == count;
}

bool FileManager::readEntry(DataStream& in, const BufferStream& data)
{
	Entry entry;
	if (!readCountedString(in, data, entry.constantname) || !readCountedString(in, data, entry.dvdname))
		return false;
	std::replace(entry.constantname.begin(), entry.constantname.end(), '-', '_');
	const size_t slash = entry.dvdname.rfind('/');
	entry.nameStart = slash == std::string::npos ? 0 : slash + 1;
	entry.offset = in.ReadInt();
	entry.size = in.ReadInt();
	const int depCount = in.ReadInt();
	if (in.Failed() || entry.size < 0 || depCount < 0 || depCount > remainingBytes(data) / 4)
		return false;
	entry.deps.resize(depCount);
	for (zaz::s32& dep : entry.deps)
		dep = in.ReadInt();

	// A name already present, ignoring case, takes the later id.
	const int id = static_cast<int>(m_entries.size());
	m_str2id[entry.dvdname.substr(entry.nameStart)] = id;
	m_cstr2id[entry.constantname] = id;
	m_entries.push_back(std::move(entry));
	return true;
}

int FileManager::_GetId(const char* name) const
{
	if (!name)
		return -1;
	auto it = m_str2id.find(name);
	if (it != m_str2id.end())
		return it->second;
	it = m_cstr2id.find(name);
	return it != m_cstr2id.end() ? it->second : -1;
}

int FileManager::_GetIdFromDvdName(const char* path) const
{
	if (!path)
		return -1;
	for (size_t id = 0; id < m_entries.size(); ++id)
	{
		if (strcasecmp(m_entries[id].dvdname.c_str(), path) == 0)
			return static_cast<int>(id);
	}
	return -1;
}

int FileManager::_GetId(const void* block) const
{
	if (!block)
		return -1;
	for (size_t id = 0; id < m_resinfos.size(); ++id)
	{
		if (m_resinfos[id].ptr == block)
			return static_cast<int>(id);
	}
	return -1;
}

const char* FileManager::_GetName(int id) const
{
	return isValidId(id) ? m_entries[id].dvdname.c_str() + m_entries[id].nameStart : nullptr;
}

const char* FileManager::_GetCstName(int id) const
{
	return isValidId(id) ? m_entries[id].constantname.c_str() : nullptr;
}

const char* FileManager::_GetDvdName(int id) const
{
	return isValidId(id) ? m_entries[id].dvdname.c_str() : nullptr;
}

int FileManager::_GetFileSize(int id) const
{
	return isValidId(id) ? m_entries[id].size : 0;
}

int FileManager::_GetFileOffset(int id) const
{
	return isValidId(id) ? m_entries[id].offset : 0;
}

int FileManager::_GetDepCount(int id) const
{
	return isValidId(id) ? static_cast<int>(m_entries[id].deps.size()) : 0;
}

int FileManager::_GetDep(int id, int index) const
{
	if (!isValidId(id) || index < 0 || index >= _GetDepCount(id))
		return -1;
	return m_entries[id].deps[index];
}

int FileManager::_GetRefCount(int id) const
{
	return isValidId(id) ? m_resinfos[id].ref : 0;
}

void* FileManager::_Load(int id, int* size, bool physical)
{
	if (!isValidId(id))
		return nullptr;
	resinfo& info = m_resinfos[id];
	if (info.ref == 0)
	{
		// Intended: failure told as success: a file that cannot be opened or is shorter than its stored size loads nothing (null)
		// instead of a block whose end was never read.
		std::unique_ptr<char[]> block(new (std::nothrow) char[std::max(info.size, 1)]);
		if (!block || GetFileBuffer(id, block.get(), info.size) != info.size)
			return nullptr;
		info.ptr = block.release();
		info.isUsed = true;
		info.isPhysicalAlloc = physical;
	}
	++info.ref;
	if (size)
		*size = info.size;
	return info.ptr;
}

void FileManager::_Unload(int id)
{
	// Intended: wrong result: unloading what is not loaded changes nothing, so the count never goes below zero.
	if (!isValidId(id) || m_resinfos[id].ref <= 0)
		return;
	resinfo& info = m_resinfos[id];
	if (--info.ref == 0)
	{
		delete[] info.ptr;
		info.ptr = nullptr;
	}
}

void FileManager::_Unload(const void* block)
{
	const int id = _GetId(block);
	if (id >= 0)
		_Unload(id);
}

int FileManager::GetFileBuffer(int id, void* buffer, int size) const
{
	FileStream file;
	if (!isValidId(id) || !file.Open(m_entries[id].dvdname.c_str(), Stream::MODE_READ))
		return -1;
	return buffer ? file.Read(buffer, size) : 0;
}

bool FileManager::isInFolder(const std::string& path, const char* folder)
{
	const size_t folderLength = std::strlen(folder);
	if (path.size() < folderLength || strncasecmp(path.c_str(), folder, folderLength) != 0)
		return false;
	size_t rest = folderLength;
	if (rest < path.size() && path[rest] == '/')
		++rest;
	return path.find('/', rest) == std::string::npos;
}

// Intended: crash: at most `capacity` ids are stored, so a caller's array is never written past its end.
int FileManager::_GetResIdsFromDvdFolder(const char* folder, int* ids, int capacity) const
{
	if (!folder)
		return 0;
	int count = 0;
	for (size_t id = 0; id < m_entries.size(); ++id)
	{
		if (!isInFolder(m_entries[id].dvdname, folder))
			continue;
		if (ids)
		{
			if (count >= capacity)
				break;
			ids[count] = static_cast<int>(id);
		}
		++count;
	}
	return count;
}
