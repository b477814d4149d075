// demo_graph_check: compiles every demo state graph and checks that each function it calls is in the table of
// a runner of the game (the script runner's own, the game wrapper's, the skater's, the world's or the control
// manager's, which the graphs reach through GetSkater(), GetWorld() and GetControl()). A call of an unknown
// name would do nothing in the game, silently: here it fails the build. Names match without regard to case,
// as the game finds them.
#include "content/Content.h"
#include "controls/CControlManager.h"
#include "script/Scriptable.h"
#include "script/SkateScriptWrapper.h"
#include "skate/Skater.h"
#include "world/WorldManager.h"

#include <cstdio>
#include <set>
#include <string>
#include <strings.h>

namespace
{
struct CaseLess
{
	bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
using NameSet = std::set<std::string, CaseLess>;

template <class T, size_t N>
void addTable(NameSet& names, const ScriptFunction<T> (&table)[N])
{
	for (const ScriptFunction<T>& row : table)
		names.insert(row.m_name);
}
} // namespace

int main()
{
	NameSet known;
	addTable(known, Scriptable::s_functions);
	addTable(known, SkateScriptWrapper::s_functions);
	addTable(known, Skater::s_functions);
	addTable(known, WorldManager::s_functions);
	addTable(known, CControlManager::s_functions);

	std::vector<CompiledStateGraph> graphs;
	bool ok = compileStateGraphs(graphs);
	for (const CompiledStateGraph& graph : graphs)
	{
		for (const std::string& name : graph.compiled.calledNames)
		{
			if (known.count(name) == 0)
			{
				std::fprintf(stderr, "%s: calls \"%s\", a function no runner of the game has\n", graph.fileName.c_str(),
				             name.c_str());
				ok = false;
			}
		}
	}
	return ok ? 0 : 1;
}
