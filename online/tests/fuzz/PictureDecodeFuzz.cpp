// Fuzz target: hostile bytes as a downloaded PNG picture, decoded as the screens keep avatars and as the largest
// texture, once as they come and once with every chunk's CRC made right, so that mutations reach past libpng's
// checks into the chunks and the image data. A picture that decodes must hold exactly its kept rows, and libpng
// must stay within its memory.
#include "CKestraPngDecoder.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
using kestra::CKestraPngDecoder;

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
	return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

//! The bytes with the CRC of every whole chunk recomputed.
std::vector<uint8_t> WithRightCrcs(const uint8_t* data, size_t size)
{
	std::vector<uint8_t> bytes(data, data + size);
	for (size_t at = 8; bytes.size() >= 12 && at <= bytes.size() - 12;)
	{
		const uint32_t length = ReadBigEndian32(&bytes[at]);
		if (length > bytes.size() - 12 - at)
			break;
		const uint32_t crc = uint32_t(crc32(0, &bytes[at + 4], uInt(length) + 4));
		for (int i = 0; i < 4; ++i)
			bytes[at + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
		at += 12 + size_t(length);
	}
	return bytes;
}

void Decode(const std::vector<uint8_t>& bytes, int keepRows)
{
	CKestraPngDecoder::Picture picture;
	const bool decoded = CKestraPngDecoder::Decode(bytes.data(), bytes.size(), 2048, keepRows, picture);
	if (picture.libraryPeakBytes > CKestraPngDecoder::kMaxLibraryBytes || picture.bytesRead > bytes.size())
		std::abort();
	if (!decoded)
		return;
	const size_t rowBytes = size_t(picture.width) * size_t(picture.bytesPerPixel);
	if (picture.keptRows > keepRows || picture.keptRows > picture.height ||
	    picture.rows.size() != size_t(picture.keptRows) * rowBytes)
		std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::vector<uint8_t> asCome(data, data + size);
	const std::vector<uint8_t> checked = WithRightCrcs(data, size);
	for (const int keepRows : {64, 2048}) // an avatar's square, the largest texture
	{
		Decode(asCome, keepRows);
		Decode(checked, keepRows);
	}
	return 0;
}
