// zaz::io::IAttributes: a list of named, typed attributes that engine objects write their settings into.
#ifndef ZAZ_I_ATTRIBUTES_H
#define ZAZ_I_ATTRIBUTES_H

#include "EAttributes.h"
#include "IReferenceCounted.h"
#include "IXMLWriter.h"
#include "IZazXMLReader.h"
#include "SColorf.h"
#include "aabbox3d.h"
#include "line2d.h"
#include "line3d.h"
#include "matrix4.h"
#include "plane3d.h"
#include "position2d.h"
#include "quaternion.h"
#include "rect.h"
#include "triangle3d.h"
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
//! Names are 8-bit texts compared exactly; they need not be unique: an operation by name finds the
//! first attribute of that name. Indices run from 0 to the count minus one; outside that range a getter
//! gives its group's neutral result and a setter does nothing. Setting a missing name adds the
//! attribute. The read-only flag is stored with each attribute and consulted by nothing.
class IAttributes : public virtual IReferenceCounted
{
public:
	// ---- the list
	virtual u32 getAttributeCount() const = 0;
	//! Null when out of range.
	virtual const c8* getAttributeName(s32 index) const = 0;
	//! EAT_UNKNOWN when missing.
	virtual E_ATTRIBUTE_TYPE getAttributeType(const c8* attributeName) const = 0;
	virtual E_ATTRIBUTE_TYPE getAttributeType(s32 index) const = 0;
	//! The type name (the XML tag); "unknown" when missing.
	virtual const wchar_t* getAttributeTypeString(const c8* attributeName) const = 0;
	virtual const wchar_t* getAttributeTypeString(s32 index) const = 0;
	virtual bool existsAttribute(const c8* attributeName) const = 0;
	//! Index of the first attribute of that name; -1 when none.
	virtual s32 findAttribute(const c8* attributeName) const = 0;
	virtual void clear() = 0;

	//! Empties the list, then fills it from the reader up to the end of the element named elementName
	//! ("attributes" when null). With readCurrentElementOnly the reader must stand on that element.
	virtual bool read(IXMLReader* reader, bool readCurrentElementOnly = false, const wchar_t* elementName = nullptr) = 0;
	//! Writes the list as one element named elementName ("attributes" when null), one empty element
	//! per attribute with its type name as tag and "name" and "value" as XML attributes.
	virtual bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = nullptr) = 0;

	// ---- integer (missing: 0)
	virtual void addInt(const c8* attributeName, s32 value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, s32 value) = 0;
	virtual s32 getAttributeAsInt(const c8* attributeName) const = 0;
	virtual s32 getAttributeAsInt(s32 index) const = 0;
	virtual void setAttribute(s32 index, s32 value) = 0;

	// ---- float (missing: 0)
	virtual void addFloat(const c8* attributeName, f32 value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, f32 value) = 0;
	virtual f32 getAttributeAsFloat(const c8* attributeName) const = 0;
	virtual f32 getAttributeAsFloat(s32 index) const = 0;
	virtual void setAttribute(s32 index, f32 value) = 0;

	// ---- 8-bit text (missing: empty). Setting a null text by name removes the attribute.
	virtual void addString(const c8* attributeName, const c8* value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, const c8* value) = 0;
	virtual core::stringc getAttributeAsString(const c8* attributeName) const = 0;
	//! Copies the text with its terminator into target, cut to targetSize characters.
	virtual void getAttributeAsString(const c8* attributeName, c8* target, u32 targetSize) const = 0;
	virtual core::stringc getAttributeAsString(s32 index) const = 0;
	virtual void setAttribute(s32 index, const c8* value) = 0;

	// ---- wide text (missing: empty). Setting a null text by name removes the attribute.
	virtual void addString(const c8* attributeName, const wchar_t* value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, const wchar_t* value) = 0;
	virtual core::stringw getAttributeAsStringW(const c8* attributeName) const = 0;
	//! Copies the text with its terminator into target, cut to targetSize characters.
	virtual void getAttributeAsStringW(const c8* attributeName, wchar_t* target, u32 targetSize) const = 0;
	virtual core::stringw getAttributeAsStringW(s32 index) const = 0;
	virtual void setAttribute(s32 index, const wchar_t* value) = 0;

	// ---- binary data (missing: the output is left untouched)
	virtual void addBinary(const c8* attributeName, const void* data, s32 dataSizeInBytes, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, const void* data, s32 dataSizeInBytes) = 0;
	virtual void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const = 0;
	virtual void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const = 0;
	virtual void setAttribute(s32 index, const void* data, s32 dataSizeInBytes) = 0;

	// ---- array of wide strings (missing: empty)
	virtual void addArray(const c8* attributeName, const core::array<core::stringw>& value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, const core::array<core::stringw>& value) = 0;
	virtual core::array<core::stringw> getAttributeAsArray(const c8* attributeName) const = 0;
	virtual core::array<core::stringw> getAttributeAsArray(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::array<core::stringw>& value) = 0;

	// ---- bool (missing: false)
	virtual void addBool(const c8* attributeName, bool value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, bool value) = 0;
	virtual bool getAttributeAsBool(const c8* attributeName) const = 0;
	virtual bool getAttributeAsBool(s32 index) const = 0;
	virtual void setAttribute(s32 index, bool value) = 0;

	// ---- enumeration: a text out of a null-ended table of literals (missing: null text, index -1)
	virtual void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals,
	                     bool readOnly = false) = 0;
	//! The literal at enumValue, or the empty text outside the table.
	virtual void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals,
	                     bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) = 0;
	virtual const c8* getAttributeAsEnumeration(const c8* attributeName) const = 0;
	//! Index of the attribute's text in enumerationLiterals, compared exactly; -1 when absent.
	virtual s32 getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiterals) const = 0;
	virtual s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiterals) const = 0;
	virtual const c8* getAttributeAsEnumeration(s32 index) const = 0;
	//! Replaces outLiterals by the enumeration's table; only for an enumeration attribute.
	virtual void getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName,
	                                                          core::array<core::stringc>& outLiterals) const = 0;
	virtual void getAttributeEnumerationLiteralsOfEnumeration(s32 index,
	                                                          core::array<core::stringc>& outLiterals) const = 0;
	virtual void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) = 0;

	// ---- colours (missing: all channels 0, respectively (0, 0, 0, 1))
	virtual void addColor(const c8* attributeName, video::SColor value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, video::SColor value) = 0;
	virtual video::SColor getAttributeAsColor(const c8* attributeName) const = 0;
	virtual video::SColor getAttributeAsColor(s32 index) const = 0;
	virtual void setAttribute(s32 index, video::SColor value) = 0;

	virtual void addColorf(const c8* attributeName, video::SColorf value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, video::SColorf value) = 0;
	virtual video::SColorf getAttributeAsColorf(const c8* attributeName) const = 0;
	virtual video::SColorf getAttributeAsColorf(s32 index) const = 0;
	virtual void setAttribute(s32 index, video::SColorf value) = 0;

	// ---- geometry (missing: zeros, except as noted)
	virtual void addVector3d(const c8* attributeName, core::vector3df value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::vector3df value) = 0;
	virtual core::vector3df getAttributeAsVector3d(const c8* attributeName) const = 0;
	virtual core::vector3df getAttributeAsVector3d(s32 index) const = 0;
	virtual void setAttribute(s32 index, core::vector3df value) = 0;

	virtual void addPosition2d(const c8* attributeName, core::position2di value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::position2di value) = 0;
	virtual core::position2di getAttributeAsPosition2d(const c8* attributeName) const = 0;
	virtual core::position2di getAttributeAsPosition2d(s32 index) const = 0;
	virtual void setAttribute(s32 index, core::position2di value) = 0;

	virtual void addRect(const c8* attributeName, core::recti value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::recti value) = 0;
	virtual core::recti getAttributeAsRect(const c8* attributeName) const = 0;
	virtual core::recti getAttributeAsRect(s32 index) const = 0;
	virtual void setAttribute(s32 index, core::recti value) = 0;

	//! Missing: the identity.
	virtual void addMatrix(const c8* attributeName, const core::matrix4& value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, const core::matrix4& value) = 0;
	virtual core::matrix4 getAttributeAsMatrix(const c8* attributeName) const = 0;
	virtual core::matrix4 getAttributeAsMatrix(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::matrix4& value) = 0;

	//! Missing gives (0, 1, 0, 0), not the identity.
	virtual void addQuaternion(const c8* attributeName, core::quaternion value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::quaternion value) = 0;
	virtual core::quaternion getAttributeAsQuaternion(const c8* attributeName) const = 0;
	virtual core::quaternion getAttributeAsQuaternion(s32 index) const = 0;
	virtual void setAttribute(s32 index, core::quaternion value) = 0;

	virtual void addBox3d(const c8* attributeName, core::aabbox3df value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::aabbox3df value) = 0;
	virtual core::aabbox3df getAttributeAsBox3d(const c8* attributeName) const = 0;
	virtual core::aabbox3df getAttributeAsBox3d(s32 index) const = 0;
	virtual void setAttribute(s32 index, core::aabbox3df value) = 0;

	//! Missing: normal (0, 1, 0), distance 0.
	virtual void addPlane3d(const c8* attributeName, core::plane3df value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::plane3df value) = 0;
	virtual core::plane3df getAttributeAsPlane3d(const c8* attributeName) const = 0;
	virtual core::plane3df getAttributeAsPlane3d(s32 index) const = 0;
	virtual void setAttribute(s32 index, core::plane3df value) = 0;

	virtual void addTriangle3d(const c8* attributeName, core::triangle3df value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::triangle3df value) = 0;
	virtual core::triangle3df getAttributeAsTriangle3d(const c8* attributeName) const = 0;
	virtual core::triangle3df getAttributeAsTriangle3d(s32 index) const = 0;
	virtual void setAttribute(s32 index, core::triangle3df value) = 0;

	virtual void addLine2d(const c8* attributeName, core::line2df value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::line2df value) = 0;
	virtual core::line2df getAttributeAsLine2d(const c8* attributeName) const = 0;
	virtual core::line2df getAttributeAsLine2d(s32 index) const = 0;
	virtual void setAttribute(s32 index, core::line2df value) = 0;

	virtual void addLine3d(const c8* attributeName, core::line3df value, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, core::line3df value) = 0;
	virtual core::line3df getAttributeAsLine3d(const c8* attributeName) const = 0;
	virtual core::line3df getAttributeAsLine3d(s32 index) const = 0;
	virtual void setAttribute(s32 index, core::line3df value) = 0;

	// ---- texture (missing: null); names are resolved through the list's video driver
	virtual void addTexture(const c8* attributeName, video::ITexture* texture, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, video::ITexture* texture) = 0;
	virtual video::ITexture* getAttributeAsTexture(const c8* attributeName) const = 0;
	virtual video::ITexture* getAttributeAsTexture(s32 index) const = 0;
	virtual void setAttribute(s32 index, video::ITexture* texture) = 0;

	// ---- user pointer (missing: null); never freed, never read back from XML
	virtual void addUserPointer(const c8* attributeName, void* userPointer, bool readOnly = false) = 0;
	virtual void setAttribute(const c8* attributeName, void* userPointer) = 0;
	virtual void* getAttributeAsUserPointer(const c8* attributeName) const = 0;
	virtual void* getAttributeAsUserPointer(s32 index) const = 0;
	virtual void setAttribute(s32 index, void* userPointer) = 0;
};
} // namespace io
} // namespace zaz

#endif
