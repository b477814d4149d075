// How many entries of a list a GUI file may make: its stored count, believed only as far as the file can hold.
#ifndef ZAZ_GUI_STORED_COUNT_H
#define ZAZ_GUI_STORED_COUNT_H

#include "IAttributes.h"
#include "osPrinter.h"

namespace zaz
{
namespace gui
{
//! The count stored under name, 0 when negative, and at most the attribute list's size divided by the number of
//! attributes each entry writes (perEntry, at least 1): a larger count comes from a damaged or hostile file and
//! would only fill memory with empty entries, so it is cut and logged.
inline u32 storedCount(io::IAttributes* in, const c8* name, u32 perEntry = 1)
{
	// Intended: unsafe input: a stored count beyond what the file holds is cut, as it filled memory without bound.
	const s32 stored = in->getAttributeAsInt(name);
	if (stored <= 0)
		return 0;
	const u32 limit = in->getAttributeCount() / (perEntry ? perEntry : 1);
	if (static_cast<u32>(stored) <= limit)
		return static_cast<u32>(stored);
	os::Printer::log("GUI file holds fewer entries than its count, count cut", name, ELL_WARNING);
	return limit;
}
} // namespace gui
} // namespace zaz

#endif
