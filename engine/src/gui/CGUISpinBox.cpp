// The spin box: an edit box and two step buttons over a formatted, range-checked number.
#include "CGUISpinBox.h"

#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUIEditBox.h"
#include "IGUIEnvironment.h"
#include "fast_atof.h"
#include "osPrinter.h"

#include <cfloat>
#include <cwchar>

namespace zaz
{
namespace gui
{
namespace
{
//! Width of the buttons when there is no skin to ask.
const s32 FallbackButtonWidth = 16;
//! Room for a formatted value, the terminator included.
const size_t FormatBufferLength = 99;
//! The most decimals shown: the largest float (39 digits, a sign and a point) still fits the buffer with
//! them, and a float holds nothing that far down anyway.
const s32 MaxDecimalPlaces = 50;

//! Shows the value in format in the edit box, without checking the range.
void showValue(IGUIEditBox* editBox, const core::stringw& format, f32 value)
{
	wchar_t text[FormatBufferLength];
	if (swprintf(text, FormatBufferLength, format.c_str(), static_cast<double>(value)) < 0)
		text[0] = 0;
	editBox->setText(text);
}
} // namespace

CGUISpinBox::CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : IGUISpinBox(environment, parent, id, rectangle), RangeMin(-FLT_MAX), RangeMax(FLT_MAX)
{
	const s32 w = rectangle.getWidth();
	const s32 h = rectangle.getHeight();
	IGUISkin* skin = Environment->getSkin();
	const s32 bw = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : FallbackButtonWidth;

	DownButton = Environment->addButton(core::rect<s32>(w - bw, h / 2 + 1, w, h), this, -1);
	DownButton->grab();
	DownButton->setSubElement(true);
	DownButton->setTabStop(false);
	DownButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_CENTER, EGUIA_LOWERRIGHT);

	UpButton = Environment->addButton(core::rect<s32>(w - bw, 0, w, h / 2), this, -1);
	UpButton->grab();
	UpButton->setSubElement(true);
	UpButton->setTabStop(false);
	UpButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_CENTER);

	IGUISpriteBank* bank = skin ? skin->getSpriteBank() : nullptr;
	if (bank)
	{
		const video::SColor colour = skin->getColor(EGDC_WINDOW_SYMBOL);
		const s32 down = static_cast<s32>(skin->getIcon(EGDI_SMALL_CURSOR_DOWN));
		const s32 up = static_cast<s32>(skin->getIcon(EGDI_SMALL_CURSOR_UP));
		DownButton->setSpriteBank(bank);
		DownButton->setSprite(EGBS_RELEASED, down, colour);
		DownButton->setSprite(EGBS_PRESSED, down, colour);
		UpButton->setSpriteBank(bank);
		UpButton->setSprite(EGBS_RELEASED, up, colour);
		UpButton->setSprite(EGBS_PRESSED, up, colour);
	}
	else
	{
		DownButton->setText(L"-");
		UpButton->setText(L"+");
	}

	EditBox = Environment->addEditBox(text, core::rect<s32>(0, 0, w - 1 - bw, h), true, this, -1);
	EditBox->grab();
	EditBox->setSubElement(true);
	EditBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
}

CGUISpinBox::~CGUISpinBox()
{
	UpButton->drop();
	DownButton->drop();
	EditBox->drop();
}

void CGUISpinBox::setValue(f32 value)
{
	showValue(EditBox, FormatString, value);
	verifyValueRange();
}

f32 CGUISpinBox::getValue() const
{
	const wchar_t* text = EditBox->getText();
	if (!text)
		return 0.f;
	// Intended: wrong result: characters beyond ASCII belong to no number: they end it rather than alias a digit.
	core::stringc narrow;
	for (; *text; ++text)
		narrow.append(*text < 0x80 ? static_cast<c8>(*text) : '?');
	return core::fast_atof(narrow.c_str());
}

void CGUISpinBox::setRange(f32 min, f32 max)
{
	// A range given the wrong way round is taken the right way round.
	RangeMin = min <= max ? min : max;
	RangeMax = min <= max ? max : min;
	verifyValueRange();
}

void CGUISpinBox::verifyValueRange()
{
	// Intended: crash: the bound is shown without a second check, as a format that rounds it out of the range recursed without end.
	const f32 value = getValue();
	if (value < RangeMin)
		showValue(EditBox, FormatString, RangeMin);
	else if (value > RangeMax)
		showValue(EditBox, FormatString, RangeMax);
}

void CGUISpinBox::setDecimalPlaces(s32 places)
{
	// Intended: wrong result: decimals are limited to what the text holds, as more turned the value into nothing (a GUI file may ask for any).
	if (places > MaxDecimalPlaces)
	{
		os::Printer::log("Spin box decimal places limited to 50", core::stringc(places).c_str(), ELL_WARNING);
		places = MaxDecimalPlaces;
	}
	DecimalPlaces = places;
	if (places < 0)
		FormatString = L"%f";
	else
	{
		FormatString = L"%.";
		FormatString.append(core::stringw(places));
		FormatString.append(L'f');
	}
	setValue(getValue());
}

void CGUISpinBox::setText(const wchar_t* text)
{
	EditBox->setText(text);
	setValue(getValue());
	verifyValueRange();
}

const wchar_t* CGUISpinBox::getText() const
{
	return EditBox->getText();
}

bool CGUISpinBox::OnEvent(const SEvent& event)
{
	if (isEnabled() && event.EventType == EET_GUI_EVENT)
	{
		bool changed = false;
		const SEvent::SGUIEvent& gui = event.GUIEvent;
		if (gui.EventType == EGET_BUTTON_CLICKED && gui.Caller == UpButton)
		{
			setValue(getValue() + StepSize);
			changed = true;
		}
		else if (gui.EventType == EGET_BUTTON_CLICKED && gui.Caller == DownButton)
		{
			setValue(getValue() - StepSize);
			changed = true;
		}
		else if (gui.EventType == EGET_EDITBOX_ENTER && gui.Caller == EditBox)
		{
			verifyValueRange();
			changed = true;
		}
		if (changed)
		{
			sendGUIEventToParent(EGET_SPINBOX_CHANGED);
			return true;
		}
	}
	return IGUIElement::OnEvent(event);
}
void CGUISpinBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUISpinBox::serializeAttributes(out, options);
	out->addFloat("Min", getMin(), false);
	out->addFloat("Max", getMax(), false);
	out->addFloat("Step", getStepSize(), false);
	out->addInt("DecimalPlaces", DecimalPlaces, false);
}

void CGUISpinBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUISpinBox::deserializeAttributes(in, options);
	const f32 min = in->getAttributeAsFloat("Min");
	const f32 max = in->getAttributeAsFloat("Max");
	setRange(min, max);
	setStepSize(in->getAttributeAsFloat("Step"));
	setDecimalPlaces(in->getAttributeAsInt("DecimalPlaces"));
}
} // namespace gui
} // namespace zaz
