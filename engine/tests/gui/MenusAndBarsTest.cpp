// Context menus, the menu bar and tool bars: their sizes, highlighting and choosing, sub-menus, removal,
// attributes and placement.
#include "../video/FakeTexture.h"
#include "CGUIContextMenu.h"
#include "CGUIMenu.h"
#include "CGUISkin.h"
#include "GUITestSupport.h"
#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUIFont.h"
#include "IGUIToolBar.h"

#include <vector>

namespace zaz
{
namespace test
{
namespace
{
// Fixture for the menu and bar tests. Parent is a child of the root element covering the whole 480
// x 320 screen, so menus placed under it send their events there to be counted. The recorder drops
// its own creation reference, which leaves it to the element tree; the fixture must not drop it
// again.
class Menus : public GUITest
{
protected:
	Menus() : Parent(new EventRecorder(Environment)) {}

	// Measures with the menu font of the skin set at the moment of the call, so expected sizes
	// follow the font instead of fixed numbers. A test that changes the skin has to measure before
	// it does so.
	core::dimension2d<s32> textSize(const wchar_t* text) const
	{
		return Environment->getSkin()->getFont(gui::EGDF_MENU)->getDimension(text);
	}

	// Hands the event to the environment and not to a menu, so focus and the choice of the
	// receiving element take part as they do for a user's input.
	void post(EMOUSE_INPUT_EVENT kind, const core::position2d<s32>& p)
	{
		Environment->postEventFromUser(makeMouse(kind, p.X, p.Y));
	}

	//! A point inside item idx of menu (its highlight rectangle's centre).
	static core::position2d<s32> itemPoint(gui::CGUIContextMenu* menu, u32 idx)
	{
		// The rectangle is worked out from the current layout on each call. Ask for the point
		// again after items or positions change instead of keeping an old one.
		return menu->getHRect(menu->getItem(idx), menu->getAbsolutePosition()).getCenter();
	}

	EventRecorder* Parent;
};

TEST_F(Menus, ContextMenuSizes)
{
	gui::CGUIContextMenu* menu =
	    static_cast<gui::CGUIContextMenu*>(Environment->addContextMenu(core::rect<s32>(30, 40, 50, 50), Parent));
	// The requested rectangle is only 20 x 10; the menu widens itself to 100 from its left edge,
	// so the right side lands on 30 + 100 = 130.
	EXPECT_EQ(menu->getRelativePosition(), core::rect<s32>(30, 40, 130, 50)) << "empty: 100 x 10";
	const wchar_t* longText = L"A caption far wider than the narrowest menu";
	menu->addItem(L"Open", 1);
	menu->addSeparator();
	menu->addItem(longText, 2);
	const s32 h = textSize(L"Open").Height;
	// The widest caption plus 40 sets the width, with 100 as the least. The assertion below makes
	// sure that the long caption decides here and not the minimum.
	const s32 width = core::max_(100, textSize(longText).Width + 40);
	ASSERT_GT(width, 100);
	// Offsets add up from a top margin of 3, with the separator counting 10. For a font 10 pixels
	// high the items would start at 3, 13 and 23, and the menu would be 13 + 2 * 10 + 5 = 38 high,
	// the last 5 being the bottom margin.
	EXPECT_EQ(menu->getItem(0).Offset, 3);
	EXPECT_EQ(menu->getItem(1).Offset, 3 + h);
	EXPECT_EQ(menu->getItem(1).Size, core::dimension2d<s32>(100, 10));
	EXPECT_EQ(menu->getItem(2).Offset, 13 + h);
	EXPECT_EQ(menu->getRelativePosition(), core::rect<s32>(30, 40, 30 + width, 40 + 13 + 2 * h + 5));
	// A separator answers -1 as its command. Indices past the last item, 3 and 7 here, are
	// answered with null or -1.
	EXPECT_EQ(menu->getItemCommandId(1), -1);
	EXPECT_EQ(menu->getItemText(3), nullptr);
	EXPECT_EQ(menu->getItemCommandId(7), -1);
	// Captions start 20 pixels in from the menu's left edge.
	Driver->Calls.clear();
	menu->draw();
	auto glyph = std::find_if(Driver->Calls.begin(), Driver->Calls.end(),
	                          [](const DrawCall& c) { return c.Kind == DrawCall::IMAGE; });
	// The first image drawn is taken as the first glyph of "Open", since fills and shades are
	// recorded as other kinds.
	ASSERT_NE(glyph, Driver->Calls.end());
	EXPECT_EQ(glyph->Rect.UpperLeftCorner.X, 30 + 20);
}

TEST_F(Menus, ChoosingAnItemReportsItAndEndsTheMenu)
{
	gui::CGUIContextMenu* menu =
	    static_cast<gui::CGUIContextMenu*>(Environment->addContextMenu(core::rect<s32>(100, 50, 110, 60), Parent));
	menu->addItem(L"Open", 11);
	menu->addSeparator();
	menu->addItem(L"Locked", 12, false);
	menu->addItem(L"Quit", 13);
	// Choosing an item takes the menu out of its parent, which could destroy it. This extra
	// reference keeps it readable for the last check and is given back at the end.
	menu->grab();
	// A new context menu takes the focus at once. The menu lives only as long as it keeps it,
	// which the last part of the test relies on.
	ASSERT_EQ(Environment->getFocus(), menu);

	// Releases over the separator and the disabled item choose nothing and keep the menu.
	for (u32 idx : {1u, 2u})
	{
		post(EMIE_MOUSE_MOVED, itemPoint(menu, idx));
		// Pointing at an item highlights it even if it can't be chosen; only the click tells the
		// difference.
		EXPECT_EQ(menu->getSelectedItem(), static_cast<s32>(idx));
		post(EMIE_LMOUSE_LEFT_UP, itemPoint(menu, idx));
		// The posted release shows no answer, so the click is repeated directly to read its code:
		// 2 means that the point hit something not choosable.
		EXPECT_EQ(menu->sendClick(itemPoint(menu, idx)), 2u);
		EXPECT_EQ(Parent->count(gui::EGET_MENU_ITEM_SELECTED), 0u);
		EXPECT_EQ(menu->getParent(), Parent);
	}
	post(EMIE_MOUSE_MOVED, itemPoint(menu, 3));
	post(EMIE_LMOUSE_LEFT_UP, itemPoint(menu, 3));
	ASSERT_EQ(Parent->count(gui::EGET_MENU_ITEM_SELECTED), 1u);
	EXPECT_EQ(Parent->lastCaller(gui::EGET_MENU_ITEM_SELECTED), menu);
	EXPECT_EQ(menu->getParent(), nullptr) << "losing the focus ended the menu";
	menu->drop();
}

TEST_F(Menus, SubMenuOpensBesideItsItemAndReportsItsOwnChoice)
{
	gui::CGUIContextMenu* menu =
	    static_cast<gui::CGUIContextMenu*>(Environment->addContextMenu(core::rect<s32>(100, 50, 110, 60), Parent));
	menu->addItem(L"Plain", 1);
	// The last two arguments make the item enabled and give it a sub-menu, which exists from then
	// on but stays hidden until the item is pointed at.
	menu->addItem(L"More", 2, true, true);
	gui::CGUIContextMenu* sub = static_cast<gui::CGUIContextMenu*>(menu->getSubMenu(1));
	sub->addItem(L"Deep", 21);
	EXPECT_FALSE(sub->isVisible());
	// The sub-menu takes its item's command id as its element id.
	EXPECT_EQ(sub->getID(), 2);
	const s32 width = menu->getRelativePosition().getWidth();
	// The position is relative to the parent menu: level with the item, and 5 pixels inside the
	// right edge so that the two menus overlap.
	EXPECT_EQ(sub->getRelativePosition().UpperLeftCorner, core::position2d<s32>(width - 5, menu->getItem(1).Offset));

	post(EMIE_MOUSE_MOVED, itemPoint(menu, 1));
	EXPECT_TRUE(sub->isVisible());
	post(EMIE_MOUSE_MOVED, itemPoint(sub, 0));
	EXPECT_EQ(menu->getSelectedItem(), 1) << "the item with the open sub-menu stays highlighted";
	EXPECT_EQ(sub->getSelectedItem(), 0);
	post(EMIE_LMOUSE_LEFT_UP, itemPoint(sub, 0));
	ASSERT_EQ(Parent->count(gui::EGET_MENU_ITEM_SELECTED), 1u);
	// The caller is the sub-menu and not the top menu, so a receiver has to ask the caller for the
	// selected item and its command.
	EXPECT_EQ(Parent->lastCaller(gui::EGET_MENU_ITEM_SELECTED), sub);
}

//! Reads the choice off the menu that reports it, while the report is under way.
class ChoiceReader : public gui::IGUIElement
{
public:
	explicit ChoiceReader(gui::IGUIEnvironment* environment)
	    : IGUIElement(gui::EGUIET_ELEMENT, environment, environment->getRootGUIElement(), -1,
	                  core::rect<s32>(0, 0, 480, 320))
	{
		// The root's list of children now holds the only reference, so the tests use the pointer
		// without dropping it.
		drop();
	}

	bool OnEvent(const SEvent& event) override
	{
		// Everything but a menu choice is ignored, such as the focus and hover events that also
		// pass through here.
		if (event.EventType != EET_GUI_EVENT || event.GUIEvent.EventType != gui::EGET_MENU_ITEM_SELECTED)
			return false;
		auto* menu = static_cast<gui::IGUIContextMenu*>(event.GUIEvent.Caller);
		const s32 item = menu->getSelectedItem();
		// The command is looked up through the highlighted number on the calling menu. This works
		// only if that menu still has its highlight while it reports, which is what the tests
		// check.
		Choices.push_back({menu, event.GUIEvent.Element, item, menu->getItemCommandId(static_cast<u32>(item))});
		return false;
	}

	struct Choice
	{
		gui::IGUIElement* Caller;
		gui::IGUIElement* Element;
		s32 Item;
		s32 CommandId;
	};
	std::vector<Choice> Choices;
};

TEST_F(Menus, ASubMenuItemAnswersWithItsOwnMenuItemAndCommand)
{
	// Each row opens "More" (and "Further" inside it), points at an item of the deepest menu and releases there.
	const struct
	{
		bool deeper;     // the item is in the sub-menu's own sub-menu
		u32 item;        // of the deepest open menu
		u32 answer;      // of the top menu's click: 1 chosen, 2 not choosable
		// In the rows, items 0 and 2 of the first sub-menu are choosable (21 and 23). Item 1 is a
		// separator, 3 is disabled and 4 only opens another sub-menu, so these answer 2. The
		// deeper rows reach 31 and 32.
		s32 commandId;   // read by the receiver; unused when nothing is chosen
	} cases[] = {{false, 0, 1, 21}, {false, 2, 1, 23}, {false, 1, 2, 0}, {false, 3, 2, 0},
	             {false, 4, 2, 0},  {true, 0, 1, 31},  {true, 1, 1, 32}};
	ChoiceReader* reader = new ChoiceReader(Environment);
	for (const auto& c : cases)
	{
		// One reader serves all rows, so the choices of the row before must go first.
		reader->Choices.clear();
		gui::CGUIContextMenu* menu = static_cast<gui::CGUIContextMenu*>(
		    Environment->addContextMenu(core::rect<s32>(20, 30, 30, 40), reader));
		menu->addItem(L"Plain", 1);
		menu->addItem(L"More", 2, true, true);
		auto* sub = static_cast<gui::CGUIContextMenu*>(menu->getSubMenu(1));
		sub->addItem(L"Deep", 21);
		sub->addSeparator();
		sub->addItem(L"Deeper", 23);
		sub->addItem(L"Locked", 24, false);
		sub->addItem(L"Further", 25, true, true);
		auto* further = static_cast<gui::CGUIContextMenu*>(sub->getSubMenu(4));
		further->addItem(L"Far", 31);
		further->addItem(L"Farther", 32);

		// The sub-menus are opened from the top down by pointing at their items, because a hidden
		// one can't take the pointer.
		post(EMIE_MOUSE_MOVED, itemPoint(menu, 1));
		gui::CGUIContextMenu* deepest = sub;
		if (c.deeper)
		{
			post(EMIE_MOUSE_MOVED, itemPoint(sub, 4));
			deepest = further;
		}
		const core::position2d<s32> p = itemPoint(deepest, c.item);
		post(EMIE_MOUSE_MOVED, p);
		ASSERT_EQ(deepest->getSelectedItem(), static_cast<s32>(c.item)) << c.item;
		// The click goes to the top menu, which has to pass it down to the deepest one and bring
		// its answer back. It is called directly because a posted release on a choosable item
		// would end the menu before the highlight is checked below.
		EXPECT_EQ(menu->sendClick(p), c.answer) << c.deeper << " " << c.item;
		if (c.answer == 1)
		{
			// The report starts at the deepest menu and reaches the receiver through the menus above it.
			ASSERT_EQ(reader->Choices.size(), 1u) << c.deeper << " " << c.item;
			EXPECT_EQ(reader->Choices[0].Caller, deepest);
			EXPECT_EQ(reader->Choices[0].Element, nullptr);
			EXPECT_EQ(reader->Choices[0].Item, static_cast<s32>(c.item));
			EXPECT_EQ(reader->Choices[0].CommandId, c.commandId);
		}
		else
			EXPECT_TRUE(reader->Choices.empty()) << c.deeper << " " << c.item;
		EXPECT_EQ(menu->getSelectedItem(), 1) << "the item that opened the sub-menu stays highlighted";
		Environment->removeFocus(menu); // which ends the menu
	}
}

TEST_F(Menus, RemovingItemsKeepsTheHighlightsNumberAndTheSubMenuAsAChild)
{
	gui::CGUIContextMenu* menu =
	    static_cast<gui::CGUIContextMenu*>(Environment->addContextMenu(core::rect<s32>(0, 0, 10, 10), Parent));
	menu->addItem(L"With sub-menu", 1, true, true);
	menu->addItem(L"B", 2);
	menu->addItem(L"C", 3);
	gui::IGUIContextMenu* sub = menu->getSubMenu(0);
	menu->highlight(itemPoint(menu, 1), false);
	ASSERT_EQ(menu->getSelectedItem(), 1);
	ASSERT_EQ(menu->getChildren().getSize(), 1u);
	// One reference belongs to the menu's list of children, the other to the item.
	ASSERT_EQ(sub->getReferenceCount(), 2);

	// The highlight keeps its number, which now names the item that moved up.
	menu->removeItem(0);
	EXPECT_EQ(menu->getSelectedItem(), 1);
	// With item 0 gone, "B" is number 0 and "C" is number 1, so the unchanged highlight 1 now
	// gives command 3.
	EXPECT_EQ(menu->getItemCommandId(static_cast<u32>(menu->getSelectedItem())), 3);
	// Only the item's reference went: the sub-menu stays a hidden child of the menu.
	ASSERT_EQ(menu->getChildren().getSize(), 1u);
	EXPECT_EQ(*menu->getChildren().begin(), sub);
	EXPECT_EQ(sub->getReferenceCount(), 1);
	EXPECT_FALSE(sub->isVisible());
	menu->removeAllItems();
	EXPECT_EQ(menu->getItemCount(), 0u);
	// Emptying the menu doesn't reset the highlight, so a selected number must be checked against
	// the item count before it is used.
	EXPECT_EQ(menu->getSelectedItem(), 1) << "past the end";
	// An index past the end is ignored.
	menu->removeItem(5);
	EXPECT_EQ(menu->getItemCount(), 0u);
}

TEST_F(Menus, AttributesKeepItemsChecksAndSeparators)
{
	gui::CGUIContextMenu* menu =
	    static_cast<gui::CGUIContextMenu*>(Environment->addContextMenu(core::rect<s32>(7, 8, 9, 9), Parent));
	// The last argument sets the check mark, which the copy has to show again.
	menu->addItem(L"Sound", 4, true, false, true);
	menu->addItem(L"Music", 5, false);
	menu->addSeparator();
	io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
	menu->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeAsInt("ItemCount"), 3);
	// Item attributes carry the item's number at the end of their name, so this is the third item.
	// Being a separator, it stores no text.
	EXPECT_TRUE(attributes->getAttributeAsBool("IsSeparator2"));
	EXPECT_FALSE(attributes->existsAttribute("Text2"));
	EXPECT_FALSE(attributes->existsAttribute("ParentItem"));
	EXPECT_EQ(attributes->getAttributeAsPosition2d("Position"), core::position2di(7, 8));

	gui::CGUIContextMenu* copy =
	    static_cast<gui::CGUIContextMenu*>(Environment->addContextMenu(core::rect<s32>(0, 0, 1, 1), Parent));
	// The items are created from the list alone; the copy had none before.
	copy->deserializeAttributes(attributes);
	ASSERT_EQ(copy->getItemCount(), 3u);
	EXPECT_STREQ(copy->getItemText(0), L"Sound");
	EXPECT_TRUE(copy->isItemChecked(0));
	EXPECT_FALSE(copy->isItemChecked(1));
	EXPECT_FALSE(copy->isItemEnabled(1));
	EXPECT_EQ(copy->getItemCommandId(1), 5);
	EXPECT_EQ(copy->getItemCommandId(2), -1);
	EXPECT_TRUE(copy->isItemEnabled(2));

	// A hostile count is not believed beyond what the list holds.
	attributes->setAttribute("ItemCount", 2000000000);
	copy->deserializeAttributes(attributes);
	EXPECT_LE(copy->getItemCount(), attributes->getAttributeCount());
	attributes->drop();
}

TEST_F(Menus, MenuBarLaysTitlesSideBySide)
{
	gui::CGUIMenu* bar = static_cast<gui::CGUIMenu*>(Environment->addMenu());
	const s32 height = textSize(L"A").Height + 5;
	// The bar spans its parent, the 480 wide root, and is 5 pixels higher than the menu font.
	EXPECT_EQ(bar->getRelativePosition(), core::rect<s32>(0, 0, 480, height));
	bar->addItem(L"File", 1, true, true);
	bar->addSeparator();
	bar->addItem(L"Edit", 2, true, true);
	EXPECT_EQ(bar->getItem(0).Offset, 0);
	// A title takes its text's width plus 20, and the next title starts where it ends.
	EXPECT_EQ(bar->getItem(0).Size.Width, textSize(L"File").Width + 20);
	EXPECT_EQ(bar->getItem(2).Offset, bar->getItem(0).Size.Width) << "the separator takes no room";

	// Sub-menus hang under their titles and keep their width however often the bar is laid out.
	gui::IGUIContextMenu* edit = bar->getSubMenu(2);
	edit->addItem(L"Undo the last trick", 21);
	const s32 width = edit->getRelativePosition().getWidth();
	// Each text change lays the bar out again. "Files" is wider than "File", so the later title
	// moves, and its offset is read only after the loop.
	for (int i = 0; i < 3; ++i)
		bar->setItemText(0, L"Files");
	EXPECT_EQ(edit->getRelativePosition(),
	          core::rect<s32>(bar->getItem(2).Offset, height, bar->getItem(2).Offset + width,
	                          height + edit->getRelativePosition().getHeight()));
}

TEST_F(Menus, MenuBarFollowsItsParentsWidthAndKeepsItsHeight)
{
	gui::CGUIMenu* bar = static_cast<gui::CGUIMenu*>(Environment->addMenu(Parent));
	const s32 height = textSize(L"A").Height + 5;
	Parent->setRelativePosition(core::rect<s32>(0, 0, 400, 320));
	EXPECT_EQ(bar->getRelativePosition(), core::rect<s32>(0, 0, 400, height));

	// Without a font the bar takes the skin's menu height in its relative rectangle alone: the next layout
	// starts again from the rectangle it was made with, as large as its parent was then.
	gui::IGUISkin* fontless = new gui::CGUISkin(gui::EGST_WINDOWS_CLASSIC, Driver);
	Environment->setSkin(fontless);
	// The environment keeps its own reference to the skin, so the test's one can go.
	fontless->drop();
	gui::CGUIMenu* plain = static_cast<gui::CGUIMenu*>(Environment->addMenu(Parent));
	EXPECT_EQ(plain->getRelativePosition(), core::rect<s32>(0, 0, 400, 30));
	Parent->setRelativePosition(core::rect<s32>(0, 0, 300, 320));
	// Laid out from the original 400 x 320 rectangle, the right edge follows the parent's
	// shrinking by 100 to 300, and the height goes from 30 back to 320.
	EXPECT_EQ(plain->getRelativePosition(), core::rect<s32>(0, 0, 300, 320));
}

TEST_F(Menus, MenuBarPressesOpenCloseAndChoose)
{
	gui::CGUIMenu* bar = static_cast<gui::CGUIMenu*>(Environment->addMenu(Parent));
	bar->addItem(L"File", 1, true, true);
	bar->addItem(L"Edit", 2, true, true);
	gui::CGUIContextMenu* file = static_cast<gui::CGUIContextMenu*>(bar->getSubMenu(0));
	gui::CGUIContextMenu* edit = static_cast<gui::CGUIContextMenu*>(bar->getSubMenu(1));
	file->addItem(L"Save", 11);

	// In a menu bar it is the press that acts, both on titles and on the items below them, whereas
	// the context menu tests above choose with the release.
	post(EMIE_LMOUSE_PRESSED_DOWN, itemPoint(bar, 0));
	EXPECT_TRUE(file->isVisible());
	EXPECT_EQ(Environment->getFocus(), bar);
	post(EMIE_LMOUSE_PRESSED_DOWN, itemPoint(bar, 0));
	EXPECT_FALSE(file->isVisible()) << "a second press closes";

	post(EMIE_LMOUSE_PRESSED_DOWN, itemPoint(bar, 0));
	post(EMIE_MOUSE_MOVED, itemPoint(bar, 1));
	EXPECT_TRUE(edit->isVisible()) << "while open, the pointer switches titles";
	EXPECT_FALSE(file->isVisible());
	// Going back to the first title reopens its sub-menu, which must be visible before its item
	// can be pressed.
	post(EMIE_MOUSE_MOVED, itemPoint(bar, 0));
	post(EMIE_MOUSE_MOVED, itemPoint(file, 0));
	post(EMIE_LMOUSE_PRESSED_DOWN, itemPoint(file, 0));
	ASSERT_EQ(Parent->count(gui::EGET_MENU_ITEM_SELECTED), 1u);
	EXPECT_EQ(Parent->lastCaller(gui::EGET_MENU_ITEM_SELECTED), file);
	// A choice gives up the focus and closes the sub-menu, but unlike a context menu the bar isn't
	// removed by this.
	EXPECT_EQ(Environment->getFocus(), nullptr);
	EXPECT_FALSE(file->isVisible());
	EXPECT_EQ(bar->getParent(), Parent) << "the bar stays";
}

// Adds nothing to the menu fixture and only gives the tool bar tests a suite name of their own.
class ToolBars : public Menus
{
};

TEST_F(ToolBars, StackBelowTheFullWidthBarsAndPlaceButtons)
{
	// The menu has to come first: a tool bar is placed below the full-width bars that exist when
	// it is added.
	gui::IGUIContextMenu* menu = Environment->addMenu();
	gui::IGUIToolBar* first = Environment->addToolBar();
	const s32 menuBottom = menu->getAbsolutePosition().LowerRightCorner.Y;
	EXPECT_EQ(first->getRelativePosition(), core::rect<s32>(0, menuBottom, 480, menuBottom + 30));
	gui::IGUIToolBar* second = Environment->addToolBar();
	EXPECT_EQ(second->getRelativePosition().UpperLeftCorner.Y, menuBottom + 30);

	FakeTexture* image = new FakeTexture("icon", core::dimension2d<s32>(16, 16));
	gui::IGUIButton* a = first->addButton(1, nullptr, L"Jump", image);
	gui::IGUIButton* b = first->addButton(2, nullptr, nullptr, image, nullptr, true);
	image->drop();
	// Buttons start 8 pixels in and 2 down, and are 8 wider and 6 higher than their image: 16 x 16
	// gives 24 x 22. The next one follows after a gap of 3, at 32 + 3 = 35.
	EXPECT_EQ(a->getRelativePosition(), core::rect<s32>(8, 2, 32, 24));
	EXPECT_EQ(b->getRelativePosition(), core::rect<s32>(35, 2, 59, 24));
	EXPECT_TRUE(b->isPushButton());
	EXPECT_EQ(core::stringw(a->getToolTipText()), core::stringw(L"Jump"));

	// Buttons without an image follow the last one instead of overlapping it.
	gui::IGUIButton* c = second->addButton(3, L"Grind");
	gui::IGUIButton* d = second->addButton(4);
	EXPECT_EQ(c->getRelativePosition().UpperLeftCorner.X, 8);
	EXPECT_GT(c->getRelativePosition().getWidth(), 8);
	EXPECT_EQ(d->getRelativePosition().UpperLeftCorner.X, c->getRelativePosition().LowerRightCorner.X + 3);
	// Even a button with neither text nor image gets some width, so that it can be seen and
	// pressed.
	EXPECT_GT(d->getRelativePosition().getWidth(), 0);
}

TEST_F(ToolBars, StretchWithTheirParentWhileTheButtonsStay)
{
	gui::IGUIToolBar* bar = Environment->addToolBar(Parent);
	FakeTexture* image = new FakeTexture("icon", core::dimension2d<s32>(16, 16));
	gui::IGUIButton* button = bar->addButton(1, nullptr, nullptr, image);
	image->drop();
	const core::rect<s32> placed = bar->getRelativePosition();
	ASSERT_EQ(placed.getWidth(), 480);

	Parent->setRelativePosition(core::rect<s32>(0, 0, 600, 320));
	// Only the right edge follows the parent; the bar's top and bottom stay where they were
	// placed.
	EXPECT_EQ(bar->getRelativePosition(), core::rect<s32>(0, placed.UpperLeftCorner.Y, 600, placed.LowerRightCorner.Y));
	Parent->setRelativePosition(core::rect<s32>(0, 0, 200, 320));
	EXPECT_EQ(bar->getAbsolutePosition().getWidth(), 200);
	EXPECT_EQ(button->getRelativePosition(), core::rect<s32>(8, 2, 32, 24));
}

TEST_F(ToolBars, SwallowLeftPressesOnTheEmptyArea)
{
	gui::IGUIToolBar* bar = Environment->addToolBar(Parent);
	// The event is given to the bar directly so that its return value can be read. The bar has no
	// buttons, so the point lies on its empty area.
	EXPECT_TRUE(bar->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 300, 10)));
	EXPECT_EQ(Parent->Forwarded, 0);
	EXPECT_FALSE(bar->OnEvent(makeMouse(EMIE_RMOUSE_PRESSED_DOWN, 300, 10)));
	EXPECT_FALSE(bar->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 300, 100)));
	bar->setEnabled(false);
	EXPECT_FALSE(bar->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 300, 10)));
	// One for each refused press: the right button, the point below the bar and the disabled bar.
	// The recorder counts them and returns false, which is the answer seen above.
	EXPECT_EQ(Parent->Forwarded, 3);
}
} // namespace
} // namespace test
} // namespace zaz
