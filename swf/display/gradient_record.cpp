// One stop of a gradient.
#include "display/gradient_record.h"

#include "base/stream.h"

namespace swf
{
void gradient_record::read(stream* in, int tag_type)
{
	m_ratio = uint8_t(in->read_u8());
	m_color.read(in, tag_type);
}
} // namespace swf
