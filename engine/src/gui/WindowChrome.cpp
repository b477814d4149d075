// Title-bar buttons, dragging and frame drawing shared by windows and the window-like dialogs.
#include "WindowChrome.h"

#include "CGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"

namespace zaz
{
namespace gui
{
// Supplies the buttons, the frame and the mouse dragging that windows and dialogs have in common.
// Buttons start in addOwnedButton; addTitleBarButton and addDialogButton add alignment and
// sub-element status on top, and addCloseOkCancelButtons combines both for a whole dialog. Sizes,
// texts and colours come from the skin, and the button helpers have fallbacks for a null one. No
// state is kept here between calls: the drag flag and the anchor belong to the caller, who passes
// the same two to handleDragMouse for each event.
core::rect<s32> centredRect(IGUIElement* parent, s32 width, s32 height)
{
	if (!parent)
		return core::rect<s32>(0, 0, width, height);
	const core::rect<s32>& area = parent->getAbsolutePosition();
	// Relative to the parent's corner, so only the parent's size counts, not its place. A box 301
	// wide in a parent 800 wide starts at 249; one wider than the parent gets a negative start.
	const s32 left = (area.getWidth() - width) / 2;
	const s32 top = (area.getHeight() - height) / 2;
	return core::rect<s32>(left, top, left + width, top + height);
}

s32 titleButtonWidth(IGUISkin* skin)
{
	return skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
}

const wchar_t* skinText(IGUISkin* skin, EGUI_DEFAULT_TEXT which, const wchar_t* fallback)
{
	return skin ? skin->getDefaultText(which) : fallback;
}

IGUIButton* addOwnedButton(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                           const wchar_t* caption, const wchar_t* toolTip)
{
	CGUIButton* button = new CGUIButton(environment, parent, -1, rectangle);
	button->setText(caption);
	if (toolTip)
		button->setToolTipText(toolTip);
	// Gives up the reference from new, leaving the parent's. The returned pointer is therefore
	// borrowed, and a caller that stores it has to grab it.
	button->drop();
	return button;
}

IGUIButton* addDialogButton(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                            const wchar_t* caption)
{
	IGUIButton* button = addOwnedButton(environment, parent, rectangle, caption, nullptr);
	button->setSubElement(true);
	button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
	return button;
}

void addCloseOkCancelButtons(IGUIEnvironment* environment, IGUIElement* dialog, IGUIButton*& close, IGUIButton*& ok,
                             IGUIButton*& cancel)
{
	IGUISkin* skin = environment ? environment->getSkin() : nullptr;
	const s32 w = titleButtonWidth(skin);
	const s32 width = dialog->getRelativePosition().getWidth();
	// With a dialog 200 wide and w at 15 this spans x 181 to 196 and y 3 to 18: a square, 4 pixels
	// off the right edge.
	close = addTitleBarButton(environment, dialog, core::rect<s32>(width - w - 4, 3, width - 4, 3 + w),
	                          skinText(skin, EGDT_WINDOW_CLOSE, L"Close"), EGDI_WINDOW_CLOSE);
	close->grab();
	ok = addDialogButton(environment, dialog, core::rect<s32>(width - 80, 30, width - 10, 50),
	                     skinText(skin, EGDT_MSG_BOX_OK, L"OK"));
	ok->grab();
	cancel = addDialogButton(environment, dialog, core::rect<s32>(width - 80, 55, width - 10, 75),
	                         skinText(skin, EGDT_MSG_BOX_CANCEL, L"Cancel"));
	cancel->grab();
}

IGUIButton* addTitleBarButton(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                              const wchar_t* toolTip, EGUI_DEFAULT_ICON icon)
{
	IGUIButton* button = addOwnedButton(environment, parent, rectangle, L"", toolTip);
	button->setSubElement(true);
	button->setTabStop(false);
	// Left and right edges both follow the parent's right side, top and bottom its upper side, so
	// a resize moves the button without stretching it.
	button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
	IGUISkin* skin = environment ? environment->getSkin() : nullptr;
	if (skin && skin->getSpriteBank())
	{
		button->setSpriteBank(skin->getSpriteBank());
		const video::SColor colour = skin->getColor(EGDC_WINDOW_SYMBOL);
		button->setSprite(EGBS_RELEASED, static_cast<s32>(skin->getIcon(icon)), colour, false);
		button->setSprite(EGBS_PRESSED, static_cast<s32>(skin->getIcon(icon)), colour, false);
	}
	return button;
}

void drawWindowFrame(IGUIElement* element, IGUISkin* skin, s32 leftInset, s32 topInset)
{
	if (!skin)
		return;
	const core::rect<s32>& clip = element->getAbsoluteClippingRect();
	core::rect<s32> titleBar = skin->draw3DWindowBackground(element, true, skin->getColor(EGDC_ACTIVE_BORDER),
	                                                        element->getAbsolutePosition(), &clip);
	const wchar_t* title = element->getText();
	if (!title || !*title)
		return;
	titleBar.UpperLeftCorner.X += leftInset;
	titleBar.UpperLeftCorner.Y += topInset;
	// Leaves room for one button width plus 5: at a width of 15 the title area ends 20 pixels
	// before the bar does.
	titleBar.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5;
	if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
		font->draw(title, titleBar, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &clip);
}

namespace
{
// Edges count as outside: for an area from 0 to 100, X 100 is outside and X 99 is not.
bool isOnOrOutside(const core::rect<s32>& area, const core::position2d<s32>& p)
{
	return p.X <= area.UpperLeftCorner.X || p.Y <= area.UpperLeftCorner.Y || p.X >= area.LowerRightCorner.X ||
	       p.Y >= area.LowerRightCorner.Y;
}
} // namespace

bool handleDragMouse(bool& isDragging, core::position2d<s32>& anchor, IGUIElement* element,
                     const SEvent::SMouseInput& mouse)
{
	const core::position2d<s32> pointer(mouse.X, mouse.Y);
	switch (mouse.Event)
	{
	case EMIE_LMOUSE_PRESSED_DOWN:
		anchor = pointer;
		isDragging = true;
		return true;
	case EMIE_LMOUSE_LEFT_UP:
		isDragging = false;
		return true;
	case EMIE_MOUSE_MOVED:
		if (!isDragging)
			return false;
		if (element->getParent() && isOnOrOutside(element->getParent()->getAbsolutePosition(), pointer))
			return true;
		element->move(pointer - anchor);
		// Without this the next event would add the same distance again. Going from 100 to 110
		// moves 10, and a further event at 112 moves just 2.
		anchor = pointer;
		return true;
	default:
		return false;
	}
}
} // namespace gui
} // namespace zaz
