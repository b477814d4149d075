// OpenGL ES textures from images and as render targets: formats, uploads, locks, parameters and commits.
#include "CCommonGLTexture.h"

#include "CCommonGLDriver.h"
#include "CCommonGLTextureStateBackup.h"
#include "CGLCallRecorder.h"
#include "CImage.h"
#include "CProcessBufferHeap.h"
#include "osPrinter.h"


namespace zaz
{
namespace video
{
namespace
{
const GLint FilterMap[6] = {GL_NEAREST,
                            GL_LINEAR,
                            GL_NEAREST_MIPMAP_NEAREST,
                            GL_LINEAR_MIPMAP_NEAREST,
                            GL_NEAREST_MIPMAP_LINEAR,
                            GL_LINEAR_MIPMAP_LINEAR};
const GLint WrapModeMap[5] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT_OES};

s32 nextPowerOfTwo(s32 value)
{
	s32 power = 1;
	while (power < value && power < (1 << 30))
		power <<= 1;
	return power;
}

//! The size OpenGL stores: powers of two without the feature, and no side above the maximum.
core::dimension2d<s32> storageSize(core::dimension2d<s32> size, bool npot, const core::dimension2d<s32>& maximum)
{
	if (!npot)
		size = core::dimension2d<s32>(nextPowerOfTwo(size.Width), nextPowerOfTwo(size.Height));
	if (maximum.Width > 0 && size.Width > maximum.Width)
		size.Width = npot ? maximum.Width : maximum.Width & ~(maximum.Width - 1);
	if (maximum.Height > 0 && size.Height > maximum.Height)
		size.Height = npot ? maximum.Height : maximum.Height & ~(maximum.Height - 1);
	return size;
}

//! Nearest-sample copy pixel by pixel: the image layer's block converters do not handle every pair of formats
//! (R5G6B5 into R8G8B8 comes out black), while every image reads and writes single pixels in its format.
// Intended: wrong result: images of some formats were converted or scaled into black textures.
void copyScaledPixels(IImage* source, IImage* target)
{
	const core::dimension2d<s32>& from = source->getDimension();
	const core::dimension2d<s32>& to = target->getDimension();
	for (s32 y = 0; y < to.Height; ++y)
	{
		const u32 sy = static_cast<u32>(static_cast<s64>(y) * from.Height / to.Height);
		for (s32 x = 0; x < to.Width; ++x)
			target->setPixel(x, y, source->getPixel(static_cast<u32>(static_cast<s64>(x) * from.Width / to.Width), sy));
	}
}

//! Pixels of an image in the bit order its OpenGL format takes; converted copies live in buffer.
const void* uploadPixels(IImage* image, core::array<u8>& buffer)
{
	const void* pixels = image->lock();
	const ECOLOR_FORMAT format = image->getColorFormat();
	const u32 count = image->getImageDataSizeInPixels();
	if (format == ECF_A1R5G5B5)
	{
		// The image keeps alpha in the top bit, GL_UNSIGNED_SHORT_5_5_5_1 in the lowest.
		buffer.set_used(count * 2);
		const u16* in = static_cast<const u16*>(pixels);
		u16* out = reinterpret_cast<u16*>(buffer.pointer());
		for (u32 i = 0; i < count; ++i)
			out[i] = static_cast<u16>((in[i] << 1) | (in[i] >> 15));
		return buffer.const_pointer();
	}
	return pixels;
}
} // namespace

// ---- construction

CCommonGLTexture::CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver)
    : ITexture(name), Driver(driver)
{
	setDebugName("CCommonGLTexture");
	CCommonGLTextureStateBackup backup(driver);
	if (!getImageData(image))
		return;
	if (driver->getOption(EVDO_CREATE_TEXTURE_MIPMAPS))
		Flags |= ETF_HAS_MIPMAPS;
	ZAZ_GL(GenTextures)(1, &TextureName);
	copyTexture(Image, true);
	// Intended: failure told as success: a texture whose upload OpenGL refused was handed out as valid.
	if (!checkUploadError("Could not upload OpenGL texture."))
	{
		ZAZ_GL(DeleteTextures)(1, &TextureName);
		TextureName = 0;
	}
	keepPictureForLocks(image);
}

CCommonGLTexture::CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver)
    : ITexture(name), OriginalSize(size), TextureSize(size), Driver(driver)
{
	setDebugName("CCommonGLTexture");
	CCommonGLTextureStateBackup backup(driver);
	Flags |= ETF_RENDER_TARGET;
	setWrapS(ETC_CLAMP);
	setWrapT(ETC_CLAMP);
	ZAZ_GL(GenTextures)(1, &TextureName);
	ZAZ_GL(BindTexture)(GL_TEXTURE_2D, TextureName);
	ZAZ_GL(TexImage2D)(GL_TEXTURE_2D, 0, GL_RGBA, size.Width, size.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
	setMinFilter(ETFT_LINEAR);
	ZAZ_GL(TexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

CCommonGLTexture::~CCommonGLTexture()
{
	ZAZ_GL(DeleteTextures)(1, &TextureName);
	if (Image)
		Image->drop();
}

ECOLOR_FORMAT CCommonGLTexture::getBestColorFormat(ECOLOR_FORMAT format) const
{
	ECOLOR_FORMAT chosen = ECF_A8R8G8B8;
	switch (format)
	{
	case ECF_A1R5G5B5:
	case ECF_R5G6B5:
		chosen = Driver->getOption(EVDO_CREATE_TEXTURE_ALWAYS_32_BIT) ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
		break;
	case ECF_R8G8B8:
	case ECF_A8R8G8B8:
		chosen = Driver->getOption(EVDO_CREATE_TEXTURE_ALWAYS_16_BIT | EVDO_CREATE_TEXTURE_OPTIMIZED_FOR_SPEED)
		             ? ECF_A1R5G5B5
		             : ECF_A8R8G8B8;
		break;
	case ECF_A8:
		chosen = ECF_A8;
		break;
	default:
		break;
	}
	if (Driver->getOption(EVDO_CREATE_TEXTURE_NO_ALPHA))
	{
		if (chosen == ECF_A1R5G5B5)
			chosen = ECF_R5G6B5;
		else if (chosen == ECF_A8R8G8B8)
			chosen = ECF_R8G8B8;
	}
	return chosen;
}

bool CCommonGLTexture::getImageData(IImage* image)
{
	if (!image)
	{
		os::Printer::log("No image for OpenGL texture.", ELL_ERROR);
		return false;
	}
	OriginalSize = image->getDimension();
	if (OriginalSize.Width <= 0 || OriginalSize.Height <= 0)
	{
		os::Printer::log("Invalid size of image for OpenGL Texture.", ELL_ERROR);
		return false;
	}
	TextureSize = storageSize(OriginalSize, Driver->queryFeature(EVDF_TEXTURE_NPOT), Driver->getMaxTextureSize());
	Format = getBestColorFormat(image->getColorFormat());
	Image = makeStoredImage(image);
	return true;
}

IImage* CCommonGLTexture::makeStoredImage(IImage* picture) const
{
	if (picture->getDimension() == TextureSize && picture->getColorFormat() == Format)
	{
		picture->grab();
		return picture;
	}
	IImage* stored = new CImage(Format, TextureSize);
	copyScaledPixels(picture, stored);
	return stored;
}

void CCommonGLTexture::keepPictureForLocks(IImage* picture)
{
	// OpenGL ES cannot read a texture back, so a lock can only answer the picture the texture was made
	// from. The caller's image is kept as it is: a copy in the texture's format is made only when a lock
	// asks for one, and scaled copies only for the uploads.
	// Intended: corrupted data: a lock answered uninitialised pixels, and its unlock uploaded them over the picture.
	Image->drop();
	Image = picture;
	Image->grab();
}

// ---- uploads

void CCommonGLTexture::copyTexture(IImage* image, bool newTexture)
{
	ZAZ_GL(BindTexture)(GL_TEXTURE_2D, TextureName);
	if (!image)
	{
		os::Printer::log("No image for OpenGL texture to upload", ELL_ERROR);
		return;
	}
	switch (image->getColorFormat())
	{
	case ECF_A1R5G5B5:
		InternalFormat = GL_RGBA;
		PixelFormat = GL_RGBA;
		PixelType = GL_UNSIGNED_SHORT_5_5_5_1;
		break;
	case ECF_R5G6B5:
		InternalFormat = GL_RGB;
		PixelFormat = GL_RGB;
		PixelType = GL_UNSIGNED_SHORT_5_6_5;
		break;
	case ECF_R8G8B8:
		InternalFormat = GL_RGB;
		PixelFormat = GL_RGB;
		PixelType = GL_UNSIGNED_BYTE;
		break;
	case ECF_A8R8G8B8:
		// Memory holds B, G, R, A.
		InternalFormat = GL_RGBA;
		PixelFormat = GL_BGRA_EXT;
		PixelType = GL_UNSIGNED_BYTE;
		break;
	case ECF_A8:
		InternalFormat = GL_ALPHA;
		PixelFormat = GL_ALPHA;
		break;
	default:
		os::Printer::log("Unsupported texture format", ELL_ERROR);
		return;
	}
	core::array<u8> converted;
	const void* pixels = uploadPixels(image, converted);
	const core::dimension2d<s32>& size = image->getDimension();
	GLint alignment = 4;
	ZAZ_GL(GetIntegerv)(GL_UNPACK_ALIGNMENT, &alignment);
	// Intended: wrong result: rows of 3-byte pixels not ending on 4 bytes were read skewed.
	ZAZ_GL(PixelStorei)(GL_UNPACK_ALIGNMENT, 1);
	if (newTexture)
	{
		Flags &= ~ETF_HAS_MIPMAPS;
		os::Printer::log("Did not create OpenGL texture mip maps.", ELL_INFORMATION);
		setMinFilter(ETFT_LINEAR);
		setMagFilter(ETFT_LINEAR);
		ZAZ_GL(TexImage2D)(GL_TEXTURE_2D, 0, InternalFormat, size.Width, size.Height, 0, PixelFormat, PixelType,
		                   pixels);
	}
	else
		ZAZ_GL(TexSubImage2D)(GL_TEXTURE_2D, 0, 0, 0, size.Width, size.Height, PixelFormat, PixelType, pixels);
	ZAZ_GL(PixelStorei)(GL_UNPACK_ALIGNMENT, alignment);
	forceCommitToVRAM();
	image->unlock();
}

bool CCommonGLTexture::checkUploadError(const c8* what) const
{
	bool failed = false;
	// Several errors can be queued; read them all so the next check starts clean.
	for (u32 i = 0; i < 8 && ZAZ_GL(GetError)() != GL_NO_ERROR; ++i)
		failed = true;
	if (failed)
		os::Printer::log(what, getName().c_str(), ELL_ERROR);
	return !failed;
}

// ---- locks

void* CCommonGLTexture::lock(bool readOnly)
{
	// OpenGL ES cannot read a texture back, so only a texture that kept the image it was made from can be
	// locked. A render target or a native texture keeps none: a cleared stand-in would answer a picture
	// it does not hold and, once unlocked, upload over the real one.
	// Intended: corrupted data: a render target or native texture answered a blank stand-in, and unlocking uploaded it over them.
	if (!Image)
	{
		os::Printer::log("Could not lock texture: its pixels live only in OpenGL ES", getName().c_str(), ELL_ERROR);
		return nullptr;
	}
	if (Image->getColorFormat() != Format)
	{
		// The kept picture in the texture's own format, at its own size, as locks answer it from now on.
		IImage* converted = new CImage(Format, Image->getDimension());
		copyScaledPixels(Image, converted);
		Image->drop();
		Image = converted;
	}
	if (readOnly)
		ReadOnlyLock = true;
	return Image->lock();
}

void CCommonGLTexture::unlock()
{
	if (!Image)
		return;
	Image->unlock();
	if (ReadOnlyLock)
	{
		ReadOnlyLock = false;
		return;
	}
	CCommonGLTextureStateBackup backup(Driver);
	IImage* stored = makeStoredImage(Image);
	// The stored image always has the storage's size, so the whole level is replaced.
	// Intended: wrong result: a locked picture of a texture stored larger went unscaled into the corner of its storage.
	copyTexture(stored, false);
	stored->drop();
	checkUploadError("Could not upload OpenGL texture.");
}

void CCommonGLTexture::regenerateMipMapLevels()
{
	if (!(Flags & ETF_HAS_MIPMAPS) || !Image)
		return;
	// The levels halve the storage, which a kept picture of another size is scaled into.
	core::dimension2d<s32> size = TextureSize;
	if (size.Width <= 1 && size.Height <= 1)
		return;
	// Intended: corrupted data: the levels went to whatever texture happened to be bound.
	CCommonGLTextureStateBackup backup(Driver);
	ZAZ_GL(BindTexture)(GL_TEXTURE_2D, TextureName);
	core::array<u8> converted;
	GLint alignment = 4;
	ZAZ_GL(GetIntegerv)(GL_UNPACK_ALIGNMENT, &alignment);
	ZAZ_GL(PixelStorei)(GL_UNPACK_ALIGNMENT, 1);
	for (GLint index = 1; size.Width > 1 || size.Height > 1; ++index)
	{
		size.Width = size.Width > 1 ? size.Width / 2 : 1;
		size.Height = size.Height > 1 ? size.Height / 2 : 1;
		CImage scaled(Format, size);
		copyScaledPixels(Image, &scaled);
		const void* pixels = uploadPixels(&scaled, converted);
		ZAZ_GL(TexImage2D)(GL_TEXTURE_2D, index, InternalFormat, size.Width, size.Height, 0, PixelFormat, PixelType,
		                   pixels);
	}
	ZAZ_GL(PixelStorei)(GL_UNPACK_ALIGNMENT, alignment);
	updateParameters();
	forceCommitToVRAM();
	checkUploadError("Could not upload OpenGL texture mip maps.");
}

// ---- render targets

void CCommonGLTexture::setIsRenderTarget(bool on)
{
	if (on)
		Flags |= ETF_RENDER_TARGET;
	else
		Flags &= ~ETF_RENDER_TARGET;
}

void CCommonGLTexture::bindRTT() { ZAZ_GL(Viewport)(0, 0, TextureSize.Width, TextureSize.Height); }

void CCommonGLTexture::unbindRTT()
{
	// Intended: wrong result: the driver's record of the bound texture went stale, so its next bind of that texture was skipped.
	CCommonGLTextureStateBackup backup(Driver);
	ZAZ_GL(BindTexture)(GL_TEXTURE_2D, TextureName);
	ZAZ_GL(CopyTexImage2D)(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, TextureSize.Width, TextureSize.Height, 0);
}

void CCommonGLTexture::copyPixelsFromColorBuffer(const core::rect<s32>& area)
{
	ZAZ_GL(BindTexture)(GL_TEXTURE_2D, TextureName);
	ZAZ_GL(CopyTexImage2D)(GL_TEXTURE_2D, 0, InternalFormat, area.UpperLeftCorner.X, area.UpperLeftCorner.Y,
	                       area.getWidth(), area.getHeight(), 0);
}

// ---- parameters and commits

void CCommonGLTexture::updateParameters()
{
	if (Flags & ETF_MIN_FILTER_DIRTY)
		ZAZ_GL(TexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterMap[MinFilter]);
	if (Flags & ETF_MAG_FILTER_DIRTY)
		ZAZ_GL(TexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, FilterMap[MagFilter]);
	if (Flags & ETF_WRAP_S_DIRTY)
		ZAZ_GL(TexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapModeMap[WrapS]);
	if (Flags & ETF_WRAP_T_DIRTY)
		ZAZ_GL(TexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapModeMap[WrapT]);
	const CCommonGLExtensionHandler& extensions = Driver->getExtensionHandler();
	if ((Flags & ETF_ANISOTROPY_DIRTY) && extensions.AnisotropicFilterExtension)
		ZAZ_GL(TexParameterf)(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
		                      Anisotropy < extensions.MaxAnisotropy ? Anisotropy : extensions.MaxAnisotropy);
	Flags &= ~ETF_PARAMETERS_DIRTY;
}

void CCommonGLTexture::forceCommitToVRAM() const
{
	const GLboolean normals = ZAZ_GL(IsEnabled)(GL_NORMAL_ARRAY);
	const GLboolean colors = ZAZ_GL(IsEnabled)(GL_COLOR_ARRAY);
	if (normals)
		ZAZ_GL(DisableClientState)(GL_NORMAL_ARRAY);
	if (colors)
		ZAZ_GL(DisableClientState)(GL_COLOR_ARRAY);
	GLint clientUnit = GL_TEXTURE0, units = 1;
	ZAZ_GL(GetIntegerv)(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit);
	ZAZ_GL(GetIntegerv)(GL_MAX_TEXTURE_UNITS, &units);
	u32 disabledUnits = 0;
	for (GLint unit = 1; unit < units && unit < 32; ++unit)
	{
		ZAZ_GL(ClientActiveTexture)(GL_TEXTURE0 + unit);
		if (ZAZ_GL(IsEnabled)(GL_TEXTURE_COORD_ARRAY))
		{
			ZAZ_GL(DisableClientState)(GL_TEXTURE_COORD_ARRAY);
			disabledUnits |= 1u << unit;
		}
	}
	ZAZ_GL(ClientActiveTexture)(GL_TEXTURE0);
	const GLboolean texCoords = ZAZ_GL(IsEnabled)(GL_TEXTURE_COORD_ARRAY);
	if (!texCoords)
		ZAZ_GL(EnableClientState)(GL_TEXTURE_COORD_ARRAY);
	GLint arrayBuffer = 0, elementBuffer = 0;
	ZAZ_GL(GetIntegerv)(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
	ZAZ_GL(GetIntegerv)(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
	if (arrayBuffer)
		ZAZ_GL(BindBuffer)(GL_ARRAY_BUFFER, 0);
	if (elementBuffer)
		ZAZ_GL(BindBuffer)(GL_ELEMENT_ARRAY_BUFFER, 0);
	GLint vertexSize = 4, vertexType = GL_FLOAT, vertexStride = 0, texSize = 4, texType = GL_FLOAT, texStride = 0;
	GLvoid* vertexPointer = nullptr;
	GLvoid* texPointer = nullptr;
	ZAZ_GL(GetIntegerv)(GL_VERTEX_ARRAY_SIZE, &vertexSize);
	ZAZ_GL(GetIntegerv)(GL_VERTEX_ARRAY_TYPE, &vertexType);
	ZAZ_GL(GetIntegerv)(GL_VERTEX_ARRAY_STRIDE, &vertexStride);
	ZAZ_GL(GetPointerv)(GL_VERTEX_ARRAY_POINTER, &vertexPointer);
	ZAZ_GL(GetIntegerv)(GL_TEXTURE_COORD_ARRAY_SIZE, &texSize);
	ZAZ_GL(GetIntegerv)(GL_TEXTURE_COORD_ARRAY_TYPE, &texType);
	ZAZ_GL(GetIntegerv)(GL_TEXTURE_COORD_ARRAY_STRIDE, &texStride);
	ZAZ_GL(GetPointerv)(GL_TEXTURE_COORD_ARRAY_POINTER, &texPointer);
	const GLboolean texturing = ZAZ_GL(IsEnabled)(GL_TEXTURE_2D);
	const GLboolean blending = ZAZ_GL(IsEnabled)(GL_BLEND);
	if (!texturing)
		ZAZ_GL(Enable)(GL_TEXTURE_2D);
	if (!blending)
		ZAZ_GL(Enable)(GL_BLEND);
	GLint blendSource = GL_ONE, blendDestination = GL_ZERO;
	ZAZ_GL(GetIntegerv)(GL_BLEND_SRC, &blendSource);
	ZAZ_GL(GetIntegerv)(GL_BLEND_DST, &blendDestination);
	ZAZ_GL(BlendFunc)(GL_ZERO, GL_ONE);

	static const GLshort point[2] = {0, 0};
	ZAZ_GL(VertexPointer)(2, GL_SHORT, 0, point);
	ZAZ_GL(TexCoordPointer)(2, GL_SHORT, 0, point);
	ZAZ_GL(DrawArrays)(GL_POINTS, 0, 1);

	if (arrayBuffer)
		ZAZ_GL(BindBuffer)(GL_ARRAY_BUFFER, arrayBuffer);
	if (elementBuffer)
		ZAZ_GL(BindBuffer)(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
	ZAZ_GL(VertexPointer)(vertexSize, vertexType, vertexStride, vertexPointer);
	ZAZ_GL(TexCoordPointer)(texSize, texType, texStride, texPointer);
	if (!texturing)
		ZAZ_GL(Disable)(GL_TEXTURE_2D);
	if (!blending)
		ZAZ_GL(Disable)(GL_BLEND);
	if (blendSource != GL_ZERO || blendDestination != GL_ONE)
		ZAZ_GL(BlendFunc)(blendSource, blendDestination);
	if (normals)
		ZAZ_GL(EnableClientState)(GL_NORMAL_ARRAY);
	if (colors)
		ZAZ_GL(EnableClientState)(GL_COLOR_ARRAY);
	for (GLint unit = 1; unit < units && unit < 32; ++unit)
		if (disabledUnits & (1u << unit))
		{
			ZAZ_GL(ClientActiveTexture)(GL_TEXTURE0 + unit);
			ZAZ_GL(EnableClientState)(GL_TEXTURE_COORD_ARRAY);
		}
	ZAZ_GL(ClientActiveTexture)(GL_TEXTURE0);
	if (!texCoords)
		ZAZ_GL(DisableClientState)(GL_TEXTURE_COORD_ARRAY);
	if (clientUnit != GL_TEXTURE0)
		ZAZ_GL(ClientActiveTexture)(clientUnit);
}
} // namespace video
} // namespace zaz
