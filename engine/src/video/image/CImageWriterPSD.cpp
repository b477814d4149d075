// Refuses to write PSD files: the format is read only.
#include "CImageWriterPSD.h"

#include "osPrinter.h"

#include <cstring>

namespace zaz
{
namespace video
{
bool CImageWriterPSD::isAWriteableFileExtension(const c8* fileName) const
{
	return fileName && (strstr(fileName, ".psd") || strstr(fileName, ".PSD"));
}

bool CImageWriterPSD::writeImage(io::IWriteFile*, IImage*, u32) const
{
	os::Printer::log("PSD writer not yet implemented. Image not written.", ELL_WARNING);
	return false;
}

IImageWriter* createImageWriterPSD() { return new CImageWriterPSD(); }
} // namespace video
} // namespace zaz
