// zaz::video::CCommonGLTexture: an image held by OpenGL ES, its lazy sampling parameters and uploads.
#ifndef ZAZ_C_COMMON_GL_TEXTURE_H
#define ZAZ_C_COMMON_GL_TEXTURE_H

#include "IImage.h"
#include "IReadFile.h"
#include "ITexture.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace zaz
{
namespace video
{
class CCommonGLDriver;

//! A texture made from an image keeps that image: a lock answers it and a writing lock's unlock uploads
//! it again (OpenGL ES cannot read a texture back), scaled into the storage when that is larger. Render
//! targets and native textures keep none and refuse locks. Sampling parameters reach OpenGL at the next
//! bind through the dirty bits of Flags, and every upload is committed to video memory at once with one
//! invisible draw.
class CCommonGLTexture : public ITexture
{
public:
	//! From a software image, scaled up to powers of two without the non-power-of-two feature and down
	//! to the implementation's maximum size.
	CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver);
	//! From a native texture file ("BTEX", "pvr" and a PVR version 2 texture).
	CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver);
	//! A render target of the given size.
	CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver);
	~CCommonGLTexture() override;

	void* lock(bool readOnly = false) override;
	void unlock() override;
	const core::dimension2d<s32>& getOriginalSize() const override { return OriginalSize; }
	//! The size of the picture: OpenGL's storage may be larger, with the picture scaled into it.
	const core::dimension2d<s32>& getSize() const override { return Image ? Image->getDimension() : OriginalSize; }
	E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGL_FAMILY; }
	//! The pitch of what a lock answers; 0 before a lock has converted a kept picture of another format.
	u32 getPitch() const override { return Image && Image->getColorFormat() == Format ? Image->getPitch() : 0; }
	void regenerateMipMapLevels() override;
	void copyPixelsFromColorBuffer(const core::rect<s32>& area) override;

	GLuint getOpenGLTextureName() const { return TextureName; }
	bool isValid() const { return TextureName != 0; }
	void setIsRenderTarget(bool on);
	//! Viewport of the texture's size, for drawing into it.
	void bindRTT();
	//! Copies the lower-left block of the colour buffer into the texture.
	void unbindRTT();
	//! Sends the dirty sampling parameters; the texture is bound on the active unit.
	void updateParameters();
	//! Bytes of one level of a native texture file of that PVR pixel type, level size and bits per pixel
	//! (compressed types count whole blocks, at least two a side); 0 for a pixel type files cannot hold.
	static u64 nativeLevelSize(u32 pixelType, u32 width, u32 height, u32 bitsPerPixel);

protected:
	ECOLOR_FORMAT getBestColorFormat(ECOLOR_FORMAT format) const;
	//! Makes the image the upload works from; false (logged) when there is none to make.
	bool getImageData(IImage* image);
	//! The picture as OpenGL stores it: its own image when size and format fit, else a scaled copy.
	IImage* makeStoredImage(IImage* picture) const;
	//! Keeps the picture the texture was made from, which later locks answer.
	void keepPictureForLocks(IImage* picture);
	//! Uploads an image of the storage's size: a new level 0 or a replacement of it.
	void copyTexture(IImage* image, bool newTexture);
	//! Draws one point that changes nothing, so OpenGL commits the bound texture now.
	void forceCommitToVRAM() const;
	//! Reads GL errors after an upload; false (logged) on one.
	bool checkUploadError(const c8* what) const;
	//! Answers the name of a new texture with every level of a PVR file, or 0.
	GLuint loadPVRTexture(io::IReadFile* file, u32& levelCount);

	core::dimension2d<s32> OriginalSize;
	//! Size of the OpenGL storage (power-of-two and maximum rules applied).
	core::dimension2d<s32> TextureSize;
	CCommonGLDriver* Driver;
	//! Kept for locks: the picture the texture was made from, in the texture's format once locked.
	IImage* Image = nullptr;
	//! The colour format OpenGL stores, chosen from the picture's and the driver's options.
	ECOLOR_FORMAT Format = ECF_A8R8G8B8;
	GLuint TextureName = 0;
	GLint InternalFormat = GL_RGBA;
	GLenum PixelFormat = GL_RGBA;
	GLenum PixelType = GL_UNSIGNED_BYTE;
	bool ReadOnlyLock = false;
};

} // namespace video
} // namespace zaz

#endif
