// zaz::io::CBoolAttribute: an attribute holding true or false.
#ifndef ZAZ_C_BOOL_ATTRIBUTE_H
#define ZAZ_C_BOOL_ATTRIBUTE_H

#include "IAttribute.h"

#include <cstring>

namespace zaz
{
namespace io
{
class CBoolAttribute : public IAttribute
{
public:
	CBoolAttribute(const c8* name, bool value, bool readOnly = false) : IAttribute(name, readOnly), BoolValue(value) {}

	s32 getInt() const override { return BoolValue ? 1 : 0; }
	f32 getFloat() const override { return BoolValue ? 1.f : 0.f; }
	core::stringw getStringW() const override { return core::stringw(BoolValue ? L"true" : L"false"); }
	bool getBool() const override { return BoolValue; }

	void setInt(s32 value) override { BoolValue = value != 0; }
	//! A NaN is not 0, so it gives true.
	void setFloat(f32 value) override { BoolValue = value != 0.f; }
	using IAttribute::setString;
	//! Only the exact text "true" is true here, while a string attribute reads "True" as true too.
	void setString(const c8* text) override { BoolValue = text && std::strcmp(text, "true") == 0; }
	void setBool(bool value) override { BoolValue = value; }

	E_ATTRIBUTE_TYPE getType() const override { return EAT_BOOL; }
	const wchar_t* getTypeString() const override { return L"bool"; }

	bool BoolValue;
};
} // namespace io
} // namespace zaz

#endif
