// Host cache keyed by name and port, newest first.
#include "OvrinHostCache.h"

#include <cstring>

// Keeps resolved addresses in a small array, newest at index 0, with the first m_count entries in
// use. Find answers through Lookup where it can, and otherwise runs the resolver and stores its
// result through Add.
bool OvrinHostCache::IsValidName(const char* name)
{
	return name && *name && std::strlen(name) <= kMaxNameChars;
}

bool OvrinHostCache::Lookup(const char* name, uint16_t port, Address& out) const
{
	if (!IsValidName(name))
		return false;
	for (int i = 0; i < m_count; ++i)
	{
		if (m_entries[i].port == port && m_entries[i].name == name)
		{
			out = m_entries[i].address;
			return true;
		}
	}
	return false;
}

void OvrinHostCache::Add(const std::string& name, uint16_t port, const Address& address)
{
	// Shifts from the end down, so no entry is overwritten before it is copied; when full, the
	// oldest drops out.
	for (int i = kSearchedEntries - 1; i > 0; --i)
		m_entries[i] = m_entries[i - 1];
	m_entries[0] = Entry{name, port, address};
	if (m_count < kSearchedEntries)
		++m_count;
}

bool OvrinHostCache::Find(const char* name, uint16_t port, const Resolver& resolve, Address& out)
{
	if (!IsValidName(name))
		return false;
	if (Lookup(name, port, out))
		return true;
	Address resolved;
	// A failure is not stored, so the next call resolves again.
	if (!resolve(name, port, resolved))
		return false;
	Add(name, port, resolved);
	out = resolved;
	return true;
}

void OvrinHostCache::Clear()
{
	for (Entry& entry : m_entries)
		entry = Entry();
	m_count = 0;
}
