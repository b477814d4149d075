// GraphCompiler: GraphML nodes and edges to states and transitions, each label line compiled on its own.
#include "graphc/GraphCompiler.h"

#include "GraphmlDocument.h"
#include "fixtures/GraphWriter.h"
#include "graphc/ExpressionCompiler.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace graphc
{

namespace
{
using fixtures::GraphWriter;

// The sizes are compared first, so std::equal never reads past the end of the shorter text.
bool equalsIgnoringCase(const std::string& a, const char* b)
{
	const std::string other(b);
	return a.size() == other.size() &&
	       std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

//! One line of a label: its text and where each byte came from.
struct Line
{
	std::string text;
	ExpressionCompiler::PositionMap positions;
	SourcePosition at;
};

// Always returns at least one line, so the caller may read lines[0] even for an empty label. The
// '\n' itself is dropped along with its position: "entry\nA\n" gives "entry", "A" and an empty
// third line.
std::vector<Line> splitLines(const LabelText& label, const SourcePosition& fallback)
{
	std::vector<Line> lines(1);
	for (size_t i = 0; i < label.text.size(); ++i)
	{
		if (label.text[i] == '\n')
		{
			lines.emplace_back();
			continue;
		}
		lines.back().text += label.text[i];
		lines.back().positions.push_back(i < label.positions.size() ? label.positions[i] : fallback);
	}
	// An empty line has no byte to take a position from, so it gets the fallback, which for a
	// state is the place of its <node> tag.
	for (Line& line : lines)
		line.at = line.positions.empty() ? fallback : line.positions.front();
	return lines;
}

// Text that is all blanks returns early, because substr would throw if given npos as its start.
// For "  ab " first is 2 and the last kept index is 3, so two characters are copied.
std::string trimmed(const std::string& text)
{
	const size_t first = text.find_first_not_of(" \t\r");
	if (first == std::string::npos)
		return std::string();
	return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Puts the file name on each error and appends it to the caller's vector. That vector is held by
// reference and must outlive this object.
class Compilation
{
public:
	Compilation(const std::string& fileName, std::vector<Diagnostic>& errors) : m_file(fileName), m_errors(errors) {}

	void error(const SourcePosition& at, const std::string& message)
	{
		Diagnostic d;
		d.file = m_file;
		d.at = at;
		d.message = message;
		m_errors.push_back(d);
	}

	// On failure the position in d was filled in by ExpressionCompiler from the line's position
	// map, so only the file name is added here. Use the code only when this returns true.
	bool expression(const Line& line, GraphWriter::Code& code, std::set<std::string>& names)
	{
		Diagnostic d;
		if (ExpressionCompiler::compile(line.text, line.positions, code, d, &names))
			return true;
		d.file = m_file;
		m_errors.push_back(d);
		return false;
	}

private:
	std::string m_file;
	std::vector<Diagnostic>& m_errors;
};

// An unknown kind still yields a usable value, so the node is added and later errors are found in
// the same run. The recorded error makes compile() return false in the end.
GraphWriter::Kind kindOf(const GraphmlNode& node, Compilation& c)
{
	if (node.kind.empty())
		return GraphWriter::ORDINARY;
	if (node.kind == "junction")
		return GraphWriter::JUNCTION;
	if (node.kind == "decision")
		return GraphWriter::DECISION;
	c.error(node.kindAt, "unknown state kind '" + node.kind + "' (junction or decision)");
	return GraphWriter::ORDINARY;
}
} // namespace

std::string GraphCompiler::graphNameOf(const std::string& fileName)
{
	// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
	// kept.
	std::string name = fileName.substr(fileName.find_last_of("/\\") + 1);
	const std::string extension = ".graphml";
	// The strict comparison leaves a file called just ".graphml" with its name instead of an empty
	// one.
	if (name.size() > extension.size() && equalsIgnoringCase(name.substr(name.size() - extension.size()), ".graphml"))
		name.resize(name.size() - extension.size());
	return name;
}

bool GraphCompiler::compile(const std::string& source, const std::string& fileName, const std::string& graphName,
                            CompiledGraph& out, std::vector<Diagnostic>& errors)
{
	// The caller's vector may already hold errors, so success is judged by whether this call added
	// more.
	const size_t errorsBefore = errors.size();
	Compilation c(fileName, errors);
	GraphmlDocument doc;
	Diagnostic xmlError;
	if (!doc.parse(source, xmlError))
	{
		xmlError.file = fileName;
		errors.push_back(xmlError);
		return false;
	}

	GraphWriter graph(graphName);
	// Edges name their ends by node id while the writer wants state numbers. The nodes are all
	// added first, so an edge may stand before its nodes in the file.
	std::map<std::string, int> stateOfNode;
	bool hasEntry = false;
	out = CompiledGraph();
	for (const GraphmlNode& node : doc.nodes)
	{
		const std::vector<Line> lines = splitLines(node.label, node.at);
		const std::string name = trimmed(lines[0].text);
		if (name.empty())
			c.error(lines[0].at, "state '" + node.id + "' has no name: the first line of its label names it");
		hasEntry = hasEntry || equalsIgnoringCase(name, "entry");
		const int state = graph.state(name, kindOf(node, c));
		stateOfNode[node.id] = state;
		for (size_t i = 1; i < lines.size(); ++i)
		{
			if (ExpressionCompiler::isBlank(lines[i].text))
				continue;
			GraphWriter::Code code;
			if (c.expression(lines[i], code, out.calledNames))
				graph.instruction(state, code);
		}
	}
	if (!hasEntry)
		c.error(doc.graphAt, "the graph has no state named \"entry\"");

	for (const GraphmlEdge& edge : doc.edges)
	{
		const auto from = stateOfNode.find(edge.source);
		const auto to = stateOfNode.find(edge.target);
		if (from == stateOfNode.end())
			c.error(edge.at, "transition from the unknown state '" + edge.source + "'");
		if (to == stateOfNode.end())
			c.error(edge.at, "transition to the unknown state '" + edge.target + "'");
		GraphWriter::Code condition = GraphWriter::always();
		if (!ExpressionCompiler::isBlank(edge.label.text))
		{
			// An edge label is not split: all of it is one expression, line breaks included,
			// unlike a node's label. The line's own position stays unset because expression() does
			// not read it.
			Line line;
			line.text = edge.label.text;
			line.positions = edge.label.positions;
			if (!c.expression(line, condition, out.calledNames))
				continue;
		}
		if (from != stateOfNode.end() && to != stateOfNode.end())
			graph.transition(from->second, to->second, condition);
	}

	// The bytes are filled in only past this check, so a refused graph leaves them empty, though
	// calledNames may already hold names.
	if (errors.size() != errorsBefore)
		return false;
	out.bytes = graph.bytes();
	return true;
}

} // namespace graphc
