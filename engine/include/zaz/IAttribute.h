// zaz::io::IAttribute: one named, typed entry of an attribute list, readable and writable as any value type.
#ifndef ZAZ_I_ATTRIBUTE_H
#define ZAZ_I_ATTRIBUTE_H

#include "EAttributes.h"
#include "IReferenceCounted.h"
#include "SColorf.h"
#include "aabbox3d.h"
#include "dimension2d.h"
#include "line2d.h"
#include "line3d.h"
#include "matrix4.h"
#include "plane3d.h"
#include "position2d.h"
#include "quaternion.h"
#include "rect.h"
#include "triangle3d.h"
#include "vector2d.h"
#include "vector3d.h"
#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video

namespace io
{
//! Every getter and setter has a neutral answer here; each kind overrides the conversions that make
//! sense for its value. Text setters treat a null text as the empty text.
class IAttribute : public virtual IReferenceCounted
{
public:
	IAttribute(const c8* name, bool readOnly) : Name(name), IsReadOnly(readOnly) {}

	// ---- getters
	virtual s32 getInt() const { return 0; }
	virtual f32 getFloat() const { return 0.f; }
	virtual video::SColorf getColorf() const { return video::SColorf(1.f, 1.f, 1.f, 1.f); }
	virtual video::SColor getColor() const { return video::SColor(255, 255, 255, 255); }
	//! The wide text with each character narrowed to its low 8 bits.
	virtual core::stringc getString() const { return core::stringc(getStringW().c_str()); }
	virtual core::stringw getStringW() const { return core::stringw(); }
	virtual core::array<core::stringw> getArray() const { return core::array<core::stringw>(); }
	virtual bool getBool() const { return false; }
	//! Fills at most maxLength bytes of outData.
	virtual void getBinary(void* outData, s32 maxLength) const
	{
		(void)outData;
		(void)maxLength;
	}
	virtual core::vector3df getVector() const { return core::vector3df(); }
	virtual core::position2di getPosition() const { return core::position2di(); }
	virtual core::recti getRect() const { return core::recti(); }
	virtual core::quaternion getQuaternion() const { return core::quaternion(); }
	virtual core::matrix4 getMatrix() const { return core::matrix4(); }
	virtual core::triangle3df getTriangle() const { return core::triangle3df(); }
	virtual core::vector2df getVector2d() const { return core::vector2df(); }
	virtual core::vector2di getVector2di() const { return core::vector2di(); }
	virtual core::line2df getLine2d() const { return core::line2df(); }
	virtual core::line2di getLine2di() const { return core::line2di(); }
	virtual core::line3df getLine3d() const { return core::line3df(); }
	virtual core::line3di getLine3di() const { return core::line3di(); }
	virtual core::dimension2di getDimension2d() const { return core::dimension2di(); }
	virtual core::aabbox3df getBBox() const { return core::aabbox3df(); }
	virtual core::plane3df getPlane() const { return core::plane3df(); }
	virtual video::ITexture* getTexture() const { return nullptr; }
	//! The current text of an enumeration; null for every other kind.
	virtual const c8* getEnum() const { return nullptr; }
	virtual void* getUserPointer() const { return nullptr; }

	// ---- setters
	virtual void setInt(s32) {}
	virtual void setFloat(f32) {}
	virtual void setString(const c8*) {}
	//! Narrows each character to its low 8 bits and hands the text to the 8-bit setter.
	virtual void setString(const wchar_t* text) { setString(core::stringc(text).c_str()); }
	virtual void setArray(const core::array<core::stringw>&) {}
	virtual void setColor(video::SColorf) {}
	virtual void setColor(video::SColor) {}
	virtual void setBool(bool) {}
	virtual void setBinary(const void*, s32) {}
	virtual void setVector(core::vector3df) {}
	virtual void setPosition(core::position2di) {}
	virtual void setRect(core::recti) {}
	virtual void setQuaternion(core::quaternion) {}
	virtual void setMatrix(const core::matrix4&) {}
	virtual void setTriangle(core::triangle3df) {}
	virtual void setVector2d(core::vector2df) {}
	virtual void setVector2d(core::vector2di) {}
	virtual void setLine2d(core::line2df) {}
	virtual void setLine2d(core::line2di) {}
	virtual void setLine3d(core::line3df) {}
	virtual void setLine3d(core::line3di) {}
	virtual void setDimension2d(core::dimension2di) {}
	virtual void setBBox(core::aabbox3df) {}
	virtual void setPlane(core::plane3df) {}
	virtual void setUserPointer(void*) {}
	virtual void setEnum(const c8*, const c8* const*) {}
	virtual void setTexture(video::ITexture*) {}

	// ---- kind
	virtual E_ATTRIBUTE_TYPE getType() const = 0;
	//! The type name, which is also the attribute's XML tag.
	virtual const wchar_t* getTypeString() const = 0;

	core::stringc Name;
	//! Stored only: nothing consults it.
	bool IsReadOnly;
};
} // namespace io
} // namespace zaz

#endif
