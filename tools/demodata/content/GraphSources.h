// The state graph sources of tools/demodata/graphs, built into the program (EmbedGraphs.cmake).
#ifndef DEMODATA_CONTENT_GRAPH_SOURCES_H
#define DEMODATA_CONTENT_GRAPH_SOURCES_H

struct GraphSource
{
	const char* fileName; // "Player.graphml"
	const char* text;     // the GraphML source
};

extern const GraphSource GRAPH_SOURCES[];
extern const int GRAPH_SOURCE_COUNT;

#endif
