// The online host's display: its mode, and a full-screen picture it can turn upside down.
#include "CKestraDisplay.h"

#include "CKestraImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kestra
{

CKestraDisplay::CKestraDisplay() {}

CKestraDisplay::~CKestraDisplay() {}

void CKestraDisplay::SetScreenImage(CKestraImage* image)
{
	m_screenImage.reset(image);
}

void CKestraDisplay::UpdateOrientation()
{
	CKestraImage* image = m_screenImage.get();
	if (m_mode != kUpsideDown || !image || !image->GetPixels() || image->GetBitsPerPixel() != 16)
		return;
	// Pixel i changes places with pixel n - 1 - i, row by row from both ends.
	const int width = image->GetWidth(), height = image->GetHeight(), rowLength = image->GetRowLength();
	const auto pixel = [&](int i) { return image->GetPixels() + (i / width) * rowLength + (i % width) * 2; };
	const int count = width * height;
	for (int i = 0; i < count / 2; ++i)
	{
		uint8_t* a = pixel(i);
		uint8_t* b = pixel(count - 1 - i);
		uint8_t swap[2];
		std::memcpy(swap, a, 2);
		std::memcpy(a, b, 2);
		std::memcpy(b, swap, 2);
	}
}

} // namespace kestra
