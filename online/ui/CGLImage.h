// An OpenGL ES texture of the online UI, made from a texture record (".gtx") or from PNG bytes.
#ifndef KESTRA_C_GL_IMAGE_H
#define KESTRA_C_GL_IMAGE_H

#include "CKestraImage.h"

#include <cstdint>

namespace kestra
{

class CKestraStream;

//! Texture records, little-endian: format u16 (an OpenGL format), type u16, width u16, height u16, 4 bytes
//! not read here, then the data: for GL_PALETTE4/8_R5_G6_B5_OES 16 or 256 RGB565 entries and the 4- or 8-bit
//! indices; for GL_RGB and GL_RGBA four bytes per pixel with a byte type, else two.
//! Every constructor needs the OpenGL ES context current. A record or picture that cannot become a
//! texture gives a null image.
class CGLImage : public CKestraImage
{
public:
	//! A null image: no texture.
	CGLImage() {}
	//! The texture of the record at the stream's position (rows turned upside down when flipRows is set);
	//! closes the stream. Unknown formats, short records and uploads OpenGL refuses give a null image.
	CGLImage(CKestraStream& stream, bool flipRows);
	//! The texture of a PNG picture: a square power-of-two side of at least 64 with the picture in the
	//! first columns and the last rows (in upload order), the rest transparent black; linear filtering.
	//! Its rows are uploaded top row first, the opposite of texture records, so the drawing interface shows
	//! the region (0, 0, width, height) upright in transform 1, as the screens draw pictures.
	//! The side is at most the square that holds drawnSide x drawnSide: a larger picture keeps only that region.
	//! A null image when the picture does not decode or would pass the pictures' budget.
	CGLImage(char* pngBytes, int size, int drawnSide = kMaxPictureSide);
	CGLImage(const CGLImage&) = delete;
	CGLImage& operator=(const CGLImage&) = delete;
	~CGLImage() override;

	//! A new texture image of the record at the stream's position (rows as stored), or null when the record
	//! cannot become a texture. The caller owns it.
	static CGLImage* CreateImage(CKestraStream& stream);
	//! The same from the named resource (packs first, then the plain file).
	static CGLImage* CreateImage(const char* name);

	bool IsNull() const { return m_null; }

	//! The largest side of a picture's texture, whatever OpenGL allows: 2048 x 2048 x 4 bytes is 16 MiB.
	static constexpr int kMaxPictureSide = 2048;
	//! What the textures of all PNG pictures alive together may take: a screen of 256 friends' avatars drawn
	//! at 64 x 64 holds 4 MiB, a login advertisement at most one 16 MiB texture.
	static constexpr int kMaxPictures = 1024;
	static constexpr int64_t kMaxPictureBytes = 48 * 1024 * 1024;
	//! The textures of PNG pictures alive now: their count and bytes.
	static int PictureCount();
	static int64_t PictureBytes();
	unsigned GetTextureName() const { return m_texture; }

	//! RGB565 palette entry to RGB5551: magenta (0xF81F) becomes transparent, every other entry opaque with
	//! its lowest green bit dropped.
	static uint16_t ConvertPaletteEntry(uint16_t rgb565);

private:
	bool LoadRecord(CKestraStream& stream, bool flipRows);
	void MakeNull();

	unsigned m_texture = 0;
	bool m_null = true;
	int64_t m_pictureBytes = 0; // counted in the pictures' budget

};

//! Decodes the PNG bytes and uploads them as the square texture described at CGLImage(char*, int); the
//! texture name, or 0 when the bytes do not decode, the picture is larger than a texture may be or the
//! pictures' budget has no room for it.
//! width and height receive the texture's side.
unsigned GenTextureFromPNGBuf(char* data, int size, int& width, int& height,
                              int drawnSide = CGLImage::kMaxPictureSide);

} // namespace kestra

#endif
