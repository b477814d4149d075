// Host cache keyed by name and port, newest first.
#include "OvrinHostCache.h"

#include <cstring>

bool OvrinHostCache::Find(const char* name, uint16_t port, const Resolver& resolve, Address& out)
{
	if (!name || !*name || std::strlen(name) > kMaxNameChars)
		return false;
	for (int i = 0; i < m_count; ++i)
	{
		if (m_entries[i].port == port && m_entries[i].name == name)
		{
			out = m_entries[i].address;
			return true;
		}
	}
	Address resolved;
	if (!resolve(name, port, resolved))
		return false;
	for (int i = kSearchedEntries - 1; i > 0; --i)
		m_entries[i] = m_entries[i - 1];
	m_entries[0] = Entry{name, port, resolved};
	if (m_count < kSearchedEntries)
		++m_count;
	out = resolved;
	return true;
}

void OvrinHostCache::Clear()
{
	for (Entry& entry : m_entries)
		entry = Entry();
	m_count = 0;
}
