// zaz::io::CAttributes: the engine's attribute list, with its XML form.
#ifndef ZAZ_C_ATTRIBUTES_H
#define ZAZ_C_ATTRIBUTES_H

#include "IAttributes.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace io
{
// A forward declaration is enough here because the header only handles pointers to IAttribute.
// Code that calls into an attribute or releases one needs the full type.
class IAttribute;

// A list of named, typed values reached through one overload family per type: add creates, set
// writes by name or by index, and getAttributeAs reads by name or by index. Scene nodes use it
// through IAttributes, as CAnimatedMeshSceneNode does in serializeAttributes and
// deserializeAttributes. Declaring setAttribute here hides the base overloads for calls on a
// CAttributes, so an overload added to IAttributes must be repeated in this class.
class CAttributes : public IAttributes
{
public:
	//! An empty list; driver (grabbed, may be null) is given to texture attributes to find textures by name.
	explicit CAttributes(video::IVideoDriver* driver = nullptr);
	// The constructor grabs a driver that is not null, so the matching drop belongs to the end of
	// this object's life. The base destructor is virtual, so deletion through a base pointer also
	// runs this one.
	~CAttributes() override;

	// The count is unsigned while the indexes are signed. On an empty list, count - 1 in u32
	// arithmetic gives 4294967295, so convert to s32 before subtracting or counting down.
	u32 getAttributeCount() const override;
	const c8* getAttributeName(s32 index) const override;
	E_ATTRIBUTE_TYPE getAttributeType(const c8* attributeName) const override;
	E_ATTRIBUTE_TYPE getAttributeType(s32 index) const override;
	const wchar_t* getAttributeTypeString(const c8* attributeName) const override;
	const wchar_t* getAttributeTypeString(s32 index) const override;
	bool existsAttribute(const c8* attributeName) const override;
	// The result is an index for the s32 overloads, so one search by name can serve several
	// accesses. Do not keep it across clear, which empties the list it refers to.
	s32 findAttribute(const c8* attributeName) const override;
	void clear() override;
	bool read(IXMLReader* reader, bool readCurrentElementOnly = false, const wchar_t* elementName = nullptr) override;
	// Not const, unlike writeAttributeToXML, so a list held by const reference cannot be written
	// out.
	bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = nullptr) override;
	// Default arguments are taken from the static type of the object, not the dynamic one. The
	// readOnly default must therefore stay equal to the one in IAttributes, or the same call would
	// act differently through the two types.
	void addInt(const c8* attributeName, s32 value, bool readOnly = false) override;
	// The type of value alone picks the overload, so it must match closely. A double such as 1.0
	// converts equally well to s32, f32 and bool and does not compile as ambiguous; 1.0f picks the
	// f32 version. A u32 value is ambiguous for the same reason and needs a cast.
	void setAttribute(const c8* attributeName, s32 value) override;
	s32 getAttributeAsInt(const c8* attributeName) const override;
	s32 getAttributeAsInt(s32 index) const override;
	void setAttribute(s32 index, s32 value) override;
	void addFloat(const c8* attributeName, f32 value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, f32 value) override;
	f32 getAttributeAsFloat(const c8* attributeName) const override;
	f32 getAttributeAsFloat(s32 index) const override;
	void setAttribute(s32 index, f32 value) override;
	void addString(const c8* attributeName, const c8* value, bool readOnly = false) override;
	// A bare nullptr fits the narrow, wide, texture and user pointer overloads equally and is
	// ambiguous. Cast it to the pointer type that is meant.
	void setAttribute(const c8* attributeName, const c8* value) override;
	// Returned by value, so the caller's string stays valid after the attribute changes or goes
	// away.
	core::stringc getAttributeAsString(const c8* attributeName) const override;
	void getAttributeAsString(const c8* attributeName, c8* target, u32 targetSize) const override;
	core::stringc getAttributeAsString(s32 index) const override;
	void setAttribute(s32 index, const c8* value) override;
	void addString(const c8* attributeName, const wchar_t* value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, const wchar_t* value) override;
	core::stringw getAttributeAsStringW(const c8* attributeName) const override;
	void getAttributeAsStringW(const c8* attributeName, wchar_t* target, u32 targetSize) const override;
	core::stringw getAttributeAsStringW(s32 index) const override;
	void setAttribute(s32 index, const wchar_t* value) override;
	void addBinary(const c8* attributeName, const void* data, s32 dataSizeInBytes, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, const void* data, s32 dataSizeInBytes) override;
	// Nothing is returned, so the caller does not learn how many bytes were stored. The expected
	// size has to be known by other means.
	void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const override;
	void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const override;
	void setAttribute(s32 index, const void* data, s32 dataSizeInBytes) override;
	void addArray(const c8* attributeName, const core::array<core::stringw>& value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, const core::array<core::stringw>& value) override;
	core::array<core::stringw> getAttributeAsArray(const c8* attributeName) const override;
	core::array<core::stringw> getAttributeAsArray(s32 index) const override;
	void setAttribute(s32 index, const core::array<core::stringw>& value) override;
	void addBool(const c8* attributeName, bool value, bool readOnly = false) override;
	// Any object pointer converts to bool. A pointer to a const object that has no overload of its
	// own cannot become void*, so it lands here without an error and is passed on as true or
	// false.
	void setAttribute(const c8* attributeName, bool value) override;
	bool getAttributeAsBool(const c8* attributeName) const override;
	bool getAttributeAsBool(s32 index) const override;
	void setAttribute(s32 index, bool value) override;
	void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals,
	             bool readOnly = false) override;
	// A literal 0 as enumValue selects this overload, since an exact int match beats the
	// conversion to a null pointer.
	void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals,
	             bool readOnly = false) override;
	// Shares its three-argument shape with the binary setter. The last argument separates them: an
	// s32 variable means a byte count, a table of strings means enumeration literals.
	void setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) override;
	const c8* getAttributeAsEnumeration(const c8* attributeName) const override;
	// Passing the literals changes the result from the text of the value to an s32, so adding or
	// removing that argument at a call also changes the type the caller receives.
	s32 getAttributeAsEnumeration(const c8* attributeName,
	                              const c8* const* enumerationLiterals) const override;
	s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiterals) const override;
	const c8* getAttributeAsEnumeration(s32 index) const override;
	void getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName,
	                                                  core::array<core::stringc>& outLiterals) const override;
	void getAttributeEnumerationLiteralsOfEnumeration(s32 index,
	                                                  core::array<core::stringc>& outLiterals) const override;
	void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) override;
	void addColor(const c8* attributeName, video::SColor value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, video::SColor value) override;
	video::SColor getAttributeAsColor(const c8* attributeName) const override;
	video::SColor getAttributeAsColor(s32 index) const override;
	void setAttribute(s32 index, video::SColor value) override;
	void addColorf(const c8* attributeName, video::SColorf value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, video::SColorf value) override;
	video::SColorf getAttributeAsColorf(const c8* attributeName) const override;
	video::SColorf getAttributeAsColorf(s32 index) const override;
	void setAttribute(s32 index, video::SColorf value) override;
	void addVector3d(const c8* attributeName, core::vector3df value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, core::vector3df value) override;
	core::vector3df getAttributeAsVector3d(const c8* attributeName) const override;
	core::vector3df getAttributeAsVector3d(s32 index) const override;
	void setAttribute(s32 index, core::vector3df value) override;
	void addPosition2d(const c8* attributeName, core::position2di value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, core::position2di value) override;
	core::position2di getAttributeAsPosition2d(const c8* attributeName) const override;
	core::position2di getAttributeAsPosition2d(s32 index) const override;
	void setAttribute(s32 index, core::position2di value) override;
	void addRect(const c8* attributeName, core::recti value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, core::recti value) override;
	core::recti getAttributeAsRect(const c8* attributeName) const override;
	core::recti getAttributeAsRect(s32 index) const override;
	void setAttribute(s32 index, core::recti value) override;
	void addMatrix(const c8* attributeName, const core::matrix4& value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, const core::matrix4& value) override;
	core::matrix4 getAttributeAsMatrix(const c8* attributeName) const override;
	core::matrix4 getAttributeAsMatrix(s32 index) const override;
	void setAttribute(s32 index, const core::matrix4& value) override;
	void addQuaternion(const c8* attributeName, core::quaternion value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, core::quaternion value) override;
	core::quaternion getAttributeAsQuaternion(const c8* attributeName) const override;
	core::quaternion getAttributeAsQuaternion(s32 index) const override;
	void setAttribute(s32 index, core::quaternion value) override;
	// CBBoxAttribute is the attribute class for boxes: it reports EAT_BBOX and the type string
	// box3d, and keeps six floats, the minimum corner first. A box from (0, 0, 0) to (1, 2, 3) is
	// held as 0, 0, 0, 1, 2, 3.
	void addBox3d(const c8* attributeName, core::aabbox3df value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, core::aabbox3df value) override;
	core::aabbox3df getAttributeAsBox3d(const c8* attributeName) const override;
	core::aabbox3df getAttributeAsBox3d(s32 index) const override;
	void setAttribute(s32 index, core::aabbox3df value) override;
	void addPlane3d(const c8* attributeName, core::plane3df value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, core::plane3df value) override;
	core::plane3df getAttributeAsPlane3d(const c8* attributeName) const override;
	core::plane3df getAttributeAsPlane3d(s32 index) const override;
	void setAttribute(s32 index, core::plane3df value) override;
	void addTriangle3d(const c8* attributeName, core::triangle3df value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, core::triangle3df value) override;
	core::triangle3df getAttributeAsTriangle3d(const c8* attributeName) const override;
	core::triangle3df getAttributeAsTriangle3d(s32 index) const override;
	void setAttribute(s32 index, core::triangle3df value) override;
	void addLine2d(const c8* attributeName, core::line2df value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, core::line2df value) override;
	core::line2df getAttributeAsLine2d(const c8* attributeName) const override;
	core::line2df getAttributeAsLine2d(s32 index) const override;
	void setAttribute(s32 index, core::line2df value) override;
	void addLine3d(const c8* attributeName, core::line3df value, bool readOnly = false) override;
	void setAttribute(const c8* attributeName, core::line3df value) override;
	core::line3df getAttributeAsLine3d(const c8* attributeName) const override;
	core::line3df getAttributeAsLine3d(s32 index) const override;
	void setAttribute(s32 index, core::line3df value) override;
	void addTexture(const c8* attributeName, video::ITexture* texture, bool readOnly = false) override;
	// A pointer to a class derived from ITexture also comes here rather than to the void*
	// overload, because a conversion to a base class ranks above one to void*.
	void setAttribute(const c8* attributeName, video::ITexture* texture) override;
	video::ITexture* getAttributeAsTexture(const c8* attributeName) const override;
	video::ITexture* getAttributeAsTexture(s32 index) const override;
	void setAttribute(s32 index, video::ITexture* texture) override;
	void addUserPointer(const c8* attributeName, void* userPointer, bool readOnly = false) override;
	// Takes non-const object pointers that have no closer overload. The type is lost on the way
	// in, so the reader must cast the result back to exactly the type that was stored.
	void setAttribute(const c8* attributeName, void* userPointer) override;
	void* getAttributeAsUserPointer(const c8* attributeName) const override;
	void* getAttributeAsUserPointer(s32 index) const override;
	void setAttribute(s32 index, void* userPointer) override;

private:
	// Const protects only the array of pointers, not the attributes behind them. The const getters
	// thus receive a modifiable attribute and must take care not to change it.
	IAttribute* getAttributeP(const c8* attributeName) const;
	//! Null when out of range.
	IAttribute* getAttributeP(s32 index) const;
	void addAttribute(IAttribute* attribute);
	void removeAttribute(s32 index);
	// TChar is deduced from the value pointer, so c8 and wchar_t text can share one body. The
	// definition has to be visible wherever the template is instantiated.
	template <class TChar>
	void setOrRemoveText(const c8* attributeName, const TChar* value);
	//! Adds one attribute from an element of the XML form; unknown tags add nothing.
	void readAttributeFromXML(const IXMLReader* reader);
	// The reader is const in both XML reading helpers, so they can call only its const methods,
	// while read receives the modifiable reader.
	void readStringWArrayFromXML(const IXMLReader* reader, const c8* attributeName);
	void writeAttributeToXML(IXMLWriter* writer, const IAttribute* attribute) const;

	// Raw pointers: the array does not release what its entries point to. Each path that drops an
	// entry has to release the attribute itself, and a pointer obtained from getAttributeP must
	// not be used after that.
	core::array<IAttribute*> Attributes;
	// Null when the list was made without a driver, which is the default, so check it before any
	// call through it.
	video::IVideoDriver* Driver;
};
} // namespace io
} // namespace zaz

#endif
