// The environment's creation of the input widgets: each belongs to its parent (the root by default) alone.
#include "GUITestSupport.h"
#include "IGUIButton.h"
#include "IGUICheckBox.h"
#include "IGUIComboBox.h"
#include "IGUIEditBox.h"
#include "IGUIImage.h"
#include "IGUIListBox.h"
#include "IGUIScrollBar.h"
#include "IGUISpinBox.h"

#include <functional>

namespace zaz
{
namespace test
{
namespace
{
// Calls the environment's add functions through a table of makers and checks the type, parent and
// reference count of what they return. Each maker runs twice, first with a null parent, which must
// fall back to the root, then under an image element. A count of 1 means the parent holds the only
// reference, so a caller must not drop the returned pointer.
TEST_F(GUITest, EveryAddedWidgetBelongsToItsParentAlone)
{
	const core::rect<s32> r(0, 0, 100, 30);
	gui::IGUIElement* parent = Environment->addImage(core::rect<s32>(0, 0, 200, 200));
	// The fixed ids let a widget be looked up after the loop.
	const std::vector<std::pair<gui::EGUI_ELEMENT_TYPE, std::function<gui::IGUIElement*(gui::IGUIElement*)>>> makers = {
	    {gui::EGUIET_BUTTON, [&](gui::IGUIElement* p) { return Environment->addButton(r, p, 1, L"B", L"tip"); }},
	    {gui::EGUIET_SCROLL_BAR, [&](gui::IGUIElement* p) { return Environment->addScrollBar(true, r, p, 2); }},
	    {gui::EGUIET_CHECK_BOX, [&](gui::IGUIElement* p) { return Environment->addCheckBox(true, r, p, 3, L"C"); }},
	    {gui::EGUIET_LIST_BOX, [&](gui::IGUIElement* p) { return Environment->addListBox(r, p, 4, true); }},
	    {gui::EGUIET_EDIT_BOX, [&](gui::IGUIElement* p) { return Environment->addEditBox(L"E", r, true, p, 5); }},
	    {gui::EGUIET_SPIN_BOX, [&](gui::IGUIElement* p) { return Environment->addSpinBox(L"1", r, p, 6); }},
	    {gui::EGUIET_COMBO_BOX, [&](gui::IGUIElement* p) { return Environment->addComboBox(r, p, 7); }},
	};
	for (const auto& maker : makers)
	{
		gui::IGUIElement* underRoot = maker.second(nullptr);
		EXPECT_EQ(underRoot->getParent(), root()) << maker.first;
		EXPECT_EQ(underRoot->getType(), maker.first);
		EXPECT_EQ(underRoot->getReferenceCount(), 1) << maker.first;
		gui::IGUIElement* child = maker.second(parent);
		EXPECT_EQ(child->getParent(), parent) << maker.first;
		EXPECT_EQ(child->getReferenceCount(), 1) << maker.first;
	}
	// Two buttons carry id 1, one under the root and one under the image. Both came from the same
	// maker, so the checks hold whichever is found.
	gui::IGUIElement* button = Environment->getElementById(1);
	EXPECT_EQ(std::wstring(button->getText()), L"B");
	EXPECT_EQ(button->getToolTipText(), core::stringw(L"tip"));
}

} // namespace
} // namespace test
} // namespace zaz
