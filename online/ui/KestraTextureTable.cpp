// The host's table of sprite pictures by name.
#include "KestraTextureTable.h"

#include <algorithm>

namespace kestra
{

// Entries hold weak pointers, so lock gives null for a name whose picture is gone, just as for an
// unknown name.
std::shared_ptr<CGLImage> KestraTextureTable::Find(const std::string& name) const
{
	for (const Entry& entry : m_entries)
		if (entry.name == name)
			return entry.picture.lock();
	return nullptr;
}

bool KestraTextureTable::Add(const std::string& name, const std::shared_ptr<CGLImage>& picture)
{
	// The name's own entry goes first: taking an expired place before it could leave the name
	// twice, and Find stops at the first match.
	auto slot = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.name == name; });
	if (slot == m_entries.end())
		slot = std::find_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return entry.picture.expired(); });
	if (slot != m_entries.end())
	{
		*slot = {name, picture};
		return true;
	}
	// Reached only when no entry has expired, so 19 entries here mean 19 live pictures.
	if (static_cast<int>(m_entries.size()) == kCapacity)
		return false;
	m_entries.push_back({name, picture});
	return true;
}

int KestraTextureTable::GetCount() const
{
	return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
	                                      [](const Entry& entry) { return !entry.picture.expired(); }));
}

} // namespace kestra
