// Draws one texture over the whole headless frame buffer and reads the colour shown for each texel.
#ifndef KESTRA_TESTS_TEXTURE_VIEW_H
#define KESTRA_TESTS_TEXTURE_VIEW_H

#include "platform/gles_context.h"

#include <cstdint>
#include <string>

namespace kestra_tests
{

struct Rgb
{
	int r, g, b;
	bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::string Describe(const Rgb& c);

//! The texture is blended (source alpha) over the background, so a transparent texel shows the background.
//! Texture row 0 is drawn at the bottom of the frame.
class TextureView
{
public:
	bool create() { return m_context.create(false); }
	const std::string& error() const { return m_context.error(); }

	void draw(unsigned texture, Rgb background);
	//! The colour shown at the centre of texel (x, y) of a width x height texture.
	Rgb texel(int x, int y, int width, int height) const;

private:
	platform::gles_context m_context;
	const uint8_t* m_frame = nullptr;
};

} // namespace kestra_tests

#endif
