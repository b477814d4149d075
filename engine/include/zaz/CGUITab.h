// zaz::gui::CGUITab: a page of a tab control.
#ifndef ZAZ_C_GUI_TAB_H
#define ZAZ_C_GUI_TAB_H

#include "IGUITab.h"

namespace zaz
{
namespace gui
{
class CGUITab : public IGUITab
{
public:
	CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle, s32 id);

	s32 getNumber() const override { return Number; }
	virtual void setNumber(s32 number) { Number = number; }
	void setDrawBackground(bool draw) override { DrawBackground = draw; }
	void setBackgroundColor(video::SColor c) override { BackColor = c; }
	bool isDrawingBackground() const override { return DrawBackground; }
	video::SColor getBackgroundColor() const override { return BackColor; }
	void setTextColor(video::SColor c) override { TextColor = c; }
	video::SColor getTextColor() const override { return TextColor; }

	//! The background when asked for, then the page's content.
	void draw() override;
	//! The element's attributes, then number, background and colours.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Reads them back and places the page in its parent control.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	s32 Number;
	bool DrawBackground = false;
	video::SColor BackColor = video::SColor(0);
	video::SColor TextColor;
};
} // namespace gui
} // namespace zaz

#endif
