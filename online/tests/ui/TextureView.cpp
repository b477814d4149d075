// Draws one texture over the whole headless frame buffer and reads the colour shown for each texel.
#include "TextureView.h"

#include "platform/screen_turn.h"

#include <GLES/gl.h>

#include <sstream>

namespace kestra_tests
{

// Shows a texture stretched over the whole frame and turns texel positions into frame pixels.
// draw() has to come before texel(), which reads the frame kept from the last draw.
std::string Describe(const Rgb& c)
{
	std::ostringstream text;
	text << "(" << c.r << ", " << c.g << ", " << c.b << ")";
	return text.str();
}

void TextureView::draw(unsigned texture, Rgb background)
{
	static const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
	static const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
	glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	// Identity matrices make the corners, from -1 to 1, span the whole viewport.
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glEnable(GL_TEXTURE_2D);
	glBindTexture(GL_TEXTURE_2D, texture);
	// Texture colour and alpha are taken as they are, without the current colour.
	glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glEnableClientState(GL_VERTEX_ARRAY);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	glVertexPointer(2, GL_FLOAT, 0, corners);
	glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	m_frame = m_context.finishFrame();
}

Rgb TextureView::texel(int x, int y, int width, int height) const
{
	// No real pixel has negative channels, so a missing frame matches no expected colour.
	if (!m_frame)
		return {-1, -1, -1};
	// Texel 1 of 4 has its centre 3/8 of the way across; multiplying before dividing keeps that
	// fraction in integers.
	const int px = (2 * x + 1) * platform::portraitWidth / (2 * width);
	const int py = (2 * y + 1) * platform::portraitHeight / (2 * height);
	const uint8_t* p = m_frame + (py * platform::portraitWidth + px) * platform::bytesPerPixel;
	return {p[0], p[1], p[2]};
}

} // namespace kestra_tests
