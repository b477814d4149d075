// zaz::gui::CGUIButton: the engine's button.
#ifndef ZAZ_C_GUI_BUTTON_H
#define ZAZ_C_GUI_BUTTON_H

#include "IGUIButton.h"

namespace zaz
{
namespace gui
{
// Push mode and the pressed state are two independent flags, and the inline setters only store
// their value without touching any other field.
class CGUIButton : public IGUIButton
{
public:
	CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	           bool noclip = false);
	~CGUIButton() override;

	void setOverrideFont(IGUIFont* font) override;
	void setImage(video::ITexture* image) override;
	void setImage(video::ITexture* image, const core::rect<s32>& pos) override;
	void setPressedImage(video::ITexture* image) override;
	void setPressedImage(video::ITexture* image, const core::rect<s32>& pos) override;
	void setSpriteBank(IGUISpriteBank* bank) override;
	void setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color, bool loop) override;
	// Changes the mode alone: a button that is down when push mode is switched off still reports
	// isPressed() as true until something else clears it.
	void setIsPushButton(bool isPushButton) override { IsPushButton = isPushButton; }
	void setPressed(bool pressed) override;
	bool isPressed() const override { return IsPressed; }
	void setUseAlphaChannel(bool useAlphaChannel) override { UseAlphaChannel = useAlphaChannel; }
	bool isAlphaChannelUsed() const override { return UseAlphaChannel; }
	bool isPushButton() const override { return IsPushButton; }
	void setDrawBorder(bool border) override { DrawBorder = border; }
	bool isDrawingBorder() const override { return DrawBorder; }

	bool OnEvent(const SEvent& event) override;
	//! Pane, image, sprite, caption, children.
	void draw() override;
	//! The element's attributes, then push state, images and their rectangles, border and alpha use.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! The sprite index of a state, -1 for none or a state out of range.
	s32 getSpriteIndex(EGUI_BUTTON_STATE state) const;

private:
	// One state's sprite setting. Index starts at -1 because 0 is a usable index, so a fresh
	// button has no sprite in any state.
	struct StateSprite
	{
		s32 Index = -1;
		video::SColor Color;
		bool Loop = false;
	};

	bool onMouse(const SEvent::SMouseInput& mouse);
	bool onKey(const SEvent::SKeyInput& key);
	bool isInsideClip(s32 x, s32 y) const;
	void drawImage(video::ITexture* image, const core::rect<s32>& source, core::position2d<s32> shift);
	void drawSprite(EGUI_BUTTON_STATE state, const core::position2d<s32>& centre);

	bool IsPressed = false;
	bool IsPushButton = false;
	bool UseAlphaChannel = false;
	bool DrawBorder = true;
	// Being unsigned, a u32 difference from it survives wraparound: 10 - 4294967290 gives 16.
	u32 PressTime = 0;
	// Null until a bank is set, which is a normal state, so check it before use; the same holds
	// for OverrideFont, Image and PressedImage.
	IGUISpriteBank* SpriteBank = nullptr;
	IGUIFont* OverrideFont = nullptr;
	// Indexed directly by state, so valid indices run from 0 to EGBS_STATE_COUNT - 1 and a value
	// cast from an integer needs a range check first.
	StateSprite StateSprites[EGBS_STATE_COUNT];
	video::ITexture* Image = nullptr;
	video::ITexture* PressedImage = nullptr;
	// Starts empty, zero wide and zero high, as does PressedImageRect.
	core::rect<s32> ImageRect = core::rect<s32>(0, 0, 0, 0);
	core::rect<s32> PressedImageRect = core::rect<s32>(0, 0, 0, 0);
};
} // namespace gui
} // namespace zaz

#endif
