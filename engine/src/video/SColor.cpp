// Colour blending of zaz::video::SColor.
#include "SColor.h"

#include "zazMath.h"

namespace zaz
{
namespace video
{
namespace
{
// Mixes two colours channel by channel, alpha included; d is the share of the colour asked, so 1
// returns that colour and 0 the other.
u32 blendChannel(u32 from, u32 to, f32 weightOfTo)
{
	const f32 v = static_cast<f32>(from) + weightOfTo * (static_cast<f32>(to) - static_cast<f32>(from));
	// The fraction is cut: 100 mixed with 200 at d = 0.25 gives 100 + 0.75 * 100 = 175.
	return static_cast<u32>(core::clamp(v, 0.f, 255.f));
}
} // namespace

SColor SColor::getInterpolated(const SColor& other, f32 d) const
{
	d = core::clamp(d, 0.f, 1.f);
	const f32 w = 1.f - d;
	return SColor(blendChannel(getAlpha(), other.getAlpha(), w), blendChannel(getRed(), other.getRed(), w),
	              blendChannel(getGreen(), other.getGreen(), w), blendChannel(getBlue(), other.getBlue(), w));
}
} // namespace video
} // namespace zaz
