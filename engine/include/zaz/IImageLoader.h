// zaz::video::IImageLoader: turns image files of one kind into software images.
#ifndef ZAZ_I_IMAGE_LOADER_H
#define ZAZ_I_IMAGE_LOADER_H

#include "IImage.h"
#include "IReadFile.h"

namespace zaz
{
namespace video
{
class IImageLoader : public virtual IReferenceCounted
{
public:
	//! True when the file name looks like this loader's kind (by its extension).
	virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
	//! True when the content from the file's current position looks like this loader's kind.
	virtual bool isALoadableFileFormat(io::IReadFile* file) const = 0;
	//! A new image owned by the caller, or null (with a log line) when the file cannot be read.
	virtual IImage* loadImage(io::IReadFile* file) const = 0;
};

IImageLoader* createImageLoaderBMP();
IImageLoader* createImageLoaderJPG();
IImageLoader* createImageLoaderPCX();
IImageLoader* createImageLoaderPNG();
IImageLoader* createImageLoaderPPM();
IImageLoader* createImageLoaderPSD();
IImageLoader* createImageLoaderTGA();
} // namespace video
} // namespace zaz

#endif
