// The context menu: items and sub-menus, layout, highlighting and choosing, drawing and attributes.
#include "CGUIContextMenu.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISpriteBank.h"
#include "boundedCoordinates.h"
#include "osTimer.h"
#include "storedCount.h"

namespace zaz
{
namespace gui
{
namespace
{
// The number follows the word directly, so "Text" and 3 give "Text3". Writing and reading both
// build their keys here, which keeps them matching.
core::stringc indexedKey(const c8* word, u32 index)
{
	core::stringc key(word);
	key += core::stringc(index);
	return key;
}

// A null element gives false, so a menu without a parent can be asked too. Both types are cast to
// CGUIContextMenu by the callers once this returns true.
bool isMenuType(IGUIElement* element)
{
	return element && (element->getType() == EGUIET_CONTEXT_MENU || element->getType() == EGUIET_MENU);
}
} // namespace

CGUIContextMenu::CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                                 const core::rect<s32>& rectangle, bool getFocus, bool allowFocusChange)
    : IGUIContextMenu(EGUIET_CONTEXT_MENU, environment, parent, id, rectangle),
      Position(rectangle.UpperLeftCorner), AllowFocusChange(allowFocusChange)
{
	// With a font at hand, only the upper left corner of the given rectangle survives this call;
	// width and height come from the items.
	CGUIContextMenu::recalculateSize();
	if (getFocus && Environment)
		Environment->setFocus(this);
	// A sub-menu is placed at the right edge of its parent menu and reaches beyond it, so clipping
	// to the parent would cut it off.
	setNotClipped(true);
}

CGUIContextMenu::~CGUIContextMenu()
{
	// Each item with a sub-menu owns one reference to it, taken by new in addItem or by grab in
	// setSubMenu, and it is given back here.
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu)
			Items[i].SubMenu->drop();
	if (LastFont)
		LastFont->drop();
}

// ---- items

u32 CGUIContextMenu::addItem(const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu, bool checked)
{
	SItem item;
	item.Text = text ? text : L"";
	// Only null makes a separator; an empty text still makes an ordinary item.
	item.IsSeparator = text == nullptr;
	item.Enabled = enabled;
	item.Checked = checked;
	item.CommandId = commandId;
	if (hasSubMenu)
	{
		// The reference from new belongs to the item. The sub-menu takes no focus, because the top
		// menu keeps it and passes pointer positions down, and it must not remove itself when
		// focus moves.
		item.SubMenu = new CGUIContextMenu(Environment, this, commandId, core::rect<s32>(0, 0, 100, 100), false,
		                                   false);
		item.SubMenu->setVisible(false);
	}
	Items.push_back(item);
	// Runs after the item is stored, so that the new item gets an offset and its sub-menu a place
	// beside it.
	recalculateSize();
	return Items.size() - 1;
}

void CGUIContextMenu::addSeparator()
{
	addItem(nullptr, -1, true, false, false);
}

const wchar_t* CGUIContextMenu::getItemText(u32 idx) const
{
	// The pointer leads into the item's own string, so it should not be kept across a change to
	// that text or to the item list.
	return idx < Items.size() ? Items[idx].Text.c_str() : nullptr;
}

void CGUIContextMenu::setItemText(u32 idx, const wchar_t* text)
{
	if (idx >= Items.size())
		return;
	// Whether the item is a separator is settled in addItem and does not change here, so a
	// separator given a text is still drawn as a line.
	Items[idx].Text = text ? text : L"";
	recalculateSize();
}

bool CGUIContextMenu::isItemEnabled(u32 idx) const
{
	return idx < Items.size() && Items[idx].Enabled;
}

void CGUIContextMenu::setItemEnabled(u32 idx, bool enabled)
{
	if (idx < Items.size())
		Items[idx].Enabled = enabled;
}

void CGUIContextMenu::setItemChecked(u32 idx, bool checked)
{
	if (idx < Items.size())
		Items[idx].Checked = checked;
}

bool CGUIContextMenu::isItemChecked(u32 idx) const
{
	return idx < Items.size() && Items[idx].Checked;
}

s32 CGUIContextMenu::getItemCommandId(u32 idx) const
{
	// An index out of range gives -1, which is also the id addSeparator stores, so -1 alone does
	// not tell the two apart.
	return idx < Items.size() ? Items[idx].CommandId : -1;
}

void CGUIContextMenu::setItemCommandId(u32 idx, s32 id)
{
	if (idx < Items.size())
		Items[idx].CommandId = id;
}

IGUIContextMenu* CGUIContextMenu::getSubMenu(u32 idx) const
{
	return idx < Items.size() ? Items[idx].SubMenu : nullptr;
}

void CGUIContextMenu::dropSubMenu(SItem& item)
{
	// Only the item's reference goes: a sub-menu that is a child of this menu stays one, hidden.
	if (item.SubMenu)
		item.SubMenu->drop();
	// Cleared so that the destructor or a later call cannot drop the same reference twice.
	item.SubMenu = nullptr;
}

void CGUIContextMenu::removeItem(u32 idx)
{
	if (idx >= Items.size())
		return;
	dropSubMenu(Items[idx]);
	// The highlight keeps its number, so it names the item that moved up into the removed one's place.
	Items.erase(idx);
	// The items below the removed one move up, so their offsets and the places of their sub-menus
	// have to be worked out again.
	recalculateSize();
}

void CGUIContextMenu::removeAllItems()
{
	for (u32 i = 0; i < Items.size(); ++i)
		dropSubMenu(Items[i]);
	Items.clear();
	recalculateSize();
}

void CGUIContextMenu::setSubMenu(u32 index, CGUIContextMenu* menu)
{
	if (index >= Items.size())
		return;
	// The new menu is grabbed before the old one is dropped; setting the same menu again could
	// otherwise destroy it in between. A null menu simply detaches the old one.
	if (menu)
		menu->grab();
	dropSubMenu(Items[index]);
	Items[index].SubMenu = menu;
	if (menu)
	{
		menu->setVisible(false);
		// As a sub-menu it must not remove itself on losing focus, which OnEvent does for menus
		// that allow focus changes.
		menu->AllowFocusChange = false;
		// Pointer moves are handled only by the menu that has focus, so focus goes to this menu,
		// which hands positions down through highlight.
		if (Environment && Environment->getFocus() == menu)
			Environment->setFocus(this);
	}
	recalculateSize();
}

void CGUIContextMenu::setEventParent(IGUIElement* parent)
{
	// The whole tree of sub-menus gets the same receiver, because sendClick runs in the menu that
	// holds the chosen item.
	EventParent = parent;
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu)
			Items[i].SubMenu->setEventParent(parent);
}

bool CGUIContextMenu::hasOpenSubMenu() const
{
	return openSubMenuItem() >= 0;
}

// Gives the lowest index whose sub-menu is visible, or -1 when none is. highlight and sendClick
// follow this one branch downwards.
s32 CGUIContextMenu::openSubMenuItem() const
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu && Items[i].SubMenu->isVisible())
			return static_cast<s32>(i);
	return -1;
}

void CGUIContextMenu::closeAllSubMenus()
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu)
			Items[i].SubMenu->setVisible(false);
}

void CGUIContextMenu::setHighlighted(s32 index)
{
	Highlighted = index;
	// The time is taken on every call, even for an unchanged index. drawItem uses it as the start
	// of the icon animation.
	HighlightTime = os::Timer::getTime();
}

void CGUIContextMenu::setVisible(bool visible)
{
	// Showing and hiding both start from a clean state. Closing a sub-menu comes back through this
	// method, so the whole tree below closes and loses its highlight.
	setHighlighted(-1);
	closeAllSubMenus();
	IGUIElement::setVisible(visible);
}

// ---- layout

bool CGUIContextMenu::refreshFont()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return false;
	IGUIFont* font = skin->getFont(EGDF_MENU);
	// Item sizes depend on the font, so a change of font means a new layout. The new font is
	// grabbed before the old one is dropped. A null font still returns true, as only a missing
	// skin stops drawing.
	if (font != LastFont)
	{
		if (font)
			font->grab();
		if (LastFont)
			LastFont->drop();
		LastFont = font;
		recalculateSize();
	}
	return true;
}

void CGUIContextMenu::recalculateSize()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
	if (!font)
		return;

	// Items are stacked from 3 downwards. Two texts 15 high and then a separator get the offsets
	// 3, 18 and 33; y ends at 43 and the menu is 48 high. The width is the widest text plus 40,
	// but at least 100.
	s32 width = 100;
	s32 y = 3;
	for (u32 i = 0; i < Items.size(); ++i)
	{
		SItem& item = Items[i];
		if (item.IsSeparator)
			item.Size = core::dimension2d<s32>(100, 10);
		else
		{
			item.Size = font->getDimension(item.Text.c_str());
			item.Size.Width += 40;
			if (item.Size.Width > width)
				width = item.Size.Width;
		}
		item.Offset = y;
		y += item.Size.Height;
	}
	// Without items y is still 3, which would give 8, so the minimum of 10 applies.
	const s32 height = y + 5 < 10 ? 10 : y + 5;

	const core::position2d<s32> corner = RelativeRect.UpperLeftCorner;
	setRelativePosition(core::rect<s32>(corner.X, corner.Y, corner.X + width, corner.Y + height));

	// A second pass is needed because the width is final only after all items are measured. Each
	// sub-menu keeps its own size and overlaps this menu by 5: with width 110 and offset 18, its
	// corner is at 105, 18.
	for (u32 i = 0; i < Items.size(); ++i)
		if (CGUIContextMenu* sub = Items[i].SubMenu)
		{
			const s32 w = sub->getAbsolutePosition().getWidth();
			const s32 h = sub->getAbsolutePosition().getHeight();
			sub->setRelativePosition(
			    core::rect<s32>(width - 5, Items[i].Offset, width - 5 + w, Items[i].Offset + h));
		}
}

// The row spans the full menu width, so the pointer also hits an item over its check mark column.
// getRect leaves that column of 20 out for the text.
core::rect<s32> CGUIContextMenu::getHRect(const SItem& item, const core::rect<s32>& absolute) const
{
	core::rect<s32> r = absolute;
	r.UpperLeftCorner.Y += item.Offset;
	r.LowerRightCorner.Y = r.UpperLeftCorner.Y + item.Size.Height;
	return r;
}

core::rect<s32> CGUIContextMenu::getRect(const SItem& item, const core::rect<s32>& absolute) const
{
	core::rect<s32> r = getHRect(item, absolute);
	r.UpperLeftCorner.X += 20;
	return r;
}

// ---- pointer

bool CGUIContextMenu::highlight(const core::position2d<s32>& p, bool canOpenSubMenu)
{
	// The open sub-menu is asked first, since it overlaps this menu's right edge. If it takes the
	// point, the item leading to it stays highlighted here.
	const s32 open = openSubMenuItem();
	if (open >= 0 && Items[open].SubMenu->highlight(p, canOpenSubMenu))
	{
		setHighlighted(open);
		return true;
	}
	for (u32 i = 0; i < Items.size(); ++i)
	{
		if (!getHRect(Items[i], AbsoluteRect).isPointInside(p))
			continue;
		setHighlighted(static_cast<s32>(i));
		// Sub-menus of the other items close. The one under the pointer opens only if
		// canOpenSubMenu is set, and is otherwise left as it was.
		for (u32 j = 0; j < Items.size(); ++j)
			if (Items[j].SubMenu && (canOpenSubMenu || j != i))
				Items[j].SubMenu->setVisible(j == i);
		return true;
	}
	// Off all items, the highlight falls back to the item whose sub-menu is open, or to -1. It is
	// set directly so that the animation time stays.
	Highlighted = open;
	return false;
}

// Returns 0 when the click hit no item, 1 when an item was chosen and 2 when the item cannot be
// chosen. The item is the highlighted one, not one looked up from p, so highlight must have run
// before.
u32 CGUIContextMenu::sendClick(const core::position2d<s32>& p)
{
	const s32 open = openSubMenuItem();
	if (open >= 0)
		if (const u32 t = Items[open].SubMenu->sendClick(p))
			return t;
	// The upper bound matters because removing items leaves the highlight's number as it was.
	if (!isPointInside(p) || Highlighted < 0 || Highlighted >= static_cast<s32>(Items.size()))
		return 0;
	const SItem& item = Items[Highlighted];
	if (!item.Enabled || item.IsSeparator || item.SubMenu)
		return 2;

	SEvent event{};
	event.EventType = EET_GUI_EVENT;
	event.GUIEvent.Caller = this;
	event.GUIEvent.Element = nullptr;
	event.GUIEvent.EventType = EGET_MENU_ITEM_SELECTED;
	// EventParent serves only a menu that has no parent any more. The caller named in the event is
	// the menu holding the item, which may be a sub-menu.
	if (Parent)
		Parent->OnEvent(event);
	else if (EventParent)
		EventParent->OnEvent(event);
	return 1;
}

bool CGUIContextMenu::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	if (event.EventType == EET_GUI_EVENT)
	{
		const SEvent::SGUIEvent& gui = event.GUIEvent;
		// Focus moving to a child, such as a sub-menu, does not end the menu. The parent is
		// remembered before remove, so that a later choice still has a receiver.
		if (gui.EventType == EGET_ELEMENT_FOCUS_LOST && gui.Caller == this && !isMyChild(gui.Element) &&
		    AllowFocusChange)
		{
			setEventParent(Parent);
			remove();
			return false;
		}
		if (gui.EventType == EGET_ELEMENT_FOCUSED && gui.Caller == this && !AllowFocusChange)
			return true;
	}
	else if (event.EventType == EET_MOUSE_INPUT_EVENT)
	{
		const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
		switch (event.MouseInput.Event)
		{
		case EMIE_LMOUSE_LEFT_UP:
		{
			// Choosing may end the menu; it stays alive until the event is handled.
			grab();
			const u32 t = sendClick(p);
			// A result of 2 keeps the menu open, as after a click on a disabled item. Otherwise
			// focus is given up, and the resulting focus event removes a menu that allows focus
			// changes.
			if ((t == 0 || t == 1) && Environment && Environment->hasFocus(this))
				Environment->removeFocus(this);
			drop();
			return true;
		}
		case EMIE_LMOUSE_PRESSED_DOWN:
			return true;
		case EMIE_MOUSE_MOVED:
			if (Environment && Environment->hasFocus(this))
				highlight(p, true);
			return true;
		default:
			break;
		}
	}
	return IGUIElement::OnEvent(event);
}

// ---- drawing

void CGUIContextMenu::drawItem(const SItem& item, bool highlighted, IGUISkin* skin, IGUIFont* font)
{
	const s32 left = AbsoluteRect.UpperLeftCorner.X;
	const s32 top = AbsoluteRect.UpperLeftCorner.Y;
	const s32 right = AbsoluteRect.LowerRightCorner.X;
	if (item.IsSeparator)
	{
		// Two lines one pixel high, a dark one and a light one right below it, look like a groove.
		core::rect<s32> line(left + 5, top + item.Offset + 3, right - 5, top + item.Offset + 4);
		skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), line);
		line += core::position2d<s32>(0, 1);
		skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), line);
		return;
	}

	const core::rect<s32> r = getRect(item, AbsoluteRect);
	// The bar runs from edge to edge, under the check mark too, so it takes only its vertical
	// range from the text rectangle.
	if (highlighted && item.Enabled)
		skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT),
		                      core::rect<s32>(left + 5, r.UpperLeftCorner.Y, right - 5, r.LowerRightCorner.Y));
	const video::SColor colour = skin->getColor(!item.Enabled ? EGDC_GRAY_TEXT
	                                                          : (highlighted ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT));
	if (font)
		font->draw(item.Text.c_str(), r, colour, false, true);

	IGUISpriteBank* bank = skin->getSpriteBank();
	if (!bank)
		return;
	// Only the highlighted item's icons animate.
	const u32 start = highlighted ? HighlightTime : 0;
	const u32 now = highlighted ? os::Timer::getTime() : 0;
	const s32 middle = (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2;
	// The arrow is centred in the last 15 pixels of the row: with a right edge at 110 that is (95
	// + 110) / 2 = 102. The check mark is centred the same way left of the text.
	if (item.SubMenu)
		bank->draw2DSprite(skin->getIcon(EGDI_CURSOR_RIGHT),
		                   core::position2d<s32>((r.LowerRightCorner.X - 15 + r.LowerRightCorner.X) / 2, middle),
		                   nullptr, colour, start, now, highlighted, true);
	if (item.Checked)
		bank->draw2DSprite(skin->getIcon(EGDI_CHECK_BOX_CHECKED),
		                   core::position2d<s32>((r.UpperLeftCorner.X - 15 + r.UpperLeftCorner.X) / 2, middle),
		                   nullptr, colour, start, now, highlighted, true);
}

void CGUIContextMenu::draw()
{
	// The font is refreshed before anything is drawn, since a new one changes the item offsets and
	// AbsoluteRect. A true result also means that Environment and its skin exist.
	if (!isVisible() || !refreshFont())
		return;
	IGUISkin* skin = Environment->getSkin();
	skin->draw3DMenuPane(this, AbsoluteRect);
	for (u32 i = 0; i < Items.size(); ++i)
		drawItem(Items[i], static_cast<s32>(i) == Highlighted, skin, LastFont);
	IGUIElement::draw();
}

// ---- GUI files

void CGUIContextMenu::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIElement::serializeAttributes(out, options);
	out->addPosition2d("Position", Position, false);
	if (isMenuType(Parent))
	{
		const CGUIContextMenu* parent = static_cast<const CGUIContextMenu*>(Parent);
		u32 place = 0;
		// If no item of the parent refers to this menu, place ends at the item count, an index
		// that setSubMenu ignores when the file is read.
		while (place < parent->Items.size() && parent->Items[place].SubMenu != this)
			++place;
		out->addInt("ParentItem", static_cast<s32>(place), false);
	}
	out->addInt("ItemCount", static_cast<s32>(Items.size()), false);
	for (u32 i = 0; i < Items.size(); ++i)
	{
		const SItem& item = Items[i];
		out->addBool(indexedKey("IsSeparator", i).c_str(), item.IsSeparator, false);
		if (item.IsSeparator)
			continue;
		out->addString(indexedKey("Text", i).c_str(), item.Text.c_str(), false);
		out->addInt(indexedKey("CommandID", i).c_str(), item.CommandId, false);
		out->addBool(indexedKey("Enabled", i).c_str(), item.Enabled, false);
		// Intended: lost data: check marks are written too, as a menu written and read back lost them (the reader always looked for them).
		out->addBool(indexedKey("Checked", i).c_str(), item.Checked, false);
	}
}

void CGUIContextMenu::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIElement::deserializeAttributes(in, options);
	Position = readBoundedPosition(in, "Position");
	// The parent's items must have been read by now, as setSubMenu ignores an index beyond them.
	// This is how sub-menus are joined again; the items themselves are read without one.
	if (isMenuType(Parent))
		static_cast<CGUIContextMenu*>(Parent)->setSubMenu(static_cast<u32>(in->getAttributeAsInt("ParentItem")),
		                                                  this);
	removeAllItems();
	// Every item written has at least its separator key.
	const u32 count = storedCount(in, "ItemCount");
	for (u32 i = 0; i < count; ++i)
	{
		if (in->getAttributeAsBool(indexedKey("IsSeparator", i).c_str()))
			addSeparator();
		else
			addItem(in->getAttributeAsStringW(indexedKey("Text", i).c_str()).c_str(),
			        in->getAttributeAsInt(indexedKey("CommandID", i).c_str()),
			        in->getAttributeAsBool(indexedKey("Enabled", i).c_str()), false,
			        in->getAttributeAsBool(indexedKey("Checked", i).c_str()));
	}
	recalculateSize();
}
} // namespace gui
} // namespace zaz
