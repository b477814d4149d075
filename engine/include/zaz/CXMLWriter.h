// zaz::io::CXMLWriter: the XML writer over an engine write file.
#ifndef ZAZ_C_XML_WRITER_H
#define ZAZ_C_XML_WRITER_H

#include "IWriteFile.h"
#include "IXMLWriter.h"

namespace zaz
{
namespace io
{
//! A character and the entity that replaces it in text; the table ends with character 0.
struct XMLSpecialCharacters
{
	wchar_t Character;
	const wchar_t* Symbol;
};
extern const XMLSpecialCharacters XMLWSChar[];

class CXMLWriter : public IXMLWriter
{
public:
	//! Grabs file; a null file gives a writer that writes nothing.
	explicit CXMLWriter(IWriteFile* file);
	~CXMLWriter() override;

	void writeXMLHeader() override;
	void writeElement(const wchar_t* name, bool empty = false, const wchar_t* attr1Name = nullptr,
	                  const wchar_t* attr1Value = nullptr, const wchar_t* attr2Name = nullptr,
	                  const wchar_t* attr2Value = nullptr, const wchar_t* attr3Name = nullptr,
	                  const wchar_t* attr3Value = nullptr, const wchar_t* attr4Name = nullptr,
	                  const wchar_t* attr4Value = nullptr, const wchar_t* attr5Name = nullptr,
	                  const wchar_t* attr5Value = nullptr) override;
	void writeElement(const wchar_t* name, bool empty, core::array<core::stringw>& names,
	                  core::array<core::stringw>& values) override;
	void writeComment(const wchar_t* comment) override;
	void writeClosingTag(const wchar_t* name) override;
	void writeText(const wchar_t* text) override;
	void writeLineBreak() override;

private:
	void writeIndentation();
	void writeOpeningStart(const wchar_t* name);
	void writeAttribute(const wchar_t* name, const wchar_t* value);
	void writeOpeningEnd(bool empty);
	//! Writes the characters as 32-bit little-endian units, whatever the host's order.
	void writeRaw(const wchar_t* text, u32 length);
	void writeRaw(const wchar_t* text);

	IWriteFile* File;
	s32 Tabs = 0;
	bool TextWrittenLast = false;
};
} // namespace io
} // namespace zaz

#endif
