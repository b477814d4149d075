// zaz::video::IImageWriter: stores software images in image files of one kind.
#ifndef ZAZ_I_IMAGE_WRITER_H
#define ZAZ_I_IMAGE_WRITER_H

#include "IImage.h"
#include "IWriteFile.h"

namespace zaz
{
namespace video
{
class IImageWriter : public IReferenceCounted
{
public:
	//! True when the file name has this writer's extension.
	virtual bool isAWriteableFileExtension(const c8* fileName) const = 0;
	//! Writes image to file; param is the JPEG quality (0 for the default) and ignored by the others.
	//! True when the whole file was written.
	virtual bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const = 0;
};

IImageWriter* createImageWriterBMP();
IImageWriter* createImageWriterJPG();
IImageWriter* createImageWriterPCX();
IImageWriter* createImageWriterPNG();
IImageWriter* createImageWriterPPM();
IImageWriter* createImageWriterPSD();
IImageWriter* createImageWriterTGA();
} // namespace video
} // namespace zaz

#endif
