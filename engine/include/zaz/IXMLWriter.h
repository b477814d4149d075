// zaz::io::IXMLWriter: streams XML text as UTF-32 little-endian into a write file.
#ifndef ZAZ_I_XML_WRITER_H
#define ZAZ_I_XML_WRITER_H

#include "IReferenceCounted.h"
#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
//! Writes each character as one 32-bit unit. It keeps no stack of open elements and checks no
//! nesting; callers put writeLineBreak between elements. Null names and texts write nothing.
class IXMLWriter : public virtual IReferenceCounted
{
public:
	//! The mark 0xFEFF, the declaration <?xml version="1.0"?> and a line break.
	virtual void writeXMLHeader() = 0;

	//! An opening tag (indentation depth raised) or, with empty, an empty element " />", indented by
	//! one tab per level. Pairs with a null name or value are left out; values are escaped.
	virtual void writeElement(const wchar_t* name, bool empty = false, const wchar_t* attr1Name = nullptr,
	                          const wchar_t* attr1Value = nullptr, const wchar_t* attr2Name = nullptr,
	                          const wchar_t* attr2Value = nullptr, const wchar_t* attr3Name = nullptr,
	                          const wchar_t* attr3Value = nullptr, const wchar_t* attr4Name = nullptr,
	                          const wchar_t* attr4Value = nullptr, const wchar_t* attr5Name = nullptr,
	                          const wchar_t* attr5Value = nullptr) = 0;

	//! The same with attributes from two parallel arrays, as many as the shorter one holds.
	virtual void writeElement(const wchar_t* name, bool empty, core::array<core::stringw>& names,
	                          core::array<core::stringw>& values) = 0;

	//! "<!--", the escaped comment, "-->", without indentation.
	virtual void writeComment(const wchar_t* comment) = 0;

	//! An end tag; indented only when no text was written since the last tag.
	virtual void writeClosingTag(const wchar_t* name) = 0;

	//! The text with &, <, > and the double quote escaped (the apostrophe is written as it is).
	virtual void writeText(const wchar_t* text) = 0;

	//! One carriage return.
	virtual void writeLineBreak() = 0;
};
} // namespace io
} // namespace zaz

#endif
