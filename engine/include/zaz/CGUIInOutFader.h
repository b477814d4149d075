// zaz::gui::CGUIInOutFader: the engine's fader, timed by the engine's virtual clock.
#ifndef ZAZ_C_GUI_IN_OUT_FADER_H
#define ZAZ_C_GUI_IN_OUT_FADER_H

#include "IGUIInOutFader.h"

namespace zaz
{
namespace gui
{
class CGUIInOutFader : public IGUIInOutFader
{
public:
	CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	video::SColor getColor() const override { return DestColor; }
	void setColor(video::SColor color) override;
	void setColor(video::SColor source, video::SColor dest) override;
	void fadeIn(u32 time) override;
	void fadeOut(u32 time) override;
	bool isReady() const override;
	void draw() override;
	//! The element's attributes and the colours of the current fade; a fader read back is idle.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

private:
	enum EGUI_FADE_STATE
	{
		EGFS_IDLE = 0,
		EGFS_FADE_IN,
		EGFS_FADE_OUT
	};

	void startFade(EGUI_FADE_STATE state, u32 time);
	//! 0 at the start of the fade, 1 at its end and after.
	f32 blendFactor(u32 now) const;

	u32 StartTime = 0;
	u32 EndTime = 0;
	EGUI_FADE_STATE State = EGFS_IDLE;
	video::SColor SourceColor;
	video::SColor DestColor;
	//! The colours drawn at the start and at the end of the current fade.
	video::SColor FullColor;
	video::SColor TransColor;
};
} // namespace gui
} // namespace zaz

#endif
