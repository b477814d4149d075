// GraphCompiler: a state graph written in GraphML, compiled to the game's compiled state graph file.
//
// A node is a state: the first line of its label is the state's name, every further non-blank line one
// instruction run when the state is entered. A node's "kind" data makes it a "junction" or a "decision"
// state. An edge is a transition: its label is the condition (blank: always taken); a state's transitions
// are tested in the order of the edges in the file. The graph needs a state named "entry" (any case).
// Instructions and conditions are expressions (ExpressionCompiler); their source text is stored beside
// their code.
#ifndef GRAPHC_GRAPH_COMPILER_H
#define GRAPHC_GRAPH_COMPILER_H

#include "graphc/Diagnostic.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace graphc
{

struct CompiledGraph
{
	std::vector<uint8_t> bytes;
	//! Every function name the graph calls, for a check against the runners' tables.
	std::set<std::string> calledNames;
};

class GraphCompiler
{
public:
	//! Compiles `source`. `fileName` names the source in diagnostics; `graphName` is the name stored
	//! in the file ("Player" for "Player.graphml"). False with every error found in `errors`.
	static bool compile(const std::string& source, const std::string& fileName, const std::string& graphName,
	                    CompiledGraph& out, std::vector<Diagnostic>& errors);
	//! The graph name of a file name: its base name without the ".graphml" extension.
	static std::string graphNameOf(const std::string& fileName);
};

} // namespace graphc

#endif
