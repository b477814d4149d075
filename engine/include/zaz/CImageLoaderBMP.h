// zaz::video::CImageLoaderBMP: loads Windows bitmaps of 1 to 32 bits per pixel, uncompressed or run-length coded.
#ifndef ZAZ_C_IMAGE_LOADER_BMP_H
#define ZAZ_C_IMAGE_LOADER_BMP_H

#include "IImageLoader.h"

namespace zaz
{
namespace video
{
class CImageLoaderBMP : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};
} // namespace video
} // namespace zaz

#endif
