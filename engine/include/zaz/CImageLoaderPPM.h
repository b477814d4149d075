// zaz::video::CImageLoaderPPM: loads PPM, PGM and PBM files in their text and raw forms.
#ifndef ZAZ_C_IMAGE_LOADER_PPM_H
#define ZAZ_C_IMAGE_LOADER_PPM_H

#include "IImageLoader.h"

namespace zaz
{
namespace video
{
class CImageLoaderPPM : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};
} // namespace video
} // namespace zaz

#endif
