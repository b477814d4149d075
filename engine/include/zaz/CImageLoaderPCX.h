// zaz::video::CImageLoaderPCX: loads PCX files with 8-bit palettes or 24-bit colour.
#ifndef ZAZ_C_IMAGE_LOADER_PCX_H
#define ZAZ_C_IMAGE_LOADER_PCX_H

#include "IImageLoader.h"

namespace zaz
{
namespace video
{
class CImageLoaderPCX : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};
} // namespace video
} // namespace zaz

#endif
