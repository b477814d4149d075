// swf::render::bogus_bi: the bitmap the player keeps when no renderer is installed.
#ifndef SWF_DISPLAY_BOGUS_BI_H
#define SWF_DISPLAY_BOGUS_BI_H

#include "display/bitmap_info.h"

namespace swf
{
namespace render
{
//! Stands in for a bitmap while no renderer is installed: 0 x 0, no pixels and no texture.
class bogus_bi : public bitmap_info
{
public:
	~bogus_bi() override = default;
};
} // namespace render
} // namespace swf

#endif
