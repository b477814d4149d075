// The OpenGL ES texture's colour format, derived from its OpenGL formats.
#include "COpenGLESTexture.h"

namespace zaz
{
namespace video
{
ECOLOR_FORMAT COpenGLESTexture::getColorFormat() const
{
	if (InternalFormat == GL_ALPHA)
		return ECF_A8;
	if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_SHORT_5_6_5)
		return ECF_R5G6B5;
	if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_BYTE)
		return ECF_R8G8B8;
	if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_SHORT_5_5_5_1)
		return ECF_A1R5G5B5;
	if ((InternalFormat == GL_RGBA || InternalFormat == GL_BGRA_EXT) && PixelType == GL_UNSIGNED_BYTE)
		return ECF_A8R8G8B8;
	return ECF_UNKNOWN;
}
} // namespace video
} // namespace zaz
