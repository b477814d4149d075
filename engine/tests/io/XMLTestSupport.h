// Test support for the XML tests: readers over bytes in memory and a node-by-node transcript of a document.
#ifndef ZAZ_TESTS_XML_TEST_SUPPORT_H
#define ZAZ_TESTS_XML_TEST_SUPPORT_H

#include "IReadFile.h"
#include "IZazXMLReader.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace zaz
{
namespace test
{
//! A memory file holding a copy of bytes in a block of exactly their size.
inline io::IReadFile* memoryFile(const std::string& bytes)
{
	c8* block = new c8[bytes.size()];
	std::memcpy(block, bytes.data(), bytes.size());
	return io::createMemoryReadFile(block, static_cast<long>(bytes.size()), "memory.xml", true);
}

template <class T>
io::IZazXMLReader<T, IReferenceCounted>* createReader(io::IReadFile* file);

template <>
inline io::IXMLReaderUTF8* createReader<c8>(io::IReadFile* file)
{
	return io::createIXMLReaderUTF8(file);
}

template <>
inline io::IXMLReader* createReader<wchar_t>(io::IReadFile* file)
{
	return io::createIXMLReader(file);
}

//! A reader of character type T over bytes.
template <class T>
io::IZazXMLReader<T, IReferenceCounted>* readerOver(const std::string& bytes)
{
	io::IReadFile* file = memoryFile(bytes);
	io::IZazXMLReader<T, IReferenceCounted>* reader = createReader<T>(file);
	file->drop();
	return reader;
}

//! The text with every character outside printable ASCII written as \x{value} (8-bit characters as
//! their unsigned byte), so that both readers' texts compare as plain strings.
template <class T>
std::string visible(const T* text)
{
	if (!text)
		return "(null)";
	std::string out;
	for (; *text; ++text)
	{
		const unsigned long value = sizeof(T) == 1 ? static_cast<unsigned char>(*text)
		                                            : static_cast<unsigned long>(static_cast<u32>(*text));
		if (value >= 0x20 && value < 0x7F)
			out += static_cast<char>(value);
		else
		{
			char hex[16];
			snprintf(hex, sizeof(hex), "\\x{%lx}", value);
			out += hex;
		}
	}
	return out;
}

//! One line per node: "<name a=v>" (with "/" before '>' for an empty element), "</name>", "text:",
//! "comment:", "cdata:" or "other" followed by the node's text; at most limit nodes.
template <class T>
std::string transcript(io::IZazXMLReader<T, IReferenceCounted>& reader, int limit = 10000)
{
	std::string out;
	for (int n = 0; n < limit && reader.read(); ++n)
	{
		switch (reader.getNodeType())
		{
		case io::EXN_ELEMENT:
			out += "<" + visible(reader.getNodeName());
			for (int i = 0; i < reader.getAttributeCount(); ++i)
				out += " " + visible(reader.getAttributeName(i)) + "=" + visible(reader.getAttributeValue(i));
			out += reader.isEmptyElement() ? "/>" : ">";
			break;
		case io::EXN_ELEMENT_END:
			out += "</" + visible(reader.getNodeName()) + ">";
			break;
		case io::EXN_TEXT:
			out += "text:" + visible(reader.getNodeData());
			break;
		case io::EXN_COMMENT:
			out += "comment:" + visible(reader.getNodeData());
			break;
		case io::EXN_CDATA:
			out += "cdata:" + visible(reader.getNodeData());
			break;
		default:
			out += "other";
			break;
		}
		out += "\n";
	}
	return out;
}

//! The transcript of bytes read with characters of type T.
template <class T>
std::string transcriptOf(const std::string& bytes)
{
	io::IZazXMLReader<T, IReferenceCounted>* reader = readerOver<T>(bytes);
	const std::string out = transcript(*reader);
	reader->drop();
	return out;
}
} // namespace test
} // namespace zaz

#endif
