// zaz::gui::CGUIToolBar: the engine's tool bar.
#ifndef ZAZ_C_GUI_TOOL_BAR_H
#define ZAZ_C_GUI_TOOL_BAR_H

#include "IGUIToolBar.h"

namespace zaz
{
namespace gui
{
class CGUIToolBar : public IGUIToolBar
{
public:
	//! The rectangle is replaced at once: the bar spans the parent's width below the full-width bars at its top.
	CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	IGUIButton* addButton(s32 id, const wchar_t* text, const wchar_t* tooltiptext, video::ITexture* img,
	                      video::ITexture* pressedimg, bool isPushButton, bool useAlphaChannel) override;
	//! Swallows left presses on the bar's empty area.
	bool OnEvent(const SEvent& event) override;
	//! The skin's tool-bar pane, then the buttons; nothing without a skin.
	void draw() override;
	//! Follows the parent's width.
	void updateAbsolutePosition() override;

	//! Height of a bar made while there is no skin to give the menu height.
	static const s32 DefaultHeight = 30;
	//! Room of a button without an image: the caption's width when a font gives it, this otherwise.
	static const s32 ImagelessButtonSize = 20;

private:
	//! The button's rectangle from the pen, which it moves on.
	core::rect<s32> nextButtonRect(video::ITexture* img, const wchar_t* text);

	s32 NextButtonX = 5;
};
} // namespace gui
} // namespace zaz

#endif
