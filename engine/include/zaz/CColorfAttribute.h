// zaz::io::CColorfAttribute: a float colour as four floats R, G, B, A.
#ifndef ZAZ_C_COLORF_ATTRIBUTE_H
#define ZAZ_C_COLORF_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CColorfAttribute : public CNumbersAttribute
{
public:
	CColorfAttribute(const c8* name, video::SColorf value, bool readOnly = false)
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

	E_ATTRIBUTE_TYPE getType() const override { return EAT_COLORF; }
	const wchar_t* getTypeString() const override { return L"colorf"; }
};
} // namespace io
} // namespace zaz

#endif
