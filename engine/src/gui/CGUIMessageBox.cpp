// The message box: its layout from the message's height, its answers by button and by key, and its attributes.
#include "CGUIMessageBox.h"

#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUIStaticText.h"
#include "WindowChrome.h"

#include <initializer_list>

namespace zaz
{
namespace gui
{
// One row per button: its flag, skin caption, fallback caption, attribute name and answer. The
// order is also the order from left to right and the index into Buttons, so it must match the slot
// constants below.
const CGUIMessageBox::SButtonSlot CGUIMessageBox::Slots[4] = {
    {EGMBF_OK, EGDT_MSG_BOX_OK, L"OK", "OkayButton", EGET_MESSAGEBOX_OK},
    {EGMBF_CANCEL, EGDT_MSG_BOX_CANCEL, L"Cancel", "CancelButton", EGET_MESSAGEBOX_CANCEL},
    {EGMBF_YES, EGDT_MSG_BOX_YES, L"Yes", "YesButton", EGET_MESSAGEBOX_YES},
    {EGMBF_NO, EGDT_MSG_BOX_NO, L"No", "NoButton", EGET_MESSAGEBOX_NO}};

namespace
{
enum
{
	OK_SLOT = 0,
	CANCEL_SLOT,
	YES_SLOT,
	NO_SLOT
};

//! The skin's size, or the size every built-in skin has when there is no skin.
s32 sizeOf(IGUISkin* skin, EGUI_DEFAULT_SIZE which)
{
	if (skin)
		return skin->getSize(which);
	switch (which)
	{
	case EGDS_BUTTON_WIDTH:
		return 80;
	case EGDS_BUTTON_HEIGHT:
		return 30;
	default:
		return 15;
	}
}
} // namespace

// Focus is given to the box before refreshControls runs, because placeButtons passes focus on to a
// button only if the box itself has it. A message box has no use for the maximise and minimise
// buttons, so they are removed.
CGUIMessageBox::CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text,
                               s32 flags, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : CGUIWindow(environment, parent, id, rectangle), Flags(flags), MessageText(text ? text : L"")
{
	Type = EGUIET_MESSAGE_BOX;
	if (Environment)
		Environment->setFocus(nullptr);
	MaximizeButton->remove();
	MinimizeButton->remove();
	if (caption)
		setText(caption);
	if (Environment)
		Environment->setFocus(this);
	refreshControls();
}

CGUIMessageBox::~CGUIMessageBox()
{
	if (MessageLabel)
		MessageLabel->drop();
	// Buttons that the flags did not ask for are null. The others, like the label, were grabbed
	// when they were stored.
	for (IGUIButton* button : Buttons)
		if (button)
			button->drop();
}

IGUIButton* CGUIMessageBox::getButton(EGUI_MESSAGE_BOX_FLAG flag) const
{
	for (u32 i = 0; i < 4; ++i)
		if (Slots[i].Flag == flag)
			return Buttons[i];
	return nullptr;
}

// Lays out the box from top to bottom and can be run again after a change, as
// deserializeAttributes does: the label and buttons are then reused. Without an environment there
// is no label, and the layout stops there.
void CGUIMessageBox::refreshControls()
{
	// Without a skin the box still works, laid out with the sizes every built-in skin has.
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const s32 buttonHeight = sizeOf(skin, EGDS_BUTTON_HEIGHT);
	const s32 buttonWidth = sizeOf(skin, EGDS_BUTTON_WIDTH);
	const s32 titleHeight = sizeOf(skin, EGDS_WINDOW_BUTTON_WIDTH) + 2;
	const s32 clipWidth = AbsoluteClippingRect.getWidth();
	const s32 clipHeight = AbsoluteClippingRect.getHeight();

	const s32 textTop = buttonHeight / 2 + titleHeight;
	// The text is as wide as the box less half a button width on each side. Its height here is
	// provisional.
	core::rect<s32> textRect(buttonWidth / 2, textTop, buttonWidth / 2 + clipWidth - buttonWidth,
	                         textTop + clipHeight - 3 * buttonHeight);
	if (!MessageLabel)
	{
		MessageLabel = Environment ? Environment->addStaticText(MessageText.c_str(), textRect, false, false, this,
		                                                        -1, false)
		                           : nullptr;
		if (!MessageLabel)
			return;
		MessageLabel->setWordWrap(true);
		MessageLabel->setSubElement(true);
		MessageLabel->grab();
	}
	else
	{
		MessageLabel->setRelativePosition(textRect);
		MessageLabel->setText(MessageText.c_str());
	}

	// The text wraps, so its height is known only once the label has its final width and text. The
	// label is then cut to that height.
	const s32 textHeight = MessageLabel->getTextHeight();
	textRect.LowerRightCorner.Y = textRect.UpperLeftCorner.Y + textHeight;
	MessageLabel->setRelativePosition(textRect);

	// With buttons 30 high, a title of 17 and text 20 high, the box is 20 + 75 + 17 = 112 high.
	// The text starts at 32 and the buttons at 67, ending at 97, which leaves 15 pixels below
	// them.
	const s32 height = textHeight + static_cast<s32>(2.5f * static_cast<f32>(buttonHeight)) + titleHeight;
	core::rect<s32> boxRect = DesiredRect;
	// Only the vertical place and height change; the left and right edges stay as they were. The
	// box is centred in its parent's height.
	if (Parent)
		boxRect.UpperLeftCorner.Y = (Parent->getAbsolutePosition().getHeight() - height) / 2;
	boxRect.LowerRightCorner.Y = boxRect.UpperLeftCorner.Y + height;
	setRelativePosition(boxRect);

	placeButtons(skin, buttonHeight / 2 + titleHeight + textHeight + buttonHeight / 2);
}

// Creates, moves or removes buttons until they match Flags, in one centred row starting at the
// given height.
void CGUIMessageBox::placeButtons(IGUISkin* skin, s32 top)
{
	const s32 buttonHeight = sizeOf(skin, EGDS_BUTTON_HEIGHT);
	const s32 buttonWidth = sizeOf(skin, EGDS_BUTTON_WIDTH);
	const s32 gap = sizeOf(skin, EGDS_WINDOW_BUTTON_WIDTH);
	s32 count = 0;
	for (const SButtonSlot& slot : Slots)
		if (Flags & slot.Flag)
			++count;

	// The trailing gap is part of the centred width.
	core::rect<s32> cell(0, top, buttonWidth, top + buttonHeight);
	// For two buttons of 80 with gaps of 15 in a box 400 wide, the row starts at (400 - 190) / 2 =
	// 105, so the buttons stand at 105 and 200.
	cell += core::position2d<s32>((AbsoluteClippingRect.getWidth() - (buttonWidth + gap) * count) / 2, 0);
	for (u32 i = 0; i < 4; ++i)
	{
		IGUIButton*& button = Buttons[i];
		if (!(Flags & Slots[i].Flag))
		{
			if (button)
			{
				// This gives up the box's own reference; remove then takes the button out of its
				// parent, which still held it until then.
				button->drop();
				button->remove();
				button = nullptr;
			}
			continue;
		}
		if (!button)
		{
			button = addOwnedButton(Environment, this, cell, nullptr);
			button->setSubElement(true);
			// The box keeps its own reference beside the parent's, which the destructor or the
			// branch above releases.
			button->grab();
		}
		else
			button->setRelativePosition(cell);
		button->setText(skinText(skin, Slots[i].Caption, Slots[i].FallbackCaption));
		cell += core::position2d<s32>(buttonWidth + gap, 0);
	}

	// Focus moves to the first button present, but only from the box itself, so a new layout does
	// not take it from another element. With Yes and No that is the Yes button.
	if (!Environment || Environment->getFocus() != this)
		return;
	for (IGUIButton* button : Buttons)
		if (button)
		{
			Environment->setFocus(button);
			return;
		}
}

bool CGUIMessageBox::answer(EGUI_EVENT_TYPE type)
{
	// The parent hears the answer while the box still exists, so it can still ask the box; then it goes.
	sendGUIEventToParent(type);
	remove();
	return true;
}

// Shows the button pressed and notes that a key is down; the answer itself waits for the key's
// release. A missing button leaves everything as it was, so the key does nothing.
bool CGUIMessageBox::pressForKey(IGUIButton* button)
{
	if (!button)
		return false;
	button->setPressed(true);
	KeyPressPending = true;
	return true;
}

bool CGUIMessageBox::onKeyPressed(EKEY_CODE key)
{
	switch (key)
	{
	case KEY_RETURN:
		return pressForKey(Buttons[OK_SLOT]);
	case KEY_KEY_Y:
		return pressForKey(Buttons[YES_SLOT]);
	case KEY_KEY_N:
		return pressForKey(Buttons[NO_SLOT]);
	case KEY_ESCAPE:
		// Escape while another key's press is waiting calls that press off: the buttons come up
		// again, and the following release gives no answer because KeyPressPending is false.
		if (KeyPressPending)
		{
			for (u32 slot : {OK_SLOT, YES_SLOT, NO_SLOT})
				if (Buttons[slot])
					Buttons[slot]->setPressed(false);
			KeyPressPending = false;
			return true;
		}
		if (pressForKey(Buttons[CANCEL_SLOT]))
			return true;
		// A box without a Cancel button uses the window's close button instead, provided it is
		// visible.
		return CloseButton->isVisible() && pressForKey(CloseButton);
	default:
		return false;
	}
}

// OnEvent calls this only while a key press is pending, so releasing a key whose press was called
// off, or went elsewhere, does not close the box.
bool CGUIMessageBox::onKeyReleased(EKEY_CODE key)
{
	switch (key)
	{
	case KEY_RETURN:
		return Buttons[OK_SLOT] && answer(EGET_MESSAGEBOX_OK);
	case KEY_ESCAPE:
		// The close button answers Cancel too, so Escape always has something to answer with.
		return answer(EGET_MESSAGEBOX_CANCEL);
	case KEY_KEY_Y:
		return Buttons[YES_SLOT] && answer(EGET_MESSAGEBOX_YES);
	case KEY_KEY_N:
		return Buttons[NO_SLOT] && answer(EGET_MESSAGEBOX_NO);
	default:
		return false;
	}
}

bool CGUIMessageBox::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return CGUIWindow::OnEvent(event);
	if (event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == EGET_BUTTON_CLICKED)
	{
		// A click on the close button counts as Cancel; the other buttons give the answer from
		// their row in Slots.
		const IGUIElement* caller = event.GUIEvent.Caller;
		if (caller == CloseButton)
			return answer(EGET_MESSAGEBOX_CANCEL);
		for (u32 i = 0; i < 4; ++i)
			if (Buttons[i] && caller == Buttons[i])
				return answer(Slots[i].Answer);
	}
	else if (event.EventType == EET_KEY_INPUT_EVENT)
	{
		// The press is passed on to the window as well, whereas a release that answers ends here,
		// since the box has by then been removed.
		if (event.KeyInput.PressedDown)
			onKeyPressed(event.KeyInput.Key);
		else if (KeyPressPending && onKeyReleased(event.KeyInput.Key))
			return true;
	}
	return CGUIWindow::OnEvent(event);
}

void CGUIMessageBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	CGUIWindow::serializeAttributes(out, options);
	// All four flags are written, set or not: a box with Yes and No stores true for those two and
	// false for the others.
	for (const SButtonSlot& slot : Slots)
		out->addBool(slot.Attribute, (Flags & slot.Flag) != 0, false);
	out->addString("MessageText", MessageText.c_str(), false);
}

void CGUIMessageBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	// The flags are rebuilt from nothing, so buttons missing from the file disappear. The layout
	// comes last, when the flags, the text and the window's own attributes have all been read.
	Flags = 0;
	for (const SButtonSlot& slot : Slots)
		if (in->getAttributeAsBool(slot.Attribute))
			Flags |= slot.Flag;
	MessageText = in->getAttributeAsStringW("MessageText");
	CGUIWindow::deserializeAttributes(in, options);
	refreshControls();
}
} // namespace gui
} // namespace zaz
