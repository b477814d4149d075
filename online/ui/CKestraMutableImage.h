// A software image the online UI can draw into: its own pixel block or the caller's pixels.
#ifndef KESTRA_C_KESTRA_MUTABLE_IMAGE_H
#define KESTRA_C_KESTRA_MUTABLE_IMAGE_H

#include "CKestraImage.h"

namespace kestra
{

//! Kind 2, no transparent colour. The pixels are rows of GetRowLength() bytes from the top.
class CKestraMutableImage : public CKestraImage
{
public:
	static constexpr int kKind = 2;

	//! A new zeroed block of height rows of width x bitsPerPixel / 8 bytes (rounded up), owned. A size or
	//! pixel size that cannot be had gives an image of 0 x 0.
	CKestraMutableImage(int width, int height, int bitsPerPixel);
	//! The caller's pixels, rows rowLength bytes apart; never freed here.
	CKestraMutableImage(int width, int height, int rowLength, int bitsPerPixel, void* pixels);
	CKestraMutableImage(const CKestraMutableImage&) = delete;
	CKestraMutableImage& operator=(const CKestraMutableImage&) = delete;
	~CKestraMutableImage() override;

private:
	bool m_ownsPixels = false;
};

} // namespace kestra

#endif
