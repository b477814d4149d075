// The filter engine's pixel arithmetic on byte rasters: copy, clear, the separable Gaussian blur that the
// glyph atlas uses to soften glyphs with a blur margin, the drop-shadow stamp and source-over compositing.
#ifndef SWF_MENU_FILTER_ENGINE_H
#define SWF_MENU_FILTER_ENGINE_H

namespace swf
{
struct filter;

class filter_engine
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

	//! The engine object, null while none exists; text fields draw their filters themselves then.
	static filter_engine* s_instance;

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
};

enum
{
	//! Blur radii are cut to what the weight table holds.
	MAX_BLUR_RADIUS = 127
};

//! The 2 x radius + 1 normalised weights of a Gaussian of sigma radius / 2; radius 1 to MAX_BLUR_RADIUS.
void gaussian_kernel(float* weights, int radius);
} // namespace swf

#endif
