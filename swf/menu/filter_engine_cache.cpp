// The filter engine's snapshot cache: filtered clips rendered alone off screen, read back and kept in an
// atlas, then drawn from it as one quad.
#include "menu/filter_engine.h"

#include "base/log.h"
#include "base/smart_ptr.h"
#include "display/character.h"
#include "display/cxform.h"
#include "display/effect.h"
#include "display/matrix.h"
#include "display/render_handler.h"
#include "display/sprite_instance.h"
#include "player/player.h"
#include "player/root.h"

#include <cmath>
#include <cstring>

namespace swf
{
namespace
{
//! Entry i = floor(sqrt(255 i)): the alpha drawn, from the alpha that drawing it over transparent black left.
struct sqrt_table_type
{
	unsigned char values[256];
	sqrt_table_type()
	{
		for (int i = 0; i < 256; ++i)
			values[i] = static_cast<unsigned char>(std::floor(std::sqrt(255.0 * i)));
	}
};
const sqrt_table_type sqrt_table;

const float k_pixels_per_twip = 0.05f;

int pixels_of(float twips)
{
	return int(twips * k_pixels_per_twip);
}

} // namespace

void create_filter_engine()
{
	if (filter_engine::s_instance == nullptr)
		filter_engine::s_instance = new filter_engine();
}

void close_filter_engine()
{
	delete filter_engine::s_instance;
	filter_engine::s_instance = nullptr;
}

filter_engine::filter_engine() : texture_cache(ATLAS_SIZE, ATLAS_SIZE, 4, false)
{
	get_bitmap_info()->layout();
}

filter_engine::~filter_engine() = default;

void filter_engine::collect_filtered_characters(character* ch)
{
	if (ch == nullptr || !ch->get_visible() || ch->get_world_cxform().m_[3][0] == 0.0f)
		return;
	// Only clips draw from the cache; a text field draws its own filters.
	if (!ch->is(SPRITE_INSTANCE))
		return;
	if (ch->m_effect->m_filters.size() > 0)
		m_characters.push_back(ch);
	display_list& children = static_cast<sprite_instance*>(ch)->get_display_list();
	for (int i = 0; i < children.size(); ++i)
		collect_filtered_characters(children.get_character(i));
}

void filter_engine::read_frame_buffer(int x, int y, int width, int height)
{
	const int bytes = width * height * 4;
	if (m_buffer.size() < bytes)
		m_buffer.resize(bytes);
	std::memset(m_buffer.data(), 0, size_t(bytes));
	if (render_handler* renderer = get_render_handler())
		renderer->read_frame_buffer(x, y, width, height, m_buffer.data());
	for (unsigned char* p = m_buffer.data(); p < m_buffer.data() + bytes; p += 4)
	{
		const unsigned char r = p[0];
		p[0] = p[2];
		p[2] = r;
		const int a = p[3];
		if (a == 0 || a == 255)
			continue;
		const float f = 255.0f / float(sqrt_table.values[a]);
		for (int b = 0; b < 4; ++b)
		{
			const float v = float(p[b]) * f;
			p[b] = static_cast<unsigned char>(v > 255.0f ? 255u : unsigned(v));
		}
	}
}

bool filter_engine::enter(character* ch, filter_cache_infos& info)
{
	// Intended: wrong result: the snapshot is taken in the clip's own coordinates and drawn under its world matrix, as one taken under its matrix and drawn under it again is placed and scaled twice.
	// The clip's own bound: its matrix is applied when the snapshot is drawn.
	const matrix* placed = ch->m_matrix;
	ch->m_matrix = &matrix::identity;
	rect b;
	ch->get_bound(&b);
	ch->m_matrix = placed;
	if (!(b.width() > 0.0f && b.height() > 0.0f) || !std::isfinite(b.width()) || !std::isfinite(b.height()))
		return false;
	const int width = pixels_of(b.width());
	const int height = pixels_of(b.height());
	if (width < 1 || height < 1 || width > ATLAS_SIZE || height > ATLAS_SIZE)
		return false;
	// Whole pixels, so that the snapshot's rectangle and its place in the atlas agree.
	b.m_x_max = b.m_x_min + float(width) * 20.0f;
	b.m_y_max = b.m_y_min + float(height) * 20.0f;

	// A snapshot of the same size takes its old place.
	const bool same_size = info.region != nullptr && pixels_of(info.bound.width()) == width &&
	                       pixels_of(info.bound.height()) == height;
	info.character_ref = ch;
	info.bound = b;
	info.dirty = true;
	if (!same_size)
	{
		int region_width = width;
		int region_height = height;
		get_region_size_requirement(region_width, region_height);
		info.region = find_available_region(region_width, region_height);
	}
	return true;
}

void filter_engine::reallocate_regions()
{
	reset();
	// The clips shown this frame first, then those hidden now.
	array<character*> keys;
	for (int i = 0; i < m_characters.size(); ++i)
		if (m_cache.get_value_pointer(m_characters[i]) != nullptr)
			keys.push_back(m_characters[i]);
	const int shown = keys.size();
	for (const auto& entry : m_cache)
	{
		bool listed = false;
		for (int i = 0; i < shown && !listed; ++i)
			listed = keys[i] == entry.first;
		if (!listed)
			keys.push_back(entry.first);
	}
	for (int i = 0; i < keys.size(); ++i)
	{
		filter_cache_infos* info = m_cache.get_value_pointer(keys[i]);
		int width = pixels_of(info->bound.width());
		int height = pixels_of(info->bound.height());
		get_region_size_requirement(width, height);
		info->region = find_available_region(width, height);
		info->dirty = true;
		if (info->region != nullptr)
			continue;
		log_error("filter texture cache allocation failed\n");
	}
}

// Intended: crash: the entry of a clip that is gone is dropped, as kept it was rendered after an atlas reset through a pointer to a destroyed clip.
void filter_engine::drop_dead_entries()
{
	array<character*> dead;
	for (const auto& entry : m_cache)
		if (entry.second.character_ref.get_ptr() != entry.first)
			dead.push_back(entry.first);
	for (int i = 0; i < dead.size(); ++i)
		m_cache.erase(dead[i]);
}

void filter_engine::run(root* r)
{
	render_handler* renderer = get_render_handler();
	if (r == nullptr || r->get_root_movie() == nullptr || renderer == nullptr)
		return;
	drop_dead_entries();
	m_characters.resize(0);
	collect_filtered_characters(r->get_root_movie());
	bool failed = false;
	for (int i = 0; i < m_characters.size(); ++i)
	{
		character* ch = m_characters[i];
		filter_cache_infos* known = m_cache.get_value_pointer(ch);
		// A clean snapshot stands, whatever changes in the clip, until an atlas reset makes it dirty again.
		if (known != nullptr && !known->dirty)
			continue;
		filter_cache_infos info = known != nullptr ? *known : filter_cache_infos();
		if (!enter(ch, info))
		{
			m_cache.erase(ch); // drawn as it is
			continue;
		}
		failed = failed || info.region == nullptr;
		m_cache.set(ch, info);
	}
	if (failed)
		reallocate_regions();

	array<character*> pending;
	for (const auto& entry : m_cache)
		if (entry.second.dirty && entry.second.region != nullptr)
			pending.push_back(entry.first);
	if (pending.size() == 0)
		return;
	// Intended: wrong result: snapshots are drawn off screen, as drawn into the frame buffer they would wipe out the game's 3D scene drawn before the menus.
	if (!renderer->begin_offscreen(ATLAS_SIZE, ATLAS_SIZE))
	{
		if (!m_offscreen_missing_logged)
			log_error("filter engine: the renderer has no off-screen buffer; filtered clips are drawn without "
			          "their filters\n");
		m_offscreen_missing_logged = true;
		return;
	}
	// Outside the root's display, text fields are drawn in place: into the snapshot, whatever the root's
	// text buffering. The renderer commits the glyphs they write into this movie's atlases before it draws
	// them only when it knows whose atlases they are, as during the root's display.
	player* owner = r->get_player();
	render::set_context(owner != nullptr ? owner->get_context() : nullptr);
	for (int i = 0; i < pending.size(); ++i)
		take_snapshot(*m_cache.get_value_pointer(pending[i]));
	renderer->end_offscreen();
	render::set_context(nullptr);
}

void filter_engine::take_snapshot(filter_cache_infos& info)
{
	smart_ptr<character> ch = info.character_ref.get_ptr();
	render_handler* renderer = get_render_handler();
	const int width = pixels_of(info.bound.width());
	const int height = pixels_of(info.bound.height());
	renderer->clear_frame_buffer();

	// Alone, in its own coordinates and colours: its place and colour come when the snapshot is drawn.
	const weak_ptr<character> parent = ch->m_parent;
	const matrix* placed = ch->m_matrix;
	const cxform* coloured = ch->m_cxform;
	ch->m_parent = nullptr;
	ch->m_matrix = &matrix::identity;
	ch->m_cxform = &cxform::identity;
	ch->m_world_matrix_changed = ch->m_world_cxform_changed = true;
	m_current = ch.get_ptr();
	// The bound fills the viewport upside down, so that the rows read back bottom-up come top row first.
	renderer->begin_display(rgba(255, 255, 255, 255), 0, 0, width, height, info.bound.m_x_min, info.bound.m_x_max,
	                        info.bound.m_y_max, info.bound.m_y_min);
	ch->display();
	renderer->end_display();
	m_current = nullptr;
	ch->m_parent = parent;
	ch->m_matrix = placed;
	ch->m_cxform = coloured;
	ch->m_world_matrix_changed = ch->m_world_cxform_changed = true;

	read_frame_buffer(0, 0, width, height);
	copy_into_atlas(info, width, height);
	info.dirty = false;
}

void filter_engine::copy_into_atlas(const filter_cache_infos& info, int width, int height)
{
	bitmap_info* atlas = get_bitmap_info();
	unsigned char* pixels = atlas->lock();
	if (pixels == nullptr)
		return;
	rect place;
	get_region_bounds(info.region, place);
	const size_t pitch = size_t(atlas->get_width()) * 4;
	unsigned char* first = pixels + size_t(place.m_y_min) * pitch + size_t(place.m_x_min) * 4;
	// The whole region is cleared: the texture's filtering may reach past the picture's edge.
	for (int y = 0; y < int(place.height()); ++y)
		std::memset(first + size_t(y) * pitch, 0, size_t(place.width()) * 4);
	for (int y = 0; y < height; ++y)
		std::memcpy(first + size_t(y) * pitch, m_buffer.data() + size_t(y) * size_t(width) * 4, size_t(width) * 4);
	atlas->unlock();
}

bool filter_engine::display_cached(character* ch)
{
	if (ch == nullptr || ch == m_current)
		return false;
	const filter_cache_infos* info = m_cache.get_value_pointer(ch);
	// Intended: wrong result: a snapshot not yet taken is not drawn, as a clip's snapshot taken before that of a clip inside it would show an empty region in its place.
	if (info == nullptr || info->character_ref.get_ptr() != ch || info->region == nullptr || info->dirty)
		return false;
	rect place;
	get_region_bounds(info->region, place);
	const float size = float(get_bitmap_info()->get_width());
	rect uv;
	uv.m_x_min = place.m_x_min / size;
	uv.m_x_max = (place.m_x_min + float(pixels_of(info->bound.width()))) / size;
	uv.m_y_min = place.m_y_min / size;
	uv.m_y_max = (place.m_y_min + float(pixels_of(info->bound.height()))) / size;
	const rgba colour = ch->get_world_cxform().transform(rgba(255, 255, 255, 255));
	render::draw_bitmap(ch->get_world_matrix(), get_bitmap_info(), info->bound, uv, colour);
	return true;
}
} // namespace swf
