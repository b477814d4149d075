// The shared identity effect and the SWF filter-list reader.
#include "display/effect.h"

#include "base/stream.h"

namespace swf
{
const effect effect::identity;

namespace
{
//! The colours of filters are stored blue, green, red, alpha: the byte order of the read-back rasters.
rgba read_filter_color(stream* in)
{
	rgba c;
	c.read_rgba(in);
	const uint8_t red = c.m_r;
	c.m_r = c.m_b;
	c.m_b = red;
	return c;
}

//! Steps over filter data, no further than the end of the tag: a size from the file may claim far more.
void skip_bytes(stream* in, int count)
{
	const int64_t left = in->get_tag_bytes_left();
	in->set_position(in->get_position() + static_cast<int>(count < left ? count : left));
}

//! Strength byte 1 is a signed byte kept unscaled; byte 2 holds the inner, knockout and composite flags
//! over the 5-bit strength.
void read_strength(stream* in, filter& f)
{
	f.sub_strength = static_cast<float>(in->read_s8());
	const int flags = in->read_u8();
	f.inner = (flags & 0x80) != 0;
	f.knockout = (flags & 0x40) != 0;
	f.composite_source = (flags & 0x20) != 0;
	f.strength = static_cast<float>(flags & 0x1F);
}

filter read_drop_shadow(stream* in)
{
	filter f;
	f.m_id = filter::DROP_SHADOW;
	f.drop_shadow_color = read_filter_color(in);
	f.blur_x = in->read_fixed();
	f.blur_y = in->read_fixed();
	f.angle = in->read_fixed();
	f.distance = in->read_fixed();
	read_strength(in, f);
	f.mode = in->read_u8();
	f.passes = f.mode & 0x1F;
	return f;
}

filter read_blur(stream* in)
{
	filter f;
	f.m_id = filter::BLUR;
	f.blur_x = in->read_fixed();
	f.blur_y = in->read_fixed();
	f.passes = (in->read_u8() >> 3) & 0x1F;
	return f;
}

filter read_glow(stream* in)
{
	filter f;
	f.m_id = filter::GLOW;
	f.glow_color = read_filter_color(in);
	f.blur_x = in->read_fixed();
	f.blur_y = in->read_fixed();
	read_strength(in, f);
	in->read_u8();
	f.passes = 1;
	return f;
}

void skip_gradient_filter(stream* in)
{
	const int colors = in->read_u8();
	skip_bytes(in, 5 * colors + 19);
}

void skip_convolution(stream* in)
{
	const int columns = in->read_u8();
	const int rows = in->read_u8();
	skip_bytes(in, 8 + 4 * columns * rows + 5);
}

} // namespace

void read_filter_list(stream* in, effect& out)
{
	// The list is trusted: every entry it counts is read, and past the tag's end the stream gives zeros.
	const int count = in->read_u8();
	for (int i = 0; i < count; ++i)
	{
		const int id = in->read_u8();
		switch (id)
		{
		case 0: out.m_filters.push_back(read_drop_shadow(in)); break;
		case 1: out.m_filters.push_back(read_blur(in)); break;
		case 2: out.m_filters.push_back(read_glow(in)); break;
		case 3: skip_bytes(in, 27); break;
		case 4:
		case 7: skip_gradient_filter(in); break;
		case 5: skip_convolution(in); break;
		case 6: skip_bytes(in, 80); break;
		// Nothing is known of the payload of a higher id: the next byte is taken as the next entry's id.
		default: break;
		}
	}
}
} // namespace swf
