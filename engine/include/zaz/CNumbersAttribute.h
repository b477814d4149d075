// zaz::io::CNumbersAttribute: base of the attribute kinds that hold a fixed list of numbers.
#ifndef ZAZ_C_NUMBERS_ATTRIBUTE_H
#define ZAZ_C_NUMBERS_ATTRIBUTE_H

#include "IAttribute.h"

namespace zaz
{
namespace io
{
//! The numbers are integers or floats, a fixed count of them, both chosen at construction; only the
//! array of that number type holds them. Every geometric value is written into elements 0, 1, ...
//! after all elements were set to 0, components past the count dropped; elements past the count read
//! as 0. Floats go into an integer list toward zero (saturating, NaN 0).
class CNumbersAttribute : public IAttribute
{
public:
	CNumbersAttribute(const c8* name, u32 count, bool isFloatList, bool readOnly = false);

	// ---- getters
	s32 getInt() const override { return intAt(0); }
	f32 getFloat() const override { return floatAt(0); }
	//! An integer list gives each element times 1/255.
	video::SColorf getColorf() const override;
	//! Each channel of getColorf times 255, toward zero, kept to 8 bits (negative gives 0).
	video::SColor getColor() const override;
	//! The elements joined by ", ": floats as "%0.6f", integers in decimal.
	core::stringc getString() const override;
	core::stringw getStringW() const override { return core::stringw(getString().c_str()); }
	//! True when any element is not 0 (a NaN is not 0).
	bool getBool() const override;
	core::vector3df getVector() const override;
	core::position2di getPosition() const override;
	//! A list shorter than four repeats the upper-left corner for the missing lower-right coordinates.
	core::recti getRect() const override;
	core::quaternion getQuaternion() const override;
	//! The identity with the first elements (up to 16) in memory order.
	core::matrix4 getMatrix() const override;
	core::triangle3df getTriangle() const override;
	core::line2df getLine2d() const override;
	core::line3df getLine3d() const override;
	core::aabbox3df getBBox() const override;
	core::plane3df getPlane() const override;

	// ---- setters
	void setInt(s32 value) override;
	void setFloat(f32 value) override;
	using IAttribute::setString;
	//! Every run of characters other than digits and '-' separates numbers, which fast_atof_move
	//! reads: '.' and '+' are separators there, so ".5" is 5, and "1e2" is 1 then 2.
	void setString(const c8* text) override;
	//! An integer list takes each channel times 255.
	void setColor(video::SColorf color) override;
	//! A float list takes each byte times 1/255.
	void setColor(video::SColor color) override;
	//! setInt of 1 or 0, so a colour kind takes it as a packed colour.
	void setBool(bool value) override { setInt(value ? 1 : 0); }
	void setVector(core::vector3df value) override;
	void setPosition(core::position2di value) override;
	void setRect(core::recti value) override;
	void setQuaternion(core::quaternion value) override;
	void setMatrix(const core::matrix4& value) override;
	void setTriangle(core::triangle3df value) override;
	void setVector2d(core::vector2df value) override;
	void setVector2d(core::vector2di value) override;
	void setLine2d(core::line2df value) override;
	void setLine2d(core::line2di value) override;
	using IAttribute::setLine3d;
	void setLine3d(core::line3df value) override;
	void setDimension2d(core::dimension2di value) override;
	void setBBox(core::aabbox3df value) override;
	void setPlane(core::plane3df value) override;

	// ---- the list itself
	virtual core::array<f32> getFloatArray() const;
	virtual core::array<s32> getIntArray() const;
	virtual void setBoundingBox(core::aabbox3df value) { setBBox(value); }
	virtual void setTriangle3d(core::triangle3df value) { setTriangle(value); }
	//! Element i from entry i for every i below both sizes, the rest 0.
	virtual void setFloatArray(const core::array<f32>& values);
	virtual void setIntArray(const core::array<s32>& values);
	virtual bool isNumberList() const { return true; }
	virtual bool isFloat() const { return IsFloatList; }

	E_ATTRIBUTE_TYPE getType() const override { return IsFloatList ? EAT_FLOATARRAY : EAT_INTARRAY; }
	const wchar_t* getTypeString() const override { return IsFloatList ? L"floatlist" : L"intlist"; }

	core::array<s32> IntValues;
	core::array<f32> FloatValues;
	const u32 ValueCount;
	const bool IsFloatList;

protected:
	f32 floatAt(u32 i) const;
	s32 intAt(u32 i) const;
	void setFloatAt(u32 i, f32 value);
	void setIntAt(u32 i, s32 value);
	//! Every element 0.
	void reset();
	//! Reset, then count components into elements 0, 1, ... as far as the list reaches.
	void setFloats(const f32* components, u32 count);
	void setInts(const s32* components, u32 count);

	// Shared by the two colour kinds: the colour packed as 0xAARRGGBB.
	s32 getPackedColor() const;
	void setPackedColor(s32 argb);
	//! A packed colour given as a float: the number's low 32 bits, so colours above 0x7FFFFFFF, as
	//! getFloat gives them, come back whole.
	static s32 packedColorFromFloat(f32 argb);
};
} // namespace io
} // namespace zaz

#endif
