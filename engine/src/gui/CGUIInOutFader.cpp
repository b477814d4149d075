// The fader: a rectangle of one colour whose components move linearly between two colours over time.
#include "CGUIInOutFader.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IVideoDriver.h"
#include "mixColors.h"
#include "osTimer.h"

#include <cmath>

namespace zaz
{
namespace gui
{
CGUIInOutFader::CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                               const core::rect<s32>& rectangle)
    : IGUIInOutFader(environment, parent, id, rectangle)
{
	setColor(video::SColor(255, 0, 0, 0), video::SColor(0, 0, 0, 0));
	// A fader that never faded still writes defined colours to GUI files.
	FullColor = SourceColor;
	TransColor = DestColor;
}

// Fades between the opaque and the fully transparent form of one colour; the alpha passed in is
// ignored.
void CGUIInOutFader::setColor(video::SColor color)
{
	video::SColor source = color;
	video::SColor dest = color;
	source.setAlpha(255);
	dest.setAlpha(0);
	setColor(source, dest);
}

void CGUIInOutFader::setColor(video::SColor source, video::SColor dest)
{
	SourceColor = source;
	DestColor = dest;
	// A fade out uses the pair in reverse, so one source and destination serve both directions. In
	// any other state the working pair stays as it is.
	if (State == EGFS_FADE_OUT)
	{
		FullColor = dest;
		TransColor = source;
	}
	else if (State == EGFS_FADE_IN)
	{
		FullColor = source;
		TransColor = dest;
	}
}

void CGUIInOutFader::startFade(EGUI_FADE_STATE state, u32 time)
{
	// The state must be set before setColor is called, as setColor orders the working pair by it.
	State = state;
	StartTime = os::Timer::getTime();
	EndTime = StartTime + time;
	setColor(SourceColor, DestColor);
}

void CGUIInOutFader::fadeIn(u32 time)
{
	startFade(EGFS_FADE_IN, time);
}

void CGUIInOutFader::fadeOut(u32 time)
{
	startFade(EGFS_FADE_OUT, time);
}

bool CGUIInOutFader::isReady() const
{
	return os::Timer::getTime() > EndTime;
}

f32 CGUIInOutFader::blendFactor(u32 now) const
{
	// This test must come first: past the end, the unsigned EndTime - now would wrap to a huge
	// number.
	if (now > EndTime)
		return 1.f;
	// The share of time left, turned round on return: for a fade from 1000 to 1500, time 1125
	// gives 375 / 500 = 0.75 and a factor of 0.25.
	const f32 d = static_cast<f32>(EndTime - now) / static_cast<f32>(EndTime - StartTime);
	// A fade of length 0 drawn in the millisecond it started divides 0 by 0.
	if (std::isnan(d) || d >= 1.f)
		return 0.f;
	return 1.f - d;
}

void CGUIInOutFader::draw()
{
	if (!IsVisible || State == EGFS_IDLE)
		return;
	const u32 now = os::Timer::getTime();
	// A finished fade in goes idle and draws nothing more, children included. A finished fade out
	// keeps its state, so its end colour goes on covering the area with a factor of 1.
	if (now > EndTime && State == EGFS_FADE_IN)
	{
		State = EGFS_IDLE;
		return;
	}
	if (video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr)
	{
		const video::SColor color = mixColors(FullColor, TransColor, blendFactor(now));
		driver->draw2DRectangle(color, AbsoluteRect, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

void CGUIInOutFader::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIInOutFader::serializeAttributes(out, options);
	// These are the colours as ordered for the latest fade, not the source and destination given
	// to setColor.
	out->addColor("FullColor", FullColor, false);
	out->addColor("TransColor", TransColor, false);
}

void CGUIInOutFader::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIInOutFader::deserializeAttributes(in, options);
	FullColor = in->getAttributeAsColor("FullColor");
	TransColor = in->getAttributeAsColor("TransColor");
}
} // namespace gui
} // namespace zaz
