// zaz::video::COpenGLESDriver: the OpenGL ES 1.1 driver the device creates: renderers, textures, swaps, shadows.
#ifndef ZAZ_C_OPENGLES_DRIVER_H
#define ZAZ_C_OPENGLES_DRIVER_H

#include "CCommonGLDriver.h"

namespace zaz
{
namespace video
{
class COpenGLESDriver : public CCommonGLDriver
{
public:
	COpenGLESDriver(const core::dimension2d<s32>& screenSize, io::IFileSystem* io, CZazDeviceIPhoneOS* device);
	~COpenGLESDriver() override;

	bool initDriver(const core::dimension2d<s32>& screenSize, bool vsync, bool stencilBuffer);

	E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGLES1; }
	//! Shows the frame through the platform screen; the flags are not used.
	bool swapBuffers(s32 flags) override;
	void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) override;
	void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(255, 0, 0, 0),
	                       SColor rightUpEdge = SColor(255, 0, 0, 0), SColor leftDownEdge = SColor(255, 0, 0, 0),
	                       SColor rightDownEdge = SColor(255, 0, 0, 0)) override;

	ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override;
	ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag) override;
	ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name) override;

protected:
	void createMaterialRenderers() override;
};
} // namespace video
} // namespace zaz

#endif
