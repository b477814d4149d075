// The menu bar: its layout, its pointer handling and its drawing.
#include "CGUIMenu.h"

#include "IGUIEnvironment.h"
#include "IGUIFont.h"

namespace zaz
{
namespace gui
{
// The bar lays itself out at once, so it has its height and its parent's width before it holds an
// item.
CGUIMenu::CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : CGUIContextMenu(environment, parent, id, rectangle, false, true)
{
	Type = EGUIET_MENU;
	setNotClipped(false);
	recalculateSize();
}

// Places the items side by side from the left, sizes the bar, and moves the sub-menus under their
// items. Without a skin nothing changes.
void CGUIMenu::recalculateSize()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	IGUIFont* font = skin->getFont(EGDF_MENU);
	if (!font)
	{
		// With no font the texts cannot be measured, so only the bar's own rectangle is set, from
		// the skin's menu height, and the items keep their old places.
		if (Parent)
		{
			RelativeRect = core::rect<s32>(0, 0, Parent->getAbsolutePosition().LowerRightCorner.X,
			                               skin->getSize(EGDS_MENU_HEIGHT));
		}
		return;
	}

	// The row is as high as the letter A plus 5 pixels, and a text gets 20 pixels of extra width.
	// Texts 30 and 40 wide thus become items of 50 and 60 at offsets 0 and 50. A separator has no
	// width, so it takes no room in the bar.
	const s32 height = font->getDimension(L"A").Height + 5;
	s32 x = 0;
	for (u32 i = 0; i < Items.size(); ++i)
	{
		SItem& item = Items[i];
		if (item.IsSeparator)
			item.Size = core::dimension2d<s32>(0, height);
		else
		{
			item.Size = font->getDimension(item.Text.c_str());
			item.Size.Width += 20;
		}
		item.Offset = x;
		x += item.Size.Width;
	}
	// The bar spans its parent; only a bar without a parent is as wide as its items.
	const s32 width = Parent ? Parent->getAbsolutePosition().getWidth() : x;
	IGUIElement::setRelativePosition(core::rect<s32>(0, 0, width, height));

	// Intended: wrong result: each sub-menu keeps its own width, rather than lose 5 pixels at every layout of the bar until its text is cut.
	for (u32 i = 0; i < Items.size(); ++i)
		if (CGUIContextMenu* sub = Items[i].SubMenu)
		{
			const s32 w = sub->getAbsolutePosition().getWidth();
			const s32 h = sub->getAbsolutePosition().getHeight();
			// Each sub-menu hangs from the bar's lower edge, its left side in line with its item.
			sub->setRelativePosition(
			    core::rect<s32>(Items[i].Offset, height, Items[i].Offset + w, height + h));
		}
}

// Narrows the given rectangle to the item's columns and keeps its full height. With the bar at x =
// 10, an offset of 50 and a width of 60, the item spans 60 to 120.
core::rect<s32> CGUIMenu::getHRect(const SItem& item, const core::rect<s32>& absolute) const
{
	core::rect<s32> r = absolute;
	r.UpperLeftCorner.X += item.Offset;
	r.LowerRightCorner.X = r.UpperLeftCorner.X + item.Size.Width;
	return r;
}

// The bar has a single row, so an item's full rectangle is the same as its horizontal one.
core::rect<s32> CGUIMenu::getRect(const SItem& item, const core::rect<s32>& absolute) const
{
	return getHRect(item, absolute);
}

bool CGUIMenu::onMousePressed(const core::position2d<s32>& p)
{
	if (Environment && !Environment->hasFocus(this))
		Environment->setFocus(this);
	if (Parent)
		Parent->bringToFront(this);
	// Must be read before highlight below, which is asked to open a sub-menu and would change the
	// answer. A press on the bar while a sub-menu is open therefore closes it.
	bool close = hasOpenSubMenu();
	if (!AbsoluteClippingRect.isPointInside(p))
	{
		// A press outside the bar goes to sendClick, which decides what was hit, so the closing
		// meant for presses on the bar itself is cancelled.
		close = false;
		const u32 t = sendClick(p);
		if ((t == 0 || t == 1) && Environment && Environment->hasFocus(this))
			Environment->removeFocus(this);
	}
	highlight(p, true);
	if (close)
		closeAllSubMenus();
	return true;
}

bool CGUIMenu::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	if (event.EventType == EET_GUI_EVENT && event.GUIEvent.Caller == this)
	{
		const SEvent::SGUIEvent& gui = event.GUIEvent;
		// Focus moving to one of the bar's own children, such as a sub-menu, does not close the
		// menus; focus going anywhere else does, and clears the highlight.
		if (gui.EventType == EGET_ELEMENT_FOCUS_LOST && !isMyChild(gui.Element))
		{
			closeAllSubMenus();
			Highlighted = -1;
		}
		else if (gui.EventType == EGET_ELEMENT_FOCUSED)
		{
			if (!Parent)
				return false;
			Parent->bringToFront(this);
		}
	}
	else if (event.EventType == EET_MOUSE_INPUT_EVENT)
	{
		const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
		if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN)
		{
			// Choosing an item may end an event receiver's interest in the bar; it stays alive meanwhile.
			grab();
			onMousePressed(p);
			drop();
			return true;
		}
		if (event.MouseInput.Event == EMIE_MOUSE_MOVED)
		{
			// Moving along the bar opens sub-menus only if one is open already; otherwise just the
			// highlight follows the pointer. The move counts as handled even without focus.
			if (Environment && Environment->hasFocus(this))
				highlight(p, hasOpenSubMenu());
			return true;
		}
	}
	return IGUIElement::OnEvent(event);
}

void CGUIMenu::draw()
{
	if (!isVisible() || !refreshFont())
		return;
	IGUISkin* skin = Environment->getSkin();
	skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClippingRect);
	for (u32 i = 0; i < Items.size(); ++i)
	{
		const SItem& item = Items[i];
		if (item.IsSeparator)
			continue;
		const core::rect<s32> r = getRect(item, AbsoluteRect);
		const bool highlighted = static_cast<s32>(i) == Highlighted;
		// Only an enabled item gets the pressed-in look. A disabled one stays grey even when
		// highlighted.
		if (highlighted && item.Enabled)
			skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_DARK_SHADOW), true, true, r, &AbsoluteClippingRect);
		const EGUI_DEFAULT_COLOR colour =
		    !item.Enabled ? EGDC_GRAY_TEXT : (highlighted ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT);
		if (LastFont)
			LastFont->draw(item.Text.c_str(), r, skin->getColor(colour), true, true, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

// The right edge is set from the parent's present width before the base class works out the
// position, so the bar keeps spanning a parent that was resized.
void CGUIMenu::updateAbsolutePosition()
{
	if (Parent)
		DesiredRect.LowerRightCorner.X = Parent->getAbsolutePosition().getWidth();
	IGUIElement::updateAbsolutePosition();
}
} // namespace gui
} // namespace zaz
