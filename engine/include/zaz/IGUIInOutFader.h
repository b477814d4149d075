// zaz::gui::IGUIInOutFader: an element that covers its rectangle with a colour fading in or out over time.
#ifndef ZAZ_I_GUI_IN_OUT_FADER_H
#define ZAZ_I_GUI_IN_OUT_FADER_H

#include "IGUIElement.h"
#include "SColor.h"

namespace zaz
{
namespace gui
{
class IGUIInOutFader : public IGUIElement
{
public:
	IGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_IN_OUT_FADER, environment, parent, id, rectangle)
	{
	}

	//! The colour of the transparent end of a fade.
	virtual video::SColor getColor() const = 0;
	//! Fades between color made opaque and color made transparent.
	virtual void setColor(video::SColor color) = 0;
	//! Fades between source (opaque end) and dest (transparent end); takes effect at once during a fade.
	virtual void setColor(video::SColor source, video::SColor dest) = 0;
	//! From the opaque to the transparent colour over time milliseconds, then nothing is drawn.
	virtual void fadeIn(u32 time) = 0;
	//! From the transparent to the opaque colour, which then stays.
	virtual void fadeOut(u32 time) = 0;
	//! True once the current time is past the end of the last fade.
	virtual bool isReady() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
