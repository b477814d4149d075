// zaz::io::SArchiveEntryName: the names of one archive entry and the lookup rules ZIP and PAK share.
#ifndef ZAZ_S_ARCHIVE_ENTRY_NAME_H
#define ZAZ_S_ARCHIVE_ENTRY_NAME_H

#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
//! Archives fold case and drop paths only by their own two flags; no other normalisation of
//! separators, "." or ".." takes place.
struct SArchiveEntryName
{
	//! The stored name up to its first NUL, with 'A'..'Z' folded when the archive ignores case.
	core::stringc fullName;
	//! The lookup key: the text after the last '/' when the archive ignores paths, else the full name.
	core::stringc simpleFileName;
	//! The full name up to and including its last '/', or empty.
	core::stringc path;

	//! Fills the three names from the stored name.
	void setNames(const core::stringc& storedName, bool ignoreCase, bool ignorePaths);

	//! Entries sort and match by their simple names.
	bool operator<(const SArchiveEntryName& other) const { return simpleFileName < other.simpleFileName; }
	bool operator==(const SArchiveEntryName& other) const { return simpleFileName == other.simpleFileName; }

	//! Removes everything up to and including the last '/' or '\', unless that separator is the first character.
	static void deletePathFromFilename(core::stringc& name);

	//! The key an asked name is looked up by.
	static core::stringc lookupKey(const c8* name, bool ignoreCase, bool ignorePaths);
};

//! Index of the entry whose simple name matches name under the archive's flags, or -1.
template <class TEntry>
s32 findArchiveEntry(core::array<TEntry>& entries, const c8* name, bool ignoreCase, bool ignorePaths)
{
	if (!name)
		return -1;
	TEntry key;
	key.simpleFileName = SArchiveEntryName::lookupKey(name, ignoreCase, ignorePaths);
	return entries.binary_search(key);
}
} // namespace io
} // namespace zaz

#endif
