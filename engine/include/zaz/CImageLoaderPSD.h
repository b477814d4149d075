// zaz::video::CImageLoaderPSD: loads Photoshop (PSD) files in RGB mode, raw or run-length coded.
#ifndef ZAZ_C_IMAGE_LOADER_PSD_H
#define ZAZ_C_IMAGE_LOADER_PSD_H

#include "IImageLoader.h"

namespace zaz
{
namespace video
{
class CImageLoaderPSD : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};
} // namespace video
} // namespace zaz

#endif
