// zaz::video::CImageWriterPCX: writes nothing: PCX writing is refused with a warning.
#ifndef ZAZ_C_IMAGE_WRITER_PCX_H
#define ZAZ_C_IMAGE_WRITER_PCX_H

#include "IImageWriter.h"

namespace zaz
{
namespace video
{
class CImageWriterPCX : public IImageWriter
{
public:
	bool isAWriteableFileExtension(const c8* fileName) const override;
	bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};
} // namespace video
} // namespace zaz

#endif
