// Automat: one automaton slot walking a shared graph, and the class-wide access to the automaton manager.
#ifndef GAME_SCRIPT_AUTOMAT_H
#define GAME_SCRIPT_AUTOMAT_H

class AutomatData;
class AutomatManager;
struct AutomatState;

class Automat
{
public:
	virtual ~Automat() = default;

	//! Points the slot at the graph of a resource id, loading it when it is not cached, with its
	//! entry state pending. False (slot left empty) when the graph cannot be had.
	bool Load(int fileid);
	//! Forgets the graph and the current state.
	void Unload();
	//! Counts every Load and Unload, so a stepper can tell that an instruction replaced the graph.
	unsigned GetLoadCount() const { return m_loadCount; }

	AutomatState* m_nextState = nullptr; // to enter at the next step; null when none is pending
	AutomatState* m_state = nullptr;     // current state; null before the first entry
	AutomatData* m_data = nullptr;       // shared with every slot running the same file

	// The process-wide manager: graphs by resource id and the script-function registry.
	static AutomatManager* GetMgr();
	//! Global index of a function name, registering it when new (names compare without case). The
	//! name is kept by pointer and must live as long as the process. -1 for a null name.
	static int RegisterFunction(const char* name);
	//! Global index of a function name, or -1.
	static int FindFunction(const char* name);
	static void FreeAllAutomats();
	static void DestroyMgr();
	static AutomatManager* s_mgr;

private:
	unsigned m_loadCount = 0;
};

#endif
