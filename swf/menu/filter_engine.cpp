// Raster copy, clear, the two blur passes, the shadow stamp and compositing, and the filters of a snapshot.
#include "menu/filter_engine.h"

#include "display/effect.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace swf
{
filter_engine* filter_engine::s_instance = nullptr;

namespace
{
//! The radius of a blur size: its integer part, cut to the table. A size whose double is below 1 (or
//! not a number) has no pass, which also keeps a zero radius out of the weights.
int blur_radius(float size)
{
	if (!(size * 2.0f >= 1.0f))
		return 0;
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

//! A snapshot's shadow offset in whole pixels, rounded to the nearest: the room made for the shadow and the
//! place it is stamped at must agree, also for offsets up or left and for angles whose sine or cosine lands
//! a hair below a whole number.
void snapshot_shadow_offset(const filter& f, int* dx, int* dy)
{
	*dx = int(std::lround(double(f.distance) * std::cos(double(f.angle))));
	*dy = int(std::lround(double(f.distance) * std::sin(double(f.angle))));
}
} // namespace

void gaussian_kernel(float* weights, int radius)
{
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
		std::swap(p.src, p.dst);
		break;
	case filter::GLOW:
		std::swap(p.src, p.dst);
		clear(p.dst);
		break;
	case filter::DROP_SHADOW:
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
		p.dst.width += dx < 0 ? -dx : dx;
		p.dst.height += dy < 0 ? -dy : dy;
	}
	else if (f.m_id == filter::GLOW)
	{
		p.dst.width += 2;
		p.dst.height += 2;
	}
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
	const int dy = int(double(f.distance) * std::sin(double(f.angle)));
	const rgba& colour = f.drop_shadow_color;
	for (int row = 0; row < p.src.height; ++row)
	{
		const unsigned char* in = p.src.pixels + (p.src.y + row) * p.src.pitch + p.src.x;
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
				const int v = in[b] + out[b] * (255 - a) / 255;
				out[b] = static_cast<unsigned char>(v > 255 ? 255 : v);
			}
		}
	}
}

namespace
{
//! Flash's strength: the integer in the 5-bit field and the fraction in the first strength byte.
float strength_of(const filter& f)
{
	const float s = f.strength + float(unsigned(int(f.sub_strength)) & 0xFFu) / 256.0f;
	return s > 0.0f ? s : 0.0f;
}

//! Back from colours multiplied by alpha, as the four-byte blur leaves them.
void unmultiply(const filter_engine::raster& r)
{
	for (int y = 0; y < r.height; ++y)
		for (int x = 0; x < r.width; ++x)
		{
			unsigned char* p = pixel_at(r, y, x);
			if (p[3] == 0)
				continue;
			for (int b = 0; b < 3; ++b)
			{
				const int v = p[b] * 255 / p[3];
				p[b] = static_cast<unsigned char>(v > 255 ? 255 : v);
			}
		}
}

//! Blurs the four-byte picture in place by the filter's sizes, colours kept unmultiplied: each pass
//! multiplies the colours by alpha, so each is undone before the next.
void blur_in_place(const filter_engine::raster& picture, float blur_x, float blur_y)
{
	std::vector<unsigned char> scratch;
	for (int pass = 0; pass < 2; ++pass)
	{
		filter blur;
		blur.m_id = filter::BLUR;
		(pass == 0 ? blur.blur_x : blur.blur_y) = pass == 0 ? blur_x : blur_y;
		if (blur_radius(pass == 0 ? blur_x : blur_y) == 0)
			continue;
		scratch.assign(size_t(picture.height) * size_t(picture.pitch), 0);
		filter_engine::params p;
		p.m_filter = &blur;
		p.src = picture;
		p.dst = picture;
		p.dst.pixels = scratch.data();
		filter_engine::apply(p);
		if (p.dst.pixels != picture.pixels)
			filter_engine::copy(p.dst, picture);
		unmultiply(picture);
	}
}

//! Unmultiplied source-over: the pixel s laid over d.
void over(const unsigned char* s, unsigned char* d)
{
	const float sa = s[3] / 255.0f;
	const float da = d[3] / 255.0f;
	const float a = sa + da * (1.0f - sa);
	if (a <= 0.0f)
		return;
	for (int b = 0; b < 3; ++b)
		d[b] = static_cast<unsigned char>((s[b] * sa + d[b] * da * (1.0f - sa)) / a + 0.5f);
	d[3] = static_cast<unsigned char>(a * 255.0f + 0.5f);
}

//! An outer glow (no offset) or drop shadow: the filter's colour under every pixel with alpha, moved by
//! the offset, blurred and strengthened; the picture laid over it, or cut out of it for a knockout, or left
//! out when the filter hides it. Inner glows and shadows leave the picture as it is.
struct shadow_kind
{
	bool inner, knockout, composite;
};

void apply_outer_shadow(const filter_engine::raster& picture, const filter& f, const rgba& colour, int dx, int dy,
                        const shadow_kind& kind)
{
	if (kind.inner)
		return;
	std::vector<unsigned char> shadow_pixels(size_t(picture.height) * size_t(picture.pitch), 0);
	filter_engine::raster shadow = picture;
	shadow.pixels = shadow_pixels.data();
	for (int y = 0; y < picture.height; ++y)
		for (int x = 0; x < picture.width; ++x)
		{
			const int tx = x + dx;
			const int ty = y + dy;
			const unsigned char* in = pixel_at(picture, y, x);
			if (in[3] == 0 || tx < 0 || ty < 0 || tx >= picture.width || ty >= picture.height)
				continue;
			unsigned char* out = pixel_at(shadow, ty, tx);
			out[0] = colour.m_r; // the filter colours are kept blue first
			out[1] = colour.m_g;
			out[2] = colour.m_b;
			out[3] = static_cast<unsigned char>(colour.m_a * in[3] / 255);
		}
	blur_in_place(shadow, f.blur_x, f.blur_y);
	const float strength = strength_of(f);
	for (int y = 0; y < picture.height; ++y)
		for (int x = 0; x < picture.width; ++x)
		{
			unsigned char* out = pixel_at(shadow, y, x);
			const float a = out[3] * strength;
			out[3] = static_cast<unsigned char>(a > 255.0f ? 255.0f : a);
			unsigned char* p = pixel_at(picture, y, x);
			if (kind.knockout)
				out[3] = static_cast<unsigned char>(out[3] * (255 - p[3]) / 255);
			else if (kind.composite)
				over(p, out);
			std::memcpy(p, out, 4);
		}
}
} // namespace

void filter_engine::filter_margin(const effect& e, int* x, int* y)
{
	*x = *y = 0;
	for (int i = 0; i < e.m_filters.size(); ++i)
	{
		const filter& f = e.m_filters[i];
		*x += blur_radius(f.blur_x);
		*y += blur_radius(f.blur_y);
		if (f.m_id == filter::GLOW)
		{
			*x += 1;
			*y += 1;
		}
		else if (f.m_id == filter::DROP_SHADOW)
		{
			int dx = 0;
			int dy = 0;
			snapshot_shadow_offset(f, &dx, &dy);
			*x += dx < 0 ? -dx : dx;
			*y += dy < 0 ? -dy : dy;
		}
	}
}

void filter_engine::apply_filters(const raster& picture, const effect& e)
{
	if (picture.pixels == nullptr || picture.bpp != 4 || picture.width <= 0 || picture.height <= 0)
		return;
	for (int i = 0; i < e.m_filters.size(); ++i)
	{
		const filter& f = e.m_filters[i];
		switch (f.m_id)
		{
		case filter::BLUR:
			blur_in_place(picture, f.blur_x, f.blur_y);
			break;
		case filter::GLOW:
			apply_outer_shadow(picture, f, f.glow_color, 0, 0, {f.inner, f.knockout, true});
			break;
		case filter::DROP_SHADOW:
		{
			// A drop shadow's own flags byte says inner (0x80), knockout (0x40) and composite (0x20).
			int dx = 0;
			int dy = 0;
			snapshot_shadow_offset(f, &dx, &dy);
			const shadow_kind kind = {(f.mode & 0x80) != 0, (f.mode & 0x40) != 0, (f.mode & 0x20) != 0};
			apply_outer_shadow(picture, f, f.drop_shadow_color, dx, dy, kind);
			break;
		}
		default:
			break;
		}
	}
}

void filter_engine::clear(const raster& r)
{
	if (r.pixels != nullptr && r.height > 0 && r.pitch > 0)
		std::memset(r.pixels, 0, size_t(r.height) * size_t(r.pitch));
}
} // namespace swf
