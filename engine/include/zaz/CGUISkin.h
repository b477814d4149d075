// zaz::gui::CGUISkin: the engine's skin in its four looks, drawing its panes with the video driver's fills.
#ifndef ZAZ_C_GUI_SKIN_H
#define ZAZ_C_GUI_SKIN_H

#include "IGUISkin.h"
#include "zazString.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace gui
{
class CGUISkin : public IGUISkin
{
public:
	//! The type's colours and sizes, the default texts and icons, no fonts and no sprite bank. The driver is
	//! not held.
	CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver);
	~CGUISkin() override;

	video::SColor getColor(EGUI_DEFAULT_COLOR color) const override;
	void setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor) override;
	s32 getSize(EGUI_DEFAULT_SIZE size) const override;
	const wchar_t* getDefaultText(EGUI_DEFAULT_TEXT text) const override;
	void setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* newText) override;
	void setSize(EGUI_DEFAULT_SIZE which, s32 size) override;
	IGUIFont* getFont(EGUI_DEFAULT_FONT which) const override;
	void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which) override;
	IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
	void setSpriteBank(IGUISpriteBank* bank) override;
	u32 getIcon(EGUI_DEFAULT_ICON icon) const override;
	void setIcon(EGUI_DEFAULT_ICON icon, u32 index) override;

	void draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& rect,
	                              const core::rect<s32>* clip) override;
	void draw3DButtonPanePressed(IGUIElement* element, const core::rect<s32>& rect,
	                             const core::rect<s32>* clip) override;
	void draw3DSunkenPane(IGUIElement* element, video::SColor bgcolor, bool flat, bool fillBackGround,
	                      const core::rect<s32>& rect, const core::rect<s32>* clip) override;
	core::rect<s32> draw3DWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
	                                       const core::rect<s32>& rect, const core::rect<s32>* clip) override;
	void draw3DMenuPane(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip) override;
	void draw3DToolBar(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip) override;
	void draw3DTabButton(IGUIElement* element, bool active, const core::rect<s32>& rect,
	                     const core::rect<s32>* clip, EGUI_ALIGNMENT alignment) override;
	void draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<s32>& rect,
	                   const core::rect<s32>* clip, s32 tabHeight, EGUI_ALIGNMENT alignment) override;
	void drawIcon(IGUIElement* element, EGUI_DEFAULT_ICON icon, core::position2d<s32> position, u32 starttime,
	              u32 currenttime, bool loop, const core::rect<s32>* clip) override;
	void draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<s32>& pos,
	                     const core::rect<s32>* clip) override;
	EGUI_SKIN_TYPE getType() const override { return Type; }

	//! The colours, sizes, texts and icons under their names; not the type, fonts or bank.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

private:
	//! Fills r with c, clipped.
	void fill(video::SColor c, s32 x1, s32 y1, s32 x2, s32 y2, const core::rect<s32>* clip);
	//! Fills r with four corner colours: upper left, upper right, lower left, lower right.
	void shade(const core::rect<s32>& r, video::SColor upperLeft, video::SColor upperRight, video::SColor lowerLeft,
	           video::SColor lowerRight, const core::rect<s32>* clip);
	//! The face of a pane: one colour, or 3DFace fading to bottom with gradients.
	void drawFace(const core::rect<s32>& r, video::SColor bottom, const core::rect<s32>* clip);
	bool isBurning() const { return Type == EGST_BURNING_SKIN; }

	video::SColor Colors[EGDC_COUNT];
	s32 Sizes[EGDS_COUNT];
	u32 Icons[EGDI_COUNT];
	IGUIFont* Fonts[EGDF_COUNT] = {};
	IGUISpriteBank* SpriteBank = nullptr;
	core::stringw Texts[EGDT_COUNT];
	video::IVideoDriver* Driver;
	bool UseGradient;
	EGUI_SKIN_TYPE Type;
};
} // namespace gui
} // namespace zaz

#endif
