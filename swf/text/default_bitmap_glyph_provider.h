// The bitmap-font provider the menu layer makes: its fonts are ".fnt" files.
#ifndef SWF_TEXT_DEFAULT_BITMAP_GLYPH_PROVIDER_H
#define SWF_TEXT_DEFAULT_BITMAP_GLYPH_PROVIDER_H

#include "text/bitmap_glyph_provider.h"

namespace swf
{
class default_bitmap_glyph_provider : public bitmap_glyph_provider
{
public:
	using bitmap_glyph_provider::bitmap_glyph_provider;

protected:
	bitmap_font_entity* get_font_entity_impl(const rt_string& path) override;
};
} // namespace swf

#endif
