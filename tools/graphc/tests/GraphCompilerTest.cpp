// GraphML sources compiled and run by the game's own loader and interpreter: states, kinds, transition order,
// stored source texts; sources that are refused, at their line and column; the command-line tool.
#include "graphc/GraphCompiler.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace
{
using graphc::CompiledGraph;
using graphc::Diagnostic;
using graphc::GraphCompiler;

//! A GraphML file in the plain form: the keys, then the nodes and edges given (already XML).
std::string graphml(const std::string& body)
{
	return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	       "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
	       "<key id=\"l\" for=\"all\" attr.name=\"label\" attr.type=\"string\"/>\n"
	       "<key id=\"k\" for=\"node\" attr.name=\"kind\" attr.type=\"string\"/>\n"
	       "<graph id=\"G\" edgedefault=\"directed\">\n" +
	       body + "</graph>\n</graphml>\n";
}

// With a one-letter id the node tag takes 13 columns and the data tag 14, so the label starts at
// column 28. The closing line break gives the next element a line of its own, unless the label has
// breaks too.
std::string node(const std::string& id, const std::string& label, const std::string& kind = "")
{
	return "<node id=\"" + id + "\"><data key=\"l\">" + label + "</data>" +
	       (kind.empty() ? "" : "<data key=\"k\">" + kind + "</data>") + "</node>\n";
}

// Without a label no data element is written at all, which compiles to a transition that always
// holds.
std::string edge(const std::string& from, const std::string& to, const std::string& label = "")
{
	return "<edge source=\"" + from + "\" target=\"" + to + "\">" +
	       (label.empty() ? "" : "<data key=\"l\">" + label + "</data>") + "</edge>\n";
}

class GraphSources : public ScriptData
{
protected:
	//! Compiles and adds the graph under "<name>.graphml".
	void add(const std::string& name, const std::string& source)
	{
		CompiledGraph graph;
		std::vector<Diagnostic> errors;
		// ASSERT_TRUE leaves only this function, not the test that called it. A failed compile
		// therefore adds no file, and the test carries on with the failure recorded.
		ASSERT_TRUE(GraphCompiler::compile(source, name + ".graphml", name, graph, errors))
			<< (errors.empty() ? "" : errors[0].text());
		addFile(name + ".graphml", graph.bytes);
	}
	std::vector<Diagnostic> refused(const std::string& source)
	{
		CompiledGraph graph;
		std::vector<Diagnostic> errors;
		EXPECT_FALSE(GraphCompiler::compile(source, "bad.graphml", "bad", graph, errors));
		// Refused sources must also yield no bytes, so that a caller cannot write out half a graph
		// by mistake.
		EXPECT_TRUE(graph.bytes.empty());
		return errors;
	}
	// Copies the first m_numEnter names. As the tests below show, these are the states entered in
	// the latest update alone, and junctions and decisions do not appear among them.
	static std::vector<std::string> entered(const Scriptable& runner)
	{
		return std::vector<std::string>(runner.m_enterNames, runner.m_enterNames + runner.m_numEnter);
	}
};

// The XML declaration follows the opening parenthesis directly because it must be the very first
// thing in a document. Labels sit in yEd's own elements under keys without attr.name, while the
// kind uses a plain named key, so both ways of reading data are exercised. States are numbered in
// file order: n0 is 0 and n5 is 5.
const char* const WALK = R"(<?xml version="1.0"?>
<!-- Counts to three in register 0, then picks a way by a decision on register 1. -->
<graphml xmlns="http://graphml.graphdrawing.org/xmlns" xmlns:y="http://www.yworks.com/xml/graphml">
  <key id="d0" for="node" yfiles.type="nodegraphics"/>
  <key id="d1" for="edge" yfiles.type="edgegraphics"/>
  <key id="kind" for="node" attr.name="kind"/>
  <graph id="Walk" edgedefault="directed">
    <desc>A walk through every kind of state.</desc>
    <node id="n0"><data key="d0"><y:ShapeNode><y:NodeLabel>Entry
Set(0, 0)   # the counter
Set(1, 2)</y:NodeLabel></y:ShapeNode></data></node>
    <node id="n1"><data key="d0"><y:ShapeNode><y:NodeLabel>Count
Inc(0)
Set("seen", "Count")</y:NodeLabel></y:ShapeNode></data></node>
    <node id="n2"><data key="d0"><y:ShapeNode><y:NodeLabel>Pick
Get(1)</y:NodeLabel></y:ShapeNode></data><data key="kind">decision</data></node>
    <node id="n3"><data key="d0"><y:ShapeNode><y:NodeLabel>One</y:NodeLabel></y:ShapeNode></data></node>
    <node id="n4"><data key="d0"><y:ShapeNode><y:NodeLabel>Two
Set(2, Get(0) * 10 - 1)</y:NodeLabel></y:ShapeNode></data></node>
    <node id="n5"><data key="d0"><y:ShapeNode><y:NodeLabel>Fork</y:NodeLabel></y:ShapeNode></data><data key="kind">junction</data></node>
    <edge source="n0" target="n1"/>
    <edge source="n1" target="n1"><data key="d1"><y:PolyLineEdge><y:EdgeLabel>Get(0) &lt; 3 &amp;&amp; GetStateTime() &gt; 0</y:EdgeLabel></y:PolyLineEdge></data></edge>
    <edge source="n1" target="n5"><data key="d1"><y:PolyLineEdge><y:EdgeLabel>Get(0) == 3</y:EdgeLabel></y:PolyLineEdge></data></edge>
    <edge source="n5" target="n3"><data key="d1"><y:PolyLineEdge><y:EdgeLabel>0</y:EdgeLabel></y:PolyLineEdge></data></edge>
    <edge source="n5" target="n2"/>
    <edge source="n2" target="n3"><data key="d1"><y:PolyLineEdge><y:EdgeLabel>1</y:EdgeLabel></y:PolyLineEdge></data></edge>
    <edge source="n2" target="n4"><data key="d1"><y:PolyLineEdge><y:EdgeLabel>2</y:EdgeLabel></y:PolyLineEdge></data></edge>
  </graph>
</graphml>
)";
} // namespace

TEST_F(GraphSources, AYedGraphRunsOnTheGamesLoaderAndInterpreter)
{
	add("Walk", WALK);
	map();
	Scriptable runner;
	runner.LoadAutomat(id("Walk.graphml"), false);
	const AutomatData& data = *runner.GetCurrentAutomat()->m_data;
	EXPECT_STREQ(data.m_fileName.get(), "Walk");
	ASSERT_EQ(data.m_numStates, 6);
	EXPECT_TRUE(data.m_states[2].m_isDecisionState);
	EXPECT_TRUE(data.m_states[5].m_isJunctionState);
	// Each instruction keeps its line as written, comment and all; a blank edge label holds always.
	ASSERT_EQ(data.m_states[0].m_numInstructions, 2);
	EXPECT_STREQ(data.m_states[0].m_instructions[0].m_txtInstruction.get(), "Set(0, 0)   # the counter");
	EXPECT_STREQ(data.m_states[1].m_transitions[0].m_condition.m_txtInstruction.get(),
	             "Get(0) < 3 && GetStateTime() > 0");

	// First update: Entry, then Count once (the state time is 0 until the next update).
	runner.Update(10);
	EXPECT_EQ(entered(runner), (std::vector<std::string>{"Entry", "Count"}));
	// Entry left register 0 at 0 and the first Count made it 1. The second update takes the loop
	// once, to 2, and then the state time is 0 again. The third makes it 3, which opens the way to
	// the junction within the same update.
	runner.Update(10);
	runner.Update(10);
	EXPECT_EQ(runner.m_registers[0].number, 3.0f);
	// At three, through the junction (its first way fails) and the decision on register 1 to Two.
	EXPECT_EQ(entered(runner), (std::vector<std::string>{"Count", "Two"}));
	// Register 0 holds 3 when Two is entered, so 3 * 10 - 1 gives 29.
	EXPECT_EQ(runner.m_registers[2].number, 29.0f);
	EXPECT_STREQ(runner.GetString("seen"), "Count");
}

// In both graphs each of the two edges would hold, so only their order decides. The first graph
// goes to B although node A stands earlier, which shows that the order of the nodes plays no part.
TEST_F(GraphSources, TransitionsAreTestedInTheOrderOfTheEdgesInTheFile)
{
	add("First", graphml(node("e", "entry") + node("a", "A") + node("b", "B") + edge("e", "b", "1") + edge("e", "a")));
	add("Second", graphml(node("e", "entry") + node("a", "A") + node("b", "B") + edge("e", "a", "1 &gt; 0") + edge("e", "b")));
	map();
	Scriptable first, second;
	first.LoadAutomat(id("First.graphml"), false);
	// The name with an underscore reaches the file that was added with a dot.
	second.LoadAutomat(id("Second_graphml"), false);
	first.Update(10);
	second.Update(10);
	EXPECT_EQ(entered(first), (std::vector<std::string>{"entry", "B"}));
	EXPECT_EQ(entered(second), (std::vector<std::string>{"entry", "A"}));
}

// Each case lists all its errors in the order they are reported, so an extra, missing or swapped
// error fails. Errors in labels come before the missing entry, which is checked after the last
// node, and edges come after both. Errors found while parsing the XML stand alone because they end
// the compilation at once.
TEST_F(GraphSources, BadSourcesAreRefusedWithTheLineAndColumn)
{
	const struct
	{
		std::string source;
		std::vector<std::string> errors;
	} cases[] = {
		{graphml(node("e", "entry") + edge("e", "nowhere")),
		 {"bad.graphml:7:1: transition to the unknown state 'nowhere'"}},
		{graphml(node("e", "entry") + edge("ghost", "e", "1")),
		 {"bad.graphml:7:1: transition from the unknown state 'ghost'"}},
		{graphml(node("a", "Start\nJump(\"ollie\",)")),
		 {"bad.graphml:7:14: expected a value before ')'", "bad.graphml:5:1: the graph has no state named \"entry\""}},
		{graphml(node("e", "entry\n  PlayAnim(name=\"push\"\n") + edge("e", "e", "IsLanded() &amp;&amp; &gt; 2")),
		 {"bad.graphml:7:23: expected ',' or ')' in the arguments of PlayAnim",
		  "bad.graphml:9:65: expected a value before '>'"}},
		{graphml(node("e", "entry", "fork")), {"bad.graphml:6:40: unknown state kind 'fork' (junction or decision)"}},
		{graphml(node("e", "  ")), {"bad.graphml:6:28: state 'e' has no name: the first line of its label names it",
		                            "bad.graphml:5:1: the graph has no state named \"entry\""}},
		{graphml(node("e", "entry") + node("e", "other")), {"bad.graphml:7:1: second node with the id 'e'"}},
		{graphml(node("e", "entry") + "<node id=\"x\">"), {"bad.graphml:7:16: bad XML: mismatched tag"}},
		{"<graphml/>", {"bad.graphml:1:1: no <graph> element"}},
	};
	for (const auto& c : cases)
	{
		std::vector<std::string> texts;
		for (const Diagnostic& d : refused(c.source))
			texts.push_back(d.text());
		// Comparing the complete texts also checks the "file:line:column: message" form that
		// text() produces.
		EXPECT_EQ(texts, c.errors) << c.source;
	}
}

// Directories go, and the extension goes whatever its case, but a name with another extension is
// kept whole.
TEST_F(GraphSources, TheGraphIsNamedAfterItsFile)
{
	EXPECT_EQ(GraphCompiler::graphNameOf("tools/demodata/graphs/InTheAir.graphml"), "InTheAir");
	EXPECT_EQ(GraphCompiler::graphNameOf("Player.GRAPHML"), "Player");
	EXPECT_EQ(GraphCompiler::graphNameOf("notes.txt"), "notes.txt");
}

// Runs the built program as a separate process, so its exit status, its error output and the files
// it leaves are checked as a user would meet them.
TEST_F(GraphSources, TheToolWritesWhatTheLibraryCompilesAndReportsErrorsOtherwise)
{
	app.write("Walk.graphml", std::string(WALK));
	// This source is well-formed XML whose only error is that no state is called entry.
	app.write("Bad.graphml", graphml(node("e", "Start")));
	const std::string tool = GRAPHC_PROGRAM;
	const auto runTool = [&](const std::string& in, const std::string& out) {
		// The shell's "2>" starts errors.txt anew on each run, so it holds just the messages of
		// the latest one.
		const std::string command = tool + " " + app.path(in) + " " + app.path(out) + " 2>" + app.path("errors.txt");
		const int status = std::system(command.c_str());
		// A tool ended by a signal has no exit status; -1 then matches none of the expected
		// values.
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	};
	ASSERT_EQ(runTool("Walk.graphml", "out.graphml"), 0);
	// Binary mode and istreambuf_iterator take the bytes as they are, with no whitespace skipped.
	std::ifstream written(app.path("out.graphml"), std::ios::binary);
	const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
	CompiledGraph graph;
	std::vector<Diagnostic> errors;
	ASSERT_TRUE(GraphCompiler::compile(WALK, "Walk.graphml", "Walk", graph, errors));
	// The graph's name is part of the bytes, so equality also shows that the tool named the graph
	// "Walk" after its input file.
	EXPECT_EQ(bytes, graph.bytes);

	EXPECT_EQ(runTool("Bad.graphml", "bad_out.graphml"), 1);
	std::ifstream log(app.path("errors.txt"));
	std::stringstream text;
	text << log.rdbuf();
	// The message starts with the path given on the command line, directories included, not with
	// the bare file name.
	EXPECT_EQ(text.str(), app.path("Bad.graphml") + ":5:1: the graph has no state named \"entry\"\n");
	// A source with errors must leave no output file behind, not even an empty one.
	EXPECT_FALSE(std::ifstream(app.path("bad_out.graphml")).good());
	// An input that does not exist ends with the same status as a source that does not compile.
	EXPECT_EQ(runTool("missing.graphml", "x.graphml"), 1);
}
