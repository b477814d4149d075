// The XML writer: exact UTF-32 output, indentation and escapes, and output that python3's XML parser
// and xmllint accept with the values given back.
#include "CFileSystem.h"
#include "CXMLWriter.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace io
{
namespace
{
//! A write file that keeps what is written in memory.
class BufferWriteFile : public IWriteFile
{
public:
	s32 write(const void* buffer, u32 size) override
	{
		// The explicit length matters: an ASCII character written as four bytes carries three zero
		// bytes, and a plain C-string append would stop at the first.
		Bytes.append(static_cast<const char*>(buffer), size);
		return static_cast<s32>(size);
	}
	bool seek(long, bool) override { return false; }
	long getPos() const override { return static_cast<long>(Bytes.size()); }
	const c8* getFileName() const override { return "buffer"; }

	//! The written units as characters; a length that is not a multiple of 4 is reported as a failure.
	std::wstring text() const
	{
		EXPECT_EQ(Bytes.size() % 4, 0u);
		std::wstring out;
		for (size_t i = 0; i + 3 < Bytes.size(); i += 4)
		{
			// The units are little-endian, so the loop shifts in byte 3 first and byte 0 last: FF
			// FE 00 00 becomes 0xFEFF. Going through u8 stops a byte such as FF from being
			// sign-extended over the higher bits.
			u32 unit = 0;
			for (int b = 3; b >= 0; --b)
				unit = unit << 8 | static_cast<u8>(Bytes[i + static_cast<size_t>(b)]);
			out += static_cast<wchar_t>(unit);
		}
		return out;
	}

	std::string Bytes;
};

class XMLWriterTest : public testing::Test
{
protected:
	// The initialisers run in declaration order, so File exists before Writer is built on it. The
	// fixture keeps its own reference to each object and must drop both.
	XMLWriterTest() : File(new BufferWriteFile), Writer(new CXMLWriter(File)) {}
	~XMLWriterTest() override
	{
		Writer->drop();
		File->drop();
	}

	BufferWriteFile* File;
	CXMLWriter* Writer;
};

TEST_F(XMLWriterTest, HeaderIsMarkDeclarationAndCarriageReturnAsLittleEndianUnits)
{
	Writer->writeXMLHeader();
	// 23 units of 4 bytes: one mark, 21 characters of declaration and one carriage return.
	ASSERT_EQ(File->Bytes.size(), 92u);
	EXPECT_EQ(File->Bytes.substr(0, 8), std::string("\xFF\xFE\x00\x00<\x00\x00\x00", 8));
	EXPECT_EQ(File->text(), L"\xFEFF<?xml version=\"1.0\"?>\r");
}

TEST_F(XMLWriterTest, EmptyElementInsideAnOpenOneIsIndented)
{
	Writer->writeElement(L"a", false);
	Writer->writeLineBreak();
	Writer->writeElement(L"b", true);
	Writer->writeLineBreak();
	Writer->writeClosingTag(L"a");
	EXPECT_EQ(File->text(), L"<a>\r\t<b />\r</a>");
}

TEST_F(XMLWriterTest, ClosingTagAfterTextIsNotIndentedEvenAfterALineBreak)
{
	Writer->writeElement(L"r");
	Writer->writeLineBreak();
	Writer->writeElement(L"a");
	Writer->writeText(L"text");
	Writer->writeClosingTag(L"a");
	Writer->writeLineBreak();
	Writer->writeElement(L"b");
	Writer->writeText(L"t");
	Writer->writeLineBreak();
	// b is a child of r, so an indented closing tag would have one tab here; the text written
	// inside b suppresses it although a line break came in between.
	Writer->writeClosingTag(L"b");
	EXPECT_EQ(File->text(), L"<r>\r\t<a>text</a>\r\t<b>t\r</b>");
}

TEST_F(XMLWriterTest, ValuesAndTextAreEscapedButNotTheApostrophe)
{
	// A name with a null value and a value with a null name are each left out, and the pair after
	// them is still written: w follows v directly.
	Writer->writeElement(L"e", true, L"v", L"a<b&c\"d'e>", L"skipped", nullptr, nullptr, L"also skipped", L"w", L"2");
	Writer->writeComment(L"x<y");
	EXPECT_EQ(File->text(), L"<e v=\"a&lt;b&amp;c&quot;d'e&gt;\" w=\"2\" /><!--x&lt;y-->");
}

TEST_F(XMLWriterTest, ArrayFormWritesAsManyPairsAsTheShorterArrayHolds)
{
	core::array<core::stringw> names;
	core::array<core::stringw> values;
	names.push_back(L"a");
	names.push_back(L"b");
	names.push_back(L"c");
	values.push_back(L"1");
	values.push_back(L"2");
	Writer->writeElement(L"e", true, names, values);
	EXPECT_EQ(File->text(), L"<e a=\"1\" b=\"2\" />");
}

TEST_F(XMLWriterTest, ClosingMoreThanOpenedWritesNoTabs)
{
	// Nothing is open, so a depth counter that wrapped below zero would show up as tabs before z.
	Writer->writeClosingTag(L"x");
	Writer->writeClosingTag(L"y");
	Writer->writeElement(L"z", true);
	EXPECT_EQ(File->text(), L"</x></y><z />");
}

TEST(XMLWriter, NullFileAndNullTextsWriteNothing)
{
	CXMLWriter* nowhere = new CXMLWriter(nullptr);
	nowhere->writeXMLHeader();
	nowhere->writeElement(L"a");
	nowhere->drop();

	BufferWriteFile* file = new BufferWriteFile;
	CXMLWriter* writer = new CXMLWriter(file);
	writer->writeElement(nullptr);
	writer->writeText(nullptr);
	writer->writeComment(nullptr);
	writer->writeClosingTag(nullptr);
	EXPECT_TRUE(file->Bytes.empty());
	writer->drop();
	// A count of 1 shows that the writer gave back the reference it held and left the one from
	// new, which the test drops itself.
	EXPECT_EQ(file->getReferenceCount(), 1);
	file->drop();
}

TEST(XMLWriter, FileSystemWriterFailsForAMissingFolder)
{
	CFileSystem fileSystem;
	EXPECT_EQ(fileSystem.createXMLWriter("/nonexistent/folder/out.xml"), nullptr);
}

//! The writer's output through independent parsers: python3 decodes it as UTF-32 and parses it with
//! xml.etree; iconv turns it into UTF-8 for xmllint.
TEST(XMLWriter, OutputParsesInPythonAndPassesXmllint)
{
	test::ScratchFolder folder;
	CFileSystem fileSystem;
	IXMLWriter* writer = fileSystem.createXMLWriter((folder / "out.xml").c_str());
	ASSERT_NE(writer, nullptr);
	writer->writeXMLHeader();
	writer->writeElement(L"root");
	writer->writeLineBreak();
	writer->writeComment(L"made by the engine <test>");
	writer->writeLineBreak();
	writer->writeElement(L"item", true, L"value", L"a<b&c\"", L"quote", L"it's \x20AC");
	writer->writeLineBreak();
	writer->writeElement(L"text");
	writer->writeText(L"x > y & z");
	writer->writeClosingTag(L"text");
	writer->writeLineBreak();
	writer->writeClosingTag(L"root");
	writer->writeLineBreak();
	// The writer has to go before the outside programs read out.xml, so that they find the
	// finished file.
	writer->drop();

	// The decoder takes the byte order from the mark and removes it. Line ends are checked on the
	// raw text because an XML parser turns a carriage return into a line feed.
	EXPECT_TRUE(test::runPython(folder, R"(
import xml.etree.ElementTree as ET
text = open('out.xml', 'rb').read().decode('utf-32')
assert '\r' in text and '\n' not in text
root = ET.fromstring(text)
item = root.find('item')
assert item.get('value') == 'a<b&c"', item.get('value')
assert item.get('quote') == "it's \u20ac", item.get('quote')
assert root.find('text').text == 'x > y & z'
)"));
	EXPECT_TRUE(test::runCommand("cd '" + folder.Path +
	                             "' && iconv -f UTF-32 -t UTF-8 out.xml > out8.xml && xmllint --noout out8.xml"));
}
} // namespace
} // namespace io
} // namespace zaz
