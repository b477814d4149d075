// A linear blend of two colours, channel by channel, as the skin's gradients and the fader compute it.
#ifndef ZAZ_GUI_MIX_COLORS_H
#define ZAZ_GUI_MIX_COLORS_H

#include "SColor.h"

namespace zaz
{
namespace gui
{
//! Each channel c + (d - c) * t in single precision, limited to 0..255 and truncated.
inline video::SColor mixColors(video::SColor c, video::SColor d, f32 t)
{
	auto channel = [t](u32 from, u32 to) {
		f32 v = static_cast<f32>(from) + (static_cast<f32>(to) - static_cast<f32>(from)) * t;
		v = v < 0.f ? 0.f : (v > 255.f ? 255.f : v);
		return static_cast<u32>(v);
	};
	return video::SColor(channel(c.getAlpha(), d.getAlpha()), channel(c.getRed(), d.getRed()),
	                     channel(c.getGreen(), d.getGreen()), channel(c.getBlue(), d.getBlue()));
}
} // namespace gui
} // namespace zaz

#endif
