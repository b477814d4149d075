// The filter engine: pixel arithmetic on byte rasters (copy, clear, the separable Gaussian blur that the
// glyph atlas uses to soften glyphs with a blur margin, the drop-shadow stamp, source-over compositing), and
// the snapshot cache that draws filtered clips from a texture atlas.
#ifndef SWF_MENU_FILTER_ENGINE_H
#define SWF_MENU_FILTER_ENGINE_H

#include "base/array.h"
#include "base/hash.h"
#include "base/weak_ptr.h"
#include "display/rect.h"
#include "text/texture_cache.h"

#include <cstdint>

namespace swf
{
class character;
struct filter;
class root;

//! One cached clip: where its snapshot lies in the atlas.
struct filter_cache_infos
{
	weak_ptr<character> character_ref; // an entry whose clip is gone is dropped
	rect bound; // the clip's own bound (its matrix left out), twips
	texture_cache::region* region = nullptr; // null when none could be found
	bool dirty = true;
};

//! The snapshot cache exists between create_filter_engine and close_filter_engine, made after a renderer is
//! installed. Once a frame, before the movie is displayed (RudezeRA::PreRender), run renders each visible clip
//! that has filters alone into the renderer's off-screen buffer, reads it back and keeps the picture in a
//! 256 x 256 atlas; the clip's display then draws that picture as one quad (display_cached). The snapshot is
//! the clip as drawn: the filters' arithmetic is not applied to it. A snapshot once taken stands until the
//! atlas is reset. Clips too large for the atlas, or drawn with a renderer that has no off-screen buffer,
//! are drawn live.
class filter_engine : public texture_cache
{
public:
	//! A window on a byte buffer: x is the byte offset of the first pixel in a row, y its row.
	struct raster
	{
		unsigned char* pixels = nullptr;
		int x = 0;
		int y = 0;
		int width = 0;
		int height = 0;
		int pitch = 0;
		int bpp = 1; // 1 alpha, 4 blue, green, red, alpha
	};

	struct params
	{
		const filter* m_filter = nullptr;
		raster src;
		raster dst;
	};

	//! The engine object, null while none exists.
	static filter_engine* s_instance;

	enum
	{
		ATLAS_SIZE = 256
	};

	filter_engine();
	~filter_engine();

	//! Brings the snapshots of the root's visible filtered clips up to date; draws in the renderer's
	//! off-screen buffer only.
	void run(root* r);
	//! Draws the clip from its snapshot with its world matrix and colour; false when it has none ready,
	//! and while its snapshot is being taken.
	bool display_cached(character* ch);
	//! The filtered clips under ch, depth first, in display order; hidden and transparent subtrees skipped.
	void collect_filtered_characters(character* ch);
	//! Reads width x height pixels from the renderer into m_buffer as blue, green, red, alpha, rows as
	//! OpenGL gives them, undoing the blending over transparent black.
	void read_frame_buffer(int x, int y, int width, int height);
	const unsigned char* buffer() const { return m_buffer.data(); }
	int get_cached_count() const { return m_cache.size(); }
	//! Applies the filter from src to dst; on return dst describes the raster that holds the result.
	static void apply(params& p);
	//! One horizontal (blur_x) or vertical (blur_y) pass from src into dst.
	static void apply_blur_h(params& p);
	static void apply_blur_v(params& p);
	//! src.height rows of src.width pixels from src to dst, each at its own position and pitch.
	static void copy(const raster& src, const raster& dst);
	static void clear(const raster& r);
	//! The destination geometry a filter needs around src: the shadow's offset, a glow's border and the
	//! blur's spread.
	static void prepare(params& p);
	//! Four-byte rasters: stamps the shadow colour, offset by the filter's distance and angle, under every
	//! pixel of src with alpha, scaled by that alpha; with composite source (bit 0x20 of mode), src is then
	//! laid over it.
	static void apply_shadow(params& p);
	//! Four-byte source-over compositing of src.height rows of src.width pixels onto dst.
	static void blend(const raster& src, const raster& dst);

private:
	bool enter(character* ch, filter_cache_infos& info);
	void reallocate_regions();
	void take_snapshot(filter_cache_infos& info);
	void copy_into_atlas(const filter_cache_infos& info, int width, int height);
	void drop_dead_entries();

	array<character*> m_characters;
	array<unsigned char> m_buffer;
	hash<character*, filter_cache_infos> m_cache;
	character* m_current = nullptr;
	bool m_offscreen_missing_logged = false;
};

//! Makes the engine when none exists; a renderer must be installed.
void create_filter_engine();
void close_filter_engine();

enum
{
	//! Blur radii are cut to what the weight table holds.
	MAX_BLUR_RADIUS = 127
};

//! The 2 x radius + 1 normalised weights of a Gaussian of sigma radius / 2; radius 1 to MAX_BLUR_RADIUS.
void gaussian_kernel(float* weights, int radius);
} // namespace swf

#endif
