// An 8-bit-per-channel colour with the SWF RGB and RGBA record readers.
#ifndef SWF_DISPLAY_RGBA_H
#define SWF_DISPLAY_RGBA_H

#include <cstdint>

namespace swf
{
class stream;

class rgba
{
public:
	//! Opaque black.
	rgba() {}
	rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { set(r, g, b, a); }
	//! A script colour number 0xRRGGBB, opaque.
	explicit rgba(double rgb) { set(rgb); }

	void set(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
	void set(double rgb);
	//! The colour number 0xRRGGBB (alpha left out).
	uint32_t get() const;

	//! RGB for DefineShape and DefineShape2 (tag types up to 22), RGBA for later tags.
	void read(stream* in, int tag_type);
	void read_rgb(stream* in);
	void read_rgba(stream* in);
	//! Each channel a + 0.5 + t (b - a), truncated.
	void set_lerp(const rgba& a, const rgba& b, float t);
	void print() const;

	uint8_t m_r = 0;
	uint8_t m_g = 0;
	uint8_t m_b = 0;
	uint8_t m_a = 255;
};
} // namespace swf

#endif
