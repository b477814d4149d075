// zaz::gui::CGUIScrollBar: the engine's scroll bar with its two arrow buttons.
#ifndef ZAZ_C_GUI_SCROLL_BAR_H
#define ZAZ_C_GUI_SCROLL_BAR_H

#include "IGUIScrollBar.h"

namespace zaz
{
namespace gui
{
class IGUIButton;

class CGUIScrollBar : public IGUIScrollBar
{
public:
	CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	              const core::rect<s32>& rectangle, bool noclip = false);
	~CGUIScrollBar() override;

	s32 getMax() const override { return Max; }
	void setMax(s32 max) override;
	s32 getSmallStep() const override { return SmallStep; }
	void setSmallStep(s32 step) override { SmallStep = step > 0 ? step : 10; }
	s32 getLargeStep() const override { return LargeStep; }
	void setLargeStep(s32 step) override { LargeStep = step > 0 ? step : 50; }
	s32 getPos() const override { return Pos; }
	void setPos(s32 pos) override;

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	//! Steps a held tray on the real clock, then draws the tray, the slider and the arrows.
	void draw() override;
	//! The element's attributes, then orientation, position, maximum and steps.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! The position a pointer at (x, y) stands for, not clamped; 0 when the bar leaves the slider no travel.
	s32 getPosFromMousePos(s32 x, s32 y) const;
	//! Creates the arrow buttons when missing and lays them out.
	void refreshControls();
	//! Slider length along the bar, and the distance of its centre from the first arrow's inner edge.
	s32 getDrawHeight() const { return DrawHeight; }
	s32 getDrawPos() const { return DrawPos; }

	//! Real milliseconds between two steps of a held tray.
	static const u32 TrayRepeatInterval = 200;

private:
	s32 thickness() const;
	//! The length less the two arrows and the slider.
	s32 travel() const;
	void updateSliderGeometry();
	bool onMouse(const SEvent::SMouseInput& mouse);
	bool onKey(const SEvent::SKeyInput& key);
	bool onGUIEvent(const SEvent::SGUIEvent& gui);
	void stepTrayTowardsDesired();
	void positionChangedFrom(s32 oldPos);

	IGUIButton* UpButton = nullptr;
	IGUIButton* DownButton = nullptr;
	core::rect<s32> SliderRect = core::rect<s32>(0, 0, 0, 0);
	bool Dragging = false;
	bool Horizontal;
	bool DraggedBySlider = false;
	bool TrayClick = false;
	s32 Pos = 0;
	s32 DrawPos = 0;
	s32 DrawHeight = 0;
	s32 Max = 100;
	s32 SmallStep = 10;
	s32 LargeStep = 50;
	s32 DesiredPos = 0;
	u32 LastChange = 0;
};
} // namespace gui
} // namespace zaz

#endif
