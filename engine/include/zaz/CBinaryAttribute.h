// zaz::io::CBinaryAttribute: bytes kept as hexadecimal 8-bit text.
#ifndef ZAZ_C_BINARY_ATTRIBUTE_H
#define ZAZ_C_BINARY_ATTRIBUTE_H

#include "CStringAttribute.h"

namespace zaz
{
namespace io
{
//! A string kind that is never wide; setting a text stores it unchecked.
class CBinaryAttribute : public CStringAttribute
{
public:
	CBinaryAttribute(const c8* name, const void* data, s32 length, bool readOnly = false)
	    : CStringAttribute(name, "", readOnly)
	{
		CStringAttribute::setBinary(data, length);
	}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_BINARY; }
	const wchar_t* getTypeString() const override { return L"binary"; }
};
} // namespace io
} // namespace zaz

#endif
