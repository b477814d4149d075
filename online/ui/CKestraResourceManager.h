// The host's two resource-pack slots, searched in order for every named resource.
#ifndef KESTRA_C_KESTRA_RESOURCE_MANAGER_H
#define KESTRA_C_KESTRA_RESOURCE_MANAGER_H

#include "CKestraResFile.h"

namespace kestra
{

class CKestraMemoryStream;

//! Holds up to two packs it does not own: the host opens, closes and deletes them, and removes a pack
//! from here before closing it.
class CKestraResourceManager
{
public:
	virtual ~CKestraResourceManager() {}

	//! Fills slot 0 when it is empty, else slot 1 when it is empty; a pack already in slot 0, or a full
	//! manager, changes nothing.
	void AddResFile(CKestraResFile* pack);
	//! Empties the slot (0 first) that holds the pack; an unregistered pack changes nothing.
	void RemoveResFile(CKestraResFile* pack);

	//! Looks the name up in slot 0, then slot 1. When found, entry, pack and size (the unpacked size, -1
	//! for a damaged record) describe it; otherwise entry is null and size 0.
	void FindRecord(const char* name, const CKestraResFile::Entry** entry, CKestraResFile** pack, int& size);

	//! A new stream (the caller owns it) holding the whole named resource: from the packs as FindRecord finds
	//! it, else from the plain file of that name in the application folder; null when it is in neither or
	//! cannot be read whole.
	CKestraMemoryStream* GetResourceAsStream(const char* name);

	CKestraResFile* GetSlot(int slot) const { return m_slots[slot]; }

private:
	CKestraResFile* m_slots[2] = {nullptr, nullptr};
};

} // namespace kestra

#endif
