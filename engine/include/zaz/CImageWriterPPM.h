// zaz::video::CImageWriterPPM: writes plain-text PPM (P3) files.
#ifndef ZAZ_C_IMAGE_WRITER_PPM_H
#define ZAZ_C_IMAGE_WRITER_PPM_H

#include "IImageWriter.h"

namespace zaz
{
namespace video
{
class CImageWriterPPM : public IImageWriter
{
public:
	bool isAWriteableFileExtension(const c8* fileName) const override;
	bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};
} // namespace video
} // namespace zaz

#endif
