// The GUI environment: construction, focus, input routing, hovering and tool tips, drawing and look-ups.
#include "CGUIEnvironment.h"

#include "CDefaultGUIElementFactory.h"
#include "CGUISkin.h"
#include "CGUIStaticText.h"
#include "IFileSystem.h"
#include "IGUIFontBitmap.h"
#include "IGUISpriteBank.h"
#include "IOSOperator.h"
#include "IVideoDriver.h"
#include "osTimer.h"

namespace zaz
{
namespace gui
{
// Holds the state behind a tree of GUI elements whose root is the environment itself. User input
// enters through postEventFromUser, which updates the hovered element, moves the focus and hands
// the event to the focused or hovered element; GUI events that reach the root go on to the user's
// receiver. Once per frame drawAll fits the root to the screen, draws the tree and then lets
// OnPostRender launch a tool tip. Focus, the tip and any hovered element but the root are held by
// counted references, so every change must pair its grab with a drop. The caller owns the one
// reference of the object returned here.
IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
{
	return new CGUIEnvironment(fs, driver, op);
}

// Runs while the base class is still being constructed, so it works from the driver passed in and
// not from the member. A screen of 800 by 480 gives 0, 0, 800, 480, and turned by EOO_90 it gives
// 0, 0, 480, 800. Without a driver the rectangle is empty.
core::rect<s32> CGUIEnvironment::getScreenRect(video::IVideoDriver* driver)
{
	if (!driver)
		return core::rect<s32>(0, 0, 0, 0);
	// A screen turned by a quarter shows the 2D coordinates with width and height exchanged.
	// Intended: wrong result: the root starts (and is reset) as the screen turned, as the unturned size placed dialogs made before the first drawing off a turned screen.
	const core::dimension2d<s32>& screen = driver->getScreenSize();
	const video::E_ORTHO_ORIENTATION orientation = driver->getOrthoOrientation();
	const bool turned = orientation == video::EOO_90 || orientation == video::EOO_270;
	return core::rect<s32>(0, 0, turned ? screen.Height : screen.Width, turned ? screen.Width : screen.Height);
}

namespace
{
void grabIfSet(IReferenceCounted* object)
{
	if (object)
		object->grab();
}

void dropIfSet(IReferenceCounted* object)
{
	if (object)
		object->drop();
}
} // namespace

CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
    : IGUIElement(EGUIET_ELEMENT, nullptr, nullptr, 0, getScreenRect(driver)), Driver(driver), FileSystem(fs),
      OSOperator(op)
{
	grabIfSet(Driver);
	grabIfSet(FileSystem);
	grabIfSet(OSOperator);
	// The elements below reach the environment through the root's pointer.
	Environment = this;
	// The font must be there before the skin, as createSkin asks for the built-in font.
	loadBuiltInFont();
	IGUISkin* skin = createSkin(EGST_WINDOWS_METALLIC);
	setSkin(skin);
	// setSkin took its own reference, so giving up the creation reference leaves the environment
	// as the skin's holder.
	skin->drop();
	IsTabGroup = true;
	IGUIElementFactory* factory = new CDefaultGUIElementFactory(this);
	registerGUIElementFactory(factory);
	factory->drop();
}

CGUIEnvironment::~CGUIEnvironment()
{
	// The root is hovered without a reference on itself, so there is none to give back.
	if (Hovered != this)
		dropIfSet(Hovered);
	dropIfSet(Driver);
	dropIfSet(Focus);
	dropIfSet(ToolTip.Element);
	dropIfSet(FileSystem);
	dropIfSet(OSOperator);
	dropIfSet(CurrentSkin);
	for (u32 i = 0; i < Banks.size(); ++i)
		dropIfSet(Banks[i].Bank);
	for (u32 i = 0; i < Fonts.size(); ++i)
		Fonts[i].Font->drop();
	for (u32 i = 0; i < Factories.size(); ++i)
		Factories[i]->drop();
}

// ---- skin

void CGUIEnvironment::setSkin(IGUISkin* skin)
{
	// The old skin is dropped before the new one is grabbed, so setting the same skin again could
	// free it without this test.
	if (skin == CurrentSkin)
		return;
	dropIfSet(CurrentSkin);
	CurrentSkin = skin;
	grabIfSet(CurrentSkin);
}

IGUISkin* CGUIEnvironment::createSkin(EGUI_SKIN_TYPE type)
{
	// The skin is returned with its creation reference, which the caller has to drop after
	// setSkin.
	IGUISkin* skin = new CGUISkin(type, Driver);
	IGUIFont* font = getBuiltInFont();
	skin->setFont(font, EGDF_DEFAULT);
	// Only a bitmap font may be cast to reach a sprite bank; with another font, or none, the skin
	// gets a null bank.
	const bool bitmap = font && font->getType() == EGFT_BITMAP;
	skin->setSpriteBank(bitmap ? static_cast<IGUIFontBitmap*>(font)->getSpriteBank() : nullptr);
	return skin;
}

// ---- focus

bool CGUIEnvironment::vetoes(IGUIElement* element, EGUI_EVENT_TYPE type, IGUIElement* other)
{
	SEvent event{};
	event.EventType = EET_GUI_EVENT;
	event.GUIEvent.Caller = element;
	event.GUIEvent.Element = other;
	event.GUIEvent.EventType = type;
	// The handler may remove the element, and this reference keeps it alive until OnEvent has
	// returned.
	element->grab();
	const bool veto = element->OnEvent(event);
	element->drop();
	return veto;
}

bool CGUIEnvironment::setFocus(IGUIElement* element)
{
	if (element == Focus)
		return false;
	// Focusing the root means that nothing has the focus.
	if (element == this)
		element = nullptr;
	// Taken before any handler runs, as the old element's answer to losing the focus could remove
	// the new one. On success this reference becomes the one Focus holds; both refusals give it
	// back.
	grabIfSet(element);
	if (Focus && vetoes(Focus, EGET_ELEMENT_FOCUS_LOST, element))
	{
		dropIfSet(element);
		return false;
	}
	if (element)
	{
		// The new element's handler sees the old one in the event and may change the focus, so the
		// old one is held until that call ends.
		IGUIElement* current = Focus;
		grabIfSet(current);
		const bool veto = vetoes(element, EGET_ELEMENT_FOCUSED, current);
		dropIfSet(current);
		if (veto)
		{
			element->drop();
			return false;
		}
	}
	dropIfSet(Focus);
	Focus = element;
	return true;
}

bool CGUIEnvironment::removeFocus(IGUIElement* element)
{
	if (!Focus)
		return true;
	// Another element's call takes the focus away too, silently: only the focused element is asked.
	if (Focus == element && vetoes(Focus, EGET_ELEMENT_FOCUS_LOST, nullptr))
		return false;
	// Tested again because the handler just asked may itself have cleared the focus.
	if (Focus)
	{
		Focus->drop();
		Focus = nullptr;
	}
	return true;
}

IGUIElement* CGUIEnvironment::getNextTabTarget(bool reverse, bool group)
{
	IGUIElement* startPos = Focus ? Focus->getTabGroup() : nullptr;
	// An order of -1 means there is no place to start from.
	s32 startOrder = -1;
	if (group && startPos)
		startOrder = startPos->getTabOrder();
	else if (!group && Focus && !Focus->isTabGroup())
	{
		startOrder = Focus->getTabOrder();
		// An element without an order of its own takes that of its nearest ancestor with one: with
		// orders -1, -1 and 4 going upwards, the search starts from 4.
		for (IGUIElement* el = Focus; startOrder == -1 && el->getParent();)
		{
			el = el->getParent();
			startOrder = el->getTabOrder();
		}
	}
	// Plain tabbing stays inside the focused element's tab group; changing groups, or having no
	// group, searches from the root.
	IGUIElement* subtree = (group || !startPos) ? this : startPos;
	IGUIElement* first = nullptr;
	IGUIElement* closest = nullptr;
	subtree->getNextElement(startOrder, reverse, group, first, closest);
	if (closest)
		return closest;
	if (first)
		return first;
	// With no other group to go to, the root is the target, and setFocus turns that into no focus
	// at all.
	return group ? this : nullptr;
}

// ---- input

bool CGUIEnvironment::postEventFromUser(const SEvent& event)
{
	switch (event.EventType)
	{
	case EET_MOUSE_INPUT_EVENT:
		updateHoveredElement(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y));
		// A press outside the screen hovers nothing and leaves the focus alone.
		if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN && Hovered && Hovered != Focus)
			setFocus(Hovered);
		// The focused element receives every mouse event, wherever the pointer is.
		if (Focus)
		{
			if (Focus->OnEvent(event))
				return true;
			// If handling the event cleared the focus, the hovered element gets the same event
			// below; otherwise it ends here.
			if (Focus)
				return false;
		}
		return Hovered ? Hovered->OnEvent(event) : false;
	case EET_KEY_INPUT_EVENT:
		if (event.KeyInput.PressedDown && event.KeyInput.Key == KEY_TAB)
		{
			IGUIElement* next = getNextTabTarget(event.KeyInput.Shift, event.KeyInput.Control);
			if (next && next != Focus && setFocus(next))
				return true;
		}
		return Focus ? Focus->OnEvent(event) : false;
	default:
		return false;
	}
}

bool CGUIEnvironment::OnEvent(const SEvent& event)
{
	// Mouse and key events are not passed on, so a receiver that feeds them to postEventFromUser
	// does not get them back.
	if (!UserReceiver || event.EventType == EET_MOUSE_INPUT_EVENT || event.EventType == EET_KEY_INPUT_EVENT)
		return false;
	// This keeps back the hover and leave events that updateHoveredElement sends with the root as
	// caller.
	if (event.EventType == EET_GUI_EVENT && event.GUIEvent.Caller == this)
		return false;
	return UserReceiver->OnEvent(event);
}

void CGUIEnvironment::updateHoveredElement(core::position2d<s32> mousePos)
{
	IGUIElement* lastHovered = Hovered;
	LastHoverPosition = mousePos;
	Hovered = getElementFromPoint(mousePos);
	if (Hovered)
	{
		const u32 now = os::Timer::getTime();
		// The new reference is taken before the old one is dropped at the end, so an element that
		// stays hovered is never without one.
		if (Hovered != this)
			Hovered->grab();
		if (Hovered != lastHovered)
		{
			SEvent event{};
			event.EventType = EET_GUI_EVENT;
			if (lastHovered)
			{
				event.GUIEvent.Caller = lastHovered;
				event.GUIEvent.EventType = EGET_ELEMENT_LEFT;
				lastHovered->OnEvent(event);
			}
			// Moving on from a shown tip lets the next one come sooner.
			if (ToolTip.Element)
			{
				removeToolTip();
				ToolTip.HoverStartTime += 500;
			}
			else if (now - ToolTip.HoverStartTime < ToolTip.HoverStartTime)
				ToolTip.HoverStartTime += 500;
			else
				ToolTip.HoverStartTime = now;
			event.GUIEvent.Caller = Hovered;
			event.GUIEvent.EventType = EGET_ELEMENT_HOVERED;
			Hovered->OnEvent(event);
		}
	}
	if (lastHovered && lastHovered != this)
		lastHovered->drop();
}

// ---- tool tips and drawing

void CGUIEnvironment::removeToolTip()
{
	// The tip must exist: the caller checks. Removing it ends the parent's hold, dropping it ends
	// ours.
	ToolTip.Element->remove();
	ToolTip.Element->drop();
	ToolTip.Element = nullptr;
}

void CGUIEnvironment::launchToolTip()
{
	// Nothing is checked here; OnPostRender has already made sure of the hovered element, its
	// text, the skin and the font.
	IGUIFont* font = CurrentSkin->getFont(EGDF_TOOLTIP);
	const core::stringw& text = Hovered->getToolTipText();
	const core::dimension2d<s32> size = font->getDimension(text.c_str());
	const s32 w = size.Width + 2 * CurrentSkin->getSize(EGDS_TEXT_DISTANCE_X);
	const s32 h = size.Height + 2 * CurrentSkin->getSize(EGDS_TEXT_DISTANCE_Y);

	// Above the pointer, moved back onto the screen when it fits there.
	core::rect<s32> r(LastHoverPosition.X, LastHoverPosition.Y - h - 1, LastHoverPosition.X + w,
	                  LastHoverPosition.Y - 2);
	const core::rect<s32>& screen = AbsoluteRect;
	// The rectangle is one pixel less high than h: with the pointer at 100 and h at 20 it runs
	// from 79 to 98.
	if (screen.getWidth() >= w && screen.getHeight() >= h - 1)
	{
		// With a screen 800 wide, a tip from 790 to 840 moves left by 40 and covers 750 to 800.
		if (r.LowerRightCorner.X > screen.LowerRightCorner.X)
			r += core::position2d<s32>(screen.LowerRightCorner.X - r.LowerRightCorner.X, 0);
		if (r.LowerRightCorner.Y > screen.LowerRightCorner.Y)
			r += core::position2d<s32>(0, screen.LowerRightCorner.Y - r.LowerRightCorner.Y);
		if (r.UpperLeftCorner.X < screen.UpperLeftCorner.X)
			r += core::position2d<s32>(screen.UpperLeftCorner.X - r.UpperLeftCorner.X, 0);
		if (r.UpperLeftCorner.Y < screen.UpperLeftCorner.Y)
			r += core::position2d<s32>(0, screen.UpperLeftCorner.Y - r.UpperLeftCorner.Y);
	}

	IGUIStaticText* tip = addStaticText(text.c_str(), r, true, true, this, -1, true);
	tip->setOverrideColor(CurrentSkin->getColor(EGDC_TOOLTIP));
	tip->setBackgroundColor(CurrentSkin->getColor(EGDC_TOOLTIP_BACKGROUND));
	tip->setOverrideFont(font);
	// writeGUIElement skips sub-elements, so a tip on show does not end up in a saved GUI file.
	tip->setSubElement(true);
	// The pointer from addStaticText is borrowed, and ToolTip.Element needs a reference of its
	// own.
	tip->grab();
	ToolTip.Element = tip;

	// The top edge stays and the bottom follows the height of the text as laid out in the tip.
	core::rect<s32> fitted = tip->getRelativePosition();
	fitted.LowerRightCorner.Y = fitted.UpperLeftCorner.Y + tip->getTextHeight();
	tip->setRelativePosition(fitted);
}

void CGUIEnvironment::OnPostRender(u32 timeMs)
{
	// The order of the tests matters: the hovered element is known before its text is asked for,
	// and the skin before its font.
	if (timeMs - ToolTip.HoverStartTime >= ToolTip.LaunchDelay && Hovered && Hovered != this &&
	    !ToolTip.Element && Hovered->getToolTipText().size() && CurrentSkin &&
	    CurrentSkin->getFont(EGDF_TOOLTIP))
		launchToolTip();
	IGUIElement::OnPostRender(timeMs);
}

void CGUIEnvironment::drawAll()
{
	if (Driver)
	{
		const core::position2d<s32> corner = getScreenRect(Driver).LowerRightCorner;
		// The screen can change size or be turned between frames; the root's rectangles are then
		// replaced before anything is drawn.
		if (AbsoluteRect.LowerRightCorner != corner)
		{
			DesiredRect.LowerRightCorner = corner;
			AbsoluteRect = AbsoluteClippingRect = DesiredRect;
			updateAbsolutePosition();
		}
	}
	if (ToolTip.Element)
		bringToFront(ToolTip.Element);
	draw();
	// Runs after the drawing, so a tip launched here is first seen in the next frame.
	OnPostRender(os::Timer::getTime());
}

void CGUIEnvironment::clear()
{
	// The focus is dropped without asking the element, so it cannot refuse.
	dropIfSet(Focus);
	Focus = nullptr;
	if (Hovered && Hovered != this)
	{
		Hovered->drop();
		Hovered = nullptr;
	}
	// The last child is fetched anew each time, as remove changes the list.
	while (!Children.empty())
		Children.getLastElem()->remove();
}

// ---- look-ups

IGUIElement* CGUIEnvironment::getElementById(s32 id, IGUIElement* start)
{
	if (!start)
		start = this;
	// The start element is tested before its children and each branch is followed to its end, so
	// with duplicate ids the first in that order wins.
	if (start->getID() == id)
		return start;
	for (IGUIElement* child : start->getChildren())
		if (IGUIElement* found = getElementById(id, child))
			return found;
	return nullptr;
}

IGUIElement* CGUIEnvironment::getElementByName(const c8* name, IGUIElement* start)
{
	if (!name)
		return nullptr;
	if (!start)
		start = this;
	if (core::stringc(start->getName()) == name)
		return start;
	for (IGUIElement* child : start->getChildren())
		if (IGUIElement* found = getElementByName(name, child))
			return found;
	return nullptr;
}
} // namespace gui
} // namespace zaz
