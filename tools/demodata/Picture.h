// Picture: an RGB picture drawn by code (rectangles, discs, block letters), saved as a TGA or JPEG file.
#ifndef DEMODATA_PICTURE_H
#define DEMODATA_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

class Picture
{
public:
	struct Colour
	{
		uint8_t r, g, b;
	};

	//! A picture of `width` x `height` pixels filled with `background`.
	Picture(int width, int height, Colour background);

	int width() const { return m_width; }
	int height() const { return m_height; }
	//! The pixel at (x, y), with (0, 0) the top-left corner.
	Colour pixel(int x, int y) const;

	// Drawing; every shape is clipped to the picture. Coordinates count from the top-left corner.
	void fillRect(int x, int y, int width, int height, Colour colour);
	//! Rows from `top` to `bottom` blended linearly from one colour to the other, over the whole width.
	void verticalGradient(Colour top, Colour bottom);
	void fillDisc(int centreX, int centreY, int radius, Colour colour);
	//! Upper-case letters, digits and blanks in a 5 x 7 block font, each dot a `scale` x `scale` square,
	//! one dot column between letters; other characters draw nothing but take their room.
	void text(int x, int y, const std::string& letters, int scale, Colour colour);
	//! The width `text` takes for those letters at that scale.
	static int textWidth(const std::string& letters, int scale);

	//! The picture as an uncompressed 24-bit TGA file, rows stored bottom-up as the format's default.
	std::vector<uint8_t> tga() const;
	//! The picture as a baseline JPEG file of that quality (1..100), encoded by libjpeg, its tables first;
	//! empty when the encoder fails.
	std::vector<uint8_t> jpeg(int quality) const;

private:
	void set(int x, int y, Colour colour);

	int m_width;
	int m_height;
	std::vector<Colour> m_pixels; // rows top-down
};

#endif
