// ALSourcesPool: handing out and taking back source handles.
#include "audio/ALSourcesPool.h"

#include "audio/CSound.h"

ALSourcesPool* g_pALSourcesPool = nullptr;

ALSourcesPool::ALSourcesPool(int total, int initial)
    : m_pTemplates(total > 0 ? total : 0, 0u), m_totalNbObjects(total > 0 ? total : 0),
      m_initialNbObjects(initial), m_pTemplateStatus(m_totalNbObjects, TEMPLATE_NOT_CREATED)
{
	for (int slot = 0; slot < m_totalNbObjects && slot < initial; ++slot)
	{
		m_pTemplates[slot] = static_cast<unsigned>(slot + 1);
		m_pTemplateStatus[slot] = TEMPLATE_AVAILABLE;
	}
}

// A slot not yet created is created when it is taken, so no handle handed out is 0.
// Intended: wrong result: such a slot was handed out as handle 0, which reads as none and can never be given back.
unsigned ALSourcesPool::GetALSource()
{
	if (m_firstFreeTemplate >= m_totalNbObjects)
		return 0;
	const int slot = m_firstFreeTemplate;
	if (m_pTemplateStatus[slot] == TEMPLATE_NOT_CREATED)
		m_pTemplates[slot] = static_cast<unsigned>(slot + 1);
	m_pTemplateStatus[slot] = TEMPLATE_IN_USE;
	if (slot > m_lastTemplateInUse)
		m_lastTemplateInUse = slot;
	while (m_firstFreeTemplate < m_totalNbObjects && m_pTemplateStatus[m_firstFreeTemplate] == TEMPLATE_IN_USE)
		++m_firstFreeTemplate;
	return m_pTemplates[slot];
}

void ALSourcesPool::ReleaseALSource(unsigned handle)
{
	if (handle == 0 || m_lastTemplateInUse < 0)
		return;
	int slot = 0;
	while (slot <= m_lastTemplateInUse && m_pTemplates[slot] != handle)
		++slot;
	if (slot > m_lastTemplateInUse)
		return;
	if (slot < m_firstFreeTemplate)
		m_firstFreeTemplate = slot;
	m_pTemplateStatus[slot] = TEMPLATE_AVAILABLE;
	if (slot == m_lastTemplateInUse)
	{
		do
			--m_lastTemplateInUse;
		while (m_lastTemplateInUse >= 0 && m_pTemplateStatus[m_lastTemplateInUse] != TEMPLATE_IN_USE);
	}
}

void CreateALSourcesPool()
{
	DestroyALSourcesPool();
	g_pALSourcesPool = new ALSourcesPool(ALSourcesPool::DEFAULT_TOTAL, ALSourcesPool::DEFAULT_INITIAL);
	CSound::InitStaticParameters(g_pALSourcesPool);
}

void DestroyALSourcesPool()
{
	if (!g_pALSourcesPool)
		return;
	if (CSound::s_pALSourcesPool == g_pALSourcesPool)
		CSound::InitStaticParameters(nullptr);
	delete g_pALSourcesPool;
	g_pALSourcesPool = nullptr;
}
