// Automat: loading a slot from the shared graph cache, and the class-wide manager access.
#include "script/Automat.h"

#include "script/AutomatData.h"
#include "script/AutomatManager.h"

AutomatManager* Automat::s_mgr = nullptr;

bool Automat::Load(int fileid)
{
	// Counted before the lookup, so a failed load also shows as a change of graph.
	++m_loadCount;
	m_data = nullptr;
	m_state = nullptr;
	m_nextState = nullptr;
	m_data = GetMgr()->GetAutomatData(fileid);
	if (!m_data)
		return false;
	// Null when the graph has no state named "entry"; Load still returns true, with nothing
	// pending.
	m_nextState = m_data->GetEntryState();
	return true;
}

// Only drops the pointers: the graph is shared, so the slot does not delete it.
void Automat::Unload()
{
	++m_loadCount;
	m_data = nullptr;
	m_state = nullptr;
	m_nextState = nullptr;
}

AutomatManager* Automat::GetMgr()
{
	if (!s_mgr)
		s_mgr = new AutomatManager();
	return s_mgr;
}

int Automat::RegisterFunction(const char* name)
{
	return GetMgr()->RegisterFunction(name);
}

int Automat::FindFunction(const char* name)
{
	return GetMgr()->FindFunction(name);
}

void Automat::FreeAllAutomats()
{
	GetMgr()->FreeAllAutomats();
}

void Automat::DestroyMgr()
{
	delete s_mgr;
	// Cleared so that the next GetMgr creates a new manager instead of returning the deleted one.
	s_mgr = nullptr;
}
