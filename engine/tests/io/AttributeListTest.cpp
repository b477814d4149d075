// The attribute list: lookup by name and index, the results for missing attributes, text removal,
// enumerations, and the XML form: every kind written and read back, the string-array element and
// hostile or unknown elements.
#include "CAttributes.h"
#include "CFileSystem.h"
#include "FakeVideoDriver.h"
#include "FileTestSupport.h"
#include "IXMLWriter.h"
#include "../LogCapture.h"
#include "XMLTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zaz
{
namespace io
{
namespace
{
// Drives CAttributes through its typed adders, setters and getters, and checks each result by
// name, by index or by both. One fixture gives every test a fresh list together with a fake driver
// that knows a single texture, so texture attributes can be resolved by name. XML is exercised on
// two paths: writeAndReadBack sends a list through a real file into a second list, while readText
// parses text held in memory into the fixture's own list. Objects are reference counted, so each
// list, reader and writer a test receives has to be dropped by it.
const c8* const Modes[] = {"Solid", "Wire", "Points", nullptr};

class AttributeListTest : public testing::Test
{
protected:
	// The initialisers run in the order the members are declared, so Driver is already set when it
	// is passed to the list.
	AttributeListTest() : Driver(new test::FakeVideoDriver), Attributes(new CAttributes(Driver))
	{
		// The driver keeps the reference on this texture and drops it in its destructor, so Wall
		// is only borrowed and no test may drop it.
		Wall = Driver->addTexture("wall.png");
	}
	~AttributeListTest() override
	{
		// The list is released before the driver it was built with, so the driver still exists
		// while the list is being destroyed.
		Attributes->drop();
		Driver->drop();
	}

	//! Writes list through the file system into a scratch file and reads it back into a new list.
	IAttributes* writeAndReadBack(IAttributes* list)
	{
		const std::string path = Folder / "attributes.xml";
		IXMLWriter* writer = FileSystem.createXMLWriter(path.c_str());
		EXPECT_TRUE(list->write(writer, true));
		// Dropping the writer before the reader opens the same path makes sure the whole document
		// is in the file.
		writer->drop();
		IXMLReader* reader = FileSystem.createXMLReader(path.c_str());
		// The new list gets the same driver, so a texture name in the file resolves to the same
		// texture object. The caller owns the returned list and must drop it.
		IAttributes* read = FileSystem.createEmptyAttributes(Driver);
		EXPECT_TRUE(read->read(reader));
		reader->drop();
		return read;
	}

	//! Reads text (a wide-character document) into the list.
	bool readText(const std::string& text, bool currentOnly = false, const wchar_t* element = nullptr)
	{
		IXMLReader* reader = test::readerOver<wchar_t>(text);
		// In this mode the list reads the element the reader already stands on, so the reader is
		// first moved to the opening element. The texts used with it therefore begin directly with
		// that element.
		if (currentOnly)
			reader->read();
		const bool result = Attributes->read(reader, currentOnly, element);
		reader->drop();
		return result;
	}

	// Declared before the file system, the folder is destroyed after it, so its files are removed
	// only once nothing in the fixture can still use them.
	test::ScratchFolder Folder;
	CFileSystem FileSystem;
	test::FakeVideoDriver* Driver;
	CAttributes* Attributes;
	video::ITexture* Wall;
};

// Each kind is added once under its own name. The lists are first compared index by index in every
// common text form, then the values read back are compared with the originals through the getter
// of their kind.
TEST_F(AttributeListTest, EveryKindSurvivesWriteThenRead)
{
	// A zero byte and the values on both sides of the sign bit show whether the text form keeps
	// all eight bits and does not stop at a zero.
	const u8 bytes[] = {0x00, 0x7F, 0x80, 0xFF};
	core::array<core::stringw> strings;
	// The three entries cover markup characters that need escaping, an empty string that must keep
	// its place in the array, and a character outside the Latin range.
	strings.push_back(L"first <&>");
	strings.push_back(L"");
	strings.push_back(L"\x20AC third");
	core::matrix4 matrix;
	// The elements run from -3 to 4.5 in steps of 0.5. All differ, so a swapped element is
	// noticed, and all are exact in binary, so the text form need not round them.
	for (u32 i = 0; i < 16; ++i)
		matrix[i] = static_cast<f32>(i) * 0.5f - 3.f;

	// The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit an
	// int before the minus sign is applied.
	Attributes->addInt("int", -2147483647 - 1);
	Attributes->addFloat("float", -1.25f);
	Attributes->addString("string", "a<b&c\"d'");
	Attributes->addString("wide", L"\x20AC\x00FC wide");
	Attributes->addBinary("binary", bytes, 4);
	Attributes->addArray("array", strings);
	Attributes->addBool("bool", true);
	Attributes->addEnum("enum", "Wire", Modes);
	Attributes->addColor("color", video::SColor(0x80, 0x10, 0x20, 0xFF));
	Attributes->addColorf("colorf", video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
	Attributes->addVector3d("vector", core::vector3df(1.5f, -2.f, 3.25f));
	Attributes->addPosition2d("position", core::position2di(-10, 20));
	Attributes->addRect("rect", core::recti(1, 2, 3, 4));
	Attributes->addMatrix("matrix", matrix);
	Attributes->addQuaternion("quaternion", core::quaternion(0.f, 0.6f, 0.f, 0.8f));
	Attributes->addBox3d("box", core::aabbox3df(-1.f, -2.f, -3.f, 4.f, 5.f, 6.f));
	Attributes->addPlane3d("plane", core::plane3df(core::vector3df(0.f, 0.f, 1.f), -7.5f));
	Attributes->addTriangle3d("triangle", core::triangle3df(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6),
	                                                        core::vector3df(7, 8, 9)));
	Attributes->addLine2d("line2d", core::line2df(1.f, 2.f, 3.f, 4.f));
	Attributes->addLine3d("line3d", core::line3df(1.f, 2.f, 3.f, 4.f, 5.f, 6.f));
	Attributes->addTexture("texture", Wall);

	IAttributes* read = writeAndReadBack(Attributes);
	// A fatal check, because the loop below walks both lists with one index and relies on equal
	// lengths and equal order.
	ASSERT_EQ(read->getAttributeCount(), Attributes->getAttributeCount());
	for (s32 i = 0; i < static_cast<s32>(read->getAttributeCount()); ++i)
	{
		SCOPED_TRACE(Attributes->getAttributeName(i));
		EXPECT_STREQ(read->getAttributeName(i), Attributes->getAttributeName(i));
		EXPECT_EQ(read->getAttributeType(i), Attributes->getAttributeType(i));
		EXPECT_EQ(read->getAttributeAsStringW(i), Attributes->getAttributeAsStringW(i));
		EXPECT_EQ(read->getAttributeAsString(i), Attributes->getAttributeAsString(i));
		// The XML form keeps an enumeration's text but not its table, so its index is not compared.
		if (read->getAttributeType(i) != EAT_ENUM)
		{
			EXPECT_EQ(read->getAttributeAsInt(i), Attributes->getAttributeAsInt(i));
		}
		EXPECT_EQ(read->getAttributeAsBool(i), Attributes->getAttributeAsBool(i));
	}
	// The loop only shows that the two lists agree. Comparing with the literal inputs also catches
	// a value that was already wrong in the list that was written.
	EXPECT_EQ(read->getAttributeAsInt("int"), -2147483647 - 1);
	EXPECT_EQ(read->getAttributeAsFloat("float"), -1.25f);
	EXPECT_EQ(read->getAttributeAsString("string"), "a<b&c\"d'");
	EXPECT_EQ(read->getAttributeAsStringW("wide"), core::stringw(L"\x20AC\x00FC wide"));
	u8 out[4] = {};
	read->getAttributeAsBinaryData("binary", out, 4);
	EXPECT_EQ(std::memcmp(out, bytes, 4), 0);
	const core::array<core::stringw> readStrings = read->getAttributeAsArray("array");
	ASSERT_EQ(readStrings.size(), 3u);
	EXPECT_EQ(readStrings[0], strings[0]);
	EXPECT_EQ(readStrings[1], strings[1]);
	EXPECT_EQ(readStrings[2], strings[2]);
	EXPECT_TRUE(read->getAttributeAsBool("bool"));
	EXPECT_STREQ(read->getAttributeAsEnumeration("enum"), "Wire");
	// The list read back has no table of its own, so the caller supplies one: "Wire" is entry 1 of
	// Modes.
	EXPECT_EQ(read->getAttributeAsEnumeration("enum", Modes), 1);
	EXPECT_EQ(read->getAttributeAsColor("color"), video::SColor(0x80, 0x10, 0x20, 0xFF));
	EXPECT_EQ(read->getAttributeAsColorf("colorf").G, 0.5f);
	EXPECT_EQ(read->getAttributeAsVector3d("vector"), core::vector3df(1.5f, -2.f, 3.25f));
	EXPECT_EQ(read->getAttributeAsPosition2d("position"), core::position2di(-10, 20));
	EXPECT_EQ(read->getAttributeAsRect("rect"), core::recti(1, 2, 3, 4));
	EXPECT_EQ(read->getAttributeAsMatrix("matrix"), matrix);
	EXPECT_EQ(read->getAttributeAsQuaternion("quaternion"), core::quaternion(0.f, 0.6f, 0.f, 0.8f));
	EXPECT_EQ(read->getAttributeAsBox3d("box").MinEdge, core::vector3df(-1.f, -2.f, -3.f));
	EXPECT_EQ(read->getAttributeAsBox3d("box").MaxEdge, core::vector3df(4.f, 5.f, 6.f));
	EXPECT_EQ(read->getAttributeAsPlane3d("plane").D, -7.5f);
	EXPECT_EQ(read->getAttributeAsTriangle3d("triangle").pointC, core::vector3df(7, 8, 9));
	EXPECT_EQ(read->getAttributeAsLine2d("line2d"), core::line2df(1.f, 2.f, 3.f, 4.f));
	EXPECT_EQ(read->getAttributeAsLine3d("line3d"), core::line3df(1.f, 2.f, 3.f, 4.f, 5.f, 6.f));
	// The file holds only the texture's name. Equal pointers show that reading asked the driver
	// for it and got the registered object.
	EXPECT_EQ(read->getAttributeAsTexture("texture"), Wall);
	read->drop();
}

TEST_F(AttributeListTest, WrittenFormIsOneEmptyElementPerAttribute)
{
	Attributes->addInt("count", 3);
	// A user pointer is written with an empty value and is not restored on reading, so only two of
	// the three attributes come back below.
	Attributes->addUserPointer("pointer", this);
	core::array<core::stringw> strings;
	strings.push_back(L"x");
	Attributes->addArray("list", strings);
	const std::string path = Folder / "form.xml";
	IXMLWriter* writer = FileSystem.createXMLWriter(path.c_str());
	// The third argument names the root element, which shows up as settings in the transcript.
	EXPECT_TRUE(Attributes->write(writer, true, L"settings"));
	writer->drop();
	IXMLReaderUTF8* reader = FileSystem.createXMLReaderUTF8(path.c_str());
	// The transcript gives an end line after each element even though the elements are empty,
	// hence the </int> after <int .../>. The array puts its length and its entries into numbered
	// XML attributes of one element.
	EXPECT_EQ(test::transcript(*reader), "other\n<settings>\n"
	                                     "<int name=count value=3/>\n</int>\n"
	                                     "<userPointer name=pointer value=/>\n</userPointer>\n"
	                                     "<stringwarray name=list count=1 value0=x/>\n</stringwarray>\n"
	                                     "</settings>\n");
	reader->drop();

	// This second round trip leaves the root name at its default on both sides, since a list
	// written as settings would not match what a plain read looks for.
	IAttributes* read = writeAndReadBack(Attributes);
	EXPECT_EQ(read->getAttributeCount(), 2u);
	EXPECT_FALSE(read->existsAttribute("pointer"));
	read->drop();
	EXPECT_FALSE(Attributes->write(nullptr));
}

TEST_F(AttributeListTest, LookupByNameFindsTheFirstOfEqualNames)
{
	Attributes->addInt("a", 1);
	Attributes->addInt("a", 2);
	// The empty string is a name like the others and can be looked up, whereas a null name finds
	// nothing.
	Attributes->addInt("", 3);
	EXPECT_EQ(Attributes->findAttribute("a"), 0);
	EXPECT_EQ(Attributes->getAttributeAsInt("a"), 1);
	EXPECT_EQ(Attributes->getAttributeAsInt(1), 2);
	EXPECT_EQ(Attributes->getAttributeAsInt(""), 3);
	// Names are compared with case, so "A" does not match "a".
	EXPECT_EQ(Attributes->findAttribute("A"), -1);
	EXPECT_EQ(Attributes->findAttribute(nullptr), -1);
	// Setting by name changes the first match only: index 0 becomes 5 while its namesake at index
	// 1 keeps 2.
	Attributes->setAttribute("a", 5);
	EXPECT_EQ(Attributes->getAttributeAsInt(1), 2);
	// Setting a name that is not in the list appends it, with the kind taken from the argument
	// type. The count goes from 3 to 4.
	Attributes->setAttribute("b", 6);
	EXPECT_EQ(Attributes->getAttributeCount(), 4u);
	EXPECT_EQ(Attributes->getAttributeType("b"), EAT_INT);
	Attributes->clear();
	EXPECT_EQ(Attributes->getAttributeCount(), 0u);
}

TEST_F(AttributeListTest, MissingNamesAndIndicesGiveTheNeutralResults)
{
	Attributes->addInt("only", 1);
	// The list holds one attribute, at index 0, so these are the nearest invalid indices on either
	// side.
	const s32 outOfRange[] = {-1, 1};
	for (s32 index : outOfRange)
	{
		EXPECT_EQ(Attributes->getAttributeName(index), nullptr);
		EXPECT_EQ(Attributes->getAttributeType(index), EAT_UNKNOWN);
		EXPECT_EQ(Attributes->getAttributeAsInt(index), 0);
		EXPECT_EQ(Attributes->getAttributeAsString(index), "");
		EXPECT_EQ(Attributes->getAttributeAsEnumeration(index), nullptr);
		// Setting by an invalid index has no effect, unlike setting by an unknown name, which adds
		// an attribute. The check after the loop shows that entry 0 was not touched.
		Attributes->setAttribute(index, 9);
	}
	EXPECT_EQ(Attributes->getAttributeAsInt(0), 1);
	EXPECT_EQ(Attributes->getAttributeType("missing"), EAT_UNKNOWN);
	// The number is pinned as well as the constant, so inserting a kind ahead of it in the
	// enumeration makes this test fail.
	EXPECT_EQ(Attributes->getAttributeType("missing"), 25);
	EXPECT_EQ(std::wstring(Attributes->getAttributeTypeString("missing")), L"unknown");
	// The result for a missing quaternion is (0, 1, 0, 0), not the identity rotation (0, 0, 0, 1),
	// so callers cannot use it as "no rotation".
	EXPECT_EQ(Attributes->getAttributeAsQuaternion("missing"), core::quaternion(0.f, 1.f, 0.f, 0.f));
	// The two colour kinds differ when missing: the float colour is opaque black with alpha 1, the
	// integer colour has alpha 0.
	const video::SColorf colorf = Attributes->getAttributeAsColorf("missing");
	EXPECT_EQ(colorf.A, 1.f);
	EXPECT_EQ(colorf.R, 0.f);
	EXPECT_EQ(Attributes->getAttributeAsColor("missing"), video::SColor(0, 0, 0, 0));
	EXPECT_TRUE(Attributes->getAttributeAsMatrix("missing").isIdentity());
	EXPECT_EQ(Attributes->getAttributeAsPlane3d("missing").Normal, core::vector3df(0.f, 1.f, 0.f));
	EXPECT_EQ(Attributes->getAttributeAsBox3d("missing").MinEdge, core::vector3df(0.f, 0.f, 0.f));
	EXPECT_EQ(Attributes->getAttributeAsLine3d("missing").end, core::vector3df(0.f, 0.f, 0.f));
	EXPECT_EQ(Attributes->getAttributeAsEnumeration("missing", Modes), -1);
	EXPECT_EQ(Attributes->getAttributeAsTexture("missing"), nullptr);
	EXPECT_EQ(Attributes->getAttributeAsArray("missing").size(), 0u);
	// A missing binary attribute leaves the target bytes as they were, so a caller has to
	// initialise them. The text copy further down does write its target and makes it an empty
	// string.
	u8 untouched = 0x55;
	Attributes->getAttributeAsBinaryData("missing", &untouched, 1);
	EXPECT_EQ(untouched, 0x55);
	c8 target[4] = "xyz";
	Attributes->getAttributeAsString("missing", target, sizeof(target));
	EXPECT_STREQ(target, "");
}

TEST_F(AttributeListTest, NullTextRemovesByNameButOnlyEmptiesByIndex)
{
	Attributes->addString("a", "1");
	Attributes->addString("b", L"2");
	Attributes->addString("c", "3");
	// Removal closes the gap, so "c" moves from index 2 to index 1 and indices kept from before
	// are stale. The cast picks the overload, as a bare nullptr would fit several pointer types.
	Attributes->setAttribute("b", static_cast<const wchar_t*>(nullptr));
	EXPECT_EQ(Attributes->getAttributeCount(), 2u);
	EXPECT_STREQ(Attributes->getAttributeName(1), "c");
	// A null text for an unknown name adds nothing, although a real value would create the
	// attribute.
	Attributes->setAttribute("missing", static_cast<const c8*>(nullptr));
	EXPECT_EQ(Attributes->getAttributeCount(), 2u);
	// By index the attribute stays in the list with empty text, so the other indices remain valid.
	Attributes->setAttribute(0, static_cast<const c8*>(nullptr));
	EXPECT_EQ(Attributes->getAttributeCount(), 2u);
	EXPECT_EQ(Attributes->getAttributeAsString("a"), "");
	Attributes->setAttribute("a", static_cast<const c8*>(nullptr));
	EXPECT_EQ(Attributes->getAttributeCount(), 1u);
}

TEST_F(AttributeListTest, TextCopiesStayWithinTheTarget)
{
	Attributes->addString("long", "0123456789");
	Attributes->addString("wide", L"0123456789");
	// The array has six elements but the call is told five. The sixth keeps its filler, which
	// shows that nothing is written past the stated size.
	c8 narrowTarget[6];
	std::memset(narrowTarget, 'x', sizeof(narrowTarget));
	Attributes->getAttributeAsString("long", narrowTarget, 5);
	// The stated size includes the terminator: five leaves room for four characters.
	EXPECT_STREQ(narrowTarget, "0123");
	EXPECT_EQ(narrowTarget[5], 'x');
	// The size counts characters, not bytes: four gives three characters and the terminator.
	wchar_t wideTarget[4];
	Attributes->getAttributeAsStringW("wide", wideTarget, 4);
	EXPECT_EQ(std::wstring(wideTarget), L"012");
	// With size zero not even a terminator is written, so the earlier text is still there.
	Attributes->getAttributeAsString("long", narrowTarget, 0);
	EXPECT_STREQ(narrowTarget, "0123");
}

TEST_F(AttributeListTest, EnumerationsByTextIndexAndTable)
{
	Attributes->addEnum("mode", 2, Modes);
	// Index 7 lies beyond the three entries of Modes. The attribute is still added, with empty
	// text.
	Attributes->addEnum("bad", 7, Modes);
	Attributes->addEnum("lower", "wire", Modes);
	EXPECT_STREQ(Attributes->getAttributeAsEnumeration("mode"), "Points");
	EXPECT_STREQ(Attributes->getAttributeAsEnumeration(1), "");
	// The lookup with a caller's table respects case, so "wire" is not found there, while the
	// conversion to an integer ignores case and gives 1, the place of "Wire".
	EXPECT_EQ(Attributes->getAttributeAsEnumeration("lower", Modes), -1);
	EXPECT_EQ(Attributes->getAttributeAsInt("lower"), 1);
	EXPECT_EQ(Attributes->getAttributeAsEnumeration("mode", nullptr), -1);
	Attributes->addInt("number", 0);
	// The value 0 would be a valid index into Modes, but an attribute that is not an enumeration
	// gives -1 with any table.
	EXPECT_EQ(Attributes->getAttributeAsEnumeration("number", Modes), -1);

	core::array<core::stringc> literals;
	literals.push_back("kept");
	// For an attribute that is not an enumeration the output array is left alone, so "kept"
	// survives.
	Attributes->getAttributeEnumerationLiteralsOfEnumeration("number", literals);
	ASSERT_EQ(literals.size(), 1u);
	// For an enumeration the output is replaced, not extended: three literals, without "kept".
	// Modes carries no length, so its end is marked by the null entry.
	Attributes->getAttributeEnumerationLiteralsOfEnumeration(0, literals);
	ASSERT_EQ(literals.size(), 3u);
	EXPECT_EQ(literals[2], "Points");

	Attributes->setAttribute("mode", "Solid", Modes);
	// Setting twice shows that the stored table is replaced each time; if it were appended, the
	// literals would number six below.
	Attributes->setAttribute("mode", "Solid", Modes);
	EXPECT_EQ(Attributes->getAttributeAsEnumeration("mode", Modes), 0);
	Attributes->getAttributeEnumerationLiteralsOfEnumeration("mode", literals);
	EXPECT_EQ(literals.size(), 3u);
}

TEST_F(AttributeListTest, SettersConvertIntoTheHeldKind)
{
	Attributes->addBox3d("box", core::aabbox3df());
	Attributes->addTriangle3d("triangle", core::triangle3df());
	Attributes->addLine3d("line", core::line3df());
	Attributes->addString("text", "x");
	const core::triangle3df triangle(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6), core::vector3df(7, 8, 9));
	Attributes->setAttribute("box", core::aabbox3df(1, 2, 3, 4, 5, 6));
	Attributes->setAttribute("triangle", triangle);
	Attributes->setAttribute("line", core::line3df(6, 5, 4, 3, 2, 1));
	// The attribute keeps its kind and the float is turned into text with six decimals, so the
	// string reads "2.500000".
	Attributes->setAttribute("text", 2.5f);
	EXPECT_EQ(Attributes->getAttributeAsBox3d("box").MaxEdge, core::vector3df(4, 5, 6));
	EXPECT_EQ(Attributes->getAttributeAsTriangle3d("triangle"), triangle);
	EXPECT_EQ(Attributes->getAttributeAsLine3d("line").start, core::vector3df(6, 5, 4));
	EXPECT_EQ(Attributes->getAttributeAsString("text"), "2.500000");
	EXPECT_EQ(Attributes->getAttributeType("text"), EAT_STRING);
	// No texture attribute exists yet, so this adds one, and its text form is the texture's name.
	Attributes->setAttribute("texture", Wall);
	EXPECT_EQ(Attributes->getAttributeAsString("texture"), "wall.png");
	// Text given to a texture attribute is used as a texture name. The fake driver knows only
	// "wall.png", so the held texture gives way to null.
	Attributes->setAttribute("texture", "");
	EXPECT_EQ(Attributes->getAttributeAsTexture("texture"), nullptr);
}

TEST_F(AttributeListTest, ReadingStopsAtTheListEndAndSkipsUnknownTags)
{
	// Only "a" is taken. Int fails because tag names respect case, the list tags and unknown are
	// skipped without an error, and "d" comes after the closing tag where reading has stopped.
	EXPECT_TRUE(readText("<attributes><int name=\"a\" value=\"1\"/><Int name=\"b\" value=\"2\"/>"
	                     "<floatlist name=\"c\" value=\"1\"/><unknown/><intlist/></attributes><int name=\"d\"/>"));
	EXPECT_EQ(Attributes->getAttributeCount(), 1u);
	// With the element name given, the contents of other are read. The count stays at 1 because
	// reading replaces what the list held.
	EXPECT_TRUE(readText("<other><int name=\"x\"/></other>", true, L"other"));
	EXPECT_EQ(Attributes->getAttributeCount(), 1u);
	// Without a name the element other is not accepted. The old contents are gone even though the
	// read fails, so a caller cannot count on keeping them.
	EXPECT_FALSE(readText("<other><int name=\"x\"/></other>", true));
	EXPECT_EQ(Attributes->getAttributeCount(), 0u);
	// The text ends without a closing tag and still counts as read. A missing or unreadable value
	// gives the neutral value of its kind, and an int without a name is stored under the empty
	// name.
	EXPECT_TRUE(readText("<attributes><bool name=\"b\"/><color name=\"c\" value=\"zz\"/><texture name=\"t\" "
	                     "value=\"wall.png\"/><int value=\"4\"/>"));
	EXPECT_EQ(Attributes->getAttributeCount(), 4u);
	EXPECT_FALSE(Attributes->getAttributeAsBool("b"));
	EXPECT_EQ(Attributes->getAttributeAsColor("c"), video::SColor(0, 0, 0, 0));
	EXPECT_EQ(Attributes->getAttributeAsTexture("t"), Wall);
	EXPECT_EQ(Attributes->getAttributeAsInt(""), 4);
	EXPECT_FALSE(Attributes->read(nullptr));
}

TEST_F(AttributeListTest, StringArrayElementFillsMissingValuesAndCutsHostileCounts)
{
	// The count decides the length: "a" gets an empty second entry and the negative count gives an
	// empty array. In "c", value01 does not stand for value0 or value1, the first of two value1
	// attributes wins, and the count may follow the values.
	EXPECT_TRUE(readText("<attributes><stringwarray name=\"a\" count=\"2\" value0=\"x\"/>"
	                     "<stringwarray name=\"b\" count=\"-3\"/>"
	                     "<stringwarray name=\"c\" value01=\"no\" value1=\"y\" value1=\"second\" count=\"3\"/>"
	                     "</attributes>"));
	core::array<core::stringw> a = Attributes->getAttributeAsArray("a");
	ASSERT_EQ(a.size(), 2u);
	EXPECT_EQ(a[0], core::stringw(L"x"));
	EXPECT_EQ(a[1], core::stringw(L""));
	EXPECT_EQ(Attributes->getAttributeAsArray("b").size(), 0u);
	core::array<core::stringw> c = Attributes->getAttributeAsArray("c");
	ASSERT_EQ(c.size(), 3u);
	EXPECT_EQ(c[0], core::stringw(L""));
	EXPECT_EQ(c[1], core::stringw(L"y"));

	// Capturing starts only here, so the single line expected below can come only from the
	// oversized count.
	test::LogCapture log;
	EXPECT_TRUE(readText("<attributes><stringwarray name=\"huge\" count=\"2000000000\" value0=\"v\"/></attributes>"));
	// Two billion is cut to 3, which is also the number of XML attributes on the element: name,
	// count and value0. The log line names the array concerned.
	EXPECT_EQ(Attributes->getAttributeAsArray("huge").size(), 3u);
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_NE(log.Lines[0].find("huge"), std::string::npos);
}
} // namespace
} // namespace io
} // namespace zaz
