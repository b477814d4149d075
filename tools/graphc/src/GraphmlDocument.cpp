// GraphmlDocument: an expat pass over the file that keeps only the graph's nodes, edges, labels and kinds.
#include "GraphmlDocument.h"

#include <expat.h>

#include <cctype>
#include <cstring>
#include <map>

namespace graphc
{

namespace
{
//! The local part of a tag ("y:NodeLabel" -> "NodeLabel"; expat runs without namespace processing).
const char* localName(const char* tag)
{
	const char* colon = std::strrchr(tag, ':');
	return colon ? colon + 1 : tag;
}

// Expat hands over names and values in turn, ended by a null pointer, hence the step of two. The
// name must match in full, prefix included; an absent attribute gives nullptr.
const char* attribute(const char** attributes, const char* name)
{
	for (int i = 0; attributes[i]; i += 2)
		if (std::strcmp(attributes[i], name) == 0)
			return attributes[i + 1];
	return nullptr;
}

class Reader
{
public:
	Reader(GraphmlDocument& doc, Diagnostic& error) : m_doc(doc), m_error(error)
	{
		m_parser = XML_ParserCreate("UTF-8");
		XML_SetUserData(m_parser, this);
		XML_SetElementHandler(m_parser, &Reader::onStart, &Reader::onEnd);
		XML_SetCharacterDataHandler(m_parser, &Reader::onText);
	}
	~Reader() { XML_ParserFree(m_parser); }

	bool run(const std::string& xml)
	{
		// The final 1 tells expat that this is the whole document, so unclosed elements are errors
		// too. A stop requested by fail() also ends up here, and the m_failed test keeps its
		// message from being replaced by expat's own about the abort.
		if (XML_Parse(m_parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_ERROR)
		{
			if (!m_failed)
				fail(here(), std::string("bad XML: ") + XML_ErrorString(XML_GetErrorCode(m_parser)));
			return false;
		}
		if (m_failed)
			return false;
		if (!m_sawGraph)
		{
			fail(SourcePosition(), "no <graph> element");
			return false;
		}
		return true;
	}

private:
	SourcePosition here() const
	{
		SourcePosition at;
		at.line = static_cast<int>(XML_GetCurrentLineNumber(m_parser));
		// Expat counts lines from 1 but columns from 0; the 1 added makes both start at 1.
		at.column = static_cast<int>(XML_GetCurrentColumnNumber(m_parser)) + 1;
		return at;
	}

	void fail(const SourcePosition& at, const std::string& message)
	{
		m_failed = true;
		m_error.at = at;
		m_error.message = message;
		// XML_FALSE makes the stop final rather than a pause that could be resumed, and XML_Parse
		// then returns an error to run().
		XML_StopParser(m_parser, XML_FALSE);
	}

	static void onStart(void* self, const char* tag, const char** attributes)
	{
		static_cast<Reader*>(self)->start(localName(tag), attributes);
	}
	static void onEnd(void* self, const char* tag) { static_cast<Reader*>(self)->end(localName(tag)); }
	static void onText(void* self, const char* text, int length) { static_cast<Reader*>(self)->textChunk(text, length); }

	void start(const std::string& tag, const char** attributes)
	{
		// Remembers which key id stands for which attr.name, so a key has to come before the data
		// that refers to it. Keys without attr.name, such as yEd's graphics keys, are left out;
		// their data is then ignored and only the NodeLabel or EdgeLabel inside it is collected.
		if (tag == "key")
		{
			const char* id = attribute(attributes, "id");
			const char* name = attribute(attributes, "attr.name");
			if (id && name)
				m_keyNames[id] = name;
		}
		else if (tag == "graph")
		{
			if (m_sawGraph)
				return fail(here(), "nested or second <graph>: one graph per file");
			m_sawGraph = true;
			m_doc.graphAt = here();
		}
		else if (tag == "node")
		{
			const char* id = attribute(attributes, "id");
			if (!id)
				return fail(here(), "<node> without an id");
			// Ids must be unique because GraphCompiler looks up the states of an edge by node id;
			// a second node would take over the first one's edges.
			for (const GraphmlNode& node : m_doc.nodes)
				if (node.id == id)
					return fail(here(), std::string("second node with the id '") + id + "'");
			m_doc.nodes.push_back(GraphmlNode());
			m_doc.nodes.back().id = id;
			m_doc.nodes.back().at = here();
			m_inNode = true;
		}
		else if (tag == "edge")
		{
			const char* source = attribute(attributes, "source");
			const char* target = attribute(attributes, "target");
			if (!source || !target)
				return fail(here(), "<edge> without its source and target");
			m_doc.edges.push_back(GraphmlEdge());
			m_doc.edges.back().source = source;
			m_doc.edges.back().target = target;
			m_doc.edges.back().at = here();
			m_inEdge = true;
		}
		else if (tag == "data" && (m_inNode || m_inEdge))
		{
			const char* key = attribute(attributes, "key");
			// A missing key attribute or an undeclared key gives an empty name, which matches
			// neither branch below.
			auto found = key ? m_keyNames.find(key) : m_keyNames.end();
			const std::string name = found == m_keyNames.end() ? std::string() : found->second;
			if (name == "label")
				beginCollecting(label());
			else if (name == "kind" && m_inNode)
			{
				// The text may arrive in several chunks, so it gathers in a buffer and is stored
				// in the node only when the element closes.
				m_kindText.clear();
				m_doc.nodes.back().kindAt = here();
				m_collectingKind = true;
			}
		}
		else if ((tag == "NodeLabel" && m_inNode) || (tag == "EdgeLabel" && m_inEdge))
		{
			beginCollecting(label());
		}
	}

	void end(const std::string& tag)
	{
		if (tag == "node")
			m_inNode = false;
		else if (tag == "edge")
			m_inEdge = false;
		else if (tag == "data" || tag == "NodeLabel" || tag == "EdgeLabel")
		{
			if (m_collectingKind)
				m_doc.nodes.back().kind = m_kindText;
			m_collecting = nullptr;
			m_collectingKind = false;
		}
	}

	// Call this only inside a node or an edge: outside both, back() could be applied to an empty
	// vector.
	LabelText& label() { return m_inNode ? m_doc.nodes.back().label : m_doc.edges.back().label; }

	// Clears the target first, so when a node or edge has several labels the last one wins. The
	// pointer leads into an element of a vector that can move as it grows, which is why end()
	// resets it when the label closes.
	void beginCollecting(LabelText& target)
	{
		target = LabelText();
		m_collecting = &target;
	}

	void textChunk(const char* text, int length)
	{
		if (m_collectingKind)
		{
			// Whitespace is dropped wherever it stands, so " junction " on a line of its own still
			// reads as "junction". The cast is needed because isspace is undefined for negative
			// values.
			for (int i = 0; i < length; ++i)
				if (!std::isspace(static_cast<unsigned char>(text[i])))
					m_kindText += text[i];
			return;
		}
		if (!m_collecting)
			return;
		SourcePosition at = here();
		// An entity such as "&lt;" arrives as a chunk of its own: one byte standing for the whole reference.
		const bool reference = XML_GetCurrentByteCount(m_parser) != length;
		for (int i = 0; i < length; ++i)
		{
			m_collecting->text += text[i];
			m_collecting->positions.push_back(at);
			// All bytes of a reference keep the position of its '&'. For "&lt;" four bytes of the
			// file give one byte of text, so counting on from here would be wrong; the next chunk
			// asks expat for its position afresh.
			if (reference)
				continue;
			if (text[i] == '\n')
			{
				++at.line;
				at.column = 1;
			}
			else
			{
				++at.column;
			}
		}
	}

	XML_Parser m_parser;
	GraphmlDocument& m_doc;
	Diagnostic& m_error;
	std::map<std::string, std::string> m_keyNames;
	bool m_failed = false, m_sawGraph = false, m_inNode = false, m_inEdge = false, m_collectingKind = false;
	LabelText* m_collecting = nullptr;
	std::string m_kindText;
};
} // namespace

// The reset means nothing survives from an earlier parse. After a failure the nodes and edges read
// before the error are still there, so check the result before using them.
bool GraphmlDocument::parse(const std::string& xml, Diagnostic& error)
{
	*this = GraphmlDocument();
	return Reader(*this, error).run(xml);
}

} // namespace graphc
