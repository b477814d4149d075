// A compiled graph that uses every kind of state, operation and built-in: the seed that the graph
// mutation test and the graph fuzz target change into hostile graphs.
#ifndef GAME_TESTS_SCRIPT_SEED_GRAPH_H
#define GAME_TESTS_SCRIPT_SEED_GRAPH_H

#include "fixtures/GraphWriter.h"

//! A graph that uses every kind of state, operation and built-in the mutations can turn into
//! something else.
inline fixtures::GraphWriter seedGraph()
{
	using fixtures::GraphWriter;
	using Code = GraphWriter::Code;
	GraphWriter g("Fuzz");
	const int entry = g.state("entry");
	const int decide = g.state("decide", GraphWriter::DECISION);
	const int junction = g.state("junction", GraphWriter::JUNCTION);
	const int a = g.state("A");
	const int b = g.state("B");
	const int exit = g.state("exit");
	g.instruction(entry, Code().number(1).number(0).call("Set", 2));
	g.instruction(entry, Code().text("%s-%d").number(0).text("x").number(3).number(0).call("SetStr", 4));
	g.instruction(entry, Code().number(2).param("index").number(5).param("time").call("TimerSet", 2));
	g.instruction(a, Code().text("v").call("Inc", 1).call("GetThis", 0).call("_GetStateName", 1));
	g.instruction(a, Code().number(1).text("Fuzz").call("RunAutomat", 2));
	g.instruction(b, Code().number(0).text("Fuzz.graphml").call("RunAutomat", 2).text("v").call("Unset", 1));
	g.instruction(decide, Code().number(0).number(3).call("Rand", 2));
	g.transition(entry, decide, GraphWriter::always());
	g.transition(decide, a, Code().number(0));
	g.transition(decide, junction, Code().number(1));
	g.transition(decide, b, Code().number(2));
	g.transition(junction, a, Code().number(7).number(0).op(GraphWriter::MOD));
	g.transition(junction, junction, Code().text("a").text("A").op(GraphWriter::EQ));
	g.transition(a, b, Code().number(0).call("Get", 1).number(4).op(GraphWriter::LT));
	g.transition(b, exit, Code().number(0).call("GetStateTime", 0).op(GraphWriter::GE));
	g.transition(b, a, GraphWriter::always());
	return g;
}

#endif
