// Enumeration attribute: the current text and its literal table.
#include "CEnumAttribute.h"

#include "towardZero.h"

namespace zaz
{
namespace io
{
// Keeps an enumeration value as its text and works out the number from it by a search of the
// literal table that ignores case. Setting a number goes the other way and stores the literal at
// that index.
CEnumAttribute::CEnumAttribute(const c8* name, const c8* value, const c8* const* literals, bool readOnly)
    : IAttribute(name, readOnly)
{
	setEnum(value, literals);
}

s32 CEnumAttribute::getInt() const
{
	for (u32 i = 0; i < Literals.size(); ++i)
		if (Literals[i].equals_ignore_case(CurrentLiteral))
			return static_cast<s32>(i);
	return -1;
}

void CEnumAttribute::setInt(s32 index)
{
	if (index >= 0 && static_cast<u32>(index) < Literals.size())
		CurrentLiteral = Literals[static_cast<u32>(index)];
	else
		CurrentLiteral = "";
}

void CEnumAttribute::setFloat(f32 value)
{
	setInt(towardZero(value));
}

void CEnumAttribute::setEnum(const c8* value, const c8* const* literals)
{
	// A null table keeps the literals already held; a given one must end with a null pointer.
	if (literals)
	{
		Literals.clear();
		for (const c8* const* literal = literals; *literal; ++literal)
			Literals.push_back(core::stringc(*literal));
	}
	setString(value);
}
} // namespace io
} // namespace zaz
