// The base of the online UI's images: dimensions and the size code.
#include "CKestraImage.h"

#include "CKestraIndexedImage.h"
#include "CKestraMemoryStream.h"
#include "CKestraRgbImage.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace kestra
{

namespace
{
//! log2 of a power of two up to 2^15, else -1.
int Log2OfPowerOfTwo(int value)
{
	for (int bits = 0; bits < 16; ++bits)
		if (value == 1 << bits)
			return bits;
	return -1;
}

//! The format and type words at the start of a texture record; false when the stream is too short.
bool PeekFormat(CKestraStream& stream, int& format, int& type)
{
	const int start = stream.GetPosition();
	if (stream.GetLength() - start < 4)
		return false;
	format = stream.ReadUShortLE();
	type = stream.ReadUShortLE();
	stream.SetPosition(start);
	return true;
}
} // namespace

CKestraImage* CKestraImage::CreateImage(CKestraStream& stream)
{
	int format = 0;
	int type = 0;
	if (!PeekFormat(stream, format, type))
		return nullptr;
	CKestraImage* image = nullptr;
	// Intended: wrong result: the class follows the whole format word; the second byte's bits alone refuse every RGB record and read 4-bit palettes as 8-bit ones.
	if (format == GL_PALETTE8_R5_G6_B5_OES)
		image = new CKestraIndexedImage(stream);
	else if (format == GL_RGB || format == GL_RGBA)
		image = new CKestraRgbImage(stream);
	// A record the image could not read leaves it empty.
	if (image && image->GetWidth() == 0)
	{
		delete image;
		image = nullptr;
	}
	return image;
}

CKestraImage* CKestraImage::CreateImage(const char* name)
{
	CKestraMemoryStream stream(name);
	return CreateImage(stream);
}

int CKestraImage::GetImageType(CKestraStream& stream)
{
	int format = 0;
	int type = 0;
	if (!PeekFormat(stream, format, type))
		return IMAGE_TYPE_OTHER;
	if (format == GL_PALETTE8_R5_G6_B5_OES)
		return IMAGE_TYPE_INDEXED;
	if (format == GL_RGB && type == GL_UNSIGNED_SHORT_5_6_5)
		return IMAGE_TYPE_RGB;
	if (format == GL_RGBA && (type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_BYTE || type == GL_UNSIGNED_BYTE))
		return IMAGE_TYPE_RGB;
	return IMAGE_TYPE_OTHER;
}

void CKestraImage::SetTransparentColor(int color)
{
	m_transparentColor = color;
	if (color == -1)
		m_attributes = static_cast<uint8_t>(m_attributes & ~kHasTransparentColor);
	else
		m_attributes = static_cast<uint8_t>(m_attributes | kHasTransparentColor);
}

void CKestraImage::SetSize(int width, int height, int rowLength)
{
	m_width = static_cast<uint16_t>(width);
	m_height = static_cast<uint16_t>(height);
	m_rowLength = static_cast<uint32_t>(rowLength);
	const int rowBits = Log2OfPowerOfTwo(rowLength);
	const int heightBits = Log2OfPowerOfTwo(height);
	m_sizeCode = rowBits < 0 || heightBits < 0 ? kNoSizeCode : static_cast<uint8_t>(heightBits << 4 | rowBits);
}

} // namespace kestra
