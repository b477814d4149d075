// zaz::io::CIntAttribute: an attribute holding a 32-bit signed integer.
#ifndef ZAZ_C_INT_ATTRIBUTE_H
#define ZAZ_C_INT_ATTRIBUTE_H

#include "IAttribute.h"

namespace zaz
{
namespace io
{
class CIntAttribute : public IAttribute
{
public:
	CIntAttribute(const c8* name, s32 value, bool readOnly = false) : IAttribute(name, readOnly), IntValue(value) {}

	s32 getInt() const override { return IntValue; }
	f32 getFloat() const override { return static_cast<f32>(IntValue); }
	bool getBool() const override { return IntValue != 0; }
	core::stringw getStringW() const override { return core::stringw(IntValue); }

	void setInt(s32 value) override { IntValue = value; }
	//! Toward zero; beyond the 32-bit range the nearest limit, a NaN 0.
	void setFloat(f32 value) override;
	using IAttribute::setString;
	//! strtol in base 10: "  -12ab" gives -12, no digits give 0.
	void setString(const c8* text) override;

	E_ATTRIBUTE_TYPE getType() const override { return EAT_INT; }
	const wchar_t* getTypeString() const override { return L"int"; }

	s32 IntValue;
};
} // namespace io
} // namespace zaz

#endif
