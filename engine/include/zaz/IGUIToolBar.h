// zaz::gui::IGUIToolBar: a strip along the parent's top, below the bars already there, filled with buttons.
#ifndef ZAZ_I_GUI_TOOL_BAR_H
#define ZAZ_I_GUI_TOOL_BAR_H

#include "IGUIElement.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
namespace gui
{
class IGUIButton;

class IGUIToolBar : public IGUIElement
{
public:
	IGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_TOOL_BAR, environment, parent, id, rectangle)
	{
	}

	//! Adds a button right of the last one, sized to its image; every argument but id may be null or false.
	//! The tool bar owns the button.
	virtual IGUIButton* addButton(s32 id = -1, const wchar_t* text = nullptr, const wchar_t* tooltiptext = nullptr,
	                              video::ITexture* img = nullptr, video::ITexture* pressedimg = nullptr,
	                              bool isPushButton = false, bool useAlphaChannel = false) = 0;
};
} // namespace gui
} // namespace zaz

#endif
