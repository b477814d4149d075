// zaz::gui::IGUIButton: a clickable button, momentary or push (toggle), with images, sprites and a caption.
#ifndef ZAZ_I_GUI_BUTTON_H
#define ZAZ_I_GUI_BUTTON_H

#include "IGUIElement.h"
#include "SColor.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
namespace gui
{
class IGUIFont;
class IGUISpriteBank;

//! The button's sprite slots; only the first two are drawn.
enum EGUI_BUTTON_STATE
{
	EGBS_RELEASED = 0,
	EGBS_PRESSED = 1,
	EGBS_STATE_COUNT = 6
};

class IGUIButton : public IGUIElement
{
public:
	IGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_BUTTON, environment, parent, id, rectangle)
	{
	}

	//! The caption's font; null goes back to the skin's button font.
	virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
	//! The released look, the whole texture; also the pressed look while none is set.
	virtual void setImage(video::ITexture* image = nullptr) = 0;
	//! The released look from a part of the texture; also the pressed look while none is set.
	virtual void setImage(video::ITexture* image, const core::rect<s32>& pos) = 0;
	virtual void setPressedImage(video::ITexture* image = nullptr) = 0;
	virtual void setPressedImage(video::ITexture* image, const core::rect<s32>& pos) = 0;
	virtual void setSpriteBank(IGUISpriteBank* bank = nullptr) = 0;
	//! The sprite of a state; without a sprite bank the state gets none. States out of range are ignored.
	virtual void setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color = video::SColor(255, 255, 255, 255),
	                       bool loop = false) = 0;
	virtual void setIsPushButton(bool isPushButton = true) = 0;
	//! Changes the state without a click event.
	virtual void setPressed(bool pressed = true) = 0;
	virtual bool isPressed() const = 0;
	virtual void setUseAlphaChannel(bool useAlphaChannel = true) = 0;
	virtual bool isAlphaChannelUsed() const = 0;
	virtual bool isPushButton() const = 0;
	//! Whether the skin's button pane is drawn.
	virtual void setDrawBorder(bool border = true) = 0;
	virtual bool isDrawingBorder() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
