// graphc: compiles one state graph written in GraphML to the game's compiled file.
//   graphc <source.graphml> <output.graphml>
// The graph is named after the source file. Errors go to standard error as "file:line:column: message";
// the output is written only when the whole graph compiles.
#include "graphc/GraphCompiler.h"
#include "platform/durable_file.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
bool readFile(const std::string& path, std::string& text)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return false;
	std::ostringstream all;
	all << in.rdbuf();
	text = all.str();
	return !in.bad();
}

//! Written beside the output (never through a link) and renamed over it, so a failed write leaves no half file.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
	return platform::replaceFileDurably(path, bytes.data(), bytes.size());
}
} // namespace

int main(int argc, char** argv)
{
	if (argc != 3)
	{
		std::cerr << "usage: graphc <source.graphml> <output.graphml>\n";
		return 2;
	}
	const std::string input = argv[1], output = argv[2];
	std::string source;
	if (!readFile(input, source))
	{
		std::cerr << input << ": cannot be read\n";
		return 1;
	}
	graphc::CompiledGraph graph;
	std::vector<graphc::Diagnostic> errors;
	if (!graphc::GraphCompiler::compile(source, input, graphc::GraphCompiler::graphNameOf(input), graph, errors))
	{
		for (const graphc::Diagnostic& error : errors)
			std::cerr << error.text() << "\n";
		return 1;
	}
	if (!writeFile(output, graph.bytes))
	{
		std::cerr << output << ": cannot be written\n";
		return 1;
	}
	return 0;
}
