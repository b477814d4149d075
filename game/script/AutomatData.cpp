// AutomatData: the compiled state graph file reader, refusing any count, text or target the data does not hold.
#include "script/AutomatData.h"

#include "core/Logs.h"
#include "io/DataStream.h"

#include <cstdio>

namespace
{
// The smallest records the file can hold, used to refuse counts that cannot fit in the bytes left
// before anything is allocated for them.
constexpr int MIN_TEXT = 4 + 1;                          // count and the terminating zero
constexpr int MIN_INSTRUCTION = 4 + MIN_TEXT;            // empty code and an empty text
constexpr int MIN_TRANSITION = 4 + MIN_INSTRUCTION;      // target and condition
constexpr int MIN_STATE = MIN_TEXT + 4 + 4 + 4;          // name, kind, and two counts

//! Bounds-checked reads over the graph's bytes; the first failure is kept and named in the log.
class GraphReader
{
public:
	GraphReader(DataStream& in, int size) : m_in(in), m_end(size) {}

	bool Failed() const { return m_error != nullptr; }
	const char* Error() const { return m_error; }
	int Offset() const { return m_in.Tell(); }

	int Int()
	{
		if (!Need(4, "value past the end"))
			return 0;
		return m_in.ReadInt();
	}
	//! A count of records of at least `minBytes` each, refused when they cannot all fit.
	int Count(int minBytes)
	{
		const int n = Int();
		if (!Failed() && (n < 0 || n > Left() / minBytes))
			Fail("count larger than the data");
		return Failed() ? 0 : n;
	}
	//! A counted text; the count includes the terminating zero, which must be there.
	std::unique_ptr<char[]> Text()
	{
		const int n = Int();
		if (Failed())
			return nullptr;
		if (n < 1 || n > Left())
		{
			Fail("text length outside the data");
			return nullptr;
		}
		std::unique_ptr<char[]> text = Bytes(n);
		if (text && text[n - 1] != '\0')
			Fail("text without its terminating zero");
		return Failed() ? nullptr : std::move(text);
	}
	//! `n` raw bytes, 0 <= n <= the bytes left.
	std::unique_ptr<char[]> Bytes(int n)
	{
		if (n < 0 || n > Left())
		{
			Fail("length outside the data");
			return nullptr;
		}
		std::unique_ptr<char[]> bytes(new char[n > 0 ? n : 1]);
		if (m_in.Read(bytes.get(), n) != n)
			Fail("short read");
		return bytes;
	}

private:
	int Left() const { return m_end - m_in.Tell(); }
	bool Need(int n, const char* what)
	{
		if (Failed())
			return false;
		if (Left() < n)
			Fail(what);
		return !Failed();
	}
	void Fail(const char* what)
	{
		if (!m_error)
			m_error = what;
	}

	DataStream& m_in;
	int m_end;
	const char* m_error = nullptr;
};

bool readInstruction(GraphReader& in, Instruction& instruction)
{
	const int length = in.Int();
	std::unique_ptr<char[]> code = in.Bytes(length);
	std::unique_ptr<char[]> text = in.Text();
	if (in.Failed())
		return false;
	instruction.m_instructionLength = length;
	instruction.m_data = std::move(code);
	instruction.m_txtInstruction = std::move(text);
	return true;
}

//! Reads one state; transition targets are left as indices in `targets` and resolved once every
//! state exists, since they may point forward.
bool readState(GraphReader& in, AutomatState& state, std::unique_ptr<int[]>& targets)
{
	state.m_name = in.Text();
	const int kind = in.Int();
	state.m_isJunctionState = kind == AutomatState::KIND_JUNCTION;
	state.m_isDecisionState = kind == AutomatState::KIND_DECISION;

	state.m_numInstructions = in.Count(MIN_INSTRUCTION);
	state.m_instructions.reset(new Instruction[state.m_numInstructions]);
	for (int i = 0; i < state.m_numInstructions && !in.Failed(); ++i)
		readInstruction(in, state.m_instructions[i]);

	state.m_numTransitions = in.Count(MIN_TRANSITION);
	state.m_transitions.reset(new Transition[state.m_numTransitions]);
	targets.reset(new int[state.m_numTransitions]);
	for (int i = 0; i < state.m_numTransitions && !in.Failed(); ++i)
	{
		targets[i] = in.Int();
		readInstruction(in, state.m_transitions[i].m_condition);
	}
	return !in.Failed();
}

void logRefusal(int fileID, const char* what, int offset)
{
	char line[160];
	std::snprintf(line, sizeof(line), "Automat: graph %d refused: %s at byte %d", fileID, what, offset);
	Logs::error(line);
}
} // namespace

bool AutomatData::Load(DataStream& stream, int size)
{
	GraphReader in(stream, size);
	in.Int(); // two header words, unused
	in.Int();
	m_fileName = in.Text();
	m_numStates = in.Count(MIN_STATE);
	m_states.reset(new AutomatState[m_numStates]);
	std::unique_ptr<std::unique_ptr<int[]>[]> targets(new std::unique_ptr<int[]>[m_numStates]);
	for (int s = 0; s < m_numStates && !in.Failed(); ++s)
	{
		m_states[s].m_fileID = m_fileID;
		readState(in, m_states[s], targets[s]);
	}
	if (in.Failed())
	{
		logRefusal(m_fileID, in.Error(), in.Offset());
		return false;
	}

	for (int s = 0; s < m_numStates; ++s)
	{
		AutomatState& state = m_states[s];
		for (int t = 0; t < state.m_numTransitions; ++t)
		{
			const int target = targets[s][t];
			if (target < 0 || target >= m_numStates)
			{
				char line[160];
				std::snprintf(line, sizeof(line), "Automat: graph %d refused: transition target %d outside its %d states",
				              m_fileID, target, m_numStates);
				Logs::error(line);
				return false;
			}
			state.m_transitions[t].m_target = &m_states[target];
		}
	}
	return true;
}

AutomatState* AutomatData::GetEntryState() const
{
	for (int s = 0; s < m_numStates; ++s)
	{
		if (m_states[s].IsNamed("entry"))
			return &m_states[s];
	}
	return nullptr;
}
