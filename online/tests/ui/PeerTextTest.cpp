// Texts from a peer or the service in the online screens: drawn inside their boxes with a line limit and a
// clip, seen through a recording drawing object; and sentences that hold such a text fitted to a size, the text
// cut between characters.
#include "KestraPageText.h"
#include "KestraSentence.h"
#include "RecordingGraphics.h"
#include "ScreenHarness.h"

#include <gtest/gtest.h>

#include <string>

using kestra_tests::RecordingGraphics;
using kestra_tests::Region;
using kestra_tests::Shown;

namespace
{
// Glyphs 5 wide advancing 6 (spacing 1), 8 high, lines 12 apart (spacing 4).
const int kAdvance = 6, kGlyph = 8, kLine = 12;

class PeerText : public ::testing::Test
{
protected:
	std::unique_ptr<kestra::CKestraFont> font = kestra_tests::RecordingFont(5);
	RecordingGraphics g;

	//! Every glyph drawn lies inside the rectangle (left, top, right, bottom exclusive).
	::testing::AssertionResult inside(int left, int top, int right, int bottom) const
	{
		for (const Region& r : g.regions)
			if (r.x < left || r.y < top || r.x + r.w > right || r.y + r.h > bottom)
				return ::testing::AssertionFailure() << r << " outside (" << left << ", " << top << ")-(" << right
				                                     << ", " << bottom << ")";
		return ::testing::AssertionSuccess();
	}
};

std::string repeated(const std::string& word, int times)
{
	std::string text;
	for (int i = 0; i < times; ++i)
		text += word;
	return text;
}
} // namespace

// A name is one line: a line break ends it with two dots, and what is too wide is cut at its end with two dots.
TEST_F(PeerText, ANameIsOneLineCutToItsWidth)
{
	const struct
	{
		const char* text;
		const char* shown;
	} cases[] = {
		{"bob", "bob"},
		{"bob\nHACKED\nHACKED", "bob.."},
		{"abcdefgh", "abc.."},
		{"\nabc", ".."},
	};
	for (const auto& c : cases)
	{
		g.regions.clear();
		KestraPageText::DrawLine(&g, font.get(), c.text, 100, 50, 20, 5 * kAdvance);
		EXPECT_EQ(Shown(g), c.shown) << c.text;
		EXPECT_TRUE(inside(100, 50, 100 + 5 * kAdvance, 50 + kGlyph)) << c.text;
	}
	// The end kept whole: what comes before gives way to it.
	g.regions.clear();
	KestraPageText::DrawLine(&g, font.get(), "bobbbbbbbbbbb (eve)", 100, 50, 20, 10 * kAdvance, 6);
	EXPECT_EQ(Shown(g), "bo..(eve)") << "the space is not drawn";
	g.regions.clear();
	KestraPageText::DrawLine(&g, font.get(), "bob\nxxxxxxxxxx (eve)", 100, 50, 20, 20 * kAdvance, 6);
	EXPECT_EQ(Shown(g), "bob..(eve)");
	// The start cut instead: the last line's end stays in view.
	g.regions.clear();
	KestraPageText::DrawLineEnd(&g, font.get(), "first\nabcdefgh", 100, 50, 20, 5 * kAdvance);
	EXPECT_EQ(Shown(g), "..fgh");
}

// The box clips on top of the screen's clip, which comes back afterwards: half a glyph wider than the room is
// cut off, and a clip the screen set narrower than the box narrows it further.
TEST_F(PeerText, TheBoxClipsOnTopOfTheScreensClip)
{
	g.SetClip(0, 0, 480, 320);
	// A page 3 pixels wide: each glyph, 5 wide, on its own line, and cut to the box.
	KestraPageText narrow;
	narrow.Set("abc");
	narrow.Draw(&g, font.get(), 3, 100, 50, 20, 0);
	ASSERT_EQ(g.regions.size(), 3u);
	for (const Region& r : g.regions)
		EXPECT_EQ(r.w, 4) << r << ": 3 wide and the box's pixel of room";
	EXPECT_EQ(g.GetClip().right, 480);
	EXPECT_EQ(g.GetClip().bottom, 320);

	g.regions.clear();
	g.SetClip(0, 0, 480, 56);
	KestraPageText::DrawLine(&g, font.get(), "abc", 100, 50, 20, 60);
	ASSERT_EQ(g.regions.size(), 3u);
	EXPECT_EQ(g.regions[0].h, 6) << "the screen's clip ends at 56";
	EXPECT_EQ(g.GetClip().bottom, 56);
}

// A page shows at most its lines: one fewer and "..." when the text has more, inside the box of those lines
// wherever the anchor places them; a text that fits shows whole.
TEST_F(PeerText, APageShowsItsLinesInsideItsBox)
{
	KestraPageText many;
	many.Set(repeated("aaa ", 40)); // forty lines of three letters in a page four letters wide
	const struct
	{
		int anchor;
		// The box the anchor gives four lines of 24 pixels at (240, 100), computed by hand: the lines shown are
		// 12 apart and 8 high, and with more lines than four the dots take a fourth below three.
		int left, top, right, bottom;
	} anchors[] = {
		{20, 240, 100, 264, 100 + 3 * kLine + kGlyph},              // top left: four lines down from y
		{3, 228, 100 - 18 - 4, 252, 100 + 24 + kGlyph - 4},         // centred: three lines each way of the middle
		{4 | 32, 240, 100 - 3 * kLine - kGlyph, 264, 100 + kLine}, // bottom: the dots a line below y
	};
	for (const auto& a : anchors)
	{
		g.regions.clear();
		many.Draw(&g, font.get(), 4 * kAdvance, 240, 100, a.anchor, 4);
		EXPECT_EQ(Shown(g), repeated("aaa", 3) + "...") << "anchor " << a.anchor;
		EXPECT_TRUE(inside(a.left - 1, a.top - 1, a.right + 1, a.bottom + 1)) << "anchor " << a.anchor;
		const kestra::CKestraGraphics::ClipRect box = KestraPageText::Box(*font, 240, 100, a.anchor, 4 * kAdvance, 4);
		EXPECT_EQ(box.left, a.left - 1) << "anchor " << a.anchor;
		EXPECT_EQ(box.right, a.right + 1) << "anchor " << a.anchor;
		EXPECT_EQ(box.top, a.top - 1) << "anchor " << a.anchor;
		EXPECT_EQ(box.bottom, a.bottom + 1) << "anchor " << a.anchor;
	}
	KestraPageText two;
	two.Set("aaa bbb");
	g.regions.clear();
	two.Draw(&g, font.get(), 4 * kAdvance, 240, 100, 3, 4);
	EXPECT_EQ(Shown(g), "aaabbb");
}

TEST(Sentence, TheSentenceStaysAndTheNameGivesWayBetweenCharacters)
{
	const std::string e40 = kestra_tests::eAcutes(40), e70 = kestra_tests::eAcutes(70);
	const std::string smile = "\xF0\x9F\x98\x80";
	const struct
	{
		const char* pattern;
		std::string name;
		size_t bytes, characters;
		std::string sentence;
	} cases[] = {
		// 40 e acutes and the sentence's 17 characters are 57 characters, 97 bytes.
		{"%s joined the room.", e40, 252, 63, e40 + " joined the room."},
		{"%s joined the room.", e70, 252, 63, kestra_tests::eAcutes(46) + " joined the room."},
		{"Add %s as a friend?", repeated(smile, 30), 252, 63, "Add " + repeated(smile, 30) + " as a friend?"},
		{"Add %s as a friend?", repeated(smile, 70), 252, 63, "Add " + repeated(smile, 46) + " as a friend?"},
		// The bytes bind first: of five e acutes two fit in 6 bytes beside the '!', never half of the third.
		{"%s!", kestra_tests::eAcutes(5), 6, KestraSentence::kUnbounded, kestra_tests::eAcutes(2) + "!"},
		{"100%% %s", "sure", 63, 63, "100% sure"},
		{nullptr, "bob", 15, KestraSentence::kUnbounded, "bob"},
		{"no name here", "bob", 63, 63, "no name here"},
		{"%s %s", "ab", 63, 63, "ab %s"},
		// Words of the sentence alone longer than the room are cut at their end; the name is left out.
		{"%s joined the room.", "bob", 6, 63, " joine"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(KestraSentence::Format(c.pattern, c.name.c_str(), c.bytes, c.characters), c.sentence)
		    << (c.pattern ? c.pattern : "(null)") << " with " << c.name.size() << " bytes";
	EXPECT_EQ(KestraSentence::Format("%s left.", nullptr, 63), " left.");

	char partner[16];
	KestraSentence::FormatInto(partner, sizeof partner, nullptr, e40.c_str());
	EXPECT_EQ(std::string(partner), kestra_tests::eAcutes(7)) << "15 bytes hold seven whole e acutes";
	EXPECT_EQ(KestraSentence::Join("", "bobbbbbbbbbbbbb", " (eve)", 12), "bobbbb (eve)");
}
