// Fuzz target: any bytes through every image loader (a file reaches a loader by its extension whatever
// its bytes), and each picture that loads read at its corners.
#include "IImage.h"
#include "IImageLoader.h"
#include "IReadFile.h"

#include <cstddef>
#include <cstdint>

namespace
{
using namespace zaz;

video::IImageLoader* (*const k_loaders[])() = {
	video::createImageLoaderBMP, video::createImageLoaderJPG, video::createImageLoaderPCX, video::createImageLoaderPNG,
	video::createImageLoaderPPM, video::createImageLoaderPSD, video::createImageLoaderTGA,
};

void readCorners(video::IImage* image)
{
	const core::dimension2d<s32>& size = image->getDimension();
	if (size.Width <= 0 || size.Height <= 0)
		return;
	volatile u32 sink = image->getPixel(0, 0).toA8R8G8B8();
	sink = sink ^ image->getPixel(u32(size.Width - 1), u32(size.Height - 1)).toA8R8G8B8();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	for (video::IImageLoader* (*create)() : k_loaders)
	{
		video::IImageLoader* loader = create();
		io::IReadFile* file =
			io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.img", false);
		loader->isALoadableFileFormat(file);
		file->seek(0);
		if (video::IImage* image = loader->loadImage(file))
		{
			readCorners(image);
			image->drop();
		}
		file->drop();
		loader->drop();
	}
	return 0;
}
