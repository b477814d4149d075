// zaz::video::CImageWriterJPG: writes JPEG files through libjpeg.
#ifndef ZAZ_C_IMAGE_WRITER_JPG_H
#define ZAZ_C_IMAGE_WRITER_JPG_H

#include "IImageWriter.h"

namespace zaz
{
namespace video
{
class CImageWriterJPG : public IImageWriter
{
public:
	bool isAWriteableFileExtension(const c8* fileName) const override;
	bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};
} // namespace video
} // namespace zaz

#endif
