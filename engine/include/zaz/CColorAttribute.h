// zaz::io::CColorAttribute: an 8-bit colour kept as four floats, written as hexadecimal ARGB.
#ifndef ZAZ_C_COLOR_ATTRIBUTE_H
#define ZAZ_C_COLOR_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CColorAttribute : public CNumbersAttribute
{
public:
	CColorAttribute(const c8* name, video::SColor value, bool readOnly = false)
	    : CNumbersAttribute(name, 4, true, readOnly)
	{
		setColor(value);
	}

	//! The colour packed as 0xAARRGGBB.
	s32 getInt() const override { return getPackedColor(); }
	//! The packed colour taken as unsigned.
	f32 getFloat() const override { return static_cast<f32>(static_cast<u32>(getPackedColor())); }
	void setInt(s32 argb) override { setPackedColor(argb); }
	void setFloat(f32 argb) override { setInt(packedColorFromFloat(argb)); }
	//! Eight lower-case hexadecimal digits: alpha, red, green, blue. The 8-bit text stays the number
	//! list, but XML goes through the wide text.
	core::stringw getStringW() const override;
	using CNumbersAttribute::setString;
	//! Up to eight hexadecimal digits as 0xAARRGGBB; text without a number gives transparent black.
	void setString(const c8* text) override;

	E_ATTRIBUTE_TYPE getType() const override { return EAT_COLOR; }
	const wchar_t* getTypeString() const override { return L"color"; }
};
} // namespace io
} // namespace zaz

#endif
