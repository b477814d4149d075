// The host's two resource-pack slots, searched in order for every named resource.
#include "CKestraResourceManager.h"

namespace kestra
{

void CKestraResourceManager::AddResFile(CKestraResFile* pack)
{
	if (m_slots[0] == pack)
		return;
	if (!m_slots[0])
		m_slots[0] = pack;
	else if (!m_slots[1])
		m_slots[1] = pack;
}

void CKestraResourceManager::RemoveResFile(CKestraResFile* pack)
{
	if (m_slots[0] == pack)
		m_slots[0] = nullptr;
	else if (m_slots[1] == pack)
		m_slots[1] = nullptr;
}

void CKestraResourceManager::FindRecord(const char* name, const CKestraResFile::Entry** entry,
                                        CKestraResFile** pack, int& size)
{
	*entry = nullptr;
	*pack = nullptr;
	size = 0;
	for (CKestraResFile* slot : m_slots)
	{
		if (!slot)
			continue;
		*pack = slot;
		*entry = slot->FindRecord(name);
		if (*entry)
		{
			size = slot->GetRecordSize(*entry);
			return;
		}
	}
}

} // namespace kestra
