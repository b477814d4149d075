// Fill styles: reading, gradient bitmaps, blending and handing them to the renderer.
#include "display/fill_style.h"

#include "base/image.h"
#include "base/stream.h"
#include "display/render_handler.h"
#include "player/movie_definition_sub.h"

#include <cmath>

namespace swf
{
namespace
{
// Turns a fill record into a plain colour, a gradient with its own texture or a bitmap reference,
// and later hands the renderer the matching colour or texture with its matrix. Reading stores the
// type first, because the later branches depend on it. Gradient stops are baked into a small
// texture through sample_gradient, either while reading or, when the texture pointer is null, on
// the next apply. Blending clears that pointer so that the blended stops get baked.
int stop_count_of(int gradient_byte)
{
	return gradient_byte & 0x0F; // the upper bits (spread and interpolation modes) are not used
}

bool is_radial(int type)
{
	return type == fill_style::RADIAL_GRADIENT || type == fill_style::FOCAL_GRADIENT;
}
} // namespace

matrix gradient_texel_matrix(int type, const matrix& file_matrix)
{
	matrix m;
	// The last transform concatenated acts first: a shape point goes through the inverse of the
	// file's matrix, then the scale, then the translation. For a radial fill 16384 / 512 = 32, so
	// -16384..16384 lands on texels 0..64; for a linear one 16384 / 128 = 128, so x lands on
	// 0..256.
	if (is_radial(type))
	{
		m.concatenate_translation(32.0f, 32.0f);
		m.concatenate_scale(1.0f / 512.0f);
	}
	else
	{
		m.concatenate_translation(128.0f, 0.0f);
		m.concatenate_scale(1.0f / 128.0f);
	}
	matrix inverse;
	inverse.set_inverse(file_matrix);
	m.concatenate(inverse);
	return m;
}

bool fill_style::is_gradient() const
{
	return m_type == LINEAR_GRADIENT || m_type == RADIAL_GRADIENT || m_type == FOCAL_GRADIENT;
}

void fill_style::read(stream* in, int tag_type, movie_definition_sub* md)
{
	m_type = in->read_u8();
	if (m_type == SOLID)
		m_color.read(in, tag_type);
	else if (is_gradient())
		read_gradient(in, tag_type, md);
	else if (m_type >= REPEATING_BITMAP && m_type <= NON_SMOOTHED_CLIPPED_BITMAP)
		read_bitmap(in, md);
	// Any other type reads nothing more.
}

void fill_style::read_gradient(stream* in, int tag_type, movie_definition_sub* md)
{
	matrix file_matrix;
	file_matrix.read(in);
	m_gradient_matrix = gradient_texel_matrix(m_type, file_matrix);
	m_gradients.resize(stop_count_of(in->read_u8()));
	for (int i = 0; i < m_gradients.size(); ++i)
		m_gradients[i].read(in, tag_type);
	// A focal gradient is drawn as the radial gradient of its stops; its focal point is read and dropped.
	if (m_type == FOCAL_GRADIENT)
		in->read_u16();
	// With no stops the colour keeps its earlier value, and sample_gradient returns that for every
	// position.
	if (m_gradients.size() > 0)
		m_color = m_gradients[0].m_color;
	// The empty bitmap info is a placeholder that still counts as present, so apply_gradient does
	// not bake the stops over it.
	if (md != nullptr && md->get_create_bitmaps() != 0)
		m_gradient_bitmap_info = render::create_bitmap_info_empty();
	else
		m_gradient_bitmap_info = create_gradient_bitmap();
	if (md != nullptr)
		md->add_bitmap_info(m_gradient_bitmap_info.get_ptr());
}

void fill_style::read_bitmap(stream* in, movie_definition_sub* md)
{
	// The id is read even without a movie definition, so that the matrix after it is read from the
	// right place.
	int id = in->read_u16();
	if (md != nullptr)
		m_bitmap_character = md->get_bitmap_character(id);
	matrix file_matrix;
	file_matrix.read(in);
	m_bitmap_matrix.set_inverse(file_matrix);
}

rgba fill_style::sample_gradient(int ratio) const
{
	int n = m_gradients.size();
	if (n == 0)
		return m_color;
	if (ratio < m_gradients[0].m_ratio)
		return m_gradients[0].m_color;
	for (int k = 1; k < n; ++k)
	{
		const gradient_record& lo = m_gradients[k - 1];
		const gradient_record& hi = m_gradients[k];
		// Finds the first stop at or past ratio. With stops at 0, 100 and 200 and ratio 150, the
		// stop at 100 is passed over, and the pair 100 and 200 gives t = 50 / 100 = 0.5.
		if (hi.m_ratio < ratio)
			continue;
		// Two stops at the same position would divide by zero; t = 0 stands for the earlier one's
		// colour.
		float t = hi.m_ratio == lo.m_ratio ? 0.0f : float(ratio - lo.m_ratio) / float(hi.m_ratio - lo.m_ratio);
		rgba c;
		c.set_lerp(lo.m_color, hi.m_color, t);
		return c;
	}
	return m_gradients[n - 1].m_color;
}

bitmap_info* fill_style::create_gradient_bitmap() const
{
	image_rgba* im = nullptr;
	if (m_type == LINEAR_GRADIENT)
	{
		im = create_rgba(LINEAR_BITMAP_WIDTH, LINEAR_BITMAP_HEIGHT);
		for (int x = 0; x < LINEAR_BITMAP_WIDTH; ++x)
		{
			rgba c = sample_gradient(x);
			for (int y = 0; y < LINEAR_BITMAP_HEIGHT; ++y)
				im->set_pixel(x, y, c.m_r, c.m_g, c.m_b, c.m_a);
		}
	}
	else if (is_radial(m_type))
	{
		im = create_rgba(RADIAL_BITMAP_SIZE, RADIAL_BITMAP_SIZE);
		// A radius of 31.5 puts pixel 0 at -1 and pixel 63 at 1, so the circle touches the
		// bitmap's edges.
		const float radius = (RADIAL_BITMAP_SIZE - 1) / 2.0f;
		for (int j = 0; j < RADIAL_BITMAP_SIZE; ++j)
			for (int i = 0; i < RADIAL_BITMAP_SIZE; ++i)
			{
				float x = (i - radius) / radius;
				float y = (j - radius) / radius;
				// Pixel (31, 31) lies about 0.022 from the centre and gives 5; a corner lies about
				// 1.414 away and gives 361, which is held to 255, so the area outside the circle
				// takes the end colour.
				int ratio = int(255.5 * std::sqrt(double(x * x + y * y)));
				rgba c = sample_gradient(ratio > 255 ? 255 : ratio);
				im->set_pixel(i, j, c.m_r, c.m_g, c.m_b, c.m_a);
			}
	}
	bitmap_info* bi = render::create_bitmap_info_rgba(im);
	delete im;
	return bi;
}

void fill_style::apply(int fill_side, float /*ratio*/) const
{
	if (m_type == SOLID)
		render::fill_style_color(fill_side, m_color);
	else if (is_gradient())
		apply_gradient(fill_side);
	else if (bitmap_info* bi = bitmap_of_character())
		render::fill_style_bitmap(fill_side, bi, m_bitmap_matrix,
		                          m_type == NON_SMOOTHED_REPEATING_BITMAP ? render_handler::WRAP_REPEAT
		                                                                  : render_handler::WRAP_CLAMP);
}

bitmap_info* fill_style::bitmap_of_character() const
{
	return m_bitmap_character.get_ptr() != nullptr ? m_bitmap_character->get_bitmap_info() : nullptr;
}

void fill_style::apply_gradient(int fill_side) const
{
	// The texture member is mutable so that this const method can fill it in once and reuse it on
	// later draws.
	if (m_gradient_bitmap_info.get_ptr() == nullptr)
		m_gradient_bitmap_info = create_gradient_bitmap();
	if (m_gradient_bitmap_info.get_ptr() != nullptr)
		render::fill_style_bitmap(fill_side, m_gradient_bitmap_info.get_ptr(), m_gradient_matrix,
		                          render_handler::WRAP_CLAMP);
}

void fill_style::set_lerp(const fill_style& a, const fill_style& b, float t)
{
	m_type = a.m_type;
	m_color.set_lerp(a.m_color, b.m_color, t);
	m_gradient_matrix.set_lerp(a.m_gradient_matrix, b.m_gradient_matrix, t);
	// The blend has a's stops; a stop that b lacks blends towards b's last stop (or stays a's when b has none).
	m_gradients.resize(a.m_gradients.size());
	for (int i = 0; i < m_gradients.size(); ++i)
	{
		const gradient_record& ga = a.m_gradients[i];
		int nb = b.m_gradients.size();
		const gradient_record& gb = nb == 0 ? ga : b.m_gradients[i < nb ? i : nb - 1];
		// The added half rounds to the nearest position: 10 and 13 at t = 0.25 give 11.25, stored
		// as 11, where plain truncation of 10.75 would store 10.
		m_gradients[i].m_ratio = uint8_t(int(float(ga.m_ratio) + 0.5f + t * float(gb.m_ratio - ga.m_ratio)));
		m_gradients[i].m_color.set_lerp(ga.m_color, gb.m_color, t);
	}
	m_gradient_bitmap_info = nullptr;
	m_bitmap_character = a.m_bitmap_character;
	m_bitmap_matrix.set_lerp(a.m_bitmap_matrix, b.m_bitmap_matrix, t);
}
} // namespace swf
