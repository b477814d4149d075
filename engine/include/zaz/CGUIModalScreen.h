// zaz::gui::CGUIModalScreen: an invisible element over its parent that keeps the focus inside its children.
#ifndef ZAZ_C_GUI_MODAL_SCREEN_H
#define ZAZ_C_GUI_MODAL_SCREEN_H

#include "IGUIElement.h"

namespace zaz
{
namespace gui
{
class CGUIModalScreen : public IGUIElement
{
public:
	//! Covers parent (the rectangle of a screen of no size without one) and follows its size.
	CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id);

	//! A new child takes the focus.
	void addChild(IGUIElement* child) override;
	//! The screen removes itself with its last child.
	void removeChild(IGUIElement* child) override;
	//! Refuses focus moves out of its subtree, starts the blink on presses and refused moves, and absorbs
	//! every event after the parent has seen it.
	bool OnEvent(const SEvent& event) override;
	//! The children, framed in the highlight colour during the blink; nothing without a skin.
	void draw() override;
	//! A modal screen is never written: its children are written in its place.
	void serializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions* = nullptr) const override {}
	void deserializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions* = nullptr) override {}

	//! Milliseconds the children blink after a refused focus move or a press on the screen.
	static const u32 BlinkDuration = 300;
	//! Length of one lit or dark phase of the blink.
	static const u32 BlinkPhase = 70;

private:
	void startBlink();

	u32 FlashStartTime = 0;
};
} // namespace gui
} // namespace zaz

#endif
