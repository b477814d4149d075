// The single-value attribute kinds: bool, integer, float, string, binary, enumeration, texture, string
// array and user pointer, and how each converts to and from numbers and text.
#include "CBinaryAttribute.h"
#include "CBoolAttribute.h"
#include "CEnumAttribute.h"
#include "CFloatAttribute.h"
#include "CIntAttribute.h"
#include "CStringAttribute.h"
#include "CStringWArrayAttribute.h"
#include "CTextureAttribute.h"
#include "CUserPointerAttribute.h"
#include "FakeVideoDriver.h"

#include "HeldAttribute.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zaz
{
namespace io
{
namespace
{
using test::Held;

// Sets attributes of one kind through another type, reads them back through others and checks the
// converted values. Most tests wrap a new attribute in Held, which releases it at the end of its
// scope, and many run a table of texts that includes null. What unreadable text does depends on
// the kind: numbers become 0, an enumeration keeps the text without an index, and a user pointer
// keeps its old value. The helper brings wide text to std::string for comparing.
std::string narrow(const core::stringw& text)
{
	return core::stringc(text.c_str()).c_str();
}

TEST(BoolAttribute, OnlyTheExactTextTrueIsTrue)
{
	Held<CBoolAttribute> b(new CBoolAttribute("b", false));
	const struct
	{
		const c8* Text;
		bool Value;
	} cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"1", false}, {"", false}, {nullptr, false}};
	for (const auto& c : cases)
	{
		// Starting from the opposite value exposes a setString that changes nothing.
		b->setBool(!c.Value);
		b->setString(c.Text);
		EXPECT_EQ(b->getBool(), c.Value) << (c.Text ? c.Text : "(null)");
	}
	b->setString(L"true");
	EXPECT_TRUE(b->getBool());
	EXPECT_EQ(narrow(b->getStringW()), "true");
	EXPECT_EQ(b->getString(), "true");
	EXPECT_EQ(b->getInt(), 1);
	// NaN is not equal to zero, so it counts as true.
	b->setFloat(NAN);
	EXPECT_TRUE(b->getBool());
	b->setInt(0);
	EXPECT_EQ(narrow(b->getStringW()), "false");
	EXPECT_EQ(b->getFloat(), 0.f);
}

TEST(IntAttribute, TextAndFloatConversions)
{
	Held<CIntAttribute> i(new CIntAttribute("i", 0));
	const struct
	{
		const c8* Text;
		s32 Value;
	} cases[] = {{" -12ab", -12}, {"+7", 7}, {"abc", 0}, {"", 0}, {nullptr, 0}, {"99999999999", INT_MAX},
	             {"-99999999999", INT_MIN}};
	for (const auto& c : cases)
	{
		// No case expects 123, so a value left unchanged by setString shows up.
		i->setInt(123);
		i->setString(c.Text);
		EXPECT_EQ(i->getInt(), c.Value) << (c.Text ? c.Text : "(null)");
	}
	// The cases above show that parsing skips a leading space, stops at the first character that
	// is no digit and clamps to the 32-bit limits.
	i->setInt(-7);
	EXPECT_EQ(narrow(i->getStringW()), "-7");
	i->setInt(INT_MIN);
	// INT_MIN has no positive counterpart in 32 bits, so negating first and writing the digits
	// would overflow.
	EXPECT_EQ(i->getString(), "-2147483648");
	// The fraction is cut towards zero, so -2.9 gives -2 and not -3.
	i->setFloat(-2.9f);
	EXPECT_EQ(i->getInt(), -2);
	// A plain cast of 1e20 or NaN to an integer is undefined in C++, so the conversion must handle
	// both itself.
	i->setFloat(1e20f);
	EXPECT_EQ(i->getInt(), INT_MAX);
	i->setFloat(NAN);
	EXPECT_EQ(i->getInt(), 0);
	EXPECT_FALSE(i->getBool());
}

TEST(FloatAttribute, TextAndIntegerConversions)
{
	Held<CFloatAttribute> f(new CFloatAttribute("f", 2.f));
	EXPECT_EQ(narrow(f->getStringW()), "2.000000");
	const struct
	{
		const c8* Text;
		f32 Value;
	} cases[] = {{"1e5", 1.f}, {"-2.5e-1", -0.25f}, {"1.5", 1.5f}, {"x", 0.f}, {nullptr, 0.f}};
	// Of these texts, "1e5" is read only up to the e and gives 1, while "-2.5e-1", with a decimal
	// point, has its exponent applied.
	for (const auto& c : cases)
	{
		f->setString(c.Text);
		EXPECT_EQ(f->getFloat(), c.Value) << (c.Text ? c.Text : "(null)");
	}
	f->setFloat(-3.7f);
	EXPECT_EQ(f->getInt(), -3);
	// 3e9 is above 2147483647, so the integer is clamped.
	f->setFloat(3e9f);
	EXPECT_EQ(f->getInt(), INT_MAX);
	EXPECT_TRUE(f->getBool());
}

TEST(StringAttribute, TrueInAnyCaseIsTrueInBothWidths)
{
	Held<CStringAttribute> narrowText(new CStringAttribute("s", "TRUE"));
	EXPECT_TRUE(narrowText->getBool());
	// Case is ignored here, unlike in the bool attribute, but the whole text must match.
	narrowText->setString("truex");
	EXPECT_FALSE(narrowText->getBool());
	Held<CStringAttribute> wide(new CStringAttribute("w", L"tRuE"));
	EXPECT_TRUE(wide->getBool());
}

TEST(StringAttribute, WideTextStaysWideAndNarrowsOnlyWhenAskedFor8Bit)
{
	// The literal is split because a hexadecimal escape takes in every hex digit that follows, and
	// the 5 would become part of it.
	Held<CStringAttribute> wide(new CStringAttribute("w", L"\x20AC" L"5"));
	EXPECT_EQ(wide->getStringW(), core::stringw(L"\x20AC" L"5"));
	// Narrowing keeps the low byte: 0x20AC becomes 0xAC.
	EXPECT_EQ(wide->getString(), core::stringc("\xAC" "5"));
	wide->setString("\xE9");
	EXPECT_EQ(wide->getStringW()[0], static_cast<wchar_t>(0xFFFFFFE9)); // 8-bit text widens signed
	wide->setInt(-12);
	EXPECT_EQ(wide->getStringW(), core::stringw(L"-12"));
	EXPECT_EQ(wide->getInt(), -12);
	wide->setFloat(0.5f);
	EXPECT_EQ(wide->getString(), "0.500000");
	EXPECT_FLOAT_EQ(wide->getFloat(), 0.5f);
	// The cast picks the wide overload, as a bare nullptr would fit both. Null gives empty text.
	wide->setString(static_cast<const wchar_t*>(nullptr));
	EXPECT_EQ(wide->getStringW().size(), 0u);

	Held<CStringAttribute> text(new CStringAttribute("n", "a"));
	text->setString(L"\x20AC");
	EXPECT_EQ(text->getString(), core::stringc("\xAC"));
	// An attribute created with 8-bit text stays 8-bit: wide input is narrowed into it and TextW
	// remains empty.
	EXPECT_TRUE(text->TextW.size() == 0);
}

TEST(BinaryAttribute, HexadecimalTextAndDecoding)
{
	const u8 bytes[] = {0x00, 0xAB, 0x10};
	Held<CBinaryAttribute> binary(new CBinaryAttribute("b", bytes, 3));
	EXPECT_EQ(binary->getString(), "00ab10");
	EXPECT_EQ(narrow(binary->getStringW()), "00ab10");

	const struct
	{
		const c8* Text;
		u8 Expected[5];
	} cases[] = {{"00ab10", {0x00, 0xAB, 0x10, 0x00, 0x00}},
	             {"ABC", {0x00, 0x00, 0x00, 0x00, 0x00}},
	             {"abc", {0xAB, 0xC0, 0x00, 0x00, 0x00}},
	             {"0102030405060708", {1, 2, 3, 4, 5}}};
	// Decoding takes lower-case digits only, so "ABC" gives zeros. The lone last digit of "abc"
	// fills the upper half of its byte, giving C0. Short data is padded with zeros to the five
	// bytes asked for, and longer data is cut there.
	for (const auto& c : cases)
	{
		binary->setString(c.Text);
		u8 out[6];
		// The 0xEE fill shows that the padding zeros are really written and that the sixth byte is
		// left alone.
		std::memset(out, 0xEE, sizeof(out));
		binary->getBinary(out, 5);
		EXPECT_EQ(std::memcmp(out, c.Expected, 5), 0) << c.Text;
		EXPECT_EQ(out[5], 0xEE) << "decoding stays within maxLength";
	}
	binary->setBinary(bytes, 0);
	EXPECT_EQ(binary->getString(), "");
	u8 untouched = 0x55;
	binary->getBinary(&untouched, 0);
	EXPECT_EQ(untouched, 0x55);
	EXPECT_EQ(binary->getType(), EAT_BINARY);
}

// The null entry ends the table, and the position is the index: Off is 0, On is 1.
const c8* const OffOn[] = {"Off", "On", nullptr};

TEST(EnumAttribute, IndexIgnoresCaseAndUnknownTextCountsAsTrue)
{
	Held<CEnumAttribute> e(new CEnumAttribute("e", "on", OffOn));
	EXPECT_EQ(e->getInt(), 1);
	EXPECT_EQ(e->getFloat(), 1.f);
	// The text is kept as given, although it matched the entry "On".
	EXPECT_STREQ(e->getEnum(), "on");
	e->setString("dim");
	EXPECT_EQ(e->getInt(), -1);
	// The index -1 is not zero, so unknown text counts as true.
	EXPECT_TRUE(e->getBool());
	e->setInt(0);
	EXPECT_STREQ(e->getEnum(), "Off");
	EXPECT_FALSE(e->getBool());
	e->setInt(5);
	// Index 5 lies past the table and gives empty text.
	EXPECT_STREQ(e->getEnum(), "");
	e->setFloat(1.9f);
	EXPECT_STREQ(e->getEnum(), "On");
	e->setString(static_cast<const c8*>(nullptr));
	EXPECT_STREQ(e->getEnum(), "");
}

TEST(EnumAttribute, SettingTheTableAgainReplacesIt)
{
	Held<CEnumAttribute> e(new CEnumAttribute("e", "On", OffOn));
	e->setEnum("Off", OffOn);
	e->setEnum("Off", OffOn);
	// Had the calls appended, the table would hold six literals by now.
	EXPECT_EQ(e->getLiterals().size(), 2u);
	const c8* const other[] = {"A", "B", "C", nullptr};
	e->setEnum("C", other);
	EXPECT_EQ(e->getInt(), 2);
	e->setEnum("Off", nullptr);
	// A null table keeps the previous one, A, B and C, in which "Off" has no index.
	EXPECT_EQ(e->getLiterals().size(), 3u);
	EXPECT_EQ(e->getInt(), -1);
}

TEST(TextureAttribute, NamesResolveThroughTheDriverAndReferencesBalance)
{
	test::FakeVideoDriver* driver = new test::FakeVideoDriver;
	video::ITexture* wall = driver->addTexture("wall.png");
	{
		Held<CTextureAttribute> t(new CTextureAttribute("t", nullptr, driver));
		// One reference is the test's own, the other is the attribute's.
		EXPECT_EQ(driver->getReferenceCount(), 2);
		EXPECT_FALSE(t->getBool());
		t->setString("wall.png");
		EXPECT_EQ(t->getTexture(), wall);
		EXPECT_EQ(wall->getReferenceCount(), 2);
		t->setTexture(wall);
		// Setting the texture already held must leave the count balanced: one reference for the
		// driver, one for the attribute.
		EXPECT_EQ(wall->getReferenceCount(), 2);
		EXPECT_EQ(t->getString(), "wall.png");
		EXPECT_EQ(narrow(t->getStringW()), "wall.png");
		// Five bytes hold four characters and the terminator, so the name is cut to "wall".
		c8 shortTarget[5];
		t->getString(shortTarget, sizeof(shortTarget));
		EXPECT_STREQ(shortTarget, "wall");
		t->setString("missing.png");
		EXPECT_EQ(t->getTexture(), nullptr);
		EXPECT_EQ(wall->getReferenceCount(), 1);
		t->setString(L"wall.png");
		t->setString("");
		EXPECT_EQ(t->getTexture(), nullptr);
		// The attribute holds a texture when the scope ends, so its destruction has to release
		// both the texture and the driver, as checked next.
		t->setTexture(wall);
	}
	EXPECT_EQ(wall->getReferenceCount(), 1);
	EXPECT_EQ(driver->getReferenceCount(), 1);

	Held<CTextureAttribute> withoutDriver(new CTextureAttribute("t", wall, nullptr));
	withoutDriver->setString("");
	// Without a driver no name can be resolved, so even empty text leaves the texture in place.
	EXPECT_EQ(withoutDriver->getTexture(), wall);
	// The attribute gives up its texture before the driver that made it is dropped.
	withoutDriver.reset();
	driver->drop();
}

TEST(StringWArrayAttribute, HoldsCopiesAndHasNoText)
{
	core::array<core::stringw> strings;
	strings.push_back(L"a");
	Held<CStringWArrayAttribute> a(new CStringWArrayAttribute("a", strings));
	strings.push_back(L"b");
	// The size is still 1 after the caller's array grew, so the attribute holds its own copy.
	EXPECT_EQ(a->getArray().size(), 1u);
	a->setArray(strings);
	EXPECT_EQ(a->getArray().size(), 2u);
	EXPECT_EQ(a->getStringW().size(), 0u);
}

TEST(UserPointerAttribute, TextKeepsThePointersFullWidth)
{
	// A top byte set shows that nothing above the low 32 bits is lost.
	const uintptr_t topByte = static_cast<uintptr_t>(0xABu) << (sizeof(void*) * 8 - 8);
	// With 8-byte pointers the shift is 56, which gives 0xAB00000012345678. The pointer is only
	// compared, not dereferenced.
	void* const pointer = reinterpret_cast<void*>(topByte | 0x12345678u);
	Held<CUserPointerAttribute> p(new CUserPointerAttribute("p", pointer));
	c8 text[40];
	p->getString(text, sizeof(text));
	Held<CUserPointerAttribute> back(new CUserPointerAttribute("q", nullptr));
	back->setString(text);
	EXPECT_EQ(back->getUserPointer(), pointer) << text;
	// The integer holds just the low 32 bits, and the getString without a buffer gives no text;
	// only the buffer form writes the pointer.
	EXPECT_EQ(p->getInt(), 0x12345678);
	EXPECT_TRUE(p->getBool());
	EXPECT_EQ(p->getString(), "");

	back->setString("no pointer");
	EXPECT_EQ(back->getUserPointer(), pointer);
	c8 tiny[4];
	p->getString(tiny, sizeof(tiny));
	// Four bytes leave room for "0x" and the first digit of the top byte.
	EXPECT_STREQ(tiny, "0xa");
}

TEST(Attribute, BaseConversionsGiveTheirNeutralValues)
{
	// A bool has no meaning as a colour, matrix or plane, so these getters return fixed values,
	// and null where a pointer is asked for.
	Held<CBoolAttribute> b(new CBoolAttribute("b", true));
	EXPECT_EQ(b->getColor(), video::SColor(255, 255, 255, 255));
	EXPECT_EQ(b->getColorf().A, 1.f);
	EXPECT_EQ(b->getQuaternion(), core::quaternion(0.f, 0.f, 0.f, 1.f));
	EXPECT_TRUE(b->getMatrix().isIdentity());
	EXPECT_EQ(b->getBBox().MinEdge, core::vector3df(-1.f, -1.f, -1.f));
	EXPECT_EQ(b->getPlane().Normal, core::vector3df(0.f, 1.f, 0.f));
	EXPECT_EQ(b->getLine3d().end, core::vector3df(1.f, 1.f, 1.f));
	EXPECT_EQ(b->getEnum(), nullptr);
	EXPECT_EQ(b->getTexture(), nullptr);
	EXPECT_EQ(b->getUserPointer(), nullptr);
}
} // namespace
} // namespace io
} // namespace zaz
