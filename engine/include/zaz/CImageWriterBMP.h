// zaz::video::CImageWriterBMP: writes 24-bit Windows bitmap (BMP) files.
#ifndef ZAZ_C_IMAGE_WRITER_BMP_H
#define ZAZ_C_IMAGE_WRITER_BMP_H

#include "IImageWriter.h"

namespace zaz
{
namespace video
{
class CImageWriterBMP : public IImageWriter
{
public:
	bool isAWriteableFileExtension(const c8* fileName) const override;
	bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};
} // namespace video
} // namespace zaz

#endif
