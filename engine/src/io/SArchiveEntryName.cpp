// Names of archive entries: case folding, simple names and paths, and the lookup key.
#include "SArchiveEntryName.h"

namespace zaz
{
namespace io
{
void SArchiveEntryName::setNames(const core::stringc& storedName, bool ignoreCase, bool ignorePaths)
{
	fullName = storedName;
	if (ignoreCase)
		fullName.make_lower();
	// Only '/' separates folders in a stored name; a leading '/' starts no folder.
	const s32 slash = fullName.findLast('/');
	if (slash > 0)
	{
		simpleFileName = fullName.subString(static_cast<u32>(slash + 1), static_cast<s32>(fullName.size()));
		path = fullName.subString(0, slash + 1);
	}
	else
	{
		simpleFileName = fullName;
		path = "";
	}
	if (!ignorePaths)
		simpleFileName = fullName;
}

void SArchiveEntryName::deletePathFromFilename(core::stringc& name)
{
	const s32 slash = name.findLast('/');
	const s32 backslash = name.findLast('\\');
	const s32 last = slash > backslash ? slash : backslash;
	if (last > 0)
		name = name.subString(static_cast<u32>(last + 1), static_cast<s32>(name.size()));
}

core::stringc SArchiveEntryName::lookupKey(const c8* name, bool ignoreCase, bool ignorePaths)
{
	core::stringc key(name);
	if (ignoreCase)
		key.make_lower();
	if (ignorePaths)
		deletePathFromFilename(key);
	return key;
}
} // namespace io
} // namespace zaz
