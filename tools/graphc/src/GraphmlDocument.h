// GraphmlDocument: the nodes and edges of a GraphML file with their labels, each byte of a label mapped to its
// line and column in the file.
#ifndef GRAPHC_GRAPHML_DOCUMENT_H
#define GRAPHC_GRAPHML_DOCUMENT_H

#include "graphc/Diagnostic.h"

#include <string>
#include <vector>

namespace graphc
{

struct LabelText
{
	std::string text;
	std::vector<SourcePosition> positions; // one per byte of text
};

struct GraphmlNode
{
	std::string id;
	SourcePosition at;
	LabelText label;
	std::string kind; // the "kind" data: empty, "junction" or "decision"
	SourcePosition kindAt;
};

struct GraphmlEdge
{
	std::string source, target;
	SourcePosition at;
	LabelText label;
};

class GraphmlDocument
{
public:
	//! Parses GraphML. Labels are the data of keys whose attr.name is "label" (as plain GraphML writes
	//! them) or the text of yEd's NodeLabel and EdgeLabel elements; a node's data of the key named
	//! "kind" gives its state kind. False with `error` for XML that does not parse or holds no graph.
	bool parse(const std::string& xml, Diagnostic& error);

	SourcePosition graphAt;
	std::vector<GraphmlNode> nodes;
	std::vector<GraphmlEdge> edges;
};

} // namespace graphc

#endif
