// The list box: items, colours, selection by pointer, keys and type-ahead, scrolling and drawing.
#include "CGUIListBox.h"

#include "CGUIScrollBar.h"
#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISpriteBank.h"
#include "osTimer.h"
#include "storedCount.h"

namespace zaz
{
namespace gui
{
namespace
{
//! The skin colour behind each item colour kind.
const EGUI_DEFAULT_COLOR DefaultItemColors[EGUI_LBC_COUNT] = {EGDC_BUTTON_TEXT, EGDC_HIGH_LIGHT_TEXT, EGDC_ICON,
                                                              EGDC_ICON_HIGH_LIGHT};
//! Width of the scroll bar when there is no skin to ask.
const s32 FallbackScrollBarSize = 16;
} // namespace

// The scroll bar must exist before updateAbsolutePosition runs, since that reaches
// recalculateItemHeight, which uses ScrollBar without a check. The bar hangs on the right edge: in
// a box 200 wide with a bar size of 16 it spans x 184 to 200. It starts hidden, and
// recalculateItemHeight shows it once the rows no longer fit.
CGUIListBox::CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle, bool clip, bool drawBack, bool moveOverSelect)
    : IGUIListBox(environment, parent, id, rectangle), DrawBack(drawBack), MoveOverSelect(moveOverSelect)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const s32 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : FallbackScrollBarSize;
	const s32 width = rectangle.getWidth();
	ScrollBar = new CGUIScrollBar(false, Environment, this, 0, core::rect<s32>(width - s, 0, width, rectangle.getHeight()),
	                              !clip);
	ScrollBar->setSubElement(true);
	ScrollBar->setTabStop(false);
	ScrollBar->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	ScrollBar->setVisible(false);
	ScrollBar->setPos(0);

	setNotClipped(!clip);
	setTabStop(true);
	setTabOrder(-1);
	updateAbsolutePosition();
}

CGUIListBox::~CGUIListBox()
{
	// Releases the reference that came from creating the bar with new in the constructor. Font and
	// IconBank were grabbed when they were stored, so they are released here too.
	ScrollBar->drop();
	if (Font)
		Font->drop();
	if (IconBank)
		IconBank->drop();
}

// The pointer refers to the item's own string, so it holds until that item or the list changes. An
// id out of range gives null.
const wchar_t* CGUIListBox::getListItem(u32 id) const
{
	return id < Items.size() ? Items[id].text.c_str() : nullptr;
}

s32 CGUIListBox::getIcon(u32 id) const
{
	return id < Items.size() ? Items[id].icon : -1;
}

// Null text is stored as an empty string. The new row changes the total height, so the scroll
// range is renewed, and its icon may widen the icon column. The result is the index of the new
// item.
u32 CGUIListBox::addItem(const wchar_t* text, s32 icon)
{
	ListItem item;
	item.text = text ? text : L"";
	item.icon = icon;
	Items.push_back(item);
	recalculateItemHeight();
	recalculateItemWidth(icon);
	return Items.size() - 1;
}

s32 CGUIListBox::insertItem(u32 index, const wchar_t* text, s32 icon)
{
	// An index past the end appends instead: with 3 items, index 9 becomes 3, and 3 is what the
	// caller gets back.
	if (index > Items.size())
		index = Items.size();
	ListItem item;
	item.text = text ? text : L"";
	item.icon = icon;
	Items.insert(item, index);
	recalculateItemHeight();
	recalculateItemWidth(icon);
	return static_cast<s32>(index);
}

void CGUIListBox::setItem(u32 index, const wchar_t* text, s32 icon)
{
	if (index >= Items.size())
		return;
	Items[index].text = text ? text : L"";
	Items[index].icon = icon;
	recalculateItemHeight();
	recalculateItemWidth(icon);
}

void CGUIListBox::swapItems(u32 index1, u32 index2)
{
	if (index1 >= Items.size() || index2 >= Items.size())
		return;
	const ListItem first = Items[index1];
	Items[index1] = Items[index2];
	Items[index2] = first;
}

void CGUIListBox::removeItem(u32 id)
{
	if (id >= Items.size())
		return;
	// Selected is an index, so it has to follow its item when an earlier one goes: with item 5
	// selected, removing item 2 makes it 4. Removing the selected item leaves no selection.
	if (static_cast<s32>(id) == Selected)
		Selected = -1;
	else if (Selected > static_cast<s32>(id))
	{
		--Selected;
		selectTime = os::Timer::getTime();
	}
	Items.erase(id);
	recalculateItemHeight();
}

void CGUIListBox::clear()
{
	Items.clear();
	// This is where the icon column shrinks again, as recalculateItemWidth can only widen it.
	ItemsIconWidth = 0;
	Selected = -1;
	ScrollBar->setPos(0);
	recalculateItemHeight();
}

void CGUIListBox::setSpriteBank(IGUISpriteBank* bank)
{
	// The new bank is grabbed before the old one is dropped, so setting the bank already held
	// cannot destroy it in between.
	if (bank)
		bank->grab();
	if (IconBank)
		IconBank->drop();
	IconBank = bank;
}

void CGUIListBox::setSelected(s32 id)
{
	// The cast turns a negative id into a very large unsigned number, so one comparison rejects
	// both negative and too large ids; either gives -1, no selection.
	Selected = static_cast<u32>(id) < Items.size() ? id : -1;
	selectTime = os::Timer::getTime();
	recalculateScrollPos();
}

// Applies one colour to all the kinds. The overload called for each kind checks the index, so a
// bad index changes nothing.
void CGUIListBox::setItemOverrideColor(u32 index, const video::SColor& color)
{
	for (u32 kind = 0; kind < EGUI_LBC_COUNT; ++kind)
		setItemOverrideColor(index, static_cast<EGUI_LISTBOX_COLOR>(kind), color);
}

void CGUIListBox::setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, const video::SColor& color)
{
	if (index >= Items.size() || static_cast<u32>(colorType) >= EGUI_LBC_COUNT)
		return;
	Items[index].OverrideColors[colorType].Use = true;
	Items[index].OverrideColors[colorType].Color = color;
}

void CGUIListBox::clearItemOverrideColor(u32 index)
{
	for (u32 kind = 0; kind < EGUI_LBC_COUNT; ++kind)
		clearItemOverrideColor(index, static_cast<EGUI_LISTBOX_COLOR>(kind));
}

void CGUIListBox::clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType)
{
	if (index >= Items.size() || static_cast<u32>(colorType) >= EGUI_LBC_COUNT)
		return;
	// The stored colour stays in place and is merely ignored: colorOf tests Use before it reads
	// Color.
	Items[index].OverrideColors[colorType].Use = false;
}

bool CGUIListBox::hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
	if (index >= Items.size() || static_cast<u32>(colorType) >= EGUI_LBC_COUNT)
		return false;
	return Items[index].OverrideColors[colorType].Use;
}

video::SColor CGUIListBox::getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
	if (index >= Items.size() || static_cast<u32>(colorType) >= EGUI_LBC_COUNT)
		return video::SColor(0);
	return Items[index].OverrideColors[colorType].Color;
}

video::SColor CGUIListBox::getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const
{
	IGUISkin* skin = Environment->getSkin();
	if (!skin || static_cast<u32>(colorType) >= EGUI_LBC_COUNT)
		return video::SColor(0);
	return skin->getColor(DefaultItemColors[colorType]);
}

// Prefers the item's own colour to the skin's. The kind is not range-checked here, so callers must
// pass a real colour kind, as draw does.
video::SColor CGUIListBox::colorOf(const ListItem& item, EGUI_LISTBOX_COLOR kind) const
{
	return item.OverrideColors[kind].Use ? item.OverrideColors[kind].Color : getItemDefaultColor(kind);
}

// The scroll range depends on the box's height, so it is worked out again after the base class has
// renewed AbsoluteRect.
void CGUIListBox::updateAbsolutePosition()
{
	IGUIElement::updateAbsolutePosition();
	recalculateItemHeight();
}

// Keeps the row height, total height and scroll range in step with the skin's font, the item count
// and the box's size. draw calls it too, so a changed skin font takes effect at the next drawing.
void CGUIListBox::recalculateItemHeight()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* skinFont = skin ? skin->getFont() : nullptr;
	// The font is measured again only when the skin's font is a different object. Without a font
	// the row height is 0, which selectNew and onKeyPress must guard against before they divide.
	if (Font != skinFont)
	{
		if (Font)
			Font->drop();
		Font = skinFont;
		ItemHeight = 0;
		if (Font)
		{
			ItemHeight = Font->getDimension(L"A").Height + 4;
			Font->grab();
		}
	}
	TotalItemHeight = ItemHeight * static_cast<s32>(Items.size());
	// The largest scroll position is the part that does not fit: 20 rows of 14 pixels make 280, so
	// a box 100 high can scroll by 180. If all rows fit, the bar is hidden.
	ScrollBar->setMax(TotalItemHeight - AbsoluteRect.getHeight());
	ScrollBar->setVisible(TotalItemHeight > AbsoluteRect.getHeight());
}

// Widens the shared icon column if this icon's first frame is wider than those seen so far. The
// sprite index, the frame list and the rectangle index are each checked first, so an icon the bank
// does not hold leaves the column as it was.
void CGUIListBox::recalculateItemWidth(s32 icon)
{
	if (!IconBank || icon < 0 || static_cast<u32>(icon) >= IconBank->getSprites().size())
		return;
	const SGUISprite& sprite = IconBank->getSprites()[icon];
	if (sprite.Frames.size() == 0 || sprite.Frames[0].RectIndex >= IconBank->getPositions().size())
		return;
	const s32 width = IconBank->getPositions()[sprite.Frames[0].RectIndex].getWidth();
	if (width > ItemsIconWidth)
		ItemsIconWidth = width;
}

// Scrolls just far enough to bring the selected row into view, and does nothing when AutoScroll is
// off.
void CGUIListBox::recalculateScrollPos()
{
	if (!AutoScroll)
		return;
	const s32 scroll = ScrollBar->getPos();
	// The row's top relative to the visible area. No selection counts as the place just below the
	// last row, so the list then scrolls towards its end.
	const s32 selPos = (Selected == -1 ? TotalItemHeight : Selected * ItemHeight) - scroll;
	// A row above the view is moved to the top edge, one below it to the bottom edge. With rows of
	// 14, a box 100 high, scroll 0 and row 9 selected, selPos is 126, more than 86, so the new
	// position is 126 - 100 + 14 = 40 and the row fills pixels 86 to 100.
	if (selPos < 0)
		ScrollBar->setPos(scroll + selPos);
	else if (selPos > AbsoluteRect.getHeight() - ItemHeight)
		ScrollBar->setPos(scroll + selPos - AbsoluteRect.getHeight() + ItemHeight);
}

// Selects the row under a screen y position. Hovering moves the selection silently; a real choice
// also tells the parent.
void CGUIListBox::selectNew(s32 ypos, bool onlyHover)
{
	const u32 now = os::Timer::getTime();
	const s32 old = Selected;
	// Turns the screen position into a row, allowing for the one-pixel frame and the scrolling:
	// with the box's top at 50, scroll 40 and rows of 14, y = 100 gives 89 / 14 = row 6. A height
	// of 0 would divide by zero, so the old selection stays.
	if (ItemHeight != 0)
		Selected = (ypos - AbsoluteRect.UpperLeftCorner.Y - 1 + ScrollBar->getPos()) / ItemHeight;
	clampSelection();
	recalculateScrollPos();
	// The same row chosen again within RepeatInterval is reported as selected again; a slower
	// second click on it is reported as a change. selectTime must keep the earlier time until this
	// test is done.
	if (!onlyHover)
		sendGUIEventToParent(Selected == old && now < selectTime + RepeatInterval ? EGET_LISTBOX_SELECTED_AGAIN
		                                                                          : EGET_LISTBOX_CHANGED);
	selectTime = now;
}

// Brings an index that a key or the pointer moved too far back to the nearest item. With no
// selection, -1, the down key gives 0 and the up key gives -2, which becomes 0 as well.
void CGUIListBox::clampSelection()
{
	const s32 count = static_cast<s32>(Items.size());
	if (Selected < 0)
		Selected = 0;
	else if (Selected >= count)
		Selected = count - 1;
	// Intended: crash: an empty list selects nothing rather than item 0, which the type-ahead then read beyond the list.
	if (count == 0)
		Selected = -1;
}

bool CGUIListBox::OnEvent(const SEvent& event)
{
	// The parent may remove this list while hearing of a choice (a drop-down list closes then): the list
	// stays alive until it has finished with the event.
	grab();
	const bool handled = handleEvent(event);
	drop();
	return handled;
}

// A disabled list skips its own handling and passes the event to the base class, as does an
// enabled one for events it has no use for.
bool CGUIListBox::handleEvent(const SEvent& event)
{
	if (isEnabled())
	{
		switch (event.EventType)
		{
		case EET_KEY_INPUT_EVENT:
			if (event.KeyInput.PressedDown && onKeyPress(event.KeyInput))
				return true;
			// Return and space confirm the current item on release, not on press, and leave the
			// selection unchanged.
			if (!event.KeyInput.PressedDown &&
			    (event.KeyInput.Key == KEY_RETURN || event.KeyInput.Key == KEY_SPACE))
			{
				sendGUIEventToParent(EGET_LISTBOX_SELECTED_AGAIN);
				return true;
			}
			break;
		case EET_GUI_EVENT:
			// The list's own bar needs no further handling, because draw reads the scroll position
			// afresh each time.
			if (event.GUIEvent.EventType == EGET_SCROLL_BAR_CHANGED && event.GUIEvent.Caller == ScrollBar)
				return true;
			// Without this, a drag whose button release went elsewhere would leave the list
			// selecting under a pointer that merely passes over.
			if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST && event.GUIEvent.Caller == this)
				Selecting = false;
			break;
		case EET_MOUSE_INPUT_EVENT:
			if (onMouse(event.MouseInput))
				return true;
			break;
		default:
			break;
		}
	}
	return IGUIElement::OnEvent(event);
}

bool CGUIListBox::onKeyPress(const SEvent::SKeyInput& key)
{
	const s32 count = static_cast<s32>(Items.size());
	const s32 old = Selected;
	switch (key.Key)
	{
	case KEY_DOWN:
		++Selected;
		break;
	case KEY_UP:
		--Selected;
		break;
	case KEY_HOME:
		Selected = 0;
		break;
	case KEY_END:
		Selected = count - 1;
		break;
	case KEY_NEXT:
		// A page is the number of whole rows that fit: 100 / 14 gives 7. Overshooting is left to
		// clampSelection.
		Selected += ItemHeight ? AbsoluteRect.getHeight() / ItemHeight : 0;
		break;
	case KEY_PRIOR:
		Selected -= ItemHeight ? AbsoluteRect.getHeight() / ItemHeight : 0;
		break;
	default:
		// Keys without a character are not consumed, so the base class can still act on them.
		return key.Char ? onTypeAhead(key.Char) : false;
	}
	clampSelection();
	recalculateScrollPos();
	// The parent hears of a change only if the selection really moved, and not while a drag is
	// under way or the list follows the pointer. The key counts as handled even at the ends of the
	// list.
	if (Selected != old && !Selecting && !MoveOverSelect)
		sendGUIEventToParent(EGET_LISTBOX_CHANGED);
	return true;
}

// Collects letters typed in quick succession into KeyBuffer and selects an item that begins with
// them, ignoring case. With Bar, Bat and Cat and no selection, "b" selects Bar, "a" stays there,
// and "t" moves on to Bat.
bool CGUIListBox::onTypeAhead(wchar_t c)
{
	const u32 now = os::Timer::getTime();
	// The unsigned difference stays correct when the timer wraps round. After a pause the buffer
	// starts afresh with this letter.
	if (now - LastKeyTime < RepeatInterval)
	{
		// Repeating one letter steps through the items that begin with it.
		if (!(KeyBuffer.size() == 1 && KeyBuffer[0] == c))
			KeyBuffer.append(c);
	}
	else
	{
		KeyBuffer = L"";
		KeyBuffer.append(c);
	}
	LastKeyTime = now;

	// With two or more letters, an item that still fits is kept; otherwise the search, which
	// starts after it, would jump to the next match. A single letter skips this test so that
	// repeating it moves on.
	if (Selected >= 0 && KeyBuffer.size() >= 2 && itemBeginsWithKeyBuffer(Selected))
		return true;
	const s32 match = findTypeAheadMatch();
	if (match < 0)
		return true;
	if (match != Selected && !Selecting && !MoveOverSelect)
	{
		// Selected is set before the event so that a parent asking during it sees the new choice.
		Selected = match;
		sendGUIEventToParent(EGET_LISTBOX_CHANGED);
	}
	// Records the time and scrolls to the item. It also checks the index again, so if the parent
	// shortened the list during the event, the selection becomes -1 rather than an index beyond
	// the end.
	setSelected(match);
	return true;
}

// The index is not checked here, so callers must pass a valid one.
bool CGUIListBox::itemBeginsWithKeyBuffer(s32 index) const
{
	const core::stringw& text = Items[index].text;
	if (text.size() < KeyBuffer.size())
		return false;
	return text.subString(0, static_cast<s32>(KeyBuffer.size())).equals_ignore_case(KeyBuffer);
}

// Searches from the item after the selection, wraps round, and tries the selected item last: with
// item 2 of 5 selected the order is 3, 4, 0, 1, 2. With no selection the first loop covers the
// whole list and the second does nothing.
s32 CGUIListBox::findTypeAheadMatch() const
{
	const s32 count = static_cast<s32>(Items.size());
	for (s32 i = Selected + 1; i < count; ++i)
		if (itemBeginsWithKeyBuffer(i))
			return i;
	for (s32 i = 0; i <= Selected && i < count; ++i)
		if (itemBeginsWithKeyBuffer(i))
			return i;
	return -1;
}

bool CGUIListBox::onMouse(const SEvent::SMouseInput& mouse)
{
	const core::position2d<s32> point(mouse.X, mouse.Y);
	switch (mouse.Event)
	{
	case EMIE_LMOUSE_PRESSED_DOWN:
		// Pressing merely starts a drag; the choice is made on release, so releasing outside the
		// box chooses nothing.
		Selecting = true;
		return true;
	case EMIE_LMOUSE_LEFT_UP:
		Selecting = false;
		if (isPointInside(point))
			selectNew(mouse.Y, false);
		return true;
	case EMIE_MOUSE_MOVED:
		if ((Selecting || MoveOverSelect) && isPointInside(point))
		{
			// Moves the selection without telling the parent, which hears of it on release.
			selectNew(mouse.Y, true);
			return true;
		}
		return false;
	case EMIE_MOUSE_WHEEL:
		ScrollBar->setPos(ScrollBar->getPos() - static_cast<s32>(mouse.Wheel) * 10);
		return true;
	default:
		return false;
	}
}

void CGUIListBox::draw()
{
	if (!isVisible())
		return;
	// Must come first, as the bar's visibility, the row height and the scroll position are all
	// used below.
	recalculateItemHeight();
	IGUISkin* skin = Environment->getSkin();
	if (!skin)
	{
		IGUIElement::draw();
		return;
	}
	const s32 scrollBarSize = skin->getSize(EGDS_SCROLLBAR_SIZE);
	const bool scrollBarShown = ScrollBar->isVisible();

	// Keeps rows off the one-pixel frame and, when the bar is shown, out from under it.
	core::rect<s32> clientClip(AbsoluteRect.UpperLeftCorner.X + 1, AbsoluteRect.UpperLeftCorner.Y + 1,
	                           AbsoluteRect.LowerRightCorner.X, AbsoluteRect.LowerRightCorner.Y - 1);
	if (scrollBarShown)
		clientClip.LowerRightCorner.X = AbsoluteRect.LowerRightCorner.X - scrollBarSize;
	clientClip.clipAgainst(AbsoluteClippingRect);

	skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect, &clientClip);

	core::rect<s32> row = AbsoluteRect;
	row.UpperLeftCorner.X += 1;
	if (scrollBarShown)
		row.LowerRightCorner.X = AbsoluteRect.LowerRightCorner.X - scrollBarSize;
	// The first row starts above the box by the scrolled distance. With scroll 40 and rows of 14,
	// row 2 runs from -12 to 2 relative to the top and is the first one drawn, cut by the clip
	// rectangle.
	row.UpperLeftCorner.Y = AbsoluteRect.UpperLeftCorner.Y - ScrollBar->getPos();
	row.LowerRightCorner.Y = row.UpperLeftCorner.Y + ItemHeight;

	// A focused scroll bar counts as the list having focus, so the highlight does not vanish while
	// the user scrolls.
	const bool highlight =
	    HighlightWhenNotFocused || Environment->hasFocus(this) || Environment->hasFocus(ScrollBar);
	const u32 now = os::Timer::getTime();
	for (s32 i = 0; i < static_cast<s32>(Items.size()); ++i)
	{
		if (row.LowerRightCorner.Y >= AbsoluteRect.UpperLeftCorner.Y &&
		    row.UpperLeftCorner.Y <= AbsoluteRect.LowerRightCorner.Y)
		{
			const ListItem& item = Items[i];
			const bool lit = i == Selected && highlight;
			if (lit)
				skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), row, &clientClip);
			core::rect<s32> textRect = row;
			textRect.UpperLeftCorner.X += 3;
			if (Font)
			{
				if (IconBank && item.icon >= 0)
				{
					const core::position2d<s32> iconCentre(textRect.UpperLeftCorner.X + ItemsIconWidth / 2,
					                                       textRect.UpperLeftCorner.Y + textRect.getHeight() / 2);
					if (lit)
						IconBank->draw2DSprite(static_cast<u32>(item.icon), iconCentre, &clientClip,
						                       colorOf(item, EGUI_LBC_ICON_HIGHLIGHT), selectTime, now, false, true);
					else
						IconBank->draw2DSprite(static_cast<u32>(item.icon), iconCentre, &clientClip,
						                       colorOf(item, EGUI_LBC_ICON), 0, i == Selected ? now : 0, false,
						                       true);
				}
				// Text is moved past the icon column even for items without an icon, so that all
				// texts line up.
				textRect.UpperLeftCorner.X += ItemsIconWidth + 3;
				Font->draw(item.text.c_str(), textRect, colorOf(item, lit ? EGUI_LBC_TEXT_HIGHLIGHT : EGUI_LBC_TEXT),
				           false, true, &clientClip);
			}
		}
		// Advances for rows that were skipped as well, since each row's place follows from the one
		// before.
		row.UpperLeftCorner.Y += ItemHeight;
		row.LowerRightCorner.Y += ItemHeight;
	}
	IGUIElement::draw();
}
// ---- GUI files

bool CGUIListBox::getSerializationLabels(EGUI_LISTBOX_COLOR kind, core::stringc& useColorLabel,
                                         core::stringc& colorLabel)
{
	// Both tables are indexed by colour kind, so their order must match the enum. The names are
	// stored in GUI files, and changing one would make existing files lose that setting.
	static const c8* const UseLabels[EGUI_LBC_COUNT] = {"UseColText", "UseColTextHl", "UseColIcon", "UseColIconHl"};
	static const c8* const ColorLabels[EGUI_LBC_COUNT] = {"ColText", "ColTextHl", "ColIcon", "ColIconHl"};
	if (static_cast<u32>(kind) >= EGUI_LBC_COUNT)
		return false;
	useColorLabel = UseLabels[kind];
	colorLabel = ColorLabels[kind];
	return true;
}

void CGUIListBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIListBox::serializeAttributes(out, options);
	out->addBool("DrawBack", DrawBack, false);
	out->addBool("MoveOverSelect", MoveOverSelect, false);
	out->addBool("AutoScroll", AutoScroll, false);
	out->addInt("ItemCount", static_cast<s32>(Items.size()), false);
	for (u32 i = 0; i < Items.size(); ++i)
	{
		const core::stringc index(i);
		// The item's index is added to each name, as in "text3" or "UseColText3".
		// deserializeAttributes must build the same names.
		out->addString((core::stringc("text") + index).c_str(), Items[i].text.c_str(), false);
		for (u32 kind = 0; kind < EGUI_LBC_COUNT; ++kind)
		{
			core::stringc useLabel, colorLabel;
			getSerializationLabels(static_cast<EGUI_LISTBOX_COLOR>(kind), useLabel, colorLabel);
			const ListItemOverrideColor& colour = Items[i].OverrideColors[kind];
			out->addBool((useLabel + index).c_str(), colour.Use, false);
			// A colour is written only when in use; the reader asks for it under the same
			// condition.
			if (colour.Use)
				out->addColor((colorLabel + index).c_str(), colour.Color, false);
		}
	}
}

void CGUIListBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	// Reading replaces the content; without this the stored items would be added after the present
	// ones.
	clear();
	DrawBack = in->getAttributeAsBool("DrawBack");
	MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
	AutoScroll = in->getAttributeAsBool("AutoScroll");
	IGUIListBox::deserializeAttributes(in, options);
	const u32 count = storedCount(in, "ItemCount");
	for (u32 i = 0; i < count; ++i)
	{
		const core::stringc index(i);
		const u32 item = addItem(in->getAttributeAsStringW((core::stringc("text") + index).c_str()).c_str());
		for (u32 kind = 0; kind < EGUI_LBC_COUNT; ++kind)
		{
			core::stringc useLabel, colorLabel;
			getSerializationLabels(static_cast<EGUI_LISTBOX_COLOR>(kind), useLabel, colorLabel);
			ListItemOverrideColor& colour = Items[item].OverrideColors[kind];
			colour.Use = in->getAttributeAsBool((useLabel + index).c_str());
			if (colour.Use)
				colour.Color = in->getAttributeAsColor((colorLabel + index).c_str());
		}
	}
}
} // namespace gui
} // namespace zaz
