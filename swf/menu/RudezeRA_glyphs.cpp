// Glyphs rendered into the context's atlases ahead of the frames that show them, the font caches emptied,
// and the movies' bitmaps made into textures before they are first drawn.
#include "menu/RudezeRA.h"

#include "base/log.h"
#include "base/utf8.h"
#include "display/bitmap_info.h"
#include "display/rect.h"
#include "player/movie_def_impl.h"
#include "player/player.h"
#include "player/player_context.h"
#include "player/root.h"
#include "text/bitmap_glyph_provider.h"
#include "text/bitmap_glyph_texture_cache.h"
#include "text/edit_text_character.h"
#include "text/face_entity.h"
#include "text/font.h"
#include "text/glyph.h"
#include "text/glyph_provider.h"

#include <cmath>
#include <vector>

namespace
{
//! A blur size as a margin byte: its whole number cut to the low 8 bits, as the text asks for its glyphs when
//! it draws them (a glow of 300 is kept with the margin 44). Blurs read from a movie lie within 16 bits.
uint8_t marginByte(float size)
{
	if (!(std::fabs(size) < 65536.0f))
		return 0;
	return uint8_t(int(size));
}

swf::glyph_texture_cache::filter_info marginOf(const swf::filter* filter)
{
	swf::glyph_texture_cache::filter_info margin;
	if (filter == nullptr)
		return margin;
	if (filter->m_id == swf::filter::GLOW)
		margin.m_glow = marginByte(filter->blur_x > filter->blur_y ? filter->blur_x : filter->blur_y);
	else if (filter->m_id == swf::filter::DROP_SHADOW || filter->m_id == swf::filter::BLUR)
	{
		margin.m_blur_x = marginByte(filter->blur_x);
		margin.m_blur_y = marginByte(filter->blur_y);
	}
	return margin;
}

swf::player_context* orDefault(swf::player_context* context)
{
	return context != nullptr ? context : RudezeRA::s_default_context;
}
} // namespace

int RudezeRA::PreloadGlyphs(const unsigned short* codes, int count, const char* fontName, int size, bool bold,
                            bool italic, const swf::filter* filter)
{
	if (codes == nullptr || count <= 0 || fontName == nullptr || player == nullptr)
		return 0;
	swf::smart_ptr<swf::font> temporary = new swf::font(player.get_ptr());
	temporary->m_name = fontName;
	temporary->m_is_bold = bold;
	temporary->m_is_italic = italic;
	swf::player_context* playerContext = player->get_context();
	swf::glyph_provider* device = playerContext != nullptr ? playerContext->get_glyph_provider() : nullptr;
	swf::glyph_texture_cache* deviceAtlas = device != nullptr ? device->get_texture_cache() : nullptr;
	swf::bitmap_glyph_provider* bitmaps = playerContext != nullptr ? playerContext->get_bitmap_glyph_provider() : nullptr;
	swf::bitmap_glyph_texture_cache* bitmapAtlas = bitmaps != nullptr ? bitmaps->get_texture_cache() : nullptr;
	const swf::glyph_texture_cache::filter_info margin = marginOf(filter);
	for (int i = 0; i < count; ++i)
	{
		swf::glyph g;
		if (!temporary->get_glyph(&g, codes[i], size))
			continue;
		swf::rect region;
		// Asking for the region renders the glyph into the atlas when it is not there yet.
		if (deviceAtlas != nullptr && g.m_bitmap_info != nullptr && g.m_bitmap_info == deviceAtlas->get_bitmap_info())
			deviceAtlas->get_glyph_region(codes[i], static_cast<swf::face_entity*>(g.m_fontlib.get_ptr()), size, margin,
			                              region);
		else if (bitmapAtlas != nullptr && g.m_fontlib.get_ptr() != nullptr)
			bitmapAtlas->get_glyph_region(codes[i], static_cast<swf::bitmap_font_entity*>(g.m_fontlib.get_ptr()), size,
			                              region);
	}
	return count;
}

int RudezeRA::PreloadGlyphs(const char* text, const char* fontName, int size, bool bold, bool italic,
                            const swf::filter* filter)
{
	if (text == nullptr)
		return 0;
	std::vector<unsigned short> codes;
	const char* at = text;
	while (uint32_t code = swf::decode_next_unicode_character(&at))
		codes.push_back(static_cast<unsigned short>(code));
	if (codes.empty())
		return 0;
	return PreloadGlyphs(codes.data(), int(codes.size()), fontName, size, bold, italic, filter);
}

bool RudezeRA::PreloadGlyphs(swf::character* ch)
{
	if (ch == nullptr)
		ch = GetFlashRoot();
	if (ch == nullptr)
		return true;
	// The preloads below refill the collected list: work on a copy.
	FindCharacters(ch, nullptr, 0);
	std::vector<swf::character*> fields;
	for (int i = 0; i < collected.size(); ++i)
		if (collected[i]->is(swf::EDIT_TEXT_CHARACTER))
			fields.push_back(collected[i]);
	for (swf::character* ch : fields)
	{
		swf::edit_text_character* field = static_cast<swf::edit_text_character*>(ch);
		if (field->m_font == nullptr)
			continue;
		// Intended: wrong result: a field is laid out again before its glyphs are preloaded, as after the fonts were cleared its glyphs named faces that are gone and a text that never changed was not drawn.
		field->format_text(field->get_def()->m_html);
		const char* text = field->get_text().c_str();
		const char* name = field->m_font->m_name.c_str();
		const int size = int(field->m_text_height * 0.05f);
		const swf::array<swf::filter>& filters = field->m_effect->m_filters;
		for (int f = 0; f < filters.size(); ++f)
			PreloadGlyphs(text, name, size, field->m_font->m_is_bold, field->m_font->m_is_italic, &filters[f]);
		PreloadGlyphs(text, name, size, field->m_font->m_is_bold, field->m_font->m_is_italic, nullptr);
	}
	return true;
}

void RudezeRA::ClearFieldTexts()
{
	swf::character* movie = GetFlashRoot();
	if (movie == nullptr)
		return;
	FindCharacters(movie, nullptr, 0);
	// Intended: lost data: only the fields are emptied, as emptying them through their bound variables lost values the movie's scripts keep (a volume, a label); the field takes the value again at its next advance.
	for (int i = 0; i < collected.size(); ++i)
		if (collected[i]->is(swf::EDIT_TEXT_CHARACTER))
			static_cast<swf::edit_text_character*>(collected[i])->set_text("", false);
}

void RudezeRA::ClearFonts(swf::player_context* context)
{
	context = orDefault(context);
	if (context == nullptr)
		return;
	if (swf::glyph_provider* device = context->get_glyph_provider())
		device->clear_fonts();
	if (swf::bitmap_glyph_provider* bitmaps = context->get_bitmap_glyph_provider())
		bitmaps->clear_fonts();
	const swf::array<swf::player*>& players = context->get_players();
	for (int i = 0; i < players.size(); ++i)
		if (RudezeRA* owner = static_cast<RudezeRA*>(players[i]->get_host_object()))
			owner->ClearFieldTexts();
}

void RudezeRA::ClearGlyphTextureCaches(swf::player_context* context)
{
	context = orDefault(context);
	if (context == nullptr)
		return;
	swf::glyph_provider* device = context->get_glyph_provider();
	if (device != nullptr && device->get_texture_cache() != nullptr)
		device->get_texture_cache()->reset();
	swf::bitmap_glyph_provider* bitmaps = context->get_bitmap_glyph_provider();
	if (bitmaps != nullptr && bitmaps->get_texture_cache() != nullptr)
		bitmaps->get_texture_cache()->reset();
}

void RudezeRA::InitializeGlyphTextureCache(int, int)
{
	swf::log_msg("RudezeRA::InitializeGlyphTextureCache(int width, int height) deprecated. Use "
	             "RudezeRA::Initialize(InitializationParameters& parameters) instead.\n");
}

void RudezeRA::ForceTexturesToVRAM(bool draw, swf::player_context* context)
{
	context = orDefault(context);
	if (context == nullptr)
		return;
	const swf::array<swf::player*>& players = context->get_players();
	for (int i = 0; i < players.size(); ++i)
	{
		swf::root* r = players[i]->get_root();
		swf::movie_def_impl* definition = r != nullptr ? r->get_movie_definition() : nullptr;
		if (definition == nullptr)
			continue;
		if (draw)
			r->begin_display();
		for (int b = 0; b < definition->get_bitmap_info_count(); ++b)
		{
			swf::bitmap_info* bitmap = definition->get_bitmap_info(b);
			if (bitmap == nullptr)
				continue;
			bitmap->layout();
			if (draw)
			{
				// Drawn over nothing: the driver uploads the texture before the movie first shows it.
				swf::rect nothing;
				swf::rect uv;
				uv.m_x_min = uv.m_y_min = 0.0f;
				uv.m_x_max = uv.m_y_max = 1.0f;
				swf::render::draw_bitmap(swf::matrix(), bitmap, nothing, uv, swf::rgba(255, 255, 255, 255));
			}
		}
		if (draw)
			r->end_display();
	}
}
