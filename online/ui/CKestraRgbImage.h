// A software image of 16- or 32-bit pixels read from a GL_RGB or GL_RGBA texture record.
#ifndef KESTRA_C_KESTRA_RGB_IMAGE_H
#define KESTRA_C_KESTRA_RGB_IMAGE_H

#include "CKestraImage.h"

#include <vector>

namespace kestra
{

//! Record, little-endian: format u16 (GL_RGB or GL_RGBA), type u16, width u16, height u16, 4 bytes not read,
//! then the rows. GL_UNSIGNED_SHORT_5_6_5 and GL_UNSIGNED_SHORT_4_4_4_4 give 16 bits a pixel,
//! GL_BYTE and GL_UNSIGNED_BYTE 32 bits (four bytes R, G, B, A). Byte and 4444 rows are turned upside
//! down (their records start at the bottom), and 32-bit pixels are kept as B, G, R, A, the order the
//! software blitters draw.
class CKestraRgbImage : public CKestraImage
{
public:
	static constexpr int kKind = 1;

	//! Reads the record at the stream's position; another format or type, or a record shorter than its
	//! pixels, gives an image of 0 x 0.
	explicit CKestraRgbImage(CKestraStream& stream);
	CKestraRgbImage(const CKestraRgbImage&) = delete;
	CKestraRgbImage& operator=(const CKestraRgbImage&) = delete;

private:
	bool Read(CKestraStream& stream);
	void FlipRows();
	void SwapRedAndBlue();

	std::vector<uint8_t> m_data;
};

} // namespace kestra

#endif
