// AutomatManager: graphs read once through the resource map and shared; function names registered once, found by linear scan.
#include "script/AutomatManager.h"

#include "core/Logs.h"
#include "data/FileManager.h"
#include "io/BufferStream.h"
#include "io/DataStream.h"
#include "script/AutomatData.h"

#include <cstdio>
#include <strings.h>

AutomatManager::AutomatManager()
{
	functionList.reserve(RESERVED_FUNCTIONS);
}

AutomatManager::~AutomatManager() = default;

AutomatData* AutomatManager::GetAutomatData(int fileid)
{
	auto cached = fileidToAutomatData.find(fileid);
	// A cached graph is returned as the same object each time, so what one runner changes in it,
	// such as bound call sites, the others see.
	if (cached != fileidToAutomatData.end())
		return cached->second.get();
	std::unique_ptr<AutomatData> data = loadGraph(fileid);
	if (!data)
		return nullptr;
	AutomatData* graph = data.get();
	// Only a graph that loaded gets here. A failed id stays out of the map, so the next request
	// reads the file and logs again.
	fileidToAutomatData[fileid] = std::move(data);
	return graph;
}

std::unique_ptr<AutomatData> AutomatManager::loadGraph(int fileid)
{
	char line[128];
	int size = 0;
	void* block = FileManager::s_mgr ? FileManager::s_mgr->_Load(fileid, &size, false) : nullptr;
	if (!block)
	{
		std::snprintf(line, sizeof(line), "Automat: no graph file for resource id %d", fileid);
		Logs::error(line);
		return nullptr;
	}
	BufferStream buffer(Stream::MODE_READ, size, block);
	DataStream in(buffer, DataStream::LITTLE_END);
	std::unique_ptr<AutomatData> data(new AutomatData(fileid));
	const bool loaded = data->Load(in, size);
	// Released after Load has read the stream, and before the result is tested, so a malformed
	// graph gives its block back too.
	FileManager::s_mgr->_Unload(fileid);
	if (!loaded)
		return nullptr;
	return data;
}

void AutomatManager::FreeAllAutomats()
{
	// Destroys the graphs, so pointers from GetAutomatData dangle afterwards. Registered names
	// keep their indices.
	fileidToAutomatData.clear();
}

int AutomatManager::RegisterFunction(const char* name)
{
	if (!name)
		return -1;
	// Names differing only in case share one index: with "Jump" at 3, registering "jump" returns 3
	// and keeps the first spelling.
	const int found = FindFunction(name);
	if (found >= 0)
		return found;
	functionList.push_back(name);
	return GetNumFunctions() - 1;
}

int AutomatManager::FindFunction(const char* name) const
{
	if (!name)
		return -1;
	for (int i = 0; i < GetNumFunctions(); ++i)
	{
		if (strcasecmp(functionList[i], name) == 0)
			return i;
	}
	return -1;
}

const char* AutomatManager::GetFunctionName(int index) const
{
	// The -1 of a failed FindFunction gives null here.
	return index >= 0 && index < GetNumFunctions() ? functionList[index] : nullptr;
}
