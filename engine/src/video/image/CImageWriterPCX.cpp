// Refuses to write PCX files: the format is read only.
#include "CImageWriterPCX.h"

#include "osPrinter.h"

#include <cstring>

namespace zaz
{
namespace video
{
bool CImageWriterPCX::isAWriteableFileExtension(const c8* fileName) const
{
	return fileName && strstr(fileName, ".pcx");
}

bool CImageWriterPCX::writeImage(io::IWriteFile*, IImage*, u32) const
{
	os::Printer::log("PCX writer not yet implemented. Image not written.", ELL_WARNING);
	return false;
}

IImageWriter* createImageWriterPCX() { return new CImageWriterPCX(); }
} // namespace video
} // namespace zaz
