// Attribute list: reading it from and writing it to its XML form, one element per attribute.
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
#include "CVector3DAttribute.h"
#include "osPrinter.h"

#include <vector>

namespace zaz
{
namespace io
{
namespace
{
const wchar_t* const DefaultListElementName = L"attributes";

typedef IAttribute* (*AttributeMaker)(const c8* name, video::IVideoDriver* driver);

//! An XML tag and the attribute it makes, with a neutral value that the element's "value" text then
//! replaces. "stringwarray" is read apart; "userPointer", "floatlist" and "intlist" are never read.
struct SAttributeTag
{
	const wchar_t* Tag;
	AttributeMaker Make;
};

const SAttributeTag AttributeTags[] = {
    {L"enum", [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CEnumAttribute(n, nullptr, nullptr); }},
    {L"color",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CColorAttribute(n, video::SColor()); }},
    {L"colorf",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CColorfAttribute(n, video::SColorf()); }},
    {L"float", [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CFloatAttribute(n, 0.f); }},
    {L"int", [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CIntAttribute(n, 0); }},
    {L"bool", [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CBoolAttribute(n, false); }},
    // Intended: lost data: a string read from XML was narrow and kept only the low byte of each character, so a
    // text written from a wide string came back cut; it is read wide, and its 8-bit getters narrow as before.
    {L"string", [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CStringAttribute(n, L""); }},
    {L"texture",
     [](const c8* n, video::IVideoDriver* d) -> IAttribute* { return new CTextureAttribute(n, nullptr, d); }},
    {L"vector3d",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CVector3DAttribute(n, core::vector3df()); }},
    {L"position",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CPosition2DAttribute(n, core::position2di()); }},
    {L"rect", [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CRectAttribute(n, core::recti()); }},
    {L"matrix",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CMatrixAttribute(n, core::matrix4()); }},
    {L"quaternion",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CQuaternionAttribute(n, core::quaternion()); }},
    {L"box3d",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CBBoxAttribute(n, core::aabbox3df()); }},
    {L"plane",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CPlaneAttribute(n, core::plane3df()); }},
    {L"triangle",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CTriangleAttribute(n, core::triangle3df()); }},
    {L"line2d",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CLine2dAttribute(n, core::line2df()); }},
    {L"line3d",
     [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CLine3dAttribute(n, core::line3df()); }},
    {L"binary", [](const c8* n, video::IVideoDriver*) -> IAttribute* { return new CBinaryAttribute(n, nullptr, 0); }},
};

//! n for an XML attribute named "value" followed by n in plain decimal (no sign, no leading zero);
//! -1 for any other name.
s32 stringIndexOf(const wchar_t* name)
{
	static const wchar_t prefix[] = L"value";
	for (u32 i = 0; prefix[i]; ++i, ++name)
		if (*name != prefix[i])
			return -1;
	if (!*name || (name[0] == L'0' && name[1]))
		return -1;
	s64 index = 0;
	for (; *name; ++name)
	{
		if (*name < L'0' || *name > L'9' || index > INT32_MAX / 10)
			return -1;
		index = index * 10 + (*name - L'0');
	}
	return index > INT32_MAX ? -1 : static_cast<s32>(index);
}
} // namespace

bool CAttributes::read(IXMLReader* reader, bool readCurrentElementOnly, const wchar_t* elementName)
{
	if (!reader)
		return false;
	clear();
	const core::stringw listName(elementName ? elementName : DefaultListElementName);
	if (readCurrentElementOnly && (!reader->getNodeName() || listName != reader->getNodeName()))
		return false;

	while (reader->read())
	{
		if (reader->getNodeType() == EXN_ELEMENT)
			readAttributeFromXML(reader);
		else if (reader->getNodeType() == EXN_ELEMENT_END && listName == reader->getNodeName())
			return true;
	}
	return true;
}

void CAttributes::readAttributeFromXML(const IXMLReader* reader)
{
	const core::stringw tag(reader->getNodeName());
	const core::stringc name(reader->getAttributeValue(L"name"));
	if (tag == L"stringwarray")
	{
		readStringWArrayFromXML(reader, name.c_str());
		return;
	}
	for (const SAttributeTag& entry : AttributeTags)
	{
		if (tag == entry.Tag)
		{
			IAttribute* attribute = entry.Make(name.c_str(), Driver);
			attribute->setString(reader->getAttributeValue(L"value"));
			addAttribute(attribute);
			return;
		}
	}
}

//! The strings are the XML attributes value0, value1, ...; a missing one is empty. One pass over the
//! element's attributes places them.
// Intended: unsafe input: a hostile "count" made the array take unbounded memory; a count above the element's
// attributes is cut to their number.
void CAttributes::readStringWArrayFromXML(const IXMLReader* reader, const c8* attributeName)
{
	const s32 present = reader->getAttributeCount();
	s32 count = reader->getAttributeValueAsInt(L"count");
	if (count < 0)
		count = 0;
	if (count > present)
	{
		os::Printer::log("XML string array has fewer values than its count, count cut", attributeName,
		                 ELL_WARNING);
		count = present;
	}

	core::array<core::stringw> strings(static_cast<u32>(count));
	strings.set_used(static_cast<u32>(count));
	std::vector<bool> placed(static_cast<size_t>(count), false);
	for (s32 i = 0; i < present; ++i)
	{
		const s32 n = stringIndexOf(reader->getAttributeName(i));
		if (n >= 0 && n < count && !placed[static_cast<size_t>(n)])
		{
			strings[static_cast<u32>(n)] = reader->getAttributeValue(i);
			placed[static_cast<size_t>(n)] = true;
		}
	}
	addAttribute(new CStringWArrayAttribute(attributeName, strings));
}

bool CAttributes::write(IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName)
{
	if (!writer)
		return false;
	if (writeXMLHeader)
		writer->writeXMLHeader();
	const wchar_t* listName = elementName ? elementName : DefaultListElementName;
	writer->writeElement(listName, false);
	writer->writeLineBreak();
	for (u32 i = 0; i < Attributes.size(); ++i)
	{
		writeAttributeToXML(writer, Attributes[i]);
		writer->writeLineBreak();
	}
	writer->writeClosingTag(listName);
	writer->writeLineBreak();
	return true;
}

void CAttributes::writeAttributeToXML(IXMLWriter* writer, const IAttribute* attribute) const
{
	const core::stringw name(attribute->Name.c_str());
	if (attribute->getType() != EAT_STRINGWARRAY)
	{
		writer->writeElement(attribute->getTypeString(), true, L"name", name.c_str(), L"value",
		                     attribute->getStringW().c_str());
		return;
	}
	const core::array<core::stringw> strings = attribute->getArray();
	core::array<core::stringw> names;
	core::array<core::stringw> values;
	names.push_back(core::stringw(L"name"));
	values.push_back(name);
	names.push_back(core::stringw(L"count"));
	values.push_back(core::stringw(static_cast<s32>(strings.size())));
	for (u32 n = 0; n < strings.size(); ++n)
	{
		core::stringw valueName(L"value");
		valueName += static_cast<s32>(n);
		names.push_back(valueName);
		values.push_back(strings[n]);
	}
	writer->writeElement(attribute->getTypeString(), true, names, values);
}
} // namespace io
} // namespace zaz
