// Raster copy, clear, the two blur passes, the shadow stamp and compositing.
#include "menu/filter_engine.h"

#include "display/effect.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace swf
{
filter_engine* filter_engine::s_instance = nullptr;

namespace
{
//! The radius of a blur size: its integer part, cut to the table. A size whose double is below 1 (or
//! not a number) has no pass, which also keeps a zero radius out of the weights.
int blur_radius(float size)
{
	// Written as a negated comparison so that a NaN also fails it. A size of 0.4 has no pass, 0.5
	// gets radius 1 and 7.9 gets 7.
	if (!(size * 2.0f >= 1.0f))
		return 0;
	// The limit is tested before the cast, so a size too large for an int is never converted.
	const int r = size >= float(MAX_BLUR_RADIUS) ? int(MAX_BLUR_RADIUS) : int(size);
	return r < 1 ? 1 : r;
}

unsigned char* pixel_at(const filter_engine::raster& r, int row, int column)
{
	return r.pixels + (r.y + row) * r.pitch + r.x + column * r.bpp;
}

//! One pass along a line of count pixels, step bytes apart in both rasters.
void blur_line(const unsigned char* in, int in_step, unsigned char* out, int out_step, int count, int bpp,
               const float* weights, int radius)
{
	// The two rasters must not overlap, as pixels already passed are read again for later sums.
	// Taps beyond the ends are left out and the weights not rescaled, so edges fade: at radius 1
	// (weights about 0.107, 0.787, 0.107) the first pixel of a solid 255 line becomes 227.
	for (int c = 0; c < count; ++c)
	{
		const int first = -radius > -c ? -radius : -c;
		const int last = radius < count - 1 - c ? radius : count - 1 - c;
		float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
		for (int k = first; k <= last; ++k)
		{
			const unsigned char* tap = in + (c + k) * in_step;
			const float w = weights[k + radius];
			if (bpp == 1)
				sums[0] += w * tap[0];
			else
			{
				// Colour is weighted by the tap's alpha, so a fully transparent neighbour adds
				// none of its colour to the sum.
				const float a = tap[3];
				for (int channel = 0; channel < 3; ++channel)
					sums[channel] += w * a / 255.0f * tap[channel];
				sums[3] += w * a;
			}
		}
		unsigned char* target = out + c * out_step;
		for (int channel = 0; channel < bpp; ++channel)
			target[channel] = static_cast<unsigned char>(unsigned(sums[bpp == 1 ? 0 : channel]));
	}
}
} // namespace

void gaussian_kernel(float* weights, int radius)
{
	// The kernel stops at two sigma, so the raw weights do not add up to one; the division at the
	// end makes them do so and keeps a flat area's brightness.
	const float sigma = float(radius) * 0.5f;
	float sum = 0.0f;
	for (int x = radius; x >= -radius; --x)
	{
		const float w = (0.3989423f / sigma) * float(std::exp(-double(x * x) / (2.0 * double(sigma) * double(sigma))));
		weights[x + radius] = w;
		sum += w;
	}
	for (int i = 0; i < 2 * radius + 1; ++i)
		weights[i] /= sum;
}

void filter_engine::apply_blur_h(params& p)
{
	const int r = blur_radius(p.m_filter->blur_x);
	if (r == 0 || p.src.height <= 0)
		return;
	float weights[2 * MAX_BLUR_RADIUS + 1];
	gaussian_kernel(weights, r);
	for (int row = 0; row < p.src.height; ++row)
		blur_line(pixel_at(p.src, row, 0), p.src.bpp, pixel_at(p.dst, row, 0), p.dst.bpp, p.src.width, p.src.bpp,
		          weights, r);
}

void filter_engine::apply_blur_v(params& p)
{
	const int r = blur_radius(p.m_filter->blur_y);
	if (r == 0 || p.src.width <= 0)
		return;
	float weights[2 * MAX_BLUR_RADIUS + 1];
	gaussian_kernel(weights, r);
	for (int column = 0; column < p.src.width; ++column)
		blur_line(pixel_at(p.src, 0, column), p.src.pitch, pixel_at(p.dst, 0, column), p.dst.pitch, p.src.height,
		          p.src.bpp, weights, r);
}

// Both rasters serve as working space for a blur, so the source's pixels may be overwritten, and
// the caller must read the result through p.dst, not through the buffer it passed as destination.
void filter_engine::apply(params& p)
{
	switch (p.m_filter->m_id)
	{
	case filter::BLUR:
		if (p.m_filter->blur_x > 0.0f)
		{
			apply_blur_h(p);
			std::swap(p.src, p.dst);
		}
		if (p.m_filter->blur_y > 0.0f)
		{
			apply_blur_v(p);
			std::swap(p.src, p.dst);
		}
		// Each pass leaves its result in src after its swap; this one moves it to dst. When both
		// sizes are zero it is the only swap, and dst becomes the untouched source.
		std::swap(p.src, p.dst);
		break;
	case filter::GLOW:
		std::swap(p.src, p.dst);
		clear(p.dst);
		break;
	case filter::DROP_SHADOW:
		// Only the pixels are copied here; the coloured stamp is the separate apply_shadow.
		copy(p.src, p.dst);
		break;
	default:
		break;
	}
}

void filter_engine::copy(const raster& src, const raster& dst)
{
	for (int row = 0; row < src.height; ++row)
		std::memcpy(dst.pixels + (dst.y + row) * dst.pitch + dst.x, src.pixels + (src.y + row) * src.pitch + src.x,
		            size_t(src.width) * size_t(src.bpp));
}

void filter_engine::prepare(params& p)
{
	const filter& f = *p.m_filter;
	p.dst.x = p.dst.y = 0;
	p.dst.width = p.src.width;
	p.dst.height = p.src.height;
	if (f.m_id == filter::DROP_SHADOW)
	{
		// The room for the offset is rounded half up: half a pixel is added before truncating toward zero.
		const int dx = int(0.5 + double(f.distance) * std::cos(double(f.angle)));
		const int dy = int(0.5 + double(f.distance) * std::sin(double(f.angle)));
		p.dst.x = dx;
		p.dst.y = dy;
		// An offset to the left or upwards needs as much room as one to the right or downwards,
		// hence the absolute value.
		p.dst.width += dx < 0 ? -dx : dx;
		p.dst.height += dy < 0 ? -dy : dy;
	}
	else if (f.m_id == filter::GLOW)
	{
		p.dst.width += 2;
		p.dst.height += 2;
	}
	// For a drop shadow at distance 4 and 45 degrees with both blurs 4, the offset 2.83 rounds to
	// 3: a source 10 wide gets a width of 10 + 3 + 4 = 17 and x = 3 - 2 = 1.
	p.dst.width += int(f.blur_x + 0.5f);
	p.dst.height += int(f.blur_y + 0.5f);
	p.dst.x -= int(f.blur_x * 0.5f);
	p.dst.y -= int(f.blur_y * 0.5f);
}

void filter_engine::apply_shadow(params& p)
{
	const filter& f = *p.m_filter;
	// The stamp's offset is truncated toward zero.
	const int dx = int(double(f.distance) * std::cos(double(f.angle)));
	// An offset of 2.83 becomes 2 here, where prepare reserves 3.
	const int dy = int(double(f.distance) * std::sin(double(f.angle)));
	const rgba& colour = f.drop_shadow_color;
	for (int row = 0; row < p.src.height; ++row)
	{
		const unsigned char* in = p.src.pixels + (p.src.y + row) * p.src.pitch + p.src.x;
		// Nothing is clipped, so the destination must have room for the source moved by dx and dy.
		// Since x counts bytes, dx is multiplied by the four bytes of a pixel.
		unsigned char* out = p.dst.pixels + (p.dst.y + dy + row) * p.dst.pitch + p.dst.x + 4 * dx;
		for (int column = 0; column < p.src.width; ++column, in += 4, out += 4)
		{
			const int a = in[3];
			if (a == 0)
				continue;
			out[0] = colour.m_r; // the filter colours are kept blue first
			out[1] = colour.m_g;
			out[2] = colour.m_b;
			out[3] = static_cast<unsigned char>(colour.m_a * a / 255);
		}
	}
	if (f.mode & 0x20)
		blend(p.src, p.dst);
}

void filter_engine::blend(const raster& src, const raster& dst)
{
	for (int row = 0; row < src.height; ++row)
	{
		const unsigned char* in = src.pixels + row * src.width * 4;
		unsigned char* out = dst.pixels + row * dst.pitch;
		for (int column = 0; column < src.width; ++column, in += 4, out += 4)
		{
			const int a = in[3];
			if (a == 0)
				continue;
			for (int b = 0; b < 4; ++b)
			{
				// The source's colours are taken as already multiplied by its alpha. With a = 128,
				// in = 100 and out = 200 the result is 100 + 200 * 127 / 255 = 199; the cut to 255
				// keeps brighter sums from wrapping round.
				const int v = in[b] + out[b] * (255 - a) / 255;
				out[b] = static_cast<unsigned char>(v > 255 ? 255 : v);
			}
		}
	}
}

void filter_engine::clear(const raster& r)
{
	// Whole rows are zeroed from the start of the buffer, whatever x, y and width say. The tests
	// keep a negative size from becoming a huge unsigned count.
	if (r.pixels != nullptr && r.height > 0 && r.pitch > 0)
		std::memset(r.pixels, 0, size_t(r.height) * size_t(r.pitch));
}
} // namespace swf
