// AutomatManager: the process-wide cache of loaded graphs by resource id and the registry of script-function names.
#ifndef GAME_SCRIPT_AUTOMAT_MANAGER_H
#define GAME_SCRIPT_AUTOMAT_MANAGER_H

#include <map>
#include <memory>
#include <vector>

class AutomatData;

class AutomatManager
{
public:
	//! Room reserved in the registry at creation; more names still fit.
	static constexpr int RESERVED_FUNCTIONS = 400;

	AutomatManager();
	~AutomatManager();

	//! The cached graph of a resource id, loading it through the resource map on first use. Null,
	//! with a log line, for an id the map lacks or a malformed graph (nothing is cached then).
	AutomatData* GetAutomatData(int fileid);
	void FreeAllAutomats();

	int RegisterFunction(const char* name);
	int FindFunction(const char* name) const;
	int GetNumFunctions() const { return static_cast<int>(functionList.size()); }
	const char* GetFunctionName(int index) const;

	std::map<int, std::unique_ptr<AutomatData>> fileidToAutomatData;
	std::vector<const char*> functionList; // names of the function tables, not copied

private:
	std::unique_ptr<AutomatData> loadGraph(int fileid);
};

#endif
