// The attribute lists that GUI files are made of: the element base's, and those of the static text, the image
// and the fader, written and read back.
#include "CGUIStaticText.h"
#include "GUITestSupport.h"
#include "IAttributes.h"
#include "IGUIImage.h"
#include "IGUIInOutFader.h"

namespace zaz
{
namespace test
{
namespace
{
// Each test gets a fresh, empty attribute list, writes an element into it or leaves it as it is,
// and reads it into an element. The copies start with other values than the originals, so a
// matching value must have come through the list. What is not in the list is reset when read, not
// kept.
class ElementAttributes : public GUITest
{
protected:
	ElementAttributes() : Attributes(FileSystem->createEmptyAttributes(Driver)) {}
	~ElementAttributes() override { Attributes->drop(); }

	// Keeps the order of the list, so comparing the result also checks the order in which
	// attributes are written.
	std::vector<std::string> names() const
	{
		std::vector<std::string> result;
		for (u32 i = 0; i < Attributes->getAttributeCount(); ++i)
			result.push_back(Attributes->getAttributeName(static_cast<s32>(i)));
		return result;
	}

	// The fixture holds the reference that createEmptyAttributes gives and drops it in the
	// destructor.
	io::IAttributes* Attributes;
};

TEST_F(ElementAttributes, BaseAttributesRoundTrip)
{
	gui::IGUIElement* parent = Environment->addImage(core::rect<s32>(0, 0, 200, 100));
	gui::IGUIElement* e = Environment->addImage(core::rect<s32>(10, 20, 50, 60), parent, 42, L"caption");
	e->setName("named");
	e->setAlignment(gui::EGUIA_LOWERRIGHT, gui::EGUIA_SCALE, gui::EGUIA_CENTER, gui::EGUIA_UPPERLEFT);
	e->setMaxSize(core::dimension2di(100, 90));
	e->setEnabled(false);
	e->setTabStop(true);
	e->setTabOrder(5);
	e->serializeAttributes(Attributes);
	const std::vector<std::string> base = {"Id",       "Name",      "Caption",  "Rect",      "MinSize",
	                                       "MaxSize",  "NoClip",    "IgnoreAllClipping", "LeftAlign", "RightAlign",
	                                       "TopAlign", "BottomAlign", "Visible", "Enabled",   "TabStop",
	                                       "TabGroup", "TabOrder"};
	std::vector<std::string> written = names();
	// Cuts off what the image writes after the 17 base attributes. A list that is too short is
	// padded with empty names and fails the comparison.
	written.resize(base.size());
	EXPECT_EQ(written, base);
	EXPECT_STREQ(Attributes->getAttributeAsEnumeration("RightAlign"), "scale");

	// The copy needs the same parent, since its rectangle and its scaled side are relative to that
	// parent's size.
	gui::IGUIElement* copy = Environment->addImage(core::rect<s32>(0, 0, 1, 1), parent);
	copy->deserializeAttributes(Attributes);
	EXPECT_EQ(copy->getID(), 42);
	EXPECT_STREQ(copy->getName(), "named");
	EXPECT_STREQ(copy->getText(), L"caption");
	EXPECT_EQ(copy->getRelativePosition(), core::rect<s32>(10, 20, 50, 60));
	EXPECT_FALSE(copy->isEnabled());
	EXPECT_TRUE(copy->isVisible());
	EXPECT_EQ(copy->getTabOrder(), 5);
	// The alignment came back: growing the parent moves the left side and scales the right one.
	parent->setRelativePosition(core::rect<s32>(0, 0, 220, 100));
	// Left is bound to the lower right and moves by the full growth, 10 + 20 = 30. Right is
	// scaled: 50 / 200 of the new width 220 is 55.
	EXPECT_EQ(copy->getRelativePosition(), core::rect<s32>(30, 20, 55, 60));
}

TEST_F(ElementAttributes, AnEmptyListHidesAndDisables)
{
	gui::IGUIElement* e = Environment->addImage(core::rect<s32>(10, 20, 50, 60));
	e->deserializeAttributes(Attributes);
	EXPECT_FALSE(e->isVisible());
	EXPECT_FALSE(e->isEnabled());
	// The missing rectangle reads as empty, and the minimum size widens it to 1 x 1.
	EXPECT_EQ(e->getRelativePosition(), core::rect<s32>(0, 0, 1, 1));
}

TEST_F(ElementAttributes, StaticTextKeepsItsLookButNotItsBackgroundColour)
{
	gui::IGUIStaticText* text = Environment->addStaticText(L"ab cd", core::rect<s32>(0, 0, 22, 40), true, true);
	text->setOverrideColor(video::SColor(255, 9, 8, 7));
	text->setBackgroundColor(video::SColor(255, 1, 1, 1));
	text->setTextAlignment(gui::EGUIA_CENTER, gui::EGUIA_LOWERRIGHT);
	text->serializeAttributes(Attributes);
	// The 17 base attributes and 7 of the text's own.
	EXPECT_EQ(Attributes->getAttributeCount(), 17u + 7u);

	auto* copy = static_cast<gui::CGUIStaticText*>(
	    Environment->addStaticText(L"", core::rect<s32>(0, 0, 1, 1), false, false));
	copy->deserializeAttributes(Attributes, nullptr);
	EXPECT_TRUE(copy->isWordWrapEnabled());
	EXPECT_TRUE(copy->isOverrideColorEnabled());
	EXPECT_EQ(copy->getOverrideColor(), video::SColor(255, 9, 8, 7));
	// Two lines show that the caption came back and was broken again, as the copy began with an
	// empty text.
	EXPECT_EQ(copy->getWrappedLines().size(), 2u);
	EXPECT_FALSE(Attributes->existsAttribute("BackgroundColor"));
}

TEST_F(ElementAttributes, ImageWithoutColourReadsTransparentBlack)
{
	gui::IGUIImage* image = Environment->addImage(core::rect<s32>(0, 0, 10, 10));
	image->setScaleImage(true);
	image->serializeAttributes(Attributes);
	const std::vector<std::string> own = {"Texture", "UseAlphaChannel", "Color", "ScaleImage"};
	std::vector<std::string> written = names();
	EXPECT_EQ(std::vector<std::string>(written.begin() + 17, written.end()), own);

	// A second list is needed because Attributes already holds the "Color" written by the first
	// image.
	io::IAttributes* withoutColour = FileSystem->createEmptyAttributes(Driver);
	withoutColour->addBool("ScaleImage", true);
	withoutColour->addBool("UseAlphaChannel", true);
	// Without this the copy would read as invisible and not be drawn.
	withoutColour->addBool("Visible", true);
	withoutColour->addRect("Rect", core::rect<s32>(5, 5, 25, 25));
	gui::IGUIImage* copy = Environment->addImage(core::rect<s32>(0, 0, 1, 1));
	copy->deserializeAttributes(withoutColour);
	withoutColour->drop();
	EXPECT_TRUE(copy->isImageScaled());
	EXPECT_TRUE(copy->isAlphaChannelUsed());

	// The texture is stretched over the rectangle read, tinted by the colour that was not there: 0.
	FakeTexture texture("picture", core::dimension2d<s32>(4, 2));
	copy->setImage(&texture);
	Driver->Calls.clear();
	Environment->drawAll();
	// A wrong count ends the test here, before back() could be called on an empty list. The copy
	// was added last, so its call is the last.
	ASSERT_EQ(Driver->Calls.size(), 2u);
	const DrawCall& drawn = Driver->Calls.back();
	EXPECT_EQ(drawn.Kind, DrawCall::IMAGE);
	EXPECT_EQ(drawn.Rect, core::rect<s32>(5, 5, 25, 25));
	EXPECT_EQ(drawn.Colors[0], video::SColor(0, 0, 0, 0));
	EXPECT_TRUE(drawn.UseAlpha);
	// The texture is local to this test while the environment outlives it, so the copy must go
	// first.
	copy->remove();
}

TEST_F(ElementAttributes, FaderReadBackIsIdle)
{
	gui::IGUIInOutFader* fader = Environment->addInOutFader();
	fader->fadeOut(100);
	fader->serializeAttributes(Attributes);
	EXPECT_EQ(Attributes->getAttributeAsColor("FullColor"), video::SColor(0, 0, 0, 0));
	EXPECT_EQ(Attributes->getAttributeAsColor("TransColor"), video::SColor(255, 0, 0, 0));
	gui::IGUIInOutFader* copy = Environment->addInOutFader();
	// The fader that is still fading must go, so that the drawing below shows the copy alone.
	fader->remove();
	copy->deserializeAttributes(Attributes);
	Driver->Calls.clear();
	Environment->drawAll();
	// The colours are in the list but the running fade is not brought back: the copy draws
	// nothing.
	EXPECT_TRUE(Driver->Calls.empty());
}
} // namespace
} // namespace test
} // namespace zaz
