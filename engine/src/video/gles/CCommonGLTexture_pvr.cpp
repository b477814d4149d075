// OpenGL ES textures from native texture files: "BTEX", "pvr\0" and a PVR version 2 texture with its levels.
#include "CCommonGLDriver.h"
#include "CCommonGLTexture.h"
#include "CCommonGLTextureStateBackup.h"
#include "CGLCallRecorder.h"

#include <cstring>
#include <limits>

namespace zaz
{
namespace video
{
namespace
{
const u32 TagSize = 8;
const u32 PVRHeaderSize = 52;
const u32 PVRAlphaFlag = 0x8000;

//! One accepted pixel type of the PVR header with its OpenGL formats and block geometry.
struct SPVRFormat
{
	u8 PixelType;
	GLenum Format;
	GLenum FormatWithAlpha;
	GLenum Type;
	bool Compressed;
	u32 BlockWidth, BlockHeight, BlockSize, MinimumBlocks;
};

const SPVRFormat PVRFormats[] = {
    {0x01, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, false, 1, 1, 1, 1},
    {0x10, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, false, 1, 1, 1, 1},
    {0x11, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, false, 1, 1, 1, 1},
    {0x12, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false, 1, 1, 1, 1},
    {0x13, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false, 1, 1, 1, 1},
    {0x15, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, false, 1, 1, 1, 1},
    {0x16, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, false, 1, 1, 1, 1},
    {0x17, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false, 1, 1, 1, 1},
    {0x18, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, GL_UNSIGNED_BYTE, true, 8, 4,
     32, 2},
    {0x19, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, GL_UNSIGNED_BYTE, true, 4, 4,
     16, 2},
};

const SPVRFormat* findPVRFormat(u32 pixelType)
{
	for (const SPVRFormat& format : PVRFormats)
		if (format.PixelType == pixelType)
			return &format;
	return nullptr;
}

u32 readU32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

//! Bytes of one level, in 64 bits so that no header value can wrap it below the data it claims; a size
//! beyond 64 bits (sides near 2^32) answers the largest count, more than any file holds.
// Intended: unsafe input: in 32 bits a hostile header's level size wrapped small and the upload read past the file's bytes.
u64 levelSize(const SPVRFormat& format, u32 width, u32 height, u32 bitsPerPixel)
{
	const u64 blocksX = core::max_(width / format.BlockWidth, format.MinimumBlocks);
	const u64 blocksY = core::max_(height / format.BlockHeight, format.MinimumBlocks);
	const u64 blocks = blocksX * blocksY; // each side below 2^32: no wrap
	const u64 bitsPerBlock = static_cast<u64>(format.BlockSize) * bitsPerPixel;
	if (bitsPerBlock != 0 && blocks > std::numeric_limits<u64>::max() / bitsPerBlock)
		return std::numeric_limits<u64>::max();
	return (blocks * bitsPerBlock) >> 3;
}

//! Bytes OpenGL reads for an uncompressed level of that size, rows unpadded (the unpack alignment is 1).
u64 uploadedBytes(const SPVRFormat& format, u32 width, u32 height)
{
	u32 bytesPerPixel = 2; // the packed 16-bit types
	if (format.Type == GL_UNSIGNED_BYTE)
		bytesPerPixel = format.Format == GL_RGBA ? 4 : format.Format == GL_RGB ? 3 : format.Format == GL_LUMINANCE ? 1 : 2;
	return static_cast<u64>(width) * height * bytesPerPixel;
}

//! Levels a base of that size can have at most: down to 1 x 1.
u32 maximumLevels(u32 width, u32 height)
{
	u32 levels = 1;
	for (u32 side = core::max_(width, height); side > 1; side >>= 1)
		++levels;
	return levels;
}

} // namespace

CCommonGLTexture::CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver)
    : ITexture(name), Driver(driver)
{
	setDebugName("CCommonGLTexture");
	CCommonGLTextureStateBackup backup(driver);
	if (driver->getOption(EVDO_CREATE_TEXTURE_MIPMAPS))
		Flags |= ETF_HAS_MIPMAPS;
	if (!file)
		return;
	u8 tag[TagSize];
	if (file->read(tag, TagSize) != static_cast<s32>(TagSize) || memcmp(tag, "BTEX", 4) || memcmp(tag + 4, "pvr", 4))
		return;
	u32 levelCount = 0;
	TextureName = loadPVRTexture(file, levelCount);
	if (!TextureName)
		return;
	TextureSize = OriginalSize;
	if (levelCount < 2)
		Flags &= ~ETF_HAS_MIPMAPS;
	setMagFilter(ETFT_LINEAR);
	setMinFilter((Flags & ETF_HAS_MIPMAPS) ? ETFT_LINEAR_MIPMAP_NEAREST : ETFT_LINEAR);
	updateParameters();
	forceCommitToVRAM();
}

u64 CCommonGLTexture::nativeLevelSize(u32 pixelType, u32 width, u32 height, u32 bitsPerPixel)
{
	const SPVRFormat* format = findPVRFormat(pixelType);
	return format ? levelSize(*format, width, height, bitsPerPixel) : 0;
}

GLuint CCommonGLTexture::loadPVRTexture(io::IReadFile* file, u32& levelCount)
{
	const long fileSize = file->getSize();
	if (fileSize < static_cast<long>(TagSize + PVRHeaderSize))
		return 0;
	const u32 size = static_cast<u32>(fileSize - TagSize);
	core::array<u8> bytes;
	bytes.set_used(size);
	if (file->read(bytes.pointer(), size) != static_cast<s32>(size))
		return 0;
	const u8* header = bytes.const_pointer();
	const u32 height = readU32(header + 4);
	const u32 width = readU32(header + 8);
	const u32 mipMapCount = readU32(header + 12);
	const u32 flags = readU32(header + 16);
	const u32 dataSize = readU32(header + 20);
	const u32 bitsPerPixel = readU32(header + 24);
	if (readU32(header) != PVRHeaderSize || memcmp(header + 44, "PVR!", 4) || dataSize != size - PVRHeaderSize)
		return 0;
	const SPVRFormat* format = findPVRFormat(flags & 0xFF);
	if (!format)
		return 0;
	// Intended: unsafe input: a zero side gave a texture with no picture as valid, and a level count past the 1 x 1 level
	// (up to 2^32) went on uploading empty levels without end.
	if (!width || !height || mipMapCount >= maximumLevels(width, height))
		return 0;
	levelCount = mipMapCount + 1;

	const GLenum glFormat = (format->Compressed && (flags & PVRAlphaFlag)) ? format->FormatWithAlpha : format->Format;
	InternalFormat = static_cast<GLint>(glFormat);
	PixelFormat = glFormat;
	PixelType = format->Type;
	GLuint name = 0;
	ZAZ_GL(GenTextures)(1, &name);
	if (!name)
		return 0;
	ZAZ_GL(BindTexture)(GL_TEXTURE_2D, name);
	GLint alignment = 4;
	ZAZ_GL(GetIntegerv)(GL_UNPACK_ALIGNMENT, &alignment);
	if (alignment != 1)
		ZAZ_GL(PixelStorei)(GL_UNPACK_ALIGNMENT, 1);
	ZAZ_GL(GetError)();
	const u8* data = header + PVRHeaderSize;
	const u8* end = header + size;
	u32 levelWidth = width, levelHeight = height;
	bool failed = false;
	for (u32 level = 0; level < levelCount; ++level)
	{
		const u64 bytesOfLevel = levelSize(*format, levelWidth, levelHeight, bitsPerPixel);
		// Intended: unsafe input: a bits-per-pixel field below the pixel type's own size had OpenGL read past the file's bytes.
		const u64 bytesRead =
		    format->Compressed ? bytesOfLevel : core::max_(bytesOfLevel, uploadedBytes(*format, levelWidth, levelHeight));
		if (bytesRead > static_cast<u64>(end - data))
		{
			failed = true;
			break;
		}
		if (format->Compressed)
			ZAZ_GL(CompressedTexImage2D)(GL_TEXTURE_2D, level, glFormat, levelWidth, levelHeight, 0,
			                             static_cast<GLsizei>(bytesOfLevel), data);
		else
			ZAZ_GL(TexImage2D)(GL_TEXTURE_2D, level, glFormat, levelWidth, levelHeight, 0, glFormat, format->Type,
			                   data);
		data += bytesOfLevel;
		levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
		levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
	}
	if (alignment != 1)
		ZAZ_GL(PixelStorei)(GL_UNPACK_ALIGNMENT, alignment);
	// Intended: failure told as success: an upload OpenGL refused (PVRTC without its extension, any other error) gave a texture with no
	// picture that was handed out as valid.
	if (!failed && ZAZ_GL(GetError)() != GL_NO_ERROR)
		failed = true;
	if (failed)
	{
		ZAZ_GL(DeleteTextures)(1, &name);
		ZAZ_GL(BindTexture)(GL_TEXTURE_2D, 0);
		OriginalSize = core::dimension2d<s32>(0, 0);
		return 0;
	}
	OriginalSize = core::dimension2d<s32>(static_cast<s32>(width), static_cast<s32>(height));
	return name;
}
} // namespace video
} // namespace zaz
