// Spin boxes (number formats, parsing, ranges, step buttons, Return) and combo boxes (entries, the drop-down
// list's place, choosing in it, wheel, focus leaving the list).
#include "CGUIComboBox.h"
#include "CGUISpinBox.h"
#include "GUITestSupport.h"
#include "IGUIButton.h"
#include "IGUIEditBox.h"
#include "IGUIFont.h"
#include "IGUIListBox.h"

#include <cfloat>

namespace zaz
{
namespace test
{
namespace
{
class SpinBoxTest : public GUITest
{
protected:
	SpinBoxTest() : Parent(new EventRecorder(Environment)) {}

	gui::CGUISpinBox* addSpin(const wchar_t* text)
	{
		return static_cast<gui::CGUISpinBox*>(Environment->addSpinBox(text, core::rect<s32>(10, 10, 110, 40), Parent));
	}
	static std::wstring text(gui::IGUIElement* e) { return e->getText(); }
	static void click(gui::IGUIButton* button)
	{
		button->OnEvent(makeKey(KEY_SPACE, true, L' '));
		button->OnEvent(makeKey(KEY_SPACE, false, L' '));
	}

	EventRecorder* Parent;
};

TEST_F(SpinBoxTest, DecimalPlacesReformatTheShownValue)
{
	gui::CGUISpinBox* spin = addSpin(L"1.5");
	EXPECT_EQ(text(spin), L"1.5");
	struct Case
	{
		s32 Places;
		const wchar_t* Shown;
	} cases[] = {{2, L"1.50"}, {-1, L"1.500000"}, {0, L"2"}, {3, L"2.000"}};
	for (const Case& c : cases)
	{
		spin->setDecimalPlaces(c.Places);
		EXPECT_EQ(text(spin), c.Shown) << c.Places;
	}
}

// A GUI file may ask for any number of decimals: past what the text holds the value would be lost (it
// became 0 at 97), and 1e8 decimals took seconds and hundreds of megabytes.
TEST_F(SpinBoxTest, DecimalPlacesStopWhereTheShownTextEnds)
{
	gui::CGUISpinBox* spin = addSpin(L"1.5");
	for (s32 places : {97, 100000000})
	{
		spin->setDecimalPlaces(places);
		EXPECT_FLOAT_EQ(spin->getValue(), 1.5f) << places;
		EXPECT_EQ(text(spin), L"1.5" + std::wstring(49, L'0')) << places;
	}
	spin->setValue(-FLT_MAX);
	EXPECT_FLOAT_EQ(spin->getValue(), -FLT_MAX) << "the widest value still fits with the most decimals";
}

TEST_F(SpinBoxTest, TextsReadAsNumbers)
{
	gui::CGUISpinBox* spin = addSpin(L"");
	struct Case
	{
		const wchar_t* Text;
		f32 Value;
	} cases[] = {{L"abc", 0.f}, {L"-2.5", -2.5f}, {L"1.5e2", 150.f}, {L"1e2", 1.f}, {L"7\u0131", 7.f}};
	for (const Case& c : cases)
	{
		spin->getEditBox()->setText(c.Text);
		EXPECT_FLOAT_EQ(spin->getValue(), c.Value) << std::wstring(c.Text).size();
	}
}

TEST_F(SpinBoxTest, StepsStopAtTheRangeAndReportOnce)
{
	gui::CGUISpinBox* spin = addSpin(L"");
	spin->setRange(0.f, 10.f);
	spin->setStepSize(3.f);
	spin->setValue(9.f);
	click(spin->getUpButton());
	EXPECT_EQ(text(spin), L"10.000000");
	EXPECT_EQ(Parent->count(gui::EGET_SPINBOX_CHANGED), 1u);
	click(spin->getDownButton());
	EXPECT_EQ(text(spin), L"7.000000");
	EXPECT_EQ(Parent->count(gui::EGET_SPINBOX_CHANGED), 2u);
	EXPECT_EQ(Parent->count(gui::EGET_BUTTON_CLICKED), 0u);
}

TEST_F(SpinBoxTest, ReturnChecksTheTypedValue)
{
	gui::CGUISpinBox* spin = addSpin(L"");
	spin->setRange(0.f, 10.f);
	spin->setDecimalPlaces(1);
	gui::IGUIEditBox* edit = spin->getEditBox();
	edit->setText(L"20");
	edit->OnEvent(makeKey(KEY_RETURN, true));
	EXPECT_EQ(text(spin), L"10.0");
	edit->setText(L"5");
	edit->OnEvent(makeKey(KEY_RETURN, true));
	EXPECT_EQ(text(spin), L"5");
	EXPECT_EQ(Parent->count(gui::EGET_SPINBOX_CHANGED), 2u);
}

TEST_F(SpinBoxTest, RangesTheWrongWayRoundOrRoundedAwayFinish)
{
	gui::CGUISpinBox* spin = addSpin(L"50");
	spin->setRange(10.f, 0.f);
	EXPECT_FLOAT_EQ(spin->getMin(), 0.f);
	EXPECT_FLOAT_EQ(spin->getMax(), 10.f);
	EXPECT_FLOAT_EQ(spin->getValue(), 10.f);

	// Without decimals the lower bound 0.5 shows as 0, which is below it again: the check must still end.
	spin->setDecimalPlaces(0);
	spin->setRange(0.5f, 0.7f);
	spin->setValue(-3.f);
	EXPECT_LE(spin->getValue(), 1.f);
}

TEST_F(SpinBoxTest, WithoutASkinTheButtonsAreSignsSixteenWide)
{
	Environment->setSkin(nullptr);
	gui::CGUISpinBox* spin = addSpin(L"1");
	EXPECT_EQ(text(spin->getUpButton()), L"+");
	EXPECT_EQ(text(spin->getDownButton()), L"-");
	EXPECT_EQ(spin->getUpButton()->getRelativePosition(), core::rect<s32>(84, 0, 100, 15));
	EXPECT_EQ(spin->getDownButton()->getRelativePosition(), core::rect<s32>(84, 16, 100, 30));
	EXPECT_EQ(spin->getEditBox()->getRelativePosition(), core::rect<s32>(0, 0, 83, 30));
}

// ---- combo box

class ComboBoxTest : public GUITest
{
protected:
	ComboBoxTest() : Parent(new EventRecorder(Environment)) {}

	gui::CGUIComboBox* addCombo(u32 entries)
	{
		gui::CGUIComboBox* combo =
		    static_cast<gui::CGUIComboBox*>(Environment->addComboBox(core::rect<s32>(20, 20, 120, 40), Parent));
		for (u32 i = 0; i < entries; ++i)
			combo->addItem((L"entry " + std::to_wstring(i)).c_str());
		return combo;
	}
	void clickAt(s32 x, s32 y)
	{
		Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, x, y));
		Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_LEFT_UP, x, y));
	}

	EventRecorder* Parent;
};

TEST_F(ComboBoxTest, EntriesAndTheirSelection)
{
	gui::CGUIComboBox* combo = addCombo(0);
	EXPECT_EQ(combo->getText(), nullptr);
	// 100 x 20 with the skin's 15-pixel window buttons: the button sits 2 pixels in from the right and the
	// text fills the rest, 2 pixels in.
	EXPECT_EQ(combo->getListButton()->getRelativePosition(), core::rect<s32>(100 - 15 - 2, 2, 98, 18));
	ASSERT_EQ(combo->getChildren().getSize(), 2u);
	EXPECT_EQ((*combo->getChildren().getLast())->getRelativePosition(), core::rect<s32>(2, 2, 98 - 15, 18));
	combo->addItem(L"a");
	combo->addItem(L"b");
	combo->addItem(L"c");
	EXPECT_EQ(combo->getSelected(), 0);
	combo->setSelected(1);
	combo->removeItem(2);
	EXPECT_EQ(std::wstring(combo->getText()), L"b");
	combo->removeItem(1);
	EXPECT_EQ(combo->getSelected(), -1);
	EXPECT_EQ(combo->getText(), nullptr);
	combo->setSelected(5);
	combo->setSelected(-2);
	EXPECT_EQ(combo->getSelected(), -1);
	EXPECT_TRUE(Parent->Events.empty());
}

TEST_F(ComboBoxTest, ListOpensBelowWithAtMostFiveRows)
{
	gui::CGUIComboBox* combo = addCombo(8);
	const s32 row = Environment->getSkin()->getFont()->getDimension(L"A").Height + 4;
	clickAt(30, 30);
	gui::IGUIListBox* list = combo->getListBox();
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->getAbsolutePosition(), core::rect<s32>(20, 40, 120, 40 + 5 * row));
	EXPECT_TRUE(Environment->hasFocus(list));
	EXPECT_EQ(list->getItemCount(), 8u);
}

TEST_F(ComboBoxTest, ChoosingInTheListClosesItAndReports)
{
	gui::CGUIComboBox* combo = addCombo(3);
	const s32 row = Environment->getSkin()->getFont()->getDimension(L"A").Height + 4;
	for (s32 entry : {2, 2})
	{
		clickAt(30, 30);
		ASSERT_NE(combo->getListBox(), nullptr);
		// Row `entry` of the list below the combo box; the list is removed while it hands on the choice.
		const s32 y = 40 + entry * row + row / 2;
		Environment->postEventFromUser(makeMouse(EMIE_MOUSE_MOVED, 30, y));
		clickAt(30, y);
		EXPECT_EQ(combo->getListBox(), nullptr);
		EXPECT_EQ(combo->getSelected(), entry);
	}
	// Choosing the entry already chosen still reports.
	EXPECT_EQ(Parent->count(gui::EGET_COMBO_BOX_CHANGED), 2u);
	EXPECT_TRUE(Environment->hasFocus(combo));
}

TEST_F(ComboBoxTest, ListHandedAClickByTheComboBoxOutlivesItsOwnClosing)
{
	// Delivered by the combo box rather than the environment, the choice closes the list while the list
	// is still handling the click: nothing but the list's own hold keeps it alive until it returns.
	gui::CGUIComboBox* combo = addCombo(3);
	combo->OnEvent(makeKey(KEY_SPACE, false, L' '));
	ASSERT_NE(combo->getListBox(), nullptr);
	const s32 row = Environment->getSkin()->getFont()->getDimension(L"A").Height + 4;
	const s32 y = 40 + row + row / 2;
	EXPECT_TRUE(combo->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 30, y)));
	EXPECT_TRUE(combo->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 30, y)));
	EXPECT_EQ(combo->getListBox(), nullptr);
	EXPECT_EQ(combo->getSelected(), 1);
	EXPECT_EQ(Parent->count(gui::EGET_COMBO_BOX_CHANGED), 1u);
}

TEST_F(ComboBoxTest, WheelStepsAndReportsRealChanges)
{
	gui::CGUIComboBox* combo = addCombo(5);
	combo->setSelected(4);
	combo->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 30, 30, -1.f));
	EXPECT_EQ(combo->getSelected(), 4);
	EXPECT_EQ(Parent->count(gui::EGET_COMBO_BOX_CHANGED), 0u);
	combo->setSelected(3);
	combo->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 30, 30, 1.f));
	EXPECT_EQ(combo->getSelected(), 2);
	EXPECT_EQ(Parent->count(gui::EGET_COMBO_BOX_CHANGED), 1u);
	combo->OnEvent(makeKey(KEY_END, true));
	EXPECT_EQ(combo->getSelected(), 4);
}

TEST_F(ComboBoxTest, SpaceOpensAndEscapeCloses)
{
	gui::CGUIComboBox* combo = addCombo(3);
	EXPECT_TRUE(combo->OnEvent(makeKey(KEY_SPACE, true, L' ')));
	EXPECT_TRUE(combo->getListButton()->isPressed());
	EXPECT_EQ(combo->getListBox(), nullptr);
	EXPECT_TRUE(combo->OnEvent(makeKey(KEY_SPACE, false, L' ')));
	EXPECT_NE(combo->getListBox(), nullptr);
	EXPECT_FALSE(combo->getListButton()->isPressed());
	EXPECT_TRUE(combo->OnEvent(makeKey(KEY_ESCAPE, true)));
	EXPECT_EQ(combo->getListBox(), nullptr);
	EXPECT_EQ(Parent->count(gui::EGET_COMBO_BOX_CHANGED), 0u);

	// Any other key with nothing selected selects the first entry.
	combo->setSelected(-1);
	EXPECT_FALSE(combo->OnEvent(makeKey(KEY_KEY_A, true, L'a')));
	EXPECT_EQ(combo->getSelected(), 0);
	EXPECT_EQ(Parent->count(gui::EGET_COMBO_BOX_CHANGED), 1u);
}

TEST_F(ComboBoxTest, FocusLeavingTheListClosesIt)
{
	gui::CGUIComboBox* combo = addCombo(3);
	gui::IGUIButton* elsewhere = Environment->addButton(core::rect<s32>(300, 300, 320, 310));
	clickAt(30, 30);
	ASSERT_NE(combo->getListBox(), nullptr);
	Environment->setFocus(combo->getListButton());
	ASSERT_NE(combo->getListBox(), nullptr);
	Environment->setFocus(combo->getListBox());
	Environment->setFocus(elsewhere);
	EXPECT_EQ(combo->getListBox(), nullptr);
}
} // namespace
} // namespace test
} // namespace zaz
