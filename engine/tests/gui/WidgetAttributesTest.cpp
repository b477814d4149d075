// The input widgets' attribute lists: written in order and read back, with the orders that matter when
// reading (maximum before position, checked state before the base, entries before the selection).
#include "CGUIListBox.h"
#include "GUITestSupport.h"
#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUICheckBox.h"
#include "IGUIComboBox.h"
#include "IGUIEditBox.h"
#include "IGUIScrollBar.h"
#include "IGUISpinBox.h"

namespace zaz
{
namespace test
{
namespace
{
// Serializes input widgets into an attribute list, reads lists into fresh widgets and checks the
// state that results. The fixture holds one empty list per test, filled either by a widget or by
// hand, and ownNames cuts off the element base's names so that expectations name only a widget's
// own. Where state has to be inspected through a second serialization, the test creates another
// list and drops it itself.
class WidgetAttributes : public GUITest
{
protected:
	WidgetAttributes() : Attributes(FileSystem->createEmptyAttributes(Driver)) {}
	~WidgetAttributes() override { Attributes->drop(); }

	//! The names written after the element base's.
	std::vector<std::string> ownNames(gui::IGUIElement* element) const
	{
		// The length of the base's part is measured, not hard-coded: the qualified call bypasses
		// the widget's override and fills a throwaway list with the base's entries alone.
		io::IAttributes* base = FileSystem->createEmptyAttributes(Driver);
		static_cast<gui::IGUIElement*>(element)->IGUIElement::serializeAttributes(base);
		const u32 skip = base->getAttributeCount();
		base->drop();
		std::vector<std::string> result;
		for (u32 i = 0; i < Attributes->getAttributeCount(); ++i)
			result.push_back(Attributes->getAttributeName(static_cast<s32>(i)));
		// This needs a widget that was already serialized into Attributes, with the base's entries
		// first; with fewer than skip entries the range would be invalid.
		return std::vector<std::string>(result.begin() + skip, result.end());
	}

	io::IAttributes* Attributes;
};

TEST_F(WidgetAttributes, ListBoxWritesOnlyTheColoursInUse)
{
	gui::IGUIListBox* list = Environment->addListBox(core::rect<s32>(0, 0, 100, 100));
	list->addItem(L"first");
	list->addItem(L"second");
	// Only entry 1 gets a text colour, so ColText1 follows its flag below while the other flags
	// stand without a value.
	list->setItemOverrideColor(1, gui::EGUI_LBC_TEXT, video::SColor(255, 10, 20, 30));
	list->serializeAttributes(Attributes);
	const std::vector<std::string> expected = {
	    "DrawBack",      "MoveOverSelect", "AutoScroll",     "ItemCount",    "text0",        "UseColText0",
	    "UseColTextHl0", "UseColIcon0",    "UseColIconHl0",  "text1",        "UseColText1",  "ColText1",
	    "UseColTextHl1", "UseColIcon1",    "UseColIconHl1"};
	EXPECT_EQ(ownNames(list), expected);

	gui::IGUIListBox* copy = Environment->addListBox(core::rect<s32>(0, 0, 100, 100));
	// Reading must replace the entries: if this one stayed, the count would be 3 and "second"
	// would sit at index 2.
	copy->addItem(L"to be cleared");
	copy->deserializeAttributes(Attributes);
	ASSERT_EQ(copy->getItemCount(), 2u);
	EXPECT_EQ(std::wstring(copy->getListItem(1)), L"second");
	EXPECT_TRUE(copy->hasItemOverrideColor(1, gui::EGUI_LBC_TEXT));
	EXPECT_EQ(copy->getItemOverrideColor(1, gui::EGUI_LBC_TEXT), video::SColor(255, 10, 20, 30));
	EXPECT_FALSE(copy->hasItemOverrideColor(0, gui::EGUI_LBC_TEXT));
}

TEST_F(WidgetAttributes, ScrollBarClampsTheReadPositionToTheReadMaximum)
{
	// Value deliberately stands ahead of Max and exceeds it. The bar must end at 10, whatever the
	// order in the list. The steps are not listed at all, and the bar then reports 10 and 50.
	Attributes->addInt("Value", 50);
	Attributes->addInt("Max", 10);
	gui::IGUIScrollBar* bar = Environment->addScrollBar(true, core::rect<s32>(0, 0, 100, 20));
	bar->deserializeAttributes(Attributes);
	EXPECT_EQ(bar->getMax(), 10);
	EXPECT_EQ(bar->getPos(), 10);
	EXPECT_EQ(bar->getSmallStep(), 10);
	EXPECT_EQ(bar->getLargeStep(), 50);
}

TEST_F(WidgetAttributes, ButtonImageWithoutRectangleTakesTheEmptyOne)
{
	video::ITexture* texture = Driver->addTexture(core::dimension2d<s32>(16, 8), "face");
	gui::IGUIButton* button = Environment->addButton(core::rect<s32>(0, 0, 40, 20));
	button->setIsPushButton(true);
	button->setPressed(true);
	button->serializeAttributes(Attributes);
	const std::vector<std::string> expected = {"PushButton", "Pressed", "Image", "ImageRect", "PressedImage",
	                                           "PressedImageRect", "Border", "UseAlphaChannel"};
	EXPECT_EQ(ownNames(button), expected);

	io::IAttributes* file = FileSystem->createEmptyAttributes(Driver);
	// The image is the only entry, so the border and push button flags are missing and both must
	// come out false.
	file->addTexture("Image", texture);
	gui::IGUIButton* read = Environment->addButton(core::rect<s32>(0, 0, 40, 20));
	read->deserializeAttributes(file);
	file->drop();
	EXPECT_FALSE(read->isDrawingBorder());
	EXPECT_FALSE(read->isPushButton());
	io::IAttributes* back = FileSystem->createEmptyAttributes(Driver);
	read->serializeAttributes(back);
	// The rectangle missing from the list comes back as all zeros, not as the texture's 16 by 8.
	EXPECT_EQ(back->getAttributeAsRect("ImageRect"), core::rect<s32>(0, 0, 0, 0));
	EXPECT_EQ(back->getAttributeAsTexture("Image"), texture);
	back->drop();
}

TEST_F(WidgetAttributes, CheckedIsReadBeforeTheBase)
{
	gui::IGUICheckBox* box = Environment->addCheckBox(true, core::rect<s32>(0, 0, 40, 20));
	box->serializeAttributes(Attributes);
	EXPECT_EQ(ownNames(box), std::vector<std::string>{"Checked"});
	// It starts unchecked, so a checked result can only come from the list.
	gui::IGUICheckBox* read = Environment->addCheckBox(false, core::rect<s32>(0, 0, 40, 20));
	read->deserializeAttributes(Attributes);
	EXPECT_TRUE(read->isChecked());
}

TEST_F(WidgetAttributes, EditBoxPasswordWithoutMaskTakesTheStar)
{
	gui::IGUIEditBox* box = Environment->addEditBox(L"secret", core::rect<s32>(0, 0, 100, 20));
	box->setMax(4);
	box->serializeAttributes(Attributes);
	EXPECT_EQ(Attributes->getAttributeAsInt("MaxChars"), 4);
	// The edit box's own names start at index 0, so the prefix cut made by ownNames would not fit
	// here.
	EXPECT_EQ(std::string(Attributes->getAttributeName(0)), "OverrideColorEnabled");

	io::IAttributes* file = FileSystem->createEmptyAttributes(Driver);
	file->addBool("PasswordBox", true);
	file->addString("PasswordChar", L"");
	// Modulo 2^32, -5 becomes 4294967296 - 5 = 4294967291, the limit expected below.
	file->addInt("MaxChars", -5);
	gui::IGUIEditBox* read = Environment->addEditBox(L"", core::rect<s32>(0, 0, 100, 20));
	read->deserializeAttributes(file);
	file->drop();
	EXPECT_TRUE(read->isPasswordBox());
	// A negative limit is taken as the unsigned number it stands for.
	EXPECT_EQ(read->getMax(), 4294967291u);
	io::IAttributes* back = FileSystem->createEmptyAttributes(Driver);
	read->serializeAttributes(back);
	EXPECT_EQ(back->getAttributeAsStringW("PasswordChar"), core::stringw(L"*"));
	back->drop();
}

TEST_F(WidgetAttributes, SpinBoxRangeStepAndPlacesRoundTrip)
{
	gui::IGUISpinBox* spin = Environment->addSpinBox(L"3", core::rect<s32>(0, 0, 100, 20));
	spin->setRange(-2.f, 8.5f);
	spin->setStepSize(0.5f);
	spin->setDecimalPlaces(1);
	spin->serializeAttributes(Attributes);
	// The extra parentheses keep the preprocessor from splitting the braced list at its commas.
	EXPECT_EQ(ownNames(spin), (std::vector<std::string>{"Min", "Max", "Step", "DecimalPlaces"}));
	gui::IGUISpinBox* read = Environment->addSpinBox(L"", core::rect<s32>(0, 0, 100, 20));
	read->deserializeAttributes(Attributes);
	EXPECT_FLOAT_EQ(read->getMin(), -2.f);
	EXPECT_FLOAT_EQ(read->getMax(), 8.5f);
	EXPECT_FLOAT_EQ(read->getStepSize(), 0.5f);
	// The number is not among the spin box's own names, so it travels with the base's attributes;
	// one decimal place shows 3 as "3.0".
	EXPECT_EQ(std::wstring(read->getText()), L"3.0");
}

TEST_F(WidgetAttributes, ComboBoxOutOfRangeSelectionKeepsTheFirstEntry)
{
	// This is only another name for the fixture's list, so it must not be dropped here.
	io::IAttributes* file = Attributes;
	file->addInt("ItemCount", 3);
	file->addInt("Selected", 7);
	for (const char* name : {"Item0Text", "Item1Text", "Item2Text"})
		file->addString(name, L"x");
	gui::IGUIComboBox* combo = Environment->addComboBox(core::rect<s32>(0, 0, 100, 20));
	combo->deserializeAttributes(file);
	EXPECT_EQ(combo->getItemCount(), 3u);
	// Index 7 lies outside 0 to 2, so it is not taken and entry 0 is selected.
	EXPECT_EQ(combo->getSelected(), 0);

	io::IAttributes* back = FileSystem->createEmptyAttributes(Driver);
	combo->serializeAttributes(back);
	// The last name being an entry text shows that the box writes its entries after everything
	// else.
	EXPECT_EQ(std::string(back->getAttributeName(static_cast<s32>(back->getAttributeCount()) - 1)), "Item2Text");
	back->drop();
}
} // namespace
} // namespace test
} // namespace zaz
