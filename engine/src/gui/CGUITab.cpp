// A tab control's page: its background and its attributes.
#include "CGUITab.h"

#include "CGUITabControl.h"
#include "IAttributes.h"
#include "IGUIEnvironment.h"

namespace zaz
{
namespace gui
{
// A page of a tab control: it fills its background when asked to, draws its children and stores
// its number and colours as attributes. Reading those attributes also registers the page with a
// parent tab control, which places it by its number.
CGUITab::CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                 s32 id)
    : IGUITab(environment, parent, id, rectangle), Number(number)
{
	IGUISkin* skin = environment ? environment->getSkin() : nullptr;
	TextColor = skin ? skin->getColor(EGDC_BUTTON_TEXT) : video::SColor(255, 0, 0, 0);
}

void CGUITab::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (skin && DrawBackground)
		skin->draw2DRectangle(this, BackColor, AbsoluteRect, &AbsoluteClippingRect);
	IGUIElement::draw();
}

void CGUITab::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUITab::serializeAttributes(out, options);
	out->addInt("TabNumber", Number, false);
	out->addBool("DrawBackground", DrawBackground, false);
	out->addColor("BackColor", BackColor, false);
	out->addColor("TextColor", TextColor, false);
}

void CGUITab::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUITab::deserializeAttributes(in, options);
	// The number must be set before addTab below, which takes the page's place in the row from it.
	setNumber(in->getAttributeAsInt("TabNumber"));
	setDrawBackground(in->getAttributeAsBool("DrawBackground"));
	setBackgroundColor(in->getAttributeAsColor("BackColor"));
	setTextColor(in->getAttributeAsColor("TextColor"));
	if (Parent && Parent->getType() == EGUIET_TAB_CONTROL)
	{
		CGUITabControl* control = static_cast<CGUITabControl*>(Parent);
		control->addTab(this);
		// Activating comes after addTab, since setActiveTab looks the page up among the control's
		// pages and refuses one it cannot find.
		if (isVisible())
			control->setActiveTab(this);
	}
}
} // namespace gui
} // namespace zaz
