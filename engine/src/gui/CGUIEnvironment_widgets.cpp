// The GUI environment's creation of the input widgets.
#include "CGUIButton.h"
#include "CGUICheckBox.h"
#include "CGUIComboBox.h"
#include "CGUIEditBox.h"
#include "CGUIEnvironment.h"
#include "CGUIListBox.h"
#include "CGUIScrollBar.h"
#include "CGUISpinBox.h"
#include "IGUIFontBitmap.h"

namespace zaz
{
namespace gui
{
// As everywhere: the parent owns the element and the pointer returned is borrowed.

IGUIButton* CGUIEnvironment::addButton(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                       const wchar_t* text, const wchar_t* toolTipText)
{
	// The environment is itself an element, so a widget added with a null parent hangs directly
	// under it.
	CGUIButton* button = new CGUIButton(this, parent ? parent : this, id, rectangle, false);
	if (text)
		button->setText(text);
	if (toolTipText)
		button->setToolTipText(toolTipText);
	// This gives up the reference that new created. The button now lives through its parent, so a
	// caller that wants to keep the pointer after the button is removed must grab it first.
	button->drop();
	return button;
}

IGUIScrollBar* CGUIEnvironment::addScrollBar(bool horizontal, const core::rect<s32>& rectangle,
                                             IGUIElement* parent, s32 id)
{
	CGUIScrollBar* bar = new CGUIScrollBar(horizontal, this, parent ? parent : this, id, rectangle, false);
	bar->drop();
	return bar;
}

IGUICheckBox* CGUIEnvironment::addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent,
                                           s32 id, const wchar_t* text)
{
	CGUICheckBox* box = new CGUICheckBox(checked, this, parent ? parent : this, id, rectangle);
	if (text)
		box->setText(text);
	box->drop();
	return box;
}

IGUIListBox* CGUIEnvironment::addListBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                         bool drawBackground)
{
	CGUIListBox* list = new CGUIListBox(this, parent ? parent : this, id, rectangle, true, drawBackground, false);
	// The skin's bank comes first, as the file dialog fills its list with icon numbers taken from
	// the skin. The built-in font's bank is the fallback. The type test must precede the cast,
	// because only a bitmap font has the interface cast to. With neither source, no bank is set
	// here.
	if (CurrentSkin && CurrentSkin->getSpriteBank())
		list->setSpriteBank(CurrentSkin->getSpriteBank());
	else if (BuiltInFont && BuiltInFont->getType() == EGFT_BITMAP)
		list->setSpriteBank(static_cast<IGUIFontBitmap*>(BuiltInFont)->getSpriteBank());
	list->drop();
	return list;
}

IGUIEditBox* CGUIEnvironment::addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
                                         IGUIElement* parent, s32 id)
{
	// Unlike the button and check box, which skip a null text, this hands the text to the
	// constructor as it came, null included.
	CGUIEditBox* box = new CGUIEditBox(text, border, this, parent ? parent : this, id, rectangle);
	box->drop();
	return box;
}

IGUISpinBox* CGUIEnvironment::addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle,
                                         IGUIElement* parent, s32 id)
{
	CGUISpinBox* box = new CGUISpinBox(text, this, parent ? parent : this, id, rectangle);
	box->drop();
	return box;
}

IGUIComboBox* CGUIEnvironment::addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
	CGUIComboBox* box = new CGUIComboBox(this, parent ? parent : this, id, rectangle);
	box->drop();
	return box;
}
} // namespace gui
} // namespace zaz
