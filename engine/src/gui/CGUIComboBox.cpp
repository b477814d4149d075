// The combo box: entries, the drop-down list, stepping by keys and wheel, and drawing.
#include "CGUIComboBox.h"

#include "CGUIListBox.h"
#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUIStaticText.h"
#include "storedCount.h"

namespace zaz
{
namespace gui
{
namespace
{
//! Width of the drop-down button when there is no skin to ask.
const s32 FallbackButtonWidth = 15;
} // namespace

CGUIComboBox::CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                           const core::rect<s32>& rectangle)
    : IGUIComboBox(environment, parent, id, rectangle)
{
	IGUISkin* skin = Environment->getSkin();
	const s32 b = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : FallbackButtonWidth;
	const s32 w = rectangle.getWidth();
	const s32 h = rectangle.getHeight();

	// The button sits two pixels inside the right edge: with a width of 100 and b of 15 it spans x
	// 83 to 98, and the text below ends at 98 - 15 = 83.
	ListButton = Environment->addButton(core::rect<s32>(w - b - 2, 2, w - 2, h - 2), this, -1, L"");
	if (skin && skin->getSpriteBank())
	{
		const s32 icon = static_cast<s32>(skin->getIcon(EGDI_CURSOR_DOWN));
		const video::SColor colour = skin->getColor(EGDC_WINDOW_SYMBOL);
		// The bank goes first, since CGUIButton::setSprite stores -1 for the index while no bank
		// is held.
		ListButton->setSpriteBank(skin->getSpriteBank());
		ListButton->setSprite(EGBS_RELEASED, icon, colour);
		ListButton->setSprite(EGBS_PRESSED, icon, colour);
	}
	ListButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	ListButton->setSubElement(true);
	ListButton->setTabStop(false);

	SelectedText = Environment->addStaticText(
	    L"", core::rect<s32>(2, 2, w - 2 - ListButton->getRelativePosition().getWidth(), h - 2), false, false, this,
	    -1, false);
	SelectedText->setSubElement(true);
	SelectedText->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	SelectedText->setTextAlignment(EGUIA_UPPERLEFT, EGUIA_CENTER);
	SelectedText->enableOverrideColor(true);

	setNotClipped(true);
	setTabStop(true);
	setTabOrder(-1);
}

const wchar_t* CGUIComboBox::getItem(u32 idx) const
{
	return idx < Items.size() ? Items[idx].c_str() : nullptr;
}

const wchar_t* CGUIComboBox::getText() const
{
	return Selected >= 0 ? getItem(static_cast<u32>(Selected)) : nullptr;
}

// Null text becomes an empty entry. While nothing is selected, adding selects entry 0, so a filled
// list starts on its first item; this sends no event.
u32 CGUIComboBox::addItem(const wchar_t* text)
{
	Items.push_back(core::stringw(text ? text : L""));
	if (Selected == -1)
		setSelected(0);
	return Items.size() - 1;
}

void CGUIComboBox::removeItem(u32 idx)
{
	if (idx >= Items.size())
		return;
	if (Selected == static_cast<s32>(idx))
		setSelected(-1);
	Items.erase(idx);
}

void CGUIComboBox::clear()
{
	Items.clear();
	setSelected(-1);
}

// Keeps Selected and the shown text in step. An index outside -1 to size - 1 is ignored, and no
// event is sent; callers acting for the user send it themselves.
void CGUIComboBox::setSelected(s32 idx)
{
	if (idx < -1 || idx >= static_cast<s32>(Items.size()))
		return;
	Selected = idx;
	SelectedText->setText(idx == -1 ? L"" : Items[idx].c_str());
}

void CGUIComboBox::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
	HAlign = horizontal;
	VAlign = vertical;
	SelectedText->setTextAlignment(horizontal, vertical);
}

void CGUIComboBox::sendSelectionChangedEvent()
{
	sendGUIEventToParent(EGET_COMBO_BOX_CHANGED);
}

// Steps may overshoot. With three entries, going down from 2 asks for 3, which setSelected
// ignores; going up from 0 asks for -1, which it accepts as no selection and the next check turns
// back into 0. In both cases Selected equals old and no event goes out. An empty list stays at -1.
void CGUIComboBox::stepSelection(s32 idx)
{
	const s32 old = Selected;
	setSelected(idx);
	if (Selected < 0)
		setSelected(0);
	if (Selected >= static_cast<s32>(Items.size()))
		setSelected(static_cast<s32>(Items.size()) - 1);
	if (Selected != old)
		sendSelectionChangedEvent();
}

bool CGUIComboBox::isInsideList(IGUIElement* element) const
{
	return ListBox && element && ListBox->isMyChild(element);
}

void CGUIComboBox::openCloseMenu()
{
	if (ListBox)
	{
		// Focus moves to the combo box while the list still exists; onGUIEvent does not count this
		// as leaving, so the list is not closed a second time.
		Environment->setFocus(this);
		ListBox->remove();
		ListBox = nullptr;
		return;
	}
	if (Parent)
		Parent->bringToFront(this);

	u32 rows = Items.size();
	if (rows > MaxListRows)
		rows = MaxListRows;
	if (rows == 0)
		rows = 1;
	IGUISkin* skin = Environment->getSkin();
	IGUIFont* font = skin ? skin->getFont() : nullptr;
	// Each row takes the height of a letter plus 4: three rows with a height of 12 make 3 * 16 =
	// 48 pixels. Without a font a row is one pixel.
	const s32 height = static_cast<s32>(rows) * (font ? font->getDimension(L"A").Height + 4 : 1);
	const s32 w = AbsoluteRect.getWidth();
	const s32 h = AbsoluteRect.getHeight();

	CGUIListBox* list = new CGUIListBox(Environment, this, -1, core::rect<s32>(0, h, w, h + height), false, true, true);
	list->setSubElement(true);
	// Gives up the reference from new; the list lives on as a child of the combo box, and ListBox
	// is a plain pointer that must be cleared when the list is removed.
	list->drop();
	ListBox = list;
	for (u32 i = 0; i < Items.size(); ++i)
		ListBox->addItem(Items[i].c_str());
	ListBox->setSelected(Selected);
	Environment->setFocus(ListBox);
}

bool CGUIComboBox::OnEvent(const SEvent& event)
{
	if (isEnabled())
	{
		bool handled = false;
		switch (event.EventType)
		{
		case EET_KEY_INPUT_EVENT:
			handled = onKey(event.KeyInput);
			break;
		case EET_MOUSE_INPUT_EVENT:
			handled = onMouse(event);
			break;
		case EET_GUI_EVENT:
			handled = onGUIEvent(event.GUIEvent);
			break;
		default:
			break;
		}
		if (handled)
			return true;
	}
	return IGUIElement::OnEvent(event);
}

bool CGUIComboBox::onKey(const SEvent::SKeyInput& key)
{
	if (ListBox && key.PressedDown && key.Key == KEY_ESCAPE)
	{
		openCloseMenu();
		return true;
	}
	if (key.Key == KEY_RETURN || key.Key == KEY_SPACE)
	{
		// The list opens or closes on the release, so holding the key down does not make it
		// flicker.
		if (!key.PressedDown)
			openCloseMenu();
		ListButton->setPressed(ListBox == nullptr);
		return true;
	}
	if (!key.PressedDown)
		return false;
	const s32 last = static_cast<s32>(Items.size()) - 1;
	switch (key.Key)
	{
	case KEY_DOWN:
		stepSelection(Selected + 1);
		return true;
	case KEY_UP:
		stepSelection(Selected - 1);
		return true;
	case KEY_HOME:
	case KEY_PRIOR:
		stepSelection(0);
		return true;
	case KEY_END:
	case KEY_NEXT:
		stepSelection(last);
		return true;
	default:
		stepSelection(Selected);
		return false;
	}
}

bool CGUIComboBox::onMouse(const SEvent& event)
{
	const SEvent::SMouseInput& mouse = event.MouseInput;
	const core::position2d<s32> point(mouse.X, mouse.Y);
	switch (mouse.Event)
	{
	case EMIE_LMOUSE_PRESSED_DOWN:
		if (ListBox && ListBox->isPointInside(point))
			ListBox->OnEvent(event);
		return true;
	case EMIE_LMOUSE_LEFT_UP:
		// Choosing an entry can close the list from inside this call, through onGUIEvent. A
		// release the list has used must therefore return here, as openCloseMenu would open the
		// list again.
		if (ListBox && ListBox->getAbsolutePosition().isPointInside(point) && ListBox->OnEvent(event))
			return true;
		openCloseMenu();
		return true;
	case EMIE_MOUSE_WHEEL:
		stepSelection(mouse.Wheel < 0 ? Selected + 1 : Selected - 1);
		return false;
	default:
		return false;
	}
}

bool CGUIComboBox::onGUIEvent(const SEvent::SGUIEvent& gui)
{
	switch (gui.EventType)
	{
	case EGET_ELEMENT_FOCUS_LOST:
		// Closes the list only when focus leaves the group made of the box, its button, the list
		// and the list's children; moving among them keeps it open.
		if (ListBox && (Environment->hasFocus(ListBox) || isInsideList(gui.Caller)) && gui.Element != this &&
		    gui.Element != ListButton && gui.Element != ListBox && !isInsideList(gui.Element))
			openCloseMenu();
		return false;
	case EGET_BUTTON_CLICKED:
		if (gui.Caller != ListButton)
			return false;
		openCloseMenu();
		return true;
	case EGET_LISTBOX_CHANGED:
	case EGET_LISTBOX_SELECTED_AGAIN:
		if (ListBox && gui.Caller == ListBox)
		{
			// The choice is read before openCloseMenu, which clears ListBox. The event is sent
			// even when the same entry was chosen again.
			setSelected(ListBox->getSelected());
			if (Selected < 0 || Selected >= static_cast<s32>(Items.size()))
				setSelected(-1);
			openCloseMenu();
			sendSelectionChangedEvent();
		}
		return true;
	default:
		return false;
	}
}

void CGUIComboBox::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment->getSkin();
	IGUIElement* focus = Environment->getFocus();
	// Colours are set again only when the focus has moved. The open list is a child, so the text
	// stays highlighted while the list has the focus.
	if (skin && focus != LastFocus)
	{
		HasFocus = focus && (focus == this || isMyChild(focus));
		LastFocus = focus;
		SelectedText->setBackgroundColor(skin->getColor(EGDC_HIGH_LIGHT));
		SelectedText->setDrawBackground(HasFocus);
		SelectedText->setOverrideColor(skin->getColor(HasFocus ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT));
	}
	if (skin)
		skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, true, AbsoluteRect,
		                       &AbsoluteClippingRect);
	IGUIElement::draw();
}
// ---- GUI files

void CGUIComboBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIComboBox::serializeAttributes(out, options);
	out->addEnum("HTextAlign", HAlign, GUIAlignmentNames, false);
	out->addEnum("VTextAlign", VAlign, GUIAlignmentNames, false);
	out->addInt("Selected", Selected, false);
	out->addInt("ItemCount", static_cast<s32>(Items.size()), false);
	for (u32 i = 0; i < Items.size(); ++i)
	{
		// Names run Item0Text, Item1Text and so on; loading builds the same ones.
		const core::stringc name = core::stringc("Item") + core::stringc(i) + "Text";
		out->addString(name.c_str(), Items[i].c_str(), false);
	}
}

void CGUIComboBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIComboBox::deserializeAttributes(in, options);
	setTextAlignment(static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
	                 static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
	clear();
	const u32 count = storedCount(in, "ItemCount");
	for (u32 i = 0; i < count; ++i)
	{
		const core::stringc name = core::stringc("Item") + core::stringc(i) + "Text";
		addItem(in->getAttributeAsStringW(name.c_str()).c_str());
	}
	// Must come after the entries, or setSelected would refuse the index. A stored value out of
	// range leaves entry 0, which addItem chose; a stored -1 clears it.
	setSelected(in->getAttributeAsInt("Selected"));
}
} // namespace gui
} // namespace zaz
