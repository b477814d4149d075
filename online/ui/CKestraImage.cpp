// The base of the online UI's images: dimensions and the size code.
#include "CKestraImage.h"

namespace kestra
{

namespace
{
//! log2 of a power of two up to 2^15, else -1.
int Log2OfPowerOfTwo(int value)
{
	for (int bits = 0; bits < 16; ++bits)
		if (value == 1 << bits)
			return bits;
	return -1;
}
} // namespace

void CKestraImage::SetSize(int width, int height, int rowLength)
{
	m_width = static_cast<uint16_t>(width);
	m_height = static_cast<uint16_t>(height);
	m_rowLength = static_cast<uint32_t>(rowLength);
	const int rowBits = Log2OfPowerOfTwo(rowLength);
	const int heightBits = Log2OfPowerOfTwo(height);
	m_sizeCode = rowBits < 0 || heightBits < 0 ? kNoSizeCode : static_cast<uint8_t>(heightBits << 4 | rowBits);
}

} // namespace kestra
