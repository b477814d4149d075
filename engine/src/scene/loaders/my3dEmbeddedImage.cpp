// The images a MY3D scene embeds as light maps, every size and count checked against the block's bytes.
#include "my3dEmbeddedImage.h"

#include "CByteCursor.h"
#include "IImage.h"
#include "IVideoDriver.h"
#include "osPrinter.h"
#include "rle.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace zaz
{
namespace scene
{
namespace my3d
{
namespace
{
// Turns one image block of a scene file into a driver texture. A header gives the packing, pixel
// format and size, and the packing word then picks how the pixels are read: plain, run-length
// encoded or as pixel runs. The three branches fill the same buffer of width * height *
// bytesPerPixel bytes, which becomes an image and then a texture. Sizes are checked before pixels
// are copied, and a failed check logs a line and returns null, leaving the caller's cursor where
// reading stopped.
const u16 ImageHeaderId = 0x2501;
const u16 RleHeaderId = 0x2502;
const u32 Pixels24 = 0x5F32345F;
const u32 Pixels16 = 0x5F31365F;
const u32 PackNone = 0x4E4F4E45;
const u32 PackRle = 0x20524C45;
const u32 PackRuns = 0x53494D50;
//! No light map is larger than this many bytes of pixels.
const u64 MostImageBytes = 64u << 20;

// Counts on across calls and is never reset here, so a later light map does not reuse a name. A
// block refused after its name is formed still uses up a number.
s32 LightMapIndex = 0;

video::ITexture* fail(const c8* message)
{
	os::Printer::log(message, ELL_ERROR);
	return nullptr;
}

// A run is a 32-bit count and one pixel. The runs must fill the image exactly: for 8 pixels, runs
// of 5 and 3 are accepted, while 5 and 4 stop before the second run writes past the buffer.
bool readRuns(CByteCursor& in, std::string& pixels, u32 bytesPerPixel)
{
	const u64 count = pixels.size() / bytesPerPixel;
	u64 filled = 0;
	while (filled < count && !in.ranOut())
	{
		const u32 n = in.readU32();
		if (filled + n > count)
			break;
		u8 pixel[3];
		in.readBytes(pixel, bytesPerPixel);
		for (u32 i = 0; i < n; ++i)
			std::memcpy(&pixels[size_t((filled + i) * bytesPerPixel)], pixel, bytesPerPixel);
		filled += n;
	}
	return filled == count && !in.ranOut();
}
} // namespace

video::ITexture* readEmbeddedLightmap(CByteCursor& in, video::IVideoDriver* driver)
{
	if (in.readU16() != ImageHeaderId)
		return fail("Can not find MY3D_TEXDATA_HEADER_ID, loading failed!");
	in.skip(256);
	const u32 compression = in.readU32();
	const u32 format = in.readU32();
	const u32 width = in.readU32();
	const u32 height = in.readU32();
	c8 name[64];
	std::snprintf(name, sizeof(name), "My3D.Lightmap.%d", ++LightMapIndex);
	if (format != Pixels24 && format != Pixels16)
		return fail(("Unknown format of image data (" + std::string(name) + "), loading failed!").c_str());
	const u32 bytesPerPixel = format == Pixels24 ? 3 : 2;
	// Worked out in 64 bits, since 65536 * 65536 * 3 would wrap in 32 bits and pass the size
	// limit.
	const u64 imageBytes = u64(width) * height * bytesPerPixel;
	if (width == 0 || height == 0 || width > 0x10000 || height > 0x10000 || imageBytes > MostImageBytes || in.ranOut())
		return fail("Image data seems to be corrupted, loading failed!");

	std::string pixels(size_t(imageBytes), '\0');
	if (compression == PackNone)
	{
		if (imageBytes > in.left())
			return fail("Image data seems to be corrupted, loading failed!");
		in.readBytes(&pixels[0], pixels.size());
	}
	else if (compression == PackRle)
	{
		if (in.readU16() != RleHeaderId)
			return fail("Can not find MY3D_TEXDATA_RLE_HEADER_ID, loading failed!");
		const u32 encoded = in.readU32();
		const u32 decoded = in.readU32();
		// The decoded bytes must be exactly the image's, and the encoded ones in the file.
		if (encoded > in.left() || encoded > 0x7fffffff || decoded != imageBytes)
			return fail("Error extracting data from RLE compression, loading failed!");
		std::string input(encoded, '\0');
		in.readBytes(&input[0], input.size());
		const s32 described = core::rle_decode(reinterpret_cast<const u8*>(input.data()), s32(encoded),
		                                       reinterpret_cast<u8*>(&pixels[0]), s32(decoded));
		if (described != s32(decoded))
			return fail("Error extracting data from RLE compression, loading failed!");
	}
	else if (compression == PackRuns)
	{
		if (!readRuns(in, pixels, bytesPerPixel))
			return fail("Image data seems to be corrupted, loading failed!");
	}
	else
		return fail("Unknown method of compression image data, loading failed!");

	video::IImage* image = driver->createImageFromData(format == Pixels24 ? video::ECF_R8G8B8 : video::ECF_A1R5G5B5,
	                                                   core::dimension2d<s32>(s32(width), s32(height)),
	                                                   &pixels[0], false, true);
	if (!image)
		return fail("Image data seems to be corrupted, loading failed!");
	// This option belongs to the driver, not to the texture, so its old value is put back once
	// this texture is added.
	const bool mipMaps = driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS);
	driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, false);
	video::ITexture* texture = driver->addTexture(name, image);
	driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, mipMaps);
	// Gives up the reference held since createImageFromData; the image is not used after this.
	image->drop();
	return texture;
}
} // namespace my3d
} // namespace scene
} // namespace zaz
