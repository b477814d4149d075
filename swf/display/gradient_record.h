// One stop of a gradient: its position and colour.
#ifndef SWF_DISPLAY_GRADIENT_RECORD_H
#define SWF_DISPLAY_GRADIENT_RECORD_H

#include "display/rgba.h"

#include <cstdint>

namespace swf
{
class stream;

class gradient_record
{
public:
	gradient_record() : m_color(255, 255, 255, 255) {}
	//! The ratio byte, then RGB (tag types up to 22) or RGBA.
	void read(stream* in, int tag_type);

	uint8_t m_ratio = 0; // 0..255 along the gradient
	rgba m_color;
};
} // namespace swf

#endif
