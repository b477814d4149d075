// zaz::io::CFloatAttribute: an attribute holding a 32-bit float, written as "%0.6f".
#ifndef ZAZ_C_FLOAT_ATTRIBUTE_H
#define ZAZ_C_FLOAT_ATTRIBUTE_H

#include "IAttribute.h"

namespace zaz
{
namespace io
{
class CFloatAttribute : public IAttribute
{
public:
	CFloatAttribute(const c8* name, f32 value, bool readOnly = false) : IAttribute(name, readOnly), FloatValue(value) {}

	//! Toward zero; beyond the 32-bit range the nearest limit, a NaN 0.
	s32 getInt() const override;
	f32 getFloat() const override { return FloatValue; }
	bool getBool() const override { return FloatValue != 0.f; }
	//! Fixed notation with six digits after the point: 1.5 gives "1.500000".
	core::stringw getStringW() const override { return core::stringw(static_cast<f64>(FloatValue)); }

	void setInt(s32 value) override { FloatValue = static_cast<f32>(value); }
	void setFloat(f32 value) override { FloatValue = value; }
	using IAttribute::setString;
	//! fast_atof: the exponent is read only after a point, so "1e5" gives 1.
	void setString(const c8* text) override;

	E_ATTRIBUTE_TYPE getType() const override { return EAT_FLOAT; }
	const wchar_t* getTypeString() const override { return L"float"; }

	f32 FloatValue;
};
} // namespace io
} // namespace zaz

#endif
