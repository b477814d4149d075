// AutomatData: one compiled state graph loaded from its file, shared by every automaton that runs it.
#ifndef GAME_SCRIPT_AUTOMAT_DATA_H
#define GAME_SCRIPT_AUTOMAT_DATA_H

#include "script/AutomatState.h"

#include <memory>

class DataStream;

class AutomatData
{
public:
	explicit AutomatData(int fileID) : m_fileID(fileID) {}

	//! Reads the graph from a little-endian stream of `size` bytes. Every count, length and target
	//! index is checked against the data; false (with a log line) for a malformed graph, which
	//! must then be discarded.
	bool Load(DataStream& stream, int size);
	//! The first state in file order named "entry" (any case), or null.
	AutomatState* GetEntryState() const;

	int m_fileID;
	std::unique_ptr<char[]> m_fileName;
	int m_numStates = 0;
	std::unique_ptr<AutomatState[]> m_states;
};

#endif
