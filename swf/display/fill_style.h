// How a shape's area is painted: a solid colour, a linear or radial gradient, or a bitmap.
#ifndef SWF_DISPLAY_FILL_STYLE_H
#define SWF_DISPLAY_FILL_STYLE_H

#include "base/array.h"
#include "base/smart_ptr.h"
#include "display/base_fill_style.h"
#include "display/bitmap_info.h"
#include "display/gradient_record.h"
#include "display/matrix.h"
#include "display/rgba.h"
#include "player/bitmap_character_def.h"

#include <cstdint>

namespace swf
{
class bitmap_character_def;
class movie_definition_sub;
class stream;

class fill_style : public base_fill_style
{
public:
	//! The SWF fill type byte.
	enum type
	{
		SOLID = 0x00,
		LINEAR_GRADIENT = 0x10,
		RADIAL_GRADIENT = 0x12,
		FOCAL_GRADIENT = 0x13,
		REPEATING_BITMAP = 0x40,
		CLIPPED_BITMAP = 0x41,
		NON_SMOOTHED_REPEATING_BITMAP = 0x42,
		NON_SMOOTHED_CLIPPED_BITMAP = 0x43
	};
	enum
	{
		LINEAR_BITMAP_WIDTH = 256,
		LINEAR_BITMAP_HEIGHT = 8,
		RADIAL_BITMAP_SIZE = 64
	};

	fill_style() : m_color(255, 255, 255, 255) {}

	//! One FILLSTYLE record of a shape tag (2, 22, 32 or 83). md may be null: no bitmaps then.
	void read(stream* in, int tag_type, movie_definition_sub* md);
	//! Hands the style to the renderer; ratio is not used.
	void apply(int fill_side, float ratio) const override;

	//! The gradient's colour at position ratio (0..255); the style's colour when it has no stops.
	rgba sample_gradient(int ratio) const;
	//! A new texture of the gradient's stops (256 x 8 linear, 64 x 64 radial).
	bitmap_info* create_gradient_bitmap() const;
	//! This becomes the blend of a and b at t, with a's stops; its gradient bitmap is rebuilt on the next apply.
	void set_lerp(const fill_style& a, const fill_style& b, float t);

	bool is_gradient() const;

	int32_t m_type = SOLID;
	rgba m_color; // solid colour; the first stop's colour for gradients
	matrix m_gradient_matrix; // shape twips to gradient texels
	array<gradient_record> m_gradients;
	mutable smart_ptr<bitmap_info> m_gradient_bitmap_info; // built on the first apply when missing
	smart_ptr<bitmap_character_def> m_bitmap_character; // the bitmap of a bitmap fill, or none
	matrix m_bitmap_matrix; // shape twips to bitmap texels: the inverse of the file's matrix

private:
	void read_gradient(stream* in, int tag_type, movie_definition_sub* md);
	void read_bitmap(stream* in, movie_definition_sub* md);
	void apply_gradient(int fill_side) const;
	//! The bitmap character's texture, or null.
	bitmap_info* bitmap_of_character() const;
};

//! The gradient square of the SWF standard (-16384..16384 twips) placed by file_matrix, mapped onto the
//! texels of the gradient bitmap of fill type type (linear or radial).
matrix gradient_texel_matrix(int type, const matrix& file_matrix);
} // namespace swf

#endif
