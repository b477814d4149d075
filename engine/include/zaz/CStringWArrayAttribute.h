// zaz::io::CStringWArrayAttribute: an attribute holding an array of wide strings.
#ifndef ZAZ_C_STRINGW_ARRAY_ATTRIBUTE_H
#define ZAZ_C_STRINGW_ARRAY_ATTRIBUTE_H

#include "IAttribute.h"

namespace zaz
{
namespace io
{
//! Its text is empty: the attribute list writes the strings as XML attributes of their own.
class CStringWArrayAttribute : public IAttribute
{
public:
	CStringWArrayAttribute(const c8* name, const core::array<core::stringw>& value, bool readOnly = false)
	    : IAttribute(name, readOnly), Strings(value)
	{
	}

	core::array<core::stringw> getArray() const override { return Strings; }
	void setArray(const core::array<core::stringw>& value) override { Strings = value; }

	E_ATTRIBUTE_TYPE getType() const override { return EAT_STRINGWARRAY; }
	const wchar_t* getTypeString() const override { return L"stringwarray"; }

	core::array<core::stringw> Strings;
};
} // namespace io
} // namespace zaz

#endif
