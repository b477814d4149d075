// zaz::video::CImageLoaderJPG: loads JPEG files through libjpeg.
#ifndef ZAZ_C_IMAGE_LOADER_JPG_H
#define ZAZ_C_IMAGE_LOADER_JPG_H

#include "IImageLoader.h"

namespace zaz
{
namespace video
{
class CImageLoaderJPG : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};
} // namespace video
} // namespace zaz

#endif
