// XML writer: UTF-32 little-endian text with tab indentation and escaped text and attribute values.
#include "CXMLWriter.h"

#include <cwchar>

namespace zaz
{
namespace io
{
// The entry with a zero Character ends the table: escapeOf stops there, so new entries go before
// it. The apostrophe needs no entry because writeAttribute puts values in double quotes.
const XMLSpecialCharacters XMLWSChar[] = {
    {L'&', L"&amp;"}, {L'<', L"&lt;"}, {L'>', L"&gt;"}, {L'"', L"&quot;"}, {0, nullptr}};

namespace
{
const wchar_t* escapeOf(wchar_t c)
{
	for (const XMLSpecialCharacters* entry = XMLWSChar; entry->Character; ++entry)
		if (entry->Character == c)
			return entry->Symbol;
	return nullptr;
}
} // namespace

CXMLWriter::CXMLWriter(IWriteFile* file) : File(file)
{
	if (File)
		File->grab();
}

CXMLWriter::~CXMLWriter()
{
	if (File)
		File->drop();
}

void CXMLWriter::writeXMLHeader()
{
	if (!File)
		return;
	// Passed through writeRaw, the mark becomes the bytes FF FE 00 00, by which
	// CXMLReaderImpl::convertTextData recognises little-endian UTF-32.
	const wchar_t byteOrderMark = 0xFEFF;
	writeRaw(&byteOrderMark, 1);
	writeRaw(L"<?xml version=\"1.0\"?>");
	writeLineBreak();
	TextWrittenLast = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const wchar_t* attr1Name, const wchar_t* attr1Value,
                              const wchar_t* attr2Name, const wchar_t* attr2Value, const wchar_t* attr3Name,
                              const wchar_t* attr3Value, const wchar_t* attr4Name, const wchar_t* attr4Value,
                              const wchar_t* attr5Name, const wchar_t* attr5Value)
{
	if (!File || !name)
		return;
	writeOpeningStart(name);
	writeAttribute(attr1Name, attr1Value);
	writeAttribute(attr2Name, attr2Value);
	writeAttribute(attr3Name, attr3Value);
	writeAttribute(attr4Name, attr4Value);
	writeAttribute(attr5Name, attr5Value);
	writeOpeningEnd(empty);
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, core::array<core::stringw>& names,
                              core::array<core::stringw>& values)
{
	if (!File || !name)
		return;
	writeOpeningStart(name);
	// Names and values pair by index up to the shorter array; surplus entries are ignored.
	for (u32 i = 0; i < names.size() && i < values.size(); ++i)
		writeAttribute(names[i].c_str(), values[i].c_str());
	writeOpeningEnd(empty);
}

void CXMLWriter::writeComment(const wchar_t* comment)
{
	if (!File || !comment)
		return;
	writeRaw(L"<!--");
	// Escaped angle brackets keep the bracket count in CXMLReaderImpl::parseComment balanced.
	writeText(comment);
	writeRaw(L"-->");
}

void CXMLWriter::writeClosingTag(const wchar_t* name)
{
	if (!File || !name)
		return;
	// The depth drops first so that the tag lines up with its opening one: an element opened at
	// depth 1 raises Tabs to 2, and its closing tag is written at 1 again. After text no tabs are
	// written, since they would become part of the content.
	--Tabs;
	if (Tabs > 0 && !TextWrittenLast)
		writeIndentation();
	writeRaw(L"</");
	writeRaw(name);
	writeRaw(L">");
	TextWrittenLast = false;
}

void CXMLWriter::writeText(const wchar_t* text)
{
	if (!File || !text)
		return;
	// Strings grow by exactly what is appended: room for the whole escaped text is made once.
	u32 length = 0;
	// The first pass only measures: "a<b" counts 1 + 4 + 1 = 6, and the reserve adds one for the
	// terminator.
	for (const wchar_t* p = text; *p; ++p)
	{
		const wchar_t* symbol = escapeOf(*p);
		length += symbol ? static_cast<u32>(wcslen(symbol)) : 1;
	}
	core::stringw escaped;
	escaped.reserve(length + 1);
	for (const wchar_t* p = text; *p; ++p)
	{
		if (const wchar_t* symbol = escapeOf(*p))
			escaped.append(symbol);
		else
			escaped.append(*p);
	}
	writeRaw(escaped.c_str(), escaped.size());
	TextWrittenLast = true;
}

void CXMLWriter::writeLineBreak()
{
	if (!File)
		return;
	writeRaw(L"\r");
}

void CXMLWriter::writeIndentation()
{
	for (s32 i = 0; i < Tabs; ++i)
		writeRaw(L"\t");
}

void CXMLWriter::writeOpeningStart(const wchar_t* name)
{
	writeIndentation();
	writeRaw(L"<");
	writeRaw(name);
}

void CXMLWriter::writeAttribute(const wchar_t* name, const wchar_t* value)
{
	if (!name || !value)
		return;
	writeRaw(L" ");
	writeRaw(name);
	writeRaw(L"=\"");
	writeText(value);
	writeRaw(L"\"");
}

void CXMLWriter::writeOpeningEnd(bool empty)
{
	if (empty)
		writeRaw(L" />");
	else
	{
		writeRaw(L">");
		// Only a non-empty element deepens the indentation, so each one needs its own
		// writeClosingTag, and an empty one must get none.
		++Tabs;
	}
	// Attribute values pass through writeText, which sets the flag; without this reset the next
	// closing tag would lose its indentation.
	TextWrittenLast = false;
}

void CXMLWriter::writeRaw(const wchar_t* text, u32 length)
{
	if (!length)
		return;
	core::array<u8> bytes(length * 4);
	for (u32 i = 0; i < length; ++i)
	{
		const u32 unit = static_cast<u32>(text[i]);
		// Shifting puts the lowest byte first whatever the host's byte order: 'A' (0x41) is
		// written as 41 00 00 00.
		for (u32 b = 0; b < 4; ++b)
			bytes.push_back(static_cast<u8>(unit >> (8 * b)));
	}
	File->write(bytes.const_pointer(), bytes.size());
}

void CXMLWriter::writeRaw(const wchar_t* text)
{
	writeRaw(text, static_cast<u32>(wcslen(text)));
}
} // namespace io
} // namespace zaz
