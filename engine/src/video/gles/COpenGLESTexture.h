// zaz::video::COpenGLESTexture: the texture the OpenGL ES driver makes, with its colour format answer.
#ifndef ZAZ_C_OPENGLES_TEXTURE_H
#define ZAZ_C_OPENGLES_TEXTURE_H

#include "CCommonGLTexture.h"

namespace zaz
{
namespace video
{
class COpenGLESTexture : public CCommonGLTexture
{
public:
	using CCommonGLTexture::CCommonGLTexture;
	E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGLES1; }
	ECOLOR_FORMAT getColorFormat() const override;
};
} // namespace video
} // namespace zaz

#endif
