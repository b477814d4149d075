// zaz::video::CImageLoaderPng: loads PNG files through libpng.
#ifndef ZAZ_C_IMAGE_LOADER_PNG_H
#define ZAZ_C_IMAGE_LOADER_PNG_H

#include "IImageLoader.h"

namespace zaz
{
namespace video
{
class CImageLoaderPng : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};
} // namespace video
} // namespace zaz

#endif
