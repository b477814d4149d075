// swf::render::bogus_bi: the bitmap the player keeps when no renderer is installed.
#ifndef SWF_DISPLAY_BOGUS_BI_H
#define SWF_DISPLAY_BOGUS_BI_H

#include "display/bitmap_info.h"

namespace swf
{
namespace render
{
// Intended: the stand-in keeps the size the movie gave instead of 0 x 0, so layout without a renderer measures bitmaps as drawn.
//! The size the movie gave, no pixels and no texture: layout still measures it, nothing draws it.
class bogus_bi : public bitmap_info
{
public:
	using bitmap_info::bitmap_info;
	~bogus_bi() override = default;
};
} // namespace render
} // namespace swf

#endif
