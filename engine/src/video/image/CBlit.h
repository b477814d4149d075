// Clipped rectangle copies, fills and blends between software images, one routine per format pair.
#ifndef ZAZ_C_BLIT_H
#define ZAZ_C_BLIT_H

#include "IImage.h"

namespace zaz
{
namespace video
{
enum eBlitter
{
	BLITTER_INVALID = 0,
	BLITTER_COLOR,
	BLITTER_COLOR_ALPHA,
	BLITTER_TEXTURE,
	BLITTER_TEXTURE_ALPHA_BLEND,
	BLITTER_TEXTURE_ALPHA_COLOR_BLEND
};

//! Blends d towards c by k / 256 on the red-blue pair and on green, in A8R8G8B8; the alpha byte ends 0.
inline u32 blendColor32(u32 d, u32 c, u32 k)
{
	const u32 rb = ((d & 0xFF00FF) + (((c & 0xFF00FF) - (d & 0xFF00FF)) * k >> 8)) & 0xFF00FF;
	const u32 g = ((d & 0xFF00) + (((c & 0xFF00) - (d & 0xFF00)) * k >> 8)) & 0xFF00;
	return rb | g;
}

//! Blends d towards c by k / 32 in A1R5G5B5; the alpha bit ends 0.
inline u16 blendColor16(u32 d, u32 c, u32 k)
{
	const u32 rb = ((d & 0x7C1F) + (((c & 0x7C1F) - (d & 0x7C1F)) * k >> 5)) & 0x7C1F;
	const u32 g = ((d & 0x3E0) + (((c & 0x3E0) - (d & 0x3E0)) * k >> 5)) & 0x3E0;
	return static_cast<u16>(rb | g);
}

//! Draws source (or, for the colour operations, argb) into dest at destPos, clipped to destClipping
//! (else the whole destination) and to both images. sourceClipping selects the part of the source (else
//! all of it). Answers 1 when something was drawn, 0 when no routine exists or nothing is left after
//! clipping.
s32 Blit(eBlitter operation, IImage* dest, const core::rect<s32>* destClipping,
         const core::position2d<s32>* destPos, IImage* source, const core::rect<s32>* sourceClipping, u32 argb);
} // namespace video
} // namespace zaz

#endif
