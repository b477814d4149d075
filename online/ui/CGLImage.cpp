// An OpenGL ES texture of the online UI, made from a texture record (".gtx") or from PNG bytes.
#include "CGLImage.h"

#include "CKestraMemoryStream.h"
#include "CKestraPngDecoder.h"
#include "CKestraStream.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace kestra
{

namespace
{

const int kHeaderBytes = 12;

//! What one record format reads and how it is uploaded.
struct RecordLayout
{
	int bitsPerPixel;
	int paletteEntries; // 0 for plain pixels
	GLenum uploadFormat; // the compressed format after palette conversion, or the record's own format
	int64_t dataBytes;
};

bool IsByteType(int type)
{
	return type == GL_BYTE || type == GL_UNSIGNED_BYTE;
}

//! The layout of a record format; false for a format no texture can be made from.
bool LayoutOf(int format, int type, int width, int height, RecordLayout& layout)
{
	const int64_t pixels = static_cast<int64_t>(width) * height;
	switch (format)
	{
	case GL_PALETTE4_R5_G6_B5_OES:
		layout = {4, 16, GL_PALETTE4_RGB5_A1_OES, pixels / 2 + 16 * 2};
		return true;
	case GL_PALETTE8_R5_G6_B5_OES:
		layout = {8, 256, GL_PALETTE8_RGB5_A1_OES, pixels + 256 * 2};
		return true;
	case GL_RGB:
	case GL_RGBA:
		layout = IsByteType(type) ? RecordLayout{32, 0, static_cast<GLenum>(format), pixels * 4}
		                          : RecordLayout{16, 0, static_cast<GLenum>(format), pixels * 2};
		return true;
	default:
		return false;
	}
}

int RowLengthOf(int width, int bitsPerPixel)
{
	return bitsPerPixel == 4 ? width / 2 : (width * bitsPerPixel + 7) / 8;
}

void ConvertPalette(uint8_t* palette, int entries)
{
	for (int i = 0; i < entries; ++i)
	{
		uint8_t* entry = palette + 2 * i;
		const uint16_t converted = CGLImage::ConvertPaletteEntry(static_cast<uint16_t>(entry[0] | entry[1] << 8));
		// OpenGL reads palette entries as native 16-bit values.
		std::memcpy(entry, &converted, sizeof converted);
	}
}

void FlipRows(uint8_t* rows, int rowLength, int height)
{
	std::unique_ptr<uint8_t[]> scratch(new uint8_t[static_cast<size_t>(std::max(rowLength, 1))]);
	for (int i = 0; i < height / 2; ++i)
	{
		uint8_t* top = rows + static_cast<size_t>(i) * rowLength;
		uint8_t* bottom = rows + static_cast<size_t>(height - 1 - i) * rowLength;
		std::memcpy(scratch.get(), top, static_cast<size_t>(rowLength));
		std::memcpy(top, bottom, static_cast<size_t>(rowLength));
		std::memcpy(bottom, scratch.get(), static_cast<size_t>(rowLength));
	}
}

//! Forgets errors of earlier calls so that the next check sees only the upload's own.
void ClearGLErrors()
{
	for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i)
	{
	}
}

const int kMinPictureSide = 64;

int MaxPictureSide()
{
	GLint maxTexture = 0;
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
	return maxTexture > 0 ? std::min<int>(maxTexture, CGLImage::kMaxPictureSide) : kMinPictureSide;
}

int SquareSideFor(int width, int height)
{
	int side = kMinPictureSide;
	while (side < width || side < height)
		side *= 2;
	return side;
}

//! Textures of PNG pictures alive now: their count and bytes.
int s_pictureCount = 0;
int64_t s_pictureBytes = 0;

bool PictureFitsBudget(int64_t bytes)
{
	if (s_pictureCount < CGLImage::kMaxPictures && s_pictureBytes + bytes <= CGLImage::kMaxPictureBytes)
		return true;
	std::fprintf(stderr, "kestra: %d pictures of %lld bytes already held: a picture of %lld more is not made\n",
	             s_pictureCount, static_cast<long long>(s_pictureBytes), static_cast<long long>(bytes));
	return false;
}

//! The picture's kept rows in a side x side square of the same pixel size: its last rows at the square's last
//! rows (in upload order), its first columns at the left, the rest zero (transparent black).
std::vector<uint8_t> PlaceInSquare(const CKestraPngDecoder::Picture& picture, int side)
{
	const size_t pixelBytes = size_t(picture.bytesPerPixel);
	std::vector<uint8_t> square(size_t(side) * side * pixelBytes, 0);
	const int rows = std::min(picture.keptRows, side);
	const size_t rowBytes = size_t(std::min(picture.width, side)) * pixelBytes;
	for (int k = 0; k < rows; ++k)
	{
		const uint8_t* from = picture.rows.data() + size_t(picture.keptRows - rows + k) * picture.width * pixelBytes;
		std::memcpy(square.data() + size_t(side - rows + k) * side * pixelBytes, from, rowBytes);
	}
	return square;
}

GLuint UploadSquare(const std::vector<uint8_t>& square, int side, int bytesPerPixel)
{
	const GLenum format = bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
	GLuint texture = 0;
	ClearGLErrors();
	glGenTextures(1, &texture);
	glBindTexture(GL_TEXTURE_2D, texture);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_2D, 0, format, side, side, 0, format, GL_UNSIGNED_BYTE, square.data());
	glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
	if (glGetError() != GL_NO_ERROR)
	{
		glDeleteTextures(1, &texture);
		return 0;
	}
	return texture;
}

} // namespace

unsigned GenTextureFromPNGBuf(char* data, int size, int& width, int& height, int drawnSide)
{
	const int drawnSquareSide = std::min(drawnSide, CGLImage::kMaxPictureSide);
	const int drawnSquare = SquareSideFor(drawnSquareSide, drawnSquareSide);
	CKestraPngDecoder::Picture picture;
	if (!CKestraPngDecoder::Decode(reinterpret_cast<const uint8_t*>(data), size_t(std::max(size, 0)),
	                               MaxPictureSide(), drawnSquare, picture))
		return 0;
	// Intended: unsafe input: a picture shown as a small region kept a texture of its whole size (16 MiB for each of 256 friends' 2048 x 2048 avatars); the texture keeps only the square that holds the drawn region, and all pictures together stay within a budget.
	const int side = std::min(SquareSideFor(picture.width, picture.height), drawnSquare);
	if (!PictureFitsBudget(int64_t(side) * side * 4))
		return 0;
	if (!picture.truecolour)
		std::printf("warning: the image is not truecolor..  this will probably break\n");
	// A picture larger than the square keeps its last rows and first columns, where the drawn region lies.
	const GLuint texture = UploadSquare(PlaceInSquare(picture, side), side, picture.bytesPerPixel);
	if (texture)
		width = height = side;
	return texture;
}

CGLImage::CGLImage(char* pngBytes, int size, int drawnSide)
{
	int width = 0, height = 0;
	m_texture = GenTextureFromPNGBuf(pngBytes, size, width, height, drawnSide);
	m_null = m_texture == 0;
	if (m_null)
		return;
	SetSize(width, height, width * 4);
	m_pictureBytes = int64_t(width) * height * 4;
	++s_pictureCount;
	s_pictureBytes += m_pictureBytes;
}

int CGLImage::PictureCount()
{
	return s_pictureCount;
}

int64_t CGLImage::PictureBytes()
{
	return s_pictureBytes;
}

uint16_t CGLImage::ConvertPaletteEntry(uint16_t rgb565)
{
	if (rgb565 == 0xF81F)
		return 0xFFFE;
	return static_cast<uint16_t>((rgb565 & ~0x3F) | 1 | ((rgb565 & 0x1F) << 1));
}

CGLImage::CGLImage(CKestraStream& stream, bool flipRows)
{
	const bool loaded = LoadRecord(stream, flipRows);
	stream.Close();
	if (!loaded)
		MakeNull();
}

CGLImage* CGLImage::CreateImage(CKestraStream& stream)
{
	std::unique_ptr<CGLImage> image(new CGLImage(stream, false));
	return image->IsNull() ? nullptr : image.release();
}

CGLImage* CGLImage::CreateImage(const char* name)
{
	CKestraMemoryStream stream(name);
	return CreateImage(stream);
}

CGLImage::~CGLImage()
{
	if (!m_null)
		glDeleteTextures(1, &m_texture);
	if (m_pictureBytes > 0)
	{
		--s_pictureCount;
		s_pictureBytes -= m_pictureBytes;
	}
}

void CGLImage::MakeNull()
{
	if (m_texture)
		glDeleteTextures(1, &m_texture);
	m_texture = 0;
	m_null = true;
}

bool CGLImage::LoadRecord(CKestraStream& stream, bool flipRows)
{
	if (stream.GetLength() - stream.GetPosition() < kHeaderBytes)
		return false;
	const int format = stream.ReadUShortLE();
	const int type = stream.ReadUShortLE();
	const int width = stream.ReadUShortLE();
	const int height = stream.ReadUShortLE();
	stream.Skip(4);
	m_kind = format;
	m_attributes = 0;

	RecordLayout layout;
	if (!LayoutOf(format, type, width, height, layout))
	{
		std::fprintf(stderr, "kestra: texture record of unknown format 0x%04X\n", static_cast<unsigned>(format));
		return false;
	}
	m_bitsPerPixel = static_cast<uint8_t>(layout.bitsPerPixel);
	const int rowLength = RowLengthOf(width, layout.bitsPerPixel);
	SetSize(width, height, rowLength);

	// The record must hold all its data before anything is allocated for it.
	if (layout.dataBytes > stream.GetLength() - stream.GetPosition())
	{
		std::fprintf(stderr, "kestra: texture record shorter than its %dx%d pixels\n", width, height);
		return false;
	}
	const int dataBytes = static_cast<int>(layout.dataBytes);
	std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[static_cast<size_t>(std::max(dataBytes, 1))]);
	if (!data || stream.Read(data.get(), dataBytes) != dataBytes)
		return false;

	const int paletteBytes = layout.paletteEntries * 2;
	ConvertPalette(data.get(), layout.paletteEntries);
	if (flipRows)
		FlipRows(data.get() + paletteBytes, rowLength, height);

	ClearGLErrors();
	glGenTextures(1, &m_texture);
	glBindTexture(GL_TEXTURE_2D, m_texture);
	if (layout.paletteEntries > 0)
		glCompressedTexImage2D(GL_TEXTURE_2D, 0, layout.uploadFormat, width, height, 0, dataBytes, data.get());
	else
	{
		// Rows of 16-bit records need not be a multiple of four bytes long.
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, type, data.get());
		glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
	}
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	const GLenum error = glGetError();
	if (error != GL_NO_ERROR)
	{
		std::fprintf(stderr, "kestra: OpenGL refused a %dx%d texture record (error 0x%04X)\n", width, height, error);
		return false;
	}
	m_null = false;
	return true;
}

} // namespace kestra
