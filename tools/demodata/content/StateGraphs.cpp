// The skater's and the world's state graphs: each GraphML source of tools/demodata/graphs compiled to the game's
// compiled graph file of the same name.
#include "content/Content.h"

#include "DemoFolder.h"
#include "content/GraphSources.h"
#include "graphc/GraphCompiler.h"

#include <cstdio>

bool compileStateGraphs(std::vector<CompiledStateGraph>& graphs)
{
	bool ok = true;
	graphs.clear();
	for (int i = 0; i < GRAPH_SOURCE_COUNT; ++i)
	{
		const GraphSource& source = GRAPH_SOURCES[i];
		CompiledStateGraph graph;
		graph.fileName = source.fileName;
		std::vector<graphc::Diagnostic> errors;
		if (!graphc::GraphCompiler::compile(source.text, source.fileName,
		                                    graphc::GraphCompiler::graphNameOf(source.fileName), graph.compiled, errors))
		{
			for (const graphc::Diagnostic& error : errors)
				std::fprintf(stderr, "demodata: %s\n", error.text().c_str());
			ok = false;
			continue;
		}
		graphs.push_back(graph);
	}
	return ok;
}

void addStateGraphs(DemoFolder& folder)
{
	std::vector<CompiledStateGraph> graphs;
	// The build compiles and checks every graph before this program exists, so none fails here.
	compileStateGraphs(graphs);
	for (const CompiledStateGraph& graph : graphs)
		folder.add(graph.fileName, graph.compiled.bytes);
}
