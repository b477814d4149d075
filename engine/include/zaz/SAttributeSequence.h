// zaz::io::SAttributeSequence: reads named attributes in a fixed order by position from a start index.
#ifndef ZAZ_S_ATTRIBUTE_SEQUENCE_H
#define ZAZ_S_ATTRIBUTE_SEQUENCE_H

#include "IAttributes.h"

#include <cstring>

namespace zaz
{
namespace io
{
//! The first attribute that is missing or named otherwise ends the walk: every later next() fails too.
struct SAttributeSequence
{
	SAttributeSequence(IAttributes* in, s32 start) : In(in), Index(start) {}

	//! True when the attribute at the current index is named name; Current is then its index and the
	//! walk moves on by one.
	bool next(const c8* name)
	{
		const c8* found = !Ended && In && Index >= 0 && u32(Index) < In->getAttributeCount()
		                      ? In->getAttributeName(Index)
		                      : nullptr;
		if (!found || std::strcmp(found, name) != 0)
		{
			Ended = true;
			return false;
		}
		Current = Index++;
		return true;
	}

	IAttributes* In;
	//! The index after the last attribute consumed.
	s32 Index;
	s32 Current = -1;
	bool Ended = false;
};
} // namespace io
} // namespace zaz

#endif
