// Attribute list: lookup by name and index, the add, set and get operations of every kind, and its XML form.
#include "CAttributes.h"

#include "CBBoxAttribute.h"
#include "CBinaryAttribute.h"
#include "CBoolAttribute.h"
#include "CColorAttribute.h"
#include "CColorfAttribute.h"
#include "CEnumAttribute.h"
#include "CFloatAttribute.h"
#include "CIntAttribute.h"
#include "CLine2dAttribute.h"
#include "CLine3dAttribute.h"
#include "CMatrixAttribute.h"
#include "CPlaneAttribute.h"
#include "CPosition2DAttribute.h"
#include "CQuaternionAttribute.h"
#include "CRectAttribute.h"
#include "CStringAttribute.h"
#include "CStringWArrayAttribute.h"
#include "CTextureAttribute.h"
#include "CTriangleAttribute.h"
#include "CUserPointerAttribute.h"
#include "CVector3DAttribute.h"
#include "IVideoDriver.h"
#include "attributeText.h"

#include <cstring>

namespace zaz
{
namespace io
{
// Keeps an ordered list of reference-counted attributes, one class per kind of value, reached by
// name or by index. The add methods append without looking for the name, while the set methods by
// name change the first match or append a new attribute when there is none; null text removes
// instead. An existing attribute keeps its kind, because values go through its own setters and
// getters, whatever class it is. Getters give a fixed fallback when nothing is found, and setters
// by index then do nothing. The list owns one reference to each attribute and one to the driver,
// if given.
CAttributes::CAttributes(video::IVideoDriver* driver) : Driver(driver)
{
	if (Driver)
		Driver->grab();
}

CAttributes::~CAttributes()
{
	// The attributes go before the driver reference, since texture attributes were handed Driver
	// when they were made.
	clear();
	if (Driver)
		Driver->drop();
}

// ---- the list

u32 CAttributes::getAttributeCount() const
{
	return Attributes.size();
}

// Gives the first attribute of that name, or null. The pointer is borrowed from the list and may
// dangle once the attribute is removed or the list cleared, so the methods here use it at once and
// do not store it.
IAttribute* CAttributes::getAttributeP(const c8* attributeName) const
{
	const s32 index = findAttribute(attributeName);
	return index == -1 ? nullptr : Attributes[static_cast<u32>(index)];
}

IAttribute* CAttributes::getAttributeP(s32 index) const
{
	// The sign is tested before the cast to unsigned. Getters and setters by index rely on the
	// null from here to handle an index outside the list.
	if (index < 0 || static_cast<u32>(index) >= Attributes.size())
		return nullptr;
	return Attributes[static_cast<u32>(index)];
}

// Takes over the reference the caller got from new, so there is no grab here. Names are not
// compared: a second attribute of the same name is appended and stays reachable by index only, as
// long as the first one exists.
void CAttributes::addAttribute(IAttribute* attribute)
{
	Attributes.push_back(attribute);
}

// The index must be valid, as it is not checked here; setOrRemoveText passes one that
// findAttribute has just returned. Later attributes move down by one, so indices a caller
// remembers from before the call no longer fit.
void CAttributes::removeAttribute(s32 index)
{
	// Dropped before the erase, because the array holds plain pointers and the erase would lose
	// the only one the list has.
	Attributes[static_cast<u32>(index)]->drop();
	Attributes.erase(static_cast<u32>(index));
}

// The text belongs to the attribute's Name, so it must be copied if it is needed after the
// attribute is gone. Null means the index is outside the list.
const c8* CAttributes::getAttributeName(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->Name.c_str() : nullptr;
}

// EAT_UNKNOWN stands for a missing name, which lets a caller test for presence and kind in one
// call.
E_ATTRIBUTE_TYPE CAttributes::getAttributeType(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getType() : EAT_UNKNOWN;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getType() : EAT_UNKNOWN;
}

// A missing name gives the literal text "unknown" and not null, so the result can be printed
// without a check.
const wchar_t* CAttributes::getAttributeTypeString(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getTypeString() : L"unknown";
}

const wchar_t* CAttributes::getAttributeTypeString(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getTypeString() : L"unknown";
}

// The way to tell a missing attribute from one that holds the fallback value, which the getters
// cannot show: getAttributeAsInt, for one, gives 0 in both cases.
bool CAttributes::existsAttribute(const c8* attributeName) const
{
	return findAttribute(attributeName) != -1;
}

s32 CAttributes::findAttribute(const c8* attributeName) const
{
	// A null name matches nothing, so getters given one return their fallback.
	if (!attributeName)
		return -1;
	// Searches from the front, so among duplicates the oldest wins, and the cost grows with the
	// list. Code that visits all attributes is cheaper by index.
	for (u32 i = 0; i < Attributes.size(); ++i)
		if (Attributes[i]->Name == attributeName)
			return static_cast<s32>(i);
	return -1;
}

void CAttributes::clear()
{
	// Each reference is released by hand first, as emptying an array of plain pointers would not
	// do it.
	for (u32 i = 0; i < Attributes.size(); ++i)
		Attributes[i]->drop();
	Attributes.clear();
}

// ---- text

//! A null text removes the attribute of that name; a missing name gets a string attribute of the
//! text's width.
template <class TChar>
void CAttributes::setOrRemoveText(const c8* attributeName, const TChar* value)
{
	// The index is kept instead of the pointer, because removeAttribute needs it.
	const s32 index = findAttribute(attributeName);
	if (index == -1)
	{
		// A null text for a name that does not exist leaves the list as it is.
		if (value)
			addString(attributeName, value);
	}
	else if (value)
		Attributes[static_cast<u32>(index)]->setString(value);
	else
		removeAttribute(index);
}

// Appends even when the name is taken; setAttribute is the call that replaces a value.
void CAttributes::addString(const c8* attributeName, const c8* value, bool readOnly)
{
	addAttribute(new CStringAttribute(attributeName, value, readOnly));
}

// Null removes the attribute here, unlike in the overload that takes an index, so a caller looping
// over indices should expect the list to shrink by one.
void CAttributes::setAttribute(const c8* attributeName, const c8* value)
{
	setOrRemoveText(attributeName, value);
}

// Works on an attribute of whatever kind, through its getString. An empty result may mean a
// missing name or an empty text.
core::stringc CAttributes::getAttributeAsString(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getString() : core::stringc();
}

void CAttributes::getAttributeAsString(const c8* attributeName, c8* target, u32 targetSize) const
{
	// The temporary string lives until the end of this statement, so its characters stay valid
	// while copyBounded reads them.
	copyBounded(getAttributeAsString(attributeName).c_str(), target, targetSize);
}

core::stringc CAttributes::getAttributeAsString(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getString() : core::stringc();
}

// Removes nothing: a null value is passed on to the attribute's setString, and the indices stay as
// they were.
void CAttributes::setAttribute(s32 index, const c8* value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setString(value);
}

void CAttributes::addString(const c8* attributeName, const wchar_t* value, bool readOnly)
{
	addAttribute(new CStringAttribute(attributeName, value, readOnly));
}

// Shares setOrRemoveText with the narrow version; the character type picks the matching addString
// and setString overloads, so a new attribute is created straight from the wide text.
void CAttributes::setAttribute(const c8* attributeName, const wchar_t* value)
{
	setOrRemoveText(attributeName, value);
}

// The wide counterpart of getAttributeAsString, using getStringW so that the text does not pass
// through a narrow string here.
core::stringw CAttributes::getAttributeAsStringW(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getStringW() : core::stringw();
}

// The buffer is filled even when the name is missing: copyBounded then gets an empty string as its
// source.
void CAttributes::getAttributeAsStringW(const c8* attributeName, wchar_t* target, u32 targetSize) const
{
	copyBounded(getAttributeAsStringW(attributeName).c_str(), target, targetSize);
}

core::stringw CAttributes::getAttributeAsStringW(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getStringW() : core::stringw();
}

void CAttributes::setAttribute(s32 index, const wchar_t* value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setString(value);
}

// ---- binary data

void CAttributes::addBinary(const c8* attributeName, const void* data, s32 dataSizeInBytes, bool readOnly)
{
	addAttribute(new CBinaryAttribute(attributeName, data, dataSizeInBytes, readOnly));
}

// The size travels with the pointer because the data is untyped. When the name exists, its
// attribute gets the bytes through setBinary, even if it was added as another kind.
void CAttributes::setAttribute(const c8* attributeName, const void* data, s32 dataSizeInBytes)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setBinary(data, dataSizeInBytes);
	else
		addBinary(attributeName, data, dataSizeInBytes);
}

// With a missing name outData is not touched and nothing is reported, so the caller should fill
// the buffer with a default beforehand or ask existsAttribute.
void CAttributes::getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const
{
	if (const IAttribute* attribute = getAttributeP(attributeName))
		attribute->getBinary(outData, maxSizeInBytes);
}

// An index outside the list likewise leaves outData unwritten.
void CAttributes::getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const
{
	if (const IAttribute* attribute = getAttributeP(index))
		attribute->getBinary(outData, maxSizeInBytes);
}

void CAttributes::setAttribute(s32 index, const void* data, s32 dataSizeInBytes)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setBinary(data, dataSizeInBytes);
}

// ---- enumeration

namespace
{
//! Index of the attribute's enumeration text in literals, compared exactly; -1 when there is none.
s32 indexInLiterals(const IAttribute* attribute, const c8* const* literals)
{
	// The attribute may be null, so callers can pass the result of getAttributeP directly. An
	// attribute whose getEnum gives null also ends here.
	if (!attribute || !literals || !attribute->getEnum())
		return -1;
	const c8* text = attribute->getEnum();
	// The list has to end with a null pointer, the only thing that stops the loop. With { "a",
	// "b", nullptr } the text "b" gives 1 and "c" gives -1.
	for (s32 i = 0; literals[i]; ++i)
		if (std::strcmp(literals[i], text) == 0)
			return i;
	return -1;
}

void copyLiterals(const IAttribute* attribute, core::array<core::stringc>& outLiterals)
{
	// The type test is what makes the static_cast valid, since only EAT_ENUM attributes are taken
	// to be CEnumAttribute. In other cases outLiterals keeps its earlier content and is not
	// emptied.
	if (attribute && attribute->getType() == EAT_ENUM)
		outLiterals = static_cast<const CEnumAttribute*>(attribute)->getLiterals();
}
} // namespace

void CAttributes::addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals,
                          bool readOnly)
{
	addAttribute(new CEnumAttribute(attributeName, enumValue, enumerationLiterals, readOnly));
}

// Creates the attribute through the text overload first and then lets setInt select the value, so
// the number is interpreted by the enumeration attribute itself.
void CAttributes::addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals, bool readOnly)
{
	addEnum(attributeName, "", enumerationLiterals, readOnly);
	// The attribute just appended is the last one. A lookup by name could hit an older attribute
	// with the same name instead.
	Attributes.getLast()->setInt(enumValue);
}

// Text and literals are replaced together on an existing attribute, so the value and the list it
// is chosen from stay paired.
void CAttributes::setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setEnum(enumValue, enumerationLiterals);
	else
		addEnum(attributeName, enumValue, enumerationLiterals);
}

// Returns the attribute's own text, or null for a missing name. It is a borrowed pointer, to be
// copied if it must outlive the attribute.
const c8* CAttributes::getAttributeAsEnumeration(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getEnum() : nullptr;
}

// The number is a position in the caller's list, not in the literals stored with the attribute.
// The text "b" gives 1 for { "a", "b" } but 0 for { "b", "a" }, which lets a caller reorder its
// enumeration without breaking stored texts.
s32 CAttributes::getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiterals) const
{
	return indexInLiterals(getAttributeP(attributeName), enumerationLiterals);
}

s32 CAttributes::getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiterals) const
{
	return indexInLiterals(getAttributeP(index), enumerationLiterals);
}

const c8* CAttributes::getAttributeAsEnumeration(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getEnum() : nullptr;
}

// Fills outLiterals for enumeration attributes only; a caller that reuses one array for several
// names should clear it in between.
void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName,
                                                               core::array<core::stringc>& outLiterals) const
{
	copyLiterals(getAttributeP(attributeName), outLiterals);
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(s32 index,
                                                               core::array<core::stringc>& outLiterals) const
{
	copyLiterals(getAttributeP(index), outLiterals);
}

void CAttributes::setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setEnum(enumValue, enumerationLiterals);
}

// ---- int

void CAttributes::addInt(const c8* attributeName, s32 value, bool readOnly)
{
	addAttribute(new CIntAttribute(attributeName, value, readOnly));
}

// An attribute already there is changed through its setInt and keeps its kind, so setting an int
// on a bool attribute leaves a bool attribute. A CIntAttribute is created only for a new name.
void CAttributes::setAttribute(const c8* attributeName, s32 value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setInt(value);
	else
		addInt(attributeName, value);
}

// Missing reads as 0. storedCount depends on this: a GUI file without the count is treated as a
// list with no entries.
s32 CAttributes::getAttributeAsInt(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getInt() : 0;
}

s32 CAttributes::getAttributeAsInt(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getInt() : 0;
}

// An index outside the list is ignored and nothing is appended, since there would be no name to
// give a new attribute.
void CAttributes::setAttribute(s32 index, s32 value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setInt(value);
}

// ---- float

void CAttributes::addFloat(const c8* attributeName, f32 value, bool readOnly)
{
	addAttribute(new CFloatAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, f32 value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setFloat(value);
	else
		addFloat(attributeName, value);
}

// Asks the attribute for a float whatever its kind, so a value added as an int can be read here
// through that class's getFloat.
f32 CAttributes::getAttributeAsFloat(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getFloat() : 0.f;
}

f32 CAttributes::getAttributeAsFloat(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getFloat() : 0.f;
}

void CAttributes::setAttribute(s32 index, f32 value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setFloat(value);
}

// ---- array

void CAttributes::addArray(const c8* attributeName, const core::array<core::stringw>& value, bool readOnly)
{
	addAttribute(new CStringWArrayAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, const core::array<core::stringw>& value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setArray(value);
	else
		addArray(attributeName, value);
}

// The array is returned by value. Changes to the result do not reach the attribute and have to be
// written back with setAttribute.
core::array<core::stringw> CAttributes::getAttributeAsArray(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getArray() : core::array<core::stringw>();
}

core::array<core::stringw> CAttributes::getAttributeAsArray(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getArray() : core::array<core::stringw>();
}

void CAttributes::setAttribute(s32 index, const core::array<core::stringw>& value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setArray(value);
}

// ---- bool

void CAttributes::addBool(const c8* attributeName, bool value, bool readOnly)
{
	addAttribute(new CBoolAttribute(attributeName, value, readOnly));
}

// A pointer to const of a type with no overload of its own converts to bool in C++, not to void*,
// so such an argument would end up here as true or false.
void CAttributes::setAttribute(const c8* attributeName, bool value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setBool(value);
	else
		addBool(attributeName, value);
}

// False for a missing name. A setting that should be on by default needs an existsAttribute test
// first, or its absence will read as off.
bool CAttributes::getAttributeAsBool(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getBool() : false;
}

bool CAttributes::getAttributeAsBool(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getBool() : false;
}

void CAttributes::setAttribute(s32 index, bool value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setBool(value);
}

// ---- color

void CAttributes::addColor(const c8* attributeName, video::SColor value, bool readOnly)
{
	addAttribute(new CColorAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, video::SColor value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setColor(value);
	else
		addColor(attributeName, value);
}

// The fallback has all four channels at 0, alpha included, so a missing colour is fully
// transparent and not opaque black.
video::SColor CAttributes::getAttributeAsColor(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getColor() : video::SColor(0, 0, 0, 0);
}

video::SColor CAttributes::getAttributeAsColor(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getColor() : video::SColor(0, 0, 0, 0);
}

void CAttributes::setAttribute(s32 index, video::SColor value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setColor(value);
}

// ---- colorf

void CAttributes::addColorf(const c8* attributeName, video::SColorf value, bool readOnly)
{
	addAttribute(new CColorfAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, video::SColorf value)
{
	// Calls the SColorf overload of setColor. Both colour types share that method name, so either
	// can be stored in an attribute created for the other.
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setColor(value);
	else
		addColorf(attributeName, value);
}

// The fallback's last component is 1, while getAttributeAsColor falls back to four zeros. For a
// missing name the two getters therefore do not give equivalent colours.
video::SColorf CAttributes::getAttributeAsColorf(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getColorf() : video::SColorf(0.f, 0.f, 0.f, 1.f);
}

video::SColorf CAttributes::getAttributeAsColorf(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getColorf() : video::SColorf(0.f, 0.f, 0.f, 1.f);
}

void CAttributes::setAttribute(s32 index, video::SColorf value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setColor(value);
}

// ---- vector3d

void CAttributes::addVector3d(const c8* attributeName, core::vector3df value, bool readOnly)
{
	addAttribute(new CVector3DAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, core::vector3df value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setVector(value);
	else
		addVector3d(attributeName, value);
}

// Falls back to a default-constructed vector, so a scale or another value that needs a different
// default has to be guarded with existsAttribute.
core::vector3df CAttributes::getAttributeAsVector3d(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getVector() : core::vector3df();
}

core::vector3df CAttributes::getAttributeAsVector3d(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getVector() : core::vector3df();
}

void CAttributes::setAttribute(s32 index, core::vector3df value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setVector(value);
}

// ---- position2d

void CAttributes::addPosition2d(const c8* attributeName, core::position2di value, bool readOnly)
{
	addAttribute(new CPosition2DAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, core::position2di value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setPosition(value);
	else
		addPosition2d(attributeName, value);
}

// Gives the coordinates as the attribute holds them, without limiting them. GUI code reads through
// readBoundedPosition, which calls this and then clamps both values to the range of
// MAX_GUI_COORDINATE.
core::position2di CAttributes::getAttributeAsPosition2d(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getPosition() : core::position2di();
}

core::position2di CAttributes::getAttributeAsPosition2d(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getPosition() : core::position2di();
}

void CAttributes::setAttribute(s32 index, core::position2di value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setPosition(value);
}

// ---- rect

void CAttributes::addRect(const c8* attributeName, core::recti value, bool readOnly)
{
	addAttribute(new CRectAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, core::recti value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setRect(value);
	else
		addRect(attributeName, value);
}

// No corner is clamped or reordered here; readBoundedRect builds on this getter and bounds each of
// the four values.
core::recti CAttributes::getAttributeAsRect(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getRect() : core::recti();
}

core::recti CAttributes::getAttributeAsRect(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getRect() : core::recti();
}

void CAttributes::setAttribute(s32 index, core::recti value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setRect(value);
}

// ---- matrix

void CAttributes::addMatrix(const c8* attributeName, const core::matrix4& value, bool readOnly)
{
	addAttribute(new CMatrixAttribute(attributeName, value, readOnly));
}

// Matrices are taken by reference and not by value like the smaller types, but the overload
// follows the same rule: update the first match, else append.
void CAttributes::setAttribute(const c8* attributeName, const core::matrix4& value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setMatrix(value);
	else
		addMatrix(attributeName, value);
}

// Returns a copy, so multiplying or editing the result leaves the list unchanged.
core::matrix4 CAttributes::getAttributeAsMatrix(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getMatrix() : core::matrix4();
}

core::matrix4 CAttributes::getAttributeAsMatrix(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getMatrix() : core::matrix4();
}

void CAttributes::setAttribute(s32 index, const core::matrix4& value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setMatrix(value);
}

// ---- quaternion

void CAttributes::addQuaternion(const c8* attributeName, core::quaternion value, bool readOnly)
{
	addAttribute(new CQuaternionAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, core::quaternion value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setQuaternion(value);
	else
		addQuaternion(attributeName, value);
}

// The fallback is spelled out as 0, 1, 0, 0 and is the same in the index version. Code that
// expects another rotation for a missing name must test for the name first.
core::quaternion CAttributes::getAttributeAsQuaternion(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getQuaternion() : core::quaternion(0.f, 1.f, 0.f, 0.f);
}

core::quaternion CAttributes::getAttributeAsQuaternion(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getQuaternion() : core::quaternion(0.f, 1.f, 0.f, 0.f);
}

void CAttributes::setAttribute(s32 index, core::quaternion value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setQuaternion(value);
}

// ---- box3d

void CAttributes::addBox3d(const c8* attributeName, core::aabbox3df value, bool readOnly)
{
	addAttribute(new CBBoxAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, core::aabbox3df value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setBBox(value);
	else
		addBox3d(attributeName, value);
}

// A missing box comes back with both corners at the origin, so it has no extent but does contain
// that point; merging it into another box can stretch that one to the origin.
core::aabbox3df CAttributes::getAttributeAsBox3d(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getBBox() : core::aabbox3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
}

core::aabbox3df CAttributes::getAttributeAsBox3d(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getBBox() : core::aabbox3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
}

void CAttributes::setAttribute(s32 index, core::aabbox3df value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setBBox(value);
}

// ---- plane3d

void CAttributes::addPlane3d(const c8* attributeName, core::plane3df value, bool readOnly)
{
	addAttribute(new CPlaneAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, core::plane3df value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setPlane(value);
	else
		addPlane3d(attributeName, value);
}

// The fallback has a normal of length 1 along Y and distance 0. It is a usable plane through the
// origin, whereas an all-zero normal would define none.
core::plane3df CAttributes::getAttributeAsPlane3d(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getPlane() : core::plane3df(core::vector3df(0.f, 1.f, 0.f), 0.f);
}

core::plane3df CAttributes::getAttributeAsPlane3d(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getPlane() : core::plane3df(core::vector3df(0.f, 1.f, 0.f), 0.f);
}

void CAttributes::setAttribute(s32 index, core::plane3df value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setPlane(value);
}

// ---- triangle3d

void CAttributes::addTriangle3d(const c8* attributeName, core::triangle3df value, bool readOnly)
{
	addAttribute(new CTriangleAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, core::triangle3df value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setTriangle(value);
	else
		addTriangle3d(attributeName, value);
}

// Falls back to a default-constructed triangle, so a result without area may simply mean that the
// name was missing.
core::triangle3df CAttributes::getAttributeAsTriangle3d(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getTriangle() : core::triangle3df();
}

core::triangle3df CAttributes::getAttributeAsTriangle3d(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getTriangle() : core::triangle3df();
}

void CAttributes::setAttribute(s32 index, core::triangle3df value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setTriangle(value);
}

// ---- line2d

void CAttributes::addLine2d(const c8* attributeName, core::line2df value, bool readOnly)
{
	addAttribute(new CLine2dAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, core::line2df value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setLine2d(value);
	else
		addLine2d(attributeName, value);
}

// Both ends of the fallback lie at the origin. A length of 0 therefore has to be expected before
// dividing by it or normalising the direction.
core::line2df CAttributes::getAttributeAsLine2d(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getLine2d() : core::line2df(0.f, 0.f, 0.f, 0.f);
}

core::line2df CAttributes::getAttributeAsLine2d(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getLine2d() : core::line2df(0.f, 0.f, 0.f, 0.f);
}

void CAttributes::setAttribute(s32 index, core::line2df value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setLine2d(value);
}

// ---- line3d

void CAttributes::addLine3d(const c8* attributeName, core::line3df value, bool readOnly)
{
	addAttribute(new CLine3dAttribute(attributeName, value, readOnly));
}

void CAttributes::setAttribute(const c8* attributeName, core::line3df value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setLine3d(value);
	else
		addLine3d(attributeName, value);
}

// As with the 2D line, a missing name gives a line of length 0 at the origin, here from six zeros.
core::line3df CAttributes::getAttributeAsLine3d(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getLine3d() : core::line3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
}

core::line3df CAttributes::getAttributeAsLine3d(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getLine3d() : core::line3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
}

void CAttributes::setAttribute(s32 index, core::line3df value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setLine3d(value);
}

// ---- texture

void CAttributes::addTexture(const c8* attributeName, video::ITexture* value, bool readOnly)
{
	// Texture attributes are the only ones created with Driver, which is null when the list was
	// made without a driver.
	addAttribute(new CTextureAttribute(attributeName, value, Driver, readOnly));
}

// Null does not remove the attribute, unlike null text: it is handed to setTexture, or stored in a
// new attribute if the name is free.
void CAttributes::setAttribute(const c8* attributeName, video::ITexture* value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setTexture(value);
	else
		addTexture(attributeName, value);
}

// No reference is taken for the caller here, so one that keeps the texture beyond the life of the
// attribute should grab it. Null can mean a missing name or an attribute without a texture.
video::ITexture* CAttributes::getAttributeAsTexture(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getTexture() : nullptr;
}

video::ITexture* CAttributes::getAttributeAsTexture(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getTexture() : nullptr;
}

void CAttributes::setAttribute(s32 index, video::ITexture* value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setTexture(value);
}

// ---- userPointer

void CAttributes::addUserPointer(const c8* attributeName, void* value, bool readOnly)
{
	// Only the address is handed on. This list neither grabs nor frees what it points to, so the
	// owner has to keep the object alive for as long as it may be read back.
	addAttribute(new CUserPointerAttribute(attributeName, value, readOnly));
}

// In C++ a pointer to a non-const object converts to void* in preference to bool, so object
// pointers without a closer overload arrive here. A null value is stored and removes nothing.
void CAttributes::setAttribute(const c8* attributeName, void* value)
{
	if (IAttribute* attribute = getAttributeP(attributeName))
		attribute->setUserPointer(value);
	else
		addUserPointer(attributeName, value);
}

// The type is lost in storage, so the caller must cast back to exactly the pointer type that was
// put in. A stored null looks the same as a missing name.
void* CAttributes::getAttributeAsUserPointer(const c8* attributeName) const
{
	const IAttribute* attribute = getAttributeP(attributeName);
	return attribute ? attribute->getUserPointer() : nullptr;
}

void* CAttributes::getAttributeAsUserPointer(s32 index) const
{
	const IAttribute* attribute = getAttributeP(index);
	return attribute ? attribute->getUserPointer() : nullptr;
}

void CAttributes::setAttribute(s32 index, void* value)
{
	if (IAttribute* attribute = getAttributeP(index))
		attribute->setUserPointer(value);
}
} // namespace io
} // namespace zaz
