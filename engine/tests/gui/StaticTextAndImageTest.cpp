// Static texts (word wrap, sizes, what they draw) and image elements, over the recording driver and the
// built-in font, whose letters are 4 pixels wide, its space 2 and its lines 10 high.
#include "CGUIStaticText.h"
#include "GUITestSupport.h"
#include "IGUIImage.h"

namespace zaz
{
namespace test
{
namespace
{
// Checks static texts and image elements by the state they report and by the draw calls they leave
// in the recording driver. The fixture's helpers make a text element of a chosen width and copy
// out its wrapped lines. The drawing tests clear the recorded calls, draw the whole environment
// once, then check the calls by index, so both the number and the order of the calls matter. The
// image test also follows the texture's reference count from adding the element to removing it.
class StaticTexts : public GUITest
{
protected:
	// The box starts at (10, 10) and is 50 high, so only the width varies. The environment takes
	// the border flag before the wrap flag, the reverse of the order here.
	gui::CGUIStaticText* text(const wchar_t* t, s32 width, bool wrap = true, bool border = false)
	{
		return static_cast<gui::CGUIStaticText*>(
		    Environment->addStaticText(t, core::rect<s32>(10, 10, 10 + width, 60), border, wrap));
	}

	// Copies the lines into standard strings, so that a whole wrap result is compared by content
	// in one expectation.
	static std::vector<std::wstring> lines(gui::CGUIStaticText* t)
	{
		std::vector<std::wstring> result;
		for (u32 i = 0; i < t->getWrappedLines().size(); ++i)
			result.push_back(t->getWrappedLines()[i].c_str());
		return result;
	}
};

TEST_F(StaticTexts, WordWrapBreaksAtSpacesHyphensAndLineBreaks)
{
	// The width limit is the element's width less 6.
	// The text afterwards: the wrap takes the line feed of each carriage return and line feed pair out of it.
	const struct
	{
		const wchar_t* Text;
		s32 Width;
		std::vector<std::wstring> Lines;
		const wchar_t* TextAfter;
	} cases[] = {
	    {L"", 22, {L""}, L""},
	    {L"ab cd", 22, {L"ab", L"cd"}, L"ab cd"},
	    {L"ab cd", 30, {L"ab cd"}, L"ab cd"},
	    // 8 + 2 + 8 = 18 pixels: a line as wide as the limit does not fit.
	    {L"ab cd", 24, {L"ab", L"cd"}, L"ab cd"},
	    {L"ab cd", 25, {L"ab cd"}, L"ab cd"},
	    {L"ab-cd", 22, {L"ab-", L"cd"}, L"ab-cd"},
	    {L"a\r\nb", 100, {L"a ", L"b"}, L"a\rb"},
	    {L"a\r\n\r\nb", 100, {L"a ", L" ", L"b"}, L"a\r\rb"},
	    {L"a\rb\nc", 100, {L"a ", L"b ", L"c"}, L"a\rb\nc"},
	    {L"ab\n", 100, {L"ab ", L""}, L"ab\n"},
	    {L"abcdefgh", 22, {L"abcdefgh"}, L"abcdefgh"},
	    {L"ab\nabcdefgh", 22, {L"ab ", L"abcdefgh"}, L"ab\nabcdefgh"},
	};
	for (const auto& c : cases)
	{
		gui::CGUIStaticText* t = text(c.Text, c.Width);
		EXPECT_EQ(lines(t), c.Lines) << c.Text << " in " << c.Width;
		EXPECT_STREQ(t->getText(), c.TextAfter);
		// Each line adds 10 pixels, the empty one included: L"" still gives one line and a height
		// of 10.
		EXPECT_EQ(t->getTextHeight(), 10 * static_cast<s32>(c.Lines.size())) << c.Text;
		// Takes the element out before the next case; t must not be used after this.
		t->remove();
	}
}

TEST_F(StaticTexts, SizesFollowTheWrapAndTheWidthRewraps)
{
	gui::CGUIStaticText* t = text(L"ab cd", 30);
	EXPECT_EQ(t->getTextWidth(), 18);
	// The box is now 22 wide, which leaves a limit of 16. The 18 pixel text breaks in two, and the
	// text width becomes that of the widest line, 8.
	t->setRelativePosition(core::rect<s32>(10, 10, 32, 60));
	EXPECT_EQ(t->getTextHeight(), 20);
	EXPECT_EQ(t->getTextWidth(), 8);
	// Without wrapping the box width no longer matters: one line of 18 pixels again, in a box
	// still 22 wide.
	t->setWordWrap(false);
	EXPECT_EQ(t->getTextHeight(), 10);
	EXPECT_EQ(t->getTextWidth(), 18);
	t->setText(L"");
	EXPECT_EQ(t->getTextWidth(), 0);
}

TEST_F(StaticTexts, BorderedTextDrawsBackgroundFrameThenGlyphsInset)
{
	gui::CGUIStaticText* t = text(L"Hi", 100, false, true);
	t->setBackgroundColor(video::SColor(255, 0, 0, 255));
	Driver->Calls.clear();
	Environment->drawAll();
	// One background fill, four frame edges and two glyphs. The assertion stops the test before a
	// missing call is indexed.
	ASSERT_EQ(Driver->Calls.size(), 1u + 4u + 2u);
	EXPECT_EQ(Driver->Calls[0].Rect, core::rect<s32>(10, 10, 110, 60));
	EXPECT_EQ(Driver->Calls[0].Colors[0], video::SColor(255, 0, 0, 255));
	EXPECT_EQ(Driver->Calls[1].Rect, core::rect<s32>(10, 10, 110, 11));
	// Glyphs in the skin's text colour, 2 pixels (the text distance) right of the border.
	EXPECT_EQ(Driver->Calls[5].Kind, DrawCall::IMAGE);
	EXPECT_EQ(Driver->Calls[5].Rect.UpperLeftCorner, core::position2d<s32>(12, 10));
	EXPECT_EQ(Driver->Calls[5].Colors[0], Environment->getSkin()->getColor(gui::EGDC_BUTTON_TEXT));
	EXPECT_EQ(Driver->Calls[6].Rect.UpperLeftCorner, core::position2d<s32>(16, 10));

	// Right-aligned, the text ends at the right edge; the border only moves the left one.
	t->setTextAlignment(gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT);
	t->setEnabled(false);
	Driver->Calls.clear();
	Environment->drawAll();
	// "Hi" is 8 wide and 10 high, so its first glyph starts at (102, 50).
	EXPECT_EQ(Driver->Calls[5].Rect.UpperLeftCorner, core::position2d<s32>(110 - 8, 60 - 10));
	EXPECT_EQ(Driver->Calls[5].Colors[0], Environment->getSkin()->getColor(gui::EGDC_GRAY_TEXT));
}

TEST_F(StaticTexts, TrimmingDrawsTheFirstLineForOneFrame)
{
	gui::CGUIStaticText* t = text(L"ab cd", 22);
	t->setTrimmingPositions(5, 3);
	// Even with the positions set back to 0 before drawing, the next frame shows just the two
	// glyphs of "ab"; the frame after it has all four.
	t->setTrimmingPositions(0, 0);
	Driver->Calls.clear();
	Environment->drawAll();
	EXPECT_EQ(Driver->Calls.size(), 2u);
	Driver->Calls.clear();
	Environment->drawAll();
	ASSERT_EQ(Driver->Calls.size(), 4u);
	// Call 2 is the "c" that opens the second line, one line height below the top at 10.
	EXPECT_EQ(Driver->Calls[2].Rect.UpperLeftCorner, core::position2d<s32>(10, 20));
}

TEST_F(GUITest, ImageElementsDrawTheirTextureOrADarkRectangle)
{
	FakeTexture texture("picture", core::dimension2d<s32>(64, 32));
	gui::IGUIImage* image = Environment->addImage(&texture, core::position2d<s32>(10, 20));
	EXPECT_EQ(image->getRelativePosition(), core::rect<s32>(10, 20, 74, 52));
	// One reference is the test's own, the other the element's.
	EXPECT_EQ(texture.getReferenceCount(), 2);
	// Setting the same texture again must leave the count balanced.
	image->setImage(&texture);
	EXPECT_EQ(texture.getReferenceCount(), 2);
	EXPECT_EQ(image->getReferenceCount(), 1);
	image->setColor(video::SColor(255, 1, 2, 3));

	Driver->Calls.clear();
	Environment->drawAll();
	ASSERT_EQ(Driver->Calls.size(), 1u);
	EXPECT_EQ(Driver->Calls[0].Rect, core::rect<s32>(10, 20, 74, 52));
	EXPECT_EQ(Driver->Calls[0].Source, core::rect<s32>(0, 0, 64, 32));
	EXPECT_EQ(Driver->Calls[0].Colors[0], video::SColor(255, 1, 2, 3));
	EXPECT_TRUE(Driver->Calls[0].UseAlpha);

	image->setUseAlphaChannel(false);
	image->setScaleImage(true);
	// With scaling on, the whole 64 x 32 source is stretched over the new rectangle.
	image->setRelativePosition(core::rect<s32>(0, 0, 200, 100));
	Driver->Calls.clear();
	Environment->drawAll();
	ASSERT_EQ(Driver->Calls.size(), 1u);
	EXPECT_EQ(Driver->Calls[0].Rect, core::rect<s32>(0, 0, 200, 100));
	EXPECT_EQ(Driver->Calls[0].Source, core::rect<s32>(0, 0, 64, 32));
	EXPECT_FALSE(Driver->Calls[0].UseAlpha);

	gui::IGUIImage* empty = Environment->addImage(nullptr, core::position2d<s32>(10, 20));
	EXPECT_EQ(empty->getRelativePosition(), core::rect<s32>(10, 20, 10, 20));
	// Without a texture the element starts with no area, so it gets one here to have something to
	// fill.
	empty->setRelativePosition(core::rect<s32>(300, 10, 340, 30));
	// Removing the element gives back its texture reference, which must happen before the local
	// texture goes out of scope.
	image->remove();
	EXPECT_EQ(texture.getReferenceCount(), 1);
	Driver->Calls.clear();
	Environment->drawAll();
	ASSERT_EQ(Driver->Calls.size(), 1u);
	EXPECT_EQ(Driver->Calls[0].Kind, DrawCall::FILL);
	EXPECT_EQ(Driver->Calls[0].Rect, core::rect<s32>(300, 10, 340, 30));
	EXPECT_EQ(Driver->Calls[0].Colors[0], Environment->getSkin()->getColor(gui::EGDC_3D_DARK_SHADOW));
}
} // namespace
} // namespace test
} // namespace zaz
