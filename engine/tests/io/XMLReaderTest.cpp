// The XML reader: the same document in every text format gives the same nodes in 8-bit and wide
// characters; node kinds, attributes, entities and white space; cut-off and hostile text.
#include "CFileSystem.h"
#include "CXMLReaderImpl.h"
#include "FileTestSupport.h"
#include "XMLTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <vector>

#include <algorithm>
#include <climits>

namespace zaz
{
namespace io
{
namespace
{
// Feeds texts to the XML reader and compares the nodes it reports with expected transcripts, which
// hold one line per node. The encoding fixture has python3 write one document in five formats, and
// the 8-bit and the wide reader must report the same nodes for all of them. Other tests pass bytes
// straight to a reader: a table of well-formed and cut-off markup, attribute lookups, very large
// inputs and the document cut at successive lengths. A reader stands before the first node until
// read() is called, and is released with drop().
const char* const Document = "<?xml version=\"1.0\"?>\n"
                             "<!-- a comment -->\n"
                             "<root kind=\"test\" quote='it&apos;s'>\n"
                             "\t<item name=\"a&amp;b\" value=\"1 &lt; 2\"/>\n"
                             "\t<text>x &gt; y &quot;q&quot;</text>\n"
                             "\t<![CDATA[raw <data> & more]]>\n"
                             "</root>\n";

// An empty element such as item gives a start and an end line. The gaps between tags have at most
// two white space characters, which the reader does not report; indenting the document by a second
// tab would add text nodes here. Entities are replaced in attributes and text, while the CDATA
// section keeps its bare & and <.
const char* const DocumentNodes = "other\n"
                                  "comment: a comment \n"
                                  "<root kind=test quote=it's>\n"
                                  "<item name=a&b value=1 < 2/>\n"
                                  "</item>\n"
                                  "<text>\n"
                                  "text:x > y \"q\"\n"
                                  "</text>\n"
                                  "cdata:raw <data> & more\n"
                                  "</root>\n";

// One text format. The codec name doubles as the file name, and the mark is Python source, spliced
// into the script as it stands.
struct SEncoding
{
	const char* Python; // codec name
	const char* Mark;   // byte-order mark as a python bytes literal
	ETEXT_FORMAT Format;
};

// These codecs write no byte-order mark themselves, so it is given separately. The truncation test
// has a list of mark sizes in this same order.
const SEncoding Encodings[] = {{"ascii", "b''", ETF_ASCII},
                               {"utf-16-le", "b'\\xff\\xfe'", ETF_UTF16_LE},
                               {"utf-16-be", "b'\\xfe\\xff'", ETF_UTF16_BE},
                               {"utf-32-le", "b'\\xff\\xfe\\x00\\x00'", ETF_UTF32_LE},
                               {"utf-32-be", "b'\\x00\\x00\\xfe\\xff'", ETF_UTF32_BE}};

//! Writes the document and a line with a euro sign in every encoding with python3.
class XMLReaderEncodingTest : public testing::Test
{
protected:
	XMLReaderEncodingTest()
	{
		std::string script = "doc = open('doc.txt').read()\n";
		for (const SEncoding& e : Encodings)
		{
			script += std::string("open('") + e.Python + ".xml', 'wb').write(" + e.Mark + " + doc.encode('" +
			          e.Python + "'))\n";
			// ASCII cannot encode the euro sign: Python would raise an error and the script would
			// fail. The doubled backslashes leave the escapes for Python to resolve.
			if (e.Format != ETF_ASCII)
				script += std::string("open('") + e.Python + "-euro.xml', 'wb').write(" + e.Mark +
				          " + '<a v=\"\\u20ac\\u00e9\"/>'.encode('" + e.Python + "'))\n";
		}
		// The script opens doc.txt in its first line, so the file has to exist before Python runs.
		test::writeWholeFile(Folder / "doc.txt", Document);
		EXPECT_TRUE(test::runPython(Folder, script));
	}

	// Uses up the reader: it is read to the end and dropped here, so the caller must not touch it
	// again. Null becomes a text that matches no expected transcript.
	template <class TReader>
	std::string nodesOf(TReader* reader, ETEXT_FORMAT expectedSource)
	{
		if (!reader)
			return "<no reader>";
		EXPECT_EQ(reader->getSourceFormat(), expectedSource);
		const std::string nodes = test::transcript(*reader);
		reader->drop();
		return nodes;
	}

	test::ScratchFolder Folder;
	CFileSystem FileSystem;
};

TEST_F(XMLReaderEncodingTest, EveryFormatGivesTheSameNodesInBothCharacterWidths)
{
	for (const SEncoding& e : Encodings)
	{
		const std::string path = Folder / (std::string(e.Python) + ".xml");
		SCOPED_TRACE(e.Python);
		IXMLReaderUTF8* narrow = FileSystem.createXMLReaderUTF8(path.c_str());
		ASSERT_NE(narrow, nullptr);
		EXPECT_EQ(narrow->getParserFormat(), ETF_UTF8);
		EXPECT_EQ(nodesOf(narrow, e.Format), DocumentNodes);
		IXMLReader* wide = FileSystem.createXMLReader(path.c_str());
		ASSERT_NE(wide, nullptr);
		// The parser format describes the characters handed out, not the file, so it stays the
		// same for all sources. The value expected here fits a four-byte wchar_t.
		EXPECT_EQ(wide->getParserFormat(), ETF_UTF32_LE);
		EXPECT_EQ(nodesOf(wide, e.Format), DocumentNodes);
	}
}

TEST_F(XMLReaderEncodingTest, WideReaderKeepsEveryUnitAndByteReaderItsLowByte)
{
	for (const SEncoding& e : Encodings)
	{
		if (e.Format == ETF_ASCII)
			continue;
		SCOPED_TRACE(e.Python);
		const std::string path = Folder / (std::string(e.Python) + "-euro.xml");
		// The wide reader keeps 0x20ac whole, while the byte reader keeps only its low byte, 0xac.
		// 0xe9 fits a byte and comes out alike in both.
		EXPECT_EQ(nodesOf(FileSystem.createXMLReader(path.c_str()), e.Format), "<a v=\\x{20ac}\\x{e9}/>\n</a>\n");
		EXPECT_EQ(nodesOf(FileSystem.createXMLReaderUTF8(path.c_str()), e.Format), "<a v=\\x{ac}\\x{e9}/>\n</a>\n");
	}
}

TEST(XMLReader, MissingFileGivesNoReaderAndEmptyFileAReaderWithoutNodes)
{
	CFileSystem fileSystem;
	EXPECT_EQ(fileSystem.createXMLReader("/nonexistent/file.xml"), nullptr);
	// The cast selects the overload that takes a file, since a bare nullptr would fit the path
	// overload as well.
	EXPECT_EQ(fileSystem.createXMLReaderUTF8(static_cast<IReadFile*>(nullptr)), nullptr);
	EXPECT_EQ(test::transcriptOf<c8>(""), "");
	EXPECT_EQ(test::transcriptOf<wchar_t>(""), "");
}

//! A source that fails in one of the two ways a source can.
class FailingSource : public IFileReadCallBack
{
public:
	// A size of -1 stands for a source that cannot be sized. With a positive size the source
	// promises bytes, and read() then delivers none.
	explicit FailingSource(int size) : Size(size) {}
	int read(void*, int) override { return 0; }
	int getSize() override { return Size; }
	int Size;
};

TEST(XMLReader, SourceThatCannotBeSizedOrReadGivesNoNodes)
{
	for (int size : {-1, 16})
	{
		CXMLReaderImpl<wchar_t>* reader = new CXMLReaderImpl<wchar_t>(new FailingSource(size));
		// Construction succeeds in spite of the failing source, and the first read() is where the
		// caller learns that there is nothing.
		EXPECT_FALSE(reader->read());
		EXPECT_EQ(reader->getNodeType(), EXN_NONE);
		reader->drop();
	}
	CXMLReaderImpl<c8>* withoutSource = new CXMLReaderImpl<c8>(nullptr, false);
	EXPECT_FALSE(withoutSource->read());
	withoutSource->drop();
}

TEST(XMLReader, UTF8MarkIsTextOfTheAsciiFormat)
{
	const std::string bytes = "\xEF\xBB\xBF<a/>";
	IXMLReader* wide = test::readerOver<wchar_t>(bytes);
	EXPECT_EQ(wide->getSourceFormat(), ETF_ASCII);
	// The three mark bytes are not skipped but reported as a text node ahead of the element. The
	// wide reader widens them as signed values, so 0xEF becomes 0xFFFFFFEF.
	EXPECT_EQ(test::transcript(*wide), "text:\\x{ffffffef}\\x{ffffffbb}\\x{ffffffbf}\n<a/>\n</a>\n");
	wide->drop();
	EXPECT_EQ(test::transcriptOf<c8>(bytes), "text:\\x{ef}\\x{bb}\\x{bf}\n<a/>\n</a>\n");
}

//! The same bytes as UTF-32 little-endian text, each byte widened as a signed 8-bit value.
std::string signExtendedUTF32(const std::string& bytes)
{
	// The length is given because the mark contains zero bytes, at which the literal would
	// otherwise end.
	std::string out("\xFF\xFE\x00\x00", 4);
	for (const char byte : bytes)
	{
		// Little-endian order puts the low byte first and the sign fill after it: 0xE9 becomes E9
		// FF FF FF, and the letter l becomes 6C 00 00 00.
		const char fill = static_cast<unsigned char>(byte) >= 0x80 ? '\xFF' : '\x00';
		out += byte;
		out.append(3, fill);
	}
	return out;
}

TEST(XMLReader, WideReaderWidensBytesAboveAsciiAsSignedInEveryKindOfNode)
{
	// High bytes stand in element and attribute names, values, text, a comment, CDATA and end
	// tags. The pair C3 A9 comes out as two characters, so UTF-8 is not decoded. The text after
	// the last tag gives no node, and an end tag keeps the blank before its bracket.
	const std::string bytes = "<\xE9l \xC3\xA9=\"v\xFF&amp;\x80\">t\xE8xt &lt;\xA0"
	                          "<!--c\x81--><![CDATA[d\xFE]]></\xE9l ></\xE9l>\xF0 tail";
	const std::string nodes = test::transcriptOf<wchar_t>(bytes);
	// Two routes must agree: bytes widened by the reader, and text widened beforehand that it can
	// take over unchanged.
	EXPECT_EQ(nodes, test::transcriptOf<wchar_t>(signExtendedUTF32(bytes)));
	EXPECT_EQ(nodes, "<\\x{ffffffe9}l \\x{ffffffc3}\\x{ffffffa9}=v\\x{ffffffff}&\\x{ffffff80}>\n"
	                 "text:t\\x{ffffffe8}xt <\\x{ffffffa0}\n"
	                 "comment:c\\x{ffffff81}\n"
	                 "cdata:d\\x{fffffffe}\n"
	                 "</\\x{ffffffe9}l >\n"
	                 "</\\x{ffffffe9}l>\n");
}

TEST(XMLReader, UTF16MarkFollowedByZeroCharacterCountsAsUTF32)
{
	// FF FE alone marks UTF-16, and the two zero bytes after it could be a character. They are
	// taken as part of the longer UTF-32 mark, so that one has to be tested first.
	IXMLReader* reader = test::readerOver<wchar_t>(std::string("\xFF\xFE\x00\x00<\x00\x00\x00", 8));
	EXPECT_EQ(reader->getSourceFormat(), ETF_UTF32_LE);
	reader->drop();
}

//! Node-level cases that read alike in both widths.
struct SParseCase
{
	const char* Text;
	const char* Nodes;
};

// Entities are replaced once, so "&amp;lt;" ends as "&lt;", and unknown, numeric, upper-case or
// unterminated ones stay as written. Two white space characters between tags vanish, three are
// reported. A "<!" tag loses two characters at both ends, as if they were dashes, which turns
// "DOCTYPE x" into "CTYPE". An unclosed comment keeps its text, an unclosed CDATA section does
// not. A tag cut inside an attribute shows the name of the element before it, p in one case, or an
// empty name if there was none.
const SParseCase ParseCases[] = {
    {"<a/>x<b>", "<a/>\n</a>\ntext:x\n<b>\n"},
    {"<a />", "<a/>\n</a>\n"},
    {"<br/>", "<br/>\n</br>\n"},
    {"<a x = \"1\" y='2'>", "<a x=1 y=2>\n"},
    {"<a x=\"1\" x=\"2\">", "<a x=1 x=2>\n"},
    {"<a>a &lt; b</a>", "<a>\ntext:a < b\n</a>\n"},
    {"<a>&amp;lt;</a>", "<a>\ntext:&lt;\n</a>\n"},
    {"<a>&nbsp;&#65;&AMP;</a>", "<a>\ntext:&nbsp;&#65;&AMP;\n</a>\n"},
    {"<a>x&amp;y</a>", "<a>\ntext:x&y\n</a>\n"},
    {"<a>&</a>", "<a>\ntext:&\n</a>\n"},
    {"<a>x&amp</a>", "<a>\ntext:x&amp\n</a>\n"},
    {"<a>\n\t</a>", "<a>\n</a>\n"},
    {"<a>\n\t\t</a>", "<a>\ntext:\\x{a}\\x{9}\\x{9}\n</a>\n"},
    {"<!--x-->", "comment:x\n"},
    {"<!-- a <b> c -->", "comment: a <b> c \n"},
    {"<!DOCTYPE x>", "comment:CTYPE\n"},
    {"<![CDATA[a<b]]>", "cdata:a<b\n"},
    {"<![CDATA[]]>", "cdata:\n"},
    {"</a >", "</a >\n"},
    {"<a>b</a>trailing text", "<a>\ntext:b\n</a>\n"},
    // Cut-off and hostile tags: no scan passes the end, and the next read is the last.
    {"<!>", "comment:\n"},
    {"<!-->", "comment:\n"},
    {"<!---->", "comment:\n"},
    {"<!-", "comment:\n"},
    {"<!-- open", "comment: open\n"},
    {"<![CDATA[abc", "cdata:\n"},
    {"<![CD", "cdata:\n"},
    {"<![xyz]]]>", "cdata:\n"},
    {"<a", "<a>\n"},
    {"<a/", "<a/>\n</a>\n"},
    {"<a b", "<>\n"},
    {"<p/><a b=\"1\" c=\"2", "<p/>\n</p>\n<p b=1>\n"},
    {"<a b='1", "<>\n"},
    {"</a", "</a>\n"},
    {"<?xml", "other\n"},
    {"<", "<>\n"},
};

template <class T>
class XMLReaderParseTest : public testing::Test
{
};
typedef testing::Types<c8, wchar_t> CharacterTypes;
TYPED_TEST_SUITE(XMLReaderParseTest, CharacterTypes);

TYPED_TEST(XMLReaderParseTest, NodesOfEachCase)
{
	for (const SParseCase& c : ParseCases)
		EXPECT_EQ(test::transcriptOf<TypeParam>(c.Text), c.Nodes) << "text: " << c.Text;
}

TYPED_TEST(XMLReaderParseTest, AttributeLookupAndConversion)
{
	auto* reader = test::readerOver<TypeParam>("<a x=\"12.7\" y=\"abc\" z=\"-2.9\" big=\"1.0e30\"/>");
	ASSERT_TRUE(reader->read());
	// Names are built from TypeParam because a plain literal has one fixed width and could not
	// serve both readers.
	const core::string<TypeParam> x("x"), y("y"), z("z"), big("big"), missing("missing");
	EXPECT_EQ(reader->getAttributeCount(), 4);
	EXPECT_EQ(test::visible(reader->getAttributeName(3)), "big");
	// Valid indices are 0 to 3, so 4 and -1 lie just outside both ends.
	EXPECT_EQ(reader->getAttributeValue(4), nullptr);
	EXPECT_EQ(reader->getAttributeValue(-1), nullptr);
	EXPECT_EQ(reader->getAttributeName(-1), nullptr);
	EXPECT_EQ(reader->getAttributeValue(missing.c_str()), nullptr);
	EXPECT_EQ(reader->getAttributeValue(static_cast<const TypeParam*>(nullptr)), nullptr);
	// The safe variant answers an unknown name with an empty string instead of null, so its result
	// can be indexed without a check.
	ASSERT_NE(reader->getAttributeValueSafe(missing.c_str()), nullptr);
	EXPECT_EQ(reader->getAttributeValueSafe(missing.c_str())[0], 0);
	EXPECT_EQ(test::visible(reader->getAttributeValueSafe(y.c_str())), "abc");
	// Integers are cut toward zero: 12.7 gives 12 and -2.9 gives -2. Text without a number gives
	// 0, and 1.0e30 is limited to INT_MAX.
	EXPECT_EQ(reader->getAttributeValueAsInt(x.c_str()), 12);
	EXPECT_EQ(reader->getAttributeValueAsInt(y.c_str()), 0);
	EXPECT_EQ(reader->getAttributeValueAsInt(z.c_str()), -2);
	EXPECT_EQ(reader->getAttributeValueAsInt(missing.c_str()), 0);
	EXPECT_EQ(reader->getAttributeValueAsInt(big.c_str()), INT_MAX);
	EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat(0), 12.7f);
	EXPECT_EQ(reader->getAttributeValueAsFloat(9), 0.f);
	reader->drop();
}

TYPED_TEST(XMLReaderParseTest, OtherNodesKeepTheLastElementsNameAndAttributes)
{
	auto* reader = test::readerOver<TypeParam>("<a x=\"1\"><?xml version=\"1.0\"?>text</a>");
	ASSERT_TRUE(reader->read());
	// The second node is the XML declaration. Its version is not parsed as an attribute, so name
	// and count still describe the element a.
	ASSERT_TRUE(reader->read());
	EXPECT_EQ(reader->getNodeType(), EXN_UNKNOWN);
	EXPECT_EQ(test::visible(reader->getNodeName()), "a");
	EXPECT_EQ(reader->getAttributeCount(), 1);
	ASSERT_TRUE(reader->read());
	EXPECT_EQ(reader->getNodeType(), EXN_TEXT);
	EXPECT_EQ(reader->getAttributeCount(), 1);
	ASSERT_TRUE(reader->read());
	EXPECT_EQ(reader->getNodeType(), EXN_ELEMENT_END);
	// An end tag, unlike the text before it, clears the attributes.
	EXPECT_EQ(reader->getAttributeCount(), 0);
	// Reading on after the end has to stay harmless, hence the second call.
	EXPECT_FALSE(reader->read());
	EXPECT_FALSE(reader->read());
	reader->drop();
}

TYPED_TEST(XMLReaderParseTest, ZeroByteEndsTheDocument)
{
	// The length 9 carries the zero byte and the second element into the string. Without it the
	// literal would end at the zero, and the test would pass without testing anything.
	EXPECT_EQ(test::transcriptOf<TypeParam>(std::string("<a/>\0<b/>", 9)), "<a/>\n</a>\n");
}

TYPED_TEST(XMLReaderParseTest, HugeAttributeCountIsReadWhole)
{
	std::string text = "<a";
	// Attribute n<i> has the value i, so an index can be checked against its value.
	for (int i = 0; i < 100000; ++i)
		text += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
	text += "/>";
	auto* reader = test::readerOver<TypeParam>(text);
	ASSERT_TRUE(reader->read());
	EXPECT_EQ(reader->getAttributeCount(), 100000);
	EXPECT_EQ(reader->getAttributeValueAsInt(99999), 99999);
	reader->drop();
}

// A text of a million entities is replaced in one pass: built up by exact growth, each entity copied the
// text so far, and four megabytes of them took minutes.
TYPED_TEST(XMLReaderParseTest, TextOfAMillionEntitiesIsReplacedWhole)
{
	std::string entities;
	// Two entities per round make a million, four bytes each. Replaced, they are a million
	// characters, and the closing x or y makes 1000001.
	for (int i = 0; i < 500000; ++i)
		entities += "&lt;&gt;";
	auto* reader = test::readerOver<TypeParam>("<a v=\"" + entities + "x\">" + entities + "y</a>");
	ASSERT_TRUE(reader->read());
	const std::string replaced = test::visible(reader->getAttributeValue(0));
	ASSERT_EQ(replaced.size(), 1000001u);
	EXPECT_EQ(replaced.substr(0, 4), "<><>");
	// The last three characters show that the end was neither lost nor shifted, and x or y tells
	// the attribute value from the text.
	EXPECT_EQ(replaced.substr(999998), "<>x");
	ASSERT_TRUE(reader->read());
	const std::string text = test::visible(reader->getNodeData());
	ASSERT_EQ(text.size(), 1000001u);
	EXPECT_EQ(text.substr(999998), "<>y");
	reader->drop();
}

//! The lines of a transcript.
std::vector<std::string> linesOf(const std::string& text)
{
	// An empty transcript gives an empty list, not one empty line, and the last line break adds no
	// line.
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

//! Every prefix of the document in every format, read to the end by both readers: each keeps the nodes
//! that end before the cut exactly as the whole document gives them, and only the last node read may
//! be cut short. (Under the sanitizers this also shows that no cut reads past the loaded text.)
TEST_F(XMLReaderEncodingTest, EveryTruncationInEveryFormatKeepsTheNodesBeforeTheCut)
{
	// Runs parallel to Encodings, so a new format there needs its mark size here.
	const size_t markSizes[] = {0, 2, 2, 4, 4};
	for (size_t format = 0; format < std::size(Encodings); ++format)
	{
		const SEncoding& e = Encodings[format];
		const std::string whole = test::readWholeFile(Folder / (std::string(e.Python) + ".xml"));
		ASSERT_FALSE(whole.empty());
		const std::vector<std::string> wholeNodes = linesOf(test::transcriptOf<wchar_t>(whole));
		// Ten is the number of lines in DocumentNodes. A shorter list would make the comparisons
		// below prove less than they seem to.
		ASSERT_EQ(wholeNodes.size(), 10u) << e.Python;
		// A cut inside the byte-order mark leaves bytes of another format.
		for (size_t length = markSizes[format]; length < whole.size(); ++length)
		{
			// The cut moves by single bytes, so it also falls inside characters: in UTF-32 a
			// length of 5 leaves one byte of the first character.
			const std::string cut = whole.substr(0, length);
			// The document is plain ASCII, so the wide transcript of the whole serves as the
			// reference for both widths.
			for (const std::vector<std::string>& nodes :
			     {linesOf(test::transcriptOf<c8>(cut)), linesOf(test::transcriptOf<wchar_t>(cut))})
			{
				ASSERT_LE(nodes.size(), wholeNodes.size()) << e.Python << " cut at " << length;
				// The last node may be cut short and is left out. Writing n + 1 < size() also
				// keeps an empty list from wrapping around, as size() - 1 would.
				for (size_t n = 0; n + 1 < nodes.size(); ++n)
					ASSERT_EQ(nodes[n], wholeNodes[n]) << e.Python << " cut at " << length << ", node " << n;
			}
		}
	}
}
} // namespace
} // namespace io
} // namespace zaz
