// The tab control: its pages, the row of tabs with its scroll buttons, clicks, drawing and attributes.
#include "CGUITabControl.h"

#include "CGUITab.h"
#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IVideoDriver.h"
#include "osPrinter.h"

namespace zaz
{
namespace gui
{
namespace
{
// Intended: unsafe input: tab heights and extra widths are bounded above too, as those of a GUI file overflowed the row's sums.
//! Tab heights and extra widths (from a GUI file too) stay within this many pixels, so the row's sums
//! cannot overflow.
const s32 MaxTabMeasure = 1 << 16;

s32 boundedTabMeasure(s32 pixels)
{
	// A negative value becomes 0 and 70000 becomes 65536.
	return core::clamp(pixels, 0, MaxTabMeasure);
}
} // namespace

// Tabs holds a counted reference for each page, and a page's number is its place there; null marks
// an empty place. ActiveTab and FirstShownTab index the same array. The scroll buttons must be
// made before setTabVerticalAlignment, which puts them in position and has recalculateScrollBar
// decide whether they show.
CGUITabControl::CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                               bool fillBackground, bool border, s32 id)
    : IGUITabControl(environment, parent, id, rectangle), Border(border), FillBackground(fillBackground)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	TabHeight = skin ? skin->getSize(EGDS_BUTTON_HEIGHT) + 2 : 32;
	ScrollLeftButton = makeScrollButton(EGDI_CURSOR_LEFT);
	ScrollRightButton = makeScrollButton(EGDI_CURSOR_RIGHT);
	setTabVerticalAlignment(EGUIA_UPPERLEFT);
}

CGUITabControl::~CGUITabControl()
{
	for (u32 i = 0; i < Tabs.size(); ++i)
		if (Tabs[i])
			Tabs[i]->drop();
	if (ScrollLeftButton)
		ScrollLeftButton->drop();
	if (ScrollRightButton)
		ScrollRightButton->drop();
}

// The button gets a placeholder rectangle and stays hidden until setTabVerticalAlignment places it
// and recalculateScrollBar shows it. The control keeps its own reference, dropped in the
// destructor. Without an environment the result is null, which is why the other methods test the
// buttons first.
IGUIButton* CGUITabControl::makeScrollButton(EGUI_DEFAULT_ICON icon)
{
	if (!Environment)
		return nullptr;
	IGUIButton* button = Environment->addButton(core::rect<s32>(0, 0, 10, 10), this);
	IGUISkin* skin = Environment->getSkin();
	if (skin)
	{
		button->setSpriteBank(skin->getSpriteBank());
		const video::SColor colour = skin->getColor(EGDC_WINDOW_SYMBOL);
		button->setSprite(EGBS_RELEASED, static_cast<s32>(skin->getIcon(icon)), colour, false);
		button->setSprite(EGBS_PRESSED, static_cast<s32>(skin->getIcon(icon)), colour, false);
	}
	button->setVisible(false);
	button->setSubElement(true);
	button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
	button->setOverrideFont(Environment->getBuiltInFont());
	button->grab();
	return button;
}

IGUIFont* CGUITabControl::font() const
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	return skin ? skin->getFont() : nullptr;
}

// Drawing, hit testing and the scroll decision all use this width, so a click lands on the tab
// seen at that spot.
s32 CGUITabControl::tabWidth(IGUIFont* font, const CGUITab* tab) const
{
	// An empty place (left by a page placed beyond the end) is sized as an empty caption.
	return font->getDimension(tab ? tab->getText() : L"").Width + TabExtraWidth;
}

// ---- pages

IGUITab* CGUITabControl::addTab(const wchar_t* caption, s32 id)
{
	if (!Environment || !Environment->getSkin())
		return nullptr;
	const s32 w = AbsoluteRect.getWidth();
	const s32 h = AbsoluteRect.getHeight();
	// The page leaves out the tab row and a margin of one pixel: at 200 by 100 with a TabHeight of
	// 32 it spans (1, 32) to (199, 99) under tabs at the top, or (1, 1) to (199, 68) above tabs at
	// the bottom.
	const core::rect<s32> body = VerticalAlignment == EGUIA_UPPERLEFT ? core::rect<s32>(1, TabHeight, w - 1, h - 1)
	                                                                  : core::rect<s32>(1, 1, w - 1, h - TabHeight);
	CGUITab* tab = new CGUITab(static_cast<s32>(Tabs.size()), Environment, this, body, id);
	tab->setText(caption);
	tab->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	tab->setVisible(false);
	Tabs.push_back(tab);
	// With no page active yet, the new one is shown at once. setActiveTab is not involved, so no
	// EGET_TAB_CHANGED is sent.
	if (ActiveTab == -1)
	{
		ActiveTab = 0;
		tab->setVisible(true);
	}
	recalculateScrollBar();
	return tab;
}

// Puts an existing page at the place its number asks for, filling places skipped on the way with
// null. A number of -1 means the end, lower ones are refused, and a page already in the row is
// left alone so that it is not grabbed and listed twice.
void CGUITabControl::addTab(CGUITab* tab)
{
	if (!tab || tab->getNumber() < -1)
		return;
	for (u32 i = 0; i < Tabs.size(); ++i)
		if (Tabs[i] == tab)
			return;
	tab->grab();
	const s32 count = static_cast<s32>(Tabs.size());
	if (tab->getNumber() == -1)
		tab->setNumber(count);
	else if (tab->getNumber() > count + MaxTabNumberGap)
	{
		// Intended: unsafe input: a page numbered far beyond the end goes to the end, as the empty places before it filled memory without bound.
		os::Printer::log("Tab number far beyond the control's pages, page placed at the end", ELL_WARNING);
		tab->setNumber(count);
	}
	while (tab->getNumber() >= static_cast<s32>(Tabs.size()))
		Tabs.push_back(nullptr);
	const u32 place = static_cast<u32>(tab->getNumber());
	// A page already at that place moves to the end and is renumbered: with 3 pages, a newcomer
	// numbered 1 sends the old page 1 to place 3.
	if (CGUITab* occupant = Tabs[place])
	{
		Tabs.push_back(occupant);
		occupant->setNumber(static_cast<s32>(Tabs.size()) - 1);
	}
	Tabs[place] = tab;
	if (ActiveTab == -1)
		ActiveTab = tab->getNumber();
	// The newcomer may have taken the active place, so visibility is set again: it is shown and
	// the page it displaced is hidden. The index passed equals ActiveTab, so no event goes out.
	if (tab->getNumber() == ActiveTab)
		setActiveTab(ActiveTab);
}

IGUITab* CGUITabControl::getTab(s32 idx) const
{
	// The cast turns a negative index into a huge one, so a single comparison rejects both ends.
	// The result is also null for an empty place.
	return static_cast<u32>(idx) < Tabs.size() ? Tabs[static_cast<u32>(idx)] : nullptr;
}

bool CGUITabControl::setActiveTab(s32 idx)
{
	if (static_cast<u32>(idx) >= Tabs.size())
		return false;
	const bool changed = idx != ActiveTab;
	ActiveTab = idx;
	for (u32 i = 0; i < Tabs.size(); ++i)
		if (Tabs[i])
			Tabs[i]->setVisible(static_cast<s32>(i) == idx);
	// Sent last, so a listener that asks for the active page already sees the new state.
	// Activating the current page again succeeds without an event.
	if (changed)
		sendGUIEventToParent(EGET_TAB_CHANGED);
	return true;
}

bool CGUITabControl::setActiveTab(IGUIElement* tab)
{
	for (u32 i = 0; i < Tabs.size(); ++i)
		if (Tabs[i] && Tabs[i] == tab)
			return setActiveTab(static_cast<s32>(i));
	return false;
}

void CGUITabControl::removeChild(IGUIElement* child)
{
	bool removed = false;
	for (u32 i = 0; i < Tabs.size();)
	{
		if (Tabs[i] && Tabs[i] == child)
		{
			Tabs[i]->drop();
			Tabs.erase(i);
			removed = true;
		}
		else
			++i;
	}
	// Erasing closes the gap, so later pages move down one place and their numbers have to follow.
	if (removed)
		for (u32 i = 0; i < Tabs.size(); ++i)
			if (Tabs[i])
				Tabs[i]->setNumber(static_cast<s32>(i));
	IGUIElement::removeChild(child);
	recalculateScrollBar();
}

// ---- the row and its scrolling

void CGUITabControl::setTabHeight(s32 height)
{
	TabHeight = boundedTabMeasure(height);
	ScrollAreaWidth = 2 * TabHeight;
	recalculateScrollBar();
}

void CGUITabControl::setTabExtraWidth(s32 extraWidth)
{
	TabExtraWidth = boundedTabMeasure(extraWidth);
	recalculateScrollBar();
}

void CGUITabControl::setTabVerticalAlignment(EGUI_ALIGNMENT alignment)
{
	VerticalAlignment = alignment;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	s32 s = 16;
	ScrollAreaWidth = 40;
	if (skin)
	{
		// A button width of 15 and a TabHeight of 32 give s = 15 and a ScrollAreaWidth of 37, cut
		// down from 37.5: room for two buttons and a little space. Without a skin the same factor
		// gives 40 for 16.
		s = core::min_(skin->getSize(EGDS_WINDOW_BUTTON_WIDTH), TabHeight);
		ScrollAreaWidth = static_cast<s32>(static_cast<f32>(s) * 2.5f);
	}
	const s32 x = RelativeRect.getWidth() - ScrollAreaWidth - 1;
	const bool top = VerticalAlignment == EGUIA_UPPERLEFT;
	const s32 y = top ? TabHeight / 2 - s / 2 : RelativeRect.getHeight() - TabHeight / 2 - s / 2;
	const EGUI_ALIGNMENT vertical = top ? EGUIA_UPPERLEFT : EGUIA_LOWERRIGHT;
	if (ScrollLeftButton && ScrollRightButton)
	{
		ScrollLeftButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, vertical, vertical);
		ScrollRightButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, vertical, vertical);
		ScrollLeftButton->setRelativePosition(core::rect<s32>(x, y, x + s, y + s));
		ScrollRightButton->setRelativePosition(core::rect<s32>(x + s + 1, y, x + 2 * s + 1, y + s));
	}
	recalculateScrollBar();
}

// Adds up tab widths from startIndex and tells whether they run past the right edge. With the
// control from 0 to 200 and tabs of 60, three end at 182 and fit; with a ScrollAreaWidth of 40
// reserved the limit is 160 and they do not.
bool CGUITabControl::needScrollControl(s32 startIndex, bool reserveScrollArea)
{
	const s32 count = static_cast<s32>(Tabs.size());
	if (startIndex >= count)
		startIndex = count - 1;
	if (startIndex < 0)
		startIndex = 0;
	IGUIFont* f = font();
	if (!f || !count)
		return false;
	const s32 limit = AbsoluteRect.LowerRightCorner.X - (reserveScrollArea ? ScrollAreaWidth : 0);
	s32 pos = AbsoluteRect.UpperLeftCorner.X + 2;
	for (s32 i = startIndex; i < count; ++i)
	{
		pos += tabWidth(f, Tabs[static_cast<u32>(i)]);
		if (pos > limit)
			return true;
	}
	return false;
}

void CGUITabControl::recalculateScrollBar()
{
	if (!ScrollLeftButton || !ScrollRightButton)
		return;
	// Once the row is scrolled the buttons stay even if all tabs would fit, or the user could not
	// get back to the first ones.
	ScrollButtonsShown = needScrollControl(0, false) || FirstShownTab > 0;
	ScrollLeftButton->setVisible(ScrollButtonsShown);
	ScrollRightButton->setVisible(ScrollButtonsShown);
	bringToFront(ScrollLeftButton);
	bringToFront(ScrollRightButton);
}

void CGUITabControl::scrollLeft()
{
	if (FirstShownTab > 0)
		--FirstShownTab;
	recalculateScrollBar();
}

void CGUITabControl::scrollRight()
{
	// Stops as soon as the rest fits beside the buttons: four tabs of 60 in a width of 200 with 40
	// reserved scroll to FirstShownTab 2, where 2 + 120 stays within 160.
	if (FirstShownTab < static_cast<s32>(Tabs.size()) - 1 && needScrollControl(FirstShownTab, true))
		++FirstShownTab;
	recalculateScrollBar();
}

void CGUITabControl::updateAbsolutePosition()
{
	// The base class goes first, because needScrollControl measures against the new AbsoluteRect.
	IGUIElement::updateAbsolutePosition();
	recalculateScrollBar();
}

// ---- input

void CGUITabControl::rowBand(s32& y1, s32& y2) const
{
	if (VerticalAlignment == EGUIA_UPPERLEFT)
	{
		y1 = AbsoluteRect.UpperLeftCorner.Y + 2;
		y2 = y1 + TabHeight;
	}
	else
	{
		y2 = AbsoluteRect.LowerRightCorner.Y;
		y1 = y2 - TabHeight;
	}
}

bool CGUITabControl::selectTab(core::position2d<s32> p)
{
	IGUIFont* f = font();
	if (!f)
		return false;
	s32 y1, y2;
	rowBand(y1, y2);
	if (!core::rect<s32>(AbsoluteRect.UpperLeftCorner.X, y1, AbsoluteRect.LowerRightCorner.X, y2).isPointInside(p))
		return false;
	s32 pos = AbsoluteRect.UpperLeftCorner.X + 2;
	for (u32 i = static_cast<u32>(FirstShownTab); i < Tabs.size(); ++i)
	{
		const s32 right = pos + tabWidth(f, Tabs[i]);
		// An empty place can be hit but not activated.
		if (core::rect<s32>(pos, y1, right, y2).isPointInside(p))
			return Tabs[i] && setActiveTab(static_cast<s32>(i));
		pos = right;
	}
	return false;
}

bool CGUITabControl::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	if (event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == EGET_BUTTON_CLICKED)
	{
		if (event.GUIEvent.Caller == ScrollLeftButton)
		{
			scrollLeft();
			return true;
		}
		if (event.GUIEvent.Caller == ScrollRightButton)
		{
			scrollRight();
			return true;
		}
	}
	else if (event.EventType == EET_MOUSE_INPUT_EVENT)
	{
		// The press is only consumed; the tab is chosen on release. A release that selects nothing
		// goes on to the base class.
		if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN)
			return true;
		if (event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP &&
		    selectTab(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)))
			return true;
	}
	return IGUIElement::OnEvent(event);
}

// ---- drawing

void CGUITabControl::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	IGUIFont* f = skin->getFont();
	video::IVideoDriver* driver = Environment->getVideoDriver();
	const core::rect<s32>* clip = &AbsoluteClippingRect;
	const s32 left = AbsoluteRect.UpperLeftCorner.X;
	const s32 right = AbsoluteRect.LowerRightCorner.X;
	const s32 top = AbsoluteRect.UpperLeftCorner.Y;
	const s32 bottom = AbsoluteRect.LowerRightCorner.Y;
	if (Tabs.empty() && driver)
		driver->draw2DRectangle(skin->getColor(EGDC_3D_HIGH_LIGHT), AbsoluteRect, clip);
	if (!f)
		return;

	const bool atTop = VerticalAlignment == EGUIA_UPPERLEFT;
	const s32 y1 = atTop ? top + 2 : bottom - TabHeight - 1;
	const s32 y2 = atTop ? y1 + TabHeight : bottom - 2;

	const CGUITab* active = nullptr;
	s32 activeLeft = 0, activeRight = 0;
	s32 pos = left + 2;
	for (u32 i = static_cast<u32>(FirstShownTab); i < Tabs.size(); ++i)
	{
		const CGUITab* tab = Tabs[i];
		const core::rect<s32> r(pos, y1, pos + tabWidth(f, tab), y2);
		pos = r.LowerRightCorner.X;
		// The active tab is only measured here and drawn after the loop, because it is 2 pixels
		// wider on each side and has to cover its neighbours. If it is scrolled out to the left,
		// active stays null.
		if (static_cast<s32>(i) == ActiveTab && tab)
		{
			active = tab;
			activeLeft = r.UpperLeftCorner.X;
			activeRight = r.LowerRightCorner.X;
			continue;
		}
		skin->draw3DTabButton(this, false, r, clip, VerticalAlignment);
		if (tab)
			f->draw(tab->getText(), r, tab->getTextColor(), true, true, clip);
	}

	if (active)
	{
		const core::rect<s32> r = atTop ? core::rect<s32>(activeLeft - 2, top, activeRight + 2, y2)
		                                : core::rect<s32>(activeLeft - 2, y1, activeRight + 2, bottom);
		skin->draw3DTabButton(this, true, r, clip, VerticalAlignment);
		f->draw(active->getText(), r, active->getTextColor(), true, true, clip);
	}
	if (driver)
	{
		const video::SColor line = skin->getColor(atTop ? EGDC_3D_HIGH_LIGHT : EGDC_3D_DARK_SHADOW);
		const s32 lineTop = atTop ? y2 - 1 : y1 - 1;
		// The line along the row is interrupted at the active tab, which makes tab and page look
		// joined.
		if (active)
		{
			driver->draw2DRectangle(line, core::rect<s32>(left, lineTop, activeLeft - 1, lineTop + 1), clip);
			driver->draw2DRectangle(line, core::rect<s32>(activeRight, lineTop, right, lineTop + 1), clip);
		}
		else
			driver->draw2DRectangle(line, core::rect<s32>(left, lineTop, right, lineTop + 1), clip);
	}
	skin->draw3DTabBody(this, Border, FillBackground, AbsoluteRect, clip, TabHeight, VerticalAlignment);
	IGUIElement::draw();
}

// ---- GUI files

void CGUITabControl::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUITabControl::serializeAttributes(out, options);
	out->addInt("ActiveTab", ActiveTab, false);
	out->addBool("Border", Border, false);
	out->addBool("FillBackground", FillBackground, false);
	out->addInt("TabHeight", TabHeight, false);
	out->addEnum("TabVerticalAlignment", VerticalAlignment, GUIAlignmentNames, false);
}

void CGUITabControl::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	Border = in->getAttributeAsBool("Border");
	FillBackground = in->getAttributeAsBool("FillBackground");
	// Forgets the old choice first. If the stored index names no page, setActiveTab below refuses
	// it and -1 stays, so the next page added becomes the active one.
	ActiveTab = -1;
	setTabHeight(in->getAttributeAsInt("TabHeight"));
	IGUITabControl::deserializeAttributes(in, options);
	setActiveTab(in->getAttributeAsInt("ActiveTab"));
	// Comes after the height, since the buttons' size and place are worked out from TabHeight, and
	// replaces the ScrollAreaWidth that setTabHeight left.
	setTabVerticalAlignment(
	    static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("TabVerticalAlignment", GUIAlignmentNames)));
}
} // namespace gui
} // namespace zaz
