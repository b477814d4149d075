// zaz::video::CImageLoaderPng: loads PNG files through libpng, within bounds on memory and work.
#ifndef ZAZ_C_IMAGE_LOADER_PNG_H
#define ZAZ_C_IMAGE_LOADER_PNG_H

#include "IImageLoader.h"

#include <cstddef>

namespace zaz
{
namespace video
{
//! A decode holds at most, besides the image it makes:
//! - in libpng: LibraryBaseBytes (its structures, the inflater and its window, the palette) and two rows of
//!   up to LibraryBytesPerPixel bytes a pixel; a picture that would need more is refused. Text, profile,
//!   suggested-palette and unknown chunks are skipped unread by libpng, never inflated or kept.
//! - the largest chunk of the file that is not image data (image data goes to libpng in pieces of 64 KiB).
//! Its work is one pass over the file up to the chunk that completes the last row, and the inflation of the
//! picture's own rows: nothing after that chunk is read, and image data past the last row is not inflated.
class CImageLoaderPng : public IImageLoader
{
public:
	//! libpng's memory without its rows.
	static constexpr size_t LibraryBaseBytes = 128 * 1024;
	//! 16-bit RGBA samples, the widest row libpng works on.
	static constexpr size_t LibraryBytesPerPixel = 8;

	//! What one decode took, for whoever watches its bounds.
	struct SDecodeCost
	{
		size_t LibraryPeakBytes = 0; //!< the most libpng held at once
	};

	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
	//! loadImage, telling in cost what the decode took.
	IImage* loadImage(io::IReadFile* file, SDecodeCost& cost) const;
};
} // namespace video
} // namespace zaz

#endif
