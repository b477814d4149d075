// PNG bytes from the web service or the picture cache to 8-bit RGB or RGBA rows, within bounds on memory and
// work that the picture's size and the bytes' length set, whatever chunks the bytes carry.
#ifndef KESTRA_C_KESTRA_PNG_DECODER_H
#define KESTRA_C_KESTRA_PNG_DECODER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestra
{

//! A decode holds at most:
//! - in libpng (its structures, the inflater and its window, two rows of the stored pixels, the palette):
//!   kMaxLibraryBytes; a picture that would need more is refused. Text, profile, suggested-palette and unknown
//!   chunks are skipped unread (never inflated, never kept); only the header, the palette, its transparency
//!   and the image data are read.
//! - the rows it keeps: keptRows x width x 4 bytes.
//! Its work is one pass over the bytes up to the picture's last row (nothing after it is read) and the
//! inflation of the picture's own rows: image data past the last row is never inflated.
class CKestraPngDecoder
{
public:
	static constexpr size_t kMaxLibraryBytes = 256 * 1024;
	//! What libpng may take for one chunk it reads whole (the palette and its transparency take under 1 KiB).
	static constexpr size_t kMaxChunkBytes = 64 * 1024;

	//! A decoded picture: the last `keptRows` of its rows, top one first.
	struct Picture
	{
		int width = 0;  // the whole picture's
		int height = 0;
		//! 3 (R, G, B) for RGB pictures without transparency, 4 (R, G, B, A) for every other kind.
		int bytesPerPixel = 0;
		//! False for grey and palette pictures, whose pixels were stored in one channel or as indices.
		bool truecolour = false;
		int keptRows = 0;
		//! keptRows rows of width x bytesPerPixel bytes; row k is the picture's row height - keptRows + k.
		std::vector<uint8_t> rows;

		// What the decode took, for whoever watches its bounds.
		size_t libraryPeakBytes = 0; // the most libpng held at once
		size_t bytesRead = 0;        // how far into the bytes it read
	};

	//! Decodes the bytes, keeping the picture's last `keepRows` rows (all of a shorter picture). False, with a
	//! line on standard error, when the bytes are no PNG, either side is 0 or larger than `maxSide`, or the
	//! bytes are damaged or end before the last row.
	static bool Decode(const uint8_t* bytes, size_t size, int maxSide, int keepRows, Picture& picture);
	//! How many pictures Decode was handed since the program started, refused ones included: counted here, where
	//! the work is done, so that the host can tell how many a frame decoded whatever rule limits them.
	static unsigned DecodeCount();
};

} // namespace kestra

#endif
